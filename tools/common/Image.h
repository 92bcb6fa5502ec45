// 8-bit images in memory and their PNG files, for every generated texture,
// sky face and card and for the stills' contact sheets. Colours are computed
// as floats in [0, 1] and quantised here: rounded, or with a small dither that
// depends only on the pixel and a seed, so slow gradients do not band and the
// same picture always writes the same bytes.
//
// Pixels are stored top row first, as PNG and the demo's loader expect.
// Painters that work in OBJ texture space (u right, v up) use uvAt.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmora::tools {

class Image {
public:
    Image(int width, int height, int channels = 3);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }

    std::uint8_t* at(int x, int y) { return pixels_.data() + offset(x, y); }
    const std::uint8_t* at(int x, int y) const { return pixels_.data() + offset(x, y); }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    void fill(std::uint8_t value);

    // The first three channels, rounded; values outside [0, 1] are clamped.
    void set(int x, int y, glm::vec3 colour);
    // All four channels of an RGBA image, rounded.
    void set(int x, int y, glm::vec4 colour);
    // The first three channels with a triangular dither of about one step
    // that depends only on (x, y, channel) and `seed`.
    void setDithered(int x, int y, glm::vec3 colour, std::uint32_t seed);

    // Centre of pixel (x, y) in texture space: u right, v up.
    glm::vec2 uvAt(int x, int y) const;

private:
    std::size_t offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels_);
    }

    int width_;
    int height_;
    int channels_;
    std::vector<std::uint8_t> pixels_;
};

// Writes a PNG, creating the folders on the way; throws std::runtime_error
// when the file cannot be written.
void writePng(const Image& image, const std::filesystem::path& file);

}  // namespace velmora::tools
