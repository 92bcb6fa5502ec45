// Step patterns written as text, and their parser.
#include "songgen/score/Pattern.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace velmora::songgen {

namespace {

[[noreturn]] void fail(const Pattern& pattern, std::string_view what)
{
    throw std::invalid_argument("pattern '" + std::string(pattern.name) + "': " + std::string(what));
}

// Maps a step character to its velocity. No valid velocity is below zero, so -1 marks an unknown
// character, which parseDrums turns into an error.
float drumVelocity(char c)
{
    switch (c) {
    case 'X': return 1.0f;
    case 'x': return 0.78f;
    case 'o': return 0.55f;
    case 'g': return 0.32f;
    default: return -1.0f;
    }
}

// The cast matters because std::isspace is undefined for negative values, which a plain char can
// hold.
bool isSeparator(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '|';
}

// Bars marked with '|' must all have the same number of steps: a miscounted
// bar would otherwise silently shift every later bar and the loop length.
class BarCounter {
public:
    void step() { ++stepsInBar_; }
    void barLine(const Pattern& pattern)
    {
        // An empty bar is not counted, so a '|' that opens a pattern, or two in a row where one
        // string literal ends and the next begins, does no harm.
        if (stepsInBar_ == 0)
            return;
        if (stepsPerBar_ != 0 && stepsInBar_ != stepsPerBar_)
            fail(pattern, "bar " + std::to_string(bars_ + 1) + " has " + std::to_string(stepsInBar_) +
                              " steps, the bars before it " + std::to_string(stepsPerBar_));
        // The first bar that holds steps sets the length the later ones are compared with.
        stepsPerBar_ = stepsInBar_;
        stepsInBar_ = 0;
        ++bars_;
    }
    // Closes the last bar, which may have no '|' after it. A pattern in which no '|' has closed a
    // bar skips the check and may have any number of steps.
    void end(const Pattern& pattern)
    {
        if (bars_ > 0)
            barLine(pattern);
    }

private:
    int stepsInBar_ = 0;
    int stepsPerBar_ = 0;
    int bars_ = 0;
};

}  // namespace

int PatternParser::noteNumber(std::string_view name)
{
    // Semitones count up from C because octave numbers change at C, which puts A at 9 and B at 11.
    static constexpr int letterSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return -1;
    int semitone = letterSemitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // The result may cross an octave: Cb4 gives 60 - 1 = 59, the same as B3.
        --semitone;
        ++i;
    }
    // Exactly one digit must be left. The length is compared first, so "A#" is turned down before
    // name[i] could read past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return -1;
    const int octave = name[i] - '0';
    // For A4 this is (4 + 1) * 12 + 9 = 69.
    return (octave + 1) * 12 + semitone;
}

ParsedPattern PatternParser::parse(const Pattern& pattern)
{
    // Written as a negation so that NaN is refused too.
    if (!(pattern.stepBeats > 0.0))
        fail(pattern, "step length must be positive");
    ParsedPattern parsed = pattern.kind == PatternKind::Drum ? parseDrums(pattern) : parseMelodic(pattern);
    // ScoreBuilder::addClip steps its loop by this length, so a zero here would keep it from ever
    // ending.
    if (parsed.lengthBeats <= 0.0)
        fail(pattern, "has no steps");
    return parsed;
}

ParsedPattern PatternParser::parseDrums(const Pattern& pattern)
{
    ParsedPattern parsed;
    BarCounter bars;
    int step = 0;
    for (char c : pattern.steps) {
        if (c == '|')
            bars.barLine(pattern);
        if (isSeparator(c))
            continue;
        if (c != '.') {
            const float velocity = drumVelocity(c);
            if (velocity < 0.0f)
                fail(pattern, std::string("unknown drum step '") + c + "'");
            parsed.notes.push_back({step * pattern.stepBeats, pattern.stepBeats, 0, velocity});
        }
        ++step;
        bars.step();
    }
    bars.end(pattern);
    // Rests count towards the length, so "X..." at 0.25 lasts a full beat and loops in time.
    parsed.lengthBeats = step * pattern.stepBeats;
    return parsed;
}

ParsedPattern PatternParser::parseMelodic(const Pattern& pattern)
{
    ParsedPattern parsed;
    std::vector<std::size_t> sounding;  // indices of notes that a '-' extends
    BarCounter bars;
    int step = 0;
    std::size_t pos = 0;
    const std::string_view text = pattern.steps;
    while (pos < text.size()) {
        if (text[pos] == '|')
            bars.barLine(pattern);
        if (isSeparator(text[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;

        if (token == "-") {
            if (sounding.empty())
                fail(pattern, "'-' at step " + std::to_string(step) + " holds nothing");
            // Every note of a held chord grows by one step: "A2 -" at 0.25 gives one note of 0.5
            // beats.
            for (std::size_t index : sounding)
                parsed.notes[index].length += pattern.stepBeats;
        } else if (token == ".") {
            // After a rest nothing is sounding, so a '-' that follows it is an error.
            sounding.clear();
        } else {
            sounding.clear();
            std::size_t start = 0;
            // The "<=" lets a trailing '+' yield an empty last name, which noteNumber refuses, so
            // "A3+" fails instead of passing as A3.
            while (start <= token.size()) {
                std::size_t plus = token.find('+', start);
                if (plus == std::string_view::npos)
                    plus = token.size();
                const std::string_view name = token.substr(start, plus - start);
                const int midi = noteNumber(name);
                if (midi < 0)
                    fail(pattern, "bad note '" + std::string(name) + "' at step " + std::to_string(step));
                // Taken before the push, so it is the index of the note about to be added. Indices
                // stay valid when the vector reallocates.
                sounding.push_back(parsed.notes.size());
                parsed.notes.push_back({step * pattern.stepBeats, pattern.stepBeats, midi, 1.0f});
                start = plus + 1;
            }
        }
        ++step;
        bars.step();
    }
    bars.end(pattern);
    parsed.lengthBeats = step * pattern.stepBeats;
    return parsed;
}

}  // namespace velmora::songgen
