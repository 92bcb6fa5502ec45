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

// How long an iteration that took `elapsed` seconds should sleep, in whole
// nanoseconds: the rest of the period, never negative and never more than
// one period (a clock that stepped backwards must not become a long sleep).
long restOfPeriodNanoseconds(double elapsed);

}  // namespace velmora
