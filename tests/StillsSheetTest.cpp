// The stills renderer's sheets without a window: which moments they show (each
// shot's, inside it, never on a cut) and where each frame lands on the sheet.
#include "stills/ContactSheet.h"
#include "stills/SheetFrames.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(StillsSheets, ShowEveryShotInsideItNeverOnACut)
{
    const std::vector<CameraPath> shots = prepareFlight(flightTable);
    // One update of the stills' grid (1/64 s of a 180 s song) clear of each cut,
    // so that no frame shows the shot before or the fade onto the cut.
    const double clear = 1.0 / 64.0 / 180.0;
    struct Sheet {
        const char* name;
        const std::vector<double>& along;
        std::size_t perShot;
    };
    for (const Sheet& sheet :
         {Sheet{"contact sheet", contactSheetAlong, 1}, Sheet{"flight sheet", flightSheetAlong, 6}}) {
        const std::vector<SheetFrame> frames = sheetFrames(shots, sheet.along);
        ASSERT_EQ(frames.size(), shots.size() * sheet.perShot) << sheet.name;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const SheetFrame& frame = frames[i];
            SCOPED_TRACE(std::string(sheet.name) + ", frame " + std::to_string(i));
            ASSERT_EQ(frame.shot, i / sheet.perShot);
            const auto start = static_cast<double>(shots[frame.shot].front().time);
            const auto end = static_cast<double>(shots[frame.shot].back().time);
            EXPECT_GT(frame.position, start + clear);
            EXPECT_LT(frame.position, end - clear);
            if (i % sheet.perShot != 0) {
                EXPECT_GT(frame.position, frames[i - 1].position) << "along the shot, in order";
            }
        }
    }
    for (const SheetFrame& frame : sheetFrames(shots, contactSheetAlong)) {
        const auto start = static_cast<double>(shots[frame.shot].front().time);
        const auto end = static_cast<double>(shots[frame.shot].back().time);
        EXPECT_NEAR(frame.position, 0.5 * (start + end), 1e-9) << "the contact sheet shows each shot's middle";
    }
}

// Frames in reading order: along a row left to right, rows top to bottom,
// `columns` to a row, whatever the number of frames.
TEST(StillsSheets, ContactSheetLaysFramesOutInReadingOrder)
{
    constexpr int columns = 3;
    const std::uint8_t shades[5][3] = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 0}, {0, 250, 250}};
    std::vector<tools::Image> frames;
    std::vector<std::string> captions;
    for (const auto& shade : shades) {
        tools::Image frame(40, 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                std::copy_n(shade, 3, frame.at(x, y));
            }
        }
        frames.push_back(std::move(frame));
        captions.emplace_back("shot");
    }
    const std::optional<tools::Image> composed = composeContactSheet(frames, captions, columns, 60);
    ASSERT_TRUE(composed.has_value());
    const int width = composed->width();
    const int height = composed->height();
    const unsigned char* sheet = composed->data();
    // Where each frame's colour sits on the sheet: its pixels' centre.
    std::vector<glm::dvec2> centres;
    for (const auto& shade : shades) {
        glm::dvec2 sum{0.0};
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* pixel =
                    sheet +
                    3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
                const bool same = std::abs(pixel[0] - shade[0]) <= 3 && std::abs(pixel[1] - shade[1]) <= 3 &&
                                  std::abs(pixel[2] - shade[2]) <= 3;
                if (same) {
                    sum += glm::dvec2(x, y);
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 60 * 45 / 2) << "a frame is missing from the sheet";
        centres.push_back(sum / static_cast<double>(count));
    }
    for (std::size_t i = 1; i < centres.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        if (i % columns != 0) {
            EXPECT_NEAR(centres[i].y, centres[i - 1].y, 1.0) << "in the same row as the frame before";
            EXPECT_GT(centres[i].x, centres[i - 1].x + 30.0) << "right of the frame before";
        } else {
            EXPECT_GT(centres[i].y, centres[i - 1].y + 30.0) << "starts the next row";
            EXPECT_NEAR(centres[i].x, centres[0].x, 1.0) << "at the row's left";
        }
    }
}

}  // namespace
}  // namespace velmora
