// Surfaces of revolution; see Lathe.h.
#include "assetgen/models/Lathe.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velmora::assetgen {

using namespace tools;

namespace {

glm::vec3 radial(float angle)
{
    return {std::cos(angle), 0.0f, -std::sin(angle)};
}

glm::vec2 planarUv(glm::vec3 p)
{
    return {p.x / 20.0f, p.z / 20.0f};
}

}  // namespace

void addLathe(Mesh& mesh, glm::vec3 base, const LatheShape& shape)
{
    const float step = glm::two_pi<float>() / static_cast<float>(shape.segments);
    for (std::size_t band = 0; band + 1 < shape.profile.size(); ++band) {
        mesh.useMaterial(shape.materials.size() == 1 ? shape.materials[0] : shape.materials[band]);
        const ProfileRing lower = shape.profile[band];
        const ProfileRing upper = shape.profile[band + 1];
        // The profile's outward normal in (radius, height): its tangent turned
        // clockwise. It says which way every facet of the band must face.
        const float outRadial = upper.height - lower.height;
        const float outUp = lower.radius - upper.radius;
        for (int segment = 0; segment < shape.segments; ++segment) {
            const float a0 = shape.phase + step * static_cast<float>(segment);
            const float a1 = a0 + step;
            const glm::vec3 l0 = base + radial(a0) * lower.radius + glm::vec3(0.0f, lower.height, 0.0f);
            const glm::vec3 l1 = base + radial(a1) * lower.radius + glm::vec3(0.0f, lower.height, 0.0f);
            const glm::vec3 u0 = base + radial(a0) * upper.radius + glm::vec3(0.0f, upper.height, 0.0f);
            const glm::vec3 u1 = base + radial(a1) * upper.radius + glm::vec3(0.0f, upper.height, 0.0f);
            const glm::vec3 outward = radial(0.5f * (a0 + a1)) * outRadial + glm::vec3(0.0f, outUp, 0.0f);
            // A ring on the axis collapses its side of the quad to a point:
            // one triangle then, not a sliver.
            if (lower.radius > 0.0f)
                mesh.addFlatTriangle({l0, l1, u1}, {planarUv(l0), planarUv(l1), planarUv(u1)}, outward);
            if (upper.radius > 0.0f)
                mesh.addFlatTriangle({l0, u1, u0}, {planarUv(l0), planarUv(u1), planarUv(u0)}, outward);
        }
    }
}

}  // namespace velmora::assetgen
