// The off-line tools and the files the user names as their output: what is at
// the output path afterwards, the exit, and that no temporary file is left,
// for the video capture and the stills renderer's sheet alike.
#include "CaseName.h"
#include "StageRunner.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::haveDisplay;
using testing::PrintTo;
using testing::RunResult;
using testing::Stage;
namespace fs = std::filesystem;

const fs::path stageSource = VELMORA_STAGE_DIR;
const fs::path shortSong = VELMORA_TEST_SONG;
const std::string oldBytes = "the user's own file\n";

enum class Tool { Capture, Stills };

std::string describe(const RunResult& run)
{
    return "exit " + std::to_string(run.exitCode) + " after " + std::to_string(run.seconds) + " s\n--- stdout ---\n" +
           run.out + "--- stderr ---\n" + run.err;
}

// A path that cannot be opened gives an empty string, not an error, so a missing output shows up
// as a failed check in the callers.
std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A complete file of the tool's kind: a PNG from its signature to its end
// chunk, an MP4 from its file type box to an index.
bool isCompleteOutput(Tool tool, const fs::path& path)
{
    const std::string bytes = contentsOf(path);
    if (tool == Tool::Stills) {
        // Searching at position 0 alone makes rfind a prefix test. A PNG ends in a 12-byte chunk
        // of length, type and checksum, 4 bytes each, so the type starts 8 bytes from the end. The
        // size test keeps that subtraction from wrapping on a short or empty file.
        return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && bytes.size() > 12 &&
               bytes.compare(bytes.size() - 8, 4, "IEND") == 0;
    }
    // An MP4 box begins with a 4-byte size and then its type, hence offset 4. The index may stand
    // before or after the media data, so it is looked for anywhere.
    return bytes.size() > 8 && bytes.compare(4, 4, "ftyp") == 0 && bytes.find("moov") != std::string::npos;
}

// What the output path holds before the run.
enum class Before {
    Nothing,
    UsersFile,
    Folder,
    Pipe,
    Device,
    TheSong,
    LinkToTheSong,
    LinkToUsersFile,
    LinkToADevice,
    LinkToNothing,
    EmptyName,
    FullDisk,
    ReadOnlyFolder,
    MissingFolder,
    LongestName,
    AnotherRunAtOnce,
};

struct OutputCase {
    const char* name;
    Before before;
    bool overwrite;
    int signal;           // sent while the tool renders; 0: none
    bool succeeds;        // exit 0 and a complete new file at the output
    const char* message;  // in the one line on standard error, when it fails
};

// Each test pairs a tool with a case. A mount outlives the test body, so the fixture remembers it
// and undoes it in TearDown, which GoogleTest also runs after a skip or a failed assertion in the
// body.
class ToolOutput : public ::testing::TestWithParam<std::tuple<Tool, OutputCase>> {
protected:
    void TearDown() override
    {
        for (const fs::path& mount : mounts_) {
            // A lazy unmount takes the folder out of the tree at once, where a plain one would
            // fail as busy while something still has a file open there.
            umount2(mount.c_str(), MNT_DETACH);
        }
    }

    // A tmpfs of its own at `folder`; false when this machine does not allow it.
    bool mountTmpfs(const fs::path& folder, unsigned long flags, const char* options)
    {
        fs::create_directories(folder);
        if (mount("tmpfs", folder.c_str(), "tmpfs", flags, options) != 0) {
            return false;
        }
        // Recorded only once the mount has succeeded, so TearDown leaves plain folders alone.
        mounts_.push_back(folder);
        return true;
    }

    std::vector<fs::path> mounts_;
};

std::unique_ptr<Stage> makeStage(Tool tool)
{
    const fs::path program = stageSource / "bin" / (tool == Tool::Capture ? "velmora-capture" : "velmora-stills");
    return std::make_unique<Stage>(stageSource, shortSong, program);
}

std::vector<std::string> argumentsFor(Tool tool, const OutputCase& c, const fs::path& output)
{
    std::vector<std::string> arguments;
    if (tool == Tool::Capture) {
        // Long enough to be stopped mid-run, short otherwise.
        arguments = c.signal != 0 ? std::vector<std::string>{"--size", "320x240", "--fps", "30"}
                                  : std::vector<std::string>{"--size", "64x48", "--fps", "10", "--to", "0.25"};
    } else {
        arguments = c.signal != 0 ? std::vector<std::string>{"--size", "320x240", "--flight-sheet"}
                                  : std::vector<std::string>{"--size", "64x48", "--sheet"};
    }
    if (c.overwrite) {
        // Inserted at the front so that the output stays the last argument. The tools get
        // different spellings of the same leave, though the refusal expected from both names
        // --overwrite.
        arguments.insert(arguments.begin(), tool == Tool::Capture ? "--overwrite" : "-y");
    }
    arguments.push_back(output.string());
    return arguments;
}

TEST_P(ToolOutput, HoldsWhatTheRulesSayAndNoTemporaryRemains)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const auto& [tool, c] = GetParam();
    const std::unique_ptr<Stage> stage = makeStage(tool);
    const std::string extension = tool == Tool::Capture ? ".mp4" : ".png";
    const fs::path folder = stage->root() / "out";
    fs::create_directories(folder);
    const fs::path song = stage->asset("Gumdrop-Ravik.mp3");
    const std::string songBytes = contentsOf(song);
    fs::path output = folder / ("output" + extension);
    switch (c.before) {
    case Before::Nothing:
    case Before::AnotherRunAtOnce: break;
    case Before::UsersFile: std::ofstream(output) << oldBytes; break;
    case Before::Folder: fs::create_directories(output); break;
    case Before::Pipe: ASSERT_EQ(mkfifo(output.c_str(), 0644), 0); break;
    case Before::Device: output = "/dev/null"; break;
    case Before::TheSong: output = "../assets/Gumdrop-Ravik.mp3"; break;
    case Before::LinkToTheSong: fs::create_symlink(song, output); break;
    case Before::LinkToUsersFile:
        std::ofstream(folder / ("users" + extension)) << oldBytes;
        // The target is a bare name, which the system resolves against the folder holding the
        // link, not the working directory.
        fs::create_symlink("users" + extension, output);
        break;
    case Before::LinkToADevice: fs::create_symlink("/dev/null", output); break;
    case Before::LinkToNothing: fs::create_symlink(folder / "nothing-here", output); break;
    case Before::EmptyName: output = ""; break;
    case Before::FullDisk:
        if (!mountTmpfs(folder, 0, "size=8k")) {
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        }
        break;
    case Before::ReadOnlyFolder:
        if (!mountTmpfs(folder, MS_RDONLY, "size=64k")) {
            GTEST_SKIP() << "cannot mount a read-only tmpfs here";
        }
        break;
    case Before::MissingFolder: output = folder / "missing" / ("output" + extension); break;
    // For ".mp4" that is 251 letters and 4 more: 255 bytes, the usual Linux limit for one name.
    // Even a leading dot would exceed it, so a temporary beside the output cannot carry the full
    // name.
    case Before::LongestName: output = folder / (std::string(255 - extension.size(), 'n') + extension); break;
    }
    // Relative outputs are resolved against the stage's bin, so the song becomes
    // bin/../assets/Gumdrop-Ravik.mp3. An empty name leaves bin itself, and the search for
    // temporaries then looks there.
    const fs::path absolute = output.is_absolute() ? output : stage->root() / "bin" / output;

    stage->passArguments(argumentsFor(tool, c, output));
    // Mesa names every GL error the tools make.
    const Stage::Environment quiet{{"SDL_AUDIODRIVER", "dummy"}, {"MESA_DEBUG", "1"}};
    RunResult run;
    if (c.before == Before::AnotherRunAtOnce) {
        // A second stage, so the two runs' consoles do not mix; both write
        // to the first stage's output.
        const std::unique_ptr<Stage> other = makeStage(tool);
        // The other stage has its own root, so only the absolute path leads both runs to the same
        // file.
        other->passArguments(argumentsFor(tool, c, absolute));
        // The first run blocks this thread, so the second needs its own for the two to overlap.
        // Because second is declared after other, its destructor waits for the run before the
        // other stage is destroyed, even on an exception.
        auto second = std::async(std::launch::async, [&] { return other->run(quiet, 300s); });
        run = stage->run(quiet, 300s);
        const RunResult otherRun = second.get();
        ASSERT_FALSE(otherRun.timedOut || otherRun.crashed) << describe(otherRun);
        // Without leave to replace, one of the two wins and the other is refused.
        EXPECT_NE(run.exitCode == 0, otherRun.exitCode == 0) << describe(run) << describe(otherRun);
        EXPECT_TRUE(isCompleteOutput(tool, absolute));
    } else if (c.signal != 0) {
        // A static can be used in the lambda without a capture. It is assigned separately because
        // its initialiser runs once per process: with c.signal there, later cases would resend the
        // first case's signal.
        static int signalToSend = 0;
        signalToSend = c.signal;
        run = stage->run(quiet, 300s, 3500ms, [](int pid) { kill(pid, signalToSend); });
    } else {
        run = stage->run(quiet, 300s);
    }
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);

    if (c.before != Before::AnotherRunAtOnce) {
        if (c.succeeds) {
            EXPECT_EQ(run.exitCode, 0) << describe(run);
            // MESA_DEBUG makes Mesa report GL errors as text, so a rendering mistake fails here
            // even when the exit is 0 and the file is complete.
            EXPECT_EQ((run.out + run.err).find("Mesa: User error"), std::string::npos) << describe(run);
            EXPECT_TRUE(isCompleteOutput(tool, absolute)) << absolute;
        } else {
            EXPECT_NE(run.exitCode, 0) << describe(run);
            EXPECT_NE(run.err.find(c.message), std::string::npos) << describe(run);
            // Counting newlines holds the tool to exactly one line: a second message or a
            // library's warning fails the case as well.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << describe(run);
        }
    }
    // What the output path holds afterwards, when the run did not write it.
    switch (c.before) {
    case Before::UsersFile:
        if (!c.succeeds) {
            EXPECT_EQ(contentsOf(absolute), oldBytes);
        }
        break;
    case Before::Folder: EXPECT_TRUE(fs::is_directory(absolute)); break;
    case Before::Pipe: EXPECT_TRUE(fs::is_fifo(absolute)); break;
    case Before::Device: EXPECT_TRUE(fs::is_character_file(absolute)); break;
    case Before::LinkToTheSong:
    case Before::LinkToADevice:
    // is_symlink looks at the link itself, so a regular file put in its place would fail.
    case Before::LinkToNothing: EXPECT_TRUE(fs::is_symlink(absolute)); break;
    case Before::LinkToUsersFile:
        // The link stays; the file it names holds the new output.
        EXPECT_TRUE(fs::is_symlink(absolute));
        EXPECT_TRUE(fs::is_regular_file(folder / ("users" + extension)));
        break;
    case Before::Nothing:
    case Before::FullDisk:
    case Before::ReadOnlyFolder:
    case Before::MissingFolder:
        if (!c.succeeds) {
            // symlink_status does not follow links, so even a dangling link at the path would
            // count as something left behind. The cases stopped by a signal are checked here too.
            EXPECT_FALSE(fs::exists(fs::symlink_status(absolute))) << "a partial output";
        }
        break;
    // The song is covered by the byte comparison below, the longest name and the paired runs by
    // isCompleteOutput above; an empty name has no file to look at.
    default: break;
    }
    EXPECT_EQ(contentsOf(song), songBytes) << "the song the run plays was changed";
    // No temporary beside the output: its name starts with a dot and the
    // output's name.
    std::error_code error;
    // "output.mp4" gives ".output.mp4", while the 255-byte name gives a dot and 16 letters, which
    // still matches a temporary whose name was cut to fit.
    const std::string prefix = "." + absolute.filename().string().substr(0, 16);
    // With the error argument, the parent that does not exist in MissingFolder gives an empty loop
    // instead of an exception.
    for (const auto& entry : fs::directory_iterator(absolute.parent_path(), error)) {
        EXPECT_NE(entry.path().filename().string().rfind(prefix, 0), 0u) << "left behind: " << entry.path();
    }
}

// The rows for folders, pipes, devices, the song and refused links allow overwriting, to show that
// this leave does not extend to them. In TwoRunsAtOnce, succeeds and message are not read; the
// branch that starts both runs judges the outcome. The names become parts of test names, so they
// must be unique and free of spaces and punctuation.
const OutputCase outputCases[] = {
    {"NewFile", Before::Nothing, false, 0, true, ""},
    {"UsersFileKept", Before::UsersFile, false, 0, false, "exists (give --overwrite to replace it)"},
    {"UsersFileReplacedWhenAllowed", Before::UsersFile, true, 0, true, ""},
    {"FolderNeverReplaced", Before::Folder, true, 0, false, "it is a folder, which is never replaced"},
    {"PipeNeverReplaced", Before::Pipe, true, 0, false, "it is a pipe, which is never replaced"},
    {"DeviceNeverReplaced", Before::Device, true, 0, false, "it is a device, which is never replaced"},
    {"TheSongNeverReplaced", Before::TheSong, true, 0, false, "a file this run reads"},
    {"ALinkToTheSongNeverFollowed", Before::LinkToTheSong, true, 0, false, "a file this run reads"},
    {"ALinkToAUsersFileWritesTheFile", Before::LinkToUsersFile, true, 0, true, ""},
    {"ALinkToADeviceNeverReplaced", Before::LinkToADevice, true, 0, false,
     "it is a symbolic link to a device, which is never replaced"},
    {"ALinkToNothingNeverReplaced", Before::LinkToNothing, true, 0, false,
     "it is a symbolic link to nothing, which is never replaced"},
    {"EmptyName", Before::EmptyName, true, 0, false, "name is empty"},
    {"FullDisk", Before::FullDisk, false, 0, false, "No space left on device"},
    {"ReadOnlyFolder", Before::ReadOnlyFolder, false, 0, false, "Read-only file system"},
    {"MissingFolder", Before::MissingFolder, false, 0, false, "No such file or directory"},
    {"NameAtTheFileSystemsLimit", Before::LongestName, false, 0, true, ""},
    {"TwoRunsAtOnce", Before::AnotherRunAtOnce, false, 0, false, ""},
    {"Interrupted", Before::Nothing, false, SIGINT, false, "interrupted"},
    {"Terminated", Before::Nothing, false, SIGTERM, false, "interrupted"},
    {"HungUp", Before::Nothing, false, SIGHUP, false, "interrupted"},
};

INSTANTIATE_TEST_SUITE_P(, ToolOutput,
                         ::testing::Combine(::testing::Values(Tool::Capture, Tool::Stills),
                                            ::testing::ValuesIn(outputCases)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param) == Tool::Capture ? "Capture" : "Stills") + "_" +
                                    std::get<1>(row.param).name;
                         });

}  // namespace
}  // namespace velmora
