/*
 * Compares the SHA-256 of a typed text with the configured digest, as lower-case hex; upper-case
 * digits would not match.
 */
#include "ui/admin/AdminCoupon.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <string>

namespace {

constexpr std::string_view kCouponDigest = TEKKO_ADMIN_COUPON_SHA256;

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

}  // namespace

bool AdminCoupon::Matches(std::string_view text) {
    // Checked first, because Sha256Hex returns an empty string when hashing fails, which would
    // equal an empty digest.
    if (kCouponDigest.empty() || text.empty()) return false;
    return Sha256Hex(text) == kCouponDigest;
}
