// The command line of velmora-capture, checked before anything is rendered.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

struct CaptureOptions {
    int width = 1920;
    int height = 1080;
    int fps = 60;
    double from = 0.0;  // fractions of the song
    double to = 1.0;
    // --part K/N: the K-th of N equal parts of the range (of the whole song:
    // from (K - 1) / N to K / N); 0 when not given.
    int part = 0;
    int parts = 0;
    std::filesystem::path output;
    bool overwrite = false;  // --overwrite or -y: an existing regular file may be replaced
    // --plan: only say how many frames the options give, write nothing (a
    // farm checks its options and its part count with it); no output file.
    bool planOnly = false;
};

inline constexpr int maxCaptureFps = 240;

// The options, or one line saying what is wrong with the arguments.
std::variant<CaptureOptions, std::string> parseCaptureOptions(const std::vector<std::string>& args);

}  // namespace velmora
