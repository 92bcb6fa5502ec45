/*
 * Blocks SIGINT and SIGTERM in the constructing thread, then starts a watcher thread that collects
 * them with sigtimedwait. The first signal is stored and passed to the callback; a second one, or
 * two seconds passing with the watcher still running, ends the process at once. Destruction raises
 * a flag and joins the watcher.
 */
#include "platform/StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace velmora {
namespace {

sigset_t stopSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop))
{
    const sigset_t set = stopSet();
    // This must precede the thread's start: a new thread inherits its creator's mask, and an
    // unblocked signal would take its default action instead of waiting for sigtimedwait.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this] { watch(); });
}

StopSignals::~StopSignals()
{
    done_.store(true);
    watcher_.join();
}

void StopSignals::watch()
{
    const sigset_t set = stopSet();
    // Short waits, so the watcher ends soon after the show does.
    const timespec step{0, 100'000'000};
    using clock = std::chrono::steady_clock;
    clock::time_point deadline;
    while (!done_.load()) {
        const int signal = sigtimedwait(&set, nullptr, &step);
        if (signal > 0) {
            if (received_.load() != 0) {
                std::_Exit(128 + received_.load());  // asked twice: no more waiting
            }
            received_.store(signal);
            deadline = clock::now() + std::chrono::seconds(2);
            if (onStop_) {
                onStop_();
            }
        }
        // A timed-out wait returns -1 and lands here, so the deadline is checked about every 100
        // ms.
        if (received_.load() != 0 && clock::now() > deadline) {
            std::_Exit(128 + received_.load());
        }
    }
}

}  // namespace velmora
