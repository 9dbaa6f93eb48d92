#pragma once
// The prepared form of a display format: sections of codes, shared by the parser and the three writers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/format/display_format.h"
#include "runtime/format/number_digits.h"

namespace rp::runtime::format_detail {

enum class Code : std::uint8_t {
  Literal,  // `text` as it stands
  // Numbers.
  Digit,         // a digit placeholder: `zero` for "0", else "#"; `fraction` after the decimal point
  Comma,         // "," while parsing; resolved into grouping, scaling or a literal
  DecimalPoint,  // the regional decimal separator
  Percent,       // "%"; the value is shown a hundred times larger
  Exponent,      // "E+", "E-", "e+", "e-" and its digits: `upper`, `plus`, `width` the least number of digits
  General,       // the "[GENERAL]" text of the value
  // Dates and times.
  Day,
  Day2,
  DayShortName,
  DayName,
  Month,
  Month2,
  MonthShortName,
  MonthName,
  Year2,
  Year4,
  Hour,
  Hour2,
  Minute,
  Minute2,
  Second,
  Second2,
  Fraction,     // `width` leading digits of the microseconds
  AmPm,         // "AM/PM" (`upper`) or "am/pm"; with `letter` "A/P" or "a/p"
  GeneralDate,  // the "[GENERAL]" text of a date-time, chosen by the value
  // Texts.
  Char,   // "@": the next character of the text
  Whole,  // a lone "@" or "[GENERAL]": the whole text
};

struct Token {
  Code code = Code::Literal;
  std::u16string text;
  int width = 0;
  bool zero = false;
  bool fraction = false;
  bool upper = false;
  bool plus = false;
  bool letter = false;
};

struct Section {
  std::vector<Token> tokens;
  std::optional<FormatColour> colour;
  // Numbers.
  int integerDigits = 0;   // digit placeholders before the decimal point
  int fractionDigits = 0;  // after it
  bool grouping = false;   // a "," between integer placeholders
  int scale = 0;           // powers of ten: +2 for each "%", -3 for each scaling ","
  bool exponent = false;
  bool engineering = false;  // exponent in steps of integerDigits ("##0.0E+0")
  bool hasDigits = false;
  bool general = false;
  // Dates.
  bool twelveHour = false;
};

}  // namespace rp::runtime::format_detail

namespace rp::runtime {

struct DisplayFormat::Prepared {
  FormatKind kind = FormatKind::Number;
  std::u16string text;
  std::vector<format_detail::Section> sections;
  // The forms of "[GENERAL]" for date-times: the short date, the time, the short date and the time.
  std::vector<format_detail::Section> generalDate;
};

}  // namespace rp::runtime

namespace rp::runtime::format_detail {

// Appends a magnitude written by a number section to `text`; `withMinus` puts "-" in front unless every digit
// shown is zero.
void WriteNumber(std::u16string& text, const Section& section, const DigitString& magnitude, bool withMinus,
                 const RegionalSettings& settings);
// Appends a date-time written by a date section to `text`; `null` leaves every field empty. A value without date
// leaves the date fields empty; one without time shows midnight.
void WriteDateTime(std::u16string& text, const Section& section, const DateTime& value, bool null,
                   const std::vector<Section>& generalForms, const RegionalSettings& settings, const DateNames& names);

// Reads a format text. `shortDateOrder`, when given, rewrites the regional short date into that order.
std::optional<DisplayFormat::Prepared> ParseFormat(std::u16string_view text, FormatKind kind,
                                                   const RegionalSettings& settings,
                                                   std::optional<DateOrder> shortDateOrder, FormatError* error);

}  // namespace rp::runtime::format_detail
