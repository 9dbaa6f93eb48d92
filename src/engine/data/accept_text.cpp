#include "engine/data/accept_text.h"

#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/keyword_table.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/row.h"
#include "engine/data/row_record.h"
#include "engine/data/table_record.h"
#include "engine/layout/dependencies.h"

namespace rp {

namespace {

constexpr int kRefuseValue = 1;
constexpr int kKeepOldValue = 2;

void RedrawDependents(RPInstance& instance, int column, std::int32_t row) {
  auto& lists = rpDependencies(instance).columns;
  if (column >= 0 && static_cast<std::size_t>(column) < lists.size()) {
    rpRedrawChangedItems(instance, lists[static_cast<std::size_t>(column)], row);
  }
}

}  // namespace

int rpAcceptText(RPInstance& instance, std::optional<std::u16string_view> text) {
  RPTableRecord* table = instance.table.get();
  if (instance.state.Has(State::QueryModeSwitching) || instance.state.Has(State::ReadOnly) || table == nullptr ||
      table->primary == nullptr) {
    return 1;
  }
  RPDataBuffer& primary = *table->primary;
  const std::int32_t row = table->currentRow;
  const int column = table->currentColumn;
  if (column < 1 || column >= table->ColumnCount() || row < 0 || row >= primary.RowCount()) {
    return 1;
  }
  if (instance.state.Has(State::QueryMode)) {
    // TODO: a criteria cell accepts its text through the query-mode criteria once query mode edits them.
    return 0;
  }
  if (primary.Row(row)->header.status.Has(RowStatus::Deleted)) {
    return 1;
  }
  if (!instance.state.Has(State::EditTextModified)) {
    // TODO: a required item left null is reported through the item error report once it exists.
    return 1;
  }
  const std::u16string given = text ? std::u16string(*text) : instance.pendingEditText;
  const bool toNull = rpCompareKeyword(given, kNullCodeValue) == 0;
  RPItemValue value;
  if (toNull) {
    RPItemValue current;
    primary.GetItem(row, column, current);
    if (IsNullItem(current)) {
      instance.state.Clear(State::EditTextModified);
      return 1;
    }
  } else {
    RPEditConversion converted = rpEditTextToItemValue(*table, row, column, given);
    if (!converted.accepted) {
      // TODO: the item error report shows the refusal once it exists.
      return 0;
    }
    if (IsNullItem(converted.changed)) {
      instance.state.Clear(State::EditTextModified);
      return 1;
    }
    value = std::move(converted.changed);
  }
  const std::uint32_t retrievals = instance.retrievals;
  // While the host hears of the change, the new text is the edit text that GetText() gives.
  const std::u16string eventText = toNull ? std::u16string() : given;
  instance.pendingEditText = eventText;
  instance.hasPendingEditText = true;
  const std::int32_t answer = rpFireItemChanged(instance, row, column, eventText);
  instance.hasPendingEditText = false;
  instance.pendingEditText.clear();
  if (answer == kRefuseValue) {
    // TODO: the item error report shows the refusal once it exists.
    return 0;
  }
  if (answer == kKeepOldValue || instance.retrievals != retrievals) {
    instance.state.Clear(State::EditTextModified);
    return 1;
  }
  RedrawDependents(instance, column, row);
  if (primary.ModifyItem(row, column, std::move(value)) != ItemAccess::Done) {
    return 0;
  }
  rpRecomputeAndRepaint(instance);
  RedrawDependents(instance, column, row);
  // TODO: an auto-height column lays the detail band out again, and a table that shares its rows tells its
  // partners of the change, once both keep their state here.
  instance.state.Clear(State::EditTextModified);
  return 1;
}

}  // namespace rp
