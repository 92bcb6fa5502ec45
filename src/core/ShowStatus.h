// Where the show is, for the window's title while it plays (the song's time
// and length, the shot, whether it is paused, and the frame rate), and where
// a seek takes it.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The shot playing at song fraction `position`: the last whose start (a
// fraction, in order) it has reached; 0 before the first.
int shotAt(double position, const std::vector<double>& shotStarts);

// "TITLE · 1:03 / 3:00 · shot 5 · 7.4 fps", with "paused" before the frame
// rate while paused.
std::string statusTitle(const std::string& title, double songSeconds, double songLength, int shot, bool paused,
                        double framesPerSecond);

// A seek the keys ask for: by some seconds of song (back when negative), to
// the cut before or after, or to the song's start.
struct SeekRequest {
    enum class Kind { By, PreviousCut, NextCut, Start };
    Kind kind = Kind::By;
    double seconds = 0.0;
    bool operator==(const SeekRequest&) const = default;
};

// The song fraction a seek from `position` lands on, in a song of
// `songLength` seconds whose shots open at `shotStarts`. Never past the
// song's last second (a seek does not end the show); the cut before is the
// current shot's own unless the show is less than a second into it.
double seekTarget(double position, const SeekRequest& request, double songLength,
                  const std::vector<double>& shotStarts);

// A seek key as it was pressed: what it asks for, and the song position the
// show was at when its press was taken (the events are taken between frames).
struct PressedSeek {
    SeekRequest request;
    double pressedAt = 0.0;  // a song fraction
    bool operator==(const PressedSeek&) const = default;
};

// Where each of a run of seek keys lands, in the order pressed. The first acts
// on the position it was pressed at, whatever the show's position when the
// seeks are made (later: a cut passed meanwhile would be skipped); each later
// one on where the one before landed, moved on by the song played between
// their presses (none between keys taken at once, nor while paused).
std::vector<double> seekLandings(const std::vector<PressedSeek>& seeks, double songLength,
                                 const std::vector<double>& shotStarts);

}  // namespace velmora
