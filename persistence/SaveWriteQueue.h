#pragma once
// One worker thread that runs queued save writes in the order they were queued. A single FIFO
// worker is enough for per-file ordering; the per-file sequence numbers in SaveManager also keep
// an older snapshot from overwriting a newer one written synchronously in between.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestova {

class SaveWriteQueue {
public:
    SaveWriteQueue() = default;
    // Runs every queued job, then stops the worker.
    ~SaveWriteQueue();
    SaveWriteQueue(const SaveWriteQueue&) = delete;
    SaveWriteQueue& operator=(const SaveWriteQueue&) = delete;

    // The worker starts with the first job. Returns the job's ticket: 1, 2, ... in queue order.
    // A job small enough for std::function's own storage (two pointers) queues without allocating
    // once the queue has held as many jobs at once before.
    std::uint64_t Enqueue(std::function<void()> job);
    // Blocks until every job queued so far has run.
    void WaitIdle();
    // Blocks until the job with this ticket, and so every one before it, has run.
    void WaitFor(std::uint64_t ticket);
    // Tickets of the jobs that have run (they run in order): what a job did is safe to read once
    // its ticket is at most this.
    std::uint64_t Finished();

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    // A ring, so a long session reuses its slots instead of a deque's nodes.
    std::vector<std::function<void()>> jobs;
    std::size_t head = 0, count = 0;
    std::uint64_t queued = 0, finished = 0;
    bool stopping = false;
    std::thread worker;
};

} // namespace Kestova
