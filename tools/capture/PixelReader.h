// Reads the picture (the window's back buffer, or the off-screen surface's)
// through pixel buffer objects, so the copy of one frame can go on while the
// next one is drawn: with two buffers a read is only mapped (and waited for)
// after the next frame's draw calls are queued. With one buffer every read is
// waited for at once.
#pragma once

#include "platform/DrawingSurface.h"
#include "render/GlHandle.h"

#include <functional>
#include <vector>

namespace velmora {

class PixelReader {
public:
    // Needs the current context; `depth` buffers of width x height RGBA,
    // read from `source`'s picture.
    PixelReader(int width, int height, int depth, const DrawingSurface& source);

    // Starts reading the picture into the next free buffer; there must be one.
    void queueRead();
    bool full() const { return queued_ == static_cast<int>(buffers_.size()); }
    bool empty() const { return queued_ == 0; }

    using Use = std::function<void(const unsigned char* rgba)>;
    // Maps the oldest queued read and hands its pixels (RGBA, rows bottom-up)
    // to `use`; the buffer is free again afterwards.
    void takeOldest(const Use& use);

private:
    const DrawingSurface* source_;
    int width_;
    int height_;
    std::vector<GlBuffer> buffers_;
    int oldest_ = 0;
    int queued_ = 0;
};

}  // namespace velmora
