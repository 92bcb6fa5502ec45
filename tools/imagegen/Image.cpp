// PNG output through stb_image_write (its implementation lives in libstb).
#include "imagegen/Image.h"

#include "imagegen/Noise.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora::imagegen {

namespace {

// Triangular dither of about one quantisation step: hides 8-bit banding in
// smooth gradients without adding visible grain.
float dither(int x, int y, int channel, std::uint32_t seed)
{
    // The channel goes into the hash, so red, green and blue get different offsets at one pixel.
    const std::uint32_t h = hash3(x, y, channel, seed);
    const float a = static_cast<float>(h & 0xffffu) / 65536.0f;
    const float b = static_cast<float>(h >> 16) / 65536.0f;
    // The hash's low and high 16 bits give two values in [0, 1); their difference lies strictly
    // between -1 and 1 and is densest near 0.
    return a - b;
}

std::uint8_t quantise(float value, float offset)
{
    const float v = std::floor(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f + offset);
    // The dither can push a value past either end: 1.0 with offset 0.7 floors to 256, and 0.0 with
    // offset -0.7 floors to -1. Neither fits a byte, hence the second clamp.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

Image::Image(int w, int h, int c)
    : width(w),
      height(h),
      channels(c),
      pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(c), 0)
{}

// Pixels are interleaved row by row: with width 4 and 3 channels, (1, 2) starts at byte (2 * 4 +
// 1) * 3 = 27. x and y must lie inside the image.
std::uint8_t* Image::at(int x, int y)
{
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
}

void Image::setRgb(int x, int y, glm::vec3 colour, std::uint32_t seed)
{
    std::uint8_t* p = at(x, y);
    for (int c = 0; c < 3; ++c)
        p[c] = quantise(colour[c], dither(x, y, c, seed));
}

void Image::setRgba(int x, int y, glm::vec4 colour)
{
    // Four bytes are written from here, so the image must have four channels.
    std::uint8_t* p = at(x, y);
    for (int c = 0; c < 4; ++c)
        p[c] = quantise(colour[c], 0.0f);
}

void writePng(const Image& image, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    // Rows are stored without padding, so the stride is just one row's bytes.
    const int stride = image.width * image.channels;
    if (stbi_write_png(file.string().c_str(), image.width, image.height, image.channels, image.pixels.data(), stride) ==
        0)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace velmora::imagegen
