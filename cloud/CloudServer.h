#pragma once
// The HTTP(S) front of the cloud service: one process, a small pool of worker threads, time-outs
// on every read and write, a body limit, and one JSON line per request in the access log (never
// a secret, a full player hash or a header). The HTTP library stays inside CloudServer.cpp.
#include <cstdio>
#include <memory>
#include <string>

#include "cloud/CloudService.h"

namespace Kestova::Cloud {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;          // 0 = any free port
    int threads = 16;
    std::string certFile;     // both set: HTTPS
    std::string keyFile;
    int readTimeoutSeconds = 5;  // per read of a request; a stalled client is dropped
    int writeTimeoutSeconds = 5;
    int keepAliveSeconds = 5;
};

class CloudServer {
public:
    // Throws std::runtime_error for a certificate that cannot be loaded.
    CloudServer(CloudService& service, ServerOptions options, std::FILE* accessLog);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Binds; the port actually bound (with port 0), or -1 when binding failed.
    int Bind();
    // Serves until Stop(); returns false when serving could not start.
    bool Listen();
    void Stop();
    bool Secure() const;

    // Plain HTTP is only for this machine.
    static bool IsLoopback(const std::string& host);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Kestova::Cloud
