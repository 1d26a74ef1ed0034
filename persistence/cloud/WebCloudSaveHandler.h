#pragma once
// The cloud backend over HTTP(S): GET, PUT and DELETE of {base}/users/{SHA-256 hex of the user id}/
// saves/{file name}, the user id itself sent only as the bearer secret, with a JSON body {"json": "<save text>", "metadata": {"timestampUnix": n, "saveCount": n}}
// (docs/cloud-protocol.md). Requests run on the HTTP client's worker threads; the handler is an
// engine system that polls them once per frame and calls each completion from the frame
// update, on the main thread. Requests that cannot be sent complete before the call returns.
// Every answer is treated as outside input: anything that is not exactly the documented shape
// ends as a failed request.
//
// The handler attaches to the engine current at Init() and must not outlive it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/net/HttpClient.h"
#include "persistence/cloud/ICloudSaveHandler.h"

namespace Platform {
class Engine;
} // namespace Platform

namespace Kestova {

struct WebCloudSaveSettings {
    std::string baseUrl;                         // http:// or https://, no query or fragment
    double requestTimeoutSeconds = 10.0;         // s, whole exchange; within the 15 s start limit
    double connectTimeoutSeconds = 5.0;          // s
    std::size_t maxResponseBytes = 8u << 20;     // bytes; a larger answer is a failed download
};

class WebCloudSaveHandler final : public ICloudSaveHandler, private Platform::EngineSystem {
public:
    // The user id is the player's secret: it travels only in the Authorization header.
    WebCloudSaveHandler(WebCloudSaveSettings settings, std::string userId);
    ~WebCloudSaveHandler() override;
    WebCloudSaveHandler(const WebCloudSaveHandler&) = delete;
    WebCloudSaveHandler& operator=(const WebCloudSaveHandler&) = delete;

    void Init() override;
    void Download(const std::string& fileName, DownloadCallback onComplete) override;
    void Upload(const std::string& fileName, const std::string& json, const SaveFileMetadata& metadata,
                ResultCallback onComplete) override;
    // A 409 answer is CloudNewer: the backend keeps a newer copy and refused this one.
    void UploadWithResult(const std::string& fileName, const std::string& json, const SaveFileMetadata& metadata,
                          std::function<void(CloudUploadResult)> onComplete) override;
    void Delete(const std::string& fileName, ResultCallback onComplete) override;
    // A valid base URL and user id, and attached to a running engine.
    bool IsAvailable() const override;

    // The base URL without trailing slashes, or nothing when it is not an http(s) URL with a host
    // and without query, fragment, spaces or control characters.
    static std::optional<std::string> NormalizeBaseUrl(std::string_view baseUrl);
    // The URL of one save, addressed by the user id's hash, or empty when the user id is empty or
    // holds control characters, or the file name cannot be a path segment (empty, "." or "..").
    std::string SaveUrl(std::string_view fileName) const;
    int PendingCount() const { return static_cast<int>(pending.size()); }

    // The body of an upload, and the reading of a download's answer (also used by tests).
    // Bytes of the save text that are not UTF-8 travel as U+FFFD, as in every save JSON.
    static std::string EncodeBody(const std::string& json, const SaveFileMetadata& metadata);
    struct DownloadedCopy {
        std::string json;
        std::optional<SaveFileMetadata> metadata;
    };
    static std::optional<DownloadedCopy> DecodeBody(std::string_view body, std::string* error = nullptr);

private:
    using Finish = std::function<void(const Platform::HttpResponse&)>;
    struct Pending {
        std::shared_ptr<Platform::HttpOperation> operation;
        Finish finish;
    };

    void Start(Platform::HttpMethod method, const std::string& url, std::string body, Finish finish);
    void FrameUpdate(float deltaTime, float unscaledDeltaTime) override;

    WebCloudSaveSettings settings;
    std::string baseUrl;  // normalised, empty when rejected
    std::string userId;
    std::string userPath; // Sha256Hex(userId)
    Platform::Engine* engine = nullptr;
    std::vector<Pending> pending;
};

} // namespace Kestova
