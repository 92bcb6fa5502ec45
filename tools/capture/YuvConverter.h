// The read-back picture (RGBA, rows bottom-up as OpenGL reads them) into a
// YUV 4:2:0 frame in BT.709's video range, through swscale.
#pragma once

#include "capture/FfmpegHandles.h"

namespace velmora {

class YuvConverter {
public:
    YuvConverter(int width, int height);

    // Fills `frame` (allocated for width x height in YUV 4:2:0) from `rgba`.
    void convert(const unsigned char* rgba, AVFrame* frame);

private:
    int width_;
    int height_;
    ff::Scaler scaler_;
};

// A YUV 4:2:0 frame of width x height with its own buffers.
ff::Frame makeYuvFrame(int width, int height);

}  // namespace velmora
