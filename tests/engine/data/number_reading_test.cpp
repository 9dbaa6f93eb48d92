// Number texts read as column values: the single scan must give exactly the values of the two-step reading (the
// reading form first, then that form read again), for every column type and notation, over a large table of texts.

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/data/item_text.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

// Each UTF-16 unit beyond ASCII becomes '?', so the result has one char per unit and a foreign
// digit can't turn into an ASCII one. Both the reference reading and the failure messages go
// through here.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  return out;
}

// Copies char by char without decoding, so it is right for ASCII only. The random texts are pure
// ASCII; the edge texts hold UTF-8 sequences and are converted in EdgeTexts instead.
std::u16string Widen(std::string_view text) {
  return {text.begin(), text.end()};
}

// The library's own reading, used as the reference. The null end pointer means trailing characters
// go unnoticed: "12a" would read as 12. Callers therefore pass only texts already accepted as
// numbers.
double ReadNeutral(const std::string& form) {
  // Made on the first call and kept for the whole run. With the "C" locale the decimal point is
  // '.' whatever locale the process has set.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(form.c_str(), nullptr, c);
}

// The reading form of a text in a notation, as the two-step reading made it; nothing for no number.
std::optional<std::u16string> ReadingForm(std::u16string_view text, const RPNotation& notation) {
  // A neutral text comes back exactly as written, with its blanks and sign, so Expected has to
  // strip these itself. In the other notations an empty normalized form means that the text is no
  // number.
  if (notation.neutral) {
    return runtime::shIsNeutralNumberText(text) ? std::optional<std::u16string>(text) : std::nullopt;
  }
  std::u16string form = runtime::shNormalizeNumberText(text, notation.decimal, notation.thousands);
  return form.empty() ? std::nullopt : std::optional<std::u16string>(form);
}

// The value the two-step reading gives, from functions the single scan does not use.
std::optional<RPItemValue> Expected(const RPColumnDef& column, std::u16string_view text, const RPNotation& notation) {
  const std::optional<std::u16string> form = ReadingForm(text, notation);
  if (!form) {
    return std::nullopt;
  }
  // The neutral text still holds its blanks and sign: the reading form of it without them.
  const std::string ascii = Narrow(runtime::shNormalizeNumberText(*form, u'.', runtime::kNoGrouping));
  switch (column.type) {
    case ColumnType::Number: {
      // Beyond a double's range is no number (it would be stored as infinity).
      const double v = ReadNeutral(ascii);
      // strtod gives infinity for a text such as "1e309". A text too small for a double, such as
      // "1e-400", reads as a finite value and passes.
      if (!std::isfinite(v)) {
        return std::nullopt;
      }
      return v;
    }
    case ColumnType::Real: {
      const double v = ReadNeutral(ascii);
      // Written as a negated <= so that a NaN, for which every comparison is false, is refused
      // along with infinity. At this size neighbouring doubles lie about 4e22 apart, so the small
      // subtraction is lost in rounding: "3.4028234663852886e+38" passes and
      // "3.4028235677973366e+38" does not. The check must come before the cast, which is undefined
      // for a double outside float's range.
      if (!(std::fabs(v) - 1.1920928955078125e-07 <= 3.4028234663852886e+38)) {
        return std::nullopt;
      }
      return static_cast<float>(v);
    }
    case ColumnType::Decimal: {
      runtime::Decimal value;
      // Takes the UTF-16 form rather than the narrowed copy, and the column's own number of
      // places, so one text gives different decimals in the 0, 2, 5 and 30 place columns. A result
      // other than 0 means no value.
      if (runtime::shDecFromTextWithScale(value, *form, column.decimals) != 0) {
        return std::nullopt;
      }
      return value;
    }
    case ColumnType::Long:
    case ColumnType::ULong: {
      // Only a sign and digits are a whole number; a neutral text is taken as written ("12." is none).
      const std::string written = notation.neutral ? Narrow(*form) : ascii;
      // Cuts the blanks from both ends, since from_chars skips none: for "  12  " first is 2 and
      // last is 3, which leaves "12". This needs at least one non-blank character; with none,
      // first would be npos and substr would throw.
      const std::size_t first = written.find_first_not_of(" \t\n\v\f\r");
      const std::size_t last = written.find_last_not_of(" \t\n\v\f\r");
      std::string digits = written.substr(first, last - first + 1);
      // from_chars takes a leading '-' but not a '+', so one plus sign is dropped here.
      if (digits.starts_with('+')) {
        digits.erase(0, 1);
      }
      // Read as 64 bits for both column types, so that a value past 32 bits arrives whole and is
      // refused by the range tests below instead of wrapping.
      std::int64_t whole = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
      // The end must be reached as well as no error reported: in a neutral "1e5" the scan reads 1
      // and stops at the 'e', so it is no whole number even though its value is.
      // "9223372036854775808" fails through the error, as it overflows 64 bits.
      if (error != std::errc{} || end != digits.data() + digits.size() || digits.starts_with("-+") ||
          digits.starts_with("--")) {
        return std::nullopt;
      }
      // The two types part at their limits: 2147483648 is refused for Long and taken for ULong,
      // while -1 is taken for Long and refused for ULong.
      if (column.type == ColumnType::Long) {
        if (whole < INT32_MIN || whole > INT32_MAX) {
          return std::nullopt;
        }
        return static_cast<std::int32_t>(whole);
      }
      if (whole < 0 || whole > UINT32_MAX) {
        return std::nullopt;
      }
      return static_cast<std::uint32_t>(whole);
    }
    default:
      return std::nullopt;
  }
}

// Whether two values are the same to the bit (a negative zero is not zero).
bool SameValue(const std::optional<RPItemValue>& a, const std::optional<RPItemValue>& b) {
  if (a.has_value() != b.has_value()) {
    return false;
  }
  // Both sides refused the text, which counts as agreement.
  if (!a) {
    return true;
  }
  // Past this point both hold the same alternative, so the std::get calls on b can't throw.
  if (a->index() != b->index()) {
    return false;
  }
  if (const auto* d = std::get_if<double>(&*a)) {
    return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(*b));
  }
  if (const auto* f = std::get_if<float>(&*a)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(*b));
  }
  // Compared field by field, not by numeric value: 1.5 and 1.50 are equal numbers but differ in
  // magnitude and scale, and a reading that gave the wrong scale has to fail.
  if (const auto* x = std::get_if<runtime::Decimal>(&*a)) {
    const auto& y = std::get<runtime::Decimal>(*b);
    return x->magnitude == y.magnitude && x->flags == y.flags && x->scale == y.scale;
  }
  if (const auto* l = std::get_if<std::int32_t>(&*a)) {
    return *l == std::get<std::int32_t>(*b);
  }
  if (const auto* u = std::get_if<std::uint32_t>(&*a)) {
    return *u == std::get<std::uint32_t>(*b);
  }
  // An alternative not handled above counts as different, so a new column type in the test fails
  // until its comparison is added here.
  return false;
}

// Texts near the edges: signs, blanks, leading zeros, exponents, places beyond a column's, grouping, the limits of
// 32 and 64 bits and of doubles, and texts that are no number.
std::vector<std::u16string> EdgeTexts() {
  // Every notation gets the whole list, so "1,234" is tried both where ',' groups and where it is
  // the decimal point. Many entries stand in pairs on either side of a limit, such as 2147483647
  // and 2147483648.
  const char* const edges[] = {"0",
                               "-0",
                               "+0",
                               "-0.0",
                               "0.",
                               ".0",
                               ".",
                               "",
                               " ",
                               "-",
                               "+",
                               "e",
                               "1e",
                               "1e+",
                               "1e-",
                               "1e5",
                               "1E5",
                               "1e+05",
                               "-1.5e-3",
                               "  12  ",
                               "\t-12.5\r\n",
                               "+.5",
                               "5.",
                               "000123",
                               "-000123.4500",
                               "00.000",
                               "1,234",
                               "1,234,567.891",
                               "1.234.567,891",
                               "12,34",
                               "1,2345",
                               ",123",
                               "123,",
                               "1 234",
                               "1,234.5e2",
                               "12a",
                               "a12",
                               "1-",
                               "--1",
                               "+-1",
                               "0x10",
                               "inf",
                               "nan",
                               "1..2",
                               "1.2.3",
                               "1e1e1",
                               "2147483647",
                               "2147483648",
                               "-2147483648",
                               "-2147483649",
                               "4294967295",
                               "4294967296",
                               "-1",
                               "9223372036854775799",
                               "9223372036854775800",
                               "9223372036854775807",
                               "9223372036854775808",
                               "-9223372036854775808",
                               "-9223372036854775809",
                               "99999999999999999999",
                               "123456789012345",
                               "1234567890123456",
                               "999999999999999",
                               "9007199254740992",
                               "9007199254740993",
                               "0.1",
                               "0.2",
                               "0.3",
                               "7.13",
                               "13.26",
                               "19.39",
                               "0.13",
                               "0.26",
                               "0.09",
                               "1e22",
                               "1e23",
                               "1e-22",
                               "1e-23",
                               "123456789012345e-22",
                               "123456789012345e22",
                               "123456789012345e-23",
                               "1.7976931348623157e308",
                               "1.7976931348623158e308",
                               "1.7976931348623159e308",
                               "1e308",
                               "1e309",
                               "-1e309",
                               "4.9e-324",
                               "2.4703282292062327e-324",
                               "2.4703282292062328e-324",
                               "1e-400",
                               "1e-99999999999999999999",
                               "1e99999999999999999999",
                               "0e99999999999999999999",
                               "3.4028234663852886e+38",
                               "3.4028235677973366e+38",
                               "3.40282357e+38",
                               "1.401298e-45",
                               "0.005",
                               "0.015",
                               "0.025",
                               "-0.005",
                               "1.005",
                               "2.675",
                               "0.125",
                               "1.23456789012345678901234567890123",
                               "0.000000000000000000000000000001",
                               "0.0000000000000000000000000000005",
                               "1e-31",
                               "5e-31",
                               "9999999999999999999999999999999999",
                               "99999999999999999999999999999999.99",
                               "1e33",
                               "1e34",
                               "1.5e3",
                               "15e-1",
                               "12.5e-1",
                               "1.0000000000000000000000000000000000000000001",
                               "٣",
                               "１２",
                               "1\u00A0234"};
  std::vector<std::u16string> texts;
  for (const char* edge : edges) {
    const std::string utf8 = edge;
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      // Plain char may be signed; without the cast a UTF-8 byte above 0x7F could be negative and
      // pass the ASCII test below.
      const auto byte = static_cast<unsigned char>(utf8[i]);
      if (byte < 0x80) {
        text.push_back(byte);
      } else {
        text.push_back(u'\u0663');  // one non-ASCII character for the whole sequence
        // Skips the continuation bytes (binary 10xxxxxx) and stops on the last one, so that the
        // loop's own step lands on the next character. The two three-byte digits of "１２" thus give
        // two characters, not six.
        while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
          ++i;
        }
      }
    }
    texts.push_back(text);
  }
  return texts;
}

// Random texts: most shaped like numbers (with grouping and exponents of all sizes), some of any characters.
std::vector<std::u16string> RandomTexts(std::size_t count) {
  // A fixed seed gives the same texts on every run, so a failure can be repeated. Every pick draws
  // from this one sequence: adding, removing or moving a call changes all the texts after it.
  std::mt19937_64 random(20261230);
  // Gives 0 to below - 1; below must be positive. The plain remainder keeps the sequence the same
  // on every standard library, which the standard distributions do not promise.
  auto pick = [&](int below) { return static_cast<int>(random() % static_cast<std::uint64_t>(below)); };
  const std::string any = "0123456789012345678901234567890.,.,eE+- \t-x";
  std::vector<std::u16string> texts;
  for (std::size_t n = 0; n < count; ++n) {
    std::string text;
    // One text in eight is 0 to 23 characters drawn from the set above, in which the digits are
    // repeated to make them likelier than the rest.
    if (pick(8) == 0) {
      for (int i = pick(24); i > 0; --i) {
        text.push_back(any[static_cast<std::size_t>(pick(static_cast<int>(any.size())))]);
      }
      texts.push_back(Widen(text));
      continue;
    }
    if (pick(10) == 0) {
      text += ' ';
    }
    if (const int sign = pick(5); sign == 0) {
      text += '-';
    } else if (sign == 1) {
      text += '+';
    }
    const int lead = pick(6) == 0 ? pick(4) : 0;
    text.append(static_cast<std::size_t>(lead), '0');
    // A quarter of the texts get up to 25 digits, more than 64 bits can hold; the others get at
    // most 7. Zero digits is possible in both cases, which gives texts such as ".5" or a lone
    // sign.
    const int integerDigits = pick(4) == 0 ? pick(26) : pick(8);
    const char group = pick(6) == 0 ? (pick(2) == 0 ? ',' : '.') : 0;
    for (int i = 0; i < integerDigits; ++i) {
      // Puts a separator wherever a multiple of three digits is left: with 7 digits at i = 1 and i
      // = 4, as in 1,234,567. The test on i keeps a 6-digit number from starting with one.
      if (group != 0 && i > 0 && (integerDigits - i) % 3 == 0) {
        text += group;
      }
      text += static_cast<char>('0' + pick(10));
    }
    if (pick(3) != 0) {
      // Chosen without regard to the grouping character, so the same character can serve as both,
      // as in "1,234,56".
      text += pick(5) == 0 ? ',' : '.';
      // Up to 39 places, more than the 30 of the widest decimal column, so that rounding is
      // exercised there too.
      const int places = pick(4) == 0 ? pick(40) : pick(6);
      for (int i = 0; i < places; ++i) {
        text += static_cast<char>('0' + pick(10));
      }
    }
    if (pick(6) == 0) {
      text += pick(2) == 0 ? 'e' : 'E';
      if (const int sign = pick(3); sign == 0) {
        text += '-';
      } else if (sign == 1) {
        text += '+';
      }
      const int scale = pick(5);
      // One exponent in five goes up to 399, past the range of a double; another fifth stays below
      // 40 and the rest below 25, where most results are finite.
      text += std::to_string(scale == 0 ? pick(400) : scale == 1 ? pick(40) : pick(25));
    }
    if (pick(10) == 0) {
      // A trailing "x" spoils the number, while two trailing blanks test the trimming.
      text += pick(4) == 0 ? "x" : "  ";
    }
    texts.push_back(Widen(text));
  }
  return texts;
}

TEST(NumberReading, OneScanGivesTheValuesOfTheTwoStepReading) {
  // In order: neutral, point with comma grouping, comma with point grouping, comma with blank
  // grouping, and '.' as both decimal point and grouping character.
  const RPNotation notations[] = {
      {true, 0, 0}, {false, u'.', u','}, {false, u',', u'.'}, {false, u',', u' '}, {false, u'.', u'.'}};
  std::vector<RPColumnDef> columns;
  for (const ColumnType type : {ColumnType::Number, ColumnType::Real, ColumnType::Long, ColumnType::ULong}) {
    RPColumnDef column;
    column.type = type;
    columns.push_back(column);
  }
  // Only the decimal columns set their places; the four columns above keep the default.
  for (const std::uint8_t places : {0, 2, 5, 30}) {
    RPColumnDef column;
    column.type = ColumnType::Decimal;
    column.decimals = places;
    columns.push_back(column);
  }
  std::vector<std::u16string> texts = EdgeTexts();
  const std::vector<std::u16string> random = RandomTexts(60000);
  texts.insert(texts.end(), random.begin(), random.end());
  // Each text is read 40 times, by 5 notations and 8 columns, so the floor of ten per text at the
  // end asks for more than a quarter of the readings to give a value.
  std::size_t read = 0;
  for (const RPNotation& notation : notations) {
    for (const RPColumnDef& column : columns) {
      for (const std::u16string& text : texts) {
        const std::optional<RPItemValue> got = rpTextToItemValue(column, text, notation);
        // An ASSERT, so the run stops at the first mismatch; there are over 2.4 million
        // comparisons, and one broken rule could otherwise fail thousands of times.
        ASSERT_TRUE(SameValue(got, Expected(column, text, notation)))
            << "\"" << Narrow(text) << "\" as type " << static_cast<int>(column.type) << " with "
            << static_cast<int>(column.decimals) << " places, decimal '" << Narrow(std::u16string(1, notation.decimal))
            << "'" << (notation.neutral ? " (neutral)" : "");
        read += got.has_value() ? 1 : 0;
      }
    }
  }
  // The table is mostly numbers: a reading that refused them all would agree with a broken reference.
  EXPECT_GT(read, texts.size() * 10);
}

TEST(NumberReading, TheNeutralReaderGivesTheLibraryReadingAndItsRangeErrors) {
  std::vector<std::u16string> texts = EdgeTexts();
  const std::vector<std::u16string> random = RandomTexts(60000);
  texts.insert(texts.end(), random.begin(), random.end());
  std::size_t compared = 0;
  for (const std::u16string& text : texts) {
    // Texts that are no neutral number are left out because strtod reads some of them anyway:
    // "0x10" as 16, "inf" as infinity and "12a" as 12.
    if (!runtime::shIsNeutralNumberText(text)) {
      continue;
    }
    // strtod sets errno on a range error but never resets it to 0, so a leftover value would look
    // like an error of this text. The result is saved before the second clearing, which gives the
    // other reader the same clean start. For "1e309" both must give infinity and ERANGE.
    errno = 0;
    const double expected = ReadNeutral(Narrow(text));
    const int expectedErrno = errno;
    errno = 0;
    // Starts as null so that the check below shows that the reader set it; where it points is not
    // tested.
    const char16_t* end = nullptr;
    const double got = runtime::shStrToDouble(text, &end);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << Narrow(text);
    ASSERT_EQ(errno, expectedErrno) << Narrow(text);
    ASSERT_NE(end, nullptr);
    // Counts the texts that got past the filter: without the minimum below, a filter that refused
    // everything would leave nothing compared and the test would still pass.
    ++compared;
  }
  EXPECT_GT(compared, texts.size() / 3);
}

}  // namespace
}  // namespace rp
