// Step patterns written as text, and their parser.
//
// Drum patterns: one character per step.
//   X accent   x normal   o soft   g ghost   . rest
// Melodic patterns: one whitespace-separated token per step.
//   A4  C#5  Bb3      a note (scientific pitch, C4 = middle C)
//   A3+C4+E4          a chord
//   -                 hold whatever sounds on the previous step one more step
//   .                 rest
// In both, '|' may separate bars; the parser then checks that every bar has
// the same number of steps.
#pragma once

#include <string_view>
#include <vector>

namespace velmora::songgen {

enum class PatternKind { Drum, Melodic };

struct Pattern {
    std::string_view name;
    PatternKind kind;
    double stepBeats;  // length of one step: 0.25 = sixteenth notes
    std::string_view steps;
};

struct PatternNote {
    double beat;    // from the start of the pattern
    double length;  // beats
    int midi;       // 0 for drum hits
    float velocity;
};

struct ParsedPattern {
    std::vector<PatternNote> notes;
    double lengthBeats = 0.0;
};

class PatternParser {
public:
    // Throws std::invalid_argument naming the pattern and the bad step.
    static ParsedPattern parse(const Pattern& pattern);

    // "A4" -> 69; returns -1 if the text is not a note name.
    static int noteNumber(std::string_view name);

private:
    static ParsedPattern parseDrums(const Pattern& pattern);
    static ParsedPattern parseMelodic(const Pattern& pattern);
};

}  // namespace velmora::songgen
