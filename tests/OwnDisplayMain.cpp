// The main of the test programs that run the real programs on a display.
// ctest runs each test case in a process of its own, several side by side; a
// case that opens windows and takes screenshots must not see another case's
// windows, so each process starts an X server of its own (Xvfb, one screen of
// 1980 x 1080, the size ./test.sh's display has) and names it in DISPLAY for
// everything it starts. Listing the tests starts none. Without Xvfb the
// display the process was given (if any) is used as it is.
#include "StageRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<velmora::testing::VirtualScreen> screen;
    if (!::testing::GTEST_FLAG(list_tests) && std::getenv("VELMORA_TEST_SHARED_DISPLAY") == nullptr) {
        screen = std::make_unique<velmora::testing::VirtualScreen>(1980, 1080);
        if (!screen->display().empty()) {
            setenv("DISPLAY", screen->display().c_str(), 1);
            unsetenv("XAUTHORITY");
        }
    }
    return RUN_ALL_TESTS();
}
