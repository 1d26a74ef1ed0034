/*
 * Runs the HTTP client against a real server on the loopback interface, so redirects, status
 * codes, timeouts and refused connections come from actual sockets. HttpClient::Send hands back an
 * operation, which Wait polls until it is done before reading the response. The server registers
 * its routes before its thread starts and stops when it leaves scope. The last test needs no
 * server and checks only how path segments are escaped.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"

namespace Platform {
namespace {

// A loopback server on a free port, serving until the test ends.
class LoopbackServer {
public:
    // The port is bound before the thread starts, so Url can use it, and the constructor returns
    // only once the server reports that it is running, so a test can send its first request right
    // away.
    LoopbackServer()
    {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("late", "text/plain");
        });
        server.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Tag") + ":" + req.body, "text/plain");
        });
        server.Delete("/ok", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The stop makes listen_after_bind return; without it the join would never end.
    ~LoopbackServer()
    {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

HttpRequest Get(std::string url)
{
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

// Has no time limit of its own, so an operation that never finished would hang the test here. The
// response is returned by value and outlives the operation.
HttpResponse Wait(const std::shared_ptr<HttpOperation>& op)
{
    while (!op->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return op->Response();
}

TEST(HttpClient, ResultKindsAndCodesForEachKindOfAnswer)
{
    LoopbackServer server;
    struct Case {
        HttpMethod method;
        std::string path;
        HttpResultKind result;
        long code;
        std::string body;
    };
    // The /moved row expects the code and body of /ok, so the redirect has to be followed before
    // the caller sees an answer.
    const Case cases[] = {
        {HttpMethod::Get, "/ok", HttpResultKind::Success, 200, "hello"},
        {HttpMethod::Head, "/ok", HttpResultKind::Success, 200, ""},
        {HttpMethod::Get, "/moved", HttpResultKind::Success, 200, "hello"},
        {HttpMethod::Delete, "/ok", HttpResultKind::Success, 204, ""},
        {HttpMethod::Get, "/fail", HttpResultKind::ProtocolError, 500, ""},
        {HttpMethod::Get, "/missing", HttpResultKind::ProtocolError, 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url(c.path);
        const HttpResponse response = Wait(HttpClient::Send(request));
        EXPECT_EQ(response.result, c.result) << response.error;
        EXPECT_EQ(response.code, c.code);
        if (c.result == HttpResultKind::Success) {
            EXPECT_EQ(response.body, c.body);
        }
    }
}

TEST(HttpClient, PutSendsBodyAndHeaders)
{
    LoopbackServer server;
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = server.Url("/echo");
    request.headers = {{"X-Tag", "t1"}};
    request.body = R"({"a":1})";
    // The server answers with the header value, a colon and the body, so one comparison shows that
    // both arrived.
    EXPECT_EQ(Wait(HttpClient::Send(request)).body, R"(t1:{"a":1})");
}

TEST(HttpClient, FailuresNeverReachTheServerOrHangPastTheirLimit)
{
    LoopbackServer server;
    auto send = [](HttpRequest r) { return Wait(HttpClient::Send(std::move(r))); };

    HttpRequest tooLarge = Get(server.Url("/big"));
    tooLarge.maxResponseBytes = 1024;
    EXPECT_EQ(send(tooLarge).result, HttpResultKind::DataProcessingError);

    HttpRequest slow = Get(server.Url("/slow"));
    // The handler sleeps for 600 ms, so 0.2 s runs out first; 1e-7 s would become 0 if it were cut
    // to whole milliseconds.
    for (double limit : {0.2, 1e-7}) { // a limit under a millisecond is still a limit
        slow.timeoutSeconds = limit;
        const HttpResponse timedOut = send(slow);
        EXPECT_EQ(timedOut.result, HttpResultKind::ConnectionError) << limit;
        EXPECT_TRUE(timedOut.body.empty());
    }

    EXPECT_EQ(send(Get("file:///etc/passwd")).result, HttpResultKind::ConnectionError);
    HttpRequest injected = Get(server.Url("/ok"));
    // Sent as it stands, the line break would end this header and begin a second one.
    injected.headers = {{"X-Evil", "a\r\nHost: elsewhere"}};
    EXPECT_EQ(send(injected).result, HttpResultKind::DataProcessingError);
    // A NUL would cut the header line or the URL short without a word.
    HttpRequest truncated = Get(server.Url("/ok"));
    // The explicit length 3 keeps the NUL, where the literal alone would end at the a; the 11
    // below likewise counts the NUL and the ten characters after it.
    truncated.headers = {{"X-Tag", std::string("a\0b", 3)}};
    EXPECT_EQ(send(truncated).result, HttpResultKind::DataProcessingError);
    EXPECT_EQ(send(Get(server.Url("/ok") + std::string("\0/elsewhere", 11))).result, HttpResultKind::ConnectionError);
    HttpClient::WaitForAll();
}

TEST(HttpClient, RefusedConnectionIsAConnectionError)
{
    int port = 0;
    {
        LoopbackServer closed;  // take a free port, then close it
        port = std::stoi(closed.Url("").substr(17));
    }
    const HttpResponse response = Wait(HttpClient::Send(Get("http://127.0.0.1:" + std::to_string(port) + "/ok")));
    EXPECT_EQ(response.result, HttpResultKind::ConnectionError);
    EXPECT_EQ(response.code, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST(HttpClient, PathSegmentsCannotChangeThePath)
{
    // Dots are escaped when . or .. is the whole segment, since those name path steps, but the one
    // in A-z_0.9~ passes unchanged. Escaping works on bytes: Ü is C3 9C in UTF-8 and becomes
    // %C3%9C.
    const std::pair<std::string, std::string> cases[] = {
        {"save", "save"},
        {"a b/c?d#e%f", "a%20b%2Fc%3Fd%23e%25f"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"Ünï", "%C3%9Cn%C3%AF"},
        {"A-z_0.9~", "A-z_0.9~"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HttpClient::EncodePathSegment(in), out) << in;
}

}  // namespace
}  // namespace Platform
