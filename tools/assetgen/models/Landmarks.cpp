// Candy on the ground; see Landmarks.h.
#include "assetgen/models/Landmarks.h"

#include "assetgen/models/Lathe.h"
#include "assetgen/models/MapLayout.h"
#include "common/Noise.h"
#include "common/Random.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace velmora::assetgen {

using namespace tools;

namespace {

const std::array<std::string, 6> candyColours{"candy_pink",  "candy_mint",  "candy_lemon",
                                              "candy_lilac", "candy_peach", "candy_sky"};

// The big mounds, set by hand in the valleys between the hills where they
// frame the arena from every side, each clear of the camera's flight.
struct Mound {
    glm::vec2 centre;
    float radius;
    float height;
    const char* material;
};

constexpr Mound mounds[] = {
    {{-72.0f, 38.0f}, 11.0f, 17.0f, "candy_pink"},  {{68.0f, 42.0f}, 9.0f, 14.0f, "candy_lemon"},
    {{96.0f, -38.0f}, 13.0f, 21.0f, "candy_lilac"}, {{-43.0f, -112.0f}, 11.0f, 17.0f, "candy_mint"},
    {{6.0f, 104.0f}, 8.0f, 12.5f, "candy_peach"},   {{-118.0f, -92.0f}, 17.0f, 27.0f, "candy_sky"},
    {{116.0f, 79.0f}, 15.0f, 24.0f, "candy_pink"},  {{-87.0f, 104.0f}, 14.0f, 22.0f, "candy_lemon"},
    {{150.0f, -88.0f}, 16.0f, 25.0f, "candy_mint"}, {{40.0f, -150.0f}, 13.0f, 20.0f, "candy_peach"},
};

// A gumdrop's silhouette, radius and height as fractions: a slightly flared
// foot, straight-ish shoulders and a round top.
constexpr ProfileRing gumdropProfile[] = {{1.0f, 0.0f},  {0.95f, 0.3f},  {0.88f, 0.55f}, {0.77f, 0.74f},
                                          {0.6f, 0.88f}, {0.36f, 0.97f}, {0.0f, 1.0f}};

LatheShape gumdrop(float radius, float height, const std::string& material, int segments, float phase)
{
    LatheShape shape;
    for (const ProfileRing& ring : gumdropProfile)
        shape.profile.push_back({ring.radius * radius, ring.height * height});
    shape.materials = {material};
    shape.segments = segments;
    shape.phase = phase;
    return shape;
}

// A piece of candy as the lathe shapes it is made of, all standing on one base.
using Piece = std::vector<LatheShape>;

// How tall a piece stands above its base, read off its shapes.
float heightOf(const Piece& piece)
{
    float top = 0.0f;
    for (const LatheShape& shape : piece)
        for (const ProfileRing& ring : shape.profile)
            top = std::max(top, ring.height);
    return top;
}

// A stick with a striped ball on top; bands alternate colour and cream.
Piece lollipopTree(float stick, float crown, const std::string& colour, float phase)
{
    Piece piece{{{{0.3f, 0.0f}, {0.26f, stick}}, {"candy_cream"}, 6, phase}};
    LatheShape ball;
    const int rings = 6;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = glm::pi<float>() * static_cast<float>(rings - ring) / rings;
        ball.profile.push_back({crown * std::sin(polar), stick + crown * (0.85f + std::cos(polar))});
        if (ring < rings)
            ball.materials.push_back(ring % 2 == 0 ? colour : "candy_cream");
    }
    ball.segments = 8;
    ball.phase = phase;
    piece.push_back(ball);
    return piece;
}

// Three mint tiers, each with a frosting rim, on a chocolate trunk.
Piece candyPine(float size, float phase)
{
    Piece piece{{{{0.45f * size, 0.0f}, {0.4f * size, 1.6f * size}}, {"candy_cocoa"}, 6, phase}};
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        const float bottom = size * (1.2f + 1.5f * t);
        const float radius = size * (2.4f - 0.55f * t);
        const float height = size * (2.6f - 0.3f * t);
        LatheShape shape;
        shape.profile = {
            {0.0f, bottom}, {radius, bottom}, {radius * 0.86f, bottom + 0.35f * size}, {0.0f, bottom + height}};
        shape.materials = {"candy_mint", "candy_cream", "candy_mint"};
        shape.segments = 9;
        shape.phase = phase + 0.4f * t;
        piece.push_back(shape);
    }
    return piece;
}

// Candy corn: lemon foot, peach middle, cream tip.
LatheShape candyCorn(float radius, float height, float phase)
{
    LatheShape shape;
    shape.profile = {{radius, 0.0f},
                     {radius * 0.9f, 0.2f * height},
                     {radius * 0.74f, 0.4f * height},
                     {radius * 0.56f, 0.6f * height},
                     {radius * 0.34f, 0.8f * height},
                     {radius * 0.12f, 0.96f * height},
                     {0.0f, height}};
    shape.materials = {"candy_lemon", "candy_lemon", "candy_peach", "candy_peach", "candy_cream", "candy_cream"};
    shape.segments = 10;
    shape.phase = phase;
    return shape;
}

// The lowest point of the ground under a footprint, sunk a little so nothing
// floats where the ground falls away between facets.
float groundUnder(const Terrain& terrain, glm::vec2 centre, float radius)
{
    float lowest = terrain.surfaceHeight(centre);
    for (int k = 0; k < 8; ++k) {
        const float angle = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
        lowest = std::min(lowest, terrain.surfaceHeight(centre + radius * glm::vec2(std::cos(angle), std::sin(angle))));
    }
    return lowest - 0.3f - 0.04f * radius;
}

// Footprints already taken, so scattered pieces neither overlap each other
// nor the mounds.
class Footprints {
public:
    bool isFree(glm::vec2 centre, float radius) const
    {
        for (const auto& [other, otherRadius] : taken_)
            if (glm::length(centre - other) < radius + otherRadius + 1.5f)
                return false;
        return true;
    }
    void take(glm::vec2 centre, float radius) { taken_.push_back({centre, radius}); }

private:
    std::vector<std::pair<glm::vec2, float>> taken_;
};

enum class Kind { Gumdrop, Lollipop, Pine, Corn };

struct ScatterRule {
    Kind kind;
    int count;
    float nearest;  // distance from the arena's edge
    float farthest;
    float minRadius;
    float maxRadius;
};

// Small pieces near the plaza, bigger ones further out; nothing closer to the
// arena than the plaza's edge plus the piece's own size.
constexpr ScatterRule scatter[] = {
    {Kind::Gumdrop, 34, 16.0f, 150.0f, 1.6f, 4.2f},
    {Kind::Lollipop, 16, 18.0f, 120.0f, 2.2f, 3.4f},
    {Kind::Pine, 14, 20.0f, 140.0f, 0.9f, 1.5f},
    {Kind::Corn, 10, 18.0f, 120.0f, 1.6f, 2.6f},
};

Piece makePiece(Kind kind, float size, Random& random)
{
    const float phase = random.uniform(0.0f, glm::two_pi<float>());
    const std::string& colour = candyColours[static_cast<std::size_t>(random.below(6))];
    switch (kind) {
    case Kind::Gumdrop: return {gumdrop(size, size * random.uniform(1.35f, 1.7f), colour, 9, phase)};
    case Kind::Lollipop: return lollipopTree(size * random.uniform(2.2f, 3.0f), size, colour, phase);
    case Kind::Pine: return candyPine(size, phase);
    case Kind::Corn: return {candyCorn(size, size * random.uniform(3.0f, 4.2f), phase)};
    }
    return {};
}

// The footprint a piece of `size` covers on the ground: a pine's lowest tier
// reaches out 2.4 times its size, everything else about its size.
float footprint(Kind kind, float size)
{
    return kind == Kind::Pine ? 2.4f * size : size;
}

}  // namespace

void addLandmarks(Mesh& mesh, const Terrain& terrain, const FlightClearance& clearance)
{
    Footprints taken;
    for (const Mound& mound : mounds) {
        // The mounds are placed clear of the flight. Should a shot come to
        // pass lower over one, it shrinks, keeping its shape, until the camera
        // clears it; one too small to read as a mound any more is left out.
        for (int tenths = 10; tenths >= 5; --tenths) {
            const float scale = 0.1f * static_cast<float>(tenths);
            const float radius = scale * mound.radius;
            const float height = scale * mound.height;
            const glm::vec3 base(mound.centre.x, groundUnder(terrain, mound.centre, radius), mound.centre.y);
            if (base.y + height > clearance.headroom(mound.centre, radius))
                continue;
            addLathe(mesh, base, gumdrop(radius, height, mound.material, 14, 0.37f * mound.radius));
            taken.take(mound.centre, radius);
            break;
        }
    }

    Random random(0x5EED6D0Du);
    for (const ScatterRule& rule : scatter) {
        for (int placed = 0, tries = 0; placed < rule.count && tries < 4000; ++tries) {
            // Uniform in angle, denser towards the arena where the camera looks.
            const float angle = random.uniform(0.0f, glm::two_pi<float>());
            const float reach = random.uniform(0.0f, 1.0f);
            const float distance = rule.nearest + (rule.farthest - rule.nearest) * reach * reach;
            const float size = random.uniform(rule.minRadius, rule.maxRadius);
            const float radius = footprint(rule.kind, size);
            const glm::vec2 centre = glm::vec2(std::cos(angle), std::sin(angle)) * (map::arenaHalf + distance);
            const bool clearOfPlaza = map::squareDistance(centre) > map::plazaWidth + 2.0f + radius;
            const bool onGround = std::max(std::abs(centre.x), std::abs(centre.y)) < map::groundHalf - 10.0f;
            if (!clearOfPlaza || !onGround || !taken.isFree(centre, radius))
                continue;
            // Made before it is judged: a piece left out of the flight's way
            // draws the same numbers as one set down, so the tries after it
            // land where they would have.
            const Piece piece = makePiece(rule.kind, size, random);
            const glm::vec3 base(centre.x, groundUnder(terrain, centre, radius), centre.y);
            if (base.y + heightOf(piece) > clearance.headroom(centre, radius))
                continue;
            taken.take(centre, radius);
            for (const LatheShape& shape : piece)
                addLathe(mesh, base, shape);
            ++placed;
        }
    }
}

}  // namespace velmora::assetgen
