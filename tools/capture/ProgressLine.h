// The capture's progress: frames done of the total, frames a second, and the
// time left at that pace. On a terminal it is one line rewritten in place a
// few times a second; anywhere else (a log, a pipe, a farm's ssh) it is a
// whole line every few seconds, so each line can be read as it comes.
#pragma once

#include <chrono>
#include <cstdio>

namespace velmora {

class ProgressLine {
public:
    ProgressLine(std::FILE* out, long total);
    // `inPlace`: rewrite one line (a terminal), or write whole lines.
    ProgressLine(std::FILE* out, long total, bool inPlace);

    // `done` frames finished; drawn at most a few times a second on a
    // terminal, once every few seconds elsewhere.
    void update(long done);
    // The last state, then a new line.
    void end();

    double elapsedSeconds() const;
    bool inPlace() const { return inPlace_; }

private:
    void draw(long done);

    std::FILE* out_;
    long total_;
    bool inPlace_;
    long done_ = 0;
    long drawn_ = -1;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace velmora
