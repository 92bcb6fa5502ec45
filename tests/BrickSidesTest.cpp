// Which brick faces can be seen: a side is open when the neighbouring cell on
// that side holds no brick or lies outside the field.
#include "core/BrickSides.h"
#include "core/BrickField.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace velmora {
namespace {

// For each standing brick, which of its sides (+x -x +y -y +z -z) came back
// open: a string of six 'o' (open) or '.' (closed).
std::vector<std::string> openSides(const std::vector<glm::vec3>& standing)
{
    const std::array<std::vector<glm::vec3>, 6> open = bricksWithOpenSides(standing);
    std::vector<std::string> sides(standing.size(), "......");
    for (std::size_t side = 0; side < open.size(); ++side) {
        std::size_t next = 0;  // each run keeps the standing order
        for (std::size_t brick = 0; brick < standing.size() && next < open[side].size(); ++brick) {
            if (standing[brick] == open[side][next]) {
                sides[brick][side] = 'o';
                ++next;
            }
        }
        EXPECT_EQ(next, open[side].size()) << "side " << side << " lists a brick out of order or not standing";
    }
    return sides;
}

TEST(BrickSides, OpenWhereNoBrickTouches)
{
    const glm::vec3 corner = brickCentre(0, 0, 0);
    const glm::vec3 inner = brickCentre(4, 5, 6);
    const struct {
        const char* name;
        std::vector<glm::vec3> standing;
        std::vector<std::string> open;
    } cases[] = {
        {"a lone brick", {inner}, {"oooooo"}},
        {"two side by side along x", {inner, brickCentre(5, 5, 6)}, {".ooooo", "o.oooo"}},
        {"a column of three", {brickCentre(4, 4, 6), inner, brickCentre(4, 6, 6)}, {"oo.ooo", "oo..oo", "ooo.oo"}},
        {"in the field's corner: open outwards and where no neighbour is",
         {corner, brickCentre(1, 0, 0), brickCentre(0, 1, 0), brickCentre(0, 0, 1)},
         {".o.o.o", "o.oooo", "ooo.oo", "ooooo."}},
        {"a centre off the grid is open all round and closes nothing",
         {inner, inner + glm::vec3(5.0f, 0.0f, 0.1f)},
         {"oooooo", "oooooo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openSides(c.standing), c.open);
    }
}

TEST(BrickSides, ABlockOfTwentySevenShowsOnlyItsOutside)
{
    std::vector<glm::vec3> standing;
    for (int x = 3; x <= 5; ++x) {
        for (int y = 3; y <= 5; ++y) {
            for (int z = 3; z <= 5; ++z) {
                standing.push_back(brickCentre(x, y, z));
            }
        }
    }
    const std::vector<std::string> sides = openSides(standing);
    EXPECT_EQ(sides[13], "......");  // (4, 4, 4), in the middle
    EXPECT_EQ(sides[0], ".o.o.o");   // (3, 3, 3): its three outward sides
    EXPECT_EQ(sides[26], "o.o.o.");  // (5, 5, 5)
}

}  // namespace
}  // namespace velmora
