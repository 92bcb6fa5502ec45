// The song's transport: where the show is in the song and whether it plays.
// Start part-way, pause, resume and seek move the song clock and the music
// together, so picture and sound never part: the music's play position is set
// here and nowhere else. Times come from the caller's clock (seconds, any
// origin), so a test drives it with a clock of its own and a music that only
// records what it was told.
#pragma once

namespace velmora {

// What the transport tells the music.
class SongPlayer {
public:
    virtual ~SongPlayer() = default;
    // Play from `seconds` into the song (at normal speed).
    virtual void playFrom(double seconds) = 0;
    virtual void setPaused(bool paused) = 0;
};

class SongTransport {
public:
    // A song of `songLength` seconds (more than 0), not yet started.
    SongTransport(double songLength, SongPlayer& music);

    double songLength() const { return songLength_; }
    bool paused() const { return paused_; }

    // The music from `fraction` of the song (0 to 1), playing, and the clock
    // from there at `now`.
    void start(double fraction, double now);
    // The clock and the music stop where they are.
    void pause(double now);
    // The clock and the music go on from where the pause began.
    void resume(double now);
    // The clock and the music at `fraction`; paused or playing as before.
    void seekTo(double fraction, double now);

    // The song position at `now`, a fraction of the song: at most 1 (the
    // end), never below the start; while paused, where the pause (or the
    // seek made while paused) put it.
    double position(double now) const;
    bool ended(double now) const { return position(now) >= 1.0; }

private:
    double songLength_;
    SongPlayer& music_;
    double startTime_ = 0.0;  // the clock's reading at the song's 0:00
    double pausedAt_ = 0.0;   // the clock's reading when the pause began
    bool paused_ = false;
};

}  // namespace velmora
