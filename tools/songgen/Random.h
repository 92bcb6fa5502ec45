// Small seeded random source (SplitMix64) for noise and per-note variation.
// Written out here rather than taken from <random> so that the numbers, and
// with them the song's bytes, never depend on the standard library's version.
#pragma once

#include <cstdint>

namespace velmora::songgen {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t nextU64()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1) with 24 bits, exactly representable as float.
    float uniform() { return static_cast<float>(nextU64() >> 40) * (1.0f / 16777216.0f); }

    // Uniform in [-1, 1): white noise.
    float bipolar() { return uniform() * 2.0f - 1.0f; }

    // Combines two numbers into a well-spread seed (track index, note index...).
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b)
    {
        Random r(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull));
        return r.nextU64();
    }

private:
    std::uint64_t state_;
};

}  // namespace velmora::songgen
