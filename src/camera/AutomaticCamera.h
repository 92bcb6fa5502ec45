// The scripted camera: flies the seventeen shots along the song, a Catmull-Rom
// spline through each shot's keyframes (positions and angles alike), cutting
// hard from one shot to the next, and computes the gray fade of every frame.
#pragma once

#include "camera/Camera.h"
#include "camera/FlightPaths.h"

#include <array>
#include <vector>

namespace velmora {

class AutomaticCamera : public Camera {
public:
    // Prepares the flight and stands at its first keyframe. Each camera flies
    // its own flight: two cameras may fly at once, at different positions.
    AutomaticCamera();

    // Advances the fade and the flight to `songPosition`; gives the fade.
    float update(double songPosition) override;

    // Where the flight stands, for tools and tests.
    struct FlightState {
        int fadeIndex;
        FadeWindow currentFadeWindow;
        int pathIndex;
        int keyframeIndex;
        std::array<Keyframe, 4> keyframeWindow;  // spline control points P0..P3
        double turnedTo;                         // the song position the orientation was last turned to
    };
    const FlightState& flightState() const { return flight_; }
    // The prepared shots it flies (song positions instead of steps).
    const std::vector<CameraPath>& paths() const { return paths_; }

    // The most song a single turn of the orientation covers: a 180 s song's
    // frame at about 45 frames a second. Longer frames turn in several steps.
    static constexpr double longestTurnStep = 1.0 / 8192.0;

private:
    // The keyframes of the current shot from keyframeIndex into the window.
    void loadWindow();

    std::vector<CameraPath> paths_;
    FlightState flight_{};
};

// The Catmull-Rom blend of four values at u (0 gives the second, 1 the third),
// with the weights and summation order the flight uses.
float catmullRom(float u, float a0, float a1, float a2, float a3);

// A place the flight passes: where, in which shot, at which song position.
struct FlightPoint {
    glm::vec3 position;
    int shot;
    float time;
};

// The whole flight as points, for the landscape generator and the tests that
// keep the set clear of the camera: every shot's spline between each pair of
// keyframes the camera flies, at samplesPerSegment + 1 even steps of the
// spline parameter (both ends included), blended as the camera blends them.
std::vector<FlightPoint> flightTrack(int samplesPerSegment);

}  // namespace velmora
