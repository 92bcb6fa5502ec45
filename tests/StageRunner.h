// Runs the built demo from a private copy of the run stage, the way a user
// would: started in bin/, reading ../assets and ../shader, with a time limit.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {

// True when an X display is named (the program's window needs one).
bool haveDisplay();

struct RunResult {
    int exitCode = 0;  // as the shell sees it: -1 is 255
    bool timedOut = false;
    bool crashed = false;  // ended by a signal
    std::string out;       // standard output
    std::string err;       // standard error
    double seconds = 0.0;  // wall-clock run time
    double peakMiB = 0.0;  // the program's largest resident size
    // When the line timed by Stage::timeLine was first seen, from the start
    // (within a few tens of milliseconds); unset if it never was.
    std::optional<double> lineSeconds;
    // The same for the line timed by Stage::timeEndLine.
    std::optional<double> endLineSeconds;

    std::vector<std::string> outLines() const;
};

class Stage {
public:
    // Copies bin/velmora, assets/ and shader/ from `source` into a fresh
    // temporary folder, skipping `source`'s song; `song` (if given) takes its
    // place, and `program` (if given) that of bin/velmora.
    Stage(const std::filesystem::path& source, const std::optional<std::filesystem::path>& song,
          const std::optional<std::filesystem::path>& program = std::nullopt);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Later runs start the program as this user and group (the caller must be
    // allowed to switch, and the user to reach bin/).
    void runAs(unsigned user, unsigned group) { user_ = {user, group}; }
    // Later runs pass these arguments to the program.
    void passArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    // Later runs start in this folder of the stage (bin/ unless told).
    void startIn(std::filesystem::path relative) { startIn_ = std::move(relative); }
    // Later runs note when a line starting with `prefix` is first printed.
    void timeLine(std::string prefix) { timedLine_ = std::move(prefix); }
    // ... and when a line starting with `prefix` is first printed after it
    // (the show's end, say, before the teardown that a loaded machine or a
    // sanitizer stretches).
    void timeEndLine(std::string prefix) { timedEndLine_ = std::move(prefix); }
    // Later runs may map at most this many bytes (0: no limit).
    void limitAddressSpace(unsigned long long bytes) { addressSpace_ = bytes; }
    std::filesystem::path asset(const std::string& relative) const { return root_ / "assets" / relative; }

    // Environment changes: a value sets the variable, std::nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // Runs bin/velmora in bin/. While it runs, `during` (if given) is called
    // once, after `delay` and once the line timed by timeLine (if any) was
    // printed, with the process id.
    RunResult run(const Environment& environment, std::chrono::seconds timeout, std::chrono::milliseconds delay = {},
                  const std::function<void(int pid)>& during = nullptr) const;

private:
    std::filesystem::path root_;
    std::optional<std::pair<unsigned, unsigned>> user_;
    std::vector<std::string> arguments_;
    std::filesystem::path startIn_ = "bin";
    unsigned long long addressSpace_ = 0;
    std::string timedLine_;
    std::string timedEndLine_;
};

// An X server of its own with one screen of width x height, for runs that
// need a screen of another size than the test's display. Its display name
// is empty when Xvfb could not be started.
class VirtualScreen {
public:
    VirtualScreen(int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

}  // namespace velmora::testing
