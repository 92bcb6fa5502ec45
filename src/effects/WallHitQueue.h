// The force field's view of one wall's hit queue: once per frame the oldest
// hit goes when it is more than a second old (one per frame at most, so the
// time under the lock stays bounded), and up to four hits are shown.
#pragma once

#include "core/HitRecords.h"

#include <glm/vec3.hpp>

#include <deque>
#include <vector>

namespace velmora {

inline constexpr int maxShownHits = 4;
inline constexpr double hitLifetime = 1.0;  // seconds a ripple lasts

// Prunes `queue` at clock reading `now` and returns (u, v, age) of the hits to
// show, oldest first. The caller holds the queue's lock.
std::vector<glm::vec3> takeVisibleHits(std::deque<WallHit>& queue, double now);

}  // namespace velmora
