/*
 * Lays frames out in a grid, each with room for a caption below. Every frame is resized into one
 * reused cell and copied into the sheet row by row. Captions collect in a single coverage mask the
 * size of the sheet, which is drawn over the picture once all frames are placed.
 */
#include "stills/ContactSheet.h"

#include "common/Text.h"

#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace velmora {
namespace {

constexpr int captionHeight = 34;
constexpr int gap = 6;

// Any failure to load the font becomes a null pointer, which the caller takes as a sheet without
// captions.
std::unique_ptr<tools::Font> captionFont()
{
    try {
        return std::make_unique<tools::Font>(tools::fontFolder() / "DejaVuSans.ttf");
    } catch (const std::exception&) {
        return nullptr;
    }
}

// White type over the sheet: each channel at least the type's coverage.
void drawCoverage(tools::Image& sheet, const tools::Coverage& type)
{
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            // Expects coverage from 0 to 1; 0.5 becomes 128.
            const auto value = static_cast<std::uint8_t>(std::lround(type.get(x, y) * 255.0f));
            std::uint8_t* pixel = sheet.at(x, y);
            for (int c = 0; c < 3; ++c) {
                pixel[c] = std::max(pixel[c], value);
            }
        }
    }
}

}  // namespace

std::optional<tools::Image> composeContactSheet(const std::vector<tools::Image>& frames,
                                                const std::vector<std::string>& captions, int columns, int cellWidth)
{
    // Also keeps the divisions by `columns` and the front() below valid.
    if (frames.empty() || columns < 1 || cellWidth < 1) {
        return std::nullopt;
    }
    // The first frame sets the shape of all cells, so a frame of other proportions is stretched. A
    // 1920x1080 frame in a 480 cell gives a height of 270.
    const int cellHeight = cellWidth * frames.front().height() / frames.front().width();
    // Rounds up: 9 frames in 4 columns take 3 rows.
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    tools::Image sheet(columns * (cellWidth + gap) + gap, rows * (cellHeight + captionHeight + gap) + gap);
    sheet.fill(24);

    const std::unique_ptr<tools::Font> font = captionFont();
    tools::Coverage type(sheet.width(), sheet.height());
    tools::Image cell(cellWidth, cellHeight);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int left = gap + column * (cellWidth + gap);
        const int top = gap + row * (cellHeight + captionHeight + gap);
        // A stride of 0 means tightly packed rows; 3 is the number of channels.
        stbir_resize_uint8(frames[i].data(), frames[i].width(), frames[i].height(), 0, cell.data(), cellWidth,
                           cellHeight, 0, 3);
        for (int y = 0; y < cellHeight; ++y) {
            std::copy_n(cell.at(0, y), cellWidth * 3, sheet.at(left, top + y));
        }
        if (font != nullptr && i < captions.size()) {
            // Cells narrower than 308 pixels get smaller type: a width of 140 gives size 10.
            const tools::TextLine caption{{{font.get(), captions[i]}},
                                          std::min(22.0f, static_cast<float>(cellWidth) / 14.0f)};
            tools::setText(caption, static_cast<float>(left + 8), static_cast<float>(top + cellHeight + 25), &type);
        }
    }
    drawCoverage(sheet, type);
    return sheet;
}

}  // namespace velmora
