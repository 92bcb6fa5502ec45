// The build's shader assembly (cmake/AssembleShader.cmake), run as the build
// runs it: include lines become their snippets' text between #line
// directives (a snippet numbered n has its lines from n * 100000 + 1, so the
// driver's line numbers say the file and line the author edits), a table of the files closes the text, and nothing else
// changes;
// a missing snippet, a snippet that includes itself and a malformed include
// stop the build, name the file and line, and leave no staged file behind.
#include "CaseName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

struct AssemblyCase {
    const char* name;
    std::map<std::string, std::string> files;  // shader.vert and include/*.glsl
    // The staged text, or null when the build must stop; @@ stands for the
    // folder of shader.vert (its table names the files from the folder above).
    const char* assembled;
    const char* error;  // what the build says when it stops
};

const AssemblyCase assemblyCases[] = {
    {"IncludeLineBecomesTheSnippet",
     {{"shader.vert", "#version 440 core\n  #include \"a.glsl\"  \nvoid main() {}\n"},
      {"include/a.glsl", "float a;\nfloat b;\n"}},
     "#version 440 core\n#line 100001 1\nfloat a;\nfloat b;\n#line 3 0\nvoid main() {}\n"
     "// Assembled from (source number, file):\n// 0 @@/shader.vert\n// 1 @@/include/a.glsl\n",
     nullptr},
    {"NoIncludeNoChange",
     {{"shader.vert", "#version 440 core\nvoid main() {}"}},
     "#version 440 core\nvoid main() {}",
     nullptr},
    {"SnippetWithoutFinalLineBreak",
     {{"shader.vert", "#include \"a.glsl\"\nvoid main() {}"}, {"include/a.glsl", "float a;"}},
     "#line 100001 1\nfloat a;\n#line 2 0\nvoid main() {}\n"
     "// Assembled from (source number, file):\n// 0 @@/shader.vert\n// 1 @@/include/a.glsl\n",
     nullptr},
    {"NestedSnippetsAndOneSnippetTwice",
     {{"shader.vert", "#include \"a.glsl\"\nx\n#include \"b.glsl\"\n"},
      {"include/a.glsl", "#include \"b.glsl\"\nfloat a;\n"},
      {"include/b.glsl", "float b;\n"}},
     "#line 100001 1\n#line 200001 2\nfloat b;\n#line 100002 1\nfloat a;\n#line 2 0\nx\n#line 200001 2\nfloat "
     "b;\n#line 4 0\n"
     "// Assembled from (source number, file):\n// 0 @@/shader.vert\n// 1 @@/include/a.glsl\n"
     "// 2 @@/include/b.glsl\n",
     nullptr},
    // Text CMake could mistake for its own: list separators, brackets,
    // variable references, escapes; and includes that are only mentioned.
    {"EverythingElsePassesThroughByteForByte",
     {{"shader.vert", "const float w[3] = float[3](0.0, 1.0, 2.0); ;; [[x]] [=[y]=]\n"
                      "\n"
                      "// ${SOURCE} @OUTPUT@ \\; \\n \"quoted\"\n"
                      "// #include \"missing.glsl\" is only a comment\n"
                      "#define TWICE(v) \\\n    ((v) * 2.0)\n"
                      "#include \"a.glsl\"\n"
                      "\n"},
      {"include/a.glsl", "uniform int b; // ; ${b}\n\n"}},
     "const float w[3] = float[3](0.0, 1.0, 2.0); ;; [[x]] [=[y]=]\n"
     "\n"
     "// ${SOURCE} @OUTPUT@ \\; \\n \"quoted\"\n"
     "// #include \"missing.glsl\" is only a comment\n"
     "#define TWICE(v) \\\n    ((v) * 2.0)\n"
     "#line 100001 1\n"
     "uniform int b; // ; ${b}\n"
     "\n"
     "#line 8 0\n"
     "\n"
     "// Assembled from (source number, file):\n// 0 @@/shader.vert\n// 1 @@/include/a.glsl\n",
     nullptr},
    {"MissingSnippet",
     {{"shader.vert", "#version 440 core\n\n#include \"nope.glsl\"\n"}},
     nullptr,
     "shader.vert:3: the snippet \"nope.glsl\" does not exist"},
    {"MissingSnippetInsideASnippet",
     {{"shader.vert", "#include \"a.glsl\"\n"}, {"include/a.glsl", "float a;\n#include \"nope.glsl\"\n"}},
     nullptr,
     "include/a.glsl:2: the snippet \"nope.glsl\" does not exist"},
    {"SnippetIncludingItself",
     {{"shader.vert", "#include \"a.glsl\"\n"},
      {"include/a.glsl", "#include \"b.glsl\"\n"},
      {"include/b.glsl", "float b;\n#include \"a.glsl\"\n"}},
     nullptr,
     "include/b.glsl:2: \"a.glsl\" includes itself"},
    {"AngleBrackets",
     {{"shader.vert", "x\n#include <a.glsl>\n"}, {"include/a.glsl", "float a;\n"}},
     nullptr,
     "shader.vert:2: not an include this build understands: '#include <a.glsl>'"},
    {"PathOutsideTheSnippets",
     {{"shader.vert", "#include \"../shader.vert\"\n"}},
     nullptr,
     "shader.vert:1: not an include this build understands"},
    {"TextAfterTheName",
     {{"shader.vert", "#include \"a.glsl\" // the arrival\n"}, {"include/a.glsl", "float a;\n"}},
     nullptr,
     "shader.vert:1: not an include this build understands"},
};

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// CMake wraps and indents its messages: compare with single spaces.
std::string withSingleSpaces(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    return out;
}

class ShaderAssembly : public ::testing::TestWithParam<AssemblyCase> {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("velmora-assembly-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir / "include");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_P(ShaderAssembly, StagesTheWholeFileOrStopsTheBuild)
{
    const AssemblyCase& c = GetParam();
    for (const auto& [name, text] : c.files) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    const fs::path output = dir / "stage" / "shader" / "shader.vert";
    const fs::path log = dir / "log.txt";
    const std::string command = std::string("\"") + VELMORA_CMAKE_COMMAND + "\" -DSOURCE=\"" +
                                (dir / "shader.vert").string() + "\" -DSNIPPETS=\"" + (dir / "include").string() +
                                "\" -DOUTPUT=\"" + output.string() + "\" -P \"" + VELMORA_ASSEMBLE_SCRIPT + "\" > \"" +
                                log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());

    if (c.assembled != nullptr) {
        EXPECT_EQ(status, 0) << readFile(log);
        std::string expected = c.assembled;
        for (std::size_t at = expected.find("@@"); at != std::string::npos; at = expected.find("@@", at)) {
            expected.replace(at, 2, dir.filename().string());
        }
        EXPECT_EQ(readFile(output), expected);
    } else {
        EXPECT_NE(status, 0);
        EXPECT_FALSE(fs::exists(output));
        EXPECT_NE(withSingleSpaces(readFile(log)).find(withSingleSpaces(c.error)), std::string::npos) << readFile(log);
    }
}

INSTANTIATE_TEST_SUITE_P(, ShaderAssembly, ::testing::ValuesIn(assemblyCases), testing::CaseName{});

}  // namespace
}  // namespace velmora
