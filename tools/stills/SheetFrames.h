// Which song positions the contact sheet and the flight sheet show: for every
// shot, frames at fractions of the way along it, clear of its cuts.
#pragma once

#include "camera/FlightPaths.h"

#include <cstddef>
#include <vector>

namespace velmora {

struct SheetFrame {
    std::size_t shot;
    double position;  // the fraction of the song
};

// The contact sheet: each shot's middle.
inline const std::vector<double> contactSheetAlong{0.5};
// The flight sheet: six frames a shot, from just after its cut to just
// before its end.
inline const std::vector<double> flightSheetAlong{0.02, 0.212, 0.404, 0.596, 0.788, 0.98};

// For each shot as the automatic camera flies it (prepared: times, not
// steps), in order, the positions the fractions `along` it give.
std::vector<SheetFrame> sheetFrames(const std::vector<CameraPath>& shots, const std::vector<double>& along);

}  // namespace velmora
