// The command line of velmora-capture, checked before anything is rendered:
// a capture, a join of parts (--join) or a check of parts (--check).
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

struct CaptureOptions {
    enum class Mode { Capture, Join, Check };
    Mode mode = Mode::Capture;
    int width = 1920;
    int height = 1080;
    int fps = 60;
    double from = 0.0;  // fractions of the song
    double to = 1.0;
    // --part K/N: the K-th of N equal parts of the range (of the whole song:
    // from (K - 1) / N to K / N); 0 when not given.
    int part = 0;
    int parts = 0;
    std::filesystem::path output;  // a capture's or a join's; empty with --plan or --check
    // --join: the parts to join, in order; --check: the parts to read.
    std::vector<std::filesystem::path> inputs;
    bool overwrite = false;  // --overwrite or -y: an existing regular file may be replaced
    // --plan: only say how many frames the options give, write nothing (a
    // farm checks its options and its part count with it); no output file.
    bool planOnly = false;
};

inline constexpr int maxCaptureFps = 240;

inline constexpr const char* captureUsage =
    "usage: velmora-capture [--size WxH] [--fps N] [--from P] [--to P] [--part K/N] [--overwrite] OUTPUT.mp4";
inline constexpr const char* joinUsage = "usage: velmora-capture --join [--overwrite] OUTPUT.mp4 PART.mp4...";
inline constexpr const char* checkUsage = "usage: velmora-capture --check PART.mp4...";

// The options, or one line saying what is wrong with the arguments, ending
// with the usage of the kind of run they ask for in brackets.
std::variant<CaptureOptions, std::string> parseCaptureOptions(const std::vector<std::string>& args);

// --help's text: what the program does, the three usages and every option.
std::string captureHelp();

}  // namespace velmora
