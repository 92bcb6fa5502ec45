/*
 * Copies pictures from the GPU through a ring of pixel buffers, in the order they were queued.
 * queueRead() starts a copy into the slot after the newest one, and takeOldest() maps the oldest,
 * waiting if its copy is not done. oldest_ and queued_ describe the whole ring, so callers look at
 * full() and empty() before each call.
 */
#include "capture/PixelReader.h"

#include <stdexcept>

namespace velmora {

PixelReader::PixelReader(int width, int height, int depth, const DrawingSurface& source)
    : source_(&source),
      width_(width),
      height_(height)
{
    // The cast comes first so that the product is computed in the wider type.
    const auto bytes = static_cast<GLsizeiptr>(width) * height * 4;
    for (int i = 0; i < depth; ++i) {
        GlBuffer buffer = makeBuffer();
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.id());
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        buffers_.push_back(std::move(buffer));
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void PixelReader::queueRead()
{
    if (full()) {
        throw std::logic_error("every read-back buffer is in use");
    }
    // With two buffers, oldest_ 1 and one queued, the next slot is (1 + 1) % 2 = 0.
    const auto next = static_cast<std::size_t>((oldest_ + queued_) % static_cast<int>(buffers_.size()));
    source_->bindForReading();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next].id());
    // With a pack buffer bound, the null pointer is an offset into it, so the call need not wait
    // for the pixels.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++queued_;
}

void PixelReader::takeOldest(const Use& use)
{
    if (empty()) {
        throw std::logic_error("no read-back queued");
    }
    const auto bytes = static_cast<GLsizeiptr>(width_) * height_ * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[static_cast<std::size_t>(oldest_)].id());
    const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    if (pixels == nullptr) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        throw std::runtime_error("cannot map the read-back buffer");
    }
    // The slot is given up before `use` runs, so a throw from it does not leave the frame queued.
    oldest_ = (oldest_ + 1) % static_cast<int>(buffers_.size());
    --queued_;
    try {
        use(static_cast<const unsigned char*>(pixels));
    } catch (...) {
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        throw;
    }
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

}  // namespace velmora
