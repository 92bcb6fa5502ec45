// The short test songs: bars of the hook with the full drop sound, 2.000 s a
// bar at 120 BPM (two bars, 4.000 s, unless asked otherwise). Everything starts on the first sample (a kick and a cymbal)
// and keeps playing to the end, so the decoded file is never silent at
// either edge; only the last 25 ms fade out so the file does not end on a click.
#include "songgen/score/Songs.h"

namespace velmora::songgen {

Song shortSong(int bars)
{
    using T = Track;
    Song song;
    song.title = "Gumdrop (excerpt)";
    song.secondsPerBeat = 0.5;
    song.beatsPerBar = 4;
    song.lengthBeats = 4.0 * bars;
    song.fadeInBeats = 0.0;
    song.fadeOutStartBeat = song.lengthBeats - 0.05;
    song.sections = {
        {.name = "hook",
         .startBeat = 0,
         .stagedAt = 0.0,
         .clips = {{.track = T::Crash, .pattern = "hit", .once = true},
                   {.track = T::Kick, .pattern = "kick.four"},
                   {.track = T::Clap, .pattern = "clap.backbeat"},
                   {.track = T::ClosedHat, .pattern = "hat.drive"},
                   {.track = T::OpenHat, .pattern = "openhat.off"},
                   {.track = T::Bass, .pattern = "bass.roll"},
                   {.track = T::Pad, .pattern = "pad.prog", .gainFrom = 0.75f, .gainTo = 0.75f},
                   {.track = T::Arp, .pattern = "arp.prog", .gainFrom = 0.5f, .gainTo = 0.5f},
                   {.track = T::Lead, .pattern = "lead.hook"}},
         .sweeps = {{T::Lead, 1.2f, 1.2f}}},
    };
    return song;
}

}  // namespace velmora::songgen
