// The vocabulary of a song as data: tracks, patterns placed in sections,
// filter sweeps, and the song's tempo, length and fades.
// A section plays its clips from its own first beat, so a section that starts
// half-way through a bar (to land on a staged moment) still begins its
// patterns on their downbeat; the bar before it is simply cut short.
#pragma once

#include "songgen/score/Tempo.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora::songgen {

enum class Track { Kick, Boom, Clap, Snare, ClosedHat, OpenHat, Crash, Bass, Pad, Arp, Lead, Bell, Riser };
constexpr std::size_t trackCount = 13;

std::string_view trackName(Track track);

// One pattern played (looped) on one track for some span of a section.
struct Clip {
    Track track;
    std::string_view pattern;
    float gainFrom = 1.0f;  // velocity scale at the start of the clip ...
    float gainTo = 1.0f;    // ... and at its end (crescendos, fade-outs)
    double offset = 0.0;    // beats from the section start; negative: from its end
    double length = 0.0;    // beats; 0 = until the section ends
    int transpose = 0;      // semitones
    bool once = false;      // play the pattern one time instead of looping
};

// Filter automation of one track across a section (1.0 = the patch as is).
struct Sweep {
    Track track;
    float from = 1.0f;
    float to = 1.0f;
};

struct Section {
    std::string_view name;
    double startBeat = 0.0;
    double stagedAt = -1.0;  // fraction of the song the demo stages here, or -1
    std::vector<Clip> clips = {};
    std::vector<Sweep> sweeps = {};
};

struct Song {
    std::string_view title;
    double secondsPerBeat = 0.5;
    int beatsPerBar = 4;
    double lengthBeats = 0.0;
    double fadeInBeats = 0.0;       // master fade from silence over these first beats
    double fadeOutStartBeat = 0.0;  // master fade reaching silence exactly at the end
    std::vector<Section> sections;

    Tempo tempo() const { return Tempo{secondsPerBeat}; }
    double sectionEnd(std::size_t index) const
    {
        return index + 1 < sections.size() ? sections[index + 1].startBeat : lengthBeats;
    }
};

}  // namespace velmora::songgen
