// Programs rebuilt from their files while in use, on a real context: a valid
// edit changes the picture at the next look; a mistake (a syntax error, a
// link error, a deleted file) names the file and line once and keeps the
// picture; the program recovers when the file is good again; and a look that
// finds nothing changed rebuilds nothing.
#include "CaseName.h"
#include "GlContext.h"
#include "render/ShaderProgram.h"
#include "render/ShaderReloader.h"

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr const char* wholeViewSource = R"(#version 440 core
void main() { gl_Position = vec4(vec2(gl_VertexID == 1, gl_VertexID == 2) * 4.0 - 1.0, 0.0, 1.0); }
)";

std::string colourSource(const char* rgb)
{
    return std::string("#version 440 core\nout vec4 color;\nvoid main() { color = vec4(") + rgb + ", 1.0); }\n";
}

struct ReloadCase {
    const char* name;
    const char* edit;      // the fragment file's new text; null deletes it, "" leaves it alone
    bool rebuilds;         // the picture changes to green
    const char* said;      // the first line said starts with the file's path and this ("" when nothing is said)
    bool linking = false;  // that path is the whole program's: both files
    // In place of the file, instead of `edit`: a pipe nobody writes to, or a
    // link to a device that never ends.
    enum class Special { None, Pipe, EndlessDevice } special = Special::None;
};

const ReloadCase reloadCases[] = {
    {"AValidEditChangesThePicture", "#version 440 core\nout vec4 color;\nvoid main() { color = vec4(0, 1, 0, 1); }\n",
     true, ": 1 program rebuilt"},
    // The error is on line 3 of the file.
    {"ASyntaxErrorNamesItsLineAndKeepsThePicture", "#version 440 core\nout vec4 color;\nvoid main() { color = ; }\n",
     false, ":3"},
    {"ALinkErrorKeepsThePicture",
     "#version 440 core\nin vec3 fromNowhere;\nout vec4 color;\nvoid main() { color = vec4(fromNowhere, 1); }\n", false,
     ": link: ", true},
    {"ADeletedFileKeepsThePicture", nullptr, false, ": cannot be read"},
    {"APipeIsNeverOpenedToWaitAndKeepsThePicture", "", false, ": cannot be read (a pipe)", false,
     ReloadCase::Special::Pipe},
    {"ALinkToAnEndlessDeviceIsNeverReadAndKeepsThePicture", "", false, ": cannot be read (a device)", false,
     ReloadCase::Special::EndlessDevice},
    {"NothingChangedNothingIsRebuilt", "", false, ""},
};

class ShaderReload : public testing::GlTest, public ::testing::WithParamInterface<ReloadCase> {
protected:
    void SetUp() override
    {
        testing::GlTest::SetUp();
        if (!IsSkipped()) {
            target.emplace(4);
        }
    }
    void TearDown() override
    {
        if (target) {
            glUseProgram(0);
            glBindVertexArray(0);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            target.reset();
        }
        testing::GlTest::TearDown();
    }

    // The file's text, stamped a second after the last stamp: the kernel's
    // file times tick coarsely (a few milliseconds), so writes in quick
    // succession could otherwise share one time and one size, as no two
    // saves by a person do.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string file = writeFile(name, text);
        stamp += std::chrono::seconds(1);
        std::filesystem::last_write_time(file, stamp);
        return file;
    }

    // The colour the program paints, as 0-255 red, green, blue.
    std::array<int, 3> drawnBy(ShaderProgram& program)
    {
        target->bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        program.use();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::array<unsigned char, 4> pixel{};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return {pixel[0], pixel[1], pixel[2]};
    }

    std::filesystem::file_time_type stamp = std::filesystem::file_time_type::clock::now();
    std::optional<testing::PixelTarget> target;
};

TEST_P(ShaderReload, OneLookAfterTheEdit)
{
    const ReloadCase& c = GetParam();
    const std::string vertexFile = write("reload.vert", wholeViewSource);
    const std::string fragmentFile = write("reload.frag", colourSource("1, 0, 0"));
    ShaderProgram program(vertexFile.c_str(), fragmentFile.c_str());
    ShaderReloader reloader({&program});
    ASSERT_EQ(reloader.files(), (std::vector<std::string>{vertexFile, fragmentFile}));
    const std::array<int, 3> red{255, 0, 0};
    const std::array<int, 3> green{0, 255, 0};
    ASSERT_EQ(drawnBy(program), red);

    if (c.special != ReloadCase::Special::None) {
        std::filesystem::remove(fragmentFile);
        if (c.special == ReloadCase::Special::Pipe) {
            ASSERT_EQ(mkfifo(fragmentFile.c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", fragmentFile);
        }
    } else if (c.edit == nullptr) {
        std::filesystem::remove(fragmentFile);
    } else if (*c.edit != '\0') {
        write("reload.frag", c.edit);
    }
    std::vector<std::string> said;
    const std::string printed = testing::printedBy([&] { said = reloader.reloadChanged(); });
    EXPECT_EQ(printed, "") << "the reloader says, the caller prints";
    EXPECT_EQ(drawnBy(program), c.rebuilds ? green : red);
    if (*c.said == '\0') {
        EXPECT_TRUE(said.empty()) << said.front();
    } else {
        ASSERT_FALSE(said.empty());
        const std::string place = c.linking ? vertexFile + " + " + fragmentFile : fragmentFile;
        const std::string expected = (c.rebuilds ? "Reloaded " : "") + place + c.said;
        EXPECT_EQ(said.front().rfind(expected, 0), 0u) << said.front() << "\n  expected to start with " << expected;
        if (!c.rebuilds) {
            EXPECT_NE(said.back().find("1 program keeps the build it had"), std::string::npos) << said.back();
        }
    }
    EXPECT_TRUE(reloader.reloadChanged().empty()) << "said once, until the file changes again";

    // Good again, whatever happened: the next look takes it.
    if (c.special != ReloadCase::Special::None) {
        std::filesystem::remove(fragmentFile);
    }
    write("reload.frag", colourSource("0, 0, 1"));
    EXPECT_EQ(reloader.reloadChanged(), (std::vector<std::string>{"Reloaded " + fragmentFile + ": 1 program rebuilt"}));
    EXPECT_EQ(drawnBy(program), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShaderReload, ::testing::ValuesIn(reloadCases), testing::CaseName{});

// A file shared by several programs is rebuilt into all of them, and its
// mistakes are said once, not once a program.
TEST_F(ShaderReload, ASharedFileRebuildsEveryProgramAndComplainsOnce)
{
    const std::string vertexFile = write("shared.vert", wholeViewSource);
    const std::string redFile = write("red.frag", colourSource("1, 0, 0"));
    const std::string blueFile = write("blue.frag", colourSource("0, 0, 1"));
    ShaderProgram red(vertexFile.c_str(), redFile.c_str());
    ShaderProgram blue(vertexFile.c_str(), blueFile.c_str());
    ShaderReloader reloader({&red, &blue});
    const GLuint redName = red.id();

    write("shared.vert", std::string(wholeViewSource) + "// a comment changes nothing drawn\n");
    EXPECT_EQ(reloader.reloadChanged(), (std::vector<std::string>{"Reloaded " + vertexFile + ": 2 programs rebuilt"}));
    EXPECT_NE(red.id(), redName) << "a rebuilt program is a new program";

    write("shared.vert", "#version 440 core\nvoid main() { gl_Position = ; }\n");
    const std::vector<std::string> said = reloader.reloadChanged();
    ASSERT_EQ(said.size(), 2u) << "one complaint and the summary";
    EXPECT_EQ(said[0].rfind(vertexFile + ":2", 0), 0u) << said[0];
    EXPECT_EQ(said[1],
              "Reloaded " + vertexFile + ": 0 programs rebuilt, 2 programs keep the builds they had (errors above)");
    EXPECT_EQ(drawnBy(red), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(drawnBy(blue), (std::array<int, 3>{0, 0, 255}));

    // F5: everything, changed or not; the broken file is said again.
    EXPECT_EQ(reloader.reloadAll().back(),
              "Reloaded every shader: 0 programs rebuilt, 2 programs keep the builds they had (errors above)");
    write("shared.vert", wholeViewSource);
    EXPECT_EQ(reloader.reloadAll(), (std::vector<std::string>{"Reloaded every shader: 2 programs rebuilt"}));
    EXPECT_TRUE(reloader.reloadChanged().empty()) << "what F5 rebuilt is not rebuilt again at the next look";
}

// A program broken from the start draws nothing; the fix, once saved, is
// taken at the next look.
TEST_F(ShaderReload, AProgramBrokenAtTheStartIsBuiltOnceFixed)
{
    const std::string vertexFile = write("broken.vert", wholeViewSource);
    const std::string fragmentFile =
        write("broken.frag", "#version 440 core\nout vec4 color;\nvoid main() { color = ; }\n");
    std::optional<ShaderProgram> program;
    testing::printedBy([&] { program.emplace(vertexFile.c_str(), fragmentFile.c_str()); });
    ShaderReloader reloader({&*program});
    EXPECT_EQ(drawnBy(*program), (std::array<int, 3>{0, 0, 0}));

    write("broken.frag", colourSource("0, 1, 0"));
    EXPECT_EQ(reloader.reloadChanged(), (std::vector<std::string>{"Reloaded " + fragmentFile + ": 1 program rebuilt"}));
    EXPECT_EQ(drawnBy(*program), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
}  // namespace velmora
