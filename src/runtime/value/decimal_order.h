#pragma once
// Decimals as integers that order as they do, for sorting many values by one key.

#include <cstdint>

#include "runtime/value/decimal.h"

namespace rp::runtime {

// The value times 10^places, exactly, when it is readable (not null, its scale within kDecimalMaxScale), has at most
// `places` places (0 to kDecimalMaxScale) and the product lies within +-2^62: answers true and sets `out`, else
// false. Equal values of different scales give the same integer, so the integers of one `places` order as the values.
bool DecimalScaledInteger(const Decimal& value, int places, std::int64_t& out);

}  // namespace rp::runtime
