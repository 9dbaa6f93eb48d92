// Display formats: the input prepared as a number, date-time and text format, each applied to a few values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_fixture.h"
#include "runtime/format/display_format.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace {

using rp::runtime::DateTime;
using rp::runtime::DisplayFormat;
using rp::runtime::FormatKind;

// Callers pass real calendar dates and times, so 29 February 2024 works because 2024 is a leap
// year.
DateTime Stamp(int year, int month, int day, int hour, int minute, int second, int micro) {
  DateTime value;
  rp::runtime::shDateTimeBuild(value, year, month, day, hour, minute, second, micro);
  return value;
}

// Going through text keeps every digit, where a double literal would round after about 17 of them.
rp::runtime::Decimal Dec(std::u16string_view text) {
  rp::runtime::Decimal value;
  rp::runtime::shDecFromText(value, text);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = rp::fuzz::InputText(data, size);
  // The same text is tried as all three kinds, each on its own, and a kind that does not accept it
  // is skipped. Results are discarded, so only a crash or a sanitizer report counts.
  if (auto format = DisplayFormat::Prepare(text, FormatKind::Number)) {
    // The last value is 2^53 + 1, which a double cannot hold, so it arrives as 9007199254740992.
    for (double value : {0.0, -1234.5678, 0.005, 1e300, -1e-300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), 9007199254740993.0}) {
      format->Format(value);
    }
    for (const char16_t* value : {u"0", u"-99999999999999999999.99", u"0.0000000001", u"12345678901234567890123"}) {
      format->Format(Dec(value));
    }
    format->Format(rp::runtime::Decimal{});
    format->FormatNull();
  }
  if (auto format = DisplayFormat::Prepare(text, FormatKind::DateTime)) {
    DateTime dateOnly = Stamp(2024, 2, 29, 0, 0, 0, 0);
    // A whole stamp is built first, then one field is overwritten with the marker for a missing
    // part.
    dateOnly.hour = rp::runtime::kNoTime;
    DateTime timeOnly = Stamp(2000, 1, 1, 23, 59, 59, 999999);
    timeOnly.year = rp::runtime::kNoDate;
    for (const DateTime& value : {Stamp(2024, 2, 29, 13, 5, 9, 123456), Stamp(1, 1, 1, 0, 0, 0, 0),
                                  Stamp(9999, 12, 31, 23, 59, 59, 999999), dateOnly, timeOnly, DateTime{}}) {
      format->Format(value);
    }
    format->FormatNull();
  }
  if (auto format = DisplayFormat::Prepare(text, FormatKind::String)) {
    // U+1F600 takes two UTF-16 units, so the last text is three units long and can be split inside
    // a character.
    for (const char16_t* value : {u"", u"abc", u"a much longer text than any format", u"\U0001F600x"}) {
      format->FormatText(value);
    }
    format->FormatNull();
  }
  return 0;
}
