#pragma once
// The protocol of docs/cloud-protocol.md on the server side, apart from HTTP: which request is
// allowed, what it does to the store, what it answers. Every request is outside input; nothing of
// it reaches a path on disk or the text of an SQL statement.
#include <cstddef>
#include <string>
#include <string_view>

#include "cloud/CloudStore.h"
#include "cloud/RateLimiter.h"

namespace Kestova::Cloud {

struct ServiceLimits {
    std::size_t maxBodyBytes = 1u << 20; // bytes of a request body
    std::size_t maxNameBytes = 128;      // bytes of a decoded file name
    std::size_t maxSecretBytes = 512;    // bytes of the bearer secret
    double requestsPerSecond = 10.0;     // per player, after authentication; 0 = no limit
    double burst = 40.0;                 // requests a player may send at once
};

struct ServiceRequest {
    std::string method;
    std::string target; // as sent, still percent-encoded
    std::string authorization;
    std::string body;
};

struct ServiceResponse {
    int status = 200;
    std::string body; // JSON, or empty
    // For the access log: the player's hash cut to 12 digits and the file name, once checked.
    std::string player;
    std::string file;
    std::string route; // "save", "healthz" or "other"
};

class CloudService {
public:
    CloudService(CloudStore& store, ServiceLimits limits);
    ServiceResponse Handle(const ServiceRequest& request);

    // A decoded path segment that may name a save: 1 .. maxNameBytes bytes of UTF-8 without
    // control characters, not "." or "..". Empty when it is not one.
    static bool DecodeName(std::string_view encoded, std::size_t maxBytes, std::string& name);
    // SHA-256 of the secret against the path's hash, in constant time.
    static bool SecretMatches(std::string_view secret, std::string_view hashHex);

private:
    ServiceResponse Save(const ServiceRequest& request, const std::string& player, const std::string& name);

    CloudStore& store;
    ServiceLimits limits;
    RateLimiter rate;
};

} // namespace Kestova::Cloud
