// Steps the game and the frame's state along the song, without the wall clock:
// the song clock reads the driver's position, the game is stepped in fixed
// 1/512 s steps of song time from the moment it starts, and the show is
// updated when the caller asks. The same steps always give the same picture,
// which the stills renderer and the video capture both rely on.
#pragma once

#include "core/GameExchange.h"
#include "frame/Show.h"

namespace velmora {

// Makes `clock` a song clock standing at 0 until a driver takes it over. Call
// it before the window opens, so nothing ever reads the wall clock.
void installSongClock(Clock& clock);

class SongDriver {
public:
    // Steps the game `exchange` holds and updates `show`, which shows it.
    // The exchange's clock reads the driver's song position from now on.
    SongDriver(GameExchange& exchange, Show& show, double songLength, int width, int height);
    ~SongDriver();
    SongDriver(const SongDriver&) = delete;
    SongDriver& operator=(const SongDriver&) = delete;

    // The stills' stepping: the game up to at least `target` (a song
    // fraction), the show on a fixed grid of 1/64 s of song time, ending on a
    // grid point, so which other positions were asked for never changes what
    // a frame shows.
    void advanceTo(double target);

    // Steps the game until `count` steps have been taken since the song's start.
    void stepGameTo(long count);
    // Updates the show at song fraction `position` (the song clock reads it).
    void updateShow(double position);

    // The fraction of the song the game has reached.
    double position() const { return position_; }
    long steps() const { return steps_; }
    double songLength() const { return songLength_; }

private:
    void stepGame();

    GameExchange& exchange_;
    Show& show_;
    double songLength_;
    int width_;
    int height_;
    double songSeconds_ = 0.0;  // what the song clock reads
    double lastUpdate_ = 0.0;
    double position_ = 0.0;
    long steps_ = 0;
    long updatedAt_ = -1;
};

}  // namespace velmora
