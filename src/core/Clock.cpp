/*
 * Answers with the custom source if one is set, else with the live one, else with the last
 * reading.
 */
#include "core/Clock.h"

#include <utility>

namespace velmora {

double Clock::now()
{
    // Held while the source runs, so stopLiveSource cannot return in the middle of a read; a
    // source must not call back into this clock.
    const std::lock_guard lock(guard_);
    if (customSource_) {
        lastReading_ = customSource_();
    } else if (liveSource_) {
        lastReading_ = liveSource_();
    }
    return lastReading_;
}

void Clock::startLiveSource(Source source)
{
    const std::lock_guard lock(guard_);
    liveSource_ = std::move(source);
}

void Clock::stopLiveSource()
{
    const std::lock_guard lock(guard_);
    liveSource_ = nullptr;
}

void Clock::setSource(Source source)
{
    const std::lock_guard lock(guard_);
    customSource_ = std::move(source);
}

}  // namespace velmora
