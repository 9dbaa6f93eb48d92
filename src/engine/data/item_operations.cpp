#include "engine/data/item_operations.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "runtime/settings/regional_settings.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

struct Located {
  RPDataBuffer* buffer = nullptr;
  std::int32_t index = 0;
  const RPColumnDef* column = nullptr;
};

int Locate(RPTableRecord& table, int buffer, std::int32_t row, int column, Located& at) {
  RPTableRecord& owner = rpRowOwner(table);
  if (column < 1 || column >= owner.ColumnCount()) {
    return -2;
  }
  at.buffer = rpBufferByNumber(owner, buffer);
  if (at.buffer == nullptr) {
    return -5;
  }
  if (row < 1 || row > at.buffer->RowCount()) {
    return -1;
  }
  at.index = row - 1;
  at.column = &owner.columns[static_cast<std::size_t>(column)];
  return 0;
}

int Read(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, RPItemValue& value,
         ColumnType& type) {
  Located at;
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  type = at.column->type;
  return at.buffer->GetItemOrOriginal(at.index, column, original, value) == ItemAccess::Done ? 0 : -6;
}

std::u16string Utf16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

bool IsNumericType(ColumnType t) {
  return t == ColumnType::Number || t == ColumnType::Decimal || t == ColumnType::Real || t == ColumnType::Long ||
         t == ColumnType::ULong;
}

// Truncated toward zero to 64 bits, the low 32 bits kept; nothing outside 64 bits.
std::optional<std::uint32_t> LowWord(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.2233720368547758e18) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

// A numeric value as the column's type.
std::optional<RPItemValue> ConvertNumber(const RPItemValue& value, const RPColumnDef& column) {
  const ColumnType to = column.type;
  if (const auto* d = std::get_if<runtime::Decimal>(&value)) {
    switch (to) {
      case ColumnType::Number:
        return runtime::shDecToDouble(*d);
      case ColumnType::Real:
        return runtime::shDecToFloat(*d);
      case ColumnType::Decimal: {
        runtime::Decimal rounded;
        runtime::shDecRound(rounded, *d, column.decimals);
        return rounded;
      }
      case ColumnType::Long: {
        std::int32_t out = 0;
        return runtime::shDecToLong(*d, out) == 0 ? std::optional<RPItemValue>(out) : std::nullopt;
      }
      case ColumnType::ULong: {
        std::uint32_t out = 0;
        return runtime::shDecToULong(*d, out) == 0 ? std::optional<RPItemValue>(out) : std::nullopt;
      }
      default:
        return std::nullopt;
    }
  }
  double asDouble = 0;
  runtime::Decimal asDecimal;
  std::optional<std::uint32_t> bits;
  if (const auto* v = std::get_if<double>(&value)) {
    asDouble = *v;
    runtime::shDecFromDouble(asDecimal, *v);
    bits = LowWord(*v);
  } else if (const auto* f = std::get_if<float>(&value)) {
    asDouble = *f;
    runtime::shDecFromFloat(asDecimal, *f);
    bits = LowWord(*f);
  } else if (const auto* l = std::get_if<std::int32_t>(&value)) {
    asDouble = *l;
    runtime::shDecFromLong(asDecimal, *l);
    bits = static_cast<std::uint32_t>(*l);
  } else if (const auto* u = std::get_if<std::uint32_t>(&value)) {
    asDouble = *u;
    runtime::shDecFromULong(asDecimal, *u);
    bits = *u;
  } else {
    return std::nullopt;
  }
  switch (to) {
    case ColumnType::Number:
      return asDouble;
    case ColumnType::Real:
      return static_cast<float>(asDouble);
    case ColumnType::Decimal:
      return asDecimal;
    case ColumnType::Long:
      return bits ? std::optional<RPItemValue>(static_cast<std::int32_t>(*bits)) : std::nullopt;
    case ColumnType::ULong:
      return bits ? std::optional<RPItemValue>(*bits) : std::nullopt;
    default:
      return std::nullopt;
  }
}

runtime::DateTime FitDateTime(runtime::DateTime value, ColumnType to) {
  if (to == ColumnType::Date || (to == ColumnType::DateTime && !value.HasTime())) {
    value.hour = to == ColumnType::Date ? runtime::kNoTime : 0;
    value.minute = value.second = 0;
    value.microseconds = 0;
  }
  if (to == ColumnType::Time) {
    value.year = runtime::kNoDate;
  }
  return value;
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
    if (magnitude > (INT64_MAX - 9) / 10) {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + (text[i] - u'0');
  }
  if (i == digitsAt) {
    return std::nullopt;
  }
  while (i < text.size() && runtime::IsNumberBlank(text[i])) {
    ++i;
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

int Store(RPTableRecord& table, int buffer, std::int32_t row, int column, RPItemValue value) {
  Located at;
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  switch (at.buffer->ModifyItem(at.index, column, std::move(value))) {
    case ItemAccess::Done:
      break;
    case ItemAccess::WrongType:
      return -4;
    case ItemAccess::BadPosition:
      return -1;
    case ItemAccess::ReadFailed:
      return -6;
  }
  if (table.instance != nullptr) {
    // Aggregates and layout catch up when they are next read.
    table.instance->state.Set(State::RecomputePending);
  }
  // TODO: the view redraws the item and what depends on it; a rich-text presentation is told of the change.
  return 0;
}

}  // namespace

bool rpIsComputedFieldId(int id) {
  return id >= kFirstComputedFieldId;
}

int tblGetItemNumber(RPTableRecord& table, int buffer, std::int32_t row, int column, double& value, bool original) {
  RPItemValue item;
  ColumnType type{};
  if (const int code = Read(table, buffer, row, column, original, item, type); code != 0) {
    return code;
  }
  if (!IsNumericType(type)) {
    return -4;
  }
  if (IsNullItem(item)) {
    return -6;
  }
  if (const auto* d = std::get_if<runtime::Decimal>(&item)) {
    if (d->IsNull()) {
      return -6;
    }
    value = runtime::shDecToDouble(*d);
    return 0;
  }
  RPColumnDef asNumber;
  asNumber.type = ColumnType::Number;
  value = std::get<double>(*ConvertNumber(item, asNumber));
  return 0;
}

int tblGetItemDecimal(RPTableRecord& table, int buffer, std::int32_t row, int column, runtime::Decimal& value,
                      bool original) {
  RPItemValue item;
  ColumnType type{};
  if (const int code = Read(table, buffer, row, column, original, item, type); code != 0) {
    return code;
  }
  if (!IsNumericType(type)) {
    return -4;
  }
  if (IsNullItem(item)) {
    return -6;
  }
  if (const auto* d = std::get_if<runtime::Decimal>(&item)) {
    value = *d;
    return 0;
  }
  RPColumnDef asDecimal;
  asDecimal.type = ColumnType::Decimal;
  value = std::get<runtime::Decimal>(*ConvertNumber(item, asDecimal));
  return 0;
}

int tblGetItemDateTime(RPTableRecord& table, int buffer, std::int32_t row, int column, runtime::DateTime& value,
                       bool original) {
  RPItemValue item;
  ColumnType type{};
  if (const int code = Read(table, buffer, row, column, original, item, type); code != 0) {
    return code;
  }
  if (!IsDateTimeType(type)) {
    return -4;
  }
  if (IsNullItem(item)) {
    return -6;
  }
  value = std::get<runtime::DateTime>(item);
  return 0;
}

int tblGetItemText(RPTableRecord& table, int buffer, std::int32_t row, int column, std::u16string& text,
                   bool original) {
  text.clear();
  RPItemValue item;
  ColumnType type{};
  if (const int code = Read(table, buffer, row, column, original, item, type); code != 0) {
    return code;
  }
  if (IsBlobType(type)) {
    return -4;
  }
  if (IsNullItem(item)) {
    return -6;
  }
  text = rpItemValueToNeutralText(item, type);
  return 0;
}

int tblColumnType(const RPTableRecord& table, int column) {
  const RPTableRecord& owner = table.masterTable != nullptr ? *table.masterTable : table;
  if (column < 1 || column >= owner.ColumnCount()) {
    return kBadColumnType;
  }
  return static_cast<int>(owner.columns[static_cast<std::size_t>(column)].type);
}

int tblGetItemLength(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original) {
  RPItemValue item;
  ColumnType type{};
  const int code = Read(table, buffer, row, column, original, item, type);
  if (code == -1) {
    return -5;
  }
  if (code != 0) {
    return code;
  }
  if (IsTextType(type)) {
    const auto* text = std::get_if<TextRef>(&item);
    return text != nullptr ? static_cast<int>(text->Length()) : 0;
  }
  const int size = FixedValueSize(type);
  return size != 0 ? size : -2;
}

int tblIsItemNull(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, bool& isNull) {
  RPItemValue item;
  ColumnType type{};
  if (const int code = Read(table, buffer, row, column, original, item, type); code != 0) {
    return code;
  }
  isNull = IsNullItem(item);
  return 0;
}

int tblIsItemModified(RPTableRecord& table, int buffer, std::int32_t row, int column) {
  Located at;
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  return at.buffer->IsItemModified(at.index, column) ? 1 : 0;
}

int tblGetRowStatus(RPTableRecord& table, int buffer, std::int32_t row) {
  RPDataBuffer* from = rpBufferByNumber(rpRowOwner(table), buffer);
  if (from == nullptr) {
    return -5;
  }
  if (row < 1 || row > from->RowCount()) {
    return -1;
  }
  return static_cast<int>(from->Row(row - 1)->header.HostStatus());
}

int tblSetItemStatus(RPTableRecord& table, int buffer, std::int32_t row, int column, int status) {
  Located at;
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  RPDataBuffer& from = *at.buffer;
  RPRowHeader& header = from.Row(at.index)->header;
  const bool key = at.column->flagsB.Has(ColumnFlagB::Key);
  if (status == 0) {
    if (from.IsItemModified(at.index, column)) {
      from.DropOriginal(at.index, column);
      if (key) {
        header.status.Clear(RowStatus::KeyChanged);
      }
    }
    bool anyModified = false;
    for (int c = 1; c < rpRowOwner(table).ColumnCount() && !anyModified; ++c) {
      anyModified = from.IsItemModified(at.index, c);
    }
    if (!anyModified) {
      header.status.Clear(RowStatus::Modified);
      from.FreeOriginals(at.index);
    }
    return 0;
  }
  if (status == 1) {
    if (!from.IsItemModified(at.index, column)) {
      if (!header.status.Has(RowStatus::New) && !from.SaveOriginal(at.index, column)) {
        return -6;
      }
      header.status.Set(RowStatus::Modified);
      if (key && !header.status.Has(RowStatus::New)) {
        header.status.Set(RowStatus::KeyChanged);
      }
    }
    return 0;
  }
  return -5;
}

int tblSetRowStatus(RPTableRecord& table, int buffer, std::int32_t row, int status) {
  RPDataBuffer* from = rpBufferByNumber(rpRowOwner(table), buffer);
  if (from == nullptr) {
    return -5;
  }
  if (row < 1 || row > from->RowCount()) {
    return -1;
  }
  auto& flags = from->Row(row - 1)->header.status;
  switch (status) {
    case 0:
      flags.Clear(RowStatus::Modified);
      flags.Clear(RowStatus::KeyChanged);
      from->FreeOriginals(row - 1);
      return 0;
    case 1:
      flags.Set(RowStatus::Modified);
      flags.Clear(RowStatus::New);
      return 0;
    case 2:
      // New and not modified: a row set to "new" reads back as new, not as new and modified.
      flags.Set(RowStatus::New);
      flags.Clear(RowStatus::Modified);
      flags.Clear(RowStatus::KeyChanged);
      return 0;
    case 3:
      flags.Set(RowStatus::New);
      flags.Set(RowStatus::Modified);
      flags.Clear(RowStatus::KeyChanged);
      return 0;
    default:
      return -5;
  }
}

int tblSetItem(RPTableRecord& table, int buffer, std::int32_t row, int column, int typeCode, const RPItemValue& value) {
  Located at;
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  const ColumnType to = at.column->type;
  const bool queryMode = table.instance != nullptr && table.instance->state.Has(State::QueryMode);
  switch (typeCode) {
    case 1:
      if (!IsTextType(to) && !queryMode) {
        return -4;
      }
      break;
    case 2:
    case 10:
    case 11:
    case 12:
    case 13:
      if (!IsNumericType(to)) {
        return -4;
      }
      break;
    case 3:
    case 4:
    case 5:
      if (!IsDateTimeType(to)) {
        return -4;
      }
      break;
    default:
      return -4;
  }
  if (IsNullItem(value)) {
    return Store(table, buffer, row, column, {});
  }
  if (typeCode == 1) {
    if (!std::holds_alternative<TextRef>(value)) {
      return -4;
    }
    return Store(table, buffer, row, column, value);
  }
  if (typeCode >= 3 && typeCode <= 5) {
    const auto* record = std::get_if<runtime::DateTime>(&value);
    if (record == nullptr) {
      return -4;
    }
    return Store(table, buffer, row, column, FitDateTime(*record, to));
  }
  const std::optional<RPItemValue> converted = ConvertNumber(value, *at.column);
  if (!converted) {
    return -4;
  }
  return Store(table, buffer, row, column, *converted);
}

std::optional<RPItemValue> rpTextToItemValue(const RPColumnDef& column, std::u16string_view text, RPNotation notation) {
  const runtime::RegionalSettings& regional = runtime::CurrentRegionalSettings();
  const char16_t decimal = notation.decimal != 0 ? notation.decimal : regional.decimalSeparator;
  const char16_t thousands = notation.thousands != 0 ? notation.thousands : regional.thousandSeparator;
  // The number in neutral reading form; nothing when the text is no number in its notation.
  auto readingForm = [&]() -> std::optional<std::u16string> {
    if (notation.neutral) {
      return runtime::shIsNeutralNumberText(text) ? std::optional<std::u16string>(std::u16string(text)) : std::nullopt;
    }
    if (!runtime::shIsNumberText(text, decimal, thousands)) {
      return std::nullopt;
    }
    return runtime::shNormalizeNumberText(text, decimal, thousands);
  };
  switch (column.type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      if (column.size >= 2 && text.size() > static_cast<std::size_t>(column.size - 1)) {
        return std::nullopt;
      }
      return TextRef(text);
    case ColumnType::Number: {
      const std::optional<std::u16string> number = readingForm();
      if (!number) {
        return std::nullopt;
      }
      return runtime::shStrToDouble(*number);
    }
    case ColumnType::Real: {
      const std::optional<std::u16string> number = readingForm();
      if (!number) {
        return std::nullopt;
      }
      const double v = runtime::shStrToDouble(*number);
      if (!(std::fabs(v) - 1.1920928955078125e-07 <= 3.4028234663852886e+38)) {
        return std::nullopt;
      }
      return static_cast<float>(v);
    }
    case ColumnType::Decimal: {
      const std::optional<std::u16string> number = readingForm();
      runtime::Decimal value;
      if (!number || runtime::shDecFromTextWithScale(value, *number, column.decimals) != 0) {
        return std::nullopt;
      }
      return value;
    }
    case ColumnType::Long:
    case ColumnType::ULong: {
      const std::optional<std::u16string> number = readingForm();
      const std::optional<std::int64_t> whole = number ? ReadWholeNumber(*number) : std::nullopt;
      if (!whole) {
        return std::nullopt;
      }
      if (column.type == ColumnType::Long) {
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
      if (runtime::shParseDateTime(value, text, kind) != 0 && runtime::shParseDateTimeAlt(value, text, kind) != 0) {
        return std::nullopt;
      }
      return FitDateTime(value, column.type);
    }
    default:
      return std::nullopt;
  }
}

RPEditConversion rpEditTextToItemValue(RPTableRecord& table, std::int32_t row, int column, std::u16string_view text,
                                       RPNotation notation) {
  RPEditConversion result;
  RPTableRecord& owner = rpRowOwner(table);
  if (column < 1 || column >= owner.ColumnCount() || owner.primary == nullptr) {
    return result;
  }
  // TODO: edit-style checks (required, code table), the column's validation rule and the item-error report.
  std::optional<RPItemValue> value = rpTextToItemValue(owner.columns[static_cast<std::size_t>(column)], text, notation);
  if (!value) {
    return result;
  }
  result.accepted = true;
  RPItemValue current;
  if (owner.primary->GetItem(row, column, current) == ItemAccess::Done && SameItemValue(current, *value)) {
    return result;
  }
  result.changed = std::move(*value);
  return result;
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
    return runtime::shDoubleToText(static_cast<double>(*f));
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
    const std::string date = fmt::format("{:04}-{:02}-{:02}", t->year + 1900, t->month + 1, t->day);
    const std::string time = fmt::format("{:02}:{:02}:{:02}:{:06}", t->hour, t->minute, t->second, t->microseconds);
    if (type == ColumnType::Date) {
      return Utf16(date);
    }
    if (type == ColumnType::Time) {
      return Utf16(time);
    }
    return Utf16(date + " " + time);
  }
  return {};
}

int rpItemStatus(RPTableRecord& table, std::int32_t row, int column, int buffer) {
  return column == 0 ? tblGetRowStatus(table, buffer, row) : tblIsItemModified(table, buffer, row, column);
}

int rpSetItemStatusImpl(RPTableRecord& table, std::int32_t row, int column, int buffer, int status) {
  return column == 0 ? tblSetRowStatus(table, buffer, row, status)
                     : tblSetItemStatus(table, buffer, row, column, status);
}

int rpItemType(const RPTableRecord& table, int id) {
  // TODO: computed fields take the result kind of their expression from the expression engine.
  return rpIsComputedFieldId(id) ? -2 : tblColumnType(table, id);
}

int rpItemIsNull(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original, bool& isNull) {
  // TODO: a computed field evaluates its expression for the row.
  return rpIsComputedFieldId(id) ? -2 : tblIsItemNull(table, buffer, row, id, original, isNull);
}

int rpItemLength(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original) {
  // TODO: a computed field gives the length of its text.
  return rpIsComputedFieldId(id) ? -2 : tblGetItemLength(table, buffer, row, id, original);
}

int rpItemString(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original, std::u16string& text) {
  // TODO: a computed field gives its text for the row.
  return rpIsComputedFieldId(id) ? -2 : tblGetItemText(table, buffer, row, id, text, original);
}

int rpGetItemDataEx(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original,
                    const runtime::DisplayFormat* columnFormat, std::u16string& text) {
  text.clear();
  if (rpIsComputedFieldId(id)) {
    // TODO: a computed field gives its text for the row.
    return -2;
  }
  RPItemValue item;
  ColumnType type{};
  if (const int code = Read(table, buffer, row, id, original, item, type); code != 0) {
    return code;
  }
  if (IsBlobType(type)) {
    return -4;
  }
  if (IsNullItem(item)) {
    return -6;
  }
  text = rpFormatItemValue(rpRowOwner(table).instance, item, type, columnFormat);
  return 0;
}

int rpSetItemTyped(RPTableRecord& table, std::int32_t row, int column, int typeCode, int buffer,
                   const RPItemValue& value) {
  // TODO: in query mode the criteria rows are switched out around the call.
  return tblSetItem(table, buffer, row, column, typeCode, value);
}

int rpSetItemNull(RPTableRecord& table, std::int32_t row, int column, int typeCode, int buffer) {
  // Recomputes like a typed set: the aggregates must not keep the old value.
  return rpSetItemTyped(table, row, column, typeCode, buffer, {});
}

int rpSetItemFromText(RPTableRecord& table, std::int32_t row, int column, const std::u16string* text, int buffer) {
  const int type = tblColumnType(table, column);
  if (type == kBadColumnType) {
    return -2;
  }
  const auto columnType = static_cast<ColumnType>(type);
  if (IsBlobType(columnType) || type == 9 || (FixedValueSize(columnType) == 0 && !IsTextType(columnType))) {
    return -4;
  }
  const int storeAs = IsTextType(columnType) ? 1 : IsDateTimeType(columnType) ? 3 : type;
  if (text == nullptr) {
    return rpSetItemTyped(table, row, column, storeAs, buffer, {});
  }
  const std::optional<RPItemValue> value =
      rpTextToItemValue(rpRowOwner(table).columns[static_cast<std::size_t>(column)], *text);
  if (!value) {
    return -5;
  }
  return rpSetItemTyped(table, row, column, storeAs, buffer, *value);
}

}  // namespace rp
