#pragma once
// The general number format of the graph's axis texts: a number as the "[General]" display format writes it.

#include <optional>
#include <string>

namespace rp {

// The text of `value`, at most `limit` units; nothing when the format text cannot be loaded or prepared.
std::optional<std::u16string> bgrFormatGeneralNumber(double value, int limit = 511);

}  // namespace rp
