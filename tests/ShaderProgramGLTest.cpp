// Shader program building on a real context: the exact console messages for
// each kind of build problem, the stages that end up attached, and the typed
// uniform setters.
#include "CaseName.h"
#include "GlContext.h"
#include "core/FileWatch.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace velmora {
namespace {

using testing::GlTest;
using testing::printedBy;
using testing::PrintTo;

// A program object owns its OpenGL name, and a copy would leave two destructors deleting the same
// one. Ownership can only be moved, and the move must not throw, so a handover cannot fail
// halfway.
static_assert(!std::is_copy_constructible_v<ShaderProgram> && !std::is_copy_assignable_v<ShaderProgram>);
static_assert(std::is_nothrow_move_constructible_v<ShaderProgram>);
// The stage kinds as the messages print them.
static_assert(GL_VERTEX_SHADER == 35633 && GL_FRAGMENT_SHADER == 35632 && GL_GEOMETRY_SHADER == 36313 &&
              GL_COMPUTE_SHADER == 37305);

constexpr const char* vertexSource = R"(#version 440 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";
constexpr const char* fragmentSource = R"(#version 440 core
out vec4 color;
void main() { color = vec4(1.0); }
)";
constexpr const char* geometrySource = R"(#version 440 core
layout(points) in;
layout(points, max_vertices = 1) out;
void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); EndPrimitive(); }
)";
// A compute stage cannot be linked with the drawing stages, so it is built alone. It needs a local
// size to link, even when main does nothing.
constexpr const char* computeSource = R"(#version 440 core
layout(local_size_x = 1) in;
void main() {}
)";
// The undeclared name is a compile error in any stage, and nothing else here belongs to one kind
// of stage. The same text therefore serves as the broken vertex stage and the broken compute
// stage.
constexpr const char* brokenSource = R"(#version 440 core
void main() { undeclaredName = 1.0; }
)";

// Enough separate errors that the driver's log outgrows the 1024-character buffer.
std::string longLogSource()
{
    // Each of the 60 lines has its own variable and its own undeclared name, so no error repeats
    // an earlier one. How much the driver writes about them is its own affair, so the test that
    // uses this text checks the log's length before relying on it.
    std::string text = "#version 440 core\nvoid main() {\n";
    for (int i = 0; i < 60; ++i) {
        text += "  float value" + std::to_string(i) + " = undeclaredName" + std::to_string(i) + ";\n";
    }
    return text + "}\n";
}

// The text begins with a line break of its own. After log lines that each end in one, this leaves
// an empty line before the dashes, and a search for the separator stops just behind the last log
// line's break.
std::string separator()
{
    return "\n -- " + std::string(51, '-') + " -- ";
}

// A stage's file: its text, or null for a file that does not exist.
struct StageFile {
    GLenum type;
    const char* text;
};

enum class Message { FileNotRead, CompileError, LinkError };

// One message the build must print. A case lists its messages in printing order, since they are
// joined into one text and compared as a whole.
struct ExpectedMessage {
    Message kind;
    GLenum type;  // the stage concerned; unused for the link error
};

// One build: the stages handed over, the messages expected in order, and whether the program
// links. A stage left out of the list is passed as null, which differs from a listed stage whose
// file is missing.
struct BuildCase {
    const char* name;
    std::vector<StageFile> stages;
    std::vector<ExpectedMessage> messages;
    bool links;
};

// A stage that fails to compile also keeps the program from linking, so each compile error is
// followed by a link error. The missing file gives three messages: it is not read, its empty text
// does not compile, and the program does not link.
const BuildCase buildCases[] = {
    {"VertexAndFragmentBuildSilently",
     {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}},
     {},
     true},
    {"GeometryStageBuildsSilently",
     {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}, {GL_GEOMETRY_SHADER, geometrySource}},
     {},
     true},
    {"ComputeOnlyBuildsSilently", {{GL_COMPUTE_SHADER, computeSource}}, {}, true},
    {"MissingFragmentFileIsCompiledEmpty",
     {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, nullptr}},
     {{Message::FileNotRead, GL_FRAGMENT_SHADER}, {Message::CompileError, GL_FRAGMENT_SHADER}, {Message::LinkError, 0}},
     false},
    {"BrokenVertexStage",
     {{GL_VERTEX_SHADER, brokenSource}, {GL_FRAGMENT_SHADER, fragmentSource}},
     {{Message::CompileError, GL_VERTEX_SHADER}, {Message::LinkError, 0}},
     false},
    {"BrokenComputeOnlyProgram",
     {{GL_COMPUTE_SHADER, brokenSource}},
     {{Message::CompileError, GL_COMPUTE_SHADER}, {Message::LinkError, 0}},
     false},
};

class ShaderBuild : public GlTest, public ::testing::WithParamInterface<BuildCase> {
protected:
    // Each kind gets its own extension, so the stages of one case never overwrite each other's
    // file. Compute is the default branch, and any other kind would also end up as "comp".
    static const char* extension(GLenum type)
    {
        switch (type) {
        case GL_VERTEX_SHADER: return "vert";
        case GL_FRAGMENT_SHADER: return "frag";
        case GL_GEOMETRY_SHADER: return "geom";
        default: return "comp";
        }
    }

    // Used both for writing the stage files and for the expected messages, so the path the program
    // was given and the path it must print are the same text.
    std::string stagePath(GLenum type) const { return path(std::string("stage.") + extension(type)); }

    // Asks for the count first to size the list. OpenGL promises no order for the names, so
    // callers pick a shader by its type or sort before comparing.
    static std::vector<GLuint> attachedShaders(GLuint program)
    {
        GLint count = 0;
        glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
        std::vector<GLuint> shaders(static_cast<std::size_t>(count));
        glGetAttachedShaders(program, count, nullptr, shaders.data());
        return shaders;
    }

    static GLenum shaderType(GLuint shader)
    {
        GLint type = 0;
        glGetShaderiv(shader, GL_SHADER_TYPE, &type);
        return static_cast<GLenum>(type);
    }

    // The whole log, however long; the program prints at most its first 1023
    // characters.
    static std::string fullLog(GLuint object, bool isProgram)
    {
        // The length OpenGL reports includes the closing null, and is 0 when there is no log. At
        // least one byte is kept so there is always a null to cut at: a length of 6 gives 5
        // characters, a length of 0 gives an empty text.
        GLint length = 0;
        isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
                  : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
                  : glGetShaderInfoLog(object, length, nullptr, log.data());
        return log.substr(0, log.find('\0'));
    }

    // The 1024-character buffer gives up one place to the closing null, which leaves 1023 for the
    // log.
    static std::string printedLog(GLuint object, bool isProgram) { return fullLog(object, isProgram).substr(0, 1023); }

    // Builds the expected text from the logs the driver still holds for this program, so the test
    // does not depend on one driver's wording. The program must be alive with its shaders
    // attached, because their logs are read from them here.
    std::string expectedOutput(GLuint program) const
    {
        std::string text;
        for (const ExpectedMessage& message : GetParam().messages) {
            switch (message.kind) {
            case Message::FileNotRead:
                text += "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ: " + stagePath(message.type) + "\n";
                break;
            case Message::CompileError:
                // The message carries only a stage kind, so the shader is found among the attached
                // ones. If that stage were not attached, nothing would be added here and the
                // comparison with the printed text would fail.
                for (const GLuint shader : attachedShaders(program)) {
                    if (shaderType(shader) == message.type) {
                        // Each line of the driver's log placed in the stage's file.
                        text += "ERROR::SHADER_COMPILATION_ERROR of type: " + std::to_string(message.type) + "\n";
                        // The log is cut to 1023 characters before its lines are placed in the
                        // file. The other way round, the length of the file's path would change
                        // how much of the log is left.
                        for (const std::string& line :
                             locatedLogLines(stagePath(message.type), printedLog(shader, false))) {
                            text += line + "\n";
                        }
                        text += separator() + "\n";
                    }
                }
                break;
            case Message::LinkError:
                // The link log belongs to no single file, so it goes in as the driver wrote it,
                // without being split into located lines.
                text +=
                    "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n" + printedLog(program, true) + separator() + "\n";
                break;
            }
        }
        return text;
    }
};

TEST_P(ShaderBuild, PrintsExactlyTheDriversComplaints)
{
    const BuildCase& c = GetParam();
    std::map<GLenum, std::string> files;
    for (const StageFile& stage : c.stages) {
        // The path is noted even when no file is written. A missing file thus reaches the
        // constructor as a real path with nothing behind it.
        files[stage.type] = stagePath(stage.type);
        if (stage.text != nullptr) {
            writeFile(std::filesystem::path(files[stage.type]).filename().string(), stage.text);
        }
    }
    // Uses find, since the map's [] would add an empty path for a stage that was not given, and
    // the constructor would get "" in place of null. The returned pointers belong to the map's
    // strings, so the map must stay unchanged until the program is built.
    const auto argument = [&](GLenum type) {
        const auto file = files.find(type);
        return file == files.end() ? nullptr : file->second.c_str();
    };

    // The program is made inside the capture but must outlive it, because the expected text is
    // read from its shaders' logs afterwards.
    std::optional<ShaderProgram> program;
    const std::string printed = printedBy([&] {
        program.emplace(argument(GL_VERTEX_SHADER), argument(GL_FRAGMENT_SHADER), argument(GL_GEOMETRY_SHADER),
                        argument(GL_COMPUTE_SHADER));
    });

    // A failed build must still leave a program name: the logs and the attached stages of the
    // broken cases are asked of it below.
    ASSERT_NE(program->id(), 0u);
    EXPECT_TRUE(glIsProgram(program->id()));
    EXPECT_EQ(printed, expectedOutput(program->id()));

    GLint linked = 0;
    glGetProgramiv(program->id(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked != 0, c.links);

    // Every given stage is attached, a missing file's too, and each is already
    // flagged for deletion so that it goes with the program.
    std::vector<GLenum> attachedTypes;
    // Deleting an attached shader only flags it, so its name still answers queries here and it
    // disappears when the program does.
    for (const GLuint shader : attachedShaders(program->id())) {
        attachedTypes.push_back(shaderType(shader));
        GLint flagged = 0;
        glGetShaderiv(shader, GL_DELETE_STATUS, &flagged);
        EXPECT_TRUE(flagged);
    }
    std::vector<GLenum> givenTypes;
    for (const StageFile& stage : c.stages) {
        givenTypes.push_back(stage.type);
    }
    // Both lists are sorted because the order of attachment is not part of the check. A stage that
    // is missing, extra or attached twice still shows.
    std::sort(attachedTypes.begin(), attachedTypes.end());
    std::sort(givenTypes.begin(), givenTypes.end());
    EXPECT_EQ(attachedTypes, givenTypes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShaderBuild, ::testing::ValuesIn(buildCases), testing::CaseName{});

class ShaderProgramGL : public GlTest {};

TEST_F(ShaderProgramGL, LongCompileLogIsCutToTheBuffer)
{
    const std::string vertexFile = writeFile("long.vert", longLogSource());
    const std::string fragmentFile = writeFile("plain.frag", fragmentSource);

    std::optional<ShaderProgram> program;
    const std::string printed = printedBy([&] { program.emplace(vertexFile.c_str(), fragmentFile.c_str()); });

    const std::string head = "ERROR::SHADER_COMPILATION_ERROR of type: 35633\n";
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // nothing is printed before the first compile error.
    ASSERT_EQ(printed.rfind(head, 0), 0u) << printed;
    // The first separator closes the vertex stage's log. The link error's message comes later with
    // a separator of its own.
    const std::size_t logEnd = printed.find(separator());
    ASSERT_NE(logEnd, std::string::npos);
    // The driver's log for the same source, cut to the buffer's 1023
    // characters, each line placed in the file.
    const std::string source = longLogSource();
    // Compiles the same text directly, without the program class, to get the driver's log uncut.
    // The log is fetched before the shader is deleted, since an unattached shader is gone at once.
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    log = log.substr(0, log.find('\0'));
    // With a shorter log nothing would be cut, and the comparison below would pass without testing
    // the limit.
    ASSERT_GT(log.size(), 1023u) << "the log must be longer than the buffer";
    std::string expected;
    for (const std::string& line : locatedLogLines(vertexFile, log.substr(0, 1023))) {
        expected += line + "\n";
    }
    EXPECT_EQ(printed.substr(head.size(), logEnd - head.size()), expected);
}

// An error in a snippet of an assembled file is said at the snippet's own
// line, in the file the author edits, by the start-up build and by a rebuild
// alike; an error in the file's own text after the snippet keeps its line
// (the defines added under the #version line move nothing).
TEST_F(ShaderProgramGL, AnAssembledFilesErrorsNameTheFileAndLineTheAuthorEdits)
{
    // As the staging writes phong.frag from a source whose line 3 includes a
    // snippet of three lines, the third of them wrong.
    const std::string assembled = "#version 440 core\n"
                                  "out vec4 color;\n"
                                  "#line 100001 1\n"
                                  "float a = 1.0;\n"
                                  "float b = 2.0;\n"
                                  "float c = undeclaredInSnippet;\n"
                                  "#line 4 0\n"
                                  "void main() { color = vec4(a + b + undeclaredInFile); }\n"
                                  "// Assembled from (source number, file):\n"
                                  "// 0 shader/phong.frag\n"
                                  "// 1 shader/include/shading.glsl\n";
    const std::string vertexFile = writeFile("plain.vert", vertexSource);
    const std::string fragmentFile = writeFile("phong.frag", assembled);
    std::optional<ShaderProgram> program;
    const std::string printed = printedBy([&] {
        program.emplace(
            ProgramFiles{.vertex = vertexFile.c_str(), .fragment = fragmentFile.c_str(), .defines = {"A", "B"}});
    });
    // The line break in front means the place must open a line, not merely occur somewhere in the
    // driver's text.
    const auto placed = [](const std::string& text, const std::string& place) {
        return text.find("\n" + place) != std::string::npos;
    };
    EXPECT_TRUE(placed(printed, "shader/include/shading.glsl:3:")) << printed;
    EXPECT_TRUE(placed(printed, "shader/phong.frag:4:")) << printed;

    std::vector<std::string> problems;
    // A rebuild hands its problems back in the list, so they are checked there and not in captured
    // output.
    EXPECT_FALSE(program->rebuild(problems));
    std::string said;
    for (const std::string& problem : problems) {
        // Each problem gets a line break in front, so that the search for a place at the start of
        // a line also works for the first one.
        said += "\n" + problem;
    }
    EXPECT_TRUE(placed(said, "shader/include/shading.glsl:3:")) << said;
    EXPECT_TRUE(placed(said, "shader/phong.frag:4:")) << said;
}

// A variant's defines reach every stage: the same file draws what each
// variant's #ifdef asks for.
TEST_F(ShaderProgramGL, AVariantsDefinesReachItsStages)
{
    const std::string vertexFile = writeFile("plain.vert", vertexSource);
    const std::string fragmentFile = writeFile("variant.frag", "#version 440 core\n"
                                                               "out vec4 color;\n"
                                                               "uniform float probe;\n"
                                                               "void main() {\n"
                                                               "#ifdef WITH_PROBE\n"
                                                               "    color = vec4(probe);\n"
                                                               "#else\n"
                                                               "    color = vec4(1.0);\n"
                                                               "#endif\n"
                                                               "}\n");
    // Both programs are built from the same two files, so only the define can make them differ.
    const ShaderProgram plain(vertexFile.c_str(), fragmentFile.c_str());
    const ShaderProgram probing(
        ProgramFiles{.vertex = vertexFile.c_str(), .fragment = fragmentFile.c_str(), .defines = {"WITH_PROBE"}});
    ASSERT_TRUE(plain.linked() && probing.linked());
    // Without the define, the preprocessor drops the only line that uses the uniform, and an
    // unused uniform has no location. With it, the colour depends on the value and the uniform
    // stays active.
    EXPECT_EQ(glGetUniformLocation(plain.id(), "probe"), -1);
    EXPECT_NE(glGetUniformLocation(probing.id(), "probe"), -1);
    EXPECT_EQ(probing.defines(), std::vector<std::string>{"WITH_PROBE"});
}

TEST_F(ShaderProgramGL, UniformSettersReachTheCurrentProgram)
{
    const std::string vertexFile = writeFile("uniforms.vert", vertexSource);
    // Every uniform feeds the output colour, because the linker may drop an unused one and its
    // value could not be read back. One component of a vector or matrix is enough to keep the
    // whole of it.
    const std::string fragmentFile = writeFile("uniforms.frag", R"(#version 440 core
uniform int i;
uniform uint u;
uniform float f;
uniform vec2 v2;
uniform vec3 v3;
uniform vec4 v4;
uniform mat4 m;
out vec4 color;
void main() { color = vec4(float(i) + float(u) + f + v2.y + v3.z + v4.w + m[1][2]); }
)");
    ShaderProgram program(vertexFile.c_str(), fragmentFile.c_str());
    program.use();

    glm::mat4 matrix;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // For example, column 1 row 2 holds 7, while column 2 row 1 holds 10.
            matrix[column][row] = static_cast<float>(column * 4 + row + 1);  // distinct: a transpose would show
        }
    }
    const std::string printed = printedBy([&] {
        program.uniformInt("i", -7);
        // Larger than the largest signed int, 2147483647, so the value only survives if it is
        // passed as unsigned.
        program.uniformUInt("u", 4000000000u);
        program.uniformFloat("f", 0.25f);
        program.uniformVec2("v2", {1.0f, 2.0f});
        program.uniformVec3("v3", {3.0f, 4.0f, 5.0f});
        program.uniformVec4("v4", {6.0f, 7.0f, 8.0f, 9.0f});
        program.uniformMat4("m", matrix);
    });
    EXPECT_EQ(printed, "");
    // A setter that called the OpenGL function of another type would leave an error here, even
    // though it printed nothing.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Values are read back by program name, so these checks do not depend on which program is
    // current.
    const auto location = [&](const char* name) { return glGetUniformLocation(program.id(), name); };
    GLint i = 0;
    glGetUniformiv(program.id(), location("i"), &i);
    EXPECT_EQ(i, -7);
    GLuint u = 0;
    glGetUniformuiv(program.id(), location("u"), &u);
    EXPECT_EQ(u, 4000000000u);
    GLfloat f = 0.0f;
    glGetUniformfv(program.id(), location("f"), &f);
    EXPECT_EQ(f, 0.25f);
    glm::vec2 v2{};
    glGetUniformfv(program.id(), location("v2"), glm::value_ptr(v2));
    EXPECT_EQ(v2, glm::vec2(1.0f, 2.0f));
    glm::vec3 v3{};
    glGetUniformfv(program.id(), location("v3"), glm::value_ptr(v3));
    EXPECT_EQ(v3, glm::vec3(3.0f, 4.0f, 5.0f));
    glm::vec4 v4{};
    glGetUniformfv(program.id(), location("v4"), glm::value_ptr(v4));
    EXPECT_EQ(v4, glm::vec4(6.0f, 7.0f, 8.0f, 9.0f));
    glm::mat4 m{};
    glGetUniformfv(program.id(), location("m"), glm::value_ptr(m));
    EXPECT_EQ(m, matrix);
}

// Handles made once reach their uniforms, and find them again in a rebuild
// from an edited file: one uniform moved behind new ones, one the first build
// did not use (its handle set nothing then) used now, one no longer used.
TEST_F(ShaderProgramGL, UniformHandlesFindTheirUniformsAgainAfterARebuild)
{
    const std::string vertexFile = writeFile("handles.vert", vertexSource);
    const std::string fragmentFile = writeFile("handles.frag", R"(#version 440 core
uniform vec3 tint;
uniform float gone;
out vec4 color;
void main() { color = vec4(tint, gone); }
)");
    ShaderProgram program(vertexFile.c_str(), fragmentFile.c_str());
    // The handles are made once, before the first use, and are never made again in this test. The
    // last one names a uniform the first file does not have.
    const Uniform<glm::vec3> tint = program.uniform<glm::vec3>("tint");
    const Uniform<GLfloat> gone = program.uniform<GLfloat>("gone");
    const Uniform<glm::mat4> later = program.uniform<glm::mat4>("later");
    program.use();
    program.set(tint, {0.25f, 0.5f, 0.75f});
    program.set(gone, 2.0f);
    program.set(later, glm::mat4(3.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glm::vec3 seen{};
    glGetUniformfv(program.id(), glGetUniformLocation(program.id(), "tint"), glm::value_ptr(seen));
    EXPECT_EQ(seen, glm::vec3(0.25f, 0.5f, 0.75f));

    // Written under the same name, so the rebuild finds the new text at the path the program was
    // built from. The vectors and the array declared before tint give the linker reason to place
    // it elsewhere.
    writeFile("handles.frag", R"(#version 440 core
uniform vec4 first;
uniform vec4 second[3];
uniform mat4 later;
uniform vec3 tint;
out vec4 color;
void main() { color = first + second[2] + later[1] + vec4(tint, 1.0); }
)");
    std::vector<std::string> problems;
    ASSERT_TRUE(program.rebuild(problems)) << ::testing::PrintToString(problems);
    program.use();
    // The location is asked for afresh after the rebuild. The one from the first build could now
    // belong to another uniform.
    const GLint tintNow = glGetUniformLocation(program.id(), "tint");
    ASSERT_GE(tintNow, 0);
    // Differs from the values set before the rebuild, so a value merely carried over would not
    // pass.
    program.set(tint, {1.0f, 2.0f, 3.0f});
    program.set(later, glm::mat4(5.0f));
    program.set(gone, 4.0f);  // no longer in the program: sets nothing
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glGetUniformfv(program.id(), tintNow, glm::value_ptr(seen));
    EXPECT_EQ(seen, glm::vec3(1.0f, 2.0f, 3.0f));
    glm::mat4 matrix{};
    glGetUniformfv(program.id(), glGetUniformLocation(program.id(), "later"), glm::value_ptr(matrix));
    EXPECT_EQ(matrix, glm::mat4(5.0f));
}

// The set the live reload watches holds each program made into it, follows
// one that is moved and lets go of one that is gone.
TEST_F(ShaderProgramGL, AProgramStaysInItsSetWhenMovedAndLeavesItWhenGone)
{
    const std::string vertexFile = writeFile("set.vert", vertexSource);
    const std::string fragmentFile = writeFile("set.frag", fragmentSource);
    const ProgramFiles files{.vertex = vertexFile.c_str(), .fragment = fragmentFile.c_str()};
    // Declared before the programs, so it is destroyed after them and is still there when each of
    // them leaves it.
    ProgramSet set;
    ShaderProgram first(set, files);
    std::optional<ShaderProgram> second;
    second.emplace(set, files);
    EXPECT_EQ(set.all(), (std::vector<ShaderProgram*>{&first, &*second}));
    ShaderProgram moved(std::move(first));
    // The comparison is ordered: the moved program stands first, in the place of the one it came
    // from, and is not added at the end.
    EXPECT_EQ(set.all(), (std::vector<ShaderProgram*>{&moved, &*second}));
    second.reset();
    EXPECT_EQ(set.all(), (std::vector<ShaderProgram*>{&moved}));
}

TEST_F(ShaderProgramGL, UnusedUniformNamesAreIgnoredSilently)
{
    const std::string vertexFile = writeFile("plain.vert", vertexSource);
    const std::string fragmentFile = writeFile("plain.frag", fragmentSource);
    ShaderProgram program(vertexFile.c_str(), fragmentFile.c_str());
    program.use();

    // Neither source declares a uniform, so no name has a location. OpenGL ignores a value set at
    // location -1 without raising an error, and the setters must print nothing about it either.
    const std::string printed = printedBy([&] {
        program.uniformInt("unused", 1);
        program.uniformUInt("unused", 1u);
        program.uniformFloat("unused", 1.0f);
        program.uniformVec2("unused", glm::vec2(1.0f));
        program.uniformVec3("unused", glm::vec3(1.0f));
        program.uniformVec4("unused", glm::vec4(1.0f));
        program.uniformMat4("unused", glm::mat4(1.0f));
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A program that did not link is never current: its draws show nothing and
// its uniforms reach no other program. (OpenGL refuses to make it current, so
// without that the program used before would draw every pixel, with the
// broken one's uniforms.)
TEST_F(ShaderProgramGL, ABrokenProgramDrawsNothingAndLeavesTheOneBeforeAlone)
{
    // One triangle covers the whole view without vertex data: vertices 0, 1 and 2 land at (-1,
    // -1), (3, -1) and (-1, 3). Any program that really draws therefore paints every pixel.
    const std::string wholeView = writeFile("whole.vert", R"(#version 440 core
void main() { gl_Position = vec4(vec2(gl_VertexID == 1, gl_VertexID == 2) * 4.0 - 1.0, 0.0, 1.0); }
)");
    const std::string coloured = writeFile("coloured.frag", R"(#version 440 core
uniform vec4 colour;
out vec4 color;
void main() { color = colour; }
)");
    const std::string broken = writeFile("broken.vert", brokenSource);
    // Both programs share the fragment file, so the uniform name used below fits either of them.
    ShaderProgram good(wholeView.c_str(), coloured.c_str());
    std::optional<ShaderProgram> bad;
    // Captures the expected build messages to keep them out of the test's output. The returned
    // text is not needed.
    printedBy([&] { bad.emplace(broken.c_str(), coloured.c_str()); });
    ASSERT_TRUE(good.linked());
    ASSERT_FALSE(bad->linked());

    const testing::PixelTarget target(4);
    target.bind();
    // Cleared to zero in all four channels. A draw in red or green would leave 255 in its own
    // channel and in alpha, so any painted pixel shows.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    // The order matters: the working program is current and has its colour before the broken one
    // is used. If that use changed nothing, the draw would come out in the working program's
    // shader.
    good.use();
    good.uniformVec4("colour", red);
    bad->use();
    bad->uniformVec4("colour", glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Four by four pixels of four one-byte channels, 64 bytes in all.
    std::array<unsigned char, 4 * 4 * 4> pixels{};
    glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](unsigned char v) { return v == 0; }))
        << "the broken program's draw painted the target";
    glm::vec4 goodColour{};
    glGetUniformfv(good.id(), glGetUniformLocation(good.id(), "colour"), glm::value_ptr(goodColour));
    EXPECT_EQ(goodColour, red);

    // A program deleted while current is only flagged, so it is released from use before the local
    // programs are destroyed. The target is unbound in the same way.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(ShaderProgramGL, ProgramIsDeletedOnceWithItsLastOwner)
{
    const std::string vertexFile = writeFile("plain.vert", vertexSource);
    const std::string fragmentFile = writeFile("plain.frag", fragmentSource);
    // Kept outside the block, so the name can still be asked about when both owners are gone.
    GLuint name = 0;
    {
        ShaderProgram first(vertexFile.c_str(), fragmentFile.c_str());
        name = first.id();
        ShaderProgram second(std::move(first));
        EXPECT_EQ(second.id(), name);
        EXPECT_EQ(first.id(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_TRUE(glIsProgram(name));
    }
    // The program was never made current, so its deletion takes effect at once. Had the moved-from
    // object deleted the name too, the second deletion would have raised an OpenGL error, which
    // the next check would catch. Deleting name 0 is silently ignored.
    EXPECT_FALSE(glIsProgram(name));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace velmora
