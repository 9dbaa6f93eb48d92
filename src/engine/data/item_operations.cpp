#include "engine/data/item_operations.h"

#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"

namespace rp {

bool rpIsComputedFieldId(int id) {
  return id >= kFirstComputedFieldId;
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
