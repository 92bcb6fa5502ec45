// The command line of velmora-stills, checked whole before anything renders.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

struct StillsOptions {
    enum class Kind { Stills, ContactSheet, FlightSheet };
    Kind kind = Kind::Stills;
    int width = 0;  // 0 x 0: the settings' window size
    int height = 0;
    bool overwrite = false;         // --overwrite or -y: existing regular files may be replaced
    std::filesystem::path output;   // the stills' folder, or the sheet's file
    std::vector<double> positions;  // the stills': sorted, each once
};

inline constexpr const char* stillsUsage = "usage: velmora-stills [--size WxH] [--overwrite] OUTDIR POSITION...\n"
                                           "       velmora-stills [--size WxH] [--overwrite] --sheet FILE.png\n"
                                           "       velmora-stills [--size WxH] [--overwrite] --flight-sheet FILE.png";

// The options, or one line naming what is wrong.
std::variant<StillsOptions, std::string> parseStillsOptions(const std::vector<std::string>& args);

// --help's text: what the program does, the usage and every option.
std::string stillsHelp();

// The still's file name, "still-0.2500.png": four decimals when they give the
// position back exactly, else as many as it takes, so two positions never
// share a name.
std::string stillFileName(double position);

}  // namespace velmora
