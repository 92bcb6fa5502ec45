// The clock both engine threads read, in seconds: in the demo the window
// library's timer (platform/Window.h's GlfwLibrary installs it).
//
// That timer belongs to the library's global state, which the render thread
// creates and destroys while the simulation thread may be reading the clock.
// Reads therefore go through this guard: before the live source is up the
// clock reads 0 (what GLFW itself answers then), and after it is gone the
// clock holds its last reading, so it never runs backwards.
//
// Tools and tests can install another source (a song-position driven clock, a
// fake); the demo itself never does.
#pragma once

#include <functional>
#include <mutex>

namespace velmora {

class Clock {
public:
    using Source = std::function<double()>;

    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // The current reading of the installed source; 0 before the live source
    // is up.
    double now();

    // The live source comes and goes with the library that owns it: started
    // right after it is initialised, stopped right before it is torn down.
    void startLiveSource(Source source);
    void stopLiveSource();

    // Replaces the source (an empty one restores the live one). A custom
    // source is always live; it does not wait for startLiveSource.
    void setSource(Source source);

private:
    std::mutex guard_;
    Source customSource_;
    Source liveSource_;
    double lastReading_ = 0.0;
};

}  // namespace velmora
