/*
 * A thread waits until the destructor sets done_ or the delay passes, and speaks only in the
 * second case.
 */
#include "core/DelayedNotice.h"

#include <utility>

namespace velmora {

DelayedNotice::DelayedNotice(std::chrono::milliseconds after, std::function<void()> say)
    : waiter_([this, after, say = std::move(say)] {
          // waiter_ is the last member, so the mutex, condition and flag exist before this thread
          // uses them.
          std::unique_lock lock(mutex_);
          if (!doneChanged_.wait_for(lock, after, [this] { return done_; })) {
              // Unlocked so that a slow say does not hold the mutex; the destructor then waits for
              // it in join.
              lock.unlock();
              say();
          }
      })
{}

DelayedNotice::~DelayedNotice()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
    waiter_.join();
}

}  // namespace velmora
