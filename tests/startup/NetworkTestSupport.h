#pragma once
// A loopback HTTP server for the connection probe, and engine helpers for waiting on a request
// that runs in real time on a worker thread while the engine runs on its simulated clock.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

namespace KestovaTest {

// Paths: /ok 200, /empty 204, /moved redirects to /ok, /status answers `status`, /missing 404, /silent
// never answers until the server goes. Counts the HEAD requests it received.
class ProbeServer {
public:
    ProbeServer()
    {
        auto counted = [this](int code) {
            return [this, code](const httplib::Request& req, httplib::Response& res) {
                if (req.method == "HEAD")
                    ++heads;
                res.status = code;
            };
        };
        server.Get("/ok", counted(200));
        server.Get("/empty", counted(204));
        server.Get("/missing", counted(404));
        server.Get("/moved", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "HEAD")
                ++heads;
            res.set_redirect("/ok");
        });
        server.Get("/status", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "HEAD")
                ++heads;
            res.status = status.load();
        });
        server.Get("/silent", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "HEAD")
                ++heads;
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(30), [this] { return stopping; });
            res.status = 200;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Connections queue from the bind on; waiting here keeps stop() from missing the loop.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ProbeServer()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        Platform::HttpClient::WaitForAll(); // no transfer outlives the server
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    std::atomic<int> heads{0};
    std::atomic<int> status{200};

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
};

// Somewhere to run routines.
struct RoutineHost : Platform::Behaviour {};

// Ticks frames of 1/60 s, giving worker threads a moment of real time between them, until the
// condition holds or `wallLimit` seconds of real time have passed. True when the condition held.
template <class Condition>
bool TickUntil(Platform::Engine& engine, Condition condition, double wallLimit = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallLimit);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        engine.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Pins the device's reachability for one test and puts it back afterwards.
class PinnedReachability {
public:
    explicit PinnedReachability(Platform::NetworkReachability value) { Platform::Reachability::SetOverride(value); }
    ~PinnedReachability() { Platform::Reachability::SetOverride(std::nullopt); }
    void Set(Platform::NetworkReachability value) { Platform::Reachability::SetOverride(value); }
};

} // namespace KestovaTest
