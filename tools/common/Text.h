// Type set with stb_truetype into a coverage mask: the credits card and the
// stills' contact-sheet captions. Lines are runs of UTF-8 text, each in its
// own font, placed at sub-pixel positions with kerning within a run.
#pragma once

#include <stb/stb_truetype.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::tools {

// The folder the build was configured with for DejaVu Sans
// (VELMORA_FONT_DIR; Debian's fonts-dejavu-core by default).
std::filesystem::path fontFolder();

class Font {
public:
    // Throws std::runtime_error when the file cannot be read as a font.
    explicit Font(const std::filesystem::path& file);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const stbtt_fontinfo* info() const { return &info_; }

private:
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
};

struct TextRun {
    const Font* font;
    std::string text;  // UTF-8
};

struct TextLine {
    std::vector<TextRun> runs;
    float pixelHeight;
    float tracking = 0.0f;  // extra space between letters, in em
};

// Coverage in [0, 1] per pixel, top row first.
class Coverage {
public:
    Coverage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    float& at(int x, int y) { return values_[index(x, y)]; }
    // 0 outside the mask.
    float get(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 0.0f;
        return values_[index(x, y)];
    }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<float> values_;
};

// Code points of a UTF-8 string.
std::vector<int> decodeUtf8(const std::string& text);

// Walks `line` glyph by glyph from penX with its baseline at `baseline` and
// returns its width; adds the glyphs' coverage into `mask` unless it is null
// (measuring only). Glyphs that fall off the mask are clipped.
float setText(const TextLine& line, float penX, float baseline, Coverage* mask);

}  // namespace velmora::tools
