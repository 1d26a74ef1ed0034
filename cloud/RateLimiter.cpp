/*
 * Counts requests per player in token buckets under one mutex. With a burst of 40 and 10 per
 * second, 40 requests pass at once, the next is refused, and 0.1 seconds later one more passes.
 */
#include "cloud/RateLimiter.h"

#include <algorithm>

namespace Kestova::Cloud {

bool RateLimiter::Allow(const std::string& player, Clock::time_point now)
{
    if (perSecond <= 0.0)
        return true;
    std::lock_guard lock(mutex);
    // Full buckets hold nothing worth keeping: drop them before the map grows without bound.
    if (buckets.size() > 100000) {
        std::erase_if(buckets, [&](const auto& entry) {
            return entry.second.tokens + std::chrono::duration<double>(now - entry.second.last).count() * perSecond >= burst;
        });
    }
    auto [it, added] = buckets.try_emplace(player, Bucket{burst, now});
    Bucket& bucket = it->second;
    if (!added) {
        double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        // A `now` earlier than `last` must not take tokens away.
        bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, elapsed) * perSecond);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

} // namespace Kestova::Cloud
