/*
 * Finds the exposed sides of bricks in two passes over the same list. The first marks the occupied
 * cells; the second looks up the six neighbours of each brick, so the marking must be complete
 * before any lookup. Centres off the grid mark no cell and therefore hide no neighbour's side.
 */
#include "core/BrickSides.h"

#include "core/BrickField.h"

#include <cmath>
#include <optional>

namespace velmora {
namespace {

struct Cell {
    int x;
    int y;
    int z;
};

// The cell whose centre `centre` is, if it is one (the field lays bricks out
// at the cells' centres, bit for bit).
std::optional<Cell> cellOf(const glm::vec3& centre)
{
    // Inverts brickCentre: x = -7.5 gives (-7.5 + 22.5) / 5 = 3, and y = 8.75 gives (8.75 - 1.25)
    // / 2.5 = 3.
    const Cell cell{static_cast<int>(std::lround((centre.x + 22.5f) / 5.0f)),
                    static_cast<int>(std::lround((centre.y - 1.25f) / 2.5f)),
                    static_cast<int>(std::lround((centre.z + 22.5f) / 5.0f))};
    const auto inside = [](int i) { return i >= 0 && i < brickGridSize; };
    // Rounding also maps near misses to a cell, such as x = -7.4 to 3, so the exact comparison is
    // what rejects them.
    if (!inside(cell.x) || !inside(cell.y) || !inside(cell.z) || brickCentre(cell.x, cell.y, cell.z) != centre) {
        return std::nullopt;
    }
    return cell;
}

}  // namespace

std::array<std::vector<glm::vec3>, 6> bricksWithOpenSides(const std::vector<glm::vec3>& standing)
{
    std::array<bool, 1000> occupied{};
    for (const glm::vec3& centre : standing) {
        if (const std::optional<Cell> cell = cellOf(centre)) {
            occupied[static_cast<std::size_t>(brickCellIndex(cell->x, cell->y, cell->z))] = true;
        }
    }
    const auto holdsBrick = [&occupied](int x, int y, int z) {
        const auto inside = [](int i) { return i >= 0 && i < brickGridSize; };
        // The range test must precede the lookup: (0, 0, 10) would give index 10, which is cell
        // (1, 0, 0), and a brick there would wrongly hide the side.
        return inside(x) && inside(y) && inside(z) && occupied[static_cast<std::size_t>(brickCellIndex(x, y, z))];
    };

    std::array<std::vector<glm::vec3>, 6> open;
    for (const glm::vec3& centre : standing) {
        const std::optional<Cell> cell = cellOf(centre);
        for (std::size_t side = 0; side < brickSideDirections.size(); ++side) {
            const glm::vec3& d = brickSideDirections[side];
            if (!cell || !holdsBrick(cell->x + static_cast<int>(d.x), cell->y + static_cast<int>(d.y),
                                     cell->z + static_cast<int>(d.z))) {
                open[side].push_back(centre);
            }
        }
    }
    return open;
}

}  // namespace velmora
