/*
 * Passes frames to the work function through a single slot, job_, which stays set until the work
 * on that frame has ended. The mutex guards job_, stopping_ and error_, and one condition variable
 * wakes both sides. Without a thread, submit() runs the work itself and its exceptions reach the
 * caller directly.
 */
#include "capture/EncodeThread.h"

#include <utility>

namespace velmora {

EncodeThread::EncodeThread(Work work, bool threaded) : work_(std::move(work))
{
    if (threaded) {
        thread_ = std::thread([this] { run(); });
    }
}

EncodeThread::~EncodeThread()
{
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
}

void EncodeThread::waitIdle(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [this] { return job_ == nullptr; });
    if (error_) {
        // Taking the error out of error_ reports it once; the next submit() can hand over a frame
        // again.
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
}

void EncodeThread::submit(AVFrame* frame)
{
    if (!thread_.joinable()) {
        work_(frame);
        return;
    }
    std::unique_lock lock(mutex_);
    waitIdle(lock);
    job_ = frame;
    lock.unlock();
    changed_.notify_all();
}

void EncodeThread::wait()
{
    if (thread_.joinable()) {
        std::unique_lock lock(mutex_);
        waitIdle(lock);
    }
}

void EncodeThread::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ != nullptr || stopping_; });
        // Tests the job rather than stopping_, so a frame handed over before destruction is still
        // worked on.
        if (job_ == nullptr) {
            return;
        }
        AVFrame* frame = job_;
        const bool failedBefore = error_ != nullptr;
        lock.unlock();
        try {
            if (!failedBefore) {
                work_(frame);
            }
        } catch (...) {
            lock.lock();
            error_ = std::current_exception();
            job_ = nullptr;
            changed_.notify_all();
            continue;
        }
        lock.lock();
        job_ = nullptr;
        changed_.notify_all();
    }
}

}  // namespace velmora
