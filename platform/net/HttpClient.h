#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class HttpMethod { Get, Head, Put, Post, Delete };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  std::string body;                                         // sent with Put and Post
  double timeoutSeconds = 10.0;                             // whole exchange, s
  double connectTimeoutSeconds = 5.0;                       // s, capped by timeoutSeconds
  bool followRedirects = true;
  std::size_t maxResponseBytes = 8u << 20;                  // larger answers fail, bytes
};

// The kinds an engine web request ends with; ConnectionError covers DNS, refused, time-out
// and cancellation, ProtocolError any final status of 400 or more.
enum class HttpResultKind { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

struct HttpResponse {
  HttpResultKind result = HttpResultKind::InProgress;
  long code = 0;         // final status after redirects, 0 when none arrived
  std::string body;
  std::string error;     // human-readable cause for the failures
};

// One request in flight on a worker thread. Poll IsDone() on the main thread; Response() is
// only meaningful once it is done. Dropping the last handle cancels the transfer.
class HttpOperation {
public:
  struct State;
  explicit HttpOperation(std::shared_ptr<State> state);
  ~HttpOperation();
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  bool IsDone() const;
  const HttpResponse& Response() const;
  void Cancel();

private:
  std::shared_ptr<State> state;
};

namespace HttpClient {
// Starts the request at once; never throws. Until it ends it counts as a pending outside
// operation (platform/net/PendingOperations.h).
std::shared_ptr<HttpOperation> Send(HttpRequest request);

// Blocks until every request in flight has ended; used at shutdown and by tests.
void WaitForAll();

// Percent-encodes one path segment: unreserved characters stay, everything else (including
// '/', '?', '#', '%') becomes %XX, so outside text can never change the path's shape.
std::string EncodePathSegment(std::string_view segment);
}  // namespace HttpClient

}  // namespace Platform
