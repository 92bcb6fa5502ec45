// A start or a seek part-way through the song shows what an uninterrupted run
// shows there: not only the game, the camera and the lights, but what is in
// flight at that moment (a drop's fountains, the bursts of the last hits, the
// walls' ripples). The show's last seconds before the moment are played
// again, off the clock, on the same grid the stills are stepped on.
#pragma once

#include "core/GameExchange.h"
#include "frame/Show.h"

namespace velmora {

// How far before the moment the show is played again: the longest life a
// particle has (a fountain's), so nothing older can still be seen.
inline constexpr double leadInSeconds = 9.0;
// The show is updated every so many game steps: 1/64 s of song time, the
// stills' grid.
inline constexpr long stepsPerShowUpdate = 8;

struct LeadInSize {
    int width = 0;
    int height = 0;
};

// Puts the game `exchange` holds and `show` at song fraction `target` of a
// song `songLength` seconds long: the game is replayed to leadInSeconds before
// it, the show jumps there, and then both are stepped together (the game in
// its 1/512 s steps, the show on the 1/64 s grid) up to the first grid point
// at or after `target`. Runs on the render thread; the simulation thread takes
// no step meanwhile (the game is held, and gameStepMutex taken), and the
// game's hold is as it was afterwards. The wall hits of those seconds keep
// their ages on the exchange's clock, as it reads when the lead-in ends. The
// camera may be a new object: take show.camera() again. Returns the song
// fraction reached, at most 1/64 s past `target` (the song's end at most).
double leadShowTo(GameExchange& exchange, Show& show, double target, double songLength, LeadInSize size);

}  // namespace velmora
