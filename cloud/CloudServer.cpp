#include "cloud/CloudServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace Kestova::Cloud {
namespace {

std::string UtcNow()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
    return text;
}

// What a handler leaves for the logger of the same request (the logger runs on the same thread).
thread_local ServiceResponse lastAnswer;
thread_local bool answered = false;
thread_local std::chrono::steady_clock::time_point handlerStart;

} // namespace

struct CloudServer::Impl {
    CloudService& service;
    ServerOptions options;
    std::FILE* accessLog;
    std::mutex logMutex;
    std::unique_ptr<httplib::Server> server;
    int listener = -1;

    Impl(CloudService& service, ServerOptions options, std::FILE* accessLog)
        : service(service), options(std::move(options)), accessLog(accessLog)
    {
    }

    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        handlerStart = std::chrono::steady_clock::now();
        ServiceRequest request{req.method, req.target, req.get_header_value("Authorization"), req.body};
        lastAnswer = service.Handle(request);
        answered = true;
        res.status = lastAnswer.status;
        if (lastAnswer.status == 401)
            res.set_header("WWW-Authenticate", "Bearer");
        if (lastAnswer.status == 429)
            res.set_header("Retry-After", "1");
        if (!lastAnswer.body.empty())
            res.set_content(lastAnswer.body, "application/json");
    }

    void Log(const httplib::Request& req, const httplib::Response& res)
    {
        if (!accessLog)
            return;
        nlohmann::json line{{"time", UtcNow()}, {"remote", req.remote_addr}, {"method", req.method}, {"status", res.status},
                            {"bytesIn", req.body.size()}, {"bytesOut", res.body.size()}};
        if (answered) {
            line["route"] = lastAnswer.route;
            if (!lastAnswer.player.empty())
                line["player"] = lastAnswer.player;
            if (!lastAnswer.file.empty())
                line["file"] = lastAnswer.file;
            line["ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - handlerStart).count();
        } else {
            line["route"] = "refused"; // answered by the HTTP layer: too large, unreadable
        }
        answered = false;
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::lock_guard lock(logMutex);
        std::fprintf(accessLog, "%s\n", text.c_str());
        std::fflush(accessLog);
    }
};

CloudServer::CloudServer(CloudService& service, ServerOptions options, std::FILE* accessLog)
    : impl(std::make_unique<Impl>(service, std::move(options), accessLog))
{
    ServerOptions& o = impl->options;
    if (!o.certFile.empty() || !o.keyFile.empty()) {
        auto secure = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
        if (!secure->is_valid())
            throw std::runtime_error("cannot load the certificate " + o.certFile + " and its key");
        impl->server = std::move(secure);
    } else {
        impl->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *impl->server;
    int threads = std::max(1, o.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_read_timeout(o.readTimeoutSeconds, 0);
    server.set_write_timeout(o.writeTimeoutSeconds, 0);
    server.set_keep_alive_timeout(o.keepAliveSeconds);
    server.set_keep_alive_max_count(1000);
    // Headers and body go out in two writes; Nagle would hold the second for the client's ACK.
    server.set_tcp_nodelay(true);
    // The limit of the protocol plus nothing: a larger body is refused with 413 before it is read.
    server.set_payload_max_length(1u << 20);
    Impl* self = impl.get();
    // The library's own options (address reuse), and the listening socket kept to widen its backlog.
    server.set_socket_options([self](socket_t sock) {
        httplib::default_socket_options(sock);
        self->listener = sock;
    });
    // Every target reaches the service, also one whose decoded path holds a line break ('.' does
    // not match one), so that the service decides what is refused and how.
    const char* AnyPath = "[\\s\\S]*";
    auto handle = [self](const httplib::Request& req, httplib::Response& res) { self->Handle(req, res); };
    server.Get(AnyPath, handle);
    server.Put(AnyPath, handle);
    server.Delete(AnyPath, handle);
    server.Post(AnyPath, handle);
    server.Patch(AnyPath, handle);
    server.set_logger([self](const httplib::Request& req, const httplib::Response& res) { self->Log(req, res); });
}

CloudServer::~CloudServer() { Stop(); }

int CloudServer::Bind()
{
    httplib::Server& server = *impl->server;
    int port = impl->options.port == 0 ? server.bind_to_any_port(impl->options.host.c_str())
               : server.bind_to_port(impl->options.host.c_str(), impl->options.port) ? impl->options.port
                                                                                     : -1;
    // The library listens with a backlog of 5: many phones connecting at once would overflow it
    // and wait for a SYN retry (a second) each. listen() again only changes the backlog.
    if (port >= 0 && impl->listener >= 0)
        ::listen(impl->listener, 1024);
    return port;
}

bool CloudServer::Listen() { return impl->server->listen_after_bind(); }

void CloudServer::Stop()
{
    if (impl && impl->server)
        impl->server->stop();
}

bool CloudServer::Secure() const { return dynamic_cast<httplib::SSLServer*>(impl->server.get()) != nullptr; }

bool CloudServer::IsLoopback(const std::string& host)
{
    return host == "127.0.0.1" || host == "::1" || host == "localhost" || host.starts_with("127.");
}

} // namespace Kestova::Cloud
