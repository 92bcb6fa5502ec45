// The automatic camera's choreography as data: seventeen shots laid end to end
// along the song, each a list of keyframes, and the four gray fades.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace velmora {

struct Keyframe {
    glm::vec3 position;
    glm::vec3 angles;  // yaw, pitch, roll in degrees: running sums, or as printed in [0, 360)
    // In the table: the fraction of the song the segment to the next keyframe
    // lasts. Once prepared: the song position at which the camera is here.
    float time;
};

using CameraPath = std::vector<Keyframe>;

struct FadeWindow {
    float start;
    float end;
    bool reverse;  // true: from gray (1) to the picture (0); false: into gray
};

// The shots as written, in the form the keyframe capture prints.
extern const std::vector<CameraPath> flightTable;

// The gray fades: in at the start, out before the cuts at 0.297 and 0.745, out
// at the end.
extern const std::vector<FadeWindow> fadeWindows;

// Turns steps into song positions (single-precision running sums; a path's last
// step is dropped, so it ends where the next begins), forces the very last
// keyframe to 1, reads each row's angles as the turns nearest the row before's
// (rows printed in [0, 360) fly as written continuously), and doubles each
// path's first and last keyframe so the spline starts and ends exactly on them.
std::vector<CameraPath> prepareFlight(const std::vector<CameraPath>& table);

}  // namespace velmora
