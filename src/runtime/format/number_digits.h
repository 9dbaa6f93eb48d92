#pragma once
// Exact decimal digits of doubles and decimals, and their rounding, for the number writers of display formats.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/format/text_sink.h"
#include "runtime/value/decimal.h"

namespace rp::runtime::format_detail {

// The magnitude 0.d1d2d3... x 10^point: `digits` without leading or trailing zeros, empty for zero. The digits are
// held in place: a double's shortest digits are at most 17, a decimal's at most 34.
struct DigitString {
  static constexpr std::size_t kCapacity = 40;

  std::array<char, kCapacity> buffer{};
  std::size_t length = 0;
  int point = 0;  // how many digits stand before the decimal point; may be negative or beyond the digits
  bool negative = false;
  bool fromDecimal = false;  // "[GENERAL]" writes decimals plainly, never scientific

  bool IsZero() const { return length == 0; }
  std::string_view Digits() const { return {buffer.data(), length}; }
};

// The shortest digits that read back as the same double; `value` must be finite.
DigitString DigitsOf(double value);
// All the digits of a decimal, which must not be null.
DigitString DigitsOf(const Decimal& value);

struct RoundedDigits {
  std::string integer;   // without leading zeros; empty when the integer part is zero
  std::string fraction;  // exactly the number of places asked for
};

// Rounds the magnitude half away from zero to `places` places.
RoundedDigits RoundToPlaces(const DigitString& value, int places);

// The significant figures that "[GENERAL]" shows of a double: its shortest digits beyond them are the noise of
// binary arithmetic (0.9900000000000001 shows 0.99).
inline constexpr std::size_t kGeneralFigures = 15;

// The magnitude rounded half away from zero to at most `figures` significant digits, without trailing zeros.
DigitString RoundToSignificant(const DigitString& value, std::size_t figures);

// The "[GENERAL]" text of a magnitude: plain from 0.00001 up to below 10^15, and always when `allowScientific` is
// false; scientific outside that range ("1.5E+20", "1E-07"). A double shows at most `kGeneralFigures` significant
// digits, a decimal all of its places. Written to `text`.
void GeneralText(TextSink& text, const DigitString& value, char16_t decimalSeparator, bool allowScientific);

}  // namespace rp::runtime::format_detail
