// The demo's song, "Gumdrop", as an arrangement table.
//
// 100 bars of 4/4 at 133 1/3 BPM: a beat is 0.45 s (19 845 samples) and the
// song is exactly 400 beats = 180 s. At this tempo almost every moment the
// demo is staged to falls exactly on a bar or half-bar line (0.11 of the song
// = beat 44, 0.745 = beat 298, ...). Anchored sections start on the beat
// nearest to their fraction; the others are placed in beats after them.
#include "songgen/score/Songs.h"

#include "core/StagedMoments.h"

namespace velmora::songgen {

namespace {

constexpr double songLengthBeats = 400.0;

// Beat nearest to a fraction of the song.
constexpr double beatAt(double fraction)
{
    return static_cast<double>(static_cast<long long>(fraction * songLengthBeats + 0.5));
}

using T = Track;

}  // namespace

Song fullSong()
{
    Song song;
    song.title = "Gumdrop";
    song.secondsPerBeat = 0.45;
    song.beatsPerBar = 4;
    song.lengthBeats = songLengthBeats;
    song.fadeInBeats = beatAt(moments::fadeInEnds);
    song.fadeOutStartBeat = beatAt(moments::fadeOut);
    song.sections = {
        // Chords fade in from silence; the arpeggio and a low bass hum join
        // behind a closed filter.
        {.name = "intro",
         .startBeat = 0,
         .stagedAt = 0.0,
         .clips = {{.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.9f, .gainTo = 0.9f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.45f, .gainTo = 0.75f, .offset = 16},
                   {.track = T::Bass, .pattern = "bass.long", .gainFrom = 0.5f, .gainTo = 0.7f, .offset = 24},
                   {.track = T::ClosedHat, .pattern = "hat.shimmer", .gainFrom = 0.3f, .gainTo = 0.7f, .offset = 32}},
         .sweeps = {{T::Pad, 0.3f, 0.75f}, {T::Arp, 0.25f, 0.55f}, {T::Bass, 0.5f, 0.7f}}},

        // Bricks appear: a bell sparkle and a soft cymbal, the filters open,
        // a short riser and a fill lead into the beat.
        {.name = "bricks",
         .startBeat = beatAt(moments::bricksAppear),
         .stagedAt = moments::bricksAppear,
         .clips = {{.track = T::Bell, .pattern = "bell.sparkle", .once = true},
                   {.track = T::Crash, .pattern = "hit.soft", .gainFrom = 0.7f, .gainTo = 0.7f, .once = true},
                   {.track = T::Pad, .pattern = "pad.prog"},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.8f, .gainTo = 0.8f},
                   {.track = T::Bass, .pattern = "bass.long", .gainFrom = 0.7f, .gainTo = 0.7f},
                   {.track = T::ClosedHat, .pattern = "hat.shimmer", .gainFrom = 0.7f, .gainTo = 0.9f},
                   {.track = T::Riser, .pattern = "riser", .gainFrom = 0.5f, .gainTo = 0.5f},
                   {.track = T::Snare, .pattern = "fill.2", .gainFrom = 0.5f, .gainTo = 0.9f, .offset = -2}},
         .sweeps = {{T::Pad, 0.75f, 1.0f}, {T::Arp, 0.55f, 0.9f}, {T::Bass, 0.7f, 0.8f}}},

        // The ball launches: four-on-the-floor, off-beat bass, claps from the
        // fifth bar, driving hats from the ninth.
        {.name = "groove",
         .startBeat = beatAt(moments::ballAppears),
         .stagedAt = moments::ballAppears,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Boom, .pattern = "hit", .gainFrom = 0.7f, .gainTo = 0.7f, .once = true},
                   {.track = T::Kick, .pattern = "kick.four"},
                   {.track = T::ClosedHat, .pattern = "hat.off", .length = 32},
                   {.track = T::ClosedHat, .pattern = "hat.drive", .gainFrom = 0.7f, .gainTo = 0.9f, .offset = 32},
                   {.track = T::Bass, .pattern = "bass.off"},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.8f, .gainTo = 0.8f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.7f, .gainTo = 0.7f},
                   {.track = T::Clap, .pattern = "clap.backbeat", .offset = 16}},
         .sweeps = {{T::Arp, 0.8f, 1.0f}, {T::Bass, 0.8f, 1.0f}}},

        // First build: F and G under a snare roll that doubles its speed
        // every bar, filters opening, the kick dropping out for the last bar.
        {.name = "build",
         .startBeat = beatAt(moments::ballAppears) + 48,
         .clips = {{.track = T::Kick, .pattern = "kick.build"},
                   {.track = T::Snare, .pattern = "snare.roll", .gainFrom = 0.2f, .gainTo = 0.8f},
                   {.track = T::ClosedHat, .pattern = "hat.off"},
                   {.track = T::Clap, .pattern = "clap.backbeat", .length = 12},
                   {.track = T::Bass, .pattern = "bass.build"},
                   {.track = T::Pad, .pattern = "pad.build", .gainFrom = 0.8f, .gainTo = 0.8f},
                   {.track = T::Arp, .pattern = "arp.build", .gainFrom = 0.6f, .gainTo = 0.85f},
                   // The riser swells but stays under the drop it announces.
                   {.track = T::Riser, .pattern = "riser", .gainFrom = 0.35f, .gainTo = 0.6f}},
         .sweeps = {{T::Pad, 1.0f, 1.8f}, {T::Arp, 1.0f, 2.2f}, {T::Bass, 1.0f, 1.5f}}},

        // One beat of held breath before the drop: only the tails ring.
        {.name = "gap", .startBeat = beatAt(moments::ballAppears) + 64, .clips = {}},

        // First drop: the hook over rolling bass and the full kit.
        {.name = "drop",
         .startBeat = beatAt(moments::firstDrop),
         .stagedAt = moments::firstDrop,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Boom, .pattern = "hit", .once = true},
                   {.track = T::Kick, .pattern = "kick.four"},
                   {.track = T::Clap, .pattern = "clap.backbeat"},
                   {.track = T::ClosedHat, .pattern = "hat.drive"},
                   {.track = T::OpenHat, .pattern = "openhat.off"},
                   {.track = T::Bass, .pattern = "bass.roll"},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.7f, .gainTo = 0.7f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.55f, .gainTo = 0.55f},
                   {.track = T::Lead, .pattern = "lead.hook"},
                   {.track = T::Snare, .pattern = "fill.3", .gainFrom = 0.6f, .gainTo = 1.0f, .offset = -3}}},

        // Accent: cymbal and sparkle, the hook gains its harmony line.
        {.name = "drop accent",
         .startBeat = beatAt(moments::firstAccent),
         .stagedAt = moments::firstAccent,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Boom, .pattern = "hit", .gainFrom = 0.8f, .gainTo = 0.8f, .once = true},
                   {.track = T::Bell, .pattern = "bell.sparkle", .gainFrom = 0.8f, .gainTo = 0.8f, .once = true},
                   {.track = T::Kick, .pattern = "kick.four"},
                   {.track = T::Clap, .pattern = "clap.backbeat"},
                   {.track = T::ClosedHat, .pattern = "hat.drive"},
                   {.track = T::OpenHat, .pattern = "openhat.off"},
                   {.track = T::Bass, .pattern = "bass.roll"},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.7f, .gainTo = 0.7f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.55f, .gainTo = 0.55f},
                   {.track = T::Lead, .pattern = "lead.hook"},
                   {.track = T::Lead, .pattern = "lead.harmony", .gainFrom = 0.6f, .gainTo = 0.6f},
                   {.track = T::Snare, .pattern = "fill.2", .gainFrom = 0.6f, .gainTo = 1.0f, .offset = -2}},
         .sweeps = {{T::Lead, 1.1f, 1.1f}}},

        // Breakdown: no drums, open chords and the slow bell theme; the
        // arpeggio and a shimmer of hats return in the second half.
        {.name = "breakdown",
         .startBeat = beatAt(moments::breakdown),
         .stagedAt = moments::breakdown,
         .clips = {{.track = T::Crash, .pattern = "hit.soft", .once = true},
                   {.track = T::Pad, .pattern = "pad.break", .gainFrom = 0.6f, .gainTo = 0.75f},
                   {.track = T::Bell, .pattern = "bell.theme", .gainFrom = 0.75f, .gainTo = 0.75f},
                   {.track = T::Bass, .pattern = "bass.break", .gainFrom = 0.5f, .gainTo = 0.6f},
                   {.track = T::Arp, .pattern = "arp.break", .gainFrom = 0.4f, .gainTo = 0.7f, .offset = 32},
                   {.track = T::ClosedHat, .pattern = "hat.shimmer", .gainFrom = 0.5f, .gainTo = 0.8f, .offset = 32}},
         .sweeps = {{T::Pad, 0.55f, 0.9f}, {T::Arp, 0.4f, 0.8f}, {T::Bass, 0.6f, 0.8f}}},

        // The groove rebuilds: half-time kick, then four-on-the-floor, and the
        // hook creeps in behind a closed filter.
        {.name = "rebuild",
         .startBeat = beatAt(moments::breakdown) + 64,
         .clips = {{.track = T::Kick, .pattern = "kick.half", .length = 32},
                   {.track = T::Kick, .pattern = "kick.four", .offset = 32},
                   {.track = T::ClosedHat, .pattern = "hat.off"},
                   {.track = T::Bass, .pattern = "bass.off", .offset = 16},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.8f, .gainTo = 0.8f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.6f, .gainTo = 0.9f},
                   {.track = T::Clap, .pattern = "clap.backbeat", .offset = 32},
                   {.track = T::Lead, .pattern = "lead.hook", .gainFrom = 0.45f, .gainTo = 0.7f, .offset = 16},
                   {.track = T::Snare, .pattern = "fill.2", .gainFrom = 0.6f, .gainTo = 1.0f, .offset = -2}},
         .sweeps = {{T::Pad, 0.9f, 1.1f}, {T::Arp, 0.8f, 1.3f}, {T::Lead, 0.3f, 0.8f}}},

        // The riser: two bars of F and G, thirty-second-note snare, noise
        // sweep, everything opening up.
        {.name = "riser",
         .startBeat = beatAt(moments::riser),
         .stagedAt = moments::riser,
         .clips = {{.track = T::Riser, .pattern = "riser"},
                   {.track = T::Snare, .pattern = "snare.roll.fast", .gainFrom = 0.3f, .gainTo = 1.0f},
                   {.track = T::Kick, .pattern = "kick.four", .length = 4},
                   {.track = T::ClosedHat, .pattern = "hat.drive", .gainFrom = 0.6f, .gainTo = 1.0f},
                   {.track = T::Bass, .pattern = "bass.rise"},
                   {.track = T::Pad, .pattern = "pad.rise"},
                   {.track = T::Arp, .pattern = "arp.rise", .gainFrom = 0.7f, .gainTo = 1.0f}},
         .sweeps = {{T::Pad, 1.1f, 2.0f}, {T::Arp, 1.3f, 2.4f}, {T::Bass, 1.0f, 1.6f}}},

        // The biggest drop: the hook doubled an octave up, brighter all round.
        {.name = "big drop",
         .startBeat = beatAt(moments::bigDrop),
         .stagedAt = moments::bigDrop,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Boom, .pattern = "hit", .once = true},
                   {.track = T::Kick, .pattern = "kick.four"},
                   {.track = T::Clap, .pattern = "clap.backbeat"},
                   {.track = T::ClosedHat, .pattern = "hat.drive"},
                   {.track = T::OpenHat, .pattern = "openhat.off"},
                   {.track = T::Bass, .pattern = "bass.roll"},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.75f, .gainTo = 0.75f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.6f, .gainTo = 0.6f},
                   {.track = T::Lead, .pattern = "lead.hook"},
                   {.track = T::Lead, .pattern = "lead.hook", .gainFrom = 0.45f, .gainTo = 0.45f, .transpose = 12},
                   {.track = T::Snare, .pattern = "fill.4", .gainFrom = 0.5f, .gainTo = 1.0f, .offset = -4}},
         .sweeps = {{T::Pad, 1.2f, 1.2f}, {T::Arp, 1.2f, 1.2f}, {T::Lead, 1.2f, 1.2f}}},

        // Accent: all three hook lines together.
        {.name = "big drop accent",
         .startBeat = beatAt(moments::secondAccent),
         .stagedAt = moments::secondAccent,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Boom, .pattern = "hit", .once = true},
                   {.track = T::Bell, .pattern = "bell.sparkle", .gainFrom = 0.8f, .gainTo = 0.8f, .once = true},
                   {.track = T::Kick, .pattern = "kick.four"},
                   {.track = T::Clap, .pattern = "clap.backbeat"},
                   {.track = T::ClosedHat, .pattern = "hat.drive"},
                   {.track = T::OpenHat, .pattern = "openhat.off"},
                   {.track = T::Bass, .pattern = "bass.roll"},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.75f, .gainTo = 0.75f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.6f, .gainTo = 0.6f},
                   {.track = T::Lead, .pattern = "lead.hook"},
                   {.track = T::Lead, .pattern = "lead.hook", .gainFrom = 0.4f, .gainTo = 0.4f, .transpose = 12},
                   {.track = T::Lead, .pattern = "lead.harmony", .gainFrom = 0.6f, .gainTo = 0.6f},
                   {.track = T::Snare, .pattern = "fill.2", .gainFrom = 0.6f, .gainTo = 1.0f, .offset = -2}},
         .sweeps = {{T::Pad, 1.25f, 1.25f}, {T::Arp, 1.25f, 1.25f}, {T::Lead, 1.3f, 1.3f}}},

        // Outro: instruments leave one by one, the filters close, and the
        // master fades to silence exactly on the last sample.
        {.name = "outro",
         .startBeat = beatAt(moments::fadeOut),
         .stagedAt = moments::fadeOut,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Kick, .pattern = "kick.four", .length = 16},
                   {.track = T::ClosedHat, .pattern = "hat.off", .length = 12},
                   {.track = T::Bass, .pattern = "bass.off", .length = 8},
                   {.track = T::Pad, .pattern = "pad.prog"},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.7f, .gainTo = 0.2f},
                   {.track = T::Bell,
                    .pattern = "bell.sparkle",
                    .gainFrom = 0.6f,
                    .gainTo = 0.6f,
                    .offset = 16,
                    .once = true}},
         .sweeps = {{T::Pad, 1.25f, 0.35f}, {T::Arp, 1.25f, 0.3f}}},
    };
    return song;
}

}  // namespace velmora::songgen
