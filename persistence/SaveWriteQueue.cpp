/*
 * Runs queued jobs one after another on a worker thread fed from a growing ring buffer. One mutex
 * guards the ring, the counters and `stopping`; `wake` signals new work or shutdown to the worker,
 * and `done` tells waiters that a job has ended. A ticket is the value of `queued` after its job
 * was added, so comparing it with `finished` shows whether that job has run.
 */
#include "persistence/SaveWriteQueue.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"

namespace Kestova {

SaveWriteQueue::~SaveWriteQueue()
{
    {
        // Without the mutex the worker could test its predicate, miss the notification and sleep
        // on while join() waits for it.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

std::uint64_t SaveWriteQueue::Enqueue(std::function<void()> job)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex);
        // An unused ring has size 0 and count 0, so the first job grows it too, before anything is
        // taken modulo the size. Sizes go 4, 8, 16.
        if (count == jobs.size()) {
            // Full: unroll the ring into a larger one, oldest first.
            std::vector<std::function<void()>> larger(std::max<std::size_t>(4, jobs.size() * 2));
            for (std::size_t i = 0; i < count; ++i)
                larger[i] = std::move(jobs[(head + i) % jobs.size()]);
            jobs = std::move(larger);
            head = 0;
        }
        // With size 4, head 3 and count 2 the job lands in slot (3 + 2) % 4 = 1.
        jobs[(head + count++) % jobs.size()] = std::move(job);
        ticket = ++queued;
        if (!worker.joinable())
            worker = std::thread([this] { Run(); });
    }
    wake.notify_one();
    return ticket;
}

void SaveWriteQueue::WaitIdle()
{
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return finished == queued; });
}

void SaveWriteQueue::WaitFor(std::uint64_t ticket)
{
    std::unique_lock lock(mutex);
    done.wait(lock, [this, ticket] { return finished >= ticket || finished == queued; });
}

std::uint64_t SaveWriteQueue::Finished()
{
    std::lock_guard lock(mutex);
    return finished;
}

void SaveWriteQueue::Run()
{
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || count > 0; });
        if (count == 0) // stopping, and everything queued has run
            return;
        std::function<void()> job = std::move(jobs[head]);
        jobs[head] = nullptr;
        head = (head + 1) % jobs.size();
        --count;
        // Jobs run unlocked, so Enqueue() never waits for a slow write.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[Save Manager]: A queued save write failed: ") + e.what());
        } catch (...) {
            Platform::Debug::LogError("[Save Manager]: A queued save write failed.");
        }
        job = nullptr;
        lock.lock();
        // A job that threw counts as well, or its waiters would block forever.
        ++finished;
        done.notify_all();
    }
}

} // namespace Kestova
