// Deterministic randomness for the generator: an integer hash, 2D value noise
// with its fractal sum, and a small seeded generator. Everything is our own
// arithmetic (no std distributions, whose results differ between standard
// libraries), so the same build writes the same bytes on every run.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace velmora::meshgen {

// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t hash2(int x, int y, std::uint32_t seed);

// hash2 mapped to [0, 1).
float hash01(int x, int y, std::uint32_t seed);

// Smoothly interpolated lattice noise in [0, 1], one lattice cell per unit.
float valueNoise(glm::vec2 p, std::uint32_t seed);

// Sum of octaves of valueNoise (each twice the frequency, half the weight),
// normalised back to [0, 1].
float fbm(glm::vec2 p, int octaves, std::uint32_t seed);

// SplitMix64: tiny, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t next();
    float uniform(float lo, float hi);
    int below(int count);

private:
    std::uint64_t state_;
};

}  // namespace velmora::meshgen
