/*
 * Turns a request already split into method, target, authorization and body into a status, a JSON
 * body and fields for the access log. Handle works in a fixed order: route, player hash, secret,
 * file name, rate limit, then Save, which does the reading and writing of saves. Each step relies
 * on the ones before it, so a new step that reads saves belongs after the secret check. Requests
 * share the store and the rate limiter; the helpers keep no state. A StoreError from Save becomes
 * a 503 in Handle.
 */
#include "cloud/CloudService.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <nlohmann/json.hpp>

#include "persistence/cloud/WebCloudSaveHandler.h"
#include "platform/io/StrictJson.h"

namespace Kestova::Cloud {
namespace {

constexpr std::string_view UsersPrefix = "/users/";
constexpr std::string_view SavesInfix = "/saves/";

// An empty error leaves the body empty, which Save uses for both answers to DELETE.
ServiceResponse Answer(int status, std::string_view error)
{
    ServiceResponse response;
    response.status = status;
    if (!error.empty())
        response.body = nlohmann::json{{"error", error}}.dump();
    return response;
}

std::string MetadataJson(const SaveFileMetadata& metadata)
{
    return nlohmann::json{{"timestampUnix", metadata.timestampUnix}, {"saveCount", metadata.saveCount}}.dump();
}

// Percent-escapes may use either case. Callers must test for -1, or check the digits beforehand,
// before doing arithmetic with the result.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Lower case only, so a player has a single spelling as store key and rate-limit key.
bool IsLowerHex(std::string_view text, std::size_t length)
{
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length; 0 marks a byte that cannot start a character, such as a
        // lone 0x80.
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // Keeps the lead byte's payload bits. For C3 A9, 0xc3 & 0x1f is 3, and 3 << 6 | 0x29 gives
        // 0xe9. C0 80 would give 0, below Least[2] = 0x80, and is refused.
        std::uint32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
            return false;
        i += length;
    }
    return true;
}

} // namespace

CloudService::CloudService(CloudStore& store, ServiceLimits limits)
    : store(store), limits(limits), rate(limits.requestsPerSecond, limits.burst)
{
}

// The tests after the loop see decoded bytes, so "%2e%2e" is refused like ".." and "a%2Fb" like
// "a/b", while "my%20save" gives "my save". On false, `name` may hold a partial decode and must
// not be used.
bool CloudService::DecodeName(std::string_view encoded, std::size_t maxBytes, std::string& name)
{
    name.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '%') {
            int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
            int low = i + 2 < encoded.size() ? HexValue(encoded[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            name.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            name.push_back(c);
        }
        // Counts decoded bytes: "%C3%A9" takes two of maxBytes, not six.
        if (name.size() > maxBytes)
            return false;
    }
    if (name.empty() || name == "." || name == ".." || !IsUtf8(name))
        return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative, fall
    // below 0x20 and rule out every non-ASCII name.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/')
            return false;
    return true;
}

bool CloudService::SecretMatches(std::string_view secret, std::string_view hashHex)
{
    // The loop below needs 64 valid digits, since HexValue's -1 would corrupt the byte. The pair
    // "3f" becomes 3 * 16 + 15 = 63.
    if (!IsLowerHex(hashHex, 2 * SHA256_DIGEST_LENGTH))
        return false;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    unsigned char expected[SHA256_DIGEST_LENGTH];
    for (std::size_t i = 0; i < SHA256_DIGEST_LENGTH; ++i)
        expected[i] = static_cast<unsigned char>(HexValue(hashHex[2 * i]) * 16 + HexValue(hashHex[2 * i + 1]));
    return CRYPTO_memcmp(digest, expected, SHA256_DIGEST_LENGTH) == 0;
}

ServiceResponse CloudService::Handle(const ServiceRequest& request)
{
    std::string_view target = request.target;
    if (target == "/healthz") {
        if (request.method != "GET" && request.method != "HEAD")
            return Answer(405, "method not allowed");
        ServiceResponse response;
        response.route = "healthz";
        bool healthy = store.Healthy();
        response.status = healthy ? 200 : 503;
        response.body = nlohmann::json{{"status", healthy ? "ok" : "storage unavailable"}, {"store", store.Kind()}}.dump();
        return response;
    }
    // /users/{64 hex}/saves/{name}, nothing before or after.
    if (!target.starts_with(UsersPrefix)) {
        auto response = Answer(404, "not found");
        response.route = "other";
        return response;
    }
    std::string_view rest = target.substr(UsersPrefix.size());
    std::size_t infix = rest.find(SavesInfix);
    if (infix == std::string_view::npos) {
        auto response = Answer(404, "not found");
        response.route = "other";
        return response;
    }
    std::string player(rest.substr(0, infix));
    std::string_view encodedName = rest.substr(infix + SavesInfix.size());
    if (!IsLowerHex(player, 64)) {
        auto response = Answer(404, "not found");
        response.route = "other";
        return response;
    }

    // Authentication comes before anything that reads the store: a wrong secret learns nothing,
    // not even whether the player has saves.
    constexpr std::string_view Bearer = "Bearer ";
    std::string_view authorization = request.authorization;
    // An empty secret is refused, and an overlong one before it is hashed. With a limit of 512 the
    // whole header value may have 519 bytes.
    if (!authorization.starts_with(Bearer) || authorization.size() == Bearer.size() ||
        authorization.size() - Bearer.size() > limits.maxSecretBytes) {
        auto response = Answer(401, "a bearer secret is required");
        response.route = "save";
        return response;
    }
    if (!SecretMatches(authorization.substr(Bearer.size()), player)) {
        auto response = Answer(403, "forbidden");
        response.route = "save";
        return response;
    }
    std::string name;
    // These are tested before decoding: a raw "?" or "#" is refused, but "%3F" and "%23" are
    // ordinary characters of a name.
    if (encodedName.find_first_of("/?#") != std::string_view::npos ||
        !DecodeName(encodedName, limits.maxNameBytes, name)) {
        auto response = Answer(400, "bad file name");
        response.route = "save";
        response.player = player.substr(0, 12);
        return response;
    }
    ServiceResponse response;
    // Comes after the secret check, so a caller without the secret cannot use up the player's
    // requests.
    if (!rate.Allow(player)) {
        response = Answer(429, "too many requests");
    } else {
        try {
            response = Save(request, player, name);
        } catch (const StoreError&) {
            response = Answer(503, "storage unavailable");
        }
    }
    // The branches above replace the whole response, so the log fields have to be set after them.
    response.route = "save";
    response.player = player.substr(0, 12);
    response.file = name;
    return response;
}

ServiceResponse CloudService::Save(const ServiceRequest& request, const std::string& player, const std::string& name)
{
    if (request.method == "GET") {
        auto stored = store.Get(player, name);
        if (!stored)
            return Answer(404, "no such save");
        ServiceResponse response;
        response.body = WebCloudSaveHandler::EncodeBody(stored->json, stored->metadata);
        return response;
    }
    if (request.method == "DELETE")
        return Answer(store.Delete(player, name) ? 204 : 404, {});
    if (request.method != "PUT")
        return Answer(405, "method not allowed");

    // Tested before any parsing, so an oversized body costs no decoding.
    if (request.body.size() > limits.maxBodyBytes)
        return Answer(413, "body too large");
    std::string error;
    auto copy = WebCloudSaveHandler::DecodeBody(request.body, &error);
    if (!copy) {
        // The reader is the client's, which speaks of the server's answer; here it is the body.
        for (std::size_t at; (at = error.find("answer")) != std::string::npos;)
            error.replace(at, 6, "body");
        return Answer(400, error);
    }
    // A body can decode and still lack either part; the dereference of metadata below depends on
    // this test.
    if (copy->json.empty() || !copy->metadata)
        return Answer(400, "\"json\" and \"metadata\" are required");
    std::string innerError;
    // The parsed value only proves that the text is one JSON object. The text itself is stored as
    // it came, so a resend compares equal in the store.
    auto inner = Platform::ParseJsonStrict(copy->json, innerError);
    if (!inner || !inner->is_object())
        return Answer(400, "\"json\" is not a save file (one JSON object)");

    // Moves the text out but copies the metadata, which the success answer still reads.
    PutOutcome outcome = store.Put(player, name, StoredSave{std::move(copy->json), *copy->metadata});
    // Stored and Unchanged both answer 200 with the upload's metadata, so repeating a PUT whose
    // answer was lost succeeds again.
    ServiceResponse response;
    if (outcome.result == PutResult::Conflict) {
        response.status = 409;
        response.body = "{\"error\":\"the cloud copy is newer\",\"metadata\":" + MetadataJson(outcome.stored) + "}";
    } else {
        response.body = "{\"metadata\":" + MetadataJson(*copy->metadata) + "}";
    }
    return response;
}

} // namespace Kestova::Cloud
