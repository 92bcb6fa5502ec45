#include "camera/AutomaticCamera.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

struct Weights {
    float w0, w1, w2, w3;
};

Weights catmullRomWeights(float u)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    return {2.0f * u2 - u3 - u, 3.0f * u3 - 5.0f * u2 + 2.0f, 4.0f * u2 - 3.0f * u3 + u, u3 - u2};
}

float blend(const Weights& w, float a0, float a1, float a2, float a3)
{
    return 0.5f * (w.w0 * a0 + w.w1 * a1 + w.w2 * a2 + w.w3 * a3);
}

// The spline parameter of p between P1 and P2: the denominator in single
// precision, its reciprocal times the numerator in double. Within [0, 1] once
// the window holds p; clamped all the same, so that no camera value off the
// spline (or not finite) ever reaches a frame.
float splineParameter(const Keyframe& p1, const Keyframe& p2, double p)
{
    const float span = p2.time - p1.time;
    return std::clamp(static_cast<float>((1.0 / static_cast<double>(span)) * (p - static_cast<double>(p1.time))), 0.0f,
                      1.0f);
}

glm::vec3 blendAngles(const std::array<Keyframe, 4>& window, float u)
{
    const Weights w = catmullRomWeights(u);
    const auto& [p0, p1, p2, p3] = window;
    return {blend(w, p0.angles.x, p1.angles.x, p2.angles.x, p3.angles.x),
            blend(w, p0.angles.y, p1.angles.y, p2.angles.y, p3.angles.y),
            blend(w, p0.angles.z, p1.angles.z, p2.angles.z, p3.angles.z)};
}

// The interpolated angles at p of the shot `path` (a prepared path), found by
// the window the flight would hold there.
glm::vec3 anglesAt(const CameraPath& path, double p)
{
    std::size_t first = 0;
    while (first + 4 < path.size() && p > static_cast<double>(path[first + 2].time)) {
        ++first;
    }
    const std::array<Keyframe, 4> window{path[first], path[first + 1], path[first + 2], path[first + 3]};
    return blendAngles(window, splineParameter(window[1], window[2], p));
}

}  // namespace

float catmullRom(float u, float a0, float a1, float a2, float a3)
{
    return blend(catmullRomWeights(u), a0, a1, a2, a3);
}

std::vector<FlightPoint> flightTrack(int samplesPerSegment)
{
    std::vector<FlightPoint> track;
    const std::vector<CameraPath> paths = prepareFlight(flightTable);
    for (std::size_t shot = 0; shot < paths.size(); ++shot) {
        const CameraPath& path = paths[shot];
        for (std::size_t k = 0; k + 4 <= path.size(); ++k) {
            const glm::vec3 a0 = path[k].position;
            const glm::vec3 a1 = path[k + 1].position;
            const glm::vec3 a2 = path[k + 2].position;
            const glm::vec3 a3 = path[k + 3].position;
            const float start = path[k + 1].time;
            const float span = path[k + 2].time - start;
            for (int s = 0; s <= samplesPerSegment; ++s) {
                const float u = static_cast<float>(s) / static_cast<float>(samplesPerSegment);
                const glm::vec3 position{catmullRom(u, a0.x, a1.x, a2.x, a3.x), catmullRom(u, a0.y, a1.y, a2.y, a3.y),
                                         catmullRom(u, a0.z, a1.z, a2.z, a3.z)};
                track.push_back({position, static_cast<int>(shot), start + u * span});
            }
        }
    }
    return track;
}

void AutomaticCamera::loadWindow()
{
    const CameraPath& path = paths_[static_cast<std::size_t>(flight_.pathIndex)];
    for (std::size_t i = 0; i < 4; ++i) {
        flight_.keyframeWindow[i] = path[static_cast<std::size_t>(flight_.keyframeIndex) + i];
    }
}

AutomaticCamera::AutomaticCamera() : paths_(prepareFlight(flightTable))
{
    flight_.currentFadeWindow = fadeWindows.front();
    flight_.fadeIndex = 0;
    flight_.pathIndex = 0;
    flight_.keyframeIndex = 0;
    flight_.turnedTo = 0.0;
    loadWindow();
    const Keyframe& start = flight_.keyframeWindow[1];
    position = start.position;
    turnTo(start.angles.x, start.angles.y, start.angles.z);
}

float AutomaticCamera::update(double songPosition)
{
    const double p = songPosition;
    const int fadeCount = static_cast<int>(fadeWindows.size());

    // Every window that p has left behind is passed, however long the frame:
    // at normal frame rates that is at most one, but a slow frame may leap
    // over a whole window.
    while (flight_.fadeIndex < fadeCount && p > static_cast<double>(flight_.currentFadeWindow.end)) {
        ++flight_.fadeIndex;
        if (flight_.fadeIndex < fadeCount) {
            flight_.currentFadeWindow = fadeWindows[static_cast<std::size_t>(flight_.fadeIndex)];
        }
    }
    const FadeWindow& fade = flight_.currentFadeWindow;
    float gray = 0.0f;
    if (static_cast<double>(fade.start) <= p && p <= static_cast<double>(fade.end)) {
        const float span = fade.end - fade.start;
        gray = static_cast<float>((p - static_cast<double>(fade.start)) / static_cast<double>(span));
        if (fade.reverse) {
            gray = static_cast<float>(1.0 - static_cast<double>(gray));
        }
    }

    // The keyframe window slides until it holds p. At normal frame rates that
    // is one entry at most; a frame longer than a keyframe step (a slow
    // machine, a short song) slides it several entries, and may cross shots,
    // each cut rebuilding the orientation from scratch. Left behind, the
    // spline would extrapolate cubically and fling the camera away.
    const int lastPath = static_cast<int>(paths_.size()) - 1;
    const int pathBefore = flight_.pathIndex;
    // A window ends where the next begins; exactly on a cut the camera is in
    // the new shot (a seek to a cut, held by a pause, shows that shot).
    while (p >= static_cast<double>(flight_.keyframeWindow[2].time)) {
        const int entries = static_cast<int>(paths_[static_cast<std::size_t>(flight_.pathIndex)].size());
        if (flight_.keyframeIndex + 4 > entries - 1) {
            if (flight_.pathIndex == lastPath) {
                break;  // the flight's end: its last keyframe is at 1, so only p > 1 gets here
            }
            flight_.keyframeIndex = 0;
            ++flight_.pathIndex;
            resetOrientation();
        } else {
            ++flight_.keyframeIndex;
        }
        loadWindow();
    }

    const auto& [p0, p1, p2, p3] = flight_.keyframeWindow;
    const float u = splineParameter(p1, p2, p);
    const Weights w = catmullRomWeights(u);
    position = glm::vec3{blend(w, p0.position.x, p1.position.x, p2.position.x, p3.position.x),
                         blend(w, p0.position.y, p1.position.y, p2.position.y, p3.position.y),
                         blend(w, p0.position.z, p1.position.z, p2.position.z, p3.position.z)};

    // The orientation is built up from each frame's small turns, and turns
    // about the current right and front vectors do not commute: a few large
    // turns end elsewhere than many small ones. So a frame that covers more
    // of the song than a fast machine's frame turns in as many steps as such
    // frames would have taken, from where the last frame (or this frame's
    // cut) left the camera. A frame of the usual length turns once, to p.
    const CameraPath& path = paths_[static_cast<std::size_t>(flight_.pathIndex)];
    const double from = flight_.pathIndex == pathBefore ? flight_.turnedTo : static_cast<double>(path.front().time);
    const auto turns = std::max(1, static_cast<int>(std::ceil((p - from) / longestTurnStep)));
    for (int i = 1; i < turns; ++i) {
        const glm::vec3 angles = anglesAt(path, from + (p - from) * i / turns);
        turnTo(angles.x, angles.y, angles.z);
    }
    const glm::vec3 angles = blendAngles(flight_.keyframeWindow, u);
    turnTo(angles.x, angles.y, angles.z);
    flight_.turnedTo = p;
    return gray;
}

}  // namespace velmora
