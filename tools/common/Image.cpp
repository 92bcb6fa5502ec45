// Image storage and PNG output through stb_image_write (its implementation
// lives in Debian's libstb).
#include "common/Image.h"

#include "common/Noise.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora::tools {

namespace {

// Triangular dither in (-1, 1) steps: hides 8-bit banding in smooth
// gradients without visible grain.
float dither(int x, int y, int channel, std::uint32_t seed)
{
    // One hash gives both numbers: each 16-bit half becomes a value in [0, 1). Halves of 0xC000
    // (low) and 0x8000 (high) give 0.75 - 0.5 = 0.25.
    const std::uint32_t h = hash3(x, y, channel, seed);
    const float a = static_cast<float>(h & 0xffffu) / 65536.0f;
    const float b = static_cast<float>(h >> 16) / 65536.0f;
    return a - b;
}

std::uint8_t quantise(float value, float offset)
{
    // Without an offset, 0.5 gives floor(127.5 + 0.5) = 128. Dither can push past the ends: 1.0
    // with an offset of 0.9 gives 256, which the second clamp brings back to 255 before the cast.
    const float v = std::floor(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f + offset);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

Image::Image(int width, int height, int channels)
    : width_(width),
      height_(height),
      channels_(channels),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels),
              0)
{}

void Image::fill(std::uint8_t value)
{
    std::fill(pixels_.begin(), pixels_.end(), value);
}

// The image needs at least three channels; a fourth is left as it was.
void Image::set(int x, int y, glm::vec3 colour)
{
    std::uint8_t* p = at(x, y);
    for (int c = 0; c < 3; ++c)
        p[c] = quantise(colour[c], 0.0f);
}

// The image must have four channels, as the loop writes four bytes from the pixel's start.
void Image::set(int x, int y, glm::vec4 colour)
{
    std::uint8_t* p = at(x, y);
    for (int c = 0; c < 4; ++c)
        p[c] = quantise(colour[c], 0.0f);
}

void Image::setDithered(int x, int y, glm::vec3 colour, std::uint32_t seed)
{
    std::uint8_t* p = at(x, y);
    for (int c = 0; c < 3; ++c)
        p[c] = quantise(colour[c], dither(x, y, c, seed));
}

glm::vec2 Image::uvAt(int x, int y) const
{
    // In a 4x2 image, pixel (0, 0) gives u = 0.5 / 4 = 0.125 and v = 1 - 0.5 / 2 = 0.75.
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
            1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height_)};
}

void writePng(const Image& image, const std::filesystem::path& file)
{
    // A folder that cannot be made shows as the file not being written.
    std::error_code ignored;
    // A bare file name has no folder to create.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    const int stride = image.width() * image.channels();
    if (stbi_write_png(file.string().c_str(), image.width(), image.height(), image.channels(), image.data(), stride) ==
        0)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace velmora::tools
