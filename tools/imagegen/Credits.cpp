// Type setting with stb_truetype: antialiased glyphs at sub-pixel pen
// positions with kerning, each line centred. The text is first drawn as a
// coverage mask; the shadow is that mask blurred and offset, so it reads over
// a bright sky as well as over the dark nebula.
#include "imagegen/Credits.h"

#include "imagegen/Image.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::imagegen {

namespace {

// Side of the square card in pixels; the mask's indexing, the clipping and the layout all use it.
constexpr int cardSize = 1024;

// Holds a font file's bytes together with the stb_truetype info that points into them, so bytes_
// must not change while the font is in use.
class Font {
public:
    explicit Font(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes_.empty() || stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0)) == 0)
            throw std::runtime_error("cannot read font " + file.string());
    }

    const stbtt_fontinfo* info() const { return &info_; }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
};

// UTF-8 to code points (the credits use the em dash and the middle dot).
std::vector<int> decodeUtf8(const std::string& text)
{
    std::vector<int> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = 1;
        int codePoint = byte;
        // Tested from the highest lead byte down, because a four-byte lead would also pass the two
        // lower tests.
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
        // The em dash, E2 80 94, starts as 2, becomes 128 after the second byte and 8212 (U+2014)
        // after the third. The size test keeps a sequence cut off at the end from reading past the
        // text.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3f);
        codePoints.push_back(codePoint);
        i += static_cast<std::size_t>(length);
    }
    return codePoints;
}

// A stretch of text in one font. The font is only pointed to, so it has to outlive the run.
struct Run {
    const Font* font;
    std::string text;
};

struct Line {
    std::vector<Run> runs;
    float pixelHeight;
    float advance;       // from the previous line's baseline
    float tracking = 0;  // extra space between letters, in em
};

// A greyscale coverage mask the size of the card.
struct Mask {
    std::vector<float> values = std::vector<float>(static_cast<std::size_t>(cardSize) * cardSize, 0.0f);

    // Unchecked, so callers clip first; get is the one that accepts positions off the card, which
    // the blur and the shadow offsets rely on.
    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * cardSize + static_cast<std::size_t>(x)]; }
    float get(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= cardSize || y >= cardSize)
            return 0.0f;
        return values[static_cast<std::size_t>(y) * cardSize + static_cast<std::size_t>(x)];
    }
};

// Walks a line glyph by glyph and returns its width; draws into `mask`
// unless it is null (measuring only).
float setLine(const Line& line, float penX, float baseline, Mask* mask)
{
    const Font* previousFont = nullptr;
    int previous = 0;
    const float start = penX;
    for (const Run& run : line.runs) {
        const stbtt_fontinfo* info = run.font->info();
        const float scale = stbtt_ScaleForPixelHeight(info, line.pixelHeight);
        for (const int codePoint : decodeUtf8(run.text)) {
            // The kerning table is per font, so the pair is skipped at a change from bold to
            // regular.
            if (previousFont == run.font && previous != 0)
                penX += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(info, previous, codePoint));
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(info, codePoint, &advance, &bearing);
            if (mask != nullptr) {
                // Splits the pen into a pixel column and a fraction in [0, 1); the glyph is
                // rasterized with that fraction, so spacing stays even without snapping letters to
                // whole pixels.
                const float whole = std::floor(penX);
                const float shift = penX - whole;
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetCodepointBitmapBoxSubpixel(info, codePoint, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
                const int w = x1 - x0, h = y1 - y0;
                // Spaces have no bitmap and only move the pen.
                if (w > 0 && h > 0) {
                    std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                    stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), w, h, w, scale, scale, shift, 0.0f,
                                                      codePoint);
                    const int left = static_cast<int>(whole) + x0;
                    const int top = static_cast<int>(std::lround(baseline)) + y0;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const int px = left + x, py = top + y;
                            if (px < 0 || py < 0 || px >= cardSize || py >= cardSize)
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
    // Drops the tracking behind the last letter, 13.5 pixels for the title (0.09 of 150), which
    // would otherwise push the centred line to the left.
    return penX - start - line.tracking * line.pixelHeight;
}

// A thin rule under the title, fading out at both ends.
void drawRule(Mask& mask, float centreX, float y, float halfWidth)
{
    // Writes this row and the one below through the unchecked at, so both rows and the full width
    // must lie on the card.
    const int row = static_cast<int>(std::lround(y));
    for (int x = static_cast<int>(centreX - halfWidth); x <= static_cast<int>(centreX + halfWidth); ++x) {
        // Distance from the centre, 0 in the middle and about 1 at the ends. Halfway out the
        // strength is 0.85 * 0.75, about 0.64. At the last column t slightly exceeds 1 and the
        // strength turns negative, which the max below discards.
        const float t = std::abs((static_cast<float>(x) + 0.5f - centreX) / halfWidth);
        const float strength = 0.85f * (1.0f - t * t);
        mask.at(x, row) = std::max(mask.at(x, row), strength);
        mask.at(x, row + 1) = std::max(mask.at(x, row + 1), strength * 0.5f);
    }
}

// Separable Gaussian blur, zero outside the card.
Mask blur(const Mask& source, float sigma)
{
    // Beyond three sigma the weights are negligible. A sigma of 1.6 gives a radius of 5, and 7
    // gives 21.
    const int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        const float x = static_cast<float>(i) / sigma;
        kernel[static_cast<std::size_t>(i + radius)] = std::exp(-0.5f * x * x);
        sum += kernel[static_cast<std::size_t>(i + radius)];
    }
    // Scaled to a sum of 1, so an evenly covered area keeps its value.
    for (float& k : kernel)
        k /= sum;
    // Rows are blurred into one mask and that mask's columns into the other, so the first pass
    // must be finished before the second starts. At radius 21 this takes 2 * 43 reads per pixel
    // instead of 43 * 43.
    Mask across, result;
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x) {
            float v = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[static_cast<std::size_t>(i + radius)] * source.get(x + i, y);
            across.at(x, y) = v;
        }
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x) {
            float v = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                v += kernel[static_cast<std::size_t>(i + radius)] * across.get(x, y + i);
            result.at(x, y) = v;
        }
    return result;
}

}  // namespace

// Lays the lines out, draws them into one mask, derives the shadow from it and writes the finished
// card. An unreadable font or a line that is too wide throws before the file is written.
void writeCredits(const std::filesystem::path& file, const std::filesystem::path& fontFolder)
{
    // Both fonts are declared ahead of the lines, whose runs point to them.
    const Font regular(fontFolder / "DejaVuSans.ttf");
    const Font bold(fontFolder / "DejaVuSans-Bold.ttf");

    const std::vector<Line> lines = {
        {{{&bold, "VELMORA"}}, 150.0f, 0.0f, 0.09f},
        {{{&regular, "a self-playing brick-breaker"}}, 42.0f, 96.0f},
        {{{&bold, "Code"}, {&regular, " — the Velmora team"}}, 34.0f, 130.0f},
        {{{&bold, "Music"}, {&regular, " — synthesized by our own velmora-songgen"}}, 34.0f, 58.0f},
        {{{&bold, "Art"}, {&regular, " — generated by our own tools"}}, 34.0f, 58.0f},
        {{{&bold, "Built with"}, {&regular, " GLFW · glad · glm · assimp · stb ·"}}, 28.0f, 92.0f},
        {{{&regular, "inih · SDL2 · mpg123 · LAME · libebur128"}}, 28.0f, 44.0f},
        {{{&bold, "Thanks for watching"}}, 52.0f, 118.0f},
    };

    // Centre the block: the first line's cap height to the last baseline.
    float blockHeight = lines.front().pixelHeight * 0.72f;
    for (std::size_t i = 1; i < lines.size(); ++i)
        blockHeight += lines[i].advance;
    // 0.72 of the pixel height stands in for the capitals' height. The title gives 108 and the
    // advances add 596, so the block is 704 high, the first baseline lies at 268 and the last at
    // 864, with 160 pixels free above and below.
    float baseline = (static_cast<float>(cardSize) - blockHeight) * 0.5f + lines.front().pixelHeight * 0.72f;

    Mask text;
    const float centre = static_cast<float>(cardSize) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        baseline += lines[i].advance;
        const float width = setLine(lines[i], 0.0f, baseline, nullptr);
        // Keeps at least 40 pixels free on either side. A text that outgrows this stops the run
        // instead of being clipped at the edge.
        if (width > static_cast<float>(cardSize) - 80.0f)
            throw std::runtime_error("credits line too wide: " + lines[i].runs.front().text);
        setLine(lines[i], centre - width * 0.5f, baseline, &text);
        // Goes into the same mask as the letters, so the rule gets its shadow too. It sits at row
        // 304, between the title's baseline at 268 and the next one at 364.
        if (i == 0)
            drawRule(text, centre, baseline + 36.0f, 260.0f);
    }

    // Shadow: a tight dark outline plus a wider soft glow, both dropped a little.
    const Mask tight = blur(text, 1.6f);
    const Mask soft = blur(text, 7.0f);
    Image card(cardSize, cardSize, 4);
    for (int y = 0; y < cardSize; ++y)
        for (int x = 0; x < cardSize; ++x) {
            const float t = text.get(x, y);
            // Reading one pixel to the left and two up moves the shadow right and down. The factor
            // of 3 makes the outline reach full strength from a blurred coverage of a third, and
            // 0.80 then caps it.
            const float outline = std::min(1.0f, tight.get(x - 1, y - 2) * 3.0f) * 0.80f;
            const float glow = std::min(1.0f, soft.get(x - 2, y - 4) * 2.2f) * 0.60f;
            // The stronger of the two rather than their sum, so the shadow never exceeds 0.80.
            const float shadow = std::max(outline, glow);
            // Text laid over the shadow: half coverage on a shadow of 0.8 gives an alpha of 0.9
            // and a grey of 0.508 / 0.9, about 0.56. Where alpha is 0 the division is skipped and
            // the colour is black.
            const float alpha = t + shadow * (1.0f - t);
            // Straight (not premultiplied) alpha: white text over a near-black shadow.
            const float grey = alpha > 0.0f ? (t + shadow * (1.0f - t) * 0.02f) / alpha : 0.0f;
            card.setRgba(x, y, glm::vec4(grey, grey, grey, alpha));
        }
    writePng(card, file);
}

}  // namespace velmora::imagegen
