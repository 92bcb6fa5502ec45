#include "common/SongDriver.h"

#include "core/Clock.h"
#include "core/SongClock.h"
#include "simulation/LogicEngine.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr long stepsPerStillsUpdate = 8;

}  // namespace

void installSongClock(Clock& clock)
{
    clock.setSource([] { return 0.0; });
}

SongDriver::SongDriver(GameExchange& exchange, Show& show, double songLength, int width, int height)
    : exchange_(exchange),
      show_(show),
      songLength_(songLength),
      width_(width),
      height_(height)
{
    exchange_.clock.setSource([this] { return songSeconds_; });
}

SongDriver::~SongDriver()
{
    // The clock outlives the driver: it stays where the driver left it.
    exchange_.clock.setSource([seconds = songSeconds_] { return seconds; });
}

void SongDriver::stepGame()
{
    stepAlongSong(exchange_, position_, songLength_);
    ++steps_;
}

void SongDriver::advanceTo(double target)
{
    while (position_ < target || steps_ % stepsPerStillsUpdate != 0) {
        stepGame();
        if (steps_ % stepsPerStillsUpdate == 0) {
            updateShow(position_);
        }
    }
    if (updatedAt_ != steps_) {
        updateShow(position_);  // the very start of the song: no grid step taken yet
    }
}

void SongDriver::stepGameTo(long count)
{
    while (steps_ < count) {
        stepGame();
    }
}

void SongDriver::updateShow(double position)
{
    // What the render thread's update does with the song clock, then the show.
    songSeconds_ = std::min(position, 1.0) * songLength_;
    const double now = exchange_.clock.now();
    exchange_.progress = songProgress(now, 0.0, songLength_);
    show_.update(ShowStep{.songPosition = exchange_.progress.load(),
                          .clockTime = now,
                          .deltaTime = now - lastUpdate_,
                          .keys = {},
                          .width = width_,
                          .height = height_});
    lastUpdate_ = now;
    updatedAt_ = steps_;
}

}  // namespace velmora
