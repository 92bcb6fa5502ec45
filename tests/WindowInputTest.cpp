// What the window's key callbacks leave for the show, without a window: the
// seek keys carry the song position of the poll that took them, P and F are
// counted.
#include "platform/InputCallbacks.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

TEST(WindowInput, SeekKeysCarryTheSongPositionTheyWerePressedAt)
{
    WindowInput input;
    input.songAt(0.2965);
    input.key(nullptr, GLFW_KEY_PAGE_DOWN, GLFW_PRESS, 0);
    input.key(nullptr, GLFW_KEY_PAGE_DOWN, GLFW_REPEAT, 0);
    input.songAt(0.31);  // the next poll, the show a frame on
    input.key(nullptr, GLFW_KEY_RIGHT, GLFW_PRESS, GLFW_MOD_SHIFT);
    input.key(nullptr, GLFW_KEY_LEFT, GLFW_RELEASE, 0);
    using Kind = SeekRequest::Kind;
    const std::vector<PressedSeek> wanted = {
        {{Kind::NextCut}, 0.2965}, {{Kind::NextCut}, 0.2965}, {{Kind::By, 1.0}, 0.31}};
    EXPECT_EQ(input.takeSeekRequests(), wanted);
    EXPECT_TRUE(input.takeSeekRequests().empty()) << "each key is taken once";
}

// Each seek key asks for its own seek: Left and Right 5 s back and on (1 s
// with Shift), Page Up and Page Down the cut before and after, Home the
// song's start; any other key, or a seek key's release, asks for none.
TEST(WindowInput, EachSeekKeyAsksForItsSeek)
{
    using Kind = SeekRequest::Kind;
    const struct {
        const char* name;
        int key;
        int mods;
        std::vector<SeekRequest> asked;
    } cases[] = {
        {"Left", GLFW_KEY_LEFT, 0, {{Kind::By, -5.0}}},
        {"Shift+Left", GLFW_KEY_LEFT, GLFW_MOD_SHIFT, {{Kind::By, -1.0}}},
        {"Right", GLFW_KEY_RIGHT, 0, {{Kind::By, 5.0}}},
        {"Shift+Right", GLFW_KEY_RIGHT, GLFW_MOD_SHIFT, {{Kind::By, 1.0}}},
        {"Page Up", GLFW_KEY_PAGE_UP, 0, {{Kind::PreviousCut}}},
        {"Page Down", GLFW_KEY_PAGE_DOWN, 0, {{Kind::NextCut}}},
        {"Home", GLFW_KEY_HOME, 0, {{Kind::Start}}},
        {"End", GLFW_KEY_END, 0, {}},
        {"Up", GLFW_KEY_UP, 0, {}},
    };
    for (const auto& c : cases) {
        WindowInput input;
        input.songAt(0.5);
        input.key(nullptr, c.key, GLFW_PRESS, c.mods);
        input.key(nullptr, c.key, GLFW_RELEASE, c.mods);
        std::vector<SeekRequest> asked;
        for (const PressedSeek& seek : input.takeSeekRequests()) {
            asked.push_back(seek.request);
            EXPECT_EQ(seek.pressedAt, 0.5) << c.name;
        }
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(WindowInput, PAndFAreCountedOncePerPress)
{
    WindowInput input;
    for (const int key : {GLFW_KEY_F, GLFW_KEY_P, GLFW_KEY_F, GLFW_KEY_F5}) {
        input.key(nullptr, key, GLFW_PRESS, 0);
        input.key(nullptr, key, GLFW_REPEAT, 0);
        input.key(nullptr, key, GLFW_RELEASE, 0);
    }
    EXPECT_EQ(input.takeCameraToggles(), 2);
    EXPECT_EQ(input.takePauseToggles(), 1);
    EXPECT_EQ(input.takeReloadRequests(), 1);
    EXPECT_EQ(input.takeCameraToggles(), 0);
}

}  // namespace
}  // namespace velmora
