// Ctrl-C (SIGINT) and SIGTERM end the show: the frame loop sees the request
// at its next frame, the song and the threads stop as at the song's end, and
// the program exits with 128 + the signal's number (130, 143), as a shell
// reports a program stopped by it. Made first thing in main, before any other
// thread exists, so that every thread inherits the blocked signals and only
// this object's watcher takes them. Should the show not have ended a couple of
// seconds after the request (a start-up still loading, a driver busy
// compiling), or a second signal arrive, the process ends at once with the
// same code. A hang-up (SIGHUP) ends the program as it always did.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace velmora {

class StopSignals {
public:
    // `onStop` is called once, on the watcher's thread, when a stop signal
    // arrives (the game's own quit request, say).
    explicit StopSignals(std::function<void()> onStop = {});
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked for the stop, or 0.
    int received() const { return received_.load(); }
    // The exit code for it: 128 + its number, or `otherwise` when none came.
    int exitCode(int otherwise) const { return received() != 0 ? 128 + received() : otherwise; }

private:
    void watch();

    std::function<void()> onStop_;
    std::atomic<int> received_{0};
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

}  // namespace velmora
