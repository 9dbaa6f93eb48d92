// Writes date-times by the date and time codes of a date section.

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/format/format_sections.h"
#include "runtime/text/text_basics.h"

namespace rp::runtime::format_detail {
namespace {

// Appends the value in decimal, padded with zeros to `width` characters, a minus sign counted among them.
void AppendNumber(TextSink& text, int value, int width) {
  // Holds the digits lowest first; the magnitude of a 32-bit int has at most ten.
  char16_t digits[12];
  int count = 0;
  // Negating in unsigned arithmetic also works for the lowest int, whose magnitude 2147483648 does
  // not fit an int.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // The body runs at least once, so that zero still gives one digit.
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text.Put(u'-');
  // For -5 in width 4 the padding is 4 - 1 - 1 = 2, which gives "-005". A value wider than `width`
  // is written in full.
  for (int pad = width - count - (value < 0 ? 1 : 0); pad > 0; --pad) text.Put(u'0');
  while (count > 0) text.Put(digits[--count]);
}

void PutAmPm(TextSink& text, const Token& token, bool pm, const RegionalSettings& settings) {
  // The one-letter form ignores the regional settings; the longer form takes their text, as it
  // stands or in lower case.
  if (token.letter) {
    text.Put(token.upper ? (pm ? u'P' : u'A') : (pm ? u'p' : u'a'));
    return;
  }
  const std::u16string& shown = pm ? settings.pm : settings.am;
  text.Put(token.upper ? shown : shLowerKeyword(shown));
}

void WriteDateTimeTo(TextSink& text, const Section& section, const DateTime& value, bool null,
                     const std::vector<Section>& generalForms, const RegionalSettings& settings,
                     const DateNames& names) {
  // Date codes write nothing when the value has no date. Time codes show midnight when it has no
  // time, and are silent only for null. Literals are written in every case.
  const bool hasDate = !null && value.HasDate();
  const bool hasTime = !null && value.HasTime();
  const int hour = hasTime ? value.hour : 0;
  const int minute = hasTime ? value.minute : 0;
  const int second = hasTime ? value.second : 0;
  const std::uint32_t microseconds = hasTime ? value.microseconds : 0;
  const bool timeShown = !null;
  // The stored year counts from 1900, so 124 stands for 2024.
  const int year = value.year + 1900;
  // Months count from 0; this guards the index into the name tables, while the numeric codes write
  // month + 1.
  const bool monthNamed = value.month < 12;

  for (const Token& token : section.tokens) {
    switch (token.code) {
      case Code::Literal:
        text.Put(token.text);
        break;
      case Code::Day:
      case Code::Day2:
        if (hasDate) {
          AppendNumber(text, value.day, token.code == Code::Day2 ? 2 : 1);
        }
        break;
      case Code::DayShortName:
      case Code::DayName:
        // Without a date the weekday is 0, which the range test rejects; 1 to 7 map to the indexes
        // 0 to 6.
        if (const int weekday = hasDate ? shDayOfWeek(value) : 0; weekday >= 1 && weekday <= 7) {
          const auto index = static_cast<std::size_t>(weekday - 1);
          text.Put(token.code == Code::DayName ? names.days[index] : names.shortDays[index]);
        }
        break;
      case Code::Month:
      case Code::Month2:
        if (hasDate) {
          AppendNumber(text, value.month + 1, token.code == Code::Month2 ? 2 : 1);
        }
        break;
      case Code::MonthShortName:
      case Code::MonthName:
        if (hasDate && monthNamed) {
          text.Put(token.code == Code::MonthName ? names.months[value.month] : names.shortMonths[value.month]);
        }
        break;
      case Code::Year2:
        if (hasDate) {
          // The remainder of a negative year is negative, so it is shifted back into 0 to 99: -5
          // gives 95, and 2007 gives "07".
          AppendNumber(text, ((year % 100) + 100) % 100, 2);
        }
        break;
      case Code::Year4:
        if (hasDate) {
          AppendNumber(text, year, 4);
        }
        break;
      case Code::Hour:
      case Code::Hour2:
        if (timeShown) {
          // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
          const int shown = section.twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
          AppendNumber(text, shown, token.code == Code::Hour2 ? 2 : 1);
        }
        break;
      case Code::Minute:
      case Code::Minute2:
        if (timeShown) {
          AppendNumber(text, minute, token.code == Code::Minute2 ? 2 : 1);
        }
        break;
      case Code::Second:
      case Code::Second2:
        if (timeShown) {
          AppendNumber(text, second, token.code == Code::Second2 ? 2 : 1);
        }
        break;
      case Code::Fraction:
        if (timeShown) {
          // The leading digits of the six.
          char16_t six[6];
          // All six digits are laid out with leading zeros before the cut: 45000 microseconds in
          // width 3 give "045". The digits are cut off, not rounded.
          std::uint32_t rest = microseconds % 1000000;
          for (int k = 6; k-- > 0;) {
            six[k] = static_cast<char16_t>(u'0' + rest % 10);
            rest /= 10;
          }
          text.Put(
              std::u16string_view(six, std::min<std::size_t>(6, static_cast<std::size_t>(std::max(token.width, 0)))));
        }
        break;
      case Code::AmPm:
        if (timeShown) {
          // Decided from the 24-hour value, not from the hour as shown.
          PutAmPm(text, token, hour >= 12, settings);
        }
        break;
      case Code::GeneralDate: {
        if (null || generalForms.size() != 3) {
          break;
        }
        const bool midnight = hour == 0 && minute == 0 && second == 0 && microseconds == 0;
        // Form 0 is used for a date alone, form 1 for a time alone and form 2 for both. A date at
        // exactly midnight counts as a date alone, but a midnight without a date still takes form
        // 1.
        const std::size_t form = !hasTime || (hasDate && midnight) ? 0 : !hasDate ? 1 : 2;
        // The empty list of forms ends the recursion: a general date code inside one of the forms
        // writes nothing.
        WriteDateTimeTo(text, generalForms[form], value, false, {}, settings, names);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

void WriteDateTime(std::u16string& text, const Section& section, const DateTime& value, bool null,
                   const std::vector<Section>& generalForms, const RegionalSettings& settings, const DateNames& names) {
  TextSink sink(text);
  WriteDateTimeTo(sink, section, value, null, generalForms, settings, names);
}

}  // namespace rp::runtime::format_detail
