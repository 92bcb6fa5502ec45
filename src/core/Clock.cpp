#include "core/Clock.h"

#include <mutex>

namespace velmora::clock {
namespace {

std::mutex guard;
Source customSource = nullptr;
Source liveSource = nullptr;
double lastReading = 0.0;

}  // namespace

double now()
{
    const std::lock_guard lock(guard);
    if (customSource != nullptr) {
        lastReading = customSource();
    } else if (liveSource != nullptr) {
        lastReading = liveSource();
    }
    return lastReading;
}

void startLiveSource(Source source)
{
    const std::lock_guard lock(guard);
    liveSource = source;
}

void stopLiveSource()
{
    const std::lock_guard lock(guard);
    liveSource = nullptr;
}

void setSource(Source source)
{
    const std::lock_guard lock(guard);
    customSource = source;
}

}  // namespace velmora::clock
