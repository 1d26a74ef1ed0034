#include "startup/network/NetworkConnection.h"

#include <exception>
#include <memory>

#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

namespace Kestova {

using namespace Platform;

namespace {

std::shared_ptr<HttpOperation> SendHead(std::string url, float timeout)
{
    HttpRequest request;
    request.method = HttpMethod::Head;
    request.url = std::move(url);
    request.timeoutSeconds = timeout;
    request.connectTimeoutSeconds = timeout;
    request.followRedirects = true;
    try {
        return HttpClient::Send(std::move(request));
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[NetworkConnection]: The request could not start: ") + e.what());
        return nullptr;
    }
}

// Values, not the probe: the routine must stay valid whatever happens to its NetworkConnection.
// Every local sits at the top level of the routine: this compiler generation may end block
// locals that live across a co_await too early.
Routine Probe(std::string url, float timeout, float unreachableDelay, std::function<void(bool)> done)
{
    bool connected = false;
    std::shared_ptr<HttpOperation> operation;
    if (Reachability::Get() == NetworkReachability::NotReachable)
        co_await WaitForSecondsRealtime(unreachableDelay);
    else
        operation = SendHead(std::move(url), timeout);
    if (operation) {
        while (!operation->IsDone())
            co_await WaitForNextFrame();
        const HttpResponse& response = operation->Response();
        const bool failed = response.result == HttpResultKind::ConnectionError || response.result == HttpResultKind::ProtocolError;
        connected = !failed && response.code == 200;
        operation.reset(); // released before the caller hears the result
    }
    if (done)
        done(connected);
}

} // namespace

NetworkConnection::NetworkConnection(std::string serverUrl, float timeout, float delay)
    : url(std::move(serverUrl)), requestTimeout(timeout), unreachableDelay(delay)
{
}

NetworkConnection::NetworkConnection(const NetworkSettings& settings)
    : NetworkConnection(settings.probeUrl, settings.requestTimeout, settings.unreachableDelay)
{
}

Routine NetworkConnection::CheckConnection(std::function<void(bool)> onConnectionChecked) const
{
    return Probe(url, requestTimeout, unreachableDelay, std::move(onConnectionChecked));
}

} // namespace Kestova
