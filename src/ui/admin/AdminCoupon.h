// The gold coupon of admin builds. The build keeps only the digest of the coupon it was
// configured with; a build configured without one accepts no text at all.
#pragma once

#include <string_view>

class AdminCoupon {
  public:
    static bool Matches(std::string_view text);
};
