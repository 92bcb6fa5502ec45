#include "core/ShowStatus.h"

#include "core/StartPoint.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

int shotAt(double position, const std::vector<double>& shotStarts)
{
    const auto reached = std::upper_bound(shotStarts.begin(), shotStarts.end(), position);
    return reached == shotStarts.begin() ? 0 : static_cast<int>(reached - shotStarts.begin()) - 1;
}

std::string statusTitle(const std::string& title, double songSeconds, double songLength, int shot, bool paused,
                        double framesPerSecond)
{
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f fps", framesPerSecond);
    return title + " · " + minutesAndSeconds(songSeconds) + " / " + minutesAndSeconds(songLength) + " · shot " +
           std::to_string(shot) + (paused ? " · paused · " : " · ") + rate;
}

}  // namespace velmora
