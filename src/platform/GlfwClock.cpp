/*
 * Installs GLFW's timer as the clock's live source and removes it again.
 */
#include "platform/GlfwClock.h"

#include "core/Clock.h"

#include <GLFW/glfw3.h>

namespace velmora {

void glfwClockStarted()
{
    clock::startLiveSource(glfwGetTime);
}

void glfwClockStopping()
{
    clock::stopLiveSource();
}

}  // namespace velmora
