// The demo's clock source: GLFW's timer, live between glfwInit and
// glfwTerminate (see core/Clock.h for what the clock reads outside that span).
#pragma once

namespace velmora {

// Right after glfwInit succeeded.
void glfwClockStarted();
// Right before glfwTerminate.
void glfwClockStopping();

}  // namespace velmora
