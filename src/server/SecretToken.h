// The secrets of a match: its id and the tokens handed to its host and joiners, drawn from
// the system's random source so that nobody can guess them. The server keeps a token only as
// its SHA-256 and compares it in constant time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class SecretToken {
  public:
    // 32 random bytes as 64 hex digits.
    static std::string NewToken();
    // A random 64-bit id, never 0 (0 stands for "no match" on the game's side).
    static std::uint64_t NewId();
    // SHA-256 of the token as 64 hex digits; what is stored in its place.
    static std::string Hash(std::string_view token);
    // Whether the token is the one whose hash was stored; the time taken does not depend on
    // where they differ.
    static bool Matches(std::string_view token, std::string_view storedHash);
};

}  // namespace server
