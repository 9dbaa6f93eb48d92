/*
 * Serves item reads and writes by id: a column id is handed to the tbl primitives, while a
 * computed-field id is looked up as a compute object whose expression is evaluated on the wanted
 * row. Rows arrive 1-based here, but rpShowStoredItem and the instance's evaluation row count from
 * 0. The typed, null and text setters all end in rpSetItemTyped, which stores first and then
 * refreshes the display for the Primary buffer. Failures come back as negative codes, and -6
 * stands for a null value in the readers.
 */
#include "engine/data/item_operations.h"

#include <algorithm>
#include <utility>

#include "engine/core/band_record.h"
#include "engine/core/dependencies.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/compute_fields.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/row_sharing.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// The compute object of a computed-field id, or null.
const RPComputePart* ComputedField(const RPTableRecord& table, int id) {
  // A table without an instance has no computed fields. The cast also gives null when the object
  // has no part or one of another kind, so callers need just one null test, which they answer with
  // -2.
  RPObjectRecord* record = table.instance != nullptr ? rpComputeObject(*table.instance, id) : nullptr;
  return record != nullptr ? dynamic_cast<const RPComputePart*>(record->part.get()) : nullptr;
}

// The type a host reads for a computed field, by the kind of its value: 1 text (boolean, text, format, picture and
// pointer values too), 2 number (plain or numeric), 4 date, 5 time, 3 date-time, 10 decimal; -2 for a value that
// is none of these, such as one that never compiled.
int ComputedItemType(const RPAttrValue* holder) {
  if (holder == nullptr || holder->flags.Has(ExprNodeFlag::LiteralPlaceholder)) return -2;
  switch (holder->opcode) {
    case 34:
    case 37:
    case 38:
    case 42:
    case 43:
      return 1;
    case 35:
    case 36:
      return 2;
    case 39:
      return 4;
    case 40:
      return 5;
    case 41:
      return 3;
    case 299:
      return 10;
    default:
      return -2;
  }
}

// Evaluates a computed field on a 1-based Primary row: -1 for a row out of range, else 0 after `work` ran with the
// instance's evaluation row set to it (and put back afterwards).
template <class Work>
int OnComputedRow(RPTableRecord& table, std::int32_t row, Work work) {
  // The instance is dereferenced without a test: callers come here only after ComputedField found
  // a field, which needs an instance. Row 3 runs with evaluation row 2. When the range test fails,
  // `work` does not run and whatever it would have set keeps its initial value.
  RPInstance& instance = *table.instance;
  if (table.primary == nullptr || row < 1 || row > table.primary->RowCount()) return -1;
  const std::int32_t saved = std::exchange(instance.evaluationRow, row - 1);
  work(instance);
  instance.evaluationRow = saved;
  return 0;
}

// Evaluates the expression as the kind that rpComputeDataType gives and asks that result whether
// it is null; for numbers, null is the sentinel kNullNumber. A holder with a nested expression is
// evaluated through it, otherwise the holder is itself the node. The evaluation row must already
// be set, so this is called from within OnComputedRow.
bool ComputedIsNull(RPInstance& instance, const RPAttrValue* holder) {
  const RPExprNode* node = holder != nullptr && holder->expression ? holder->expression.get() : holder;
  RPEvalContext context = rpEvalContextFor(instance);
  switch (rpComputeDataType(holder)) {
    case 2:
      return rpEvalNumber(node, context) == kNullNumber;
    case 3:
    case 4:
    case 5:
      return rpEvalDateTime(node, context).IsNull();
    case 10:
      return rpEvalDecimal(node, context).IsNull();
    default:
      return rpEvalString(node, context).IsNull();
  }
}

// The field's text on the row, as it is displayed; -6 with no text when its value is null, as for a column (a
// display format would show a null number as 0).
int ComputedText(RPTableRecord& table, std::int32_t row, int id, std::u16string& text) {
  const RPComputePart* field = ComputedField(table, id);
  if (field == nullptr) return -2;
  bool isNull = false;
  const int code = OnComputedRow(table, row, [&](RPInstance& instance) {
    isNull = ComputedIsNull(instance, field->expression.get());
    text = isNull ? std::u16string() : rpEvalToDisplayText(instance, field->format.get(), field->expression.get());
  });
  // The row's code goes first: for a row out of range nothing was evaluated and isNull still holds
  // its initial false.
  return code != 0 ? code : isNull ? -6 : 0;
}

}  // namespace

void rpShowStoredItem(RPTableRecord& table, std::int32_t row, int column) {
  RPInstance* instance = table.instance;
  if (instance == nullptr || instance->state.Has(State::QueryMode)) return;
  rpRichTextRelayout(*instance);
  if (column >= 1 && column < table.ColumnCount()) {
    RPObjectRecord* object = table.columns[static_cast<std::size_t>(column)].columnObject;
    rpRedrawObject(*instance, object, row, true);
    // The row's height follows the object's text: the rows below move.
    if (object != nullptr && object->band == instance->detail.get() && instance->detail->heightAutosize &&
        object->flags.Has(ObjectFlag::HeightAutosize) && instance->presentation != nullptr &&
        !instance->state.Has(State::RedrawOff)) {
      instance->presentation->CatchUpRows(false, false);
      if (instance->window) platform::InvalidateRect(instance->window, nullptr, true);
    }
  }
  RPDependencyLists& lists = rpDependencies(*instance);
  // A negative column becomes a huge unsigned number in the cast and fails this test, so it never
  // indexes the list.
  if (static_cast<std::size_t>(column) < lists.columns.size()) {
    rpRedrawChangedItems(*instance, lists.columns[static_cast<std::size_t>(column)], row);
  }
  // The editor is refreshed only when the stored cell is the current one and has an entry;
  // otherwise it belongs to another cell and must keep its text.
  if (table.currentRow == row && table.currentColumn == column && table.currentEntry != kNoCurrentEntry &&
      instance->presentation != nullptr) {
    instance->presentation->RefreshEditControl(row, static_cast<std::int16_t>(table.currentEntry), false, false, -1,
                                               false);
  }
  rpRowChanged(table, instance, row, column);
}

bool rpIsComputedFieldId(int id) {
  return id >= kFirstComputedFieldId;
}

// Column 0 stands for the row as a whole: it answers the row's status, while a column from 1 on
// answers 1 for a modified item and 0 for an unmodified one.
int rpItemStatus(RPTableRecord& table, std::int32_t row, int column, int buffer) {
  return column == 0 ? tblGetRowStatus(table, buffer, row) : tblIsItemModified(table, buffer, row, column);
}

// The accepted statuses depend on the target: a row (column 0) takes 0 to 3, a single item just 0
// or 1. Status 2 on column 4 therefore answers -5.
int rpSetItemStatusImpl(RPTableRecord& table, std::int32_t row, int column, int buffer, int status) {
  return column == 0 ? tblSetRowStatus(table, buffer, row, status)
                     : tblSetItemStatus(table, buffer, row, column, status);
}

int rpItemType(const RPTableRecord& table, int id) {
  if (!rpIsComputedFieldId(id)) return tblColumnType(table, id);
  const RPComputePart* field = ComputedField(table, id);
  return field != nullptr ? ComputedItemType(field->expression.get()) : -2;
}

// A computed field has neither buffers nor original values: `buffer` and `original` count for
// columns only, and the field is evaluated on the Primary row. `isNull` is written only when the
// result is 0.
int rpItemIsNull(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original, bool& isNull) {
  if (!rpIsComputedFieldId(id)) return tblIsItemNull(table, buffer, row, id, original, isNull);
  const RPComputePart* field = ComputedField(table, id);
  if (field == nullptr) return -2;
  return OnComputedRow(table, row,
                       [&](RPInstance& instance) { isNull = ComputedIsNull(instance, field->expression.get()); });
}

// For a computed field this is the length of the displayed text, so its format counts. A row out
// of range answers -1 for a computed field but -5 for a column, because tblGetItemLength
// translates that code.
int rpItemLength(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original) {
  if (!rpIsComputedFieldId(id)) return tblGetItemLength(table, buffer, row, id, original);
  std::u16string text;
  const int code = ComputedText(table, row, id, text);
  if (code == -6) return 0;  // a null value has no text, as a null column item
  return code != 0 ? code : static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX));
}

// The two branches give different texts: a column yields its neutral text without a display
// format, a computed field the text after its own format.
int rpItemString(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original, std::u16string& text) {
  if (!rpIsComputedFieldId(id)) return tblGetItemText(table, buffer, row, id, text, original);
  return ComputedText(table, row, id, text);
}

int rpGetItemValue(RPTableRecord& table, std::int32_t row, int id, int type, int buffer, bool original,
                   RPItemValue& value) {
  const bool number = type == 2, dateTime = type >= 3 && type <= 5, decimal = type == 10;
  if (!number && !dateTime && !decimal) return -4;
  if (!rpIsComputedFieldId(id)) {
    if (number) {
      double read = 0;
      const int code = tblGetItemNumber(table, buffer, row, id, read, original);
      if (code == 0) value = read;
      return code;
    }
    if (dateTime) {
      runtime::DateTime read;
      const int code = tblGetItemDateTime(table, buffer, row, id, read, original);
      if (code == 0) value = read;
      return code;
    }
    runtime::Decimal read;
    const int code = tblGetItemDecimal(table, buffer, row, id, read, original);
    if (code == 0) value = read;
    return code;
  }
  const RPComputePart* field = ComputedField(table, id);
  if (field == nullptr) return -2;
  const int kind = ComputedItemType(field->expression.get());
  // A number field may be read as a decimal, but not the reverse: type 10 on kind 2 passes, type 2
  // on kind 10 gives -4. The date and time kinds 3 to 5 may be read as one another. Kind -2 fails
  // in each branch, and as a null holder has that kind, the holder can be dereferenced below.
  if (kind == 1 || (number && kind != 2) || (decimal && kind != 10 && kind != 2) ||
      (dateTime && (kind < 3 || kind > 5))) {
    return -4;
  }
  bool isNull = false;
  const int code = OnComputedRow(table, row, [&](RPInstance& instance) {
    const RPAttrValue* holder = field->expression.get();
    const RPExprNode* node = holder->expression ? holder->expression.get() : holder;
    const RPEvalContext context = rpEvalContextFor(instance);
    if (number) {
      const double read = rpEvalNumber(node, context);
      isNull = read == kNullNumber;
      value = read;
    } else if (dateTime) {
      const runtime::DateTime read = rpEvalDateTime(node, context);
      isNull = read.IsNull();
      value = read;
    } else {
      const runtime::Decimal read = rpEvalDecimal(node, context);
      isNull = read.IsNull();
      value = read;
    }
  });
  // With -6 `value` has been overwritten with the null reading, unlike the column branch, which
  // leaves it untouched on failure. Callers must go by the code.
  return code != 0 ? code : isNull ? -6 : 0;
}

int rpGetItemDataEx(RPTableRecord& table, std::int32_t row, int id, int buffer, bool original,
                    const runtime::DisplayFormat* columnFormat, std::u16string& text) {
  text.clear();
  // `columnFormat` is not used here, since a computed field brings its own format.
  if (rpIsComputedFieldId(id)) return ComputedText(table, row, id, text);
  RPItemValue item;
  ColumnType type{};
  if (const int code = tblGetItemValue(table, buffer, row, id, original, item, type); code != 0) {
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
  // The rows that the Primary buffer holds take the value: the host's doors hold query mode off around the call.
  const int result = tblSetItem(table, buffer, row, column, typeCode, value);
  // Only a successful store into buffer 0 is shown, and the 1-based row is turned into the 0-based
  // one that rpShowStoredItem expects: row 5 becomes 4.
  if (result >= 0 && buffer == 0) rpShowStoredItem(table, row - 1, column);
  return result;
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
  // Picks the type code that the store checks against the column. Code 3 serves each date and time
  // column, because the store accepts 3 to 5 alike and fits the value to the column's own type; a
  // remaining type passes as its own number.
  const int storeAs = IsTextType(columnType) ? 1 : IsDateTimeType(columnType) ? 3 : type;
  // A null text skips the conversion and stores the empty value, whereas an empty text still goes
  // through rpTextToItemValue.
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
