// Sky shading. Every term is a smooth function of the direction (noise is
// sampled on the direction itself, never on face coordinates), which is what
// keeps the cube faces seamless; stars are placed per 3D cell for the same
// reason.
#include "assetgen/images/Sky.h"

#include "assetgen/images/Stars.h"
#include "common/Noise.h"
#include "common/Shaping.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace velmora::assetgen {

using namespace tools;

namespace {

// Angular size of a pixel at the centre of a 512-pixel face (2 / 512).
constexpr float facePixelAngle = 1.0f / 256.0f;

// --- Daytime -------------------------------------------------------------

const glm::vec3 sun = glm::normalize(glm::vec3(-0.42f, 0.30f, -0.86f));

glm::vec3 clearSky(glm::vec3 d, float cosSun)
{
    const glm::vec3 zenith(0.10f, 0.28f, 0.70f);
    const glm::vec3 upper(0.25f, 0.52f, 0.90f);
    const glm::vec3 horizon(0.78f, 0.87f, 0.96f);
    const glm::vec3 peach(1.00f, 0.84f, 0.70f);
    const glm::vec3 pink(0.98f, 0.84f, 0.89f);
    const glm::vec3 lavender(0.80f, 0.76f, 0.94f);
    const glm::vec3 mint(0.76f, 0.93f, 0.88f);

    const float h = d.y;
    glm::vec3 colour;
    if (h >= 0.0f) {
        const float a = 1.0f - std::exp(-h * 4.5f);
        colour = blend(horizon, upper, a);
        colour = blend(colour, zenith, smoothstep(0.3f, 1.0f, h));
    } else {
        // Below the horizon: a pastel mist, pink into lavender with mint drifts.
        const float b = -h;
        colour = blend(horizon, pink, smoothstep(0.0f, 0.25f, b));
        colour = blend(colour, lavender, smoothstep(0.2f, 0.95f, b));
        const float drift = fbm(d * 2.6f + glm::vec3(3.1f, 7.7f, 1.3f), 4, 501u);
        colour = blend(colour, mint, 0.55f * smoothstep(0.0f, 0.6f, drift) * smoothstep(0.05f, 0.35f, b));
    }

    // The sun's side of the horizon is warmer.
    const glm::vec2 flat(d.x, d.z);
    const float flatLength = glm::length(flat);
    const float towardSun =
        flatLength > 1e-4f ? glm::dot(flat / flatLength, glm::normalize(glm::vec2(sun.x, sun.z))) : 0.0f;
    const float nearHorizon = std::exp(-std::abs(h) * 5.0f);
    colour = blend(colour, peach, 0.45f * nearHorizon * std::pow(0.5f + 0.5f * towardSun, 3.0f));

    // A bright haze line right at the horizon.
    colour += glm::vec3(0.06f, 0.06f, 0.05f) * std::exp(-std::abs(h) * 22.0f);

    // Warm glow around the sun, and the sun itself.
    const float g = std::max(cosSun, 0.0f);
    colour += glm::vec3(1.0f, 0.64f, 0.32f) *
              (0.16f * std::pow(g, 3.0f) + 0.22f * std::pow(g, 14.0f) + 0.30f * std::pow(g, 90.0f));
    colour += glm::vec3(1.0f, 0.90f, 0.72f) * 0.55f * std::pow(g, 600.0f);
    colour += glm::vec3(1.0f, 0.96f, 0.88f) * smoothstep(0.99955f, 0.99975f, cosSun);
    return colour;
}

// Cloud field on a flat layer seen in perspective (features shrink towards
// the horizon like real clouds); positive inside clouds. `p` is the point on
// the layer, `footprint` one pixel's size there.
float cloudField(glm::vec3 p, float footprint)
{
    const glm::vec3 warp(fbm(p * 0.3f + glm::vec3(1.7f, 0.0f, 9.2f), 3, 601u, 0.5f, footprint * 0.3f), 0.0f,
                         fbm(p * 0.3f + glm::vec3(8.3f, 0.0f, 2.8f), 3, 602u, 0.5f, footprint * 0.3f));
    const glm::vec3 q = p + warp * 0.55f;
    const float large = fbm(q * 0.18f + glm::vec3(4.0f, 0.0f, 4.0f), 3, 603u, 0.5f, footprint * 0.18f);
    const float body = fbm(q * 0.5f, 4, 604u, 0.5f, footprint * 0.5f);
    const float billows = turbulence(q * 1.7f, 5, 605u, 0.5f, footprint * 1.7f);
    return 0.75f * body + 0.45f * (billows - 0.3f) + 0.45f * large + 0.02f;
}

glm::vec3 cloudLayerPoint(glm::vec3 d)
{
    const float lift = std::max(d.y, 0.0f) + 0.16f;
    return glm::vec3(d.x, 0.0f, d.z) * (2.4f / lift);
}

}  // namespace

glm::vec3 blueSky(glm::vec3 d)
{
    const float cosSun = glm::dot(d, sun);
    glm::vec3 colour = clearSky(d, cosSun);

    // Clouds above the horizon only; they thin out into the haze near it.
    const float h = d.y;
    const float fadeIn = smoothstep(0.015f, 0.16f, h);
    if (fadeIn <= 0.0f)
        return colour;
    const float lift = h + 0.16f;
    const float footprint = 2.4f / (lift * lift) * facePixelAngle;
    const glm::vec3 p = cloudLayerPoint(d);
    const float field = cloudField(p, footprint);
    const float density = smoothstep(0.0f, 0.32f, field);
    if (density <= 0.0f)
        return colour;

    // Self-shadowing: how much cloud lies between this point and the sun.
    const glm::vec3 sunStep = glm::normalize(glm::vec3(sun.x, 0.0f, sun.z)) * 0.22f;
    const float blocked = std::max(cloudField(p + sunStep, footprint), 0.0f) +
                          0.7f * std::max(cloudField(p + sunStep * 2.5f, footprint), 0.0f);
    const float light = std::exp(-2.6f * blocked);
    const glm::vec3 lit(1.0f, 0.985f, 0.96f);
    const glm::vec3 shade(0.58f, 0.64f, 0.78f);
    glm::vec3 cloud = blend(shade, lit, 0.25f + 0.75f * light);
    // Thick cores are a little greyer.
    cloud *= 1.0f - 0.12f * smoothstep(0.3f, 0.8f, field);
    const float g = std::max(cosSun, 0.0f);
    cloud += glm::vec3(1.0f, 0.72f, 0.48f) * (0.30f * std::pow(g, 8.0f) * (1.0f - density * 0.7f));
    // Far clouds take on the haze.
    cloud = blend(cloud, glm::vec3(0.86f, 0.90f, 0.96f), 0.5f * std::exp(-h * 5.0f));
    return blend(colour, cloud, density * fadeIn * 0.96f);
}

// --- Deep space ----------------------------------------------------------

namespace {

const glm::vec3 galacticPole = glm::normalize(glm::vec3(0.35f, 0.82f, 0.45f));
constexpr float galacticBandWidth = 0.12f;

glm::vec3 palette(float t)
{
    const glm::vec3 magenta(0.92f, 0.20f, 0.64f);
    const glm::vec3 violet(0.48f, 0.24f, 0.96f);
    const glm::vec3 teal(0.06f, 0.78f, 0.78f);
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? blend(magenta, violet, smoothstep(0.0f, 0.5f, t))
                    : blend(violet, teal, smoothstep(0.5f, 1.0f, t));
}

const StarField& nightStars()
{
    static const StarField field = [] {
        StarField f;
        f.grid = 40.0f;
        f.chance = 0.24f;
        f.bandChance = 0.30f;
        f.bandPole = galacticPole;
        f.bandWidth = galacticBandWidth;
        f.pixelAngle = facePixelAngle;
        f.seed = 9001u;
        return f;
    }();
    return field;
}

}  // namespace

glm::vec3 nebulaSky(glm::vec3 d)
{
    const float band = bandWeight(d, galacticPole, galacticBandWidth);
    glm::vec3 colour = blend(glm::vec3(0.004f, 0.006f, 0.018f), glm::vec3(0.018f, 0.026f, 0.065f),
                             0.5f + 0.5f * fbm(d * 1.4f + glm::vec3(5.0f), 3, 701u));

    // Domain-warped clouds, brightest along a band around the sky.
    const glm::vec3 warp(fbm(d * 1.9f + glm::vec3(1.3f, 4.1f, 7.7f), 4, 702u),
                         fbm(d * 1.9f + glm::vec3(6.2f, 2.9f, 0.4f), 4, 703u),
                         fbm(d * 1.9f + glm::vec3(3.3f, 8.8f, 5.5f), 4, 704u));
    const glm::vec3 q = d * 2.3f + warp * 0.75f;
    const float cloud = fbm(q, 6, 705u);
    const float density = smoothstep(-0.15f, 0.7f, cloud + 0.6f * band - 0.1f);
    const float filaments = std::pow(ridgedFbm(q * 1.6f + glm::vec3(2.0f), 5, 706u), 3.0f);
    const float hue = 0.5f + 1.2f * fbm(d * 0.9f + warp * 0.4f + glm::vec3(11.0f), 3, 707u);
    const glm::vec3 tint = palette(hue);
    glm::vec3 glow = tint * (0.05f + 0.50f * density * density + 0.65f * filaments * smoothstep(0.0f, 0.6f, density));
    glow += glm::vec3(1.0f, 0.82f, 0.95f) * 0.22f * std::pow(density, 4.0f);

    // Dark dust lanes eat into the glow.
    const float dust = smoothstep(0.05f, 0.55f, fbm(q * 2.2f + glm::vec3(4.4f), 5, 708u));
    glow *= 1.0f - 0.8f * dust;
    colour += glow;

    // Unresolved starlight along the band.
    colour += glm::vec3(0.05f, 0.05f, 0.08f) * band * (0.6f + 0.4f * fbm(d * 7.0f, 4, 709u)) * (1.0f - 0.7f * dust);

    colour += starLight(d, nightStars()) * (1.0f - 0.6f * dust);
    return colour;
}

}  // namespace velmora::assetgen
