#pragma once
// What a headless service was asked to do, oldest first, for tests to assert on. Bounded: a long
// headless session plays sounds for hours, so only the newest `limit` records are kept, while
// Total() still counts every record since the last Clear.
//
// A ring over slots made once, at the first record: a full log overwrites its oldest slot in
// place, so a record's text reuses that slot's storage and a warmed-up session allocates nothing
// to log what it plays.
#include <cstddef>
#include <utility>
#include <vector>

namespace Platform {

template <class T>
class RecordLog {
public:
    static constexpr std::size_t DefaultLimit = 4096;

    explicit RecordLog(std::size_t limit = DefaultLimit) : limit(limit > 0 ? limit : 1) {}

    void Add(const T& record) { Next() = record; }
    void Add(T&& record) { Next() = std::move(record); }
    // The slot of a new newest record, still holding what it held before (an old record, or a
    // default T): the caller overwrites every field, which lets strings keep their storage.
    T& Next()
    {
        if (slots.capacity() < limit)
            slots.reserve(limit);
        ++total;
        if (count < limit) {
            const std::size_t at = (head + count++) % limit;
            if (at == slots.size())
                slots.emplace_back();
            return slots[at];
        }
        T& oldest = slots[head];
        head = (head + 1) % limit;
        return oldest;
    }

    std::size_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    // Oldest first.
    const T& operator[](std::size_t i) const { return slots[(head + i) % limit]; }
    T& operator[](std::size_t i) { return slots[(head + i) % limit]; }
    const T& Back() const { return (*this)[count - 1]; }

    std::vector<T> Snapshot() const
    {
        std::vector<T> out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            out.push_back((*this)[i]);
        return out;
    }
    std::size_t Total() const { return total; }
    // Forgets the records; the slots stay for the next ones.
    void Clear()
    {
        head = count = 0;
        total = 0;
    }

private:
    std::size_t limit;
    std::vector<T> slots; // at most `limit`, filled in order from slot 0 before any wraps
    std::size_t head = 0; // the oldest record's slot
    std::size_t count = 0;
    std::size_t total = 0;
};

} // namespace Platform
