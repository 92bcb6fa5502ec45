// Hash, value noise and SplitMix64; see Noise.h.
#include "meshgen/Noise.h"

#include <cmath>

namespace velmora::meshgen {

std::uint32_t hash2(int x, int y, std::uint32_t seed)
{
    // Two rounds of multiply-xorshift: enough that neighbouring lattice
    // points look unrelated.
    std::uint32_t h = seed * 0x9E3779B9u;
    // The unsigned cast makes negative coordinates wrap in a defined way. x is scrambled before y
    // enters, so swapping the two coordinates gives an unrelated hash.
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    return h ^ (h >> 16);
}

float hash01(int x, int y, std::uint32_t seed)
{
    // Keeps the top 24 bits, which a float holds exactly; converting all 32 could round up to 1.0
    // and break the half-open range.
    return static_cast<float>(hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(glm::vec2 p, std::uint32_t seed)
{
    // floor rather than a plain cast, so cells continue evenly below zero: -0.25 falls in cell -1
    // with fraction 0.75, where truncation would give cell 0 and fraction -0.25.
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = p.x - fx;
    const float ty = p.y - fy;
    // Quintic fade: continuous slope across cells, so no grid creases.
    const float sx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
    const float sy = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
    // Neighbouring cells hash the same lattice points along their common edge, so the noise is
    // continuous there.
    const float a = hash01(ix, iy, seed);
    const float b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed);
    const float d = hash01(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * sx;
    const float bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

float fbm(glm::vec2 p, int octaves, std::uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave has its own seed, so the layers are not scaled copies of one pattern.
        sum += weight * valueNoise(p, seed + static_cast<std::uint32_t>(octave) * 7919u);
        total += weight;
        // A slight rotation-free offset per octave keeps lattice points from
        // lining up between octaves.
        p = p * 2.0f + glm::vec2(17.31f, 9.87f);
        weight *= 0.5f;
    }
    // Dividing by the weights used restores the range: three octaves total 0.5 + 0.25 + 0.125 =
    // 0.875. octaves must be at least 1, or this is 0 / 0.
    return sum / total;
}

Random::Random(std::uint64_t seed) : state_(seed) {}

std::uint64_t Random::next()
{
    // Only this addition changes the state; the scrambling below shapes the output alone. Every
    // draw takes one step, so an extra call shifts all later values of the same generator.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::uniform(float lo, float hi)
{
    const float unit = static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

int Random::below(int count)
{
    // The remainder lies in 0 to count - 1, so a draw of 10 with count 4 gives 2. count must be
    // positive, as zero would divide by zero.
    return static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

}  // namespace velmora::meshgen
