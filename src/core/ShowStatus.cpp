/*
 * Turns a song position into a shot number and title text, and seek requests into new positions.
 * Positions and shot starts are fractions of the song, so seconds are divided by its length before
 * they are compared or added. seekLandings chains seekTarget over a run of key presses. The
 * searches rely on shotStarts being in rising order.
 */
#include "core/ShowStatus.h"

#include "core/StartPoint.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

int shotAt(double position, const std::vector<double>& shotStarts)
{
    // The first start past the position, less one: with starts 0, 0.2 and 0.5, position 0.2 finds
    // index 2 and gives shot 1.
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

double seekTarget(double position, const SeekRequest& request, double songLength, const std::vector<double>& shotStarts)
{
    const double last = songLength > 1.0 ? 1.0 - 1.0 / songLength : 0.0;
    double target = position;
    switch (request.kind) {
    case SeekRequest::Kind::By: target = position + request.seconds / songLength; break;
    case SeekRequest::Kind::Start: target = 0.0; break;
    case SeekRequest::Kind::PreviousCut: {
        // In a 180 s song a second is about 0.0056: with a cut at 0.2, position 0.21 goes back to
        // 0.2, but 0.203 goes to the cut before.
        const double second = 1.0 / songLength;
        target = 0.0;
        for (const double start : shotStarts) {
            if (start < position - second) {
                target = start;
            }
        }
        break;
    }
    case SeekRequest::Kind::NextCut: {
        const auto next = std::upper_bound(shotStarts.begin(), shotStarts.end(), position);
        target = next == shotStarts.end() ? last : *next;
        break;
    }
    }
    const double clamped = std::clamp(target, 0.0, last);
    // Inside the last second a forward seek stays where it is: the clamp must
    // not turn it into a step back.
    const bool forward =
        (request.kind == SeekRequest::Kind::By && request.seconds > 0.0) || request.kind == SeekRequest::Kind::NextCut;
    return forward ? std::max(clamped, std::min(position, 1.0)) : clamped;
}

std::vector<double> seekLandings(const std::vector<PressedSeek>& seeks, double songLength,
                                 const std::vector<double>& shotStarts)
{
    std::vector<double> landings;
    for (std::size_t k = 0; k < seeks.size(); ++k) {
        // If a press at 0.30 lands on 0.50, the next one, pressed at 0.31, seeks from 0.51.
        const double from =
            k == 0 ? seeks[k].pressedAt : landings.back() + (seeks[k].pressedAt - seeks[k - 1].pressedAt);
        landings.push_back(seekTarget(from, seeks[k].request, songLength, shotStarts));
    }
    return landings;
}

}  // namespace velmora
