// The brick field: a 10 x 10 x 10 grid of cells over the upper half of the arena,
// 576 of them holding a brick at the start.
//
// Cell (x, y, z), each index 0..9, is the box
//   5x - 25 <= X <= 5x - 20,   2.5y <= Y <= 2.5y + 2.5,   5z - 25 <= Z <= 5z - 20.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace velmora {

inline constexpr int brickGridSize = 10;
inline constexpr int brickCellCount = brickGridSize * brickGridSize * brickGridSize;

constexpr int brickCellIndex(int x, int y, int z)
{
    return y * 100 + x * 10 + z;
}

// The centre of cell (x, y, z). Construction and brick collisions both use this,
// so a broken brick's centre is bit-identical to the one laid out for it.
constexpr glm::vec3 brickCentre(int x, int y, int z)
{
    return {5.0f * static_cast<float>(x) - 22.5f, 2.5f * static_cast<float>(y) + 1.25f,
            5.0f * static_cast<float>(z) - 22.5f};
}

struct BrickBox {
    glm::vec3 min;
    glm::vec3 max;
};

constexpr BrickBox brickBox(int x, int y, int z)
{
    const glm::vec3 lo{5.0f * static_cast<float>(x) - 25.0f, 2.5f * static_cast<float>(y),
                       5.0f * static_cast<float>(z) - 25.0f};
    return {lo, lo + glm::vec3{5.0f, 2.5f, 5.0f}};
}

namespace detail {

// Two layer patterns, one string per row x; '#' marks a brick at that z.
// A: a brick wherever x or z is one of 0, 4, 5, 9 (64 bricks).
// B: A without the outer ring's cells whose other index is 2, 3, 6 or 7 (48).
inline constexpr const char* patternA[brickGridSize] = {
    "##########", "#...##...#", "#...##...#", "#...##...#", "##########",
    "##########", "#...##...#", "#...##...#", "#...##...#", "##########",
};
inline constexpr const char* patternB[brickGridSize] = {
    "##..##..##", "#...##...#", "....##....", "....##....", "##########",
    "##########", "....##....", "....##....", "#...##...#", "##..##..##",
};
// Which pattern each layer y uses, bottom (y = 0) to top.
inline constexpr char layerPatterns[brickGridSize + 1] = "AABBBBAAAA";

constexpr std::array<std::uint8_t, brickCellCount> buildLayout()
{
    std::array<std::uint8_t, brickCellCount> layout{};
    for (int y = 0; y < brickGridSize; ++y) {
        const auto& pattern = layerPatterns[y] == 'A' ? patternA : patternB;
        for (int x = 0; x < brickGridSize; ++x) {
            for (int z = 0; z < brickGridSize; ++z) {
                layout[brickCellIndex(x, y, z)] = pattern[x][z] == '#' ? 1 : 0;
            }
        }
    }
    return layout;
}

}  // namespace detail

inline constexpr std::array<std::uint8_t, brickCellCount> initialBrickLayout = detail::buildLayout();

}  // namespace velmora
