#include "frame/LeadIn.h"

#include "core/Clock.h"
#include "simulation/LogicEngine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>

namespace velmora {
namespace {

// The simulation stamps a wall hit with the exchange's clock, which stands
// nearly still while the lead-in plays seconds of song at once. Each new hit
// is stamped again with the song's seconds at its step, the time the
// lead-in's updates go by; once the lead-in is over every hit moves to the
// clock's reading, so its ripple is as old then as it would be in a run.
class HitTimes {
public:
    explicit HitTimes(GameExchange& exchange) : exchange_(exchange) { noteCounts(); }

    // After a game step at `seconds` of the song.
    void stampNew(float seconds)
    {
        const std::lock_guard lock(exchange_.wallHitsMutex);
        for (std::size_t wall = 0; wall < exchange_.wallHits.size(); ++wall) {
            auto& hits = exchange_.wallHits[wall];
            for (std::size_t k = counts_[wall]; k < hits.size(); ++k) {
                hits[k].time = seconds;
            }
            counts_[wall] = hits.size();
        }
    }
    // After a show update, which may have let the oldest hit go.
    void noteCounts()
    {
        const std::lock_guard lock(exchange_.wallHitsMutex);
        for (std::size_t wall = 0; wall < exchange_.wallHits.size(); ++wall) {
            counts_[wall] = exchange_.wallHits[wall].size();
        }
    }
    // Every hit from song seconds to the clock, where `seconds` is `now`.
    void moveToClock(double seconds, double now)
    {
        const auto shift = static_cast<float>(now - seconds);
        const std::lock_guard lock(exchange_.wallHitsMutex);
        for (auto& hits : exchange_.wallHits) {
            for (WallHit& hit : hits) {
                hit.time += shift;
            }
        }
    }

private:
    GameExchange& exchange_;
    std::array<std::size_t, std::tuple_size_v<decltype(GameExchange::wallHits)>> counts_{};
};

}  // namespace

double leadShowTo(GameExchange& exchange, Show& show, double target, double songLength, LeadInSize size)
{
    const bool wasHeld = exchange.gameHeld.exchange(true);
    double reached = 0.0;
    {
        const std::lock_guard step(exchange.gameStepMutex);
        const double from = std::max(0.0, target - leadInSeconds / songLength);
        const GameReplay replay = replayGameHeld(exchange, from, songLength);
        reached = replay.reached;
        long steps = replay.steps;
        show.jumpTo(from, reached * songLength);

        HitTimes hitTimes(exchange);
        double lastUpdate = from * songLength;
        const auto updateShow = [&] {
            const double seconds = std::min(reached, 1.0) * songLength;
            show.update(ShowStep{.songPosition = std::min(reached, 1.0),
                                 .clockTime = seconds,
                                 .deltaTime = seconds - lastUpdate,
                                 .keys = {},
                                 .paused = false,
                                 .width = size.width,
                                 .height = size.height});
            lastUpdate = seconds;
            hitTimes.noteCounts();
        };
        while ((reached < target || steps % stepsPerShowUpdate != 0) && reached < 1.0) {
            stepAlongSong(exchange, reached, songLength);
            ++steps;
            hitTimes.stampNew(static_cast<float>(reached * songLength));
            if (steps % stepsPerShowUpdate == 0) {
                updateShow();
            }
        }
        reached = std::min(reached, 1.0);
        exchange.progress = reached;
        hitTimes.moveToClock(reached * songLength, exchange.clock.now());
    }
    exchange.gameHeld.store(wasHeld);
    return reached;
}

}  // namespace velmora
