/*
 * Turns a column, a computed field, a data range or the selected rows into script values. Each
 * read opens an AccessScope and takes table and rows from the scope's instance, which may differ
 * from the one passed in. Indices count from 1, while the range kept in the reference counts rows
 * from 0 and includes both ends. The call's result is set after the last item has been read, so a
 * failure code leaves no partial result behind.
 */
#include <cmath>
#include <limits>
#include <utility>

#include "engine/api/property/property_access.h"
#include "engine/api/property/property_path.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/item_operations.h"
#include "engine/gobs/object_record.h"

namespace rp::property {
namespace {

using runtime::ScriptType;
using runtime::ScriptValue;

// Works on the raw type number, so that a range can be refused from its column types before any
// item is read.
bool IsBlobLike(int type) {
  return type == 7 || type == 8 || type == 9;
}

// A stored item as a script value, copied out of the row: the script may keep it past the rows' next change.
ScriptValue ItemScriptValue(const RPItemValue& item, ColumnType type) {
  // Null is settled first because std::get throws when the item holds another alternative. A null
  // still carries the column's script type, so a null Date stays a Date to the script.
  const bool null = IsNullItem(item);
  switch (type) {
    case ColumnType::Char:
    case ColumnType::Timestamp:
      return null ? ScriptValue::Null(ScriptType::String)
                  : ScriptValue::Text(std::u16string(std::get<TextRef>(item).View()));
    case ColumnType::Number:
      return null ? ScriptValue::Null(ScriptType::Double) : ScriptValue::Number(std::get<double>(item));
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
      const ScriptType kind = type == ColumnType::DateTime ? ScriptType::DateTime
                              : type == ColumnType::Date   ? ScriptType::Date
                                                           : ScriptType::Time;
      return null ? ScriptValue::Null(kind) : ScriptValue::OfDateTime(kind, std::get<runtime::DateTime>(item));
    }
    case ColumnType::Decimal:
      return null ? ScriptValue::Null(ScriptType::Decimal) : ScriptValue::OfDecimal(std::get<runtime::Decimal>(item));
    case ColumnType::Real:
      return null ? ScriptValue::Null(ScriptType::Real)
                  : ScriptValue{ScriptType::Real, false, static_cast<double>(std::get<float>(item))};
    case ColumnType::Long:
      return null ? ScriptValue::Null(ScriptType::Long)
                  : ScriptValue::Whole(ScriptType::Long, std::get<std::int32_t>(item));
    case ColumnType::ULong:
      // Held as a double: an unsigned value above 2^31 has no signed 32-bit form.
      return null ? ScriptValue::Null(ScriptType::UnsignedLong)
                  : ScriptValue{ScriptType::UnsignedLong, false, static_cast<double>(std::get<std::uint32_t>(item))};
    case ColumnType::Blob:
    case ColumnType::Blob2:
      // A blob's content is not handed out here. ItemValue answers -3 for such a column before it
      // gets this far.
      return ScriptValue::Null(ScriptType::Blob);
    default:
      return ScriptValue::Null(ScriptType::Boolean);
  }
}

// Whether a column of the type reads as a number (double, real, long or unsigned long).
bool IsNumberRead(int type) {
  return type == 2 || type == 11 || type == 12 || type == 13;
}

// One item as a value: 0, -3 for a blob, -5 for a column beyond the columns; a row the buffer does not hold is -7
// for a number column and -4 for any other, as is every other failure to read it.
int ItemValue(RPTableRecord& table, int buffer, std::int32_t row, int column, bool original, ScriptValue& value) {
  RPItemValue item;
  ColumnType type = ColumnType::Char;
  const int code = tblGetItemValue(table, buffer, row, column, original, item, type);
  // From tblGetItemValue, -6 means a null item and counts as success. The reads themselves return
  // -6 for a bad row, so this code must not be passed on as it is.
  if (code != 0 && code != -6) {
    if (code == -1) {
      // The column's type is asked for anew, since after a failed read `type` may still be the
      // Char it started as.
      return IsNumberRead(tblColumnType(table, column)) ? -7 : -4;
    }
    return code == -2 ? -5 : -4;
  }
  if (IsBlobType(type) || static_cast<int>(type) == 9) {
    return -3;
  }
  // An empty item stands for null and makes ItemScriptValue take its null branch.
  value = ItemScriptValue(code == -6 ? RPItemValue{} : item, type);
  return 0;
}

// A computed field's value for a Primary row (1-based).
int ComputeValue(RPTableRecord& table, std::int32_t row, int id, ScriptValue& value) {
  const int type = rpItemType(table, id);
  if (type < 0) {
    return -5;
  }
  // These two types are read through rpItemString, which fills a string of its own that can be
  // moved into the value.
  if (type == 1 || type == 6) {
    std::u16string text;
    const int code = rpItemString(table, row, id, 0, false, text);
    value = code == -6 ? ScriptValue::Null(ScriptType::String) : ScriptValue::Text(std::move(text));
    // A missing row (-1) becomes -6 here, whereas ItemValue reports -7 or -4 for it. The value is
    // filled even on failure, so callers look at the code first.
    return code == 0 || code == -6 ? 0 : code == -1 ? -6 : -4;
  }
  RPItemValue item;
  const int code = rpGetItemValue(table, row, id, type, 0, false, item);
  if (code != 0 && code != -6) {
    return code == -1 ? -6 : -4;
  }
  // A result of exactly the largest double counts as no value: the item is emptied, and the script
  // gets a null instead of a huge number.
  if (const auto* number = std::get_if<double>(&item); number && *number == std::numeric_limits<double>::max()) {
    item = RPItemValue{};
  }
  value = ItemScriptValue(code == -6 ? RPItemValue{} : item, static_cast<ColumnType>(type));
  return 0;
}

// Delete wins when both flags are set, and a reference with neither means Primary. The numbers are
// those BufferRowCount takes.
int BufferOfReference(const RPObjectRef& reference) {
  return reference.Has(ObjectRefFlag::Delete) ? 1 : reference.Has(ObjectRefFlag::Filter) ? 2 : 0;
}

// The rows of a range read, one element each: a column's value, or an array of the row's values.
int ReadArray(RPInstance& instance, runtime::ScriptCall& call, RPObjectRef& reference, bool columnRead,
              bool selectedOnly, bool flatSingleRow) {
  RPTableRecord& table = *instance.table;
  const int buffer = BufferOfReference(reference);
  const bool original = reference.Has(ObjectRefFlag::Original);
  std::vector<ScriptValue> rows;
  // Both ends are included and the item read counts from 1: a range of 0 to 2 reads rows 1, 2 and
  // 3. An open end of 0xFFFFFFFF has to be cut to the buffer beforehand, or the loop runs past the
  // last row.
  for (std::uint32_t r = reference.firstRow; r <= reference.lastRow; ++r) {
    const auto row = static_cast<std::int32_t>(r + 1);
    // Any answer but 1 skips the row, so the result can have fewer elements than the range has
    // rows, down to an empty array.
    if (selectedOnly && instance.presentation->IsRowSelected(row) != 1) {
      continue;
    }
    std::vector<ScriptValue> values;
    for (int c = reference.firstColumn; c <= reference.lastColumn; ++c) {
      ScriptValue value;
      if (const int code = ItemValue(table, buffer, row, c, original, value); code != 0) {
        // One unreadable item ends the whole read, and the rows gathered so far are dropped.
        return code;
      }
      values.push_back(std::move(value));
    }
    if (columnRead) {
      // front() needs at least one column in the range. ReadColumn ensures that by setting first
      // and last column to the same number.
      rows.push_back(std::move(values.front()));
    } else {
      rows.push_back(ScriptValue::Array(std::move(values)));
    }
  }
  // A single row can be handed back bare: three columns give [a, b, c] instead of [[a, b, c]]. Two
  // or more rows stay an array of rows.
  if (flatSingleRow && rows.size() == 1 && !columnRead) {
    call.SetReturnValue(std::move(rows.front()));
  } else {
    call.SetReturnValue(ScriptValue::Array(std::move(rows)));
  }
  return 0;
}

int CheckRangeTypes(const RPTableRecord& table, const RPObjectRef& reference) {
  for (int c = reference.firstColumn; c <= reference.lastColumn; ++c) {
    // Checked over the whole range up front, so that a blob column is refused even if no row would
    // be read.
    if (IsBlobLike(tblColumnType(table, c))) {
      return -3;
    }
  }
  return 0;
}

// Cuts the range's rows to the buffer: -6 for an empty buffer or a first row beyond it.
int FitRows(RPObjectRef& reference, std::int32_t count) {
  // The count is tested before the casts, since 0 - 1 as an unsigned number would be a huge last
  // row. With 3 rows, a range from 1 to the open end becomes 1 to 2, while a first row of 3 gives
  // -6.
  if (count <= 0 || reference.firstRow >= static_cast<std::uint32_t>(count)) {
    return -6;
  }
  reference.lastRow = std::min(reference.lastRow, static_cast<std::uint32_t>(count - 1));
  return 0;
}

}  // namespace

int ReadColumn(RPInstance& start, runtime::ScriptCall& call, const IndexList* indices, RPObjectRef& reference) {
  AccessScope scope(start);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  const int column = ReferenceColumn(reference);
  const int buffer = BufferOfReference(reference);
  // Index 0 has to go before the subtractions below: 0 - 1 would wrap to 0xFFFFFFFF.
  if (indices != nullptr && !indices->empty() && (*indices)[0] == 0) {
    return -6;
  }
  if (indices != nullptr && indices->size() == 1) {
    ScriptValue value;
    const int code = ItemValue(table, buffer, static_cast<std::int32_t>((*indices)[0]), column,
                               reference.Has(ObjectRefFlag::Original), value);
    if (code == 0) {
      call.SetReturnValue(std::move(value));
    }
    return code;
  }
  if (indices != nullptr && indices->size() == 2) {
    if ((*indices)[1] == 0) {
      return -6;
    }
    // The two rows may come in either order: [5, 2] reads rows 2 to 5, kept as 1 to 4.
    reference.firstRow = std::min((*indices)[0], (*indices)[1]) - 1;
    reference.lastRow = std::max((*indices)[0], (*indices)[1]) - 1;
  } else {
    // Without indices the range is the whole column. FitRows brings the open end down to the last
    // row.
    reference.firstRow = 0;
    reference.lastRow = std::numeric_limits<std::uint32_t>::max();
  }
  if (const int code = FitRows(reference, BufferRowCount(table, buffer)); code != 0) {
    return code;
  }
  // Column numbers run from 1 to ColumnCount() - 1. The test follows the row test, so an empty
  // buffer answers -6 even for a bad column, and it precedes the narrowing to 16 bits.
  if (column < 1 || column >= table.ColumnCount()) {
    return -5;
  }
  reference.firstColumn = reference.lastColumn = static_cast<std::int16_t>(column);
  if (const int code = CheckRangeTypes(table, reference); code != 0) {
    return code;
  }
  return ReadArray(instance, call, reference, true, false, false);
}

int ReadCompute(RPInstance& start, runtime::ScriptCall& call, const IndexList* indices, RPObjectRef& reference) {
  AccessScope scope(start);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  std::u16string name = reference.object != nullptr ? reference.object->name : reference.name;
  int id = instance.presentation->GetColumnNumber(name.c_str());
  // With shared rows the name is looked up in the row holder's presentation first and in the
  // starting instance's second.
  if (id < kFirstComputedFieldId && &instance != &start) {
    id = start.presentation->GetColumnNumber(name.c_str());
  }
  // A number below the first computed field is not a computed field, so an ordinary column's name
  // is refused here too.
  if (id < kFirstComputedFieldId) {
    return -5;
  }
  if (indices != nullptr && !indices->empty() && (*indices)[0] == 0) {
    return -6;
  }
  if (indices != nullptr && indices->size() == 1) {
    ScriptValue value;
    const int code = ComputeValue(table, static_cast<std::int32_t>((*indices)[0]), id, value);
    if (code == 0) {
      call.SetReturnValue(std::move(value));
    }
    return code;
  }
  std::uint32_t first = 0;
  std::uint32_t last = std::numeric_limits<std::uint32_t>::max();
  if (indices != nullptr && indices->size() == 2) {
    if ((*indices)[1] == 0) {
      return -6;
    }
    first = std::min((*indices)[0], (*indices)[1]) - 1;
    last = std::max((*indices)[0], (*indices)[1]) - 1;
  }
  reference.firstRow = first;
  reference.lastRow = last;
  // Computed fields are read over Primary whatever buffer flag the reference carries, hence the
  // fixed 0.
  if (const int code = FitRows(reference, BufferRowCount(table, 0)); code != 0) {
    return code;
  }
  std::vector<ScriptValue> values;
  for (std::uint32_t r = reference.firstRow; r <= reference.lastRow; ++r) {
    ScriptValue value;
    if (const int code = ComputeValue(table, static_cast<std::int32_t>(r + 1), id, value); code != 0) {
      return code;
    }
    values.push_back(std::move(value));
  }
  call.SetReturnValue(ScriptValue::Array(std::move(values)));
  return 0;
}

int ReadData(RPInstance& start, runtime::ScriptCall& call, const IndexList* indices, RPObjectRef& reference) {
  AccessScope scope(start);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  const int buffer = BufferOfReference(reference);
  const int lastColumn = table.ColumnCount() - 1;
  const std::size_t count = indices != nullptr ? indices->size() : 0;
  // Every row counts from 1 and every column lies in 1 .. count - 1, checked before anything is read.
  if (indices != nullptr) {
    for (std::size_t i = 0; i < count; ++i) {
      // Two indices are row and column, four are row, column, row, column. The position decides
      // whether a bad index is reported as a column (-5) or as a row (-6).
      const bool isColumn = (count == 2 && i == 1) || (count == 4 && (i == 1 || i == 3));
      if ((*indices)[i] == 0) {
        return isColumn ? -5 : -6;
      }
      if (isColumn && (*indices)[i] > static_cast<std::uint32_t>(lastColumn)) {
        return -5;
      }
    }
  }
  if (count == 2) {
    // Clamped so that an index above 0x7FFFFFFF does not turn negative in the cast; it stays a row
    // far beyond the buffer.
    const auto row = static_cast<std::int32_t>(std::min<std::uint32_t>((*indices)[0], 0x7FFFFFFF));
    // A reference that names Primary reports a row beyond the end as -6. Without that flag the row
    // goes on to ItemValue, which answers -7 or -4.
    if (reference.Has(ObjectRefFlag::Primary) && row > BufferRowCount(table, 0)) {
      return -6;
    }
    ScriptValue value;
    const int code =
        ItemValue(table, buffer, row, static_cast<int>((*indices)[1]), reference.Has(ObjectRefFlag::Original), value);
    if (code == 0) {
      call.SetReturnValue(std::move(value));
    }
    return code;
  }
  reference.firstColumn = 1;
  reference.lastColumn = static_cast<std::int16_t>(lastColumn);
  reference.firstRow = 0;
  reference.lastRow = std::numeric_limits<std::uint32_t>::max();
  if (count == 1) {
    reference.firstRow = reference.lastRow = (*indices)[0] - 1;
  } else if (count == 4) {
    // Any two opposite corners will do: [7, 3, 2, 1] reads rows 2 to 7 (kept as 1 to 6) and
    // columns 1 to 3. The columns fit 16 bits because they were checked against lastColumn above.
    reference.firstRow = std::min((*indices)[0], (*indices)[2]) - 1;
    reference.lastRow = std::max((*indices)[0], (*indices)[2]) - 1;
    reference.firstColumn = static_cast<std::int16_t>(std::min((*indices)[1], (*indices)[3]));
    reference.lastColumn = static_cast<std::int16_t>(std::max((*indices)[1], (*indices)[3]));
  }
  if (const int code = FitRows(reference, BufferRowCount(table, buffer)); code != 0) {
    return code;
  }
  if (lastColumn < 1) {
    return -5;
  }
  if (const int code = CheckRangeTypes(table, reference); code != 0) {
    return code;
  }
  // A lone row comes back flat unless the path carries the Data flag or the script gave a block of
  // four indices; then it stays an array holding one row.
  const bool flat = !reference.Has(ObjectRefFlag::Data) && count != 4;
  return ReadArray(instance, call, reference, false, false, flat);
}

int ReadSelected(RPInstance& start, runtime::ScriptCall& call, RPObjectRef& reference) {
  AccessScope scope(start);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  const bool column = reference.Has(ObjectRefFlag::Column);
  // The columns and rows are used as they stand in the reference, so the caller must have prepared
  // the range before this call.
  if (CheckRangeTypes(table, reference) != 0) {
    return -3;
  }
  // Unlike the other range reads, an empty Primary buffer is no failure here: the script gets an
  // empty array.
  if (BufferRowCount(table, 0) == 0) {
    call.SetReturnValue(ScriptValue::Array({}));
    return 0;
  }
  return ReadArray(instance, call, reference, column, true, false);
}

}  // namespace rp::property
