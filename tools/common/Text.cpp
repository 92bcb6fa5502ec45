// Type setting on stb_truetype (its implementation lives in Debian's libstb).
#include "common/Text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef VELMORA_FONT_DIR
#define VELMORA_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace velmora::tools {

std::filesystem::path fontFolder()
{
    return VELMORA_FONT_DIR;
}

Font::Font(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty test comes first, so stb_truetype is never handed an empty buffer; a missing file
    // ends up here too. info_ keeps pointing into bytes_, which must therefore stay unchanged for
    // as long as the font is used.
    if (bytes_.empty() || stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0)) == 0)
        throw std::runtime_error("cannot read font " + file.string());
}

Coverage::Coverage(int width, int height)
    : width_(width),
      height_(height),
      values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f)
{}

// The lead byte gives the sequence length and the top bits, and each following byte adds six more.
// For "é", C3 A9, that is 3 shifted left by 6 plus 41, or 233. A sequence cut short by the end of
// the text yields the bits read so far.
std::vector<int> decodeUtf8(const std::string& text)
{
    std::vector<int> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = 1;
        int codePoint = byte;
        if (byte >= 0xf0) {
            length = 4;
            codePoint = byte & 0x07;
        } else if (byte >= 0xe0) {
            length = 3;
            codePoint = byte & 0x0f;
        } else if (byte >= 0xc0) {
            length = 2;
            codePoint = byte & 0x1f;
        }
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3f);
        codePoints.push_back(codePoint);
        i += static_cast<std::size_t>(length);
    }
    return codePoints;
}

// The pen stays fractional along the whole line, so rounding errors don't build up from letter to
// letter. Measuring and drawing share the same pen steps, which lets a caller measure with a null
// mask and then place the line by that width.
float setText(const TextLine& line, float penX, float baseline, Coverage* mask)
{
    const Font* previousFont = nullptr;
    int previous = 0;
    const float start = penX;
    for (const TextRun& run : line.runs) {
        const stbtt_fontinfo* info = run.font->info();
        const float scale = stbtt_ScaleForPixelHeight(info, line.pixelHeight);
        for (const int codePoint : decodeUtf8(run.text)) {
            // Kerning pairs belong to a single font, so none is applied where the font changes.
            // Two runs in a row with the same font are still kerned across their border.
            if (previousFont == run.font && previous != 0)
                penX += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(info, previous, codePoint));
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(info, codePoint, &advance, &bearing);
            if (mask != nullptr) {
                // The whole part places the bitmap and the fraction goes to the rasterizer: a pen
                // at 12.25 draws at pixel 12 with a shift of 0.25. floor keeps the shift in [0, 1)
                // for a negative pen too, so -0.25 becomes -1 and 0.75.
                const float whole = std::floor(penX);
                const float shift = penX - whole;
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetCodepointBitmapBoxSubpixel(info, codePoint, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
                const int w = x1 - x0, h = y1 - y0;
                // A space has an empty box: nothing is drawn, but the pen still advances below.
                if (w > 0 && h > 0) {
                    std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                    stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), w, h, w, scale, scale, shift, 0.0f,
                                                      codePoint);
                    const int left = static_cast<int>(whole) + x0;
                    // The baseline is rounded to a whole row, so letters are shifted by fractions
                    // only sideways. y0 is negative for the parts above the baseline.
                    const int top = static_cast<int>(std::lround(baseline)) + y0;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const int px = left + x, py = top + y;
                            if (px < 0 || py < 0 || px >= mask->width() || py >= mask->height())
                                continue;
                            const float c = static_cast<float>(glyph[static_cast<std::size_t>(y * w + x)]) / 255.0f;
                            float& m = mask->at(px, py);
                            m = std::min(1.0f, m + c);  // neighbouring glyphs may touch
                        }
                }
            }
            penX += scale * static_cast<float>(advance) + line.tracking * line.pixelHeight;
            previous = codePoint;
            previousFont = run.font;
        }
    }
    // Tracking was added after every glyph, so the one after the last letter is taken off again.
    return penX - start - line.tracking * line.pixelHeight;
}

}  // namespace velmora::tools
