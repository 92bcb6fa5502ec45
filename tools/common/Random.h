// A small seeded random source (SplitMix64). Written out here rather than
// taken from <random>, whose distributions differ between standard libraries,
// so the numbers (and with them every generated asset's bytes) never depend
// on the library's version.
#pragma once

#include <cstdint>

namespace velmora::tools {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1) with 24 bits, exactly representable as a float.
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

    float uniform(float lo, float hi) { return lo + (hi - lo) * unit(); }

    // Uniform in [-1, 1): white noise.
    float bipolar() { return unit() * 2.0f - 1.0f; }

    // An integer in [0, count).
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }

    // Combines two numbers into a well-spread seed (track and note index, ...).
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b)
    {
        Random r(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull));
        return r.next();
    }

private:
    std::uint64_t state_;
};

}  // namespace velmora::tools
