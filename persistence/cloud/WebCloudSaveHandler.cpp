/*
 * Stores saves on an HTTP backend, one URL per user and file, with GET, PUT and DELETE. Each
 * operation builds its URL, sends the request through Start and parks it in `pending` with a
 * function that interprets the response. FrameUpdate, called by the engine, polls the parked
 * requests and runs those functions, so answers arrive on a frame and not on a network thread.
 * Init must have registered the handler with a running engine first; until then IsAvailable is
 * false and every operation completes at once with a failure.
 */
#include "persistence/cloud/WebCloudSaveHandler.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <utility>

#include "persistence/SaveJson.h"
#include "persistence/User.h"
#include "platform/core/Engine.h"
#include "platform/io/StrictJson.h"
#include "platform/log/Log.h"
#include "startup/LogManager.h"

namespace Kestova {
namespace {

using Platform::HttpMethod;
using Platform::HttpResponse;
using Platform::HttpResultKind;

constexpr const char* Tag = "[Web Cloud Save]: ";

void Warn(const std::string& message) { LogManager::LogWarning(Tag + message, LogCategory::Systems); }

// URL handling resolves "." and ".." as directory steps, so such a name would lead to a different
// address than the save's own.
bool IsPathSegment(std::string_view text) { return !text.empty() && text != "." && text != ".."; }

// The id travels as a header value: a line break in it would start a header of its own.
bool IsUsableSecret(std::string_view id)
{
    if (id.empty())
        return false;
    // Read as unsigned char: where char is signed, UTF-8 bytes from 0x80 up would be negative and
    // fail the test for control characters.
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Never the URL or the user id: only the file name, the operation and the cause.
std::string Cause(const HttpResponse& response)
{
    // Any status that arrived is the cause, also one below 400 (a redirect, which is not followed).
    if (response.result == HttpResultKind::ProtocolError || response.code != 0)
        return "HTTP " + std::to_string(response.code);
    return response.error.empty() ? std::string("no answer") : response.error;
}

// True only if an HTTP answer arrived and its status is listed. Both result kinds are let through
// because a status such as 404 or 409 has a meaning of its own for the callers.
bool IsStatus(const HttpResponse& response, std::initializer_list<long> codes)
{
    if (response.result != HttpResultKind::Success && response.result != HttpResultKind::ProtocolError)
        return false;
    for (long code : codes)
        if (response.code == code)
            return true;
    return false;
}

} // namespace

// userPath is hashed from the member userId, since userIdIn has been moved from by then; userId
// must stay declared before userPath. An address that cannot be normalised leaves baseUrl empty,
// which turns the handler off.
WebCloudSaveHandler::WebCloudSaveHandler(WebCloudSaveSettings settingsIn, std::string userIdIn)
    : settings(std::move(settingsIn)), userId(std::move(userIdIn)), userPath(User::Sha256Hex(userId))
{
    if (auto normalized = NormalizeBaseUrl(settings.baseUrl))
        baseUrl = *normalized;
}

// Leaves the engine's list so that FrameUpdate is not called on a destroyed handler.
WebCloudSaveHandler::~WebCloudSaveHandler()
{
    // An engine that has gone away first has no list to leave. Dropping the operations cancels
    // them; their completions never run.
    if (engine && Platform::Engine::Current() == engine)
        engine->RemoveSystem(this);
}

void WebCloudSaveHandler::Init()
{
    if (baseUrl.empty())
        Platform::Debug::LogError(std::string(Tag) +
                                  "The base URL is not an http:// or https:// address; cloud saves are off.");
    if (!IsUsableSecret(userId))
        Platform::Debug::LogError(std::string(Tag) + "The user id is empty or holds control characters; cloud saves are off.");
    // A repeated Init() must not register the handler twice, or the engine would update it twice
    // per frame.
    if (engine)
        return;
    engine = Platform::Engine::Current();
    if (engine)
        engine->AddSystem(this);
    else
        Platform::Debug::LogError(std::string(Tag) + "No engine is running; cloud saves are off.");
}

// The engine is part of the condition because without FrameUpdate no request would ever complete.
bool WebCloudSaveHandler::IsAvailable() const { return engine && !baseUrl.empty() && IsUsableSecret(userId); }

std::optional<std::string> WebCloudSaveHandler::NormalizeBaseUrl(std::string_view url)
{
    // After a '?' or '#' the appended path would become part of the query or fragment. Blanks and
    // control characters have no place in a URL.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '?' || c == '#')
            return std::nullopt;
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    std::string scheme;
    for (char c : url.substr(0, schemeEnd))
        scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    // The text up to the first slash, or all of it when there is none, as find() then returns
    // npos.
    std::string_view authority = rest.substr(0, rest.find('/'));
    // A host is required; credentials in the URL would end up in every request log on the way.
    if (authority.empty() || authority.front() == ':' || authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string normalized = scheme + "://" + std::string(rest);
    while (normalized.back() == '/')
        normalized.pop_back();
    return normalized;
}

// An empty string means that no request may be sent; the operations test for that instead of
// checking the name themselves.
std::string WebCloudSaveHandler::SaveUrl(std::string_view fileName) const
{
    if (baseUrl.empty() || !IsUsableSecret(userId) || !IsPathSegment(fileName))
        return {};
    // The path carries the hash of the user id, so the id itself appears in the Authorization
    // header and not in the address. The file name is encoded to remain a single segment, whatever
    // characters it holds.
    return baseUrl + "/users/" + userPath + "/saves/" +
           Platform::HttpClient::EncodePathSegment(fileName);
}

// The save text goes in as a JSON string, not as a nested object, so the backend can return
// exactly the text it was given without understanding it.
std::string WebCloudSaveHandler::EncodeBody(const std::string& json, const SaveFileMetadata& metadata)
{
    // The save dialect: compact, members in the documented order.
    SaveJsonWriter writer;
    // Room for the text, an eighth more for escapes, and the fixed members: 1000 bytes of save
    // reserve 1000 + 125 + 96 = 1221. This is only an estimate.
    writer.Reserve(json.size() + json.size() / 8 + 96);
    writer.BeginObject();
    writer.Key("json");
    writer.String(json);
    writer.Key("metadata");
    writer.BeginObject();
    writer.Key("timestampUnix");
    writer.Int(metadata.timestampUnix);
    writer.Key("saveCount");
    writer.Int(metadata.saveCount);
    writer.EndObject();
    writer.EndObject();
    return writer.Take();
}

// Reads a download answer, accepting it whole or not at all: any missing, mistyped or out-of-range
// member gives nullopt with the reason in `error`, which may be null. An empty save text without
// metadata is valid and means that there is no copy.
std::optional<WebCloudSaveHandler::DownloadedCopy> WebCloudSaveHandler::DecodeBody(std::string_view text,
                                                                                   std::string* error)
{
    auto fail = [error](const char* why) -> std::optional<DownloadedCopy> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Two "json" members would be the server's mistake, not a choice of the last one.
    std::string parseError, duplicate;
    auto parsed = Platform::ParseJsonStrict(text, parseError, &duplicate);
    if (!parsed)
        return fail(duplicate.empty() ? "the answer is not JSON" : "a member of the answer appears twice");
    nlohmann::json body = std::move(*parsed);
    if (!body.is_object())
        return fail("the answer is not a JSON object");
    auto jsonMember = body.find("json");
    if (jsonMember == body.end() || !jsonMember->is_string())
        return fail("\"json\" is missing or not a string");
    DownloadedCopy copy;
    copy.json = jsonMember->get<std::string>();
    auto metadataMember = body.find("metadata");
    // An explicit null is treated like an absent member.
    if (metadataMember == body.end() || metadataMember->is_null()) {
        // Metadata may only be left out together with the save text.
        if (!copy.json.empty())
            return fail("\"metadata\" is missing");
        return copy;
    }
    if (!metadataMember->is_object())
        return fail("\"metadata\" is not an object");
    // Both members must be integers in the JSON itself: is_number_integer() accepts signed and
    // unsigned values but refuses 3.0 and "3".
    auto timestamp = metadataMember->find("timestampUnix");
    auto count = metadataMember->find("saveCount");
    if (timestamp == metadataMember->end() || count == metadataMember->end() || !timestamp->is_number_integer() ||
        !count->is_number_integer())
        return fail("\"metadata\" needs whole numbers \"timestampUnix\" and \"saveCount\"");
    // Unsigned values above the signed range and negative values are both out of range.
    if (timestamp->is_number_unsigned() &&
        timestamp->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return fail("\"timestampUnix\" is out of range");
    // The largest count accepted is 2147483647; 2147483648 is refused here.
    if (count->is_number_unsigned() &&
        count->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return fail("\"saveCount\" is out of range");
    // The checks above come first because converting a larger unsigned value to a signed type
    // would wrap, and it could then pass as a different number.
    std::int64_t timestampValue = timestamp->get<std::int64_t>();
    // Read as 64 bits and narrowed only after the range check, so a value too large for 32 bits is
    // seen as such and not cut down.
    std::int64_t countValue = count->get<std::int64_t>();
    if (timestampValue < 0 || countValue < 0 || countValue > std::numeric_limits<std::int32_t>::max())
        return fail("\"metadata\" holds a negative or too large value");
    copy.metadata = SaveFileMetadata(timestampValue, static_cast<std::int32_t>(countValue));
    return copy;
}

// Sends one request and keeps it until FrameUpdate finds it done; `finish` is never called from
// here. The user id and URL are used as given, so callers must have passed IsAvailable() and
// obtained a non-empty SaveUrl().
void WebCloudSaveHandler::Start(HttpMethod method, const std::string& url, std::string body, Finish finish)
{
    Platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers.emplace_back("Accept", "application/json");
    request.headers.emplace_back("Authorization", "Bearer " + userId);
    if (method == HttpMethod::Put)
        request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    request.body = std::move(body);
    request.timeoutSeconds = settings.requestTimeoutSeconds;
    request.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    // A redirect could carry a save from https to http; a moved backend is a settings change.
    request.followRedirects = false;
    request.maxResponseBytes = settings.maxResponseBytes;
    // The entry owns the operation, so removing it from the list before it is done cancels the
    // request.
    pending.push_back({Platform::HttpClient::Send(std::move(request)), std::move(finish)});
}

void WebCloudSaveHandler::Download(const std::string& fileName, DownloadCallback onComplete)
{
    auto complete = [onComplete = std::move(onComplete)](bool ok, const std::string& json,
                                                         const std::optional<SaveFileMetadata>& metadata) {
        if (onComplete)
            onComplete(ok, json, metadata);
    };
    // One test covers both an unavailable handler and an unusable file name.
    std::string url = IsAvailable() ? SaveUrl(fileName) : std::string();
    if (url.empty()) {
        Warn("Cannot download '" + fileName + "': the handler is not available or the name is not usable.");
        complete(false, {}, std::nullopt);
        return;
    }
    // The completion captures no `this`, because an earlier completion of the same frame may have
    // destroyed the handler.
    Start(HttpMethod::Get, url, {}, [fileName, complete](const HttpResponse& response) {
        // No copy stored yet is a successful download with empty text, not an error; the merge
        // then keeps the local file.
        if (IsStatus(response, {404})) {
            complete(true, {}, std::nullopt);
            return;
        }
        if (!IsStatus(response, {200})) {
            Warn("Download of '" + fileName + "' failed: " + Cause(response));
            complete(false, {}, std::nullopt);
            return;
        }
        std::string error;
        auto copy = DecodeBody(response.body, &error);
        if (!copy) {
            Warn("Download of '" + fileName + "' gave an unusable answer: " + error);
            complete(false, {}, std::nullopt);
            return;
        }
        complete(true, copy->json, copy->metadata);
    });
}

// Built on UploadWithResult, the reverse of the interface's default. If the override below were
// removed, the default would call back into this method without end.
void WebCloudSaveHandler::Upload(const std::string& fileName, const std::string& json,
                                 const SaveFileMetadata& metadata, ResultCallback onComplete)
{
    UploadWithResult(fileName, json, metadata, [onComplete = std::move(onComplete)](CloudUploadResult result) {
        if (onComplete)
            onComplete(result == CloudUploadResult::Uploaded);
    });
}

void WebCloudSaveHandler::UploadWithResult(const std::string& fileName, const std::string& json,
                                           const SaveFileMetadata& metadata,
                                           std::function<void(CloudUploadResult)> onComplete)
{
    auto complete = [onComplete = std::move(onComplete)](CloudUploadResult result) {
        if (onComplete)
            onComplete(result);
    };
    std::string url = IsAvailable() ? SaveUrl(fileName) : std::string();
    if (url.empty()) {
        Warn("Cannot upload '" + fileName + "': the handler is not available or the name is not usable.");
        complete(CloudUploadResult::Failed);
        return;
    }
    Start(HttpMethod::Put, url, EncodeBody(json, metadata), [fileName, complete](const HttpResponse& response) {
        // Any of these statuses means that the copy was stored; the response body is not read.
        if (IsStatus(response, {200, 201, 204})) {
            complete(CloudUploadResult::Uploaded);
        } else if (IsStatus(response, {409})) {
            // Kept apart from Failed because repeating the same upload cannot succeed while the
            // cloud copy is newer.
            Warn("Upload of '" + fileName + "' refused: the cloud copy is newer.");
            complete(CloudUploadResult::CloudNewer);
        } else {
            Warn("Upload of '" + fileName + "' failed: " + Cause(response));
            complete(CloudUploadResult::Failed);
        }
    });
}

void WebCloudSaveHandler::Delete(const std::string& fileName, ResultCallback onComplete)
{
    auto complete = [onComplete = std::move(onComplete)](bool ok) {
        if (onComplete)
            onComplete(ok);
    };
    std::string url = IsAvailable() ? SaveUrl(fileName) : std::string();
    if (url.empty()) {
        Warn("Cannot delete '" + fileName + "': the handler is not available or the name is not usable.");
        complete(false);
        return;
    }
    Start(HttpMethod::Delete, url, {}, [fileName, complete](const HttpResponse& response) {
        // Deleting what is already gone reaches the wanted state.
        bool ok = IsStatus(response, {200, 202, 204, 404});
        if (!ok)
            Warn("Delete of '" + fileName + "' failed: " + Cause(response));
        complete(ok);
    });
}

void WebCloudSaveHandler::FrameUpdate(float, float)
{
    if (pending.empty())
        return;
    // Take the finished ones out first: a completion may start new requests, or even destroy
    // this handler, so nothing of `this` is touched once the calls begin.
    std::vector<Pending> finished;
    // With A, B and C pending and A and C done, A and C move to `finished` in that order and B
    // stays. erase() returns the next element, so the iterator advances only when nothing was
    // removed.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->operation->IsDone()) {
            finished.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // `finished` is local, so the remaining completions still run if one of them destroys the
    // handler. Each call has its own try block, so an exception does not cost the others their
    // answers.
    for (auto& done : finished) {
        try {
            done.finish(done.operation->Response());
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string(Tag) + "A completion threw: " + e.what());
        } catch (...) {
            Platform::Debug::LogError(std::string(Tag) + "A completion threw.");
        }
    }
}

} // namespace Kestova
