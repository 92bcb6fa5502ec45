// Every tool's and benchmark's command line, run as the built programs: --help
// says what the program does and names its options on standard output with
// exit 0, and a bad value is refused with exit 2 and one line on standard
// error that names it. Nothing here reaches a window, a stage or the song:
// the words are checked before any of them is opened.
#include "CaseName.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Spawns a real executable for each table row and judges it purely by exit code and captured text.
// A row's program name goes through programPath to an executable, run starts it and waits, and the
// resulting Ran goes to the expectations, with describe adding the whole output to a failure. The
// two parameterised suites share this path and differ in their tables and in what they expect.
// Rows and tests for the benchmarks exist only when VELMORA_BENCH_DIR is defined, so a build
// without it still checks the four tools.
extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

struct Ran {
    // Stays -1 unless the program was started and exited by itself, so a failed start or a death
    // by signal matches neither the expected 0 nor the expected 2.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Gives an empty string for a file that is empty or cannot be opened, so a program that never
// started reads as one that printed nothing; the exit code tells the two apart.
std::string readWhole(const fs::path& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs `program` with `arguments` in a fresh temporary folder, with no
// display, its outputs caught in files there.
Ran run(const fs::path& program, const std::vector<std::string>& arguments)
{
    // The process id keeps test processes that run side by side out of each other's files. Within
    // one process the runs follow one another, and each removes the folder at its end, so the next
    // starts empty.
    const fs::path folder = fs::temp_directory_path() / ("velmora-command-line-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path out = folder / "out";
    const fs::path err = folder / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The first word is the program itself, as argv[0] by convention; the case's arguments follow
    // it.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers in argv refer to the strings inside words, so words must not grow or be
    // destroyed between this loop and the spawn. The list has to end in a null pointer, which is
    // how the new program finds its end.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    // Copies the parent's environment except for the display variable. The rfind from position 0
    // matches only at the very start of an entry, so a variable that merely contains that text
    // further on is kept.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string(*variable).rfind("DISPLAY=", 0) != 0) {
            environment.emplace_back(*variable);
        }
    }
    // As with argv, these pointers borrow from environment, which must stay unchanged until the
    // program has been spawned.
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    Ran ran;
    pid_t pid = 0;
    // posix_spawn returns 0 on success and an error number otherwise; it takes a path and does not
    // search PATH. Waiting here, before the files are read, ensures that the program has finished
    // writing and leaves no zombie behind.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ran.out = readWhole(out);
    ran.err = readWhole(err);
    fs::remove_all(folder);
    return ran;
}

// A program by its name: the tools as built, the benchmarks in their folder.
fs::path programPath(const std::string& name)
{
    // Each tool's path is a macro defined outside this file, so a tool may lie in any folder. A
    // name that matches none of the four falls through to the benchmark folder.
    const std::pair<const char*, const char*> tools[] = {{"velmora-stills", VELMORA_STILLS},
                                                         {"velmora-capture", VELMORA_CAPTURE},
                                                         {"velmora-songgen", VELMORA_SONGGEN},
                                                         {"velmora-assetgen", VELMORA_ASSETGEN}};
    for (const auto& [tool, path] : tools) {
        if (name == tool) {
            return path;
        }
    }
#ifdef VELMORA_BENCH_DIR
    return fs::path(VELMORA_BENCH_DIR) / name;
#else
    return name;
#endif
}

// The expectations stream this in, and GoogleTest evaluates streamed text only when an expectation
// fails, so passing cases don't pay for building it.
std::string describe(const Ran& ran)
{
    return "exit " + std::to_string(ran.exitCode) + "\n--- stdout ---\n" + ran.out + "--- stderr ---\n" + ran.err;
}

struct HelpCase {
    const char* name;
    const char* program;  // its name
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // each on a line of its own, after two spaces
};

class ProgramHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ProgramHelp, SaysWhatTheProgramDoesAndNamesEveryOption)
{
    const HelpCase& c = GetParam();
    const fs::path program = programPath(c.program);
    const Ran ran = run(program, c.arguments);
    EXPECT_EQ(ran.exitCode, 0) << describe(ran);
    EXPECT_EQ(ran.err, "") << describe(ran);
    // The rfind from position 0 returns 0 only if the text starts with the prefix, for example
    // "velmora_bench_floor: ". The name comes from the path's last component, since the executable
    // may live anywhere.
    EXPECT_EQ(ran.out.rfind(program.filename().string() + ": ", 0), 0u) << describe(ran);
    // The newline in front demands that the usage text begins a line of its own, after the opening
    // description.
    EXPECT_NE(ran.out.find("\nusage: " + program.filename().string()), std::string::npos) << describe(ran);
    for (const std::string& option : c.named) {
        // Only the start of the line is compared, so the explanation after an option can change
        // freely, while an entry such as "--overwrite, -y" pins both spellings and their order.
        EXPECT_NE(ran.out.find("\n  " + option), std::string::npos) << option << " in\n" << ran.out;
    }
}

const HelpCase helpCases[] = {
    {"Stills", "velmora-stills", {"--help"}, {"--size", "--sheet", "--flight-sheet", "--overwrite, -y", "--help, -h"}},
    {"Capture",
     "velmora-capture",
     {"-h"},
     {"--size", "--fps", "--from", "--to", "--part", "--plan", "--overwrite, -y", "--join", "--check"}},
    {"SongGenerator", "velmora-songgen", {"--help"}, {"--short", "--bars", "OUT.mp3"}},
    // --help wins over a refusal later on the line.
    {"SongGeneratorBeforeABadValue", "velmora-songgen", {"--help", "--bars", "0"}, {"--short", "--bars"}},
    {"AssetGenerator", "velmora-assetgen", {"--help"}, {"OUTDIR"}},
#ifdef VELMORA_BENCH_DIR
    {"FloorBench", "velmora_bench_floor", {"--help"}, {"WIDTH", "HEIGHT", "FRAMES", "SONG_POSITION"}},
    {"PassBench", "velmora_bench_passes", {"-h"}, {"WIDTH", "FRAMES", "SONG_POSITION", "QUALITY"}},
    {"CaptureBench", "velmora_bench_capture", {"--help"}, {"WIDTH", "SONG_POSITION", "MODE"}},
    {"QualityBench", "velmora_bench_quality", {"--help"}, {"STRIP.png", "POSITION", "--overwrite"}},
    {"ParticleBench", "velmora_bench_particles", {"--help"}, {"--help"}},
    {"LogicShare", "velmora_logic_cpu_share", {"--help"}, {"--help"}},
    {"SimulationBench", "velmora_bench_simulation", {"--help"}, {"--help"}},
    {"SeekBench", "velmora_bench_seek", {"--help"}, {"--help"}},
#endif
};
// The empty first argument leaves the suite name without a prefix, giving names such as
// ProgramHelp.SaysWhatTheProgramDoesAndNamesEveryOption/Stills. GoogleTest requires the names in a
// table to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, ProgramHelp, ::testing::ValuesIn(helpCases), testing::CaseName{});

struct RefusalCase {
    const char* name;
    const char* program;  // its name
    std::vector<std::string> arguments;
    const char* says;  // in the one line on standard error
};

class ProgramRefuses : public ::testing::TestWithParam<RefusalCase> {};

// Standard output must stay empty, so a refusal cannot be mistaken for a result. Counting newlines
// requires exactly one: a message without a final newline counts 0 and fails just as a two-line
// message does.
TEST_P(ProgramRefuses, WithOneLineAndExitTwo)
{
    const RefusalCase& c = GetParam();
    const Ran ran = run(programPath(c.program), c.arguments);
    EXPECT_EQ(ran.exitCode, 2) << describe(ran);
    EXPECT_EQ(ran.out, "") << describe(ran);
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << describe(ran);
    EXPECT_EQ(ran.err.rfind(std::string(c.program) + ": ", 0), 0u) << describe(ran);
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << describe(ran);
}

// Several values here would pass a careless parser: "0x10" is 16 if the base is guessed, "20f" is
// 20 and "0,5" is 0 if reading stops at the first odd character, and "nan" is accepted by strtod
// yet makes every range comparison false. Others, such as 99999 or 1.5, are well-formed numbers
// that must be refused for their size.
const RefusalCase refusalCases[] = {
    {"SongBarsZero", "velmora-songgen", {"--short", "--bars", "0", "out.mp3"}, "--bars takes a number of bars"},
    {"SongBarsOctal", "velmora-songgen", {"--short", "--bars", "0x10", "out.mp3"}, "--bars takes a number of bars"},
    {"SongBarsWithoutShort", "velmora-songgen", {"--bars", "3", "out.mp3"}, "--bars is for the short song"},
    {"SongTwoOutputs", "velmora-songgen", {"a.mp3", "b.mp3"}, "more than one output given"},
    {"SongUnknownOption", "velmora-songgen", {"--long", "a.mp3"}, "unknown option --long"},
    {"AssetsNoFolder", "velmora-assetgen", {}, "no output folder given"},
    {"AssetsTwoFolders", "velmora-assetgen", {"a", "b"}, "unexpected argument b"},
    {"CaptureJoinWithARate", "velmora-capture", {"--join", "--fps", "9", "a.mp4", "b.mp4"}, "does not go with --join"},
    {"CaptureCheckNothing", "velmora-capture", {"--check"}, "--check needs at least one part"},
#ifdef VELMORA_BENCH_DIR
    {"FloorWidthNotANumber", "velmora_bench_floor", {"wide", "480"}, "WIDTH wide"},
    {"FloorNoHeight", "velmora_bench_floor", {"640"}, "HEIGHT"},
    {"FloorFramesZero", "velmora_bench_floor", {"640", "480", "0"}, "FRAMES 0"},
    {"FloorFramesWithUnits", "velmora_bench_floor", {"640", "480", "20f"}, "FRAMES 20f"},
    {"PassesPositionPastTheEnd", "velmora_bench_passes", {"640", "480", "5", "1.5"}, "SONG_POSITION 1.5"},
    {"PassesPositionWithAComma", "velmora_bench_passes", {"640", "480", "5", "0,5"}, "SONG_POSITION 0,5"},
    {"PassesUnknownQuality", "velmora_bench_passes", {"640", "480", "5", "0.5", "ultra"}, "QUALITY ultra"},
    {"CaptureBenchHeightTooLarge", "velmora_bench_capture", {"640", "99999"}, "HEIGHT 99999"},
    {"CaptureBenchUnknownMode", "velmora_bench_capture", {"64", "48", "5", "0.3", "both"}, "MODE both"},
    {"QualityBadPosition", "velmora_bench_quality", {"64", "48", "strip.png", "0.3", "nan"}, "POSITION nan"},
    {"QualityNoStrip", "velmora_bench_quality", {"64", "48"}, "STRIP.png"},
    {"ParticlesTakeNoArgument", "velmora_bench_particles", {"10"}, "unexpected argument 10"},
#endif
};
INSTANTIATE_TEST_SUITE_P(, ProgramRefuses, ::testing::ValuesIn(refusalCases), testing::CaseName{});

#ifdef VELMORA_BENCH_DIR
// What Google Benchmark knows is passed on to it; what nobody knows is refused.
TEST(GoogleBenchmarkPrograms, PassOnGoogleBenchmarksFlagsAndRefuseTheRest)
{
    const fs::path program = programPath("velmora_bench_seek");
    // Listing prints the names of the matching benchmarks without running them, which keeps this
    // test quick.
    const Ran listed = run(program, {"--benchmark_list_tests=true", "--benchmark_filter=SeekTheShow/744"});
    EXPECT_EQ(listed.exitCode, 0) << describe(listed);
    // The whole output is compared, so the benchmark's argument, iteration count and repeat count
    // are all pinned here. The filter is a regular expression that matches anywhere in a name: a
    // further benchmark with 7440 as its argument would be listed too and fail this line.
    EXPECT_EQ(listed.out, "BM_SeekTheShow/744/iterations:3/repeats:3\n") << describe(listed);

    const Ran refused = run(program, {"--benchmark_list_tests=true", "--no-such-flag"});
    EXPECT_EQ(refused.exitCode, 2) << describe(refused);
    // Both streams are searched together, because this test requires the flag to be named but not
    // on which stream.
    EXPECT_NE((refused.out + refused.err).find("--no-such-flag"), std::string::npos) << describe(refused);
}
#endif

}  // namespace
}  // namespace velmora
