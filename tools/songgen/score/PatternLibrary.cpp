// Every pattern the songs use, by name.
// The harmony is A minor throughout: the main loop is Am F C G (one bar
// each); the builds lean on F and G so the drops resolve onto Am; the
// breakdown opens up to Fmaj7 G Am7 Em7 G over eight bars.
#include "songgen/score/PatternLibrary.h"

#include <array>
#include <stdexcept>
#include <string>

namespace velmora::songgen {

namespace {

constexpr PatternKind D = PatternKind::Drum;
constexpr PatternKind M = PatternKind::Melodic;

constexpr std::array patterns{
    // ---- drums, sixteenth-note steps -------------------------------------
    Pattern{"kick.four", D, 0.25, "X...X...X...X..."},
    Pattern{"kick.build", D, 0.25, "X...X...X...X...|X...X...X...X...|X...X...X...X...|................"},
    Pattern{"kick.half", D, 0.25, "X.......X.......|X.......X.....o."},
    Pattern{"clap.backbeat", D, 0.25, "....X.......X..."},
    Pattern{"hat.off", D, 0.25, "..x...x...x...x."},
    Pattern{"hat.drive", D, 0.25, "ggxgggxgggxgggxo"},
    Pattern{"hat.shimmer", D, 0.25, "g.o.g.o.g.o.g.og"},
    Pattern{"openhat.off", D, 0.25, "..x...x...x...x."},
    Pattern{"snare.roll", D, 0.25, "x...x...x...x...|x.x.x.x.x.x.x.x.|xxxxxxxxxxxxxxxx|xxxxxxxxxxxxxxxx"},
    // Thirty-second notes in the last bar of the final riser.
    Pattern{"snare.roll.fast", D, 0.125, "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    Pattern{"fill.4", D, 0.25, "x...x.x.xxxxXXXX"},
    Pattern{"fill.3", D, 0.25, "x.x.xxxxXXXX"},
    Pattern{"fill.2", D, 0.25, "xxxxXXXX"},
    Pattern{"hit", D, 1.0, "X"},
    Pattern{"hit.soft", D, 1.0, "o"},

    // ---- bass ------------------------------------------------------------
    // Off-beat house bass: the kick owns the downbeats, the bass the "and".
    Pattern{"bass.off", M, 0.25,
            "|. . A2 - . . A2 - . . A2 - . . A2 -"
            "|. . F2 - . . F2 - . . F2 - . . F2 -"
            "|. . C3 - . . C3 - . . C3 - . . C3 -"
            "|. . G2 - . . G2 - . . G2 - . . G2 -|"},
    // Rolling octave bass for the drops, around the kicks.
    Pattern{"bass.roll", M, 0.25,
            "|. A2 A3 A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 A2"
            "|. F2 F3 F2 . F2 F3 F2 . F2 F3 F2 . F2 F3 F2"
            "|. C3 C4 C3 . C3 C4 C3 . C3 C4 C3 . C3 C4 C3"
            "|. G2 G3 G2 . G2 G3 G2 . G2 G3 G2 . G2 G3 A2|"},
    Pattern{"bass.build", M, 0.25,
            "|. . F2 - . . F2 - . . F2 - . . F2 -"
            "|. . F2 - . . F2 - . . F2 - . F2 F2 -"
            "|. . G2 - . . G2 - . . G2 - . . G2 -"
            "|. G2 G2 G2 . G2 G2 G2 . G2 G2 G2 . G2 G2 G2|"},
    Pattern{"bass.rise", M, 0.25,
            "|. F2 F3 F2 . F2 F3 F2 . F2 F3 F2 . F2 F3 F2"
            "|. G2 G3 G2 . G2 G3 G2 G2 G3 G2 G3 G2 G3 G2 G3|"},
    Pattern{"bass.long", M, 4.0, "A2 F2 C3 G2"},
    Pattern{"bass.break", M, 4.0, "F2 - G2 - A2 - E2 G2"},

    // ---- pads, one step per bar -------------------------------------------
    Pattern{"pad.prog", M, 4.0, "A3+C4+E4 A3+C4+F4 G3+C4+E4 G3+B3+D4"},
    Pattern{"pad.build", M, 4.0, "A3+C4+F4 - B3+D4+G4 -"},
    Pattern{"pad.break", M, 4.0, "F3+A3+C4+E4 - G3+B3+D4+G4 - A3+C4+E4+G4 - G3+B3+D4+E4 G3+B3+D4"},
    Pattern{"pad.rise", M, 4.0, "A3+C4+F4 B3+D4+G4"},

    // ---- arpeggios: chord tones in threes against the four of the bar -----
    Pattern{"arp.prog", M, 0.25,
            "|A4 C5 E5 A4 C5 E5 A4 C5 E5 A4 C5 E5 A5 E5 C5 E5"
            "|A4 C5 F5 A4 C5 F5 A4 C5 F5 A4 C5 F5 A5 F5 C5 F5"
            "|G4 C5 E5 G4 C5 E5 G4 C5 E5 G4 C5 E5 G5 E5 C5 E5"
            "|G4 B4 D5 G4 B4 D5 G4 B4 D5 G4 B4 D5 G5 D5 B4 D5|"},
    Pattern{"arp.build", M, 0.25,
            "|A4 C5 F5 A4 C5 F5 A4 C5 F5 A4 C5 F5 A5 F5 C5 F5"
            "|A4 C5 F5 A4 C5 F5 A4 C5 F5 A4 C5 F5 A5 F5 C5 F5"
            "|G4 B4 D5 G4 B4 D5 G4 B4 D5 G4 B4 D5 G5 D5 B4 D5"
            "|G4 B4 D5 G4 B4 D5 G4 B4 D5 G4 B4 D5 G5 D5 B4 D5|"},
    Pattern{"arp.break", M, 0.25,
            "|A4 C5 F5 A4 C5 F5 A4 C5 F5 A4 C5 F5 A5 F5 C5 F5"
            "|A4 C5 F5 A4 C5 F5 A4 C5 F5 A4 C5 F5 A5 F5 C5 F5"
            "|G4 B4 D5 G4 B4 D5 G4 B4 D5 G4 B4 D5 G5 D5 B4 D5"
            "|G4 B4 D5 G4 B4 D5 G4 B4 D5 G4 B4 D5 G5 D5 B4 D5"
            "|A4 C5 E5 A4 C5 E5 A4 C5 E5 A4 C5 E5 A5 E5 C5 E5"
            "|A4 C5 E5 A4 C5 E5 A4 C5 E5 A4 C5 E5 A5 E5 C5 E5"
            "|G4 B4 E5 G4 B4 E5 G4 B4 E5 G4 B4 E5 G5 E5 B4 E5"
            "|G4 B4 D5 G4 B4 D5 G4 B4 D5 G4 B4 D5 G5 D5 B4 D5|"},
    Pattern{"arp.rise", M, 0.25,
            "|A4 C5 F5 A4 C5 F5 A4 C5 F5 A4 C5 F5 A5 F5 C5 F5"
            "|B4 D5 G5 B4 D5 G5 B4 D5 G5 B4 D5 G5 B5 D6 G5 D6|"},

    // ---- melodies --------------------------------------------------------
    // The hook: a repeated-note pickup, a leap, and a stepwise fall, four
    // times over Am F C G with the last bar turning back to the top.
    Pattern{"lead.hook", M, 0.25,
            "|E5 . E5 . A5 - G5 . E5 - D5 . C5 - D5 ."
            "|C5 . C5 . F5 - E5 . C5 - A4 . C5 - - ."
            "|E5 . E5 . G5 - E5 . G5 - C6 . B5 - G5 ."
            "|B5 - - . A5 - - . G5 - D5 - B4 - D5 .|"},
    // Chord tones under the hook, same rhythm.
    Pattern{"lead.harmony", M, 0.25,
            "|C5 . C5 . E5 - E5 . C5 - B4 . A4 - B4 ."
            "|A4 . A4 . C5 - C5 . A4 - F4 . A4 - - ."
            "|C5 . C5 . E5 - C5 . E5 - G5 . G5 - E5 ."
            "|G5 - - . D5 - - . D5 - B4 - G4 - B4 .|"},
    // The breakdown's slow theme over Fmaj7 G Am7 Em7 G, eighth-note steps.
    Pattern{"bell.theme", M, 0.5,
            "|A4 - - - C5 - E5 -|F5 - - - E5 - C5 -"
            "|D5 - - - B4 - D5 -|G5 - - - - - . ."
            "|E5 - - - A5 - G5 -|E5 - - - C5 - D5 -"
            "|B4 - - - E5 - G5 -|B5 - - - A5 - G5 -|"},
    Pattern{"bell.sparkle", M, 0.25, "A5 C6 E6 A6 C7 E7 - - - - - - - - - -"},

    // ---- effects ---------------------------------------------------------
    // One long note; the clip's span decides how long the sweep lasts.
    Pattern{"riser", M, 64.0, "A2"},
};

}  // namespace

std::span<const Pattern> patternLibrary()
{
    return patterns;
}

const Pattern& findPattern(std::string_view name)
{
    for (const Pattern& pattern : patterns) {
        if (pattern.name == name)
            return pattern;
    }
    throw std::invalid_argument("unknown pattern '" + std::string(name) + "'");
}

}  // namespace velmora::songgen
