// An 8-bit RGB image painted by a function of the texture coordinate, and its
// PNG file. Painting works in OBJ texture space (u right, v up), so a texture
// is designed in the same coordinates the meshes carry; rows are stored top
// row (v = 1) first, as PNG and our loader expect.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::meshgen {

class Image {
public:
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // colour in [0, 1] per channel; values outside are clamped.
    void set(int x, int y, glm::vec3 colour);
    glm::vec3 get(int x, int y) const;

    // Centre of pixel (x, y) in texture space.
    glm::vec2 uvAt(int x, int y) const;

    // Size of one pixel in texture space along u: the width painters use to
    // soften edges by one pixel instead of supersampling.
    float pixelSize() const { return 1.0f / static_cast<float>(width_); }

    bool writePng(const std::filesystem::path& file) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgb_;
};

// A procedurally painted texture and the file name its material refers to.
struct Texture {
    std::string fileName;
    Image image;
};

}  // namespace velmora::meshgen
