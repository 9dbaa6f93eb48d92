#include "runtime/value/decimal.h"
#include "runtime/value/decimal_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/value/byte_order.h"
#include "runtime/value/number_text.h"

namespace rp::runtime {
namespace {

using u128 = unsigned __int128;

constexpr int kMagnitudeBits = 112;
constexpr u128 kMagnitudeLimit = u128{1} << kMagnitudeBits;  // magnitudes are below this
// The most significant digits a magnitude can have (2^112 - 1 has 34 digits).
constexpr int kMaxMagnitudeDigits = 34;

constexpr std::array<u128, 39> TenToThePowers() {
  std::array<u128, 39> powers{};
  u128 p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}
constexpr std::array<u128, 39> kPow10 = TenToThePowers();
constexpr std::uint64_t kPow10Chunk = 10'000'000'000'000'000'000ull;  // 10^19, the largest power in 64 bits
constexpr int kChunkDigits = 19;

bool Fits(u128 magnitude) {
  return magnitude < kMagnitudeLimit;
}

// An unsigned 256-bit integer: the exact intermediate of products, aligned operands and scaled dividends.
struct Wide {
  std::array<std::uint64_t, 4> limb{};  // least significant first

  static Wide Of(u128 value) {
    Wide w;
    w.limb[0] = static_cast<std::uint64_t>(value);
    w.limb[1] = static_cast<std::uint64_t>(value >> 64);
    return w;
  }
  bool FitsU128() const { return limb[2] == 0 && limb[3] == 0; }
  bool FitsMagnitude() const { return FitsU128() && Fits(Low()); }
  u128 Low() const { return (u128{limb[1]} << 64) | limb[0]; }

  int BitLength() const {
    for (int i = 3; i >= 0; --i) {
      if (limb[i] != 0) {
        return 64 * i + 64 - std::countl_zero(limb[i]);
      }
    }
    return 0;
  }
  bool Bit(int index) const { return ((limb[index / 64] >> (index % 64)) & 1) != 0; }

  // The caller keeps the product below 2^256.
  void MulSmall(std::uint64_t factor) {
    u128 carry = 0;
    for (auto& part : limb) {
      const u128 product = u128{part} * factor + carry;
      part = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
  }
  // Divides in place and answers the remainder.
  std::uint64_t DivSmall(std::uint64_t divisor) {
    u128 remainder = 0;
    for (int i = 3; i >= 0; --i) {
      const u128 current = (remainder << 64) | limb[i];
      limb[i] = static_cast<std::uint64_t>(current / divisor);
      remainder = current % divisor;
    }
    return static_cast<std::uint64_t>(remainder);
  }
  void AddSmall(std::uint64_t value) {
    for (auto& part : limb) {
      part += value;
      if (part >= value) {
        return;
      }
      value = 1;
    }
  }
  void Add(const Wide& other) {
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
      const u128 sum = u128{limb[i]} + other.limb[i] + carry;
      limb[i] = static_cast<std::uint64_t>(sum);
      carry = static_cast<std::uint64_t>(sum >> 64);
    }
  }
  // The caller keeps other <= *this.
  void Sub(const Wide& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint64_t subtrahend = other.limb[i] + borrow;
      borrow = (subtrahend < borrow || limb[i] < subtrahend) ? 1 : 0;
      limb[i] -= subtrahend;
    }
  }
  void ShiftLeft1() {
    for (int i = 3; i > 0; --i) {
      limb[i] = (limb[i] << 1) | (limb[i - 1] >> 63);
    }
    limb[0] <<= 1;
  }
  void SetBit(int index) { limb[index / 64] |= std::uint64_t{1} << (index % 64); }

  friend int Compare(const Wide& a, const Wide& b) {
    for (int i = 3; i >= 0; --i) {
      if (a.limb[i] != b.limb[i]) {
        return a.limb[i] < b.limb[i] ? -1 : 1;
      }
    }
    return 0;
  }
};

// The full product of two magnitudes, by 64-bit limbs.
Wide Multiply(u128 a, u128 b) {
  const std::array<std::uint64_t, 2> x = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
  const std::array<std::uint64_t, 2> y = {static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(b >> 64)};
  Wide product;
  for (std::size_t i = 0; i < 2; ++i) {
    u128 carry = 0;
    for (std::size_t j = 0; j < 2; ++j) {
      const u128 sum = u128{x[i]} * y[j] + product.limb[i + j] + carry;
      product.limb[i + j] = static_cast<std::uint64_t>(sum);
      carry = sum >> 64;
    }
    product.limb[i + 2] = static_cast<std::uint64_t>(carry);
  }
  return product;
}

void MulPow10(Wide& value, int exponent) {
  for (; exponent >= kChunkDigits; exponent -= kChunkDigits) {
    value.MulSmall(kPow10Chunk);
  }
  if (exponent > 0) {
    value.MulSmall(static_cast<std::uint64_t>(kPow10[exponent]));
  }
}

void DivPow10(Wide& value, int exponent) {
  for (; exponent >= kChunkDigits; exponent -= kChunkDigits) {
    value.DivSmall(kPow10Chunk);
  }
  if (exponent > 0) {
    value.DivSmall(static_cast<std::uint64_t>(kPow10[exponent]));
  }
}

// Quotient and remainder of two wide numbers; the divisor is not zero.
void DivMod(const Wide& dividend, const Wide& divisor, Wide& quotient, Wide& remainder) {
  if (dividend.FitsU128() && divisor.FitsU128()) {
    const u128 q = dividend.Low() / divisor.Low();
    quotient = Wide::Of(q);
    remainder = Wide::Of(dividend.Low() - q * divisor.Low());
    return;
  }
  quotient = Wide{};
  remainder = Wide{};
  for (int bit = dividend.BitLength() - 1; bit >= 0; --bit) {
    remainder.ShiftLeft1();
    if (dividend.Bit(bit)) {
      remainder.limb[0] |= 1;
    }
    if (Compare(remainder, divisor) >= 0) {
      remainder.Sub(divisor);
      quotient.SetBit(bit);
    }
  }
}

// A decimal taken apart. A record is unreadable (treated as null) when its null flag is set or its scale field
// exceeds kDecimalMaxScale.
struct Parts {
  u128 magnitude = 0;
  int scale = 0;
  bool negative = false;
};

// On a little-endian machine the record is read and written as two 64-bit halves: the high half holds the three
// top magnitude words, the flags and the scale.
u128 LoadMagnitude(const Decimal& value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), &value, sizeof value);
    return (u128{halves[1] & 0xFFFF'FFFF'FFFFull} << 64) | halves[0];
  } else {
    u128 magnitude = 0;
    for (int i = 6; i >= 0; --i) {
      magnitude = (magnitude << 16) | value.magnitude[i];
    }
    return magnitude;
  }
}

[[gnu::always_inline]] inline bool Unpack(const Decimal& value, Parts& parts) {
  if (value.IsNull() || value.Scale() > kDecimalMaxScale) {
    return false;
  }
  parts.magnitude = LoadMagnitude(value);
  parts.scale = value.Scale();
  parts.negative = value.IsNegative() && parts.magnitude != 0;
  return true;
}

// Writes a value that fits; a zero is never negative.
[[gnu::always_inline]] inline void Pack(Decimal& result, u128 magnitude, int scale, bool negative) {
  const std::uint8_t flags = (negative && magnitude != 0) ? kDecimalNegative : 0;
  if constexpr (std::endian::native == std::endian::little) {
    const std::array<std::uint64_t, 2> halves = {static_cast<std::uint64_t>(magnitude),
                                                 static_cast<std::uint64_t>(magnitude >> 64) |
                                                     (std::uint64_t{flags} << 48) |
                                                     (static_cast<std::uint64_t>(scale) << 56)};
    std::memcpy(static_cast<void*>(&result), halves.data(), sizeof result);
  } else {
    result.flags = flags;
    result.scale = static_cast<std::uint8_t>(scale);
    for (auto& word : result.magnitude) {
      word = static_cast<std::uint16_t>(magnitude);
      magnitude >>= 16;
    }
  }
}

// Fits an exact result (or its floor, when the places beyond `scale` are already dropped) into a decimal: places
// beyond `maxScale` and places that do not fit into 112 bits are rounded off, half away from zero, each time from
// the exact value; a whole part that does not fit gives null.
void Settle(Decimal& result, const Wide& exact, int scale, bool negative, int maxScale = kDecimalMaxScale) {
  if (scale <= maxScale && exact.FitsMagnitude()) {
    Pack(result, exact.Low(), scale, negative);
    return;
  }
  int drop = std::max(0, scale - maxScale);
  // Each bit beyond 112 needs at least log10(2) dropped places: start near the answer.
  const int excessBits = exact.BitLength() - kMagnitudeBits;
  if (excessBits > 4) {
    drop = std::max(drop, (excessBits - 4) * 3 / 10);
  }
  drop = std::min(drop, scale);
  if (drop == 0) {
    drop = 1;
  }
  if (drop > scale) {
    result = Decimal::Null();
    return;
  }
  Wide floor = exact;  // floor(exact / 10^(drop - 1))
  DivPow10(floor, drop - 1);
  for (;;) {
    Wide rounded = floor;
    if (rounded.DivSmall(10) >= 5) {
      rounded.AddSmall(1);
    }
    if (rounded.FitsMagnitude()) {
      Pack(result, rounded.Low(), scale - drop, negative);
      return;
    }
    if (drop == scale) {
      result = Decimal::Null();
      return;
    }
    floor.DivSmall(10);
    ++drop;
  }
}

// The magnitude of `parts` written at a larger scale.
Wide Aligned(const Parts& parts, int scale) {
  Wide w = Wide::Of(parts.magnitude);
  MulPow10(w, scale - parts.scale);
  return w;
}

// Largest magnitudes that can be multiplied by 10^n without leaving 126 bits.
constexpr std::array<u128, 39> MakeAlignLimits() {
  std::array<u128, 39> limits{};
  for (std::size_t n = 0; n < limits.size(); ++n) {
    limits[n] = (u128{1} << 126) / kPow10[n];
  }
  return limits;
}
constexpr std::array<u128, 39> kAlignLimit = MakeAlignLimits();

// Inlined into add and subtract: it is the whole work of summing a column.
[[gnu::always_inline]] inline void AddSigned(Decimal& result, const Parts& a, Parts b) {
  const int scale = std::max(a.scale, b.scale);
  const int shiftA = scale - a.scale, shiftB = scale - b.scale;
  if (a.magnitude < kAlignLimit[shiftA] && b.magnitude < kAlignLimit[shiftB]) {
    const u128 x = a.magnitude * kPow10[shiftA];
    const u128 y = b.magnitude * kPow10[shiftB];
    u128 magnitude;
    bool negative = a.negative;
    if (a.negative == b.negative) {
      magnitude = x + y;
    } else if (x >= y) {
      magnitude = x - y;
    } else {
      magnitude = y - x;
      negative = b.negative;
    }
    if (Fits(magnitude)) {
      Pack(result, magnitude, scale, negative);
      return;
    }
    Settle(result, Wide::Of(magnitude), scale, negative);
    return;
  }
  Wide x = Aligned(a, scale);
  Wide y = Aligned(b, scale);
  bool negative = a.negative;
  if (a.negative == b.negative) {
    x.Add(y);
  } else if (Compare(x, y) >= 0) {
    x.Sub(y);
  } else {
    y.Sub(x);
    x = y;
    negative = b.negative;
  }
  Settle(result, x, scale, negative);
}

// Rounds or truncates `a` to `places` places (negative: to tens, hundreds ...).
void Quantize(Decimal& result, const Decimal& a, int places, bool round) {
  Parts x;
  if (!Unpack(a, x)) {
    result = Decimal::Null();
    return;
  }
  // Rounding to 10^40 already gives zero for every magnitude.
  places = std::clamp(places, -40, kDecimalMaxScale);
  if (places >= x.scale) {
    Wide w = Wide::Of(x.magnitude);
    MulPow10(w, places - x.scale);
    if (!w.FitsMagnitude()) {
      result = Decimal::Null();
      return;
    }
    Pack(result, w.Low(), places, x.negative);
    return;
  }
  const int drop = x.scale - places;  // at least 1
  u128 kept = 0;
  if (drop <= kMaxMagnitudeDigits + 1) {
    const u128 floor = x.magnitude / kPow10[drop - 1];
    kept = floor / 10;
    if (round && floor % 10 >= 5) {
      ++kept;
    }
  }
  if (places >= 0) {
    Pack(result, kept, places, x.negative);
    return;
  }
  if (kept != 0 && -places > kMaxMagnitudeDigits) {
    result = Decimal::Null();
    return;
  }
  Wide w = Wide::Of(kept);
  if (kept != 0) {
    MulPow10(w, -places);
  }
  if (!w.FitsMagnitude()) {
    result = Decimal::Null();
    return;
  }
  Pack(result, w.Low(), 0, x.negative);
}

// Builds a decimal from scanned number parts, rounding places beyond `maxScale`. Answers 0, or 2 when the whole part
// does not fit.
int FromParts(Decimal& result, const NumberTextParts& parts, char16_t thousandsSeparator, int maxScale) {
  std::int64_t integerCount = 0;
  for (char16_t c : parts.integerDigits) {
    if (c != thousandsSeparator) {
      ++integerCount;
    }
  }
  // The written digits, read in order, stand for descending powers of ten starting at `power`.
  std::int64_t power = integerCount - 1 + parts.exponent;
  const std::int64_t naturalScale = static_cast<std::int64_t>(parts.fractionDigits.size()) - parts.exponent;
  // The places kept: all of them, or, when more than maxScale are written, one more for the rounding to look at.
  const std::int64_t kept = naturalScale > maxScale ? maxScale + 1 : std::max<std::int64_t>(naturalScale, 0);

  Wide magnitude;
  bool significant = false;
  bool stopped = false;
  bool tooLarge = false;
  std::int64_t lastPower = -kept;
  auto take = [&](char16_t c) {
    if (c == thousandsSeparator) {
      return true;
    }
    const std::int64_t digitPower = power--;
    if (digitPower < -kept) {
      return false;  // this and every later digit lie beyond the kept places
    }
    const int digit = c - u'0';
    if (!significant) {
      if (digit == 0) {
        return true;
      }
      if (digitPower >= kMaxMagnitudeDigits) {  // at least 10^34: more than 112 bits
        tooLarge = true;
        return false;
      }
      significant = true;
    }
    magnitude.MulSmall(10);
    magnitude.AddSmall(static_cast<std::uint64_t>(digit));
    lastPower = digitPower;
    return true;
  };
  for (char16_t c : parts.integerDigits) {
    if (!take(c)) {
      stopped = true;
      break;
    }
  }
  if (!stopped) {
    for (char16_t c : parts.fractionDigits) {
      if (!take(c)) {
        break;
      }
    }
  }
  if (tooLarge) {
    result = Decimal::Null();
    return 2;
  }
  if (significant) {
    MulPow10(magnitude, static_cast<int>(lastPower + kept));
  }
  Settle(result, magnitude, static_cast<int>(kept), parts.negative, maxScale);
  return result.IsNull() ? 2 : 0;
}

int FromText(Decimal& result, std::u16string_view text, char16_t decimalSeparator, int maxScale) {
  const char16_t thousandsSeparator = decimalSeparator == u',' ? u'.' : u',';
  const auto parts = ScanNumberText(text, decimalSeparator, thousandsSeparator);
  if (!parts) {
    result = Decimal::Null();
    return 1;
  }
  return FromParts(result, *parts, thousandsSeparator, maxScale);
}

int FromAscii(Decimal& result, const char* first, const char* last) {
  std::array<char16_t, 64> text{};
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(last - first), text.size());
  for (std::size_t i = 0; i < length; ++i) {
    text[i] = static_cast<char16_t>(first[i]);
  }
  return FromText(result, std::u16string_view(text.data(), length), u'.', kDecimalMaxScale);
}

// Writes the digits of a magnitude, most significant first, and answers how many (at least one).
int Digits(u128 magnitude, char* out) {
  std::array<char, 40> reversed{};
  int count = 0;
  while (magnitude >= kPow10Chunk) {
    std::uint64_t chunk = static_cast<std::uint64_t>(magnitude % kPow10Chunk);
    magnitude /= kPow10Chunk;
    for (int i = 0; i < kChunkDigits; ++i, chunk /= 10) {
      reversed[count++] = static_cast<char>('0' + chunk % 10);
    }
  }
  auto rest = static_cast<std::uint64_t>(magnitude);
  do {
    reversed[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  for (int i = 0; i < count; ++i) {
    out[i] = reversed[count - 1 - i];
  }
  return count;
}

void FromInteger(Decimal& result, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  Pack(result, value < 0 ? u128{0 - bits} : u128{bits}, 0, value < 0);
}

// The value truncated toward zero, when its magnitude is at most `negativeLimit` (negative values) or
// `positiveLimit`.
bool ToInteger(const Decimal& value, u128 negativeLimit, u128 positiveLimit, u128& magnitude, bool& negative) {
  Parts x;
  if (!Unpack(value, x)) {
    return false;
  }
  magnitude = x.magnitude / kPow10[x.scale];
  negative = x.negative && magnitude != 0;
  return magnitude <= (negative ? negativeLimit : positiveLimit);
}

// The places of a quotient after its whole part, one digit at a time, from the remainder of the whole division.
// A divisor below 2^124 yields up to 19 places per native division.
class PlaceDigits {
 public:
  PlaceDigits(const Wide& remainder, const Wide& divisor) : remainder_(remainder), divisor_(divisor) {
    if (divisor.FitsU128() && (divisor.Low() >> 124) == 0) {
      // remainder * 10^batch must stay below 2^128: each place takes at most four bits.
      batch_ = std::min(kChunkDigits, (128 - divisor.BitLength()) * 3 / 10);
      next_ = batch_;  // no digits yet
    }
  }

  int Next() {
    if (batch_ == 0) {
      int digit = 0;
      remainder_.MulSmall(10);
      while (Compare(remainder_, divisor_) >= 0) {
        remainder_.Sub(divisor_);
        ++digit;
      }
      return digit;
    }
    if (next_ == batch_) {
      const u128 shifted = remainder_.Low() * kPow10[batch_];
      const u128 quotient = shifted / divisor_.Low();
      remainder_ = Wide::Of(shifted - quotient * divisor_.Low());
      auto chunk = static_cast<std::uint64_t>(quotient);
      for (int i = batch_ - 1; i >= 0; --i, chunk /= 10) {
        digits_[i] = static_cast<std::uint8_t>(chunk % 10);
      }
      next_ = 0;
    }
    return digits_[next_++];
  }

 private:
  Wide remainder_;
  Wide divisor_;
  int batch_ = 0;  // places per native division, 0 for the wide path
  int next_ = 0;
  std::array<std::uint8_t, kChunkDigits> digits_{};
};

}  // namespace

Decimal Decimal::Null() {
  Decimal null;
  null.flags = kDecimalNull;
  return null;
}

void shDecAdd(Decimal& result, const Decimal& a, const Decimal& b) {
  Parts x, y;
  if (!Unpack(a, x) || !Unpack(b, y)) {
    result = Decimal::Null();
    return;
  }
  AddSigned(result, x, y);
}

void shDecSub(Decimal& result, const Decimal& a, const Decimal& b) {
  Parts x, y;
  if (!Unpack(a, x) || !Unpack(b, y)) {
    result = Decimal::Null();
    return;
  }
  y.negative = !y.negative && y.magnitude != 0;
  AddSigned(result, x, y);
}

void shDecMul(Decimal& result, const Decimal& a, const Decimal& b) {
  Parts x, y;
  if (!Unpack(a, x) || !Unpack(b, y)) {
    result = Decimal::Null();
    return;
  }
  const bool negative = x.negative != y.negative;
  const int scale = x.scale + y.scale;
  if ((x.magnitude >> 64) == 0 && (y.magnitude >> 64) == 0) {
    const u128 product = x.magnitude * y.magnitude;
    if (Fits(product) && scale <= kDecimalMaxScale) {
      Pack(result, product, scale, negative);
      return;
    }
    Settle(result, Wide::Of(product), scale, negative);
    return;
  }
  Settle(result, Multiply(x.magnitude, y.magnitude), scale, negative);
}

void shDecDiv(Decimal& result, const Decimal& a, const Decimal& b) {
  Parts x, y;
  if (!Unpack(a, x) || !Unpack(b, y) || y.magnitude == 0) {
    result = Decimal::Null();
    return;
  }
  const bool negative = x.negative != y.negative;
  const int minimumScale = std::max(x.scale, y.scale);
  // a / b = (ma * 10^sb) / (mb * 10^sa): both below 2^212.
  Wide dividend = Wide::Of(x.magnitude);
  MulPow10(dividend, y.scale);
  Wide divisor = Wide::Of(y.magnitude);
  MulPow10(divisor, x.scale);
  Wide whole, remainder;
  DivMod(dividend, divisor, whole, remainder);
  if (!whole.FitsMagnitude()) {
    result = Decimal::Null();
    return;
  }
  // Long division, one place at a time, while the next place still fits; the place after the last kept one
  // decides the rounding.
  PlaceDigits places(remainder, divisor);
  u128 quotient = whole.Low();  // floor(a / b * 10^scale)
  int scale = 0;
  u128 best = 0;
  int bestScale = -1;
  for (;;) {
    const int digit = places.Next();
    const u128 rounded = quotient + (digit >= 5 ? 1 : 0);
    if (!Fits(rounded)) {
      break;
    }
    best = rounded;
    bestScale = scale;
    const u128 next = quotient * 10 + static_cast<u128>(digit);
    if (scale == kDecimalMaxScale || !Fits(next)) {
      break;
    }
    quotient = next;
    ++scale;
  }
  if (bestScale < 0) {
    result = Decimal::Null();
    return;
  }
  constexpr u128 kTrimStep = 100'000'000;  // eight zeros at a time first
  while (bestScale - minimumScale >= 8 && best % kTrimStep == 0) {
    best /= kTrimStep;
    bestScale -= 8;
  }
  while (bestScale > minimumScale && best % 10 == 0) {
    best /= 10;
    --bestScale;
  }
  Pack(result, best, bestScale, negative);
}

void shDecMod(Decimal& result, const Decimal& a, const Decimal& b) {
  Parts x, y;
  if (!Unpack(a, x) || !Unpack(b, y) || y.magnitude == 0) {
    result = Decimal::Null();
    return;
  }
  const int scale = std::max(x.scale, y.scale);
  // The remainder is below the divisor and at most the dividend, one of which is unscaled: it fits.
  if (x.magnitude < kAlignLimit[scale - x.scale] && y.magnitude < kAlignLimit[scale - y.scale]) {
    const u128 dividend = x.magnitude * kPow10[scale - x.scale];
    const u128 divisor = y.magnitude * kPow10[scale - y.scale];
    Pack(result, dividend % divisor, scale, x.negative);
    return;
  }
  Wide quotient, remainder;
  DivMod(Aligned(x, scale), Aligned(y, scale), quotient, remainder);
  Pack(result, remainder.Low(), scale, x.negative);
}

void shDecNegate(Decimal& result, const Decimal& a) {
  Parts x;
  if (!Unpack(a, x)) {
    result = Decimal::Null();
    return;
  }
  Pack(result, x.magnitude, x.scale, !x.negative);
}

void shDecAbs(Decimal& result, const Decimal& a) {
  Parts x;
  if (!Unpack(a, x)) {
    result = Decimal::Null();
    return;
  }
  Pack(result, x.magnitude, x.scale, false);
}

void shDecRound(Decimal& result, const Decimal& a, int places) {
  Quantize(result, a, places, true);
}
void shDecTruncate(Decimal& result, const Decimal& a, int places) {
  Quantize(result, a, places, false);
}

int shDecCompare(const Decimal& a, const Decimal& b) {
  Parts x, y;
  const bool readA = Unpack(a, x), readB = Unpack(b, y);
  if (!readA || !readB) {
    return (readA ? 1 : 0) - (readB ? 1 : 0);
  }
  if (x.negative != y.negative) {
    return x.negative ? -1 : 1;
  }
  const int sign = x.negative ? -1 : 1;
  if (x.scale == y.scale) {
    return x.magnitude == y.magnitude ? 0 : (x.magnitude < y.magnitude ? -sign : sign);
  }
  const int scale = std::max(x.scale, y.scale);
  const int shiftX = scale - x.scale, shiftY = scale - y.scale;
  if (x.magnitude < kAlignLimit[shiftX] && y.magnitude < kAlignLimit[shiftY]) {
    const u128 alignedX = x.magnitude * kPow10[shiftX], alignedY = y.magnitude * kPow10[shiftY];
    return alignedX == alignedY ? 0 : (alignedX < alignedY ? -sign : sign);
  }
  return sign * Compare(Aligned(x, scale), Aligned(y, scale));
}

void shDecFromShort(Decimal& result, std::int16_t value) {
  FromInteger(result, value);
}
void shDecFromULong(Decimal& result, std::uint32_t value) {
  FromInteger(result, value);
}
void shDecFromLong(Decimal& result, std::int32_t value) {
  FromInteger(result, value);
}
void shDecFromInt64(Decimal& result, std::int64_t value) {
  FromInteger(result, value);
}

namespace {

// The decimal of a binary floating value, read from its shortest text (the one that reads back as the same value);
// null for infinities and NaN.
template <class Floating>
void FromShortestText(Decimal& result, Floating value) {
  if (!std::isfinite(value)) {
    result = Decimal::Null();
    return;
  }
  std::array<char, 64> buffer{};
  const auto [last, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  if (error != std::errc{}) {
    result = Decimal::Null();
    return;
  }
  FromAscii(result, buffer.data(), last);
}

}  // namespace

void shDecFromDouble(Decimal& result, double value) {
  if (value == std::numeric_limits<double>::max() || value == -std::numeric_limits<double>::max()) {
    result = Decimal::Null();  // the null mark of doubles
    return;
  }
  FromShortestText(result, value);
}

void shDecFromFloat(Decimal& result, float value) {
  FromShortestText(result, value);
}

double shDecToDouble(const Decimal& value) {
  Parts x;
  if (!Unpack(value, x)) {
    return std::numeric_limits<double>::max();
  }
  double d;
  if ((x.magnitude >> 53) == 0 && x.scale <= 22) {
    // Both operands are exact doubles, so one correctly rounded division gives the nearest double.
    static constexpr std::array<double, 23> kPow10Double = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    d = static_cast<double>(static_cast<std::uint64_t>(x.magnitude)) / kPow10Double[x.scale];
  } else {
    std::array<char, 48> buffer{};
    int length = Digits(x.magnitude, buffer.data());
    buffer[length++] = 'e';
    buffer[length++] = '-';
    length += Digits(static_cast<u128>(x.scale), buffer.data() + length);
    d = 0.0;
    std::from_chars(buffer.data(), buffer.data() + length, d);
  }
  return x.negative ? -d : d;
}

float shDecToFloat(const Decimal& value) {
  Parts x;
  if (!Unpack(value, x)) {
    return std::numeric_limits<float>::max();
  }
  std::array<char, 48> buffer{};
  int length = Digits(x.magnitude, buffer.data());
  buffer[length++] = 'e';
  buffer[length++] = '-';
  length += Digits(static_cast<u128>(x.scale), buffer.data() + length);
  float f = 0.0f;
  const auto [ptr, error] = std::from_chars(buffer.data(), buffer.data() + length, f);
  if (error == std::errc::result_out_of_range) {
    f = std::numeric_limits<float>::infinity();
  }
  return x.negative ? -f : f;
}

int shDecToInt64(const Decimal& value, std::int64_t& out) {
  u128 magnitude;
  bool negative;
  if (!ToInteger(value, u128{1} << 63, (u128{1} << 63) - 1, magnitude, negative)) {
    return 1;
  }
  out = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(magnitude))
                 : static_cast<std::int64_t>(magnitude);
  return 0;
}

bool DecimalScaledInteger(const Decimal& value, int places, std::int64_t& out) {
  Parts x;
  if (!Unpack(value, x) || places < x.scale || places > kDecimalMaxScale) {
    return false;
  }
  constexpr u128 kLimit = u128{1} << 62;
  const int shift = places - x.scale;
  if (x.magnitude > kLimit || (shift > 0 && x.magnitude > kLimit / kPow10[shift])) {
    return false;
  }
  const u128 scaled = x.magnitude * kPow10[shift];
  if (scaled > kLimit) {
    return false;
  }
  out = x.negative ? -static_cast<std::int64_t>(scaled) : static_cast<std::int64_t>(scaled);
  return true;
}

int shDecToLong(const Decimal& value, std::int32_t& out) {
  u128 magnitude;
  bool negative;
  if (!ToInteger(value, u128{1} << 31, (u128{1} << 31) - 1, magnitude, negative)) {
    return 1;
  }
  const auto whole = static_cast<std::int64_t>(magnitude);
  out = static_cast<std::int32_t>(negative ? -whole : whole);
  return 0;
}

int shDecToULong(const Decimal& value, std::uint32_t& out) {
  u128 magnitude;
  bool negative;
  if (!ToInteger(value, 0, 0xFFFF'FFFFu, magnitude, negative)) {
    return 1;
  }
  out = static_cast<std::uint32_t>(magnitude);
  return 0;
}

int shDecFromText(Decimal& result, std::u16string_view text, char16_t decimalSeparator) {
  return FromText(result, text, decimalSeparator, kDecimalMaxScale);
}

namespace {

// Pads or rounds a decimal just read with at most `places` places to exactly that many.
int PadToScale(Decimal& result, int places) {
  Decimal padded;
  Quantize(padded, result, places, true);
  result = padded;
  return result.IsNull() ? 2 : 0;
}

}  // namespace

int shDecFromTextWithScale(Decimal& result, std::u16string_view text, int places, char16_t decimalSeparator) {
  places = std::clamp(places, 0, kDecimalMaxScale);
  const int answer = FromText(result, text, decimalSeparator, places);
  return answer != 0 ? answer : PadToScale(result, places);
}

int shDecFromPartsWithScale(Decimal& result, const NumberTextParts& parts, char16_t thousandsSeparator, int places) {
  places = std::clamp(places, 0, kDecimalMaxScale);
  // Most texts have no exponent, no more places than the column and few digits: their digits padded to the column's
  // places are the magnitude as it stands, below 10^33 and so within 112 bits, with nothing to round.
  if (parts.exponentText.empty() && parts.fractionDigits.size() <= static_cast<std::size_t>(places)) {
    const int padding = places - static_cast<int>(parts.fractionDigits.size());
    const NumberTextDigits number = NumberDigits(parts, thousandsSeparator, 18);
    if (number.fits && number.significant + padding <= 33) {
      Pack(result, u128{number.digits} * kPow10[static_cast<std::size_t>(padding)], places, parts.negative);
      return 0;
    }
  }
  const int answer = FromParts(result, parts, thousandsSeparator, places);
  return answer != 0 ? answer : PadToScale(result, places);
}

std::u16string shDecToText(const Decimal& value, char16_t decimalSeparator) {
  Parts x;
  if (!Unpack(value, x)) {
    return {};
  }
  std::array<char, 48> digits{};
  const int count = Digits(x.magnitude, digits.data());
  std::u16string text;
  text.reserve(static_cast<std::size_t>(count) + static_cast<std::size_t>(x.scale) + 3);
  if (x.negative) {
    text.push_back(u'-');
  }
  const int wholeCount = count - x.scale;
  if (wholeCount <= 0) {
    text.push_back(u'0');
  } else {
    for (int i = 0; i < wholeCount; ++i) {
      text.push_back(static_cast<char16_t>(digits[i]));
    }
  }
  if (x.scale > 0) {
    text.push_back(decimalSeparator);
    for (int i = wholeCount; i < 0; ++i) {
      text.push_back(u'0');
    }
    for (int i = std::max(wholeCount, 0); i < count; ++i) {
      text.push_back(static_cast<char16_t>(digits[i]));
    }
  }
  return text;
}

void shDecSetZero(Decimal& result, int null) {
  result = null != 0 ? Decimal::Null() : Decimal{};
  if (null == 0) {
    result.scale = kDecimalClearedScale;
  }
}

void shSwapDecimal(Decimal& value) {
  for (auto& word : value.magnitude) {
    shSwap16(word);
  }
}

}  // namespace rp::runtime
