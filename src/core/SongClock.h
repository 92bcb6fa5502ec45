// The song clock's arithmetic, free of any window or sound device so it can be
// checked on its own. The render thread applies it once per update.
#pragma once

#include <cstdint>

namespace velmora {

// The song the clock runs on.
inline constexpr const char* songPath = "../assets/Gumdrop-Ravik.mp3";

// The song length the clock runs on: the player's milliseconds, divided in
// single precision, widened back to double.
inline double songLengthSeconds(std::uint32_t milliseconds)
{
    return static_cast<double>(static_cast<float>(milliseconds) / 1000.0f);
}

// Elapsed time over song length, clamped to at most 1. Not clamped below: the
// clock never runs behind the start.
inline double songProgress(double currentTime, double startTime, double songLength)
{
    const double p = 1.0 - (songLength - (currentTime - startTime)) / songLength;
    return p > 1.0 ? 1.0 : p;
}

}  // namespace velmora
