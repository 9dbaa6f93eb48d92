/*
 * Reads and writes single items and their modification status in a table's row buffers. Locate
 * first turns buffer, row and column numbers into a position in the table that owns the rows, and
 * its failure codes are passed on, except where tblGetItemLength translates one. Readers then
 * check the column's type and null before they hand out a value. tblSetItem fits the value to the
 * column before Store changes the buffer, so a refused value leaves the item as it was. Changed
 * values are announced to the tables that share the rows.
 */
#include "engine/data/item_primitives.h"

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/row_sharing.h"

namespace rp {
namespace {

// The pointers are borrowed from the owning table and are set only when Locate answered 0. `index`
// is the 0-based row. The column number is not kept here, which is why functions taking a Located
// also take the column where they need it.
struct Located {
  RPDataBuffer* buffer = nullptr;
  std::int32_t index = 0;
  const RPColumnDef* column = nullptr;
};

// The order of the tests decides the code when several arguments are wrong: column (-2), then
// buffer (-5), then row (-1). Items start at column 1, so column 0 is refused. In a buffer of 5
// rows, row 5 gives index 4 and row 6 gives -1.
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
  // The type is set before the item is read, so it is known even when the read fails with -6.
  type = at.column->type;
  return at.buffer->GetItemOrOriginal(at.index, column, original, value) == ItemAccess::Done ? 0 : -6;
}

// A numeric value as the column's type.
std::optional<RPItemValue> ConvertNumber(const RPItemValue& value, const RPColumnDef& column) {
  // The source is told by the alternative that the value holds, the target by the column. Nullopt
  // means that there is no conversion, which FitToColumn turns into -4.
  const ColumnType to = column.type;
  if (const auto* d = std::get_if<runtime::Decimal>(&value)) {
    switch (to) {
      case ColumnType::Number:
        return runtime::shDecToDouble(*d);
      case ColumnType::Real:
        return runtime::shDecToFloat(*d);
      case ColumnType::Decimal: {
        runtime::Decimal rounded;
        // Only a decimal source is rounded to the column's decimals in this function; other
        // sources become a decimal without looking at them.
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
  // Each target is worked out from the source alone, and only the one asked for.
  const auto* d = std::get_if<double>(&value);
  const auto* f = std::get_if<float>(&value);
  const auto* l = std::get_if<std::int32_t>(&value);
  const auto* u = std::get_if<std::uint32_t>(&value);
  if (d == nullptr && f == nullptr && l == nullptr && u == nullptr) {
    return std::nullopt;
  }
  // Float, 32-bit signed and 32-bit unsigned values all fit a double exactly, so this step loses
  // nothing. Precision can be lost only in the narrowing to Real below.
  const double asDouble = d != nullptr   ? *d
                          : f != nullptr ? static_cast<double>(*f)
                          : l != nullptr ? static_cast<double>(*l)
                                         : static_cast<double>(*u);
  switch (to) {
    case ColumnType::Number:
      return asDouble;
    case ColumnType::Real:
      return static_cast<float>(asDouble);
    case ColumnType::Decimal: {
      runtime::Decimal asDecimal;
      // The source goes in by its own type and not through asDouble: a float 0.1 widened to double
      // is about 0.100000001, and those extra digits would otherwise reach the decimal.
      if (d != nullptr) {
        runtime::shDecFromDouble(asDecimal, *d);
      } else if (f != nullptr) {
        runtime::shDecFromFloat(asDecimal, *f);
      } else if (l != nullptr) {
        runtime::shDecFromLong(asDecimal, *l);
      } else {
        runtime::shDecFromULong(asDecimal, *u);
      }
      return asDecimal;
    }
    case ColumnType::Long:
    case ColumnType::ULong: {
      // Both integer targets share one 32-bit pattern, and integer sources are reinterpreted, not
      // range-checked: a signed -1 stored in a ULong column becomes 4294967295, and that value in
      // a Long column becomes -1. A float or double for which rpTruncatedLowWord gives nothing is
      // refused.
      const std::optional<std::uint32_t> bits = d != nullptr   ? rpTruncatedLowWord(*d)
                                                : f != nullptr ? rpTruncatedLowWord(*f)
                                                : l != nullptr ? std::optional(static_cast<std::uint32_t>(*l))
                                                               : std::optional(*u);
      if (!bits) {
        return std::nullopt;
      }
      return to == ColumnType::Long ? RPItemValue(static_cast<std::int32_t>(*bits)) : RPItemValue(*bits);
    }
    default:
      return std::nullopt;
  }
}

// Stores the value at the item `at` locates (column `column`).
int Store(RPTableRecord& table, const Located& at, int column, RPItemValue value) {
  // Translates the buffer's answer into the result codes. Each failure returns before the shared
  // rows are marked, so nothing is recomputed for a store that did not happen.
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
  // Aggregates and layout catch up when they are next read, in every Recordpane that shows the rows.
  rpMarkSharedRowsChanged(table);
  // The host's typed set (rpSetItemTyped) redraws what shows the item; internal stores redraw as their caller says.
  return 0;
}

// Reads a numeric item that is not null: -4 for a column of another type, -6 for a null, else Read's code.
int ReadNumber(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, RPItemValue& item) {
  ColumnType type{};
  if (const int code = Read(table, buffer, row, column, original, item, type); code != 0) {
    return code;
  }
  if (!IsNumericType(type)) {
    return -4;
  }
  return IsNullItem(item) ? -6 : 0;
}

}  // namespace

int tblGetItemValue(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, RPItemValue& value,
                    ColumnType& type) {
  return Read(table, buffer, row, column, original, value, type);
}

int tblGetItemNumber(RPTableRecord& table, int buffer, std::int32_t row, int column, double& value, bool original) {
  RPItemValue item;
  if (const int code = ReadNumber(table, buffer, row, column, original, item); code != 0) {
    return code;
  }
  // A Decimal can carry a null of its own, so it is asked again although ReadNumber has already
  // refused a null item.
  if (const auto* d = std::get_if<runtime::Decimal>(&item)) {
    if (d->IsNull()) {
      return -6;
    }
    value = runtime::shDecToDouble(*d);
    return 0;
  }
  // A throwaway column definition asks ConvertNumber for a double. The result may be dereferenced
  // untested, because a numeric value that is not null always converts to Number.
  RPColumnDef asNumber;
  asNumber.type = ColumnType::Number;
  value = std::get<double>(*ConvertNumber(item, asNumber));
  return 0;
}

int tblGetItemDecimal(RPTableRecord& table, int buffer, std::int32_t row, int column, runtime::Decimal& value,
                      bool original) {
  RPItemValue item;
  if (const int code = ReadNumber(table, buffer, row, column, original, item); code != 0) {
    return code;
  }
  if (const auto* d = std::get_if<runtime::Decimal>(&item)) {
    value = *d;
    return 0;
  }
  // The definition's decimals do not matter: they are used only for a decimal source, and that
  // case has returned above.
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
  // Any date or time column will do, not just a date-time one; the caller gets the whole record
  // and must know which part has a meaning.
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
  // Cleared first, so that each failure, null included, leaves an empty text and not the caller's
  // old one.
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

// Needs neither buffer nor row. A table that shares another's rows answers with the master's
// columns.
int tblColumnType(const RPTableRecord& table, int column) {
  const RPTableRecord& owner = table.masterTable != nullptr ? *table.masterTable : table;
  if (column < 1 || column >= owner.ColumnCount()) {
    return kBadColumnType;
  }
  return static_cast<int>(owner.columns[static_cast<std::size_t>(column)].type);
}

// A text item answers its own length, with 0 for null; another type answers its fixed size
// whatever the value is, and -2 when it has none. Unlike the other readers, this one reports a row
// out of range as -5.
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
  // Null is the answer here and not a failure: it comes back as 0 with `isNull` true. A -6 from
  // this function means that the item could not be read.
  isNull = IsNullItem(item);
  return 0;
}

// Answers 1 or 0, or a negative code; a caller that merely tests for non-zero would take a failure
// for a modified item.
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

// Status 0 makes the item unmodified and status 1 modified; others give -5. The row's own flags
// are kept in step, since they sum up its items.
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
    // Must follow the drop above, or this item would still be found. With columns 2 and 5
    // modified, resetting 2 leaves the row modified; resetting 5 as well clears the flag and frees
    // the originals.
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
    // An item that is already modified keeps the original it has, so setting status 1 twice
    // changes nothing.
    if (!from.IsItemModified(at.index, column)) {
      // A new row has no stored state to go back to, so no original is saved for it. For other
      // rows a failed save returns before any flag is set.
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
  // The status is a combination of flags: 1 is modified without new, 2 new without modified, 3
  // both. No item is looked at, and only status 0 touches the originals.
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

namespace {

// The value as the located column holds it, converted as the typed setters convert: 0, or -4 for a value the
// column cannot take.
int FitToColumn(RPTableRecord& table, const Located& at, int typeCode, const RPItemValue& value, RPItemValue& out) {
  const ColumnType to = at.column->type;
  const bool queryMode = table.instance != nullptr && table.instance->state.Has(State::QueryMode);
  // The type code is checked before the value, so even a null is refused with -4 when its code
  // does not suit the column.
  switch (typeCode) {
    case 1:
      // In query mode a text is taken for a column of any type, since what is entered there is a
      // criterion and not a value of the column.
      if (!IsTextType(to) && !queryMode) {
        return -4;
      }
      break;
    // These codes are interchangeable: each just says "a number". The conversion goes by what the
    // value really holds, so a double sent with code 10 to a Long column is still truncated to a
    // Long.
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
    out = RPItemValue{};
    return 0;
  }
  // The code and the value must agree as well: code 1 with a number inside gives -4.
  if (typeCode == 1) {
    if (!std::holds_alternative<TextRef>(value)) {
      return -4;
    }
    out = value;
    return 0;
  }
  if (typeCode >= 3 && typeCode <= 5) {
    const auto* record = std::get_if<runtime::DateTime>(&value);
    if (record == nullptr) {
      return -4;
    }
    // Fitted to the column's type, not to the type code: code 3 on a time column is stored as that
    // column's type.
    out = rpFitDateTime(*record, to);
    return 0;
  }
  std::optional<RPItemValue> converted = ConvertNumber(value, *at.column);
  if (!converted) {
    return -4;
  }
  out = std::move(*converted);
  return 0;
}

// The item at (buffer, row, column) and the value as it would hold it: 0, or the failure of either.
int LocateFitted(RPTableRecord& table, int buffer, std::int32_t row, int column, int typeCode, const RPItemValue& value,
                 Located& at, RPItemValue& fitted) {
  // Locating comes first because fitting reads the column it finds; a wrong position therefore
  // hides a wrong value.
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  return FitToColumn(table, at, typeCode, value, fitted);
}

}  // namespace

int tblSetItem(RPTableRecord& table, int buffer, std::int32_t row, int column, int typeCode, const RPItemValue& value) {
  Located at;
  RPItemValue fitted;
  if (const int code = LocateFitted(table, buffer, row, column, typeCode, value, at, fitted); code != 0) {
    return code;
  }
  return Store(table, at, column, std::move(fitted));
}

// Changes the saved original of an item and leaves the current value alone. A result of 0 does not
// prove a change: a row or column without a place for an original also answers 0.
int tblSetOriginalItem(RPTableRecord& table, int buffer, std::int32_t row, int column, int typeCode,
                       const RPItemValue& value) {
  Located at;
  RPItemValue fitted;
  if (const int code = LocateFitted(table, buffer, row, column, typeCode, value, at, fitted); code != 0) {
    return code;
  }
  RPRowHeader& header = at.buffer->Row(at.index)->header;
  // A row that kept no originals (retrieved and unchanged, or new) has none to change.
  RPOriginalValues* originals = header.Originals();
  if (originals == nullptr || static_cast<std::size_t>(column) >= originals->size()) {
    return 0;
  }
  (*originals)[static_cast<std::size_t>(column)] =
      std::make_unique<RPOriginalValue>(RPOriginalValue{std::move(fitted)});
  // This write goes straight into the originals and not through ModifyItem, so the row's change
  // count and the mark on the shared rows are set here.
  ++header.changeCount;
  rpMarkSharedRowsChanged(table);
  return 0;
}

// For values already in the column's own type: there is no type code and no conversion, so a
// double meant for a Long column is not turned into one. A mismatch that the buffer detects comes
// back as -4.
int tblSetFittedItem(RPTableRecord& table, int buffer, std::int32_t row, int column, RPItemValue value) {
  Located at;
  if (const int code = Locate(table, buffer, row, column, at); code != 0) {
    return code;
  }
  return Store(table, at, column, std::move(value));
}

}  // namespace rp
