// Renders all notes of one track into a buffer.
#include "songgen/render/TrackRenderer.h"

#include "common/Random.h"

#include <algorithm>

namespace velmora::songgen {

namespace {
constexpr std::int64_t controlInterval = 32;
// A voice that has not finished this long after its note-off is a patch
// error; stopping it keeps a mistake from costing minutes of rendering.
constexpr double maxTailSeconds = 12.0;
}  // namespace

void TrackRenderer::render(Track track, const TrackScore& score, StereoBuffer& out) const
{
    const auto total = static_cast<std::int64_t>(out.frames());
    const auto maxTail = static_cast<std::int64_t>(maxTailSeconds * cdSampleRate);
    const auto trackIndex = static_cast<std::uint64_t>(track);
    for (std::size_t i = 0; i < score.notes.size(); ++i) {
        const NoteEvent& note = score.notes[i];
        auto voice = bank_.makeVoice(track, note, tools::Random::mix(trackIndex + 1, i));
        const std::int64_t noteOff = note.start + note.length;
        const std::int64_t stop = std::min(total, noteOff + maxTail);
        for (std::int64_t n = note.start; n < stop; ++n) {
            if (n == noteOff)
                voice->release();
            if ((n - note.start) % controlInterval == 0)
                voice->setBrightness(score.brightness.valueAt(n));
            if (voice->finished())
                break;
            const StereoFrame frame = voice->next();
            out.left[static_cast<std::size_t>(n)] += frame.left;
            out.right[static_cast<std::size_t>(n)] += frame.right;
        }
    }
}

}  // namespace velmora::songgen
