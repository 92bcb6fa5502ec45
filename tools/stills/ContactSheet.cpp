#include "stills/ContactSheet.h"

#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace velmora {
namespace {

constexpr const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int captionHeight = 34;
constexpr int gap = 6;

// Draws `text` (ASCII) in white with its baseline at (x, y).
void drawText(Image& sheet, const stbtt_fontinfo& font, const std::string& text, int x, int y, float pixels)
{
    const float scale = stbtt_ScaleForPixelHeight(&font, pixels);
    float pen = static_cast<float>(x);
    for (const char ch : text) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&font, ch, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, ch);
            for (int gy = 0; gy < h; ++gy) {
                for (int gx = 0; gx < w; ++gx) {
                    const int px = static_cast<int>(pen) + x0 + gx;
                    const int py = y + y0 + gy;
                    if (px < 0 || py < 0 || px >= sheet.width || py >= sheet.height) {
                        continue;
                    }
                    const unsigned char coverage = glyph[static_cast<std::size_t>(gy * w + gx)];
                    unsigned char* pixel =
                        &sheet.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(sheet.width) +
                                       static_cast<std::size_t>(px)) *
                                      3];
                    for (int c = 0; c < 3; ++c) {
                        pixel[c] = static_cast<unsigned char>(std::max<int>(pixel[c], coverage));
                    }
                }
            }
        }
        pen += static_cast<float>(advance) * scale;
    }
}

}  // namespace

bool writeContactSheet(const std::string& path, const std::vector<Image>& frames,
                       const std::vector<std::string>& captions, int columns, int cellWidth)
{
    if (frames.empty() || columns < 1 || cellWidth < 1) {
        return false;
    }
    const int cellHeight = cellWidth * frames.front().height / frames.front().width;
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    Image sheet(columns * (cellWidth + gap) + gap, rows * (cellHeight + captionHeight + gap) + gap);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), static_cast<unsigned char>(24));

    std::ifstream fontFile(fontPath, std::ios::binary);
    const std::vector<unsigned char> fontData((std::istreambuf_iterator<char>(fontFile)),
                                              std::istreambuf_iterator<char>());
    stbtt_fontinfo font{};
    const bool haveFont = !fontData.empty() && stbtt_InitFont(&font, fontData.data(), 0) != 0;

    Image cell(cellWidth, cellHeight);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int left = gap + column * (cellWidth + gap);
        const int top = gap + row * (cellHeight + captionHeight + gap);
        stbir_resize_uint8(frames[i].pixels.data(), frames[i].width, frames[i].height, 0, cell.pixels.data(), cellWidth,
                           cellHeight, 0, 3);
        for (int y = 0; y < cellHeight; ++y) {
            std::copy_n(&cell.pixels[static_cast<std::size_t>(y * cellWidth) * 3], cellWidth * 3,
                        &sheet.pixels[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(sheet.width) +
                                       static_cast<std::size_t>(left)) *
                                      3]);
        }
        if (haveFont && i < captions.size()) {
            drawText(sheet, font, captions[i], left + 8, top + cellHeight + 25,
                     std::min(22.0f, static_cast<float>(cellWidth) / 14.0f));
        }
    }
    return stbi_write_png(path.c_str(), sheet.width, sheet.height, 3, sheet.pixels.data(), sheet.width * 3) != 0;
}

}  // namespace velmora
