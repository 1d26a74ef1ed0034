#pragma once
// One worker thread that runs queued save writes in the order they were queued. A single FIFO
// worker is enough for per-file ordering; the per-file sequence numbers in SaveManager also keep
// an older snapshot from overwriting a newer one written synchronously in between.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Kestova {

class SaveWriteQueue {
public:
    SaveWriteQueue() = default;
    // Runs every queued job, then stops the worker.
    ~SaveWriteQueue();
    SaveWriteQueue(const SaveWriteQueue&) = delete;
    SaveWriteQueue& operator=(const SaveWriteQueue&) = delete;

    // The worker starts with the first job.
    void Enqueue(std::function<void()> job);
    // Blocks until every job queued so far has run.
    void WaitIdle();

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    std::thread worker;
};

} // namespace Kestova
