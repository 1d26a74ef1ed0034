#pragma once
// What the player must hear about their stored data, apart from the logs: a save that could not
// be read, a disk that fills up during play, saving that works again. Storage code posts from
// any thread (queued saves are written on a worker); the main thread delivers the messages to
// whoever listens (the system message toast, standard error in a headless session).
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class StorageNotices {
public:
    using Listener = std::function<void(const std::string& message)>;

    // Queues a message for the next Deliver. Any thread.
    static void Post(std::string message);
    // The outcome of a write of `subject` ("progress", "settings"): the first failure of a run of
    // failures posts "Your progress cannot be saved: ..." and the first success after failures
    // posts "Saving your progress works again."; every other outcome posts nothing. Any thread.
    static void ReportWrite(std::string_view subject, bool ok, std::string_view error = {});
    // The cause of a file error in the player's words ("the storage is full"), from its text.
    static std::string PlayerReason(std::string_view error);

    // Main thread. A listener added while messages wait gets them at the next Deliver.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    // Hands every queued message, in order, to every listener (main thread). Messages posted
    // while nobody listens are kept for the first listener.
    static void Deliver();
    // Forgets queued messages and the failure state (tests; listeners stay).
    static void Reset();
};

} // namespace Platform
