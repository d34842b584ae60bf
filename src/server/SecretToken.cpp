/*
 * Makes match ids and tokens from OpenSSL's random generator and reduces tokens to lowercase hex
 * SHA-256 text for storage and checking. Hex writes out both new tokens and digests, and Matches
 * runs the offered token through the same Hash that made the stored text, so the two compare
 * character by character. A failing generator or digest ends the process, so callers have no error
 * value to handle.
 */
#include "server/SecretToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace server {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        // The high half of the byte comes first, so 0x3f is written as "3f".
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0xf];
    }
    return text;
}

// A secret made from anything weaker than the system's source could be guessed, so a
// failing source stops the server rather than handing out a weak token.
void RandomBytes(unsigned char* bytes, int count) {
    if (RAND_bytes(bytes, count) != 1) {
        engine::Log::Error("## tekko-server: the system's random source failed; stopping");
        std::abort();
    }
}

}  // namespace

std::string SecretToken::NewToken() {
    std::array<unsigned char, 32> bytes{};
    RandomBytes(bytes.data(), static_cast<int>(bytes.size()));
    return Hex(bytes.data(), bytes.size());
}

std::uint64_t SecretToken::NewId() {
    // Starting at 0 makes the loop draw at least once, and a draw of 0 is thrown away and
    // repeated.
    std::uint64_t id = 0;
    while (id == 0) RandomBytes(reinterpret_cast<unsigned char*>(&id), sizeof id);
    return id;
}

std::string SecretToken::Hash(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), token.data(), token.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        engine::Log::Error("## tekko-server: SHA-256 failed; stopping");
        std::abort();
    }
    // The buffer has room for OpenSSL's largest digest; only the length bytes written, 32 for
    // SHA-256, are turned into text.
    return Hex(digest.data(), length);
}

bool SecretToken::Matches(std::string_view token, std::string_view storedHash) {
    const std::string hash = Hash(token);
    // The comparison below reads hash.size() bytes from both sides, so a shorter stored hash must
    // be turned away first.
    if (storedHash.size() != hash.size()) return false;
    return CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

}  // namespace server
