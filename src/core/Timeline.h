// The song's scripted moments. Every event fires in the one update that
// crosses its threshold: the previous position at or before it, the current
// one past it. An update that lands exactly on a threshold fires nothing; the
// next one fires it. (Kept in double: narrowed to float, a previous position
// of exactly 0.745 or 0.97 rounds up past its threshold and the event would
// never fire, as happens to a capture's frame at 60 frames a second.)
#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace velmora {

// What one update's timeline rules decided.
struct TimelineStep {
    bool spotLightsOn;   // the flag after the rules
    int fountainBursts;  // bursts to fire this update, 0 to 4
};

// Applies the rules in their order to the pair (`previous`, the last update's
// position; `current`) with the flag as it stood.
TimelineStep runTimeline(double previous, double current, bool spotLightsOnBefore);

// One fountain of a burst: where it rises and the velocity it adds, up and
// away from the arena (just beyond its four vertical edges, at floor height).
struct Fountain {
    glm::vec3 position;
    glm::vec3 velocityOffset;
};
inline constexpr std::array<Fountain, 4> fountains{{
    {{31.0f, -25.0f, 31.0f}, {5.0f, 55.0f, 5.0f}},
    {{-31.0f, -25.0f, 31.0f}, {-5.0f, 55.0f, 5.0f}},
    {{31.0f, -25.0f, -31.0f}, {5.0f, 55.0f, -5.0f}},
    {{-31.0f, -25.0f, -31.0f}, {-5.0f, 55.0f, -5.0f}},
}};
inline constexpr int fountainParticleCount = 1024;

// The "level" that drives the bricks' arrival: 0 before they appear, then one
// step per 1/450 of the song (400 at its end).
int brickLevel(double songPosition);

// From the level after this one every brick sits in its cell, whole: in the
// vertex stages' brick arrival (shader/include/brick_arrival.glsl) the last
// brick starts at level 8.8 and takes 3 levels to land.
inline constexpr int bricksArrivedLevel = 11;
inline constexpr glm::vec3 fountainColour{3.0f, 3.0f, 3.0f};

}  // namespace velmora
