// Image storage and PNG output through stb_image_write (the implementation
// lives in the system's libstb).
#include "meshgen/Image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace velmora::meshgen {

namespace {

std::uint8_t toByte(float value)
{
    // Clamping first keeps the rounded result within 0 to 255, so the cast can't wrap; 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The vector zeroes its bytes, so pixels that are never set stay black.
Image::Image(int width, int height)
    : width_(width),
      height_(height),
      rgb_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u)
{}

void Image::set(int x, int y, glm::vec3 colour)
{
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3u;
    rgb_[at + 0] = toByte(colour.r);
    rgb_[at + 1] = toByte(colour.g);
    rgb_[at + 2] = toByte(colour.b);
}

glm::vec3 Image::get(int x, int y) const
{
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3u;
    // Returns the stored 8-bit value, not the one passed to set: 0.5 comes back as 128 / 255,
    // about 0.502.
    return glm::vec3(rgb_[at + 0], rgb_[at + 1], rgb_[at + 2]) / 255.0f;
}

glm::vec2 Image::uvAt(int x, int y) const
{
    // v runs upwards while rows run downwards, hence the flip: in an image 4 pixels high, row 0
    // has v = 1 - 0.5 / 4 = 0.875.
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
            1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height_)};
}

bool Image::writePng(const std::filesystem::path& file) const
{
    // Reports failure through the result instead of throwing, and creates no folders, so the
    // target folder must already exist.
    return stbi_write_png(file.string().c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
}

}  // namespace velmora::meshgen
