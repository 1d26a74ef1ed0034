/*
 * Turns storage trouble into messages for the player, held in one mutex-guarded state until a
 * delivery pass. Write outcomes are reduced to changes between working and failing per subject, so
 * a retry loop does not flood the queue. Delivery takes the whole queue and a copy of the
 * listeners under the lock, then calls them with the lock released.
 */
#include "platform/io/StorageNotices.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace Platform {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> queued;
    std::set<std::string, std::less<>> failing; // subjects whose last write failed
    std::map<int, StorageNotices::Listener> listeners;
    int nextId = 1;
};

State& Shared()
{
    static State state;
    return state;
}

} // namespace

void StorageNotices::Post(std::string message)
{
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.queued.push_back(std::move(message));
}

std::string StorageNotices::PlayerReason(std::string_view error)
{
    struct Cause {
        std::string_view text;
        std::string_view words;
    };
    // Matched as substrings, since the system's error text arrives inside a longer message; the
    // first row found wins, and unmatched text gets the general reason below.
    static constexpr Cause causes[] = {
        {"No space left on device", "the storage is full"},
        {"Disk quota exceeded", "the storage is full"},
        {"Read-only file system", "the storage is read-only"},
        {"Permission denied", "the game is not allowed to use its files"},
        {"Operation not permitted", "the game is not allowed to use its files"},
        {"Input/output error", "the storage reported an error"},
    };
    for (const Cause& c : causes)
        if (error.find(c.text) != std::string_view::npos)
            return std::string(c.words);
    return "the storage reported an error";
}

void StorageNotices::ReportWrite(std::string_view subject, bool ok, std::string_view error)
{
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    auto it = s.failing.find(subject);
    const bool wasFailing = it != s.failing.end();
    // Only a change of state posts: fail, fail, ok, ok for one subject queues two messages, at the
    // first and third outcome.
    if (!ok && !wasFailing) {
        s.failing.emplace(subject);
        // Pushed directly because Post would lock the same non-recursive mutex again.
        s.queued.push_back("Your " + std::string(subject) + " cannot be saved: " + PlayerReason(error) +
                           ". Play goes on; the game keeps trying.");
    } else if (ok && wasFailing) {
        s.failing.erase(it);
        s.queued.push_back("Saving your " + std::string(subject) + " works again.");
    }
}

int StorageNotices::Subscribe(Listener listener)
{
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, even after Reset, so a stale id cannot remove a newer listener.
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void StorageNotices::Unsubscribe(int id)
{
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void StorageNotices::Deliver()
{
    State& s = Shared();
    std::vector<std::string> messages;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Returning before the swap keeps messages queued while nobody listens.
        if (s.queued.empty() || s.listeners.empty())
            return;
        // Empties the queue, so whatever a listener posts during this pass waits for the next one.
        messages.swap(s.queued);
        for (const auto& [id, l] : s.listeners)
            listeners.push_back(l);
    }
    // Outside the lock: a listener may post or unsubscribe.
    for (const std::string& m : messages)
        for (const Listener& l : listeners)
            l(m);
}

void StorageNotices::Reset()
{
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.failing.clear();
}

} // namespace Platform
