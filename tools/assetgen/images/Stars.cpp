// Points sit within `shell` cells of the sphere and light at most `reach`
// cells around them, so a point's light never reaches past the cells next to
// the one holding it: the 27-cell search cannot cut a star in half.
#include "assetgen/images/Stars.h"

#include "common/Noise.h"
#include "common/Shaping.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace velmora::assetgen {

using namespace tools;

namespace {

constexpr float shell = 0.3f;
constexpr float reach = 0.62f;

}  // namespace

float bandWeight(glm::vec3 direction, glm::vec3 pole, float width)
{
    const float latitude = glm::dot(direction, pole);
    return std::exp(-latitude * latitude / width);
}

glm::vec3 starLight(glm::vec3 direction, const StarField& field)
{
    const glm::vec3 p = direction * field.grid;
    const int cx = static_cast<int>(std::floor(p.x));
    const int cy = static_cast<int>(std::floor(p.y));
    const int cz = static_cast<int>(std::floor(p.z));
    const float pixel = field.pixelAngle * field.grid;  // one output pixel, in cells
    glm::vec3 light(0.0f);
    for (int z = cz - 1; z <= cz + 1; ++z)
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                const std::uint32_t h = hash3(x, y, z, field.seed);
                // Cheapest rejections first: the roll, the shell, the reach, then the band.
                const float roll0 = unitHash(h);
                if (roll0 >= field.chance + field.bandChance)
                    continue;
                const glm::vec3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                const glm::vec3 offset(unitHash(hash32(h + 1u)), unitHash(hash32(h + 2u)), unitHash(hash32(h + 3u)));
                const glm::vec3 position = corner + offset;
                const float radius = glm::length(position);
                if (std::abs(radius - field.grid) > shell)
                    continue;
                const glm::vec3 star = position * (field.grid / radius);
                const float distance = glm::length(star - p);
                if (distance >= reach)
                    continue;
                if (roll0 >= field.chance &&
                    roll0 >= field.chance + field.bandChance * bandWeight(glm::normalize(corner + glm::vec3(0.5f)),
                                                                          field.bandPole, field.bandWidth))
                    continue;
                // Mostly faint points, a few bright ones with a soft halo.
                const float roll = unitHash(hash32(h + 4u));
                const float brightness = 0.12f + 0.88f * std::pow(roll, 7.0f);
                const float sigma = pixel * (0.55f + 0.7f * brightness);
                const float r = distance / sigma;
                float profile = brightness * std::exp(-0.5f * r * r);
                if (roll > 0.965f)
                    profile += 0.18f * brightness * std::exp(-distance / (pixel * 2.2f));
                profile *= smoothstep(reach, reach * 0.6f, distance);
                const float temperature = unitHash(hash32(h + 5u));
                const glm::vec3 tint =
                    temperature < 0.5f
                        ? blend(glm::vec3(0.70f, 0.80f, 1.0f), glm::vec3(1.0f), temperature * 2.0f)
                        : blend(glm::vec3(1.0f), glm::vec3(1.0f, 0.84f, 0.66f), temperature * 2.0f - 1.0f);
                light += tint * profile;
            }
    return light;
}

}  // namespace velmora::assetgen
