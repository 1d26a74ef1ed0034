// kestova-cloud: the game's cloud save service (docs/cloud-protocol.md, docs/cloud-service.md).
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "cloud/CloudServer.h"
#include "cloud/CloudService.h"
#include "cloud/PostgresCloudStore.h"
#include "cloud/SqliteCloudStore.h"

using namespace Kestova::Cloud;

// Starts the cloud save service: parses the command line, opens the chosen store, and serves
// requests until a signal or a failed listen ends it. The store backs the service and the service
// backs the server, so the three are built in that order and destroyed in reverse. SIGINT and
// SIGTERM are blocked before the store is opened, so threads started afterwards inherit the mask
// and one of them can collect the signals with sigwait. The exit code is 2 for plain HTTP off
// loopback and 1 when the store, log, server or listening fails.
int main(int argc, char** argv)
{
    ServerOptions options;
    ServiceLimits limits;
    std::string dataDir = "cloud-data";
    std::string postgres;
    std::string accessLogPath;
    CLI::App app{"kestova-cloud: stores the game's cloud saves (SQLite by default, PostgreSQL with --postgres).",
                 "kestova-cloud"};
    app.add_option("--host", options.host, "Address to listen on (plain HTTP only on loopback)")->capture_default_str();
    app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")->capture_default_str()->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", dataDir, "Directory of the SQLite database")->type_name("DIR")->capture_default_str();
    auto* pg = app.add_option("--postgres", postgres,
                              "Store in PostgreSQL: a libpq connection string (keep the password in ~/.pgpass or PGPASSWORD)")
                   ->type_name("CONNINFO");
    app.add_option("--threads", options.threads, "Worker threads")->capture_default_str()->check(CLI::Range(1, 512));
    auto* cert = app.add_option("--cert", options.certFile, "TLS certificate (PEM); with --key serves HTTPS")->check(CLI::ExistingFile);
    auto* key = app.add_option("--key", options.keyFile, "TLS private key (PEM)")->check(CLI::ExistingFile);
    // Each option needs the other, so one given alone is a parse error; the test of certFile below
    // can then stand for the pair.
    cert->needs(key);
    key->needs(cert);
    app.add_option("--access-log", accessLogPath, "Append the access log to FILE (default: standard output; - for none)")
        ->type_name("FILE");
    app.add_option("--rate", limits.requestsPerSecond, "Requests per second per player; 0 = no limit")
        ->capture_default_str()->check(CLI::Range(0.0, 1e6));
    app.add_option("--burst", limits.burst, "Requests a player may send at once")->capture_default_str()->check(CLI::Range(1.0, 1e6));
    app.add_option("--read-timeout", options.readTimeoutSeconds, "Seconds a request may go without sending a byte")
        ->capture_default_str()->check(CLI::Range(1, 300));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help requests arrive here too: CLI11 throws for --help, and exit prints the text and
        // returns 0, or prints the error and returns a nonzero code.
        return app.exit(e);
    }
    if (options.certFile.empty() && !CloudServer::IsLoopback(options.host)) {
        std::fprintf(stderr, "kestova-cloud: plain HTTP is only served on loopback; give --cert and --key for %s\n",
                     options.host.c_str());
        return 2;
    }

    // Ended by SIGINT or SIGTERM: the signals are taken by one thread that stops the server.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
    // process; ignored, the write returns EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<CloudStore> store;
    try {
        // Goes by whether the option was given, not by whether its text is empty. The SQLite store
        // gets one connection per worker thread.
        if (pg->count() > 0)
            store = std::make_unique<PostgresCloudStore>(postgres, options.threads);
        else
            store = std::make_unique<SqliteCloudStore>(dataDir, options.threads);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "kestova-cloud: cannot open the store: %s\n", e.what());
        return 1;
    }
    std::FILE* accessLog = stdout;
    if (accessLogPath == "-") {
        accessLog = nullptr;
    } else if (!accessLogPath.empty()) {
        accessLog = std::fopen(accessLogPath.c_str(), "a");
        if (!accessLog) {
            std::fprintf(stderr, "kestova-cloud: cannot open the access log %s\n", accessLogPath.c_str());
            return 1;
        }
    }
    CloudService service(*store, limits);
    std::unique_ptr<CloudServer> server;
    try {
        server = std::make_unique<CloudServer>(service, options, accessLog);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestova-cloud: %s\n", e.what());
        return 1;
    }
    // Port 0 asks for a free port, so the message below prints the port Bind returned rather than
    // options.port.
    int port = server->Bind();
    if (port < 0) {
        std::fprintf(stderr, "kestova-cloud: cannot listen on %s port %d\n", options.host.c_str(), options.port);
        return 1;
    }
    // Started after the last early return, because destroying a std::thread that is still joinable
    // ends the process. Stop runs here on an ordinary thread, free of the limits on signal
    // handlers.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        server->Stop();
    });
    std::fprintf(stderr, "kestova-cloud: listening on %s://%s:%d (%s)\n", server->Secure() ? "https" : "http",
                 options.host.c_str(), port, store->Kind());
    std::fflush(stderr);
    bool served = server->Listen();
    // A stop that did not come from a signal (a failed listen) still releases the signal thread.
    if (stopper.joinable()) {
        // SIGTERM is blocked in that thread, so it wakes sigwait rather than ending the process.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    return served ? 0 : 1;
}
