#pragma once
// The player's stable identity: a random local id created once per installation and kept in the
// key-value preferences, optionally overridden by a custom id (an account id, say). The cloud
// addresses the player's saves by GetId(). Main thread.
#include <string>
#include <string_view>

namespace Kestova {

class User {
public:
    static constexpr std::string_view LocalIdKey = "user_local_id_v1";

    // 32 lowercase hexadecimal digits; read from the preferences on first use, created from a
    // cryptographic random source and stored (and the preferences saved) when missing.
    static const std::string& LocalId();
    // Empty when none is set.
    static const std::string& CustomId();
    static bool HasCustomId();
    // Trimmed; an empty or all-blank id clears the custom id.
    static void SetCustomId(std::string_view customId);
    // The custom id when set, else LocalId().
    static std::string GetId();

    // SHA-256 of the UTF-8 bytes, as 64 lowercase hexadecimal digits.
    static std::string Sha256Hex(std::string_view text);
    static std::string GetIdSha256Hex();
    // A GUID made of the first 16 bytes of SHA-256(GetId()), read with the usual mixed-endian
    // layout (first three groups little-endian), written "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    static std::string GetIdAsGuidFromSha256();

    // Forgets the cached ids, so the next LocalId() reads the preferences again (tests, and a
    // change of data directory).
    static void Reset();
};

} // namespace Kestova
