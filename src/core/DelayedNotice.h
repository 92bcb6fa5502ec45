// A word for the user when a step takes long: `say` is called once `after`
// has passed, unless the notice is destroyed (the step done) before then.
// The call comes from a thread of the notice's own; the destructor waits for
// it, so nothing `say` uses outlives the notice.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora {

// What the demo says when its programs take more than a second to prepare.
inline constexpr const char* preparingLine = "Preparing the shaders…";

class DelayedNotice {
public:
    DelayedNotice(std::chrono::milliseconds after, std::function<void()> say);
    DelayedNotice(const DelayedNotice&) = delete;
    DelayedNotice& operator=(const DelayedNotice&) = delete;
    ~DelayedNotice();

private:
    std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    std::thread waiter_;
};

}  // namespace velmora
