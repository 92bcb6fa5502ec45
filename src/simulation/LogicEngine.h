// The simulation thread's body: up to 512 iterations a second, each stepping the
// game while the song is between 13.5 % and its end, sleeping away the rest of
// its period.
#pragma once

#include "core/GameExchange.h"
#include "core/StagedMoments.h"

namespace velmora {

inline constexpr double logicPeriod = 1.0 / 512.0;  // seconds
inline constexpr double gameStartProgress = moments::ballAppears;

class LogicEngine {
public:
    // Steps the game `exchange` holds.
    explicit LogicEngine(GameExchange& exchange) : exchange_(exchange) {}

    void run();

    double currentTime = 0.0;
    double lastTime = 0.0;

private:
    GameExchange& exchange_;
};

// One step of the game in `exchange` along the song, as the off-line drivers
// and a start part-way through the song take it: the song position moves on
// by one logic period of a song of `songLength` seconds, and the game steps
// when the position is within its part of the song.
void stepAlongSong(GameExchange& exchange, double& position, double songLength);

// Where a replay of the game left it: the song fraction of its last step and
// the steps taken from the song's start (so a caller can go on along the same
// grid of steps).
struct GameReplay {
    double reached = 0.0;
    long steps = 0;
};

// The game in `exchange` where an uninterrupted stepping along the song has
// it at `position`: started over (the exchange reset, a new game with every
// brick standing, the ball and the paddle at their starts) and stepped from
// the song's start on the calling thread, holding gameStepMutex so the
// simulation thread takes no step meanwhile. The particle requests and wall
// hits of the replay are dropped: they are long over at `position`. Leaves
// the song position at `position`.
GameReplay replayGameTo(GameExchange& exchange, double position, double songLength);
// The same, for a caller that holds gameStepMutex already.
GameReplay replayGameHeld(GameExchange& exchange, double position, double songLength);

// How long an iteration that took `elapsed` seconds should sleep, in whole
// nanoseconds: the rest of the period, never negative and never more than
// one period (a clock that stepped backwards must not become a long sleep).
long restOfPeriodNanoseconds(double elapsed);

}  // namespace velmora
