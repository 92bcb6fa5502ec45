// 8-bit images in memory and their PNG files. Colours are computed as floats
// and quantised here with a small deterministic dither, so the slow sky
// gradients do not band into visible steps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace velmora::imagegen {

struct Image {
    Image(int width, int height, int channels);

    int width;
    int height;
    int channels;
    std::vector<std::uint8_t> pixels;  // top row first

    std::uint8_t* at(int x, int y);

    // Quantises a colour in [0, 1] (clamped) with a dither that depends only on
    // the pixel and `seed`, so the same picture always writes the same bytes.
    void setRgb(int x, int y, glm::vec3 colour, std::uint32_t seed);
    // Plain rounding, no dither: for type and line art with hard edges.
    void setRgba(int x, int y, glm::vec4 colour);
};

// Writes a PNG, creating the folders on the way; throws std::runtime_error on failure.
void writePng(const Image& image, const std::filesystem::path& file);

}  // namespace velmora::imagegen
