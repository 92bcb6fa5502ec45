/*
 * Prints camera poses as table rows and turns cursor positions into offsets. The position is
 * printed as it stands, while the angles go through printedAngle first.
 */
#include "camera/KeyframeListing.h"

#include "camera/Camera.h"

#include "core/Angles.h"

#include <cmath>
#include <iomanip>

namespace velmora {

void KeyframeListing::keyframe(const Camera& camera)
{
    const glm::vec3 p = camera.position;
    const double yaw = printedAngle(camera.yaw);
    const double pitch = printedAngle(camera.pitch);
    const double roll = printedAngle(camera.roll);
    // Stays false after the first row, because the later opening braces come from nextPath.
    if (blockHeaderPending) {
        out_ << std::fixed << std::setprecision(3);
        out_ << "\t{" << std::endl;
        blockHeaderPending = false;
    }
    // Every row carries the default step; edit it in the table where a shot
    // should be faster or slower.
    out_ << "\t{ glm::vec3(" << p.x << "f, " << p.y << "f, " << p.z << "f), glm::vec3(" << yaw << "f, " << pitch
         << "f, " << roll << "f), 0.005 }," << std::endl;
}

void KeyframeListing::nextPath()
{
    out_ << "}," << std::endl;
    out_ << "{" << std::endl;
}

double printedAngle(float degrees)
{
    // Rounding has to come before wrapping: -0.0004 rounds to zero and prints as 0.000, while
    // wrapped first it would be 359.9996 and print as 360.000.
    const double thousandths = std::round(static_cast<double>(degrees) * 1000.0) / 1000.0;
    return wrappedDegrees(thousandths);
}

MouseTracker::Offsets MouseTracker::move(double xpos, double ypos)
{
    if (firstMouse) {
        firstMouse = false;
        lastX = static_cast<float>(xpos);
        lastY = static_cast<float>(ypos);
    }
    // Going from (100, 200) to (110, 190) gives (10, 10), since y is subtracted the other way
    // round.
    const Offsets offsets{xpos - static_cast<double>(lastX), static_cast<double>(lastY) - ypos};
    lastX = static_cast<float>(xpos);
    lastY = static_cast<float>(ypos);
    return offsets;
}

}  // namespace velmora
