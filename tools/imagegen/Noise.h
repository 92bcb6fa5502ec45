// Integer hashing and 3D gradient noise. Everything the images show is a pure
// function of a position and a seed (no global random state), so pictures are
// the same on every run and can be computed on any number of threads.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace velmora::imagegen {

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

}  // namespace velmora::imagegen
