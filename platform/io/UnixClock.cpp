#include "platform/io/UnixClock.h"

#include <chrono>
#include <mutex>

namespace Platform {

namespace {
std::mutex mutex;
std::function<std::int64_t()> customSource;
} // namespace

std::int64_t UnixClock::Now()
{
    std::function<std::int64_t()> source;
    {
        std::lock_guard lock(mutex);
        source = customSource;
    }
    // Called outside the lock, so a source may itself be built on Now.
    if (source)
        return source();
    // C++20 fixes system_clock's epoch at Unix time.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return static_cast<std::int64_t>(now.time_since_epoch().count());
}

void UnixClock::SetSource(std::function<std::int64_t()> source)
{
    std::lock_guard lock(mutex);
    customSource = std::move(source);
}

void UnixClock::ResetSource() { SetSource(nullptr); }

} // namespace Platform
