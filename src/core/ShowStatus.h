// Where the show is, for the window's title while it plays: the song's time
// and length, the shot, whether it is paused, and the frame rate.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The shot playing at song fraction `position`: the last whose start (a
// fraction, in order) it has reached; 0 before the first.
int shotAt(double position, const std::vector<double>& shotStarts);

// "TITLE · 1:03 / 3:00 · shot 5 · 7.4 fps", with "paused" before the frame
// rate while paused.
std::string statusTitle(const std::string& title, double songSeconds, double songLength, int shot, bool paused,
                        double framesPerSecond);

}  // namespace velmora
