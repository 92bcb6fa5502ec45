// Timing GPU work on the wall clock: glFinish before and after, so the figure
// is what the frame really waits for (timer queries misreport on software
// rasterisers and slow large targets down there).
#pragma once

#include "render/GlHandle.h"

#include <glad/gl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace velmora::bench {

using WallClock = std::chrono::steady_clock;

// Milliseconds `work` takes, GPU included.
inline double timed(const std::function<void()>& work)
{
    glFinish();
    const auto start = WallClock::now();
    work();
    glFinish();
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

// How many times the fragment stage ran during `work` (a pipeline
// statistics query: OpenGL 4.6, or the extension before it), or -1 where the
// driver has no such query.
inline double fragmentShaderRuns(const std::function<void()>& work)
{
    constexpr GLenum fragmentShaderInvocations = 0x82F4;
    const GlQuery query = makeQuery();
    while (glGetError() != GL_NO_ERROR) {
    }
    glBeginQuery(fragmentShaderInvocations, query.id());
    if (glGetError() != GL_NO_ERROR) {
        return -1.0;
    }
    work();
    glEndQuery(fragmentShaderInvocations);
    GLuint64 runs = 0;
    glGetQueryObjectui64v(query.id(), GL_QUERY_RESULT, &runs);
    return static_cast<double>(runs);
}

inline double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace velmora::bench
