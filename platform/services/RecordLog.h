#pragma once
// What a headless service was asked to do, oldest first, for tests to assert on. Bounded: a long
// headless session plays sounds for hours, so only the newest `limit` records are kept, while
// Total() still counts every record since the last Clear.
#include <cstddef>
#include <deque>
#include <vector>

namespace Platform {

template <class T>
class RecordLog {
public:
    static constexpr std::size_t DefaultLimit = 4096;

    explicit RecordLog(std::size_t limit = DefaultLimit) : limit(limit > 0 ? limit : 1) {}

    void Add(T record)
    {
        if (entries.size() == limit)
            entries.pop_front();
        entries.push_back(std::move(record));
        ++total;
    }

    std::vector<T> Snapshot() const { return std::vector<T>(entries.begin(), entries.end()); }
    const std::deque<T>& Entries() const { return entries; }
    std::deque<T>& Entries() { return entries; }
    std::size_t Total() const { return total; }
    void Clear()
    {
        entries.clear();
        total = 0;
    }

private:
    std::size_t limit;
    std::deque<T> entries;
    std::size_t total = 0;
};

} // namespace Platform
