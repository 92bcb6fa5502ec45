// Per-track mixer settings.
// Levels are relative: the master is normalised for loudness afterwards.
#include "songgen/score/MixTable.h"

#include <array>

namespace velmora::songgen {

namespace {

// Indexed by Track, in its declaration order.
constexpr std::array<TrackMix, trackCount> mix{{
    //  gain    pan    delay  reverb  duck
    {0.53f, 0.00f, 0.00f, 0.00f, 0.00f},   // kick
    {0.28f, 0.00f, 0.00f, 0.05f, 0.00f},   // boom
    {0.79f, 0.00f, 0.04f, 0.22f, 0.00f},   // clap
    {0.57f, 0.00f, 0.04f, 0.20f, 0.00f},   // snare
    {0.31f, 0.25f, 0.00f, 0.05f, 0.20f},   // closed hat
    {0.16f, -0.20f, 0.00f, 0.08f, 0.30f},  // open hat
    {0.33f, 0.00f, 0.00f, 0.20f, 0.00f},   // crash
    {0.32f, 0.00f, 0.00f, 0.00f, 0.75f},   // bass
    {0.33f, 0.00f, 0.00f, 0.35f, 0.60f},   // pad
    {0.37f, 0.00f, 0.30f, 0.20f, 0.45f},   // arp
    {0.43f, 0.00f, 0.22f, 0.20f, 0.15f},   // lead
    {0.40f, 0.00f, 0.35f, 0.40f, 0.10f},   // bell
    {0.32f, 0.00f, 0.10f, 0.30f, 0.00f},   // riser
}};

}  // namespace

const TrackMix& mixFor(Track track)
{
    return mix[static_cast<std::size_t>(track)];
}

}  // namespace velmora::songgen
