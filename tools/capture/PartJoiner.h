// Joins parts of one capture (--part K/N or --from/--to, any machines) into
// one MP4 without re-encoding: every packet copied with the parts' own times.
//
// The parts must fit: the same streams, the same picture size and frame rate,
// and each part's first frame exactly where the part before it ends (no gap,
// no overlap). Anything else is refused with one line before the output is
// made. The output's frame count and length are checked against the parts'.
#pragma once

#include "capture/FramePlan.h"
#include "common/OutputFile.h"

#include <filesystem>
#include <vector>

namespace velmora {

struct JoinedVideo {
    long frames = 0;
    int width = 0;
    int height = 0;
    double fps = 0.0;
    double seconds = 0.0;  // from the first frame's time to the last frame's end
};

// One part as read back: the frames it holds of its capture and its picture.
struct CheckedPart {
    CaptureLabel label;
    int width = 0;
    int height = 0;
};

// Reads `part` whole. Throws std::runtime_error (one line) when it cannot be
// read, is no part of a capture, or does not hold every frame its label names.
CheckedPart checkPart(const std::filesystem::path& part);

// Checks every part, then writes them in order into `output` and publishes
// it. Throws std::runtime_error (one line: which part and what is wrong) when
// the parts do not fit or a file cannot be read or written.
JoinedVideo joinParts(const std::vector<std::filesystem::path>& parts, tools::OutputFile& output);

}  // namespace velmora
