// Timing GPU work on the wall clock: glFinish before and after, so the figure
// is what the frame really waits for (timer queries misreport on software
// rasterisers and slow large targets down there).
#pragma once

#include <glad/gl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace velmora::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds `work` takes, GPU included.
inline double timed(const std::function<void()>& work)
{
    glFinish();
    const auto start = Clock::now();
    work();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace velmora::bench
