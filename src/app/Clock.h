// The clock both engine threads read: the GLFW timer, in seconds.
//
// GLFW's timer belongs to the library's global state, which the render thread
// creates (glfwInit) and destroys (glfwTerminate) while the simulation thread may
// be reading the clock. Reads therefore go through this guard: before GLFW is up
// the clock reads 0 (what GLFW itself answers then), and after it is gone the
// clock holds its last reading, so it never runs backwards.
//
// Tools and tests can install another source (a song-position driven clock, a
// fake); the demo itself never does.
#pragma once

namespace velmora::clock {

using Source = double (*)();

// The current reading of the installed source; 0 before the GLFW timer is up.
double now();

// Called by the render thread right after glfwInit / right before glfwTerminate.
void glfwStarted();
void glfwStopping();

// Replaces the source (nullptr restores the GLFW timer). A custom source is
// always live; it does not wait for glfwStarted.
void setSource(Source source);

}  // namespace velmora::clock
