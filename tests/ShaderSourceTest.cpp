// A shader's text on its way to the driver: the variant's defines under the
// #version line without moving the file's line numbers, and the files an
// assembled text names for its source numbers.
#include "core/ShaderSource.h"
#include "core/FileWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(ShaderSource, DefinesGoUnderTheVersionLineAndTheLinesKeepTheirNumbers)
{
    const struct {
        const char* source;
        std::vector<std::string> defines;
        const char* text;
    } cases[] = {
        {"#version 440 core\nvoid main() {}\n", {}, "#version 440 core\nvoid main() {}\n"},
        {"#version 440 core\nvoid main() {}\n",
         {"SPOT_LIGHTS_OFF", "UNTEXTURED"},
         "#version 440 core\n#define SPOT_LIGHTS_OFF\n#define UNTEXTURED\n#line 2\nvoid main() {}\n"},
        {"void main() {}", {"A"}, "#define A\n#line 1\nvoid main() {}"},
        {"#version 440 core", {"A"}, "#define A\n#line 1\n#version 440 core"},  // no line after: left to the driver
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withDefines(c.source, c.defines), c.text) << c.source;
    }
}

TEST(ShaderSource, AnAssembledTextNamesItsFilesByNumber)
{
    const std::string assembled = "#version 440 core\n#line 100001 1\nfloat a;\n#line 3 0\nvoid main() {}\n"
                                  "// Assembled from (source number, file):\n"
                                  "// 0 shader/phong.vert\n"
                                  "// 1 shader/include/brick_arrival.glsl\n";
    EXPECT_EQ(assembledSources(assembled, "../shader/phong.vert"),
              (std::vector<std::string>{"shader/phong.vert", "shader/include/brick_arrival.glsl"}));
    // A file written by hand into a stage names itself.
    EXPECT_EQ(assembledSources("void main() {}\n", "../shader/mine.frag"),
              std::vector<std::string>{"../shader/mine.frag"});
    // A table cut short keeps what it gave; a gap stands for the staged file.
    EXPECT_EQ(assembledSources("x\n// Assembled from (source number, file):\n// 2 b.glsl\n// three\n", "s.frag"),
              (std::vector<std::string>{"s.frag", "s.frag", "b.glsl"}));
}

// The line numbers of an assembled text say the file (Mesa gives every
// message the source number 0).
TEST(ShaderSource, ADriversMessageIsPlacedInTheFileItsLineNumberNames)
{
    const std::vector<std::string> sources{"shader/phong.frag", "shader/include/brick_arrival.glsl"};
    const std::string log = "0:12(3): error: syntax error\n"
                            "0:100038(5): error: `x' undeclared\n"
                            "1:100038(5): error: `y' undeclared\n"
                            "0:700002(1): warning: a number no file has\n"
                            "no place at all\n";
    EXPECT_EQ(locatedLogLines(sources, log),
              (std::vector<std::string>{"shader/phong.frag:12:3: error: syntax error",
                                        "shader/include/brick_arrival.glsl:38:5: error: `x' undeclared",
                                        "shader/include/brick_arrival.glsl:38:5: error: `y' undeclared",
                                        "shader/phong.frag:700002:1: warning: a number no file has",
                                        "shader/phong.frag: no place at all"}));
    // A file of its own (no table) keeps the driver's numbers.
    EXPECT_EQ(locatedLogLines(std::vector<std::string>{"mine.frag"}, "0:100038(5): error: z\n"),
              std::vector<std::string>{"mine.frag:100038:5: error: z"});
}

}  // namespace
}  // namespace velmora
