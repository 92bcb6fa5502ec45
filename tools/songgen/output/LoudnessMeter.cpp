// Integrated loudness via libebur128.
#include "songgen/output/LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora::songgen {

// Measures the integrated loudness of a whole stereo mix by feeding it to libebur128 in
// interleaved blocks and then asking once for the overall result. The library state lives only for
// the call, so separate measurements share nothing. A library failure or a result that is not
// finite becomes an exception, so a returned value can be used in arithmetic directly.
double LoudnessMeter::integratedLufs(const StereoBuffer& mix, double sampleRate)
{
    using State = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;
    State state(ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I),
                [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state)
        throw std::runtime_error("cannot initialise the loudness meter");

    constexpr std::size_t chunk = 16384;
    std::vector<float> interleaved(chunk * 2);
    for (std::size_t start = 0; start < mix.frames(); start += chunk) {
        const std::size_t count = std::min(chunk, mix.frames() - start);
        for (std::size_t i = 0; i < count; ++i) {
            interleaved[2 * i] = mix.left[start + i];
            interleaved[2 * i + 1] = mix.right[start + i];
        }
        if (ebur128_add_frames_float(state.get(), interleaved.data(), count) != EBUR128_SUCCESS)
            throw std::runtime_error("loudness meter rejected the audio");
    }
    double lufs = 0.0;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS)
        throw std::runtime_error("cannot measure the loudness");
    // The library reports negative infinity when no block passes its gate, which is also what an
    // empty mix gives.
    if (!std::isfinite(lufs))
        throw std::runtime_error("the mix is silent");
    return lufs;
}

}  // namespace velmora::songgen
