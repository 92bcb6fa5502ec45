// The capture's progress on one terminal line, rewritten in place: frames
// done of the total, frames a second, and the time left at that pace.
#pragma once

#include <chrono>
#include <cstdio>

namespace velmora {

class ProgressLine {
public:
    ProgressLine(std::FILE* out, long total);

    // `done` frames finished; redrawn at most a few times a second.
    void update(long done);
    // The last state, then a new line.
    void end();

    double elapsedSeconds() const;

private:
    void draw(long done);

    std::FILE* out_;
    long total_;
    long done_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace velmora
