// A grid of frames with a caption under each, written as one PNG.
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct Image {
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {}
    int width;
    int height;
    std::vector<unsigned char> pixels;  // RGB, rows top-down
};

// Frames scaled to a common cell size, `columns` to a row, captions drawn in
// DejaVu Sans. Returns false when the file cannot be written.
bool writeContactSheet(const std::string& path, const std::vector<Image>& frames,
                       const std::vector<std::string>& captions, int columns = 4, int cellWidth = 480);

}  // namespace velmora
