// Perlin-style gradient noise over an integer lattice with hashed gradients,
// and 2D value noise; see Noise.h.
#include "common/Noise.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace velmora::tools {

std::uint32_t hash32(std::uint32_t x)
{
    // A well-mixed 32-bit integer hash (lowbias32).
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

namespace {

constexpr std::uint32_t hashX = 0x8da6b343u;
constexpr std::uint32_t hashY = 0xd8163841u;
constexpr std::uint32_t hashZ = 0xcb1ab31fu;

}  // namespace

std::uint32_t hash3(int x, int y, int z, std::uint32_t seed)
{
    // Odd multipliers spread the coordinates over all bits before one
    // mixing round: about four times cheaper than hashing each in turn.
    const std::uint32_t mixed = static_cast<std::uint32_t>(x) * hashX ^ static_cast<std::uint32_t>(y) * hashY ^
                                static_cast<std::uint32_t>(z) * hashZ ^ hash32(seed);
    return hash32(mixed);
}

float unitHash(std::uint32_t h)
{
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

namespace {

// The twelve edge directions of a cube, four of them twice to make sixteen:
// evenly spread, cheap gradients picked by four hash bits.
constexpr float gradients[16][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                    {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                                    {1, 1, 0},  {-1, 1, 0},  {0, -1, 1}, {0, -1, -1}};

// The lattice hash with the coordinates' products precomputed per axis (see hash3).
float corner(std::uint32_t hx, std::uint32_t hy, std::uint32_t hz, float fx, float fy, float fz)
{
    const float* g = gradients[hash32(hx ^ hy ^ hz) >> 28];
    return g[0] * fx + g[1] * fy + g[2] * fz;
}

// floor() without the library call: the noise calls it millions of times.
int fastFloor(float v)
{
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// A fixed rotation between octaves (about a skew axis, ~37 degrees) so that
// the lattice axes of successive octaves never line up into a grid pattern.
const glm::mat3& octaveRotation()
{
    static const glm::mat3 rotation = [] {
        const glm::vec3 axis = glm::normalize(glm::vec3(0.54f, 0.71f, 0.45f));
        const float c = std::cos(0.65f);
        const float s = std::sin(0.65f);
        const float t = 1.0f - c;
        const float x = axis.x, y = axis.y, z = axis.z;
        return glm::mat3(t * x * x + c, t * x * y + s * z, t * x * z - s * y, t * x * y - s * z, t * y * y + c,
                         t * y * z + s * x, t * x * z + s * y, t * y * z - s * x, t * z * z + c);
    }();
    return rotation;
}

}  // namespace

float gradientNoise(glm::vec3 p, std::uint32_t seed)
{
    const int x = fastFloor(p.x), y = fastFloor(p.y), z = fastFloor(p.z);
    const float fx = p.x - static_cast<float>(x), fy = p.y - static_cast<float>(y), fz = p.z - static_cast<float>(z);
    const float u = fade(fx), v = fade(fy), w = fade(fz);

    // Same mixing as hash3, split per axis so each product is computed once.
    const std::uint32_t s = hash32(seed);
    const std::uint32_t x0 = static_cast<std::uint32_t>(x) * hashX ^ s,
                        x1 = static_cast<std::uint32_t>(x + 1) * hashX ^ s;
    const std::uint32_t y0 = static_cast<std::uint32_t>(y) * hashY, y1 = static_cast<std::uint32_t>(y + 1) * hashY;
    const std::uint32_t z0 = static_cast<std::uint32_t>(z) * hashZ, z1 = static_cast<std::uint32_t>(z + 1) * hashZ;

    const float c000 = corner(x0, y0, z0, fx, fy, fz);
    const float c100 = corner(x1, y0, z0, fx - 1, fy, fz);
    const float c010 = corner(x0, y1, z0, fx, fy - 1, fz);
    const float c110 = corner(x1, y1, z0, fx - 1, fy - 1, fz);
    const float c001 = corner(x0, y0, z1, fx, fy, fz - 1);
    const float c101 = corner(x1, y0, z1, fx - 1, fy, fz - 1);
    const float c011 = corner(x0, y1, z1, fx, fy - 1, fz - 1);
    const float c111 = corner(x1, y1, z1, fx - 1, fy - 1, fz - 1);

    const float x00 = lerp(c000, c100, u), x10 = lerp(c010, c110, u);
    const float x01 = lerp(c001, c101, u), x11 = lerp(c011, c111, u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

float fbm(glm::vec3 p, int octaves, std::uint32_t seed, float gain, float footprint)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        const float x = frequency * footprint;
        const float keep = x <= 0.25f ? 1.0f : x >= 0.5f ? 0.0f : 1.0f - fade((x - 0.25f) * 4.0f);
        if (keep > 0.0f)
            sum += keep * amplitude * gradientNoise(p, seed + static_cast<std::uint32_t>(i) * 1013u);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
        p = octaveRotation() * p * 2.0f;
    }
    // Gradient noise rarely leaves [-0.7, 0.7]; stretch the sum to about [-1, 1].
    return sum / norm * 1.4f;
}

float turbulence(glm::vec3 p, int octaves, std::uint32_t seed, float gain, float footprint)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        const float x = frequency * footprint;
        // A filtered-out octave of |noise| averages to about 0.3, not 0.
        const float keep = x <= 0.25f ? 1.0f : x >= 0.5f ? 0.0f : 1.0f - fade((x - 0.25f) * 4.0f);
        const float n = keep > 0.0f ? std::abs(gradientNoise(p, seed + static_cast<std::uint32_t>(i) * 4099u)) : 0.0f;
        sum += amplitude * (keep * n * 1.4f + (1.0f - keep) * 0.3f);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
        p = octaveRotation() * p * 2.0f;
    }
    return sum / norm;
}

float ridgedFbm(glm::vec3 p, int octaves, std::uint32_t seed, float gain)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        const float r = 1.0f - std::abs(gradientNoise(p, seed + static_cast<std::uint32_t>(i) * 7919u) * 1.4f);
        sum += amplitude * r * r;
        norm += amplitude;
        amplitude *= gain;
        p = octaveRotation() * p * 2.0f;
    }
    return sum / norm;
}

std::uint32_t hash2(int x, int y, std::uint32_t seed)
{
    // Two rounds of multiply-xorshift: enough that neighbouring lattice
    // points look unrelated.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    return h ^ (h >> 16);
}

float hash01(int x, int y, std::uint32_t seed)
{
    return static_cast<float>(hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(glm::vec2 p, std::uint32_t seed)
{
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = p.x - fx;
    const float ty = p.y - fy;
    // Quintic fade: continuous slope across cells, so no grid creases.
    const float sx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
    const float sy = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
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
        sum += weight * valueNoise(p, seed + static_cast<std::uint32_t>(octave) * 7919u);
        total += weight;
        // A slight rotation-free offset per octave keeps lattice points from
        // lining up between octaves.
        p = p * 2.0f + glm::vec2(17.31f, 9.87f);
        weight *= 0.5f;
    }
    return sum / total;
}

}  // namespace velmora::tools
