// Which frames a capture holds and what each shows. The whole song has
// ceil(fps x song length) frames; frame i shows the song at i / fps seconds,
// so the last frame comes less than a frame before the song's end. A part
// from F to T holds frames ceil(F x total) up to, not including,
// ceil(T x total): parts cut at the same fraction share no frame and miss none.
// The K-th of N equal parts holds frames ceil((K - 1) x total / N) up to
// ceil(K x total / N), counted in whole numbers.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace velmora {

// Which frames of which capture a file holds, in its comment tag, so that
// parts can be joined and checked: "velmora frames FIRST-END of TOTAL at FPS
// frames/s" (END not included).
struct CaptureLabel {
    long first = 0;
    long end = 0;
    long total = 0;
    int fps = 0;
};

inline std::string captureLabel(const CaptureLabel& label)
{
    return "velmora frames " + std::to_string(label.first) + "-" + std::to_string(label.end) + " of " +
           std::to_string(label.total) + " at " + std::to_string(label.fps) + " frames/s";
}

// The label back from its text; false unless the text is exactly one, with
// 0 <= FIRST < END <= TOTAL and a positive rate.
inline bool readCaptureLabel(const char* text, CaptureLabel& label)
{
    int used = 0;
    return std::sscanf(text, "velmora frames %ld-%ld of %ld at %d frames/s%n", &label.first, &label.end, &label.total,
                       &label.fps, &used) == 4 &&
           text[used] == '\0' && label.first >= 0 && label.first < label.end && label.end <= label.total &&
           label.fps > 0;
}

class FramePlan {
public:
    FramePlan(double songLength, int fps, double from, double to)
        : songLength_(songLength),
          fps_(fps),
          total_(static_cast<long>(std::ceil(static_cast<double>(fps) * songLength))),
          first_(static_cast<long>(std::ceil(from * static_cast<double>(total_)))),
          end_(static_cast<long>(std::ceil(to * static_cast<double>(total_))))
    {}

    // The part-th of `parts` parts of the range's frames, counted in whole
    // frames so that the parts tile the range exactly.
    static FramePlan ofPart(double songLength, int fps, double from, double to, long part, long parts)
    {
        FramePlan plan(songLength, fps, from, to);
        const long first = plan.first_;
        const long count = plan.end_ - plan.first_;
        plan.first_ = first + ((part - 1) * count + parts - 1) / parts;
        plan.end_ = first + (part * count + parts - 1) / parts;
        return plan;
    }

    long total() const { return total_; }
    long first() const { return first_; }
    long end() const { return end_; }
    long count() const { return end_ - first_; }
    int fps() const { return fps_; }

    // Song seconds of frame i, and where the part's span starts and ends.
    double seconds(long frame) const { return static_cast<double>(frame) / fps_; }
    double startSeconds() const { return seconds(first_); }
    double endSeconds() const { return seconds(end_); }
    // The fraction of the song frame i shows.
    double position(long frame) const { return seconds(frame) / songLength_; }
    // Game steps of `stepsPerSecond` taken by frame i: up to the first one at or
    // after its time, as the stills renderer steps.
    long gameSteps(long frame, long stepsPerSecond) const { return (frame * stepsPerSecond + fps_ - 1) / fps_; }

    // Which frames of which capture the file holds (captureLabel).
    std::string label() const { return captureLabel({first_, end_, total_, fps_}); }

private:
    double songLength_;
    int fps_;
    long total_;
    long first_;
    long end_;
};

}  // namespace velmora
