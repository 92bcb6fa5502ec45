#include "camera/AutomaticCamera.h"

#include "app/SharedState.h"

namespace velmora {

float transitionGrayness = 0.0f;
std::vector<CameraPath> cameraPaths;

namespace {

AutomaticCamera::FlightState flight{};

void loadWindow()
{
    const CameraPath& path = cameraPaths[static_cast<std::size_t>(flight.pathIndex)];
    for (std::size_t i = 0; i < 4; ++i) {
        flight.keyframeWindow[i] = path[static_cast<std::size_t>(flight.keyframeIndex) + i];
    }
}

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

}  // namespace

float catmullRom(float u, float a0, float a1, float a2, float a3)
{
    return blend(catmullRomWeights(u), a0, a1, a2, a3);
}

const AutomaticCamera::FlightState& AutomaticCamera::flightState()
{
    return flight;
}

AutomaticCamera::AutomaticCamera()
{
    flight.currentFadeWindow = fadeWindows.front();
    flight.fadeIndex = 0;
    cameraPaths = prepareFlight(flightTable);
    flight.pathIndex = 0;
    flight.keyframeIndex = 0;
    loadWindow();
    const Keyframe& start = flight.keyframeWindow[1];
    position = start.position;
    turnTo(start.angles.x, start.angles.y, start.angles.z);
}

void AutomaticCamera::update()
{
    const double p = progress.load();
    const int fadeCount = static_cast<int>(fadeWindows.size());

    // At most one fade window is passed per frame.
    if (flight.fadeIndex < fadeCount && p > static_cast<double>(flight.currentFadeWindow.end)) {
        ++flight.fadeIndex;
        if (flight.fadeIndex < fadeCount) {
            flight.currentFadeWindow = fadeWindows[static_cast<std::size_t>(flight.fadeIndex)];
        }
    }
    const FadeWindow& fade = flight.currentFadeWindow;
    float gray = 0.0f;
    if (static_cast<double>(fade.start) <= p && p <= static_cast<double>(fade.end)) {
        const float span = fade.end - fade.start;
        gray = static_cast<float>((p - static_cast<double>(fade.start)) / static_cast<double>(span));
        if (fade.reverse) {
            gray = static_cast<float>(1.0 - static_cast<double>(gray));
        }
    }
    transitionGrayness = gray;

    // The keyframe window slides by at most one entry per frame; past a shot's
    // end it cuts to the next shot with the orientation rebuilt from scratch.
    if (p > static_cast<double>(flight.keyframeWindow[2].time)) {
        const int entries = static_cast<int>(cameraPaths[static_cast<std::size_t>(flight.pathIndex)].size());
        if (flight.keyframeIndex + 4 > entries - 1) {
            flight.keyframeIndex = 0;
            ++flight.pathIndex;
            resetOrientation();
        } else {
            ++flight.keyframeIndex;
        }
        loadWindow();
    }

    const auto& [p0, p1, p2, p3] = flight.keyframeWindow;
    const float span = p2.time - p1.time;
    const auto u = static_cast<float>((1.0 / static_cast<double>(span)) * (p - static_cast<double>(p1.time)));
    const Weights w = catmullRomWeights(u);
    position = glm::vec3{blend(w, p0.position.x, p1.position.x, p2.position.x, p3.position.x),
                         blend(w, p0.position.y, p1.position.y, p2.position.y, p3.position.y),
                         blend(w, p0.position.z, p1.position.z, p2.position.z, p3.position.z)};
    rotateYaw(blend(w, p0.angles.x, p1.angles.x, p2.angles.x, p3.angles.x) - yaw);
    rotatePitch(blend(w, p0.angles.y, p1.angles.y, p2.angles.y, p3.angles.y) - pitch);
    rotateRoll(blend(w, p0.angles.z, p1.angles.z, p2.angles.z, p3.angles.z) - roll);
}

}  // namespace velmora
