#pragma once
// Requests per player: a token bucket of `burst` requests refilled at `perSecond`. A rate of 0
// lets everything through.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Kestova::Cloud {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(burst) {}
    // False when the player has used up the bucket; takes one request otherwise.
    bool Allow(const std::string& player, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    double perSecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

} // namespace Kestova::Cloud
