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
