#pragma once
// A loopback stand-in for the cloud save backend of docs/cloud-protocol.md, serving from memory
// on 127.0.0.1 and a free port until it goes away. Tests switch it into failure modes, read what
// it received (the raw request target shows the path encoding), and can hold answers back until
// they release them.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Kestova::Testing {

class CloudTestServer {
public:
    struct Received {
        std::string method;
        std::string target; // as sent, still percent-encoded
        std::string body;
        std::string authorization;
    };

    CloudTestServer()
    {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server.Get(".*", handle);
        server.Put(".*", handle);
        server.Delete(".*", handle);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CloudTestServer()
    {
        Release();
        server.stop();
        thread.join();
    }
    CloudTestServer(const CloudTestServer&) = delete;
    CloudTestServer& operator=(const CloudTestServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/api"; }
    int Port() const { return port; }

    // Stored bodies by raw target (the handler's encoded URL path).
    void Store(const std::string& target, const std::string& body)
    {
        std::lock_guard lock(mutex);
        stored[target] = body;
    }
    std::optional<std::string> Stored(const std::string& target) const
    {
        std::lock_guard lock(mutex);
        auto it = stored.find(target);
        return it == stored.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Every request answers with this status and body instead of the store.
    void AnswerWith(int status, std::string body = {})
    {
        std::lock_guard lock(mutex);
        forced = Forced{status, std::move(body)};
    }
    // PUTs answer with this status and store nothing (0: stored again); other methods use the store.
    void RefusePuts(int status)
    {
        std::lock_guard lock(mutex);
        refusePuts = status;
    }
    // Requests wait, inside the server, until Release (or the server's end).
    void Hold()
    {
        std::lock_guard lock(mutex);
        holding = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }
    std::vector<Received> Requests() const
    {
        std::lock_guard lock(mutex);
        return requests;
    }
    // Requests that have arrived, including held ones.
    int RequestCount() const
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(requests.size());
    }

private:
    struct Forced {
        int status;
        std::string body;
    };

    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        std::unique_lock lock(mutex);
        requests.push_back({req.method, req.target, req.body, req.get_header_value("Authorization")});
        released.wait(lock, [this] { return !holding; });
        if (forced) {
            res.status = forced->status;
            res.set_content(forced->body, "application/json");
            return;
        }
        if (req.method == "PUT" && refusePuts != 0) {
            res.status = refusePuts;
        } else if (req.method == "PUT") {
            stored[req.target] = req.body;
            res.status = 204;
        } else if (req.method == "DELETE") {
            res.status = stored.erase(req.target) ? 204 : 404;
        } else if (auto it = stored.find(req.target); it != stored.end()) {
            res.set_content(it->second, "application/json");
        } else {
            res.status = 404;
        }
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, std::string> stored;
    std::vector<Received> requests;
    std::optional<Forced> forced;
    bool holding = false;
    int refusePuts = 0;
};

// A loopback port nobody listens on: bound, read and closed again.
inline int ClosedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace Kestova::Testing
