// Piecewise-linear control curve over sample positions.
#include "songgen/dsp/Automation.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::songgen {

// Keeps a list of points sorted by position and reads a value between them by binary search. add
// rejects a position that goes backwards, and the search in valueAt relies on that order.
void Automation::add(std::int64_t sample, float value)
{
    if (!points_.empty() && sample < points_.back().first)
        throw std::invalid_argument("automation points out of order");
    points_.emplace_back(sample, value);
}

float Automation::valueAt(std::int64_t sample) const
{
    if (points_.empty())
        return 1.0f;
    // Finds the first point strictly after the sample, so at two points sharing a position the
    // later one wins and span is never zero.
    const auto after = std::upper_bound(points_.begin(), points_.end(), sample,
                                        [](std::int64_t s, const auto& point) { return s < point.first; });
    if (after == points_.begin())
        return points_.front().second;
    if (after == points_.end())
        return points_.back().second;
    const auto before = after - 1;
    const double span = static_cast<double>(after->first - before->first);
    const double x = static_cast<double>(sample - before->first) / span;
    return static_cast<float>(before->second + (after->second - before->second) * x);
}

}  // namespace velmora::songgen
