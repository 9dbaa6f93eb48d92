/*
 * Finds the row of a drop-down child that holds a given text, through a hash index that is rebuilt
 * only when the child's data has changed. A lookup needs the child, which rpDropDownChildOf
 * fetches and creates if necessary, and a text in the form the index uses, which rpDropDownKey
 * produces from a raw value. The index remembers the state it was built from as a stamp, and Find
 * compares that stamp before it trusts the stored rows.
 */
#include "engine/data/drop_down_child_index.h"

#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/keyword_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/item_text.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/text_basics.h"

namespace rp {

std::int32_t RPDropDownChildIndex::Find(RPInstance& child, int column, std::u16string_view text) {
  RPTableRecord* table = child.table.get();
  // This return comes before the stamp is touched, so a bad column leaves the existing index in
  // place.
  if (table == nullptr || table->primary == nullptr || column < 1 || column >= table->ColumnCount()) {
    return -1;
  }
  const RPDataBuffer& primary = *table->primary;
  // Counters stand beside the addresses because a changed buffer can keep its address and its row
  // count. There is one stamp and one map, so using the same object for two columns or two
  // children in turn rebuilds the index at every switch.
  const Stamp now{.buffer = &primary,
                  .rows = primary.RowArrayId(),
                  .changes = primary.Changes(),
                  .rowChanges = child.rowChanges,
                  .retrievals = child.retrievals,
                  .count = primary.RowCount(),
                  .column = column};
  if (!(now == stamp_)) {
    Build(*table, column);
    stamp_ = now;
  }
  const auto found = rows_.find(std::u16string(text));
  return found != rows_.end() ? found->second : -1;
}

void RPDropDownChildIndex::Build(RPTableRecord& table, int column) {
  rows_.clear();
  const std::int32_t count = table.primary->RowCount();
  rows_.reserve(static_cast<std::size_t>(count));
  std::u16string text;
  for (std::int32_t row = 0; row < count; ++row) {
    text.clear();
    // A null item (or one that cannot be read) stands under the empty text.
    if (tblGetItemText(table, 0, row + 1, column, text, false) < 0) {
      text.clear();
    }
    // try_emplace keeps an entry that is already there, which makes the first row win: items "A",
    // "B", "A" give A row 0 and B row 1.
    rows_.try_emplace(text, row);
  }
}

std::optional<std::u16string> rpDropDownKey(const RPTableRecord& table, int column, int typeCode,
                                            std::u16string_view value) {
  const auto type = static_cast<ColumnType>(typeCode);
  if (value.empty() || IsTextType(type)) return std::u16string(value);
  // A scratch column carries the type for the conversion. Size and decimals come from the table
  // when `column` is one of its columns; a computed field keeps the defaults.
  RPColumnDef typed;
  typed.type = type;
  if (column > 0 && column < table.ColumnCount()) {
    typed.size = table.columns[static_cast<std::size_t>(column)].size;
    typed.decimals = table.columns[static_cast<std::size_t>(column)].decimals;
  }
  const std::optional<RPItemValue> converted = rpTextToItemValue(typed, value);
  if (!converted) return std::nullopt;
  std::u16string key = rpItemValueToNeutralText(*converted, type);
  // An empty key would find the row of a null item, so a value without neutral text is reported as
  // no value instead.
  if (key.empty()) return std::nullopt;
  return key;
}

int rpTableColumnByName(const RPTableRecord& table, std::u16string_view name) {
  if (name.empty()) {
    // An empty name is turned away first, or it could match a column that has no name.
    return 0;
  }
  for (int column = 1; column < table.ColumnCount(); ++column) {
    if (runtime::shCompareKeyword(table.columns[static_cast<std::size_t>(column)].name, name) == 0) {
      return column;
    }
  }
  return 0;
}

namespace {

// Passed through the untyped argument of the gob walk: `part` goes in, `found` comes out.
struct PartSearch {
  const RPColumnPart* part = nullptr;
  RPObjectRecord* found = nullptr;
};

int MatchPart(RPRecordpane& /*presentation*/, RPGob& gob, void* argument) {
  auto& search = *static_cast<PartSearch*>(argument);
  RPObjectRecord* record = gob.Record();
  // The part is compared by address, so `part` must be the very object that the column's record
  // holds, not a copy.
  if (record == nullptr || record->part.get() != search.part) return 0;
  search.found = record;
  return 1;
}

}  // namespace

RPInstance* rpDropDownChildOf(RPInstance& parent, const RPColumnPart& part) {
  if (part.editRecord < 0 && parent.presentation && parent.table) {
    // The column's editor record, and with it the child, is made on first use; the child then retrieves with the
    // parent's connection when the column asks for it.
    PartSearch search{.part = &part};
    parent.presentation->ForEachGobOfKind(&MatchPart, &search, static_cast<int>(ObjectKind::Column));
    if (search.found != nullptr) {
      parent.presentation->CreateEditControl(*search.found, false);
      // `part` refers to the object held by the found record, so an editor made by the call above
      // shows here as an index that is no longer negative.
      if (part.editRecord >= 0) {
        parent.presentation->ShareDropDownConnection(search.found, parent.table->hostTransaction);
      }
    }
  }
  // The index is tested again because creation may not have happened or may have failed.
  if (part.editRecord < 0 || static_cast<std::size_t>(part.editRecord) >= parent.editRecords.size()) return nullptr;
  RPInstance* child = parent.editRecords[static_cast<std::size_t>(part.editRecord)].dropDownChild.get();
  // The child still belongs to the parent's edit record; the caller only borrows the pointer.
  return child != nullptr && IsLiveInstance(child) ? child : nullptr;
}

}  // namespace rp
