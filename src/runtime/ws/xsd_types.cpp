/*
 * Converts values between their XML Schema text and the engine's variants, and maps schema types
 * to .NET names and variant kinds. One table, kTypes, ties these names and kinds together.
 * CheckLexical is the centre: it validates a text against a type and returns the form to send, and
 * most conversions from text or numbers end in it. VariantFromUtf8 is a shorter way for values as
 * they arrive, reading numbers and booleans without widening them first. Text or numbers that do
 * not fit the type give an empty optional, and nothing is thrown for them here.
 */
#include "runtime/ws/xsd_types.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/files/text_encoding.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime::ws {

namespace {

// One built-in schema type: its local name, the engine's type, the .NET name and the kind of
// variant that holds its value.
struct TypeRow {
  std::string_view xsd;
  XsdType type;
  std::u16string_view dotNet;
  WSVariantKind kind;
};

// Searched from the top, and the first match wins. Several names share XsdType::String, so
// "string" must stay before "normalizedString" and the rest, or XsdTypeName would report a
// narrower name. The unbounded integer types are held as Decimal because no fixed-size integer
// covers them.
constexpr std::array kTypes = {
    TypeRow{"boolean", XsdType::Boolean, u"System.Boolean", WSVariantKind::Boolean},
    TypeRow{"byte", XsdType::Byte, u"System.SByte", WSVariantKind::SByte},
    TypeRow{"unsignedByte", XsdType::UnsignedByte, u"System.Byte", WSVariantKind::Byte},
    TypeRow{"short", XsdType::Short, u"System.Int16", WSVariantKind::Int16},
    TypeRow{"unsignedShort", XsdType::UnsignedShort, u"System.UInt16", WSVariantKind::UInt16},
    TypeRow{"int", XsdType::Int, u"System.Int32", WSVariantKind::Int32},
    TypeRow{"unsignedInt", XsdType::UnsignedInt, u"System.UInt32", WSVariantKind::UInt32},
    TypeRow{"long", XsdType::Long, u"System.Int64", WSVariantKind::Int64},
    TypeRow{"unsignedLong", XsdType::UnsignedLong, u"System.UInt64", WSVariantKind::UInt64},
    TypeRow{"integer", XsdType::Integer, u"System.Decimal", WSVariantKind::Decimal},
    TypeRow{"nonNegativeInteger", XsdType::NonNegativeInteger, u"System.Decimal", WSVariantKind::Decimal},
    TypeRow{"positiveInteger", XsdType::PositiveInteger, u"System.Decimal", WSVariantKind::Decimal},
    TypeRow{"nonPositiveInteger", XsdType::NonPositiveInteger, u"System.Decimal", WSVariantKind::Decimal},
    TypeRow{"negativeInteger", XsdType::NegativeInteger, u"System.Decimal", WSVariantKind::Decimal},
    TypeRow{"float", XsdType::Float, u"System.Single", WSVariantKind::Single},
    TypeRow{"double", XsdType::Double, u"System.Double", WSVariantKind::Double},
    TypeRow{"decimal", XsdType::Decimal, u"System.Decimal", WSVariantKind::Decimal},
    TypeRow{"string", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"normalizedString", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"token", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"language", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"Name", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"NCName", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"NMTOKEN", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"anyURI", XsdType::String, u"System.String", WSVariantKind::Text},
    TypeRow{"dateTime", XsdType::DateTime, u"System.DateTime", WSVariantKind::DateTime},
    TypeRow{"date", XsdType::Date, u"System.DateTime", WSVariantKind::DateTime},
    TypeRow{"time", XsdType::Time, u"System.DateTime", WSVariantKind::DateTime},
    TypeRow{"duration", XsdType::Duration, u"System.TimeSpan", WSVariantKind::Duration},
};

// Gives null for Char and Unsupported, which have no row; callers treat Char on their own before
// they ask.
const TypeRow* RowOf(XsdType type) {
  for (const auto& row : kTypes)
    if (row.type == type) return &row;
  return nullptr;
}

// The four characters XML counts as white space. Others, such as a no-break space, are not trimmed
// and make a number invalid.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The digits of an integer text without sign and leading zeros ("0" for zero), and its sign; false when it is none.
bool SplitInteger(std::u16string_view text, bool& negative, std::string& digits) {
  negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // Catches both an empty text and a lone sign.
  if (text.empty()) return false;
  for (char16_t c : text)
    if (!IsDigit(c)) return false;
  while (text.size() > 1 && text.front() == u'0') text.remove_prefix(1);
  digits.assign(text.begin(), text.end());
  // "-0" becomes plain zero, so it is accepted by the unsigned types, whose range has no negative
  // side.
  if (digits == "0") negative = false;
  return true;
}

// Whether digits (no leading zeros) stand for a number at most `bound` (also digits).
bool AtMost(const std::string& digits, std::string_view bound) {
  // Without leading zeros the longer number is the larger, and at equal length the order of the
  // characters is the order of the values. Against "127", "99" passes by length and "128" fails by
  // comparison.
  if (digits.size() != bound.size()) return digits.size() < bound.size();
  return digits <= bound;
}

// Bounds are kept as digits and not as numbers, so that one check serves types up to unsignedLong
// and those without a limit, with no overflow.
struct IntegerRange {
  std::string_view lowMagnitude;   // the largest magnitude below zero; empty: no negative values; "*": no bound
  std::string_view highMagnitude;  // the largest value; "*": no bound; empty: no positive values
  bool zero = true;
};

// Also serves as the test for an integer type: nullopt means the type is not one, and
// CheckLexical, LexicalFromInteger and LexicalFromUnsigned rely on that.
std::optional<IntegerRange> RangeOf(XsdType type) {
  switch (type) {
    case XsdType::Byte:
      return IntegerRange{"128", "127"};
    case XsdType::UnsignedByte:
      return IntegerRange{"", "255"};
    case XsdType::Short:
      return IntegerRange{"32768", "32767"};
    case XsdType::UnsignedShort:
      return IntegerRange{"", "65535"};
    case XsdType::Int:
      return IntegerRange{"2147483648", "2147483647"};
    case XsdType::UnsignedInt:
      return IntegerRange{"", "4294967295"};
    case XsdType::Long:
      return IntegerRange{"9223372036854775808", "9223372036854775807"};
    case XsdType::UnsignedLong:
      return IntegerRange{"", "18446744073709551615"};
    case XsdType::Integer:
      return IntegerRange{"*", "*"};
    case XsdType::NonNegativeInteger:
      return IntegerRange{"", "*"};
    case XsdType::PositiveInteger:
      return IntegerRange{"", "*", false};
    case XsdType::NonPositiveInteger:
      return IntegerRange{"*", ""};
    case XsdType::NegativeInteger:
      return IntegerRange{"*", "", false};
    default:
      return std::nullopt;
  }
}

// Returns the shortest form of the number: "+007" gives "7". For Byte, "-128" passes because its
// magnitude equals the low bound 128, while "-129" is refused.
std::optional<std::u16string> CheckInteger(const IntegerRange& range, std::u16string_view text) {
  bool negative = false;
  std::string digits;
  if (!SplitInteger(text, negative, digits)) return std::nullopt;
  // Zero belongs to neither side, so it has its own flag: positiveInteger and negativeInteger
  // refuse it although their bounds would not.
  if (digits == "0") {
    if (!range.zero) return std::nullopt;
  } else {
    std::string_view bound = negative ? range.lowMagnitude : range.highMagnitude;
    // An empty bound means that this side of zero is not allowed at all, as for "-1" as an
    // unsignedInt. It has to be tested before the comparison.
    if (bound.empty() || (bound != "*" && !AtMost(digits, bound))) return std::nullopt;
  }
  return (negative ? u"-" : u"") + shWiden(digits);
}

// Keeps the digits as written and drops just a leading plus: "+1.50" gives "1.50". ".5" and "5."
// are accepted, while "." has no digit and is refused, as is an exponent. The value never passes
// through a double, so no digit is lost.
std::optional<std::u16string> CheckDecimal(std::u16string_view text) {
  std::u16string out;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    if (text[at] == u'-') out += u'-';
    ++at;
  }
  bool digits = false, point = false;
  for (; at < text.size(); ++at) {
    char16_t c = text[at];
    if (IsDigit(c)) {
      digits = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
    out += c;
  }
  if (!digits) return std::nullopt;
  return out;
}

// float and double: a decimal with an optional exponent, or INF, -INF, NaN.
template <class Char>
std::optional<double> ReadFloating(std::basic_string_view<Char> text) {
  // The special words must match exactly, including case; "inf" or "nan" is refused.
  auto is = [&](const char* word) {
    return text.size() == std::char_traits<char>::length(word) && std::equal(text.begin(), text.end(), word);
  };
  if (is("INF") || is("+INF")) return std::numeric_limits<double>::infinity();
  if (is("-INF")) return -std::numeric_limits<double>::infinity();
  if (is("NaN")) return std::numeric_limits<double>::quiet_NaN();
  char narrow[64];
  std::size_t length = 0;
  auto put = [&](Char c) {
    if (length == sizeof narrow) return false;
    narrow[length++] = static_cast<char>(c);
    return true;
  };
  std::size_t at = 0;
  // Copies a minus but skips a plus, because std::from_chars does not accept a leading plus. It is
  // used for the mantissa and again for the exponent.
  auto sign = [&] {
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      if (text[at] == '-') put('-');
      ++at;
    }
  };
  auto digit = [&](Char c) { return c >= '0' && c <= '9'; };
  sign();
  bool digits = false, point = false;
  for (; at < text.size() && (digit(text[at]) || (text[at] == '.' && !point)); ++at) {
    if (text[at] == '.')
      point = true;
    else
      digits = true;
    // Digits beyond what a double can tell apart change nothing but the last place: a long mantissa is kept
    // whole only up to the buffer, and then read through strtod's rules on the rest being zeros.
    if (!put(text[at])) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // An upper-case E is written as lower-case, which the search for "e-" further down depends on.
    put('e');
    ++at;
    sign();
    bool exponent = false;
    for (; at < text.size() && digit(text[at]); ++at) {
      exponent = true;
      if (!put(text[at])) return std::nullopt;
    }
    // "1e" and "1e+" are refused: an exponent sign must be followed by at least one digit.
    if (!exponent) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(narrow, narrow + length, value);
  if (error == std::errc::result_out_of_range) {
    // Beyond the range of a double: the schema's rule makes it an infinity or zero.
    bool tiny = std::string_view(narrow, length).find("e-") != std::string_view::npos;
    // The sign of the exponent tells the two cases apart: "1e-400" is too small and becomes zero,
    // "1e400" is too large and becomes infinity. The sign of the number is kept in both, so
    // "-1e-400" gives -0.0.
    if (tiny) return narrow[0] == '-' ? -0.0 : 0.0;
    return narrow[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (error != std::errc() || end != narrow + length) return std::nullopt;
  return value;
}

// Gives the shortest text that reads back as the same value. For a single the cast matters: the
// float nearest 0.1 prints as "0.1", but taken as a double it would print as 0.10000000149011612.
// NaN and the infinities need the schema's own spelling, which differs from the formatter's.
std::u16string FloatingText(double value, bool single) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  return shWiden(single ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value));
}

// Reads `count` digits at `at` into `value`.
bool Digits(std::u16string_view text, std::size_t& at, std::size_t count, int& value) {
  // The position moves only when all the digits are there. On failure value may hold a part of the
  // number and must not be used.
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsDigit(text[at + i])) return false;
    value = value * 10 + (text[at + i] - u'0');
  }
  at += count;
  return true;
}

// Steps over the character if it is the one expected, and otherwise leaves the position alone. The
// date and time readers below chain these calls with ||, so the first mismatch ends the reading.
bool Expect(std::u16string_view text, std::size_t& at, char16_t c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// The full Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeap(long long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads a date from the position and leaves it just behind the day, where a T or a zone may
// follow. It does not ask that the text ends there; that is left to ZonePart.
bool DatePart(std::u16string_view text, std::size_t& at) {
  if (at < text.size() && text[at] == u'-') ++at;
  std::size_t start = at;
  long long year = 0;
  while (at < text.size() && IsDigit(text[at])) {
    // Allows nine digits of year at most, which keeps the sum far from overflowing.
    if (at - start > 8) return false;
    year = year * 10 + (text[at] - u'0');
    ++at;
  }
  // A year has at least four digits, and a leading zero is allowed only when it has exactly four:
  // "0024" passes, "24" and "02024" do not.
  if (at - start < 4 || (at - start > 4 && text[start] == u'0')) return false;
  int month = 0, day = 0;
  if (!Expect(text, at, u'-') || !Digits(text, at, 2, month) || !Expect(text, at, u'-') || !Digits(text, at, 2, day))
    return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it is used as an index into kDays. February stands there with 29
  // days, and the next line takes the 29th away in common years.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  return !(month == 2 && day == 29 && !IsLeap(year));
}

bool TimePart(std::u16string_view text, std::size_t& at) {
  int hour = 0, minute = 0, second = 0;
  if (!Digits(text, at, 2, hour) || !Expect(text, at, u':') || !Digits(text, at, 2, minute) ||
      !Expect(text, at, u':') || !Digits(text, at, 2, second))
    return false;
  // Only whether the fraction is zero is remembered, for the test of hour 24. The digits
  // themselves may be of any number and stay in the text.
  bool fractionNonZero = false;
  if (at < text.size() && text[at] == u'.') {
    ++at;
    std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) fractionNonZero |= text[at++] != u'0';
    if (at == start) return false;
  }
  // "24:00:00" is allowed as the end of a day, also as "24:00:00.000", but nothing later than
  // that.
  if (hour == 24) return minute == 0 && second == 0 && !fractionNonZero;
  // A second of 60 is refused, so leap seconds do not pass.
  return hour < 24 && minute < 60 && second < 60;
}

// Reads the optional zone and demands that the text ends after it, so it has to be the last call
// in a chain. No zone, "Z" and offsets up to 14:00 either way are accepted; "+14:30" is not.
bool ZonePart(std::u16string_view text, std::size_t& at) {
  if (at == text.size()) return true;
  if (text[at] == u'Z') return ++at == text.size();
  if (text[at] != u'+' && text[at] != u'-') return false;
  ++at;
  int hour = 0, minute = 0;
  if (!Digits(text, at, 2, hour) || !Expect(text, at, u':') || !Digits(text, at, 2, minute)) return false;
  return at == text.size() && minute < 60 && (hour < 14 || (hour == 14 && minute == 0));
}

// The parts share one position and must run in this order; && stops at the first that fails.
bool IsDateTime(std::u16string_view text) {
  std::size_t at = 0;
  return DatePart(text, at) && Expect(text, at, u'T') && TimePart(text, at) && ZonePart(text, at);
}
bool IsDate(std::u16string_view text) {
  std::size_t at = 0;
  return DatePart(text, at) && ZonePart(text, at);
}
bool IsTime(std::u16string_view text) {
  std::size_t at = 0;
  return TimePart(text, at) && ZonePart(text, at);
}

bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The number of code points; -1 when the text holds one that no XML text can.
long CountXmlCharacters(std::u16string_view text) {
  long count = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++count) {
    char32_t c = text[i];
    // Joins a surrogate pair into its code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. A half without its partner makes the text unusable in XML.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return -1;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Skips the second half of the pair, so the loop counts the two units as one character.
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return -1;
    }
    if (!IsXmlCharacter(c)) return -1;
  }
  return count;
}

}  // namespace

// Expects the local name alone, with its case; the caller has already made sure that the namespace
// is the one of XML Schema.
XsdType XsdTypeFromLocalName(std::string_view name) {
  for (const auto& row : kTypes)
    if (row.xsd == name) return row.type;
  return XsdType::Unsupported;
}

// Char is an invention of this engine for one-character strings and has no row in the table, so
// this and the next two functions answer for it first.
std::u16string XsdTypeName(XsdType type) {
  if (type == XsdType::Char) return u"char";
  const TypeRow* row = RowOf(type);
  return row ? shWiden(row->xsd) : u"unsupported";
}

// The view points into the constant table or a literal and stays valid. An empty one marks an
// unsupported type, which DotNetNameOf tests for.
std::u16string_view DotNetTypeName(XsdType type) {
  if (type == XsdType::Char) return u"System.Char";
  const TypeRow* row = RowOf(type);
  return row ? row->dotNet : std::u16string_view{};
}

WSVariantKind VariantKindOf(XsdType type) {
  if (type == XsdType::Char) return WSVariantKind::Text;
  const TypeRow* row = RowOf(type);
  return row ? row->kind : WSVariantKind::Empty;
}

// Booleans, integers and decimals come back in a uniform form, the other types as written but
// trimmed. Callers depend on this: "1" as Boolean returns "true", and VariantFromLexical compares
// with that word alone.
std::optional<std::u16string> CheckLexical(XsdType type, std::u16string_view text) {
  if (type == XsdType::String || type == XsdType::Char) {
    // Text is not trimmed, since white space is part of its value. A Char must be exactly one code
    // point, so a character stored as a surrogate pair still counts as one, while an empty text is
    // refused.
    long count = CountXmlCharacters(text);
    if (count < 0 || (type == XsdType::Char && count != 1)) return std::nullopt;
    return std::u16string(text);
  }
  text = Trim(text);
  // All integer types leave here, so the switch below needs no cases for them.
  if (auto range = RangeOf(type)) return CheckInteger(*range, text);
  switch (type) {
    case XsdType::Boolean:
      if (text == u"true" || text == u"1") return u"true";
      if (text == u"false" || text == u"0") return u"false";
      return std::nullopt;
    case XsdType::Decimal:
      return CheckDecimal(text);
    case XsdType::Float:
    case XsdType::Double:
      // The number is read just to validate it; the text is returned as given, without rounding
      // through a double.
      if (!ReadFloating(text)) return std::nullopt;
      return std::u16string(text);
    case XsdType::DateTime:
      if (!IsDateTime(text)) return std::nullopt;
      return std::u16string(text);
    case XsdType::Date:
      if (!IsDate(text)) return std::nullopt;
      return std::u16string(text);
    case XsdType::Time:
      if (!IsTime(text)) return std::nullopt;
      return std::u16string(text);
    case XsdType::Duration: {
      double seconds = 0;
      if (!DurationSeconds(text, seconds)) return std::nullopt;
      return std::u16string(text);
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::u16string> DateTimeForType(XsdType type, std::u16string_view text) {
  std::u16string value(Trim(text));
  // Accepts the form with a blank between date and time: "2024-03-05 10:20:30" gets a T at index
  // 10. Shorter texts, such as a plain date, are left alone.
  if (value.size() > 10 && value[10] == u' ') value[10] = u'T';
  std::size_t tee = value.find(u'T');
  switch (type) {
    case XsdType::DateTime:
      // A plain date stands for its midnight, so "2024-03-05" becomes "2024-03-05T00:00:00".
      if (tee == std::u16string::npos && IsDate(value)) value += u"T00:00:00";
      break;
    case XsdType::Date:
      if (tee != std::u16string::npos) {
        std::u16string_view time = std::u16string_view(value).substr(tee + 1);
        // The time may be cut off only if it is midnight: "2024-03-05T00:00:00" gives
        // "2024-03-05", while "2024-03-05T10:00:00" is refused, because the hour would be lost
        // without notice. A zone contains characters outside this set and is refused too.
        std::size_t end = time.find_first_not_of(u"0:.");
        if (end != std::u16string_view::npos || time.size() < 8) return std::nullopt;
        value.erase(tee);
      }
      break;
    case XsdType::Time:
      // Keeps what follows the T: "2024-03-05T10:20:30" gives "10:20:30". A text without a T is
      // taken as a time already.
      if (tee != std::u16string::npos) value.erase(0, tee + 1);
      break;
    case XsdType::String:
      break;
    default:
      return std::nullopt;
  }
  // The steps above only reshape the text; whether the result is a real date or time is decided
  // here.
  return CheckLexical(type, value);
}

// Goes through CheckLexical first, so the branches below may rely on a valid, uniform text and do
// no checks of their own.
std::optional<WSVariant> VariantFromLexical(XsdType type, std::u16string_view text) {
  std::optional<std::u16string> lexical = CheckLexical(type, text);
  if (!lexical) return std::nullopt;
  WSVariantKind kind = VariantKindOf(type);
  switch (kind) {
    case WSVariantKind::Boolean:
      return WSVariant::OfBoolean(*lexical == u"true");
    case WSVariantKind::SByte:
    case WSVariantKind::Byte:
    case WSVariantKind::Int16:
    case WSVariantKind::UInt16:
    case WSVariantKind::Int32:
    case WSVariantKind::UInt32: {
      std::int64_t value = 0;
      bool negative = !lexical->empty() && (*lexical)[0] == u'-';
      // No sign but a minus and no value beyond 32 bits can reach this loop, so the sum fits
      // easily. "-12" builds 1, then 12, and is negated at the end.
      for (char16_t c : std::u16string_view(*lexical).substr(negative ? 1 : 0)) value = value * 10 + (c - u'0');
      return WSVariant::OfInteger(kind, negative ? -value : value);
    }
    case WSVariantKind::Single:
      // Dereferenced without a test because CheckLexical has already read the same text with
      // ReadFloating.
      return WSVariant::OfNumber(kind, static_cast<float>(*ReadFloating(std::u16string_view(*lexical))));
    case WSVariantKind::Double:
      return WSVariant::OfNumber(kind, *ReadFloating(std::u16string_view(*lexical)));
    case WSVariantKind::DateTime:
      if (type == XsdType::Date) {
        // The zone of a date is dropped with it: no time of day to shift.
        std::size_t zone = lexical->find_first_of(u"Z+", 10);
        if (zone == std::u16string::npos && lexical->size() > 10 && (*lexical)[lexical->size() - 6] == u'-')
          zone = lexical->size() - 6;
        if (zone != std::u16string::npos) lexical->erase(zone);
        return WSVariant::OfText(kind, *lexical + u"T00:00:00");
      }
      // A time of day has no date, but the variant holds a full date and time, so 1900-01-01 is
      // put in front.
      if (type == XsdType::Time) return WSVariant::OfText(kind, u"1900-01-01T" + *lexical);
      return WSVariant::OfText(kind, std::move(*lexical));
    default:
      // The kinds without a case of their own, among them the 64-bit integers and Decimal, are
      // carried as their checked text, which loses no digits.
      return WSVariant::OfText(kind, std::move(*lexical));
  }
}

std::optional<WSVariant> VariantFromUtf8(XsdType type, std::string_view text) {
  WSVariantKind kind = VariantKindOf(type);
  // Strings leave before the trimming below, which would cut white space that belongs to the
  // value.
  if (type == XsdType::String) {
    WSVariant v{kind};
    AppendUtf8ToUtf16(text, v.text);
    return v;
  }
  // Numbers and booleans are read from the bytes themselves: no text of their own is kept.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  switch (kind) {
    case WSVariantKind::Boolean:
      if (text == "true" || text == "1") return WSVariant::OfBoolean(true);
      if (text == "false" || text == "0") return WSVariant::OfBoolean(false);
      return std::nullopt;
    case WSVariantKind::SByte:
    case WSVariantKind::Byte:
    case WSVariantKind::Int16:
    case WSVariantKind::UInt16:
    case WSVariantKind::Int32:
    case WSVariantKind::UInt32: {
      if (text.starts_with('+')) {
        text.remove_prefix(1);
        // std::from_chars takes a minus but no plus, so the plus is removed by hand. Without this
        // test "+-5" would then be read as -5.
        if (text.starts_with('-')) return std::nullopt;
      }
      std::int64_t value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole text must have been used, or "12abc" would pass as 12. Empty text and values
      // beyond 64 bits come back as errors.
      if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
      static constexpr std::pair<std::int64_t, std::int64_t> kRanges[] = {
          {-128, 127}, {0, 255}, {-32768, 32767}, {0, 65535}, {-2147483648LL, 2147483647LL}, {0, 4294967295LL}};
      // The index is the distance from SByte, so SByte, Byte, Int16, UInt16, Int32 and UInt32 must
      // follow each other in the enumeration in the order of kRanges. Inserting or moving a kind
      // there would apply the wrong limits.
      const auto& [low, high] = kRanges[static_cast<int>(kind) - static_cast<int>(WSVariantKind::SByte)];
      if (value < low || value > high) return std::nullopt;
      return WSVariant::OfInteger(kind, value);
    }
    case WSVariantKind::Single:
    case WSVariantKind::Double: {
      std::optional<double> value = ReadFloating(text);
      if (!value) return std::nullopt;
      return WSVariant::OfNumber(kind, kind == WSVariantKind::Single ? static_cast<float>(*value) : *value);
    }
    default:
      // The remaining kinds need the full check on UTF-16 text, so they pay for the conversion
      // here.
      return VariantFromLexical(type, Utf8ToUtf16(text));
  }
}

std::optional<std::u16string> LexicalFromInteger(XsdType type, std::int64_t value) {
  switch (type) {
    case XsdType::Boolean:
      // Only 0 and 1 have a Boolean meaning; other numbers are refused, not taken as true.
      if (value == 0 || value == 1) return value ? u"true" : u"false";
      return std::nullopt;
    case XsdType::Float:
    case XsdType::Double:
      return LexicalFromNumber(type, static_cast<double>(value));
    case XsdType::Duration:
      // A whole number given for a duration counts as seconds: 90 becomes "PT1M30S".
      return DurationText(static_cast<double>(value));
    case XsdType::String:
    case XsdType::Decimal:
      return shNumberText(value);
    default:
      // The number goes through its text so that the limits stand in one place, in RangeOf: 300 is
      // refused for unsignedByte. Types without a range, such as dates, take no number.
      if (RangeOf(type)) return CheckLexical(type, shNumberText(value));
      return std::nullopt;
  }
}

std::optional<std::u16string> LexicalFromUnsigned(XsdType type, std::uint64_t value) {
  // Values that fit a signed 64-bit integer share the rules above. The test must come before the
  // cast, which would turn larger ones negative.
  if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return LexicalFromInteger(type, static_cast<std::int64_t>(value));
  // Above the signed maximum the digits are formatted unsigned and checked as text:
  // 18446744073709551615 passes for unsignedLong and is refused for Long.
  if (type == XsdType::Decimal || type == XsdType::String || RangeOf(type))
    return CheckLexical(type, shWiden(fmt::format("{}", value)));
  if (type == XsdType::Float || type == XsdType::Double) return LexicalFromNumber(type, static_cast<double>(value));
  return std::nullopt;
}

std::optional<std::u16string> LexicalFromNumber(XsdType type, double value) {
  switch (type) {
    case XsdType::Float:
      // A finite double too large for a single is refused, as it would otherwise turn into
      // infinity. A value that is infinite from the start passes and is written as INF.
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
      return FloatingText(value, true);
    case XsdType::Double:
      return FloatingText(value, false);
    case XsdType::Duration:
      // A duration has no form for NaN or the infinities, unlike Float and Double.
      if (!std::isfinite(value)) return std::nullopt;
      return DurationText(value);
    case XsdType::Decimal:
      if (!std::isfinite(value)) return std::nullopt;
      return shWiden(fmt::format("{:.17g}", value).find('e') == std::string::npos ? fmt::format("{}", value)
                                                                                  : fmt::format("{:f}", value));
    default:
      if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 1.8446744073709552e19)
        return std::nullopt;
      if (type == XsdType::Boolean || RangeOf(type) || type == XsdType::String)
        return type == XsdType::String ? shWiden(fmt::format("{}", value))
                                       : LexicalFromInteger(type, static_cast<std::int64_t>(value));
      return std::nullopt;
  }
}

// Adds up the parts of a duration in seconds: "P1DT2H" gives 86400 + 7200 = 93600. The result is
// written only on success, so after false seconds is unchanged.
bool DurationSeconds(std::u16string_view text, double& seconds) {
  text = Trim(text);
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && text[at] == u'-') {
    negative = true;
    ++at;
  }
  if (!Expect(text, at, u'P')) return false;
  double total = 0;
  bool inTime = false, any = false, anyAfterT = false;
  // Designators in their order: Y M D, then after T: H M S.
  std::u16string_view order = u"YMD";
  std::size_t next = 0;
  while (at < text.size()) {
    if (text[at] == u'T') {
      if (inTime) return false;
      inTime = true;
      // M means months before the T and minutes after it. Changing the list of designators at the
      // T, and starting over in it, is what tells them apart.
      order = u"HMS";
      next = 0;
      ++at;
      if (at == text.size()) return false;
      continue;
    }
    std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    bool fraction = false;
    if (at < text.size() && text[at] == u'.') {
      fraction = true;
      ++at;
      std::size_t fractionStart = at;
      while (at < text.size() && IsDigit(text[at])) ++at;
      if (at == fractionStart) return false;
    }
    if (at == start || at >= text.size()) return false;
    // Searching from next enforces the order and refuses repeats: in "P1D2M" the D moves next to
    // the end of the list, so the M is no longer found. Skipping designators is fine, as in
    // "P1Y2D".
    std::size_t designator = order.find(text[at], next);
    if (designator == std::u16string_view::npos) return false;
    // A fraction is allowed for seconds only: "PT1.5S" passes, "PT1.5H" does not.
    if (fraction && !(inTime && order[designator] == u'S')) return false;
    std::string number(text.begin() + start, text.begin() + at);
    double amount = 0;
    std::from_chars(number.data(), number.data() + number.size(), amount);
    // A year counts as 365 days and a month as 30, since a duration has no calendar to say their
    // real length. "P1M" is therefore 2592000 seconds, and it does not come back as a month from
    // DurationText.
    static constexpr double kDate[] = {365 * 86400.0, 30 * 86400.0, 86400.0};
    static constexpr double kTime[] = {3600.0, 60.0, 1.0};
    total += amount * (inTime ? kTime[designator] : kDate[designator]);
    next = designator + 1;
    any = true;
    anyAfterT |= inTime;
    ++at;
  }
  // Refuses a "P" with nothing after it.
  if (!any || (inTime && !anyAfterT)) return false;
  seconds = negative ? -total : total;
  return true;
}

// Splits the seconds into days, hours, minutes and a rest, and writes the parts that are not zero:
// 93600 gives one day and two hours, "P1DT2H". Days are the largest unit, because months and years
// have no fixed length. The sign goes in front of the P and the split works on the absolute value.
std::u16string DurationText(double seconds) {
  std::string out = seconds < 0 ? "-P" : "P";
  double rest = std::fabs(seconds);
  auto days = static_cast<long long>(rest / 86400);
  rest -= static_cast<double>(days) * 86400;
  auto hours = static_cast<long long>(rest / 3600);
  rest -= static_cast<double>(hours) * 3600;
  auto minutes = static_cast<long long>(rest / 60);
  rest -= static_cast<double>(minutes) * 60;
  // Microseconds are the finest step a time of day keeps; round there so that 0.1 stays 0.1.
  rest = std::round(rest * 1e6) / 1e6;
  if (days) out += fmt::format("{}D", days);
  out += 'T';
  if (hours) out += fmt::format("{}H", hours);
  if (minutes) out += fmt::format("{}M", minutes);
  // Zero seconds are left out unless nothing else was written, so a zero duration becomes "PT0S"
  // and not an empty "P".
  if (rest != 0 || (!days && !hours && !minutes)) {
    std::string second = fmt::format("{:.6f}", rest);
    // Cuts the padding of the fixed six decimals: "1.500000" gives "1.5", and "2.000000" gives
    // "2.", whose point the next line removes.
    second.erase(second.find_last_not_of('0') + 1);
    if (second.back() == '.') second.pop_back();
    out += second + "S";
  }
  // The T was written before it was known whether a time part follows. A whole day would otherwise
  // end as "P1DT", which DurationSeconds refuses.
  if (out.back() == 'T') out.pop_back();
  return shWiden(out);
}

}  // namespace rp::runtime::ws
