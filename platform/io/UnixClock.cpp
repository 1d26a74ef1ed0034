#include "platform/io/UnixClock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace Platform {

namespace {
std::mutex mutex;
std::function<double()> customSource;
} // namespace

double UnixClock::NowSeconds()
{
    std::function<double()> source;
    {
        std::lock_guard lock(mutex);
        source = customSource;
    }
    // Called outside the lock, so a source may itself be built on Now.
    if (source)
        return source();
    // C++20 fixes system_clock's epoch at Unix time.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t UnixClock::Now()
{
    const double now = NowSeconds();
    // A source that went wrong (NaN, out of range) must not become undefined behaviour here.
    if (!std::isfinite(now) || std::fabs(now) > 9.0e15)
        return 0;
    return static_cast<std::int64_t>(std::floor(now));
}

void UnixClock::SetSource(std::function<double()> source)
{
    std::lock_guard lock(mutex);
    customSource = std::move(source);
}

void UnixClock::ResetSource() { SetSource(nullptr); }

} // namespace Platform
