// A broken install, file by file: every file of the run stage's assets/ and
// shader/ is in turn removed, cut to half its length and replaced by garbage,
// and the real program runs (short test song, small window) against it. It must
// print the one line the program has for that file, play to the end of the song
// and exit with 0 -- or, for the settings file and an unplayable song, print its
// lines and exit with -1 at once. It must never crash or hang. The runs go a
// few at a time; the table of every fault tried is printed at the end.
#include "StageRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::RunResult;
using testing::Stage;
using testing::haveDisplay;

const fs::path stageSource = VELMORA_STAGE_DIR;
const fs::path shortSong = VELMORA_TEST_SONG;
constexpr double shortSongSeconds = 4.0;
constexpr const char* songFile = "assets/Gumdrop-Ravik.mp3";
constexpr const char* settingsFile = "assets/settings.ini";

// A small window keeps every run's frames cheap, so the short song still gets
// enough frames to reach the fountains and the credits.
const std::string smallWindow = "[window]\nwidth=320\nheight=240\n[camera]\nmode=auto\n";

enum class Damage { Missing, Truncated, Garbage };

const char* damageName(Damage damage)
{
    switch (damage) {
    case Damage::Missing: return "missing";
    case Damage::Truncated: return "truncated";
    case Damage::Garbage: return "garbage";
    }
    return "?";
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The damaged file is written anew, never changed in place.
void damage(const fs::path& path, Damage how)
{
    const std::string original = readBytes(path);
    fs::remove(path);
    if (how == Damage::Missing) {
        return;
    }
    std::ofstream out(path, std::ios::binary);
    if (how == Damage::Truncated) {
        out.write(original.data(), static_cast<std::streamsize>(original.size() / 2));
        return;
    }
    // Bytes of every value, no structure, as long as the file was (at least 4 KiB).
    const std::size_t size = std::max<std::size_t>(original.size(), 4096);
    for (std::size_t i = 0; i < size; ++i) {
        out.put(static_cast<char>((i * 7919 + 13) % 251));
    }
}

// What the program must do with one fault.
struct Expectation {
    int exitCode = 0;                      // as the shell sees it: -1 is 255
    std::vector<std::string> required;     // lines that must be printed
    std::vector<std::string> prefixes;     // other message lines it may print
    bool mustReport = false;               // at least one line with one of `prefixes`
    bool driverText = false;               // free lines of a shader log may follow
    double minSeconds = shortSongSeconds;  // a run that plays must last this long
};

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The program's own messages begin with one of these.
const std::vector<std::string> messagePrefixes = {
    "ERROR::", "Texture failed to load", "Skybox texture failed to load", "Failed", "WARNING", "Sound is off",
};

// Said on any machine without a sound card, whatever the fault.
const std::string soundOff = "Sound is off: no audio device (";

Expectation failedStart(std::vector<std::string> lines)
{
    Expectation e;
    e.exitCode = 255;
    e.required = std::move(lines);
    e.minSeconds = 0.0;
    return e;
}

Expectation expectationFor(const std::string& file, Damage how)
{
    const std::string name = fs::path(file).filename().string();
    const std::string relativeToBin = "../" + file;
    Expectation e;
    if (file == settingsFile) {
        // A damaged settings file is read as far as it makes sense; the rest
        // takes the defaults, silently.
        return how == Damage::Missing ? failedStart({"WARNING: ../assets/settings.ini not found! Using defaults instead.",
                                                     "Failed to load 'settings.ini'"})
                                      : e;
    }
    if (file == songFile) {
        if (how != Damage::Truncated) {
            return failedStart({"Failed to play the song '../assets/Gumdrop-Ravik.mp3'"});
        }
        e.minSeconds = shortSongSeconds / 2 - 0.25;  // a shorter song, played to its end
        return e;
    }
    if (startsWith(file, "shader/")) {
        // A cut or scrambled stage fails to compile, or compiles into something
        // that fails to link (a cut-off main); either way the driver's log follows.
        const std::string notRead = "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ: " + relativeToBin;
        if (how == Damage::Missing) {
            e.required = {notRead};
        }
        e.prefixes = {"ERROR::SHADER_COMPILATION_ERROR of type: ", "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM"};
        e.mustReport = true;
        e.driverText = true;
        return e;
    }
    if (startsWith(file, "assets/Skybox/")) {
        e.required = {"Skybox texture failed to load: " + relativeToBin};
        return e;
    }
    if (endsWith(name, ".png")) {
        e.required = {"Texture failed to load at path: " + name};
        return e;
    }
    if (endsWith(name, ".obj")) {
        // A damaged model is whatever assimp makes of it: an error, or fewer
        // (or no) meshes, drawn as they are.
        if (how == Damage::Missing) {
            e.required = {"ERROR::ASSIMP:: Unable to open file \"" + relativeToBin + "\"."};
        }
        e.prefixes = {"ERROR::ASSIMP:: "};
        return e;
    }
    if (endsWith(name, ".mtl")) {
        // Without its materials a model is drawn untextured; with materials
        // assimp cannot parse the model does not load at all.
        e.prefixes = {"ERROR::ASSIMP:: ", "Texture failed to load at path: "};
        return e;
    }
    ADD_FAILURE() << "no rule for " << file;
    return e;
}

// One way of breaking the install: what is broken, how, and what must follow.
struct Fault {
    std::string what;  // a stage file, relative to the stage root, or a condition
    std::string how;
    std::function<void(Stage&)> apply;
    Expectation expected;
    Stage::Environment environment = {};
};

struct Outcome {
    const Fault* fault = nullptr;
    RunResult run;
    std::vector<std::string> problems;  // empty: survived
};

bool anyStartsWith(const std::string& line, const std::vector<std::string>& prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return startsWith(line, p); });
}

std::vector<std::string> judge(const Expectation& e, const RunResult& run)
{
    std::vector<std::string> problems;
    if (run.timedOut) {
        problems.push_back("hung (killed after the time limit)");
    }
    if (run.crashed) {
        problems.push_back("crashed with signal " + std::to_string(run.exitCode - 128));
    }
    if (!run.timedOut && !run.crashed && run.exitCode != e.exitCode) {
        problems.push_back("exit " + std::to_string(run.exitCode) + " instead of " + std::to_string(e.exitCode));
    }
    if (e.exitCode == 0 && run.seconds < e.minSeconds) {
        problems.push_back("ended after " + std::to_string(run.seconds) + " s, before the song did");
    }
    if (e.exitCode != 0 && run.seconds > 30.0) {  // three at a time, a start can take a while
        problems.push_back("a failed start took " + std::to_string(run.seconds) + " s");
    }
    const std::vector<std::string> lines = run.outLines();
    for (const std::string& required : e.required) {
        if (std::find(lines.begin(), lines.end(), required) == lines.end()) {
            problems.push_back("did not print \"" + required + "\"");
        }
    }
    if (e.mustReport && std::none_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return anyStartsWith(line, e.prefixes);
        })) {
        problems.push_back("reported nothing");
    }
    std::vector<std::string> allowed = e.prefixes;
    allowed.push_back(soundOff);
    for (const std::string& line : lines) {
        const bool expected = std::find(e.required.begin(), e.required.end(), line) != e.required.end() ||
                              anyStartsWith(line, allowed);
        if (!expected && (anyStartsWith(line, messagePrefixes) || !e.driverText)) {
            problems.push_back("printed \"" + line + "\"");
        }
    }
    return problems;
}

std::vector<std::string> stageFiles()
{
    std::vector<std::string> files;
    for (const char* folder : {"assets", "shader"}) {
        for (const auto& entry : fs::recursive_directory_iterator(stageSource / folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && !startsWith(name, ".")) {  // skip the generators' stamps
                files.push_back(fs::relative(entry.path(), stageSource).string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

Outcome runWithFault(const Fault& fault)
{
    Stage stage(stageSource, shortSong);
    std::ofstream(stage.asset("settings.ini")) << smallWindow;
    fault.apply(stage);
    Outcome outcome{&fault, stage.run(fault.environment, 90s), {}};
    outcome.problems = judge(fault.expected, outcome.run);
    return outcome;
}

std::vector<Fault> allFaults()
{
    std::vector<Fault> faults;
    for (const std::string& file : stageFiles()) {
        for (Damage how : {Damage::Missing, Damage::Truncated, Damage::Garbage}) {
            // The settings fault breaks the shipped file, not the test's small window.
            const auto apply = [file, how](Stage& stage) {
                if (file == settingsFile) {
                    fs::copy_file(stageSource / settingsFile, stage.root() / file,
                                  fs::copy_options::overwrite_existing);
                }
                damage(stage.root() / file, how);
            };
            faults.push_back({file, damageName(how), apply, expectationFor(file, how)});
        }
    }

    // Whole-install conditions.
    faults.push_back({"assets/", "unreadable",
                      [](Stage& stage) {
                          fs::permissions(stage.asset(""), fs::perms::none);
                          // The superuser reads anything: run as an unprivileged user instead.
                          if (geteuid() == 0) {
                              fs::permissions(stage.root(), fs::perms::owner_all | fs::perms::group_read |
                                                                fs::perms::group_exec | fs::perms::others_read |
                                                                fs::perms::others_exec);
                              stage.runAs(65534, 65534);  // nobody, nogroup
                          }
                      },
                      failedStart({"WARNING: ../assets/settings.ini not found! Using defaults instead.",
                                   "Failed to load 'settings.ini'"})});
    Expectation silent;
    silent.prefixes = {soundOff};
    silent.mustReport = true;
    faults.push_back({"audio device", "none", [](Stage&) {}, silent, {{"SDL_AUDIODRIVER", "no-such-driver"}}});
    faults.push_back({"display", "none", [](Stage&) {}, failedStart({"Failed to create GLFW window"}),
                      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
    return faults;
}

std::string firstMessage(const RunResult& run)
{
    for (const std::string& line : run.outLines()) {
        if (!startsWith(line, soundOff)) {
            return line;
        }
    }
    return "-";
}

std::string describe(const Outcome& o)
{
    std::ostringstream text;
    text << o.fault->what << " " << o.fault->how << ":";
    for (const std::string& problem : o.problems) {
        text << "\n  " << problem;
    }
    text << "\n  exit " << o.run.exitCode << " after " << o.run.seconds << " s\n--- stdout ---\n"
         << o.run.out << "--- stderr (last 2000 bytes) ---\n"
         << o.run.err.substr(o.run.err.size() > 2000 ? o.run.err.size() - 2000 : 0);
    return text.str();
}

// The table goes to standard output and, since ctest shows a passing test's
// output only when asked (-V), to fault-table.md in the build folder as well.
void printTable(const std::vector<Outcome>& outcomes)
{
    std::ostringstream table;
    table << "| Broken | How | Exit | Seconds | Survived | First line |\n|---|---|---|---|---|---|\n";
    for (const Outcome& o : outcomes) {
        table << "| " << o.fault->what << " | " << o.fault->how << " | "
              << (o.run.exitCode == 255 ? -1 : o.run.exitCode) << " | " << std::fixed << std::setprecision(1)
              << o.run.seconds << " | " << (o.problems.empty() ? "yes" : "NO") << " | "
              << firstMessage(o.run).substr(0, 90) << " |\n";
    }
    const auto survived = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) {
        return o.problems.empty();
    });
    table << "\n" << survived << " of " << outcomes.size() << " faults survived\n";
    std::cout << "\n" << table.str() << std::endl;
    std::ofstream(VELMORA_FAULT_TABLE) << table.str();
}

TEST(FaultInjection, EveryStageFileMissingTruncatedOrGarbageAndABrokenMachine)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    std::vector<Fault> faults = allFaults();
    ASSERT_GT(faults.size(), 100u) << "the stage looks incomplete";
    // VELMORA_FAULTS=text keeps only the faults whose broken thing contains it.
    if (const char* only = std::getenv("VELMORA_FAULTS"); only != nullptr && *only != '\0') {
        std::erase_if(faults, [&](const Fault& f) { return f.what.find(only) == std::string::npos; });
    }

    // Most of a run is the song playing in real time, so a few runs share the
    // two cores well; results keep the faults' order.
    std::vector<Outcome> outcomes(faults.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < faults.size(); i = next++) {
            outcomes[i] = runWithFault(faults[i]);
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back(worker);
    }
    for (std::thread& t : workers) {
        t.join();
    }

    printTable(outcomes);
    for (const Outcome& o : outcomes) {
        EXPECT_TRUE(o.problems.empty()) << describe(o);
    }
}

}  // namespace
}  // namespace velmora
