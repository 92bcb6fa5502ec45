/*
 * Each reading picks the custom source, then GLFW's timer, then the last value, all under one
 * mutex.
 */
#include "app/Clock.h"

#include <GLFW/glfw3.h>

#include <mutex>

namespace velmora::clock {
namespace {

std::mutex guard;
Source customSource = nullptr;
bool glfwLive = false;
double lastReading = 0.0;

}  // namespace

double now()
{
    const std::lock_guard lock(guard);
    if (customSource != nullptr) {
        // Runs with the mutex held, so a source must not call this clock's functions.
        lastReading = customSource();
    } else if (glfwLive) {
        lastReading = glfwGetTime();
    }
    return lastReading;
}

void glfwStarted()
{
    const std::lock_guard lock(guard);
    glfwLive = true;
}

void glfwStopping()
{
    // Waits out a reading in progress; afterwards now() no longer calls glfwGetTime.
    const std::lock_guard lock(guard);
    glfwLive = false;
}

void setSource(Source source)
{
    const std::lock_guard lock(guard);
    customSource = source;
}

}  // namespace velmora::clock
