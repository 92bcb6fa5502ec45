// Integer hashing and lattice noise. Everything a generator paints is a pure
// function of a position and a seed (no global random state, no std
// distributions, whose results differ between standard libraries), so the
// assets are the same bytes on every run and on any number of threads.
//
// Two families live here: 3D gradient noise with its fractal sums (skies,
// stars, the force field and the void) and 2D value noise (the models'
// painted textures and the landscape). Each keeps its own lattice hash:
// the assets' bytes depend on both.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace velmora::tools {

std::uint32_t hash32(std::uint32_t x);
std::uint32_t hash3(int x, int y, int z, std::uint32_t seed);

// Uniform in [0, 1).
float unitHash(std::uint32_t h);

// Gradient noise, roughly in [-1, 1], smooth (C2) everywhere.
float gradientNoise(glm::vec3 p, std::uint32_t seed);

// Fractal sum of `octaves` layers, each twice the frequency and `gain` times
// the amplitude of the one before, rotated so the lattice does not line up;
// normalised to roughly [-1, 1]. `footprint` is the size of one pixel in
// units of p: octaves finer than about two pixels fade out instead of aliasing.
float fbm(glm::vec3 p, int octaves, std::uint32_t seed, float gain = 0.5f, float footprint = 0.0f);

// Sum of |noise| ("turbulence"), roughly in [0, 1]: billows with creases,
// the cauliflower look of cumulus tops.
float turbulence(glm::vec3 p, int octaves, std::uint32_t seed, float gain = 0.5f, float footprint = 0.0f);

// Sharp-crested filaments in [0, 1]: 1 on the noise's zero set.
float ridgedFbm(glm::vec3 p, int octaves, std::uint32_t seed, float gain = 0.5f);

// A well-mixed 32-bit hash of a 2D lattice point and a seed.
std::uint32_t hash2(int x, int y, std::uint32_t seed);

// hash2 mapped to [0, 1).
float hash01(int x, int y, std::uint32_t seed);

// Smoothly interpolated 2D lattice noise in [0, 1], one lattice cell per unit.
float valueNoise(glm::vec2 p, std::uint32_t seed);

// Sum of octaves of valueNoise (each twice the frequency, half the weight),
// normalised back to [0, 1].
float fbm(glm::vec2 p, int octaves, std::uint32_t seed);

}  // namespace velmora::tools
