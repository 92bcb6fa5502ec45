// The arena: the cube -25 <= x, y, z <= 25 around the origin. The walls, the
// force field, the spot lights on its upper edges and the void under its
// floor are all placed from it.
#pragma once

namespace velmora {

inline constexpr float arenaHalfSide = 25.0f;
inline constexpr float arenaSide = 2.0f * arenaHalfSide;

}  // namespace velmora
