// Names of the tracks, for the section plan the tool prints.
#include "songgen/score/Arrangement.h"

namespace velmora::songgen {

// Maps each track to a fixed display name through a switch without a default case, which lets
// compilers that check enum switches warn when a newly added track has no name.
std::string_view trackName(Track track)
{
    switch (track) {
    case Track::Kick: return "kick";
    case Track::Boom: return "boom";
    case Track::Clap: return "clap";
    case Track::Snare: return "snare";
    case Track::ClosedHat: return "closed hat";
    case Track::OpenHat: return "open hat";
    case Track::Crash: return "crash";
    case Track::Bass: return "bass";
    case Track::Pad: return "pad";
    case Track::Arp: return "arp";
    case Track::Lead: return "lead";
    case Track::Bell: return "bell";
    case Track::Riser: return "riser";
    }
    // Reached only by a value that matches no enumerator.
    return "?";
}

}  // namespace velmora::songgen
