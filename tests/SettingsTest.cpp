// Reading the settings file: the defaults the README documents, inih's value
// rules, and the fatal missing-file path.
#include "core/Settings.h"
#include "CaseName.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("velmora-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& text)
    {
        const fs::path path = dir / "settings.ini";
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path dir;
};

struct SettingsCase {
    const char* name;
    const char* text;
    Settings expected;
};

Settings with(auto change)
{
    Settings s;
    change(s);
    return s;
}

class SettingsValues : public SettingsFile, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsValues, ReadsWhatInihGives)
{
    const SettingsCase& c = GetParam();
    Settings loaded;
    loaded.title = "untouched";
    ASSERT_EQ(loadSettingsFrom(write(c.text), loaded), 0);
    EXPECT_EQ(loaded.width, c.expected.width);
    EXPECT_EQ(loaded.height, c.expected.height);
    EXPECT_EQ(loaded.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(loaded.title, c.expected.title);
    EXPECT_EQ(loaded.console, c.expected.console);
    EXPECT_EQ(loaded.musicTheme, c.expected.musicTheme);
    EXPECT_EQ(loaded.cameraMode, c.expected.cameraMode);
    EXPECT_EQ(loaded.quality, c.expected.quality);
    EXPECT_EQ(loaded.targetFps, c.expected.targetFps);
    EXPECT_EQ(loaded.maxFps, c.expected.maxFps);
}

const SettingsCase settingsCases[] = {
    {"NamesAreCaseInsensitive", "[Window]\nWidth=800\n", with([](Settings& s) { s.width = 800; })},
    {"HexadecimalInteger", "[window]\nwidth=0x500\n", with([](Settings& s) { s.width = 1280; })},
    {"LeadingZeroIsOctal", "[window]\nheight=010\n", with([](Settings& s) { s.height = 8; })},
    {"IntegerReadWholeOrNotAtAll", "[window]\nwidth=wide\nheight=12abc\n", Settings{}},
    {"BooleanYesIsTrue", "[window]\nfullscreen=Yes\n", with([](Settings& s) { s.fullscreen = true; })},
    {"BooleanMaybeGivesDefault", "[window]\nfullscreen=maybe\n", Settings{}},
    {"MusicOff", "[music]\ntheme=off\n", with([](Settings& s) { s.musicTheme = false; })},
    {"ConsoleZero", "[window]\nconsole=0\n", with([](Settings& s) { s.console = false; })},
    {"TitleTrimmed", "[window]\ntitle =   Arena Night  \n", with([](Settings& s) { s.title = "Arena Night"; })},
    {"CameraModeKeptAsWritten", "[camera]\nmode=Auto\n", with([](Settings& s) { s.cameraMode = "Auto"; })},
    {"KeyInWrongSectionIgnored", "[music]\nwidth=640\n", Settings{}},
    {"QualityLevel", "[render]\nquality=medium\n", with([](Settings& s) {
         s.quality = {false, QualityLevel::Medium};
     })},
    {"QualityAuto", "[render]\nquality=auto\ntargetFps=60\n", with([](Settings& s) {
         s.quality = {true, QualityLevel::Full};
         s.targetFps = 60;
     })},
    // As the camera's mode: only the exact lower-case names.
    {"QualityUnknownIsTheDefault", "[render]\nquality=High\n", Settings{}},
    {"QualityOnlyAWholeName", "[render]\nquality=lowest\n", Settings{}},
    {"TargetFpsOfOne", "[render]\ntargetFps=1\n", with([](Settings& s) { s.targetFps = 1; })},
    {"TargetFpsOutOfRangeIsTheDefault", "[render]\nquality=low\ntargetFps=0\n", with([](Settings& s) {
         s.quality = {false, QualityLevel::Low};
     })},
    // The README's ranges, 1 to 1000 frames a second, taken to their ends.
    {"TargetFpsAndFrameCapOfTheHighest", "[render]\ntargetFps=1000\nmaxFps=1000\n", with([](Settings& s) {
         s.targetFps = 1000;
         s.maxFps = 1000;
     })},
    {"TargetFpsPastTheHighestIsTheDefault", "[render]\ntargetFps=1001\n", Settings{}},
    {"FrameCapRead", "[render]\nmaxFps=12\n", with([](Settings& s) { s.maxFps = 12; })},
    {"FrameCapOutOfRangeIsNone", "[render]\nmaxFps=-5\n", Settings{}},
    {"FrameCapPastTheHighestIsNone", "[render]\nmaxFps=1001\n", Settings{}},
    {"SyntaxErrorKeepsWhatParsed", "[window]\nwidth=640\nthis line is not valid\nheight=480\n", with([](Settings& s) {
         s.width = 640;
         s.height = 480;
     })},
    // Past an int, sizes saturate instead of wrapping round to a plausible one.
    {"HugeHexadecimalSaturates", "[window]\nwidth=0x100000400\nheight=-0x100000400\n", with([](Settings& s) {
         s.width = 2147483647;
         s.height = -2147483647 - 1;
     })},
    {"EveryKey",
     "[window]\nwidth=1280\nheight=720\nfullscreen=on\ntitle=Demo\nconsole=false\n[music]\ntheme=no\n"
     "[camera]\nmode=auto\n[render]\nquality=high\ntargetFps=24\n",
     Settings{1280, 720, true, "Demo", false, false, "auto", QualityChoice{false, QualityLevel::High}, 24}},
};

INSTANTIATE_TEST_SUITE_P(, SettingsValues, ::testing::ValuesIn(settingsCases), testing::CaseName{});

// The defaults as the README's settings table documents them, one
// "section.key" -> default text a row.
std::map<std::string, std::string> documentedDefaults()
{
    // A row: | `section` | `key` | default | meaning |
    const auto cell = [](const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    const auto quoted = [](const std::string& text) {
        return text.size() > 2 && text.front() == '`' && text.back() == '`' ? text.substr(1, text.size() - 2)
                                                                            : std::string();
    };
    std::ifstream readme(VELMORA_README);
    std::map<std::string, std::string> defaults;
    for (std::string line; std::getline(readme, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string text; std::getline(row, text, '|');) {
            cells.push_back(cell(text));
        }
        if (cells.size() >= 5 && cells[0].empty() && !quoted(cells[1]).empty() && !quoted(cells[2]).empty()) {
            defaults[quoted(cells[1]) + "." + quoted(cells[2])] = cells[3];
        }
    }
    return defaults;
}

// An empty file gives what the README promises, not merely what the code's
// own defaults are: a default changed in one place and not the other fails.
TEST_F(SettingsFile, EmptyFileGivesTheDefaultsTheReadmeDocuments)
{
    const std::map<std::string, std::string> documented = documentedDefaults();
    ASSERT_EQ(documented.size(), 10u) << "the README's settings table, read from " << VELMORA_README;
    Settings loaded;
    loaded.title = "untouched";
    ASSERT_EQ(loadSettingsFrom(write(""), loaded), 0);
    const auto text = [](bool value) { return std::string(value ? "true" : "false"); };
    EXPECT_EQ(std::to_string(loaded.width), documented.at("window.width"));
    EXPECT_EQ(std::to_string(loaded.height), documented.at("window.height"));
    EXPECT_EQ(text(loaded.fullscreen), documented.at("window.fullscreen"));
    EXPECT_EQ(loaded.title, documented.at("window.title"));
    EXPECT_EQ(text(loaded.console), documented.at("window.console"));
    EXPECT_EQ(text(loaded.musicTheme), documented.at("music.theme"));
    EXPECT_EQ(loaded.cameraMode, documented.at("camera.mode"));
    EXPECT_EQ(qualityName(loaded.quality), documented.at("render.quality"));
    EXPECT_EQ(std::to_string(loaded.targetFps), documented.at("render.targetFps"));
    EXPECT_EQ(std::to_string(loaded.maxFps), documented.at("render.maxFps"));
}

// A folder, a pipe or a file of megabytes named as the settings file is no
// more a settings file than a missing one (read as a file, a folder would look
// empty and give the defaults; a pipe would hold the start for ever); the
// last line says what is there.
TEST_F(SettingsFile, MissingFileOrAFolderPrintsBothLinesAndStoresNothing)
{
    fs::create_directories(dir / "folder.ini");
    ASSERT_EQ(mkfifo((dir / "pipe.ini").c_str(), 0644), 0);
    std::ofstream(dir / "huge.ini") << std::string(2 << 20, '#');
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"absent.ini", ""}, {"folder.ini", "a folder"}, {"pipe.ini", "a pipe"}, {"huge.ini", "larger than 1 MiB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings loaded;
        loaded.width = 4242;
        const std::string path = (dir / c.name).string();
        ::testing::internal::CaptureStdout();
        const int result = loadSettingsFrom(path, loaded);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, -1);
        const std::string where = "(looked for at " + fs::absolute(path).lexically_normal().string() + ": ";
        EXPECT_EQ(out, "WARNING: " + path + " not found! Using defaults instead.\nFailed to load 'settings.ini'\n" +
                           where +
                           (*c.why == '\0' ? std::string("the stage's assets/, beside the program's bin/)\n")
                                           : "it is there but cannot be read, " + std::string(c.why) + ")\n"));
        EXPECT_EQ(loaded.width, 4242);
    }
}

// What the reader keeps of lines it cannot take as written, and the one
// warning line each gets. "PATH" in a warning stands for the file's path.
struct KeptCase {
    const char* name;
    std::string text;
    Settings expected;
    std::vector<std::string> warnings;
};

class SettingsKept : public SettingsFile, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(SettingsKept, KeepsWhatItReadsAndWarnsOnce)
{
    const KeptCase& c = GetParam();
    const std::string path = write(c.text);
    Settings loaded;
    ::testing::internal::CaptureStdout();
    const int result = loadSettingsFrom(path, loaded);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 0);
    std::string expectedOut;
    for (std::string warning : c.warnings) {
        if (const auto at = warning.find("PATH"); at != std::string::npos) {
            warning.replace(at, 4, path);
        }
        expectedOut += warning + "\n";
    }
    EXPECT_EQ(out, expectedOut);
    EXPECT_EQ(loaded.width, c.expected.width);
    EXPECT_EQ(loaded.height, c.expected.height);
    EXPECT_EQ(loaded.title, c.expected.title);
    EXPECT_EQ(loaded.cameraMode, c.expected.cameraMode);
}

// A title line of exactly the longest length the reader takes.
const std::string longestTitle(longestSettingsLine - std::string("title=").size(), 'T');

const KeptCase keptCases[] = {
    // Cut where the buffer ends, the rest of the line would be read as a key
    // of its own: "width=640" smuggled in by a long title.
    {"OverLongLineIsLeftOutWhole",
     "[window]\ntitle=" + std::string(longestSettingsLine - 6, 'x') + "width=640\nheight=480\n",
     with([](Settings& s) { s.height = 480; }),
     {"WARNING: line 2 of PATH is longer than 198 characters and is left out"}},
    {"LongestLineIsReadWhole",
     "[window]\ntitle=" + longestTitle + "\n",
     with([](Settings& s) { s.title = longestTitle; }),
     {}},
    // Garbage has thousands of such lines: ten are named, the rest counted.
    {"ManyOverLongLinesAreNamedTenAndCounted",
     [] {
         std::string text = "[camera]\nmode=auto\n";
         for (int i = 0; i < 13; ++i) {
             text += std::string(300, 'g') + "\n";
         }
         return text;
     }(),
     with([](Settings& s) { s.cameraMode = "auto"; }),
     [] {
         std::vector<std::string> warnings;
         for (int line = 3; line <= 12; ++line) {
             warnings.push_back("WARNING: line " + std::to_string(line) +
                                " of PATH is longer than 198 characters and is left out");
         }
         warnings.push_back(
             "WARNING: more lines of PATH are longer than 198 characters and are left out: 3 after these");
         return warnings;
     }()},
    {"OverLongLastLineWithoutLineBreak",
     "[camera]\nmode=auto\n; " + std::string(5000, '-'),
     with([](Settings& s) { s.cameraMode = "auto"; }),
     {"WARNING: line 3 of PATH is longer than 198 characters and is left out"}},
    // Half a number is no number: "640px" is not 640, nor "1e3" 1.
    {"TrailingCharactersMakeANumberUnreadable",
     "[window]\nwidth=640px\nheight=1e3\n[render]\ntargetFps=12x\n",
     Settings{},
     {"WARNING: width in [window] is '640px', which cannot be read; the default, 1024, is used",
      "WARNING: height in [window] is '1e3', which cannot be read; the default, 768, is used",
      "WARNING: targetFps in [render] is '12x', which cannot be read; the default, 30, is used"}},
    {"SpacesAroundANumberAreNotPartOfIt",
     "[window]\nwidth =  640 \nheight=0x1E0\n",
     with([](Settings& s) {
         s.width = 640;
         s.height = 480;
     }),
     {}},
    {"AnUnreadableSwitchKeepsItsDefault",
     "[window]\nfullscreen=maybe\n",
     Settings{},
     {"WARNING: fullscreen in [window] is 'maybe', which cannot be read; the default, false, is used"}},
    // Quality names are written in lower case, as the table gives them.
    {"AnUnknownQualityKeepsItsDefault",
     "[render]\nquality=AUTO\n",
     Settings{},
     {"WARNING: quality in [render] is 'AUTO', which cannot be read; the default, auto, is used"}},
    {"DuplicateKeyTheLastWins",
     "[window]\nwidth=800\ntitle=One\nwidth=1280\n[Window]\ntitle=Two\n",
     with([](Settings& s) {
         s.width = 1280;
         s.title = "Two";
     }),
     {"WARNING: width in [window] is set more than once in PATH; the last value, '1280', is used",
      "WARNING: title in [window] is set more than once in PATH; the last value, 'Two', is used"}},
    {"AKeyThreeTimesTheLastWins",
     "[window]\nwidth=640\nwidth=800\nwidth=1280\n",
     with([](Settings& s) { s.width = 1280; }),
     {"WARNING: width in [window] is set more than once in PATH; the last value, '1280', is used"}},
};

INSTANTIATE_TEST_SUITE_P(, SettingsKept, ::testing::ValuesIn(keptCases), testing::CaseName{});

TEST(WindowSize, OnlyFromOneToTheLargestTextureSide)
{
    struct Size {
        int width;
        int height;
        bool usable;
    };
    for (const Size& size :
         {Size{1024, 768, true}, Size{1, 1, true}, Size{16384, 16384, true}, Size{0, 768, false}, Size{1024, 0, false},
          Size{-5, 768, false}, Size{16385, 768, false}, Size{99999999, 768, false}, Size{1024, 2147483647, false}}) {
        EXPECT_EQ(isUsableWindowSize(size.width, size.height), size.usable) << size.width << " x " << size.height;
    }
}

TEST(CameraChoice, OnlyExactAutoSelectsTheAutomaticCamera)
{
    for (const auto& [mode, automatic] : {std::pair{"auto", true}, std::pair{"Auto", false}, std::pair{"free", false},
                                          std::pair{"", false}, std::pair{"auto ", false}}) {
        Settings s;
        s.cameraMode = mode;
        EXPECT_EQ(wantsAutomaticCamera(s), automatic) << "mode '" << mode << "'";
    }
}

// The levels' rows are the ones the quality page's table documents, one
// "| `name` | scene scale | shadow map | samples | shafts' scale, steps |
// glow's passes, scale |" row a level: a value changed in one place and not
// the other fails.
TEST(QualityLevels, EachRowIsTheOneTheQualityPageDocuments)
{
    const auto number = [](std::string text) {
        const std::map<std::string, double> fractions{{"¼", 0.25}, {"½", 0.5}, {"⅝", 0.625}, {"¾", 0.75}};
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        if (const auto fraction = fractions.find(text); fraction != fractions.end()) {
            return fraction->second;
        }
        if (const auto squared = text.find("²"); squared != std::string::npos) {
            text.erase(squared);
        }
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        EXPECT_EQ(used, text.size()) << "'" << text << "'";
        return value;
    };
    std::ifstream page(VELMORA_QUALITY_DOC);
    std::map<std::string, std::vector<double>> documented;
    bool inTable = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("| Level | scene scale |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) {
            continue;
        }
        if (line.rfind("| `", 0) != 0) {
            break;
        }
        std::istringstream cells(line.substr(1));
        std::string name;
        std::getline(cells, name, '|');
        std::vector<double> values;
        for (std::string cell; std::getline(cells, cell, '|');) {
            std::istringstream parts(cell);
            for (std::string part; std::getline(parts, part, ',');) {
                values.push_back(number(part));
            }
        }
        documented[name.substr(name.find('`') + 1, name.rfind('`') - name.find('`') - 1)] = values;
    }
    ASSERT_EQ(documented.size(), qualityTable.size()) << "the levels' table, read from " << VELMORA_QUALITY_DOC;
    for (const QualityRow& row : qualityTable) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(documented.count(row.name), 1u);
        const std::vector<double> expected{
            row.renderScale, static_cast<double>(row.shadowMapSize), static_cast<double>(row.samples),
            row.shaftsScale, static_cast<double>(row.marchSteps),    static_cast<double>(row.bloomPasses),
            row.bloomScale};
        EXPECT_EQ(documented.at(row.name), expected);
    }
}

// A blur chain spreads its light by its reach times the square root of its
// passes, in texels of its target, each texel covering 1 / (scene scale x
// target scale) of the window: at every level the glow spreads over as much
// of the window as at full quality.
TEST(QualityLevels, EveryLevelsGlowSpreadsOverAsMuchOfTheWindowAsFullQualitys)
{
    const QualityRow& full = qualityRow(QualityLevel::Full);
    const auto windowSpread = [](float reach, int passes, float sceneScale, float targetScale) {
        return reach * std::sqrt(static_cast<float>(passes)) / (sceneScale * targetScale);
    };
    const float fullSpread = windowSpread(1.0f, full.bloomPasses, full.renderScale, full.bloomScale);
    for (const QualityRow& row : qualityTable) {
        for (const float scale : {1.0f, 0.7f}) {
            const float sceneScale = row.renderScale * scale;
            const float reach =
                blurReach(sceneScale, row.bloomScale, row.bloomPasses, full.bloomScale, full.bloomPasses);
            EXPECT_NEAR(windowSpread(reach, row.bloomPasses, sceneScale, row.bloomScale), fullSpread,
                        1e-4f * fullSpread)
                << row.name << " at " << scale;
        }
    }
    EXPECT_FLOAT_EQ(blurReach(full.renderScale, full.bloomScale, full.bloomPasses, full.bloomScale, full.bloomPasses),
                    1.0f);
}

// The name the console gives a quality reads back as that quality.
TEST(QualityName, EachNameReadsBackAsItself)
{
    for (const char* name : {"auto", "low", "medium", "high", "full"}) {
        const std::optional<QualityChoice> choice = parseQuality(name);
        ASSERT_TRUE(choice) << name;
        EXPECT_EQ(qualityName(*choice), name);
    }
}

}  // namespace
}  // namespace velmora
