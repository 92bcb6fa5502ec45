// A broken install, file by file: every file of the run stage's assets/ and
// shader/ is in turn removed, cut to half its length and replaced by garbage,
// and the real program runs (a one-bar test song, small window) against it. It must
// print the one line the program has for that file, play to the end of the song
// and exit with 0 -- or, for the settings file and an unplayable song, print its
// lines and exit with -1 at once. It must never crash or hang. Beside the
// broken files, files that are whole and valid but not what the demo's own
// assets are (other channel counts, bit depths and sizes) must each get their
// line, or none, and a run in bounded memory. Each fault is a test case of its
// own (ctest -R, -j and --rerun-failed reach it by name); its row of the table
// is printed with its outcome.
#include "Mp3Fixtures.h"
#include "StageRunner.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::haveDisplay;
using testing::RunResult;
using testing::Stage;

const fs::path stageSource = VELMORA_STAGE_DIR;
const fs::path shortSong = VELMORA_TEST_SONG;
constexpr double shortSongSeconds = 2.0;  // one bar
constexpr const char* songFile = "assets/Gumdrop-Ravik.mp3";
constexpr const char* settingsFile = "assets/settings.ini";

// A small window keeps every run's frames cheap, so the short song still gets
// enough frames to reach the fountains and the credits; capped, a run leaves
// the cores to the runs beside it. At the high level (four samples, as full
// quality) the shadow map is a quarter of full quality's 256 MiB, which each
// run would otherwise allocate and clear; the full level's start is the
// end-to-end tests'.
const std::string smallWindow =
    "[window]\nwidth=320\nheight=240\n[camera]\nmode=auto\n[render]\nquality=high\nmaxFps=15\n";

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
    double maxPeakMiB = 0.0;               // if set, the most memory the run may take
    // If set, the run plays a song of this length in place of the stage's
    // own: it must end as much later or earlier than the table's runs of the
    // stage's song (whose start-up and last frame take what they take on this
    // machine, under this load).
    double songSeconds = 0.0;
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

// Said when there is no display: GLFW's reason, and what to do.
const std::string glfwNoDisplay = "X11: The DISPLAY environment variable is missing";
const std::string noDisplayHint = "There is no display (DISPLAY is not set): run it under Xvfb (xvfb-run -a "
                                  "./velmora), or start it with ./run.sh, which does";

// A run of another song must end as long after it began as the song lasts,
// give or take the last frame. The program says so as the song starts, and
// again when the song is over (before the teardown, which a sanitizer and a
// loaded machine stretch).
constexpr const char* songStartLine = "The show lasts ";
constexpr const char* songEndLine = "The song is over: the show ends";

// Said on any machine without a sound card, whatever the fault.
const std::string soundOff = "Sound is off: no audio device (";
// Said by every run that draws: the renderer and the quality, and on a
// software rasterizer at full quality what plays smoothly; on a busy machine,
// that the programs take a while to prepare; in `auto`, each change of quality.
const std::vector<std::string> rendererNotices = {"Rendering with ", "The frames are drawn in software",
                                                  "Preparing the shaders…", "Quality "};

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
        // takes the defaults, silently, but for lines too long to read whole
        // (garbage has few line breaks), the first ten left out with their
        // numbers, the rest counted in one line.
        if (how == Damage::Missing) {
            Expectation missing = failedStart({"WARNING: ../assets/settings.ini not found! Using defaults instead.",
                                               "Failed to load 'settings.ini'"});
            missing.prefixes = {"(looked for at "};  // the stage's absolute path
            missing.mustReport = true;
            return missing;
        }
        e.prefixes = {"WARNING: line ", "WARNING: more lines of "};
        return e;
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
    std::vector<std::string> arguments = {};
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
    for (const char* report : {"Sanitizer", "runtime error:"}) {
        if (run.err.find(report) != std::string::npos) {
            problems.push_back(std::string("a sanitizer report (\"") + report + "\" on standard error)");
        }
    }
    if (e.maxPeakMiB > 0.0 && run.peakMiB > e.maxPeakMiB) {
        problems.push_back("took " + std::to_string(static_cast<int>(run.peakMiB)) + " MiB");
    }
    const std::vector<std::string> lines = run.outLines();
    for (const std::string& required : e.required) {
        if (std::find(lines.begin(), lines.end(), required) == lines.end()) {
            problems.push_back("did not print \"" + required + "\"");
        }
    }
    if (e.mustReport && std::none_of(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return anyStartsWith(line, e.prefixes); })) {
        problems.push_back("reported nothing");
    }
    std::vector<std::string> allowed = e.prefixes;
    allowed.push_back(soundOff);
    allowed.push_back(songEndLine);
    allowed.insert(allowed.end(), rendererNotices.begin(), rendererNotices.end());
    for (const std::string& line : lines) {
        const bool expected =
            std::find(e.required.begin(), e.required.end(), line) != e.required.end() || anyStartsWith(line, allowed);
        if (!expected && (anyStartsWith(line, messagePrefixes) || !e.driverText)) {
            problems.push_back("printed \"" + line + "\"");
        }
    }
    return problems;
}

void judgeSongLength(const Expectation& e, Outcome& o)
{
    if (e.songSeconds <= 0.0 || o.run.exitCode != 0) {
        return;
    }
    if (!o.run.lineSeconds) {
        o.problems.push_back(std::string("never said \"") + songStartLine + "…\" as the song started");
        return;
    }
    constexpr double slack = 5.0;
    if (!o.run.endLineSeconds) {
        o.problems.push_back(std::string("never said \"") + songEndLine + "\" as the song ended");
        return;
    }
    const double played = *o.run.endLineSeconds - *o.run.lineSeconds;
    if (played > e.songSeconds + slack) {
        o.problems.push_back("played " + std::to_string(played) + " s after the song started, longer than the song (" +
                             std::to_string(e.songSeconds) + " s)");
    }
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

// VELMORA_FAULT_PROGRAM runs another build of the program (a sanitized one)
// against the faults; a build of this test for the sanitized program names it
// and the sanitizers' options for the runs.
std::optional<fs::path> programUnderTest()
{
    const char* program = std::getenv("VELMORA_FAULT_PROGRAM");
    if (program != nullptr && *program != '\0') {
        return fs::path(program);
    }
#ifdef VELMORA_FAULT_PROGRAM_PATH
    return fs::path(VELMORA_FAULT_PROGRAM_PATH);
#else
    return std::nullopt;
#endif
}

Stage::Environment sanitizerOptions()
{
    Stage::Environment options;
#ifdef VELMORA_FAULT_ASAN_OPTIONS
    options["ASAN_OPTIONS"] = VELMORA_FAULT_ASAN_OPTIONS;
    options["LSAN_OPTIONS"] = VELMORA_FAULT_LSAN_OPTIONS;
    options["UBSAN_OPTIONS"] = VELMORA_FAULT_UBSAN_OPTIONS;
#endif
    return options;
}

Outcome runWithFault(const Fault& fault)
{
    Stage stage(stageSource, shortSong, programUnderTest());
    std::ofstream(stage.asset("settings.ini")) << smallWindow;
    fault.apply(stage);
    stage.passArguments(fault.arguments);
    stage.timeLine(songStartLine);
    stage.timeEndLine(songEndLine);
    Stage::Environment environment = sanitizerOptions();
    for (const auto& [name, value] : fault.environment) {
        environment[name] = value;
    }
    Outcome outcome{&fault, stage.run(environment, 90s), {}};
    outcome.problems = judge(fault.expected, outcome.run);
    judgeSongLength(fault.expected, outcome);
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
    // The settings cannot be read: its two lines, and where it was looked for.
    Expectation settingsNotReadable = expectationFor(settingsFile, Damage::Missing);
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
                      settingsNotReadable});
    Expectation silent;
    silent.prefixes = {soundOff};
    silent.mustReport = true;
    faults.push_back({"audio device", "none", [](Stage&) {}, silent, {{"SDL_AUDIODRIVER", "no-such-driver"}}});
    // GLFW's reason, then what to do.
    Expectation noDisplay = failedStart({"Failed to create GLFW window", "GLFW: " + glfwNoDisplay, noDisplayHint});
    faults.push_back(
        {"display", "none", [](Stage&) {}, noDisplay, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
    return faults;
}

// Files that decode perfectly well but break an assumption: channel counts,
// bit depths and sizes the demo's own assets never have.
void writeImage(const fs::path& path, int width, int height, int channels)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * channels));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>((i * 37 + i / 7) % 251);
    }
    if (stbi_write_png(path.string().c_str(), width, height, channels, pixels.data(), width * channels) == 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// stb_image_write writes 8 bits a channel only; ImageMagick writes 16.
std::string sixteenBitImage(int width, int height)
{
    const fs::path path = fs::temp_directory_path() / ("velmora-16-bit-" + std::to_string(getpid()) + ".png");
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                " gradient:pink-navy -depth 16 'PNG48:" + path.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::string bytes = readBytes(path);
    fs::remove(path);
    return bytes;
}

void appendChunk(std::string& png, const char* type, const std::string& data)
{
    const auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A valid grey PNG of side x side, all black: tiny on disk (deflate packs
// zeros a thousand to one), side x side bytes once decoded.
std::string hugeBlackPng(std::uint32_t side)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    for (const std::uint32_t v : {side, side}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    }
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, not interlaced
    appendChunk(png, "IHDR", header);

    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const std::vector<unsigned char> row(side + 1, 0);  // filter byte + pixels
    std::vector<unsigned char> out(1 << 16);
    std::string compressed;
    for (std::uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

std::vector<Fault> wellFormedFaults()
{
    std::vector<Fault> faults;
    const auto replaceWith = [](std::string file, std::function<void(const fs::path&)> write) {
        return [file, write](Stage& stage) { write(stage.root() / file); };
    };
    const auto image = [](int width, int height, int channels) {
        return [=](const fs::path& path) { writeImage(path, width, height, channels); };
    };
    // Made when the row runs, not when the table is listed (some take seconds).
    const auto bytes = [](std::function<std::string()> content) {
        return [content = std::move(content)](const fs::path& path) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << content();
        };
    };
    Expectation plays;

    // A sky face is uploaded as RGB whatever it holds; one of another shape
    // than the cube's is left out with a line of its own. (The top face: the
    // first face read sets the cube's size.)
    const std::string face = "assets/Skybox/Bluesky/bluesky_top3.png";
    const std::string wrongSize = "Skybox texture has the wrong size: ../" + face + " is ";
    const std::string sizeRule = "; the faces must be square and all of one size";
    Expectation otherSize;
    otherSize.required = {wrongSize + "256 x 256" + sizeRule};
    Expectation notSquare;
    notSquare.required = {wrongSize + "512 x 256" + sizeRule};
    faults.push_back({face, "grey, 1 channel", replaceWith(face, image(512, 512, 1)), plays});
    faults.push_back({face, "grey and alpha", replaceWith(face, image(512, 512, 2)), plays});
    faults.push_back({face, "RGBA", replaceWith(face, image(512, 512, 4)), plays});
    faults.push_back(
        {face, "16 bits a channel", replaceWith(face, bytes([] { return sixteenBitImage(512, 512); })), plays});
    faults.push_back({face, "smaller than the others", replaceWith(face, image(256, 256, 3)), otherSize});
    faults.push_back({face, "not square", replaceWith(face, image(512, 256, 3)), notSquare});

    // A model texture is taken in its own channels, rows packed tight.
    const std::string texture = "assets/Ball/ball_diffuse.png";
    faults.push_back({texture, "1 x 1", replaceWith(texture, image(1, 1, 3)), plays});
    faults.push_back({texture, "3 x 5 (rows of 9 bytes)", replaceWith(texture, image(3, 5, 3)), plays});
    faults.push_back({texture, "grey, 1 channel, 7 x 3", replaceWith(texture, image(7, 3, 1)), plays});
    faults.push_back({texture, "grey and alpha", replaceWith(texture, image(5, 5, 2)), plays});
    faults.push_back(
        {texture, "16 bits a channel", replaceWith(texture, bytes([] { return sixteenBitImage(64, 32); })), plays});
    // Images that claim to be enormous, in files of a few megabytes (all
    // black). stb_image itself refuses more than 1 GiB of pixels (40000 x
    // 40000 grey); below that, the demo turns away what it could never use
    // before decoding, and runs in the memory a normal run takes.
    Expectation tooLarge;
    tooLarge.required = {"Texture failed to load at path: ball_diffuse.png"};
    // A normal run peaks at about 600 MiB, 1000 under AddressSanitizer;
    // decoding the 30000 x 30000 image took 2170.
    tooLarge.maxPeakMiB = 1600.0;
    faults.push_back({texture, "40000 x 40000 grey, all black",
                      replaceWith(texture, bytes([] { return hugeBlackPng(40000); })), tooLarge});
    faults.push_back({texture, "30000 x 30000 grey, all black",
                      replaceWith(texture, bytes([] { return hugeBlackPng(30000); })), tooLarge});

    // Settings whose values parse but cannot make a window: the window size
    // is said and the start fails as for any window that cannot be made.
    // Titles of any length or content are the window system's to show.
    const auto settingsWith = [](std::string text) {
        return [text](Stage& stage) { std::ofstream(stage.asset("settings.ini")) << text; };
    };
    const auto sizeRefused = [](const std::string& size) {
        return failedStart({"The window size in ../assets/settings.ini, " + size + ", is not from 1 to 16384",
                            "Failed to create GLFW window"});
    };
    const std::string rest = "[camera]\nmode=auto\n";
    faults.push_back(
        {settingsFile, "width 0", settingsWith("[window]\nwidth=0\nheight=240\n" + rest), sizeRefused("0 x 240")});
    faults.push_back(
        {settingsFile, "width -5", settingsWith("[window]\nwidth=-5\nheight=240\n" + rest), sizeRefused("-5 x 240")});
    faults.push_back({settingsFile, "height 99999999", settingsWith("[window]\nwidth=320\nheight=99999999\n" + rest),
                      sizeRefused("320 x 99999999")});
    faults.push_back({settingsFile, "width 0x100000400 (1024 if it wrapped)",
                      settingsWith("[window]\nwidth=0x100000400\nheight=240\n" + rest),
                      sizeRefused("2147483647 x 240")});
    faults.push_back({settingsFile, "width 0xFFFFFFFFFFFFFFFFFFFF",
                      settingsWith("[window]\nwidth=0xFFFFFFFFFFFFFFFFFFFF\nheight=240\n" + rest),
                      sizeRefused("2147483647 x 240")});
    // A line past the INI reader's buffer is left out whole, with its number.
    Expectation longLineLeftOut;
    longLineLeftOut.required = {
        "WARNING: line 4 of ../assets/settings.ini is longer than 198 characters and is left out"};
    faults.push_back({settingsFile, "title of 10000 characters",
                      settingsWith("[window]\nwidth=320\nheight=240\ntitle=" + std::string(10000, 'T') + "\n" + rest),
                      longLineLeftOut});
    faults.push_back({settingsFile, "title with control characters and bad UTF-8",
                      settingsWith("[window]\nwidth=320\nheight=240\ntitle=a\x01"
                                   "b\x1b[31mc\x7f\xff\xfe\n" +
                                   rest),
                      plays});

    // Models that import but hold what the demo's own never do. assimp may
    // refuse them (its line) or read them; either way the run goes on.
    const std::string model = "assets/Ball/ball.obj";
    const auto objWith = [](std::string text) {
        return [text](const fs::path& path) { std::ofstream(path, std::ios::trunc) << text; };
    };
    Expectation assimpsCall;
    assimpsCall.prefixes = {"ERROR::ASSIMP:: "};
    const std::string material = "mtllib ball.mtl\nusemtl ball\n";
    faults.push_back({model, "vertices NaN and infinite",
                      replaceWith(model, objWith(material + "v nan nan nan\nv inf -inf 1\nv 1 1e39 -1e39\n"
                                                            "vt 0 0\nvn 0 1 0\nf 1/1/1 2/1/1 3/1/1\n")),
                      assimpsCall});
    faults.push_back({model, "face indices out of range",
                      replaceWith(model, objWith(material + "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9999\nf -9999 1 2\n")),
                      assimpsCall});
    std::string polygon = material;
    std::string polygonFace = "f";
    for (int i = 0; i < 1000; ++i) {
        const double angle = 6.283185307179586 * i / 1000.0;
        polygon += "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
        polygonFace += " " + std::to_string(i + 1);
    }
    faults.push_back(
        {model, "one face of 1000 vertices", replaceWith(model, objWith(polygon + polygonFace + "\n")), assimpsCall});
    faults.push_back({model, "no normals, no texture coordinates",
                      replaceWith(model, objWith(material + "v -1 -1 0\nv 1 -1 0\nv 0 1 0\nf 1 2 3\n")), assimpsCall});
    Expectation folderTexture;
    folderTexture.required = {"Texture failed to load at path: a_folder"};
    faults.push_back({"assets/Ball/ball.mtl", "diffuse map is a folder",
                      [](Stage& stage) {
                          fs::create_directories(stage.asset("Ball/a_folder"));
                          std::ofstream(stage.asset("Ball/ball.mtl"), std::ios::trunc)
                              << "newmtl ball\nKd 1 0.9 0.8\nmap_Kd a_folder\n";
                      },
                      folderTexture});

    // Shaders that compile, or fail only for their version: a uniform the
    // code sets but the shader lacks is ignored by OpenGL (location -1); a
    // stage of another version compiles or says why, with the driver's log.
    const auto edited = [](std::string file, std::string from, std::string to) {
        return [=](Stage& stage) {
            std::string text = readBytes(stage.root() / file);
            const auto at = text.find(from);
            if (at == std::string::npos) {
                throw std::runtime_error(file + " has no \"" + from + "\"");
            }
            std::ofstream(stage.root() / file, std::ios::binary | std::ios::trunc) << text.replace(at, from.size(), to);
        };
    };
    Expectation compiles;
    compiles.prefixes = {"ERROR::SHADER_COMPILATION_ERROR of type: ", "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM"};
    compiles.driverText = true;
    Expectation failsToCompile = compiles;
    failsToCompile.mustReport = true;
    faults.push_back({"shader/skybox.frag", "without the uniform t the code sets",
                      edited("shader/skybox.frag", "uniform float t;", "const float t = 0.0;"), plays});
    faults.push_back({"shader/skybox.frag", "#version 330 core",
                      edited("shader/skybox.frag", "#version 440 core", "#version 330 core"), compiles});
    faults.push_back({"shader/particle.comp", "#version 330 core (no compute shaders)",
                      edited("shader/particle.comp", "#version 440 core", "#version 330 core"), failsToCompile});

    // Songs unlike the demo's own: each plays for exactly its length (the
    // sound layer's tests check the length to the sample), then the run ends.
    const auto songOf = [&](const char* how, double seconds, std::function<testing::Bytes()> mp3) {
        // The program says the length it read as the song starts.
        const long whole = std::lround(std::floor(seconds));
        char length[64];
        std::snprintf(length, sizeof length, "The show lasts %ld:%02ld, the song's length", whole / 60, whole % 60);
        Expectation playsThrough;
        playsThrough.minSeconds = seconds;
        playsThrough.songSeconds = seconds;
        playsThrough.required = {length};
        faults.push_back({songFile,
                          how,
                          replaceWith(songFile, bytes([mp3] {
                                          const testing::Bytes encoded = mp3();
                                          return std::string(encoded.begin(), encoded.end());
                                      })),
                          playsThrough,
                          {},
                          {"--progress"}});
    };
    songOf("8 kHz mono, 4 s", 4.0, [] { return testing::encodeMp3(8000, 1, 32000); });
    songOf("22.05 kHz mono, 4 s", 4.0, [] { return testing::encodeMp3(22050, 1, 88200); });
    songOf("48 kHz stereo, 4 s", 4.0, [] { return testing::encodeMp3(48000, 2, 192000); });
    songOf("VBR without a length tag, 4 s", 4.0,
           [] { return testing::encodeMp3(44100, 2, 176400, testing::Encoding{.vbr = true, .tag = false}); });
    songOf("a 3 MB picture in an ID3 tag, 4 s", 4.0, [] {
        testing::Bytes pictured = testing::id3WithPicture(3 << 20);
        const testing::Bytes audio = testing::encodeMp3(44100, 2, 176400);
        pictured.insert(pictured.end(), audio.begin(), audio.end());
        return pictured;
    });
    songOf("0.3 s long", 0.3, [] { return testing::encodeMp3(44100, 2, 13230); });
    return faults;
}

std::string firstMessage(const RunResult& run)
{
    for (const std::string& line : run.outLines()) {
        if (!startsWith(line, soundOff) && !anyStartsWith(line, rendererNotices)) {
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

// A row's name as ctest shows it: the broken thing and how, in letters,
// digits and underscores.
std::string rowName(const Fault& fault)
{
    std::string name;
    for (const char c : fault.what + " " + fault.how) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

// The row of the table, printed with each case's output and appended to the
// table file in the build folder (one write each: rows run side by side).
void printRow(const Outcome& o)
{
    std::ostringstream row;
    row << "| " << o.fault->what << " | " << o.fault->how << " | " << (o.run.exitCode == 255 ? -1 : o.run.exitCode)
        << " | " << std::fixed << std::setprecision(1) << o.run.seconds << " | " << std::setprecision(0)
        << o.run.peakMiB << " | " << (o.problems.empty() ? "yes" : "NO") << " | " << firstMessage(o.run).substr(0, 90)
        << " |\n";
    std::cout << "| Broken | How | Exit | Seconds | Peak MiB | Survived | First line |\n" << row.str() << std::flush;
    const char* tableFile = std::getenv("VELMORA_FAULT_TABLE_FILE");
    std::ofstream(tableFile != nullptr && *tableFile != '\0' ? tableFile : VELMORA_FAULT_TABLE, std::ios::app)
        << row.str() << std::flush;
}

// Every fault of the table, once: the rows are made when the tests are listed
// (the stage's files name them), the broken files when a row runs.
const std::vector<Fault>& faultTable()
{
    static const std::vector<Fault> faults = [] {
        std::vector<Fault> all;
#ifndef VELMORA_FAULT_WELL_FORMED_ONLY
        all = allFaults();
#endif
        for (Fault& fault : wellFormedFaults()) {
            all.push_back(std::move(fault));
        }
        return all;
    }();
    return faults;
}

std::vector<std::size_t> faultRows()
{
    std::vector<std::size_t> rows(faultTable().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = i;
    }
    return rows;
}

class BrokenInstall : public ::testing::TestWithParam<std::size_t> {};

TEST(BrokenInstallTable, HoldsEveryStageFile)
{
#ifndef VELMORA_FAULT_WELL_FORMED_ONLY
    EXPECT_GT(faultTable().size(), 100u) << "the stage looks incomplete";
#endif
    std::vector<std::string> names;
    for (const Fault& fault : faultTable()) {
        names.push_back(rowName(fault));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two rows of one name";
}

TEST_P(BrokenInstall, SaysItsLineAndEndsAsTheRuleSays)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (Xvfb)";
    }
    const Outcome outcome = runWithFault(faultTable().at(GetParam()));
    printRow(outcome);
    EXPECT_TRUE(outcome.problems.empty()) << describe(outcome);
}

INSTANTIATE_TEST_SUITE_P(Row, BrokenInstall, ::testing::ValuesIn(faultRows()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return rowName(faultTable().at(row.param));
                         });

}  // namespace
}  // namespace velmora
