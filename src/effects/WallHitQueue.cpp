/*
 * Turns a wall's hit queue into a short list of positions and ages, dropping at most one expired
 * hit per call.
 */
#include "effects/WallHitQueue.h"

#include <algorithm>

namespace velmora {

std::vector<glm::vec3> takeVisibleHits(std::deque<WallHit>& queue, double now)
{
    std::vector<glm::vec3> shown;
    if (queue.empty()) {
        return shown;
    }
    if (now - static_cast<double>(queue.front().time) > hitLifetime) {
        queue.pop_front();
    }
    const std::size_t count = std::min<std::size_t>(queue.size(), maxShownHits);
    for (std::size_t i = 0; i < count; ++i) {
        const WallHit& hit = queue[i];
        // A hit stamped 10.25 has age 0.25 at 10.5.
        shown.emplace_back(hit.u, hit.v, static_cast<float>(now - static_cast<double>(hit.time)));
    }
    return shown;
}

}  // namespace velmora
