#include "engine/data/item_text.h"

#include <fmt/format.h>

#include "engine/core/instance.h"
#include "runtime/format/display_format.h"
#include "runtime/format/format_calls.h"
#include "runtime/settings/regional_settings.h"

namespace rp {
namespace {

// Large enough for any formatted value: the format decides the length.
constexpr int kNoLimit = 1 << 24;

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
  std::string digits = fmt::format("{:06}", microseconds);
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
  }
  std::u16string text = runtime::CurrentRegionalSettings().timeSeparator;
  text.append(digits.begin(), digits.end());
  return text;
}

}  // namespace

std::u16string rpFormatItemValue(const RPInstance* instance, const RPItemValue& value, ColumnType type,
                                 const runtime::DisplayFormat* columnFormat) {
  std::u16string text;
  if (IsNullItem(value)) {
    return text;
  }
  static const std::shared_ptr<const runtime::DisplayFormat> none;
  const auto& numberFormat = instance != nullptr ? instance->numberFormat : none;
  const auto& dateTimeFormat = instance != nullptr ? instance->dateTimeFormat : none;
  const auto& dateFormat = instance != nullptr ? instance->dateFormat : none;
  const auto& timeFormat = instance != nullptr ? instance->timeFormat : none;
  // TODO: the editmask edit style writes dates and times in the fixed neutral form.
  if (const auto* t = std::get_if<TextRef>(&value)) {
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
    if (columnFormat != nullptr && type != ColumnType::Time) {
      runtime::shFormatDateTime(text, kNoLimit, *columnFormat, *when, 0);
    } else if (type == ColumnType::Date) {
      runtime::shFormatDateTime(text, kNoLimit, Chosen(nullptr, dateFormat), *when, 0);
    } else if (type == ColumnType::Time) {
      runtime::shFormatDateTime(text, kNoLimit, Chosen(columnFormat, timeFormat), *when, 0);
      if (columnFormat == nullptr && when->microseconds != 0) {
        text += Microseconds(when->microseconds);
      }
    } else if (when->hour == 0 && when->minute == 0 && when->second == 0 && when->microseconds == 0) {
      runtime::shFormatDateTime(text, kNoLimit, Chosen(nullptr, dateFormat), *when, 0);
    } else {
      runtime::shFormatDateTime(text, kNoLimit, Chosen(nullptr, dateTimeFormat), *when, 0);
      if (when->microseconds != 0) {
        text += Microseconds(when->microseconds);
      }
    }
  }
  return text;
}

}  // namespace rp
