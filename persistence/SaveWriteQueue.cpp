/*
 * Runs jobs one at a time, in the order queued, on a single worker thread started by the first
 * Enqueue. One mutex guards jobs, busy and stopping; wake tells the worker of new work, idle tells
 * waiters that none is left.
 */
#include "persistence/SaveWriteQueue.h"

#include <exception>

#include "platform/log/Log.h"

namespace Kestova {

SaveWriteQueue::~SaveWriteQueue()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

void SaveWriteQueue::Enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        if (!worker.joinable())
            worker = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

void SaveWriteQueue::WaitIdle()
{
    std::unique_lock lock(mutex);
    // busy covers a job already popped but still running, when jobs alone would look empty.
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void SaveWriteQueue::Run()
{
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) // stopping, and everything queued has run
            return;
        auto job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        // Unlocked while the job runs, so Enqueue does not wait for a slow write.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[Save Manager]: A queued save write failed: ") + e.what());
        } catch (...) {
            Platform::Debug::LogError("[Save Manager]: A queued save write failed.");
        }
        lock.lock();
        busy = false;
        if (jobs.empty())
            idle.notify_all();
    }
}

} // namespace Kestova
