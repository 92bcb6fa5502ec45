// Raspberry hard-candy for the paddle: a glossy pink glaze deepening towards
// the rim, soft diagonal candy stripes, a cream inlay line following the
// rounded outline, and a round cream badge with a golden four-point sparkle in
// the middle, the mark a player's eye finds from far above.
#include "assetgen/models/PadTexture.h"

#include "common/Noise.h"
#include "common/Shaping.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velmora::assetgen {

using namespace tools;

namespace {

const glm::vec3 raspberry = rgb(242, 112, 150);
const glm::vec3 raspberryDeep = rgb(196, 66, 112);
const glm::vec3 stripeColour = rgb(253, 184, 204);
const glm::vec3 cream = rgb(255, 244, 224);
const glm::vec3 gold = rgb(255, 204, 92);
const glm::vec3 goldLight = rgb(255, 236, 170);

// Coverage of a star with `points` tips of radius `outer` around the origin,
// softened over `soft`.
float star(glm::vec2 p, int points, float outer, float inner, float soft)
{
    const float radius = glm::length(p);
    const float angle = std::atan2(p.y, p.x);
    const float tip = std::pow(std::abs(std::cos(angle * static_cast<float>(points) * 0.5f)), 6.0f);
    const float edge = inner + (outer - inner) * tip;
    return 1.0f - smoothstep(edge - soft, edge + soft, radius);
}

glm::vec3 badge(glm::vec3 colour, glm::vec2 p, float soft)
{
    const float radius = glm::length(p);
    const float disc = 1.0f - smoothstep(1.32f - soft, 1.32f + soft, radius);
    const float ring = band(radius - 1.2f, 0.035f, soft);
    colour = blend(colour, raspberryDeep, 1.0f - smoothstep(1.32f, 1.45f, radius));  // a soft shadow round the badge
    colour = blend(colour, cream * (1.0f - 0.06f * radius), disc);
    colour = blend(colour, raspberry, ring);
    const glm::vec2 diagonal = glm::vec2(p.x + p.y, p.y - p.x) * 0.70710678f;
    colour = blend(colour, stripeColour, star(diagonal, 4, 0.62f, 0.16f, soft));
    const float sparkle = star(p, 4, 1.02f, 0.2f, soft);
    colour = blend(colour, blend(gold, goldLight, 1.0f - smoothstep(0.0f, 0.7f, radius)), sparkle);
    return colour;
}

glm::vec3 shadePad(glm::vec2 p, float halfWidth, float soft)
{
    const float fromCentre = glm::length(p) / halfWidth;
    glm::vec3 colour = blend(raspberry * 1.04f, raspberryDeep, smoothstep(0.3f, 1.35f, fromCentre));

    // Diagonal candy stripes, gently blended into the glaze.
    const float diagonal = (p.x + p.y) * 0.70710678f;
    const float stripe = band(tri(diagonal / 1.6f) * 0.8f - 0.8f, 0.22f, soft);
    colour = blend(colour, stripeColour, 0.42f * stripe);

    // The inlay line along the outline, with darker hairlines either side.
    const float outline = roundedBox(p, glm::vec2(halfWidth - 0.62f), 0.95f);
    colour = blend(colour, raspberryDeep * 0.9f, band(outline, 0.085f, soft));
    colour = blend(colour, cream, band(outline, 0.055f, soft));

    // The rolled rim: deeper colour where the projection runs over it.
    const float rim = smoothstep(-0.4f, -0.05f, roundedBox(p, glm::vec2(halfWidth), 1.5f));
    colour = blend(colour, raspberryDeep * 0.92f, rim * 0.6f);

    colour = badge(colour, p, soft);

    const float glaze = fbm(p * 1.3f, 4, 303u) - 0.5f;
    const float sugar = fbm(p * 22.0f, 2, 404u) - 0.5f;
    return colour * (1.0f + 0.08f * glaze + 0.035f * sugar);
}

}  // namespace

PadTexture paintPadTexture(int size, float halfWidth)
{
    Image diffuse(size, size);
    glm::vec3 sum(0.0f);
    const float soft = 2.0f * halfWidth / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv = diffuse.uvAt(x, y);
            // Texture space to the slab's ground plane (x right, v towards -z).
            const glm::vec2 p(uv.x * 2.0f * halfWidth - halfWidth, uv.y * 2.0f * halfWidth - halfWidth);
            const glm::vec3 colour = glm::clamp(shadePad(p, halfWidth, soft), 0.0f, 1.0f);
            diffuse.set(x, y, colour);
            sum += colour;
        }
    }
    return {std::move(diffuse), sum / static_cast<float>(size * size)};
}

}  // namespace velmora::assetgen
