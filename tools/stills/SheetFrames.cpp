/*
 * Places frames by linear interpolation between each shot's first and last times: 0.5 along a shot
 * from 0.2 to 0.4 gives 0.3. Every path needs at least one point.
 */
#include "stills/SheetFrames.h"

namespace velmora {

std::vector<SheetFrame> sheetFrames(const std::vector<CameraPath>& shots, const std::vector<double>& along)
{
    std::vector<SheetFrame> frames;
    for (std::size_t shot = 0; shot < shots.size(); ++shot) {
        const auto start = static_cast<double>(shots[shot].front().time);
        const auto end = static_cast<double>(shots[shot].back().time);
        for (const double fraction : along) {
            frames.push_back({shot, start + fraction * (end - start)});
        }
    }
    return frames;
}

}  // namespace velmora
