// Web requests over libcurl, one worker thread per request. The main thread only ever polls an
// atomic flag, so game code keeps the engine's "asynchronous request, checked every frame" shape.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <exception>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/net/PendingOperations.h"

namespace Platform {

// Shared by the handle and the worker thread. The request is filled in before the thread starts
// and the response belongs to the worker until done is set; after that the worker leaves both
// alone and the main thread may read them.
struct HttpOperation::State {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    bool overflowed = false;  // worker thread only
    // Counts the request as pending from its start until its end is known.
    std::optional<PendingOperations::Token> pending;
};

namespace {

// Declared early because WorkerPool::Start also has to end a request whose thread could not be
// created.
void Finish(HttpOperation::State& state, HttpResultKind kind, std::string error = {});

struct Worker {
    std::thread thread;
    std::shared_ptr<HttpOperation::State> state;
};

// Owns every worker so that the process never ends with a transfer still touching libcurl.
class WorkerPool {
public:
    ~WorkerPool()
    {
        std::list<Worker> all;
        {
            std::lock_guard lock(mutex);
            all.swap(workers);
        }
        // Cancel them all before waiting for any, so shutdown costs one transfer's reaction time.
        for (Worker& w : all)
            w.state->cancelled = true;
        // Destroying a std::thread that is still joinable terminates the process, so each one is
        // joined before the list goes.
        for (Worker& w : all)
            if (w.thread.joinable())
                w.thread.join();
    }

    // Joins workers that have ended, then starts run on a new thread. A thread that cannot be
    // created becomes an ordinary failed request, so the caller has no separate case to handle.
    void Start(std::shared_ptr<HttpOperation::State> state, void (*run)(HttpOperation::State&))
    {
        std::lock_guard lock(mutex);
        ReapFinishedLocked();
        // The entry exists before its thread does, so a running thread always has an owner to join
        // it. The lock is held throughout, so pop_back below can only remove this same entry.
        Worker& w = workers.emplace_back();
        w.state = state;
        try {
            // The lambda holds its own reference to the state, which therefore outlives a handle
            // dropped in mid-transfer.
            w.thread = std::thread([state, run] { run(*state); });
        } catch (const std::exception&) {
            workers.pop_back();
            Finish(*state, HttpResultKind::ConnectionError, "could not start a worker thread");
        }
    }

    // Unlike the destructor this cancels nothing: each transfer runs to its own end or time-out.
    // Requests started after the swap are not waited for.
    void WaitForAll()
    {
        std::list<Worker> all;
        {
            std::lock_guard lock(mutex);
            all.swap(workers);
        }
        for (Worker& w : all)
            if (w.thread.joinable())
                w.thread.join();
    }

private:
    // The caller must hold the mutex. The join hardly blocks, because setting done is the last
    // real work a worker does.
    void ReapFinishedLocked()
    {
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->state->done.load(std::memory_order_acquire)) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex;
    std::list<Worker> workers;
};

WorkerPool& Pool()
{
    static WorkerPool pool;
    return pool;
}

// Send calls this before it starts a worker, so libcurl's global setup runs once and is complete
// before a transfer uses it.
void EnsureCurlInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const std::string& url)
{
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Line breaks would start new header lines; a NUL would cut the line short.
bool HasLineBreak(const std::string& s)
{
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

long ToMilliseconds(double seconds)
{
    // Written as a negation so that NaN also lands here.
    if (!(seconds > 0.0))
        return 1;
    // libcurl reads 0 as "no limit", so anything under a millisecond is one millisecond.
    return std::max(1L, static_cast<long>(std::min(seconds, 3600.0) * 1000.0));
}

// libcurl calls this once per received chunk. A chunk that would pass the limit is dropped whole:
// with a limit of 10 and 8 bytes held, 3 more make 11 and stop the transfer, while 2 more still
// fit.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& state = *static_cast<HttpOperation::State*>(user);
    const std::size_t bytes = size * count;
    if (state.response.body.size() + bytes > state.request.maxResponseBytes) {
        state.overflowed = true;
        return 0;  // makes libcurl stop with a write error
    }
    state.response.body.append(data, bytes);
    return bytes;
}

// libcurl calls this regularly during a transfer, and a nonzero return aborts it. Relaxed order is
// enough because the flag guards no other data.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& state = *static_cast<HttpOperation::State*>(user);
    return state.cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

// Ends a request; code and body must be set before the call. The release store comes last and
// pairs with the acquire load in IsDone, so whoever sees done also sees the full response and the
// lowered pending count.
void Finish(HttpOperation::State& state, HttpResultKind kind, std::string error)
{
    state.response.result = kind;
    state.response.error = std::move(error);
    if (state.pending)
        state.pending->Release();
    state.done.store(true, std::memory_order_release);
}

// Runs on the worker thread. Each return is preceded by one Finish call; a path without it would
// leave the handle polling forever.
void Perform(HttpOperation::State& state)
{
    const HttpRequest& request = state.request;
    if (!IsHttpUrl(request.url)) {
        Finish(state, HttpResultKind::ConnectionError, "only http and https URLs are allowed");
        return;
    }
    if (request.url.find('\0') != std::string::npos) {
        Finish(state, HttpResultKind::ConnectionError, "the URL contains a NUL character");
        return;
    }
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
            Finish(state, HttpResultKind::DataProcessingError, "invalid header '" + name + "'");
            return;
        }
    }

    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        Finish(state, HttpResultKind::ConnectionError, "could not start a transfer");
        return;
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());

    // Zeroed so that an empty buffer after a failure means libcurl gave no detail. It must live
    // until the handle is cleaned up.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for time-outs, which do not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ToMilliseconds(request.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     ToMilliseconds(std::min(request.connectTimeoutSeconds, request.timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    // Progress callbacks are off by default; without this line Progress would not run and
    // cancelling would do nothing.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    if (headers != nullptr)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    switch (request.method) {
    case HttpMethod::Get:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::Head:
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        break;
    case HttpMethod::Put:
    case HttpMethod::Post:
        // The explicit size lets a body contain NUL bytes. libcurl does not copy the body, so the
        // request must stay unchanged until the transfer ends. Put shares this path and only
        // replaces the method name.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        if (request.method == HttpMethod::Put)
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case HttpMethod::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    state.response.code = status;
    // An HTTP error status is still a completed transfer for libcurl, so a 404 arrives here and
    // becomes ProtocolError with its body kept. The failures below clear the partial body.
    if (code == CURLE_OK) {
        Finish(state, status >= 400 ? HttpResultKind::ProtocolError : HttpResultKind::Success,
               status >= 400 ? "HTTP " + std::to_string(status) : std::string());
    } else if (state.overflowed) {
        state.response.body.clear();
        Finish(state, HttpResultKind::DataProcessingError, "the answer is larger than allowed");
    } else {
        state.response.body.clear();
        std::string message = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_ABORTED_BY_CALLBACK)
            message = "cancelled";
        Finish(state, HttpResultKind::ConnectionError, message);
    }
}

}  // namespace

HttpOperation::HttpOperation(std::shared_ptr<State> s) : state(std::move(s)) {}

// Only raises the flag and does not wait; the worker notices it at its next progress call.
HttpOperation::~HttpOperation()
{
    state->cancelled = true;
}

bool HttpOperation::IsDone() const
{
    return state->done.load(std::memory_order_acquire);
}

// Returns a constant InProgress response until done, so the caller never reads fields the worker
// is still writing. Afterwards the reference points into the shared state and should not be kept
// beyond this handle.
const HttpResponse& HttpOperation::Response() const
{
    static const HttpResponse inProgress;
    return IsDone() ? state->response : inProgress;
}

// Only a request to stop: IsDone turns true later, and a transfer that completes first keeps its
// real result.
void HttpOperation::Cancel()
{
    state->cancelled = true;
}

namespace HttpClient {

std::shared_ptr<HttpOperation> Send(HttpRequest request)
{
    EnsureCurlInitialised();
    auto state = std::make_shared<HttpOperation::State>();
    state->request = std::move(request);
    // Raised before the worker starts, so the count already covers the request when Send returns.
    state->pending.emplace();
    Pool().Start(state, &Perform);
    return std::make_shared<HttpOperation>(state);
}

void WaitForAll()
{
    Pool().WaitForAll();
}

std::string EncodePathSegment(std::string_view segment)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    // Unsigned, so bytes above 127 index the hex table correctly. '/' is 0x2F, giving 2 and 15,
    // hence "%2F".
    for (unsigned char c : segment) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    // "." and ".." are path steps, not names; encode them so they stay names.
    if (out == "." || out == "..")
        out = out == "." ? "%2E" : "%2E%2E";
    return out;
}

}  // namespace HttpClient
}  // namespace Platform
