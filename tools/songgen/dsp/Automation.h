// Piecewise-linear control curve over sample positions (filter sweeps).
// Two points at the same position make a step, which is how a sweep can end
// high at the end of a build and start fresh on the drop.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::songgen {

class Automation {
public:
    // Points must be added in non-decreasing position order.
    void add(std::int64_t sample, float value);

    // 1.0 (neutral) when the curve is empty; held flat before the first and
    // after the last point.
    float valueAt(std::int64_t sample) const;

private:
    std::vector<std::pair<std::int64_t, float>> points_;
};

}  // namespace velmora::songgen
