// What a start that cannot make its window says after "Failed to create GLFW
// window": GLFW's own text, then a hint a newcomer can act on.
#include "platform/WindowFailure.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Runs explainWindowFailure over a table of made-up failures and compares the returned lines, so
// neither GLFW nor a display has to be started. A small builder fills in each WindowFailure, and
// one case is adjusted by hand before it enters the table. The rows cover the choice of hint:
// display state, OpenGL version errors, window size and full screen.
TEST(WindowFailure, SaysGlfwsReasonAndWhatToDo)
{
    // Rows built here count as having GLFW started, and their display name is :0 or empty
    // according to the display flag. A case that needs anything else must change the struct
    // afterwards.
    const auto failure = [](int error, std::string text, bool display, std::string version, int width, int height,
                            bool fullscreen) {
        return WindowFailure{error, std::move(text), display,   display ? ":0" : "", true, std::move(version),
                             width, height,          fullscreen};
    };
    WindowFailure unreachable =
        failure(GLFW_PLATFORM_ERROR, "X11: Failed to open display :55", true, "", 1024, 768, false);
    unreachable.displayName = ":55";
    // The 16000 x 16000 row has the same error code and display flag but expects the size hint, so
    // those two values alone cannot select the hint.
    unreachable.glfwStarted = false;
    const std::string noDisplay = "There is no display (DISPLAY is not set): run it under Xvfb (xvfb-run -a "
                                  "./velmora), or start it with ./run.sh, which does";
    const struct {
        const char* name;
        WindowFailure failure;
        // The full expected output in order. Empty GLFW text gives no "GLFW:" line, and the 0 x
        // 240 row expects no lines at all.
        std::vector<std::string> lines;
    } cases[] = {
        {"no display",
         failure(GLFW_PLATFORM_ERROR, "X11: The DISPLAY environment variable is missing", false, "", 1024, 768, false),
         {"GLFW: X11: The DISPLAY environment variable is missing", noDisplay}},
        {"a display that cannot be opened",
         unreachable,
         {"GLFW: X11: Failed to open display :55",
          "The display :55 cannot be opened (no X server answers there): start one (Xvfb :55 &) or use ./run.sh; "
          "the off-line tools draw off screen with DISPLAY unset"}},
        {"an old OpenGL",
         failure(GLFW_VERSION_UNAVAILABLE, "GLX: Failed to create context: GLXBadFBConfig", true,
                 "3.3 (Compatibility Profile) Mesa 22.3.6", 1024, 768, false),
         {"GLFW: GLX: Failed to create context: GLXBadFBConfig",
          "Velmora needs OpenGL 4.4 core; this driver gives OpenGL 3.3 (Compatibility Profile) Mesa 22.3.6"}},
        {"no core profile, no version read",
         failure(GLFW_API_UNAVAILABLE, "", true, "", 1024, 768, false),
         {"Velmora needs OpenGL 4.4 core; this driver gives none it can use"}},
        {"a size the display cannot hold",
         failure(GLFW_PLATFORM_ERROR, "X11: Failed to create window", true, "", 16000, 16000, false),
         {"GLFW: X11: Failed to create window",
          "The window asked for was 16000 x 16000 pixels (each side from 1 to 16384, and what the display can hold)"}},
        {"full screen",
         failure(0, "", true, "", 1024, 768, true),
         {"The window asked for was full screen on the primary monitor, in its current mode"}},
        // Its own line has said the size is outside the limits.
        {"a size outside the limits", failure(0, "", true, "", 0, 240, false), {}},
    };
    for (const auto& c : cases) {
        // Compares whole vectors, so a missing, extra or reordered line fails. EXPECT lets the
        // later rows still run, and the name tells which row failed.
        EXPECT_EQ(explainWindowFailure(c.failure), c.lines) << c.name;
    }
}

}  // namespace
}  // namespace velmora
