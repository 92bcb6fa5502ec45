// Hands frames to the encoder one at a time, on a thread of its own or on the
// caller's. Threaded, submit() returns as soon as the encoder has taken the
// frame before, so the next frame can be drawn and read while this one is
// encoded; the caller keeps two frames and fills the one not being encoded.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

extern "C" {
struct AVFrame;
}

namespace velmora {

class EncodeThread {
public:
    using Work = std::function<void(AVFrame*)>;
    EncodeThread(Work work, bool threaded);
    ~EncodeThread();
    EncodeThread(const EncodeThread&) = delete;
    EncodeThread& operator=(const EncodeThread&) = delete;

    // Waits for the frame before, then starts on `frame`. Rethrows what the
    // work threw on an earlier frame.
    void submit(AVFrame* frame);
    // Waits until every submitted frame is done; rethrows the work's error.
    void wait();

private:
    void run();
    void waitIdle(std::unique_lock<std::mutex>& lock);

    Work work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    AVFrame* job_ = nullptr;
    bool stopping_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace velmora
