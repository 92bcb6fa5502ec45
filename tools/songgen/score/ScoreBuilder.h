// Turns a song's sections and clips into a sample-accurate score: loops each
// clip's pattern over its span, applies gain ramps and transposition, and
// builds the per-track filter sweeps.
#pragma once

#include "songgen/score/Arrangement.h"
#include "songgen/score/Score.h"

namespace velmora::songgen {

class ScoreBuilder {
public:
    // Throws std::invalid_argument for an inconsistent song (sections out of
    // order, unknown pattern...).
    static Score build(const Song& song);

private:
    static void validate(const Song& song);
    static void addClip(const Song& song, const Clip& clip, double sectionStart, double sectionEnd, Score& score);
    static void addSweeps(const Song& song, const Section& section, double sectionEnd, Score& score);
};

}  // namespace velmora::songgen
