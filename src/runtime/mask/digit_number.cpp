/*
 * Does decimal arithmetic on digit strings, with sign and scale held apart: 1.25 is "125" with
 * scale 2. Operations on two numbers first pad both to the larger scale, then treat the digits as
 * whole numbers and settle the sign separately. Zero is the empty string, and results lose their
 * leading zeros, because magnitudes are compared by length first.
 */
#include "runtime/mask/digit_number.h"

#include <algorithm>

namespace rp::runtime {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Needs both strings without leading zeros: then the longer one is the larger, and equal lengths
// compare like text.
int CompareMagnitude(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::u16string AddMagnitudes(const std::u16string& a, const std::u16string& b) {
  std::u16string out;
  int carry = 0;
  // Runs past the longer input while a carry is left: "95" and "7" give 2, 0 and the last carry 1,
  // reversed to "102".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int d = carry;
    if (i < a.size()) {
      d += a[a.size() - 1 - i] - u'0';
    }
    if (i < b.size()) {
      d += b[b.size() - 1 - i] - u'0';
    }
    out.push_back(static_cast<char16_t>(u'0' + d % 10));
    carry = d / 10;
  }
  std::reverse(out.begin(), out.end());
  return Trimmed(out);
}

// a - b for a >= b.
std::u16string SubtractMagnitudes(const std::u16string& a, const std::u16string& b) {
  std::u16string out;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // "102" less "7" gives 5, 9, 0 with the borrow passed on twice; reversed and trimmed that is
    // "95". With a smaller than b a borrow would be left over and the digits would be wrong.
    int d = (a[a.size() - 1 - i] - u'0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - u'0' : 0);
    borrow = d < 0 ? 1 : 0;
    out.push_back(static_cast<char16_t>(u'0' + (d + 10) % 10));
  }
  std::reverse(out.begin(), out.end());
  return Trimmed(out);
}

}  // namespace

// Zero and negative values give the empty string.
std::u16string DigitsOf(int value) {
  std::u16string digits;
  for (; value > 0; value /= 10) {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
  }
  return digits;
}

std::u16string Trimmed(std::u16string s) {
  std::size_t zeros = 0;
  while (zeros < s.size() && s[zeros] == u'0') {
    ++zeros;
  }
  return s.substr(zeros);
}

DigitNumber Rescaled(DigitNumber n, int scale) {
  if (scale > n.scale) {
    n.digits.append(static_cast<std::size_t>(scale - n.scale), u'0');
  }
  n.scale = std::max(scale, n.scale);
  n.digits = Trimmed(n.digits);
  return n;
}

int Compare(DigitNumber a, DigitNumber b) {
  const int scale = std::max(a.scale, b.scale);
  a = Rescaled(a, scale);
  b = Rescaled(b, scale);
  // A negative flag on empty digits is ignored, so -0 equals 0.
  const bool an = a.negative && !a.digits.empty(), bn = b.negative && !b.digits.empty();
  if (an != bn) {
    return an ? -1 : 1;
  }
  const int m = CompareMagnitude(a.digits, b.digits);
  return an ? -m : m;
}

DigitNumber Add(DigitNumber a, DigitNumber b) {
  const int scale = std::max(a.scale, b.scale);
  a = Rescaled(a, scale);
  b = Rescaled(b, scale);
  DigitNumber r;
  r.scale = scale;
  if (a.negative == b.negative) {
    r.negative = a.negative;
    r.digits = AddMagnitudes(a.digits, b.digits);
  } else if (CompareMagnitude(a.digits, b.digits) >= 0) {
    // With opposite signs the larger magnitude gives the sign: 1.5 and -2 become "15" and "20",
    // and the sum is -0.5.
    r.negative = a.negative;
    r.digits = SubtractMagnitudes(a.digits, b.digits);
  } else {
    r.negative = b.negative;
    r.digits = SubtractMagnitudes(b.digits, a.digits);
  }
  if (r.digits.empty()) {
    r.negative = false;
  }
  return r;
}

DigitNumber RoundTo(DigitNumber n, int places) {
  if (n.scale <= places) {
    return n;
  }
  const std::size_t drop = static_cast<std::size_t>(n.scale - places);
  std::u16string all = n.digits;
  // Keeps at least one digit before the dropped ones, so the lookup below stays in range: 0.05 to
  // one place becomes "05", and the 5 rounds the empty rest up to "1", which is 0.1.
  if (all.size() < drop + 1) {
    all.insert(0, drop + 1 - all.size(), u'0');
  }
  // The first dropped digit decides alone. Since the sign plays no part, halves move away from
  // zero: -1.25 to one place is -1.3.
  const bool up = all[all.size() - drop] >= u'5';
  DigitNumber r;
  r.negative = n.negative;
  r.digits = Trimmed(all.substr(0, all.size() - drop));
  r.scale = places;
  if (up) {
    r.digits = AddMagnitudes(r.digits, u"1");
  }
  if (r.digits.empty()) {
    r.negative = false;
  }
  return r;
}

std::optional<DigitNumber> ParseDigitNumber(std::u16string_view text) {
  DigitNumber n;
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    n.negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  bool point = false, any = false;
  for (char16_t c : text) {
    if (IsDigit(c)) {
      n.digits.push_back(c);
      if (point) {
        ++n.scale;
      }
      any = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A sign or a point without digits is refused, while "5." passes.
  if (!any) {
    return std::nullopt;
  }
  n.digits = Trimmed(n.digits);
  if (n.digits.empty()) {
    n.negative = false;
  }
  return n;
}

std::u16string DigitNumberText(const DigitNumber& n) {
  std::u16string all = n.digits;
  // Makes room for one integer digit before the fraction: "5" with scale 2 becomes "005", shown as
  // 0.05.
  if (static_cast<int>(all.size()) <= n.scale) {
    all.insert(0, static_cast<std::size_t>(n.scale + 1 - all.size()), u'0');
  }
  std::u16string integer = all.substr(0, all.size() - static_cast<std::size_t>(n.scale));
  std::u16string fraction = all.substr(all.size() - static_cast<std::size_t>(n.scale));
  while (!fraction.empty() && fraction.back() == u'0') {
    fraction.pop_back();
  }
  std::u16string text;
  if (n.negative && !n.digits.empty()) {
    text.push_back(u'-');
  }
  text.append(integer);
  if (!fraction.empty()) {
    text.push_back(u'.');
    text.append(fraction);
  }
  return text;
}

}  // namespace rp::runtime
