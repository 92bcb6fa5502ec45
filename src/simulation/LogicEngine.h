// The simulation thread's body: up to 512 iterations a second, each stepping the
// game while the song is between 13.5 % and its end, sleeping away the rest of
// its period.
#pragma once

#include "core/StagedMoments.h"

namespace velmora {

inline constexpr double logicPeriod = 1.0 / 512.0;  // seconds
inline constexpr double gameStartProgress = moments::ballAppears;

class LogicEngine {
public:
    void run();

    double currentTime;
    double lastTime;
};

// One step of the game along the song, as the off-line drivers and a start
// part-way through the song take it: the song position moves on by one logic
// period of a song of `songLength` seconds, and the game steps when the
// position is within its part of the song.
void stepAlongSong(double& position, double songLength);

// The game where an uninterrupted stepping along the song has it at
// `position`: started over (every brick standing, the ball and the paddle at
// their starts) and stepped from the song's start on the calling thread,
// holding gameStepMutex so the simulation thread takes no step meanwhile.
// The particle requests and wall hits of the replay are dropped: they are
// long over at `position`. Leaves the song position at `position`.
void replayGameTo(double position, double songLength);

// How long an iteration that took `elapsed` seconds should sleep, in whole
// nanoseconds: the rest of the period, never negative and never more than
// one period (a clock that stepped backwards must not become a long sleep).
long restOfPeriodNanoseconds(double elapsed);

}  // namespace velmora
