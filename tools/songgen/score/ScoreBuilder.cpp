// Turns a song's sections and clips into a sample-accurate score.
#include "songgen/score/ScoreBuilder.h"

#include "songgen/score/Pattern.h"
#include "songgen/score/PatternLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmora::songgen {

// Validates first, since the later steps rely on ordered, non-empty sections. Each section then
// adds its notes and its brightness points to the score.
Score ScoreBuilder::build(const Song& song)
{
    validate(song);
    Score score;
    score.totalSamples = song.tempo().sampleAt(song.lengthBeats);
    for (std::size_t i = 0; i < song.sections.size(); ++i) {
        const Section& section = song.sections[i];
        const double end = song.sectionEnd(i);
        for (const Clip& clip : section.clips)
            addClip(song, clip, section.startBeat, end, score);
        addSweeps(song, section, end, score);
    }
    // Clips append their notes one after another, so clips that share a track can leave it out of
    // order. The stable sort keeps notes with equal starts in the order they were added.
    for (TrackScore& track : score.tracks)
        std::stable_sort(track.notes.begin(), track.notes.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    return score;
}

void ScoreBuilder::validate(const Song& song)
{
    // The negated comparisons also refuse NaN.
    if (!(song.secondsPerBeat > 0.0) || !(song.lengthBeats > 0.0))
        throw std::invalid_argument("song '" + std::string(song.title) + "' needs a tempo and a length");
    if (song.sections.empty() || song.sections.front().startBeat != 0.0)
        throw std::invalid_argument("song '" + std::string(song.title) + "' must start with a section at beat 0");
    for (std::size_t i = 0; i < song.sections.size(); ++i) {
        if (!(song.sectionEnd(i) > song.sections[i].startBeat))
            throw std::invalid_argument("section '" + std::string(song.sections[i].name) +
                                        "' is empty or out of order");
    }
}

void ScoreBuilder::addClip(const Song& song, const Clip& clip, double sectionStart, double sectionEnd, Score& score)
{
    const ParsedPattern pattern = PatternParser::parse(findPattern(clip.pattern));
    // A negative offset counts back from the section's end: in a section from beat 0 to 16, -4
    // starts the clip at beat 12.
    const double clipStart = clip.offset >= 0.0 ? sectionStart + clip.offset : sectionEnd + clip.offset;
    double clipEnd = sectionEnd;
    // A length of zero or less means up to the section's end, and a longer one is cut there.
    if (clip.length > 0.0)
        clipEnd = std::min(clipEnd, clipStart + clip.length);
    if (clipStart < sectionStart || clipStart >= clipEnd)
        throw std::invalid_argument("clip '" + std::string(clip.pattern) + "' lies outside its section");

    const Tempo tempo = song.tempo();
    TrackScore& track = score.track(clip.track);
    const double span = clipEnd - clipStart;
    // Repeats the pattern until the span is full, so the last round may be cut short.
    for (double loopStart = clipStart; loopStart < clipEnd; loopStart += pattern.lengthBeats) {
        for (const PatternNote& note : pattern.notes) {
            const double beat = loopStart + note.beat;
            // Leaving the loop here relies on the parser emitting notes in ascending beat order.
            if (beat >= clipEnd)
                break;
            // Notes are cut at the clip's end: a 64-beat note in a 16-beat clip lasts 16 beats.
            const double endBeat = std::min(beat + note.length, clipEnd);
            // Progress runs over the whole clip, not over each loop. A ramp from 0.5 to 1.0 across
            // 16 beats gives 0.75 at beat 8.
            const double progress = (beat - clipStart) / span;
            const float gain = clip.gainFrom + (clip.gainTo - clip.gainFrom) * static_cast<float>(progress);
            const std::int64_t start = tempo.sampleAt(beat);
            // The length is the difference of two rounded positions, so a note ends on the very
            // sample where one starting at that beat begins.
            track.notes.push_back(
                {start, tempo.sampleAt(endBeat) - start, note.midi + clip.transpose, note.velocity * gain});
        }
        if (clip.once)
            break;
    }
}

void ScoreBuilder::addSweeps(const Song& song, const Section& section, double sectionEnd, Score& score)
{
    const Tempo tempo = song.tempo();
    const std::int64_t start = tempo.sampleAt(section.startBeat);
    const std::int64_t end = tempo.sampleAt(sectionEnd);
    // Every track gets a point at both ends of every section, held at 1 when no sweep names it. If
    // several sweeps name the same track, the last one wins.
    for (std::size_t t = 0; t < trackCount; ++t) {
        float from = 1.0f;
        float to = 1.0f;
        for (const Sweep& sweep : section.sweeps) {
            if (static_cast<std::size_t>(sweep.track) == t) {
                from = sweep.from;
                to = sweep.to;
            }
        }
        score.tracks[t].brightness.add(start, from);
        score.tracks[t].brightness.add(end, to);
    }
}

}  // namespace velmora::songgen
