/*
 * Holds the player's identity for the running process and derives hashed forms of it. Two strings
 * private to this file cache the ids: the local one is filled on first request from the
 * preferences or from fresh random bytes, the custom one only by SetCustomId(). GetId() picks
 * between them, and both hashed forms start from its answer, so setting or clearing a custom id
 * changes them from the next call on.
 */
#include "persistence/User.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <random>

#include "platform/io/Preferences.h"
#include "platform/log/Log.h"

namespace Kestova {
namespace {

std::string localId;
std::string customId;

constexpr char HexDigits[] = "0123456789abcdef";

std::string ToHex(const unsigned char* bytes, std::size_t count)
{
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high four bits go first, so 0xaf becomes "af".
        text.push_back(HexDigits[bytes[i] >> 4]);
        text.push_back(HexDigits[bytes[i] & 0x0f]);
    }
    return text;
}

std::array<unsigned char, 32> Sha256(std::string_view text)
{
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        // Only a broken crypto library gets here; an all-zero digest is at least deterministic.
        Platform::Debug::LogError("[User]: SHA-256 failed.");
        digest.fill(0);
    }
    return digest;
}

// A version-4 GUID from the crypto generator; std::random_device only if that fails.
std::string NewRandomGuidHex()
{
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device() & 0xff);
    }
    // The version fills the high half of byte 6 and the variant the top two bits of byte 8; the
    // other 122 bits stay random. A byte of 0xff becomes 0x4f in the first place and 0xbf in the
    // second.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    return ToHex(bytes.data(), bytes.size());
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

// The result refers to the cached string itself, so Reset() empties it for a caller that still
// holds the reference.
const std::string& User::LocalId()
{
    if (localId.empty()) {
        auto& prefs = Platform::Preferences::Default();
        localId = prefs.GetString(LocalIdKey);
        if (localId.empty()) {
            localId = NewRandomGuidHex();
            prefs.SetString(LocalIdKey, localId);
            // A failed save is logged by the preferences; the id still holds for this process.
            prefs.Save();
        }
    }
    return localId;
}

const std::string& User::CustomId() { return customId; }

bool User::HasCustomId() { return !customId.empty(); }

void User::SetCustomId(std::string_view id)
{
    // Narrows [begin, end) from both sides: "  ab " stops at 2 and 4 and keeps "ab". An all-blank
    // id ends with begin == end, which stores an empty string.
    std::size_t begin = 0, end = id.size();
    while (begin < end && IsBlank(id[begin]))
        ++begin;
    while (end > begin && IsBlank(id[end - 1]))
        --end;
    customId.assign(id.substr(begin, end - begin));
}

std::string User::GetId() { return HasCustomId() ? customId : LocalId(); }

std::string User::Sha256Hex(std::string_view text)
{
    auto digest = Sha256(text);
    return ToHex(digest.data(), digest.size());
}

std::string User::GetIdSha256Hex() { return Sha256Hex(GetId()); }

std::string User::GetIdAsGuidFromSha256()
{
    // A digest that starts 00 11 22 33 44 55 66 77 gives a text that starts 33221100-5544-7766.
    // Bytes 16 to 31 are not used.
    auto d = Sha256(GetId());
    // Data1 (4 bytes), Data2 and Data3 (2 each) are stored little-endian; Data4 as is.
    const unsigned char ordered[16] = {d[3], d[2], d[1], d[0], d[5], d[4], d[7], d[6],
                                       d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]};
    std::string hex = ToHex(ordered, 16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

void User::Reset()
{
    localId.clear();
    customId.clear();
}

} // namespace Kestova
