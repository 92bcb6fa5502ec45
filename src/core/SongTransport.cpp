#include "core/SongTransport.h"

#include "core/SongClock.h"

#include <algorithm>

namespace velmora {

SongTransport::SongTransport(double songLength, SongPlayer& music) : songLength_(songLength), music_(music) {}

void SongTransport::start(double fraction, double now)
{
    paused_ = false;
    startTime_ = now - songLength_ * fraction;
    music_.playFrom(songLength_ * fraction);
    music_.setPaused(false);
}

void SongTransport::pause(double now)
{
    if (paused_) {
        return;
    }
    paused_ = true;
    pausedAt_ = now;
    music_.setPaused(true);
}

void SongTransport::resume(double now)
{
    if (!paused_) {
        return;
    }
    // The clock goes on from the song position it stopped at, and the song
    // from there too.
    startTime_ += now - pausedAt_;
    paused_ = false;
    music_.playFrom(position(now) * songLength_);
    music_.setPaused(false);
}

void SongTransport::seekTo(double fraction, double now)
{
    startTime_ = now - songLength_ * fraction;
    pausedAt_ = now;  // paused, the clock goes on from here when played again
    music_.playFrom(fraction * songLength_);
}

double SongTransport::position(double now) const
{
    return songProgress(paused_ ? pausedAt_ : now, startTime_, songLength_);
}

}  // namespace velmora
