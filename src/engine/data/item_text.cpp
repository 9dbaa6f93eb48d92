/*
 * Converts item values to text and texts back to item values. For display, the alternative that a
 * value holds selects the runtime formatter, and the column type further selects among the default
 * date and time formats; edit-mask dates take the neutral text instead. In the other direction the
 * column type selects the reader, number separators come from the notation or the regional
 * settings, and a text that does not fit is refused, not cut or clamped. Nothing is kept between
 * calls except constant fallback objects, so the instance, the column format and the regional
 * settings are consulted afresh each time.
 */
#include "engine/data/item_text.h"
#include "engine/expr/format_cache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/shared_texts.h"
#include "runtime/format/display_format.h"
#include "runtime/format/format_calls.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

// Large enough for any formatted value: the format decides the length.
constexpr int kNoLimit = 1 << 24;

// The result is a reference to the column's format, to the object behind `fallback`, or to the
// static general format. Nothing is copied, so the format's owner must keep it alive until the
// formatting call returns.
const runtime::DisplayFormat& Chosen(const runtime::DisplayFormat* column,
                                     const std::shared_ptr<const runtime::DisplayFormat>& fallback) {
  static const runtime::DisplayFormat general;
  if (column != nullptr) {
    return *column;
  }
  return fallback != nullptr ? *fallback : general;
}

// The microseconds after the time separator, trailing zeros removed.
std::u16string Microseconds(std::uint32_t microseconds) {
  // Padding to six digits comes first, so that leading zeros keep their place value: 1500 becomes
  // "001500" and then "0015", while 250000 becomes "25". Zero would leave the separator standing
  // alone, which is why the callers test for it before they append.
  std::string digits = fmt::format("{:06}", microseconds);
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
  }
  std::u16string text = runtime::CurrentRegionalSettings().timeSeparator;
  text.append(digits.begin(), digits.end());
  return text;
}

// Widens each byte to one UTF-16 unit, which is right only for ASCII; the callers pass digits,
// signs and date punctuation.
std::u16string Utf16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// A whole number in neutral text: blanks, a sign, digits, blanks. Nothing beyond 64 bits.
std::optional<std::int64_t> ReadWholeNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && runtime::IsNumberBlank(text[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  const std::size_t digitsAt = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Tested before the multiplication, so the next step cannot overflow whatever digit follows.
    // The bound gives up the last few values below INT64_MAX, which costs nothing here because the
    // caller accepts 32-bit results only.
    if (magnitude > (INT64_MAX - 9) / 10) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + (text[i] - u'0');
  }
  // Blanks or a sign without digits are not zero but no number at all.
  if (i == digitsAt) {
    return std::nullopt;
  }
  while (i < text.size() && runtime::IsNumberBlank(text[i])) {
    ++i;
  }
  // Anything left after the trailing blanks refuses the whole text, so "1 2", "12." and "1e3" all
  // give nothing.
  if (i != text.size()) {
    return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

// The whole number that scanned parts stand for, as ReadWholeNumber reads their reading form: nothing with places or
// an exponent written, or beyond the 64-bit range ("12." has no places written and is 12).
std::optional<std::int64_t> WholeNumberOfParts(const runtime::NumberTextParts& parts, char16_t thousandsSeparator) {
  // Written fraction digits refuse the text even when they are all zeros, because the test is on
  // their presence and not on their value.
  if (!parts.fractionDigits.empty() || !parts.exponentText.empty() || parts.integerDigits.empty()) {
    return std::nullopt;
  }
  std::int64_t magnitude = 0;
  for (const char16_t c : parts.integerDigits) {
    // The integer digits still contain the grouping characters, so they are skipped here: with ','
    // as the separator, "1,234" gives 1, 12, 123, 1234.
    if (c == thousandsSeparator) {
      continue;
    }
    if (magnitude > (INT64_MAX - 9) / 10) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + (c - u'0');
  }
  return parts.negative ? -magnitude : magnitude;
}

}  // namespace

std::int32_t rpDisplayTextLimit(const RPTableRecord& table) {
  constexpr std::int32_t kLeast = 512;
  std::int32_t limit = kLeast;
  // Column sizes can only raise the limit: a table without columns gives 512, and sizes of 40 and
  // 2000 give 2000.
  for (const RPColumnDef& column : table.columns) limit = std::max(limit, column.size);
  return limit;
}

std::u16string rpFormatItemValue(const RPInstance* instance, const RPItemValue& value, ColumnType type,
                                 const runtime::DisplayFormat* columnFormat, bool editMask) {
  std::u16string text;
  if (IsNullItem(value)) {
    return text;
  }
  // One empty pointer stands in for all four defaults when there is no instance; Chosen then falls
  // through to its general format.
  static const std::shared_ptr<const runtime::DisplayFormat> none;
  const auto& numberFormat = instance != nullptr ? instance->numberFormat : none;
  const auto& dateTimeFormat = instance != nullptr ? instance->dateTimeFormat : none;
  const auto& dateFormat = instance != nullptr ? instance->dateFormat : none;
  const auto& timeFormat = instance != nullptr ? instance->timeFormat : none;
  // This comes before any format is looked at, so an edit-mask column's own display format has no
  // effect on its dates and times. Numbers and texts of such a column still go through the
  // branches below.
  if (editMask && std::holds_alternative<runtime::DateTime>(value)) {
    return rpItemValueToNeutralText(value, type);
  }
  if (const auto* t = std::get_if<TextRef>(&value)) {
    // Texts have no default format in the instance: without a column format they are returned
    // unchanged.
    if (columnFormat == nullptr) {
      return std::u16string(t->View());
    }
    runtime::shFormatString(text, kNoLimit, *columnFormat, t->View(), 0);
  } else if (const auto* d = std::get_if<double>(&value)) {
    runtime::shFormatNumber(text, kNoLimit, Chosen(columnFormat, numberFormat), *d, 0);
  } else if (const auto* l = std::get_if<std::int32_t>(&value)) {
    runtime::shFormatNumber(text, kNoLimit, Chosen(columnFormat, numberFormat), *l, 0);
  } else if (const auto* u = std::get_if<std::uint32_t>(&value)) {
    runtime::shFormatNumber(text, kNoLimit, Chosen(columnFormat, numberFormat), *u, 0);
  } else if (const auto* f = std::get_if<float>(&value)) {
    runtime::shFormatReal(text, kNoLimit, Chosen(columnFormat, numberFormat), *f, 0);
  } else if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    runtime::shFormatDecimal(text, kNoLimit, Chosen(columnFormat, numberFormat), *decimal, 0);
  } else if (const auto* when = std::get_if<runtime::DateTime>(&value)) {
    // A column format is used alone for dates and datetimes, and no microseconds are appended to
    // it. Time columns are left to their own branch, which applies the column format through
    // Chosen and adds the fraction only when the default format was used.
    if (columnFormat != nullptr && type != ColumnType::Time) {
      rpFormatDateTime(instance, text, kNoLimit, *columnFormat, *when, 0);
    } else if (type == ColumnType::Date) {
      rpFormatDateTime(instance, text, kNoLimit, Chosen(nullptr, dateFormat), *when, 0);
    } else if (type == ColumnType::Time) {
      rpFormatDateTime(instance, text, kNoLimit, Chosen(columnFormat, timeFormat), *when, 0);
      if (columnFormat == nullptr && when->microseconds != 0) {
        text += Microseconds(when->microseconds);
      }
    } else if (when->hour == 0 && when->minute == 0 && when->second == 0 && when->microseconds == 0) {
      // A datetime at exactly midnight is shown as a date alone, so a stored time of 00:00:00
      // cannot be told from a missing one in the default display.
      rpFormatDateTime(instance, text, kNoLimit, Chosen(nullptr, dateFormat), *when, 0);
    } else {
      rpFormatDateTime(instance, text, kNoLimit, Chosen(nullptr, dateTimeFormat), *when, 0);
      // With a ':' time separator, 250000 microseconds add ":25" after the text that the default
      // format produced.
      if (when->microseconds != 0) {
        text += Microseconds(when->microseconds);
      }
    }
  }
  return text;
}

bool rpTextFitsTextColumn(const RPColumnDef& column, std::u16string_view text) {
  // The column's size counts one more than the characters it takes: size 11 accepts 10 UTF-16
  // units and refuses 11. Sizes below 2 set no limit, and testing them first also keeps a negative
  // number out of the unsigned cast.
  return column.size < 2 || text.size() <= static_cast<std::size_t>(column.size - 1);
}

std::optional<RPItemValue> rpTextToItemValue(const RPColumnDef& column, std::u16string_view text,
                                             const RPNotation& notation, SharedTexts* shared) {
  // The number's parts, scanned once in its notation; nothing when the text is no number in it. `thousands` is the
  // notation's thousands separator once scanned.
  char16_t thousands = runtime::kNoGrouping;
  // Besides returning the parts, this sets `thousands`, which the conversions need to skip the
  // grouping in those parts. It must therefore run before `thousands` is passed on, as it does in
  // each case below.
  auto scanNumber = [&]() {
    char16_t decimal = u'.';
    if (!notation.neutral) {
      decimal = notation.decimal;
      thousands = notation.thousands;
      // Each separator is completed on its own: a notation that gives only the decimal one keeps
      // it and takes just the thousands separator from the regional settings.
      if (decimal == 0 || thousands == 0) {
        const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
        decimal = decimal != 0 ? decimal : regional.decimalSeparator;
        thousands = thousands != 0 ? thousands : regional.thousandSeparator;
      }
    }
    return runtime::ScanNumberText(text, decimal, thousands);
  };
  switch (column.type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      if (!rpTextFitsTextColumn(column, text)) {
        return std::nullopt;
      }
      return shared != nullptr ? shared->Text(text) : TextRef(text);
    case ColumnType::Number: {
      const std::optional<runtime::NumberTextParts> parts = scanNumber();
      if (!parts) {
        return std::nullopt;
      }
      // A text beyond a double's range is refused, as "inf" is: it would be stored as infinity.
      const double v = runtime::shNumberPartsToDouble(*parts, thousands);
      if (!std::isfinite(v)) {
        return std::nullopt;
      }
      return v;
    }
    case ColumnType::Real: {
      const std::optional<runtime::NumberTextParts> parts = scanNumber();
      if (!parts) {
        return std::nullopt;
      }
      const double v = runtime::shNumberPartsToDouble(*parts, thousands);
      // The test is on the double, before the cast, because converting a double outside a float's
      // range is undefined. It is written as a negated "fits" so that a NaN, for which every
      // comparison is false, is refused as well.
      if (!(std::fabs(v) - 1.1920928955078125e-07 <= 3.4028234663852886e+38)) {
        return std::nullopt;
      }
      return static_cast<float>(v);
    }
    case ColumnType::Decimal: {
      const std::optional<runtime::NumberTextParts> parts = scanNumber();
      runtime::Decimal value;
      // The column's number of places goes into the conversion, so the decimal comes out already
      // fitted to the column; any result code other than 0 refuses the text.
      if (!parts || runtime::shDecFromPartsWithScale(value, *parts, thousands, column.decimals) != 0) {
        return std::nullopt;
      }
      return value;
    }
    case ColumnType::Long:
    case ColumnType::ULong: {
      std::optional<std::int64_t> whole;
      if (notation.neutral) {
        // A neutral text is read as it stands: "12." is no whole number.
        whole = runtime::shIsNeutralNumberText(text) ? ReadWholeNumber(text) : std::nullopt;
      } else if (const std::optional<runtime::NumberTextParts> parts = scanNumber()) {
        whole = WholeNumberOfParts(*parts, thousands);
      }
      if (!whole) {
        return std::nullopt;
      }
      if (column.type == ColumnType::Long) {
        // The range is checked while the number still has 64 bits, since narrowing first would
        // hide an overflow: 2147483648 is refused for a long column but accepted for a ulong.
        if (*whole < INT32_MIN || *whole > INT32_MAX) {
          return std::nullopt;
        }
        return static_cast<std::int32_t>(*whole);
      }
      // A negative number is out of range like any other: it never wraps.
      if (*whole < 0 || *whole > UINT32_MAX) {
        return std::nullopt;
      }
      return static_cast<std::uint32_t>(*whole);
    }
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
      const auto kind = column.type == ColumnType::Date   ? runtime::DateTimeKind::Date
                        : column.type == ColumnType::Time ? runtime::DateTimeKind::Time
                                                          : runtime::DateTimeKind::DateTime;
      runtime::DateTime value;
      // The second parser runs only when the first one fails, so the first decides whenever both
      // could read a text.
      if (runtime::shParseDateTime(value, text, kind) != 0 && runtime::shParseDateTimeAlt(value, text, kind) != 0) {
        return std::nullopt;
      }
      // Fitting puts the parsed record into the form the column stores: a datetime column given
      // only a date gets midnight, and a date column loses any time.
      return rpFitDateTime(value, column.type);
    }
    default:
      // Column types without a case, blobs among them, cannot be read from text.
      return std::nullopt;
  }
}

std::u16string rpItemValueToNeutralText(const RPItemValue& value, ColumnType type) {
  if (IsNullItem(value)) {
    return {};
  }
  if (const auto* text = std::get_if<TextRef>(&value)) {
    return std::u16string(text->View());
  }
  if (const auto* d = std::get_if<double>(&value)) {
    return runtime::shDoubleToText(*d);
  }
  if (const auto* f = std::get_if<float>(&value)) {
    return runtime::shRealToText(*f);
  }
  if (const auto* l = std::get_if<std::int32_t>(&value)) {
    return Utf16(fmt::format("{}", *l));
  }
  if (const auto* u = std::get_if<std::uint32_t>(&value)) {
    return Utf16(fmt::format("{}", *u));
  }
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    return runtime::shDecToText(*decimal);
  }
  if (const auto* t = std::get_if<runtime::DateTime>(&value)) {
    // The record counts years from 1900 and months from 0: year 124, month 2, day 5 is written
    // "2024-03-05".
    const std::string date = fmt::format("{:04}-{:02}-{:02}", t->year + 1900, t->month + 1, t->day);
    const std::string time = fmt::format("{:02}:{:02}:{:02}:{:06}", t->hour, t->minute, t->second, t->microseconds);
    // Both parts were formatted above, but a date's hour or a time's year may hold a null marker,
    // so the part that does not belong to the type must be dropped here.
    if (type == ColumnType::Date) {
      return Utf16(date);
    }
    if (type == ColumnType::Time) {
      return Utf16(time);
    }
    return Utf16(date + " " + time);
  }
  // A blob reaches this point and gives the same empty text as null, so an empty result does not
  // prove that the item is null.
  return {};
}

}  // namespace rp
