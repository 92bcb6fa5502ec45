// Glazed candy-ceramic for the brick: a warm ivory glaze (light and neutral,
// so the renderer's tint carries the colour) with a faint quilted-diamond
// relief and pearl dots, an engraved inset outline, and a bright rim along
// every edge and chamfer. The specular map follows the same shapes: glossy
// glaze, duller grooves, brightest edges.
#include "assetgen/models/BrickTexture.h"

#include "assetgen/models/BrickLayout.h"
#include "common/Noise.h"
#include "common/Shaping.h"

#include <cmath>

namespace velmora::assetgen {

using namespace tools;

namespace {

using brick::chamfer;
using brick::halfExtents;

constexpr glm::vec3 glaze{0.925f, 0.900f, 0.865f};
constexpr glm::vec3 rim{0.995f, 0.985f, 0.965f};
constexpr float grooveInset = 0.42f;
constexpr float diamondPeriod = 0.625f;  // eight diamonds across the top face

// Where a layout point lies on the brick: a face-local coordinate (x along the
// face, y up the side or across the top) and the face's half size.
struct FacePoint {
    glm::vec2 local{0.0f};
    glm::vec2 halfSize{0.0f};
    bool onFace = false;  // false in the cross's empty corners
};

FacePoint locate(glm::vec2 layout)
{
    const float u = std::abs(layout.x);
    const float v = std::abs(layout.y);
    const float top = halfExtents.x;
    if (u <= top && v <= top)
        return {layout, {top, top}, true};
    if (v <= top)
        return {{layout.y, halfExtents.y - (u - top)}, {top, halfExtents.y}, true};
    if (u <= top)
        return {{layout.x, halfExtents.y - (v - top)}, {top, halfExtents.y}, true};
    return {};
}

struct Shade {
    glm::vec3 colour;
    float gloss;
};

// The quilted relief inside the groove: lines along both diagonals with a
// pearl where they cross; cells alternate a whisper of warmth.
Shade panel(glm::vec2 local, float soft)
{
    const glm::vec2 d = glm::vec2(local.x + local.y, local.x - local.y) / (diamondPeriod * 1.41421356f);
    const float lineA = tri(d.x) * diamondPeriod * 0.5f;  // distance to the nearest line
    const float lineB = tri(d.y) * diamondPeriod * 0.5f;
    const float line = std::max(band(lineA, 0.018f, soft), band(lineB, 0.018f, soft));
    const glm::vec2 cell = glm::floor(d + glm::vec2(0.5f));
    const bool warmCell = static_cast<int>(cell.x + cell.y) % 2 == 0;
    const float pearlDistance = glm::length(glm::vec2(lineA, lineB));
    const float pearl = band(pearlDistance, 0.045f, soft);

    glm::vec3 colour = glaze * (warmCell ? glm::vec3(1.0f, 0.992f, 0.975f) : glm::vec3(0.985f, 0.99f, 1.0f));
    colour = blend(colour, colour * 0.93f, line);
    colour = blend(colour, rim, pearl * 0.85f);
    return {colour, 0.62f - 0.14f * line + 0.3f * pearl};
}

Shade shadeFace(const FacePoint& face, glm::vec2 layout, float soft)
{
    const glm::vec2 fromEdge = face.halfSize - glm::abs(face.local);
    const float edge = std::min(fromEdge.x, fromEdge.y);

    // Chamfer and the band just inside it: a bright, glossy rim.
    if (edge < chamfer)
        return {blend(rim, glm::vec3(1.0f), 0.5f - 0.5f * edge / chamfer), 0.95f};

    Shade shade = panel(face.local, soft);

    // Engraved inset outline: a narrow groove with a soft shadow on its outer
    // side and a lit lip on its inner side.
    const float outline = roundedBox(face.local, face.halfSize - glm::vec2(grooveInset), 0.28f);
    const float groove = band(outline, 0.018f, soft);
    const float shadow = band(outline - 0.04f, 0.03f, 0.03f);
    const float lip = band(outline + 0.045f, 0.02f, soft);
    const float border = smoothstep(-0.02f, 0.02f, outline);  // the band between groove and chamfer
    shade.colour = blend(shade.colour, glaze * 1.03f, border);
    shade.colour = blend(shade.colour, rim, smoothstep(grooveInset - 0.05f, chamfer, edge) * 0.8f);
    shade.colour = blend(shade.colour, glaze * 0.9f, shadow * 0.6f);
    shade.colour = blend(shade.colour, glaze * 0.8f, groove);
    shade.colour = blend(shade.colour, rim, lip * 0.6f);
    shade.gloss += (0.8f - shade.gloss) * border;
    shade.gloss = shade.gloss * (1.0f - groove) + 0.25f * groove;

    // A soft dome of light towards the face's middle, as on a glossy bulge.
    const glm::vec2 n = face.local / face.halfSize;
    shade.colour *= 1.0f + 0.05f * (1.0f - std::min(1.0f, glm::dot(n, n)));

    // Glaze mottling, in brick units so every face has the same grain.
    const float mottle = fbm(layout * 1.6f, 4, 101u) - 0.5f;
    const float grain = fbm(layout * 14.0f, 2, 202u) - 0.5f;
    shade.colour *= 1.0f + 0.07f * mottle + 0.03f * grain;
    const float pearl = fbm(layout * 0.7f + glm::vec2(5.0f), 2, 303u) - 0.5f;
    shade.colour *= glm::vec3(1.0f + 0.05f * pearl, 1.0f, 1.0f - 0.05f * pearl);  // pearlescent drift
    shade.gloss *= 1.0f + 0.35f * mottle;
    return shade;
}

}  // namespace

BrickTextures paintBrickTextures(int size)
{
    Image diffuse(size, size);
    Image specular(size, size);
    glm::vec3 sum(0.0f);
    const float soft = 2.0f * brick::layoutHalfSpan / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 layout = brick::uvToLayout(diffuse.uvAt(x, y));
            const FacePoint face = locate(layout);
            const Shade shade = face.onFace ? shadeFace(face, layout, soft) : Shade{rim, 0.9f};
            diffuse.set(x, y, shade.colour);
            specular.set(x, y, glm::vec3(shade.gloss));
            sum += glm::clamp(shade.colour, 0.0f, 1.0f);
        }
    }
    const glm::vec3 average = sum / static_cast<float>(size * size);
    return {std::move(diffuse), std::move(specular), average};
}

}  // namespace velmora::assetgen
