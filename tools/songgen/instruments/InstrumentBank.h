// The sounds of the song: which synthesiser patch or drum voice plays each
// track, and the factory that makes a voice for one note of the score.
#pragma once

#include "songgen/instruments/KickDrum.h"
#include "songgen/instruments/SynthPatch.h"
#include "songgen/instruments/Voice.h"
#include "songgen/score/Arrangement.h"
#include "songgen/score/Score.h"

#include <cstdint>
#include <memory>

namespace velmora::songgen {

class InstrumentBank {
public:
    explicit InstrumentBank(double sampleRate = cdSampleRate);

    // Voices made from patches refer to this bank: keep it alive while they play.
    std::unique_ptr<Voice> makeVoice(Track track, const NoteEvent& note, std::uint64_t seed) const;

private:
    double sampleRate_;
    KickSettings kick_;
    KickSettings boom_;
    SynthPatch bass_;
    SynthPatch pad_;
    SynthPatch arp_;
    SynthPatch lead_;
    SynthPatch bell_;
};

}  // namespace velmora::songgen
