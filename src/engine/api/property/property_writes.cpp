#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/api/property/property_access.h"
#include "engine/api/property/property_path.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/nested_report.h"
#include "engine/data/new_row.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_sharing.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"

namespace rp::property {
namespace {

using runtime::ScriptType;
using runtime::ScriptValue;

// Messages to the rich-text presentation's window: an item changed (column, 1-based row), the data changed.
constexpr unsigned kRichTextItemChanged = 0x0C1E;
constexpr unsigned kRichTextDataChanged = 0x0BEB;

// One item to store, its value already converted to the column's type.
struct ItemStore {
  std::int32_t row = 0;  // 1-based
  int column = 0;
  RPItemValue value;
};

// A write, checked whole before anything changes: the rows it needs, whether it replaces the buffer, and its items.
struct WritePlan {
  int buffer = 0;
  std::int32_t rowsNeeded = 0;
  std::optional<std::int32_t> replaceWith;  // the buffer's new row count when its contents are replaced
  std::vector<ItemStore> stores;
  bool original = false;    // the values become the items' originals
  bool singleItem = false;  // one item named by its row and column
};

bool IsRange(int type) {
  return type == 7 || type == 8 || type == 9;
}

bool IsContainer(const ScriptValue& value) {
  return value.ArrayValue() != nullptr || value.StructureValue() != nullptr;
}

// The value as an item of the column type: 0, or -3 for a kind the column does not take.
int ConvertValue(const ScriptValue& value, int type, RPItemValue& item) {
  if (IsContainer(value) || value.type == ScriptType::Boolean || value.type == ScriptType::Blob ||
      value.type == ScriptType::Character) {
    return -3;
  }
  // A null value of any kind stores a null item where the column takes values at all.
  if (value.null && !IsRange(type) && type != 6) {
    item = RPItemValue{};
    return 0;
  }
  const bool numeric = runtime::IsNumberType(value.type) || value.type == ScriptType::Decimal;
  const auto kindFits = [&](bool fits) { return fits ? 0 : -3; };
  switch (type) {
    case 1:
      if (value.type != ScriptType::String) return -3;
      break;
    case 2:
    case 10:
    case 11:
    case 12:
    case 13:
      if (!numeric) return -3;
      break;
    case 3:
    case 4:
      if (kindFits(value.type == ScriptType::DateTime || value.type == ScriptType::Date) != 0) return -3;
      break;
    case 5:
      if (value.type != ScriptType::Time) return -3;
      break;
    default:
      return -3;
  }
  switch (type) {
    case 1:
      item = TextRef(*value.TextValue());
      return 0;
    case 3:
    case 4:
    case 5:
      if (const runtime::DateTime* dateTime = value.DateTimeValue()) {
        item = *dateTime;
        return 0;
      }
      return -3;
    case 10:
      if (const auto decimal = value.ToDecimal()) {
        item = *decimal;
        return 0;
      }
      return -3;
    default:
      break;
  }
  const auto number = value.ToDouble();
  if (!number) {
    return -3;
  }
  if (type == 2) {
    item = *number;
  } else if (type == 11) {
    // A number beyond the real's range would be stored as an infinity.
    if (std::isfinite(*number) && std::fabs(*number) > std::numeric_limits<float>::max()) {
      return -3;
    }
    item = static_cast<float>(*number);
  } else {
    const double whole = std::trunc(*number);
    if (type == 12 && whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max()) {
      item = static_cast<std::int32_t>(whole);
    } else if (type == 13 && whole >= 0 && whole <= std::numeric_limits<std::uint32_t>::max()) {
      item = static_cast<std::uint32_t>(whole);
    } else {
      return -3;
    }
  }
  return 0;
}

class Planner {
 public:
  Planner(RPInstance& instance, RPObjectRef& reference, WritePlan& plan)
      : instance_(instance), table_(*instance.table), reference_(reference), plan_(plan) {}

  void MarkSingleItem() { plan_.singleItem = true; }

  int Store(std::int32_t row, int column, const ScriptValue& value) {
    if (IsContainer(value)) {
      return -3;
    }
    ItemStore store{row, column, {}};
    if (const int code = ConvertValue(value, tblColumnType(table_, column), store.value); code != 0) {
      return code;
    }
    plan_.rowsNeeded = std::max(plan_.rowsNeeded, row);
    plan_.stores.push_back(std::move(store));
    return 0;
  }

  // One row from an array of values, element i to column first + i.
  int FillRowFromArray(std::int32_t row, const runtime::ScriptArray& array) {
    if (static_cast<int>(array.elements.size()) != Columns()) {
      return -5;
    }
    for (std::size_t i = 0; i < array.elements.size(); ++i) {
      if (array.elements[i].ArrayValue() != nullptr) {
        return -4;
      }
      if (const int code = Store(row, reference_.firstColumn + static_cast<int>(i), array.elements[i]); code != 0) {
        return code;
      }
    }
    return 0;
  }

  int FillRowFromStructure(std::int32_t row, const runtime::ScriptStructure& structure) {
    if (reference_.Has(ObjectRefFlag::Selected) && !Selected(row)) {
      return -4;
    }
    if (static_cast<int>(structure.fields.size()) != Columns()) {
      return -5;
    }
    for (std::size_t i = 0; i < structure.fields.size(); ++i) {
      const ScriptValue& field = structure.fields[i];
      if (field.StructureValue() != nullptr || field.ArrayValue() != nullptr) {
        return -3;
      }
      if (const int code = Store(row, reference_.firstColumn + static_cast<int>(i), field); code != 0) {
        return code;
      }
    }
    return 0;
  }

  int AssignArray(const runtime::ScriptArray& array, bool columnWrite) {
    const bool singleValues = array.elements.empty() || !IsContainer(array.elements.front());
    if (!columnWrite && singleValues && !array.elements.empty()) {
      return FillRowFromArray(static_cast<std::int32_t>(reference_.firstRow), array);
    }
    if (array.elements.empty()) {
      return -6;
    }
    const bool selected = reference_.Has(ObjectRefFlag::Selected);
    if (selected && BufferRowCount(table_, 0) == 0) {
      return -4;
    }
    if (reference_.Has(ObjectRefFlag::WholeRange) && !columnWrite && !selected) {
      plan_.replaceWith = static_cast<std::int32_t>(array.elements.size());
    }
    const std::vector<std::int32_t> rows = TargetRows(columnWrite, array.elements.size());
    for (std::size_t i = 0; i < rows.size() && i < array.elements.size(); ++i) {
      const ScriptValue& element = array.elements[i];
      int code = 0;
      if (columnWrite) {
        code = element.ArrayValue() != nullptr ? -4 : Store(rows[i], reference_.firstColumn, element);
      } else if (const runtime::ScriptArray* values = element.ArrayValue()) {
        code = FillRowFromArray(rows[i], *values);
      } else if (const runtime::ScriptStructure* fields = element.StructureValue()) {
        code = FillRowFromStructure(rows[i], *fields);
      } else {
        return FillRowFromArray(static_cast<std::int32_t>(reference_.firstRow), array);
      }
      if (code != 0) {
        return code;
      }
    }
    return 0;
  }

  // Any value into the range that starts at the reference's first row (1-based in firstRow here).
  int AssignValue(const ScriptValue& value, bool columnWrite) {
    if (const runtime::ScriptArray* array = value.ArrayValue()) {
      return AssignArray(*array, columnWrite);
    }
    const bool selected = reference_.Has(ObjectRefFlag::Selected);
    if (const runtime::ScriptStructure* structure = value.StructureValue()) {
      if (selected) {
        for (const std::int32_t row : SelectedRows()) {
          if (const int code = FillRowFromStructure(row, *structure); code != 0) {
            return code;
          }
        }
        return 0;
      }
      return FillRowFromStructure(static_cast<std::int32_t>(reference_.firstRow), *structure);
    }
    if (Columns() != 1) {
      return -4;
    }
    std::int32_t row = static_cast<std::int32_t>(reference_.firstRow);
    if (selected) {
      // A single value for the selected rows goes to the first of them.
      const std::vector<std::int32_t> rows = SelectedRows();
      if (rows.empty()) {
        return -4;
      }
      row = rows.front();
    }
    return Store(row, reference_.firstColumn, value);
  }

  int Columns() const { return reference_.lastColumn - reference_.firstColumn + 1; }

 private:
  bool Selected(std::int32_t row) const { return instance_.presentation->IsRowSelected(row) == 1; }

  std::vector<std::int32_t> SelectedRows() const {
    std::vector<std::int32_t> rows;
    for (std::int32_t r = 1; r <= BufferRowCount(table_, 0); ++r) {
      if (Selected(r)) {
        rows.push_back(r);
      }
    }
    return rows;
  }

  // The rows that the elements of an array go to, in order.
  std::vector<std::int32_t> TargetRows(bool columnWrite, std::size_t length) const {
    if (reference_.Has(ObjectRefFlag::Selected)) {
      return SelectedRows();
    }
    std::vector<std::int32_t> rows;
    const auto first = static_cast<std::int64_t>(reference_.firstRow);
    std::int64_t last = static_cast<std::int64_t>(reference_.lastRow);
    if (reference_.Has(ObjectRefFlag::WholeRange) || !columnWrite) {
      last = first + static_cast<std::int64_t>(length) - 1;
    }
    for (std::int64_t r = first; r <= last && rows.size() < length; ++r) {
      rows.push_back(static_cast<std::int32_t>(r));
    }
    return rows;
  }

  RPInstance& instance_;
  RPTableRecord& table_;
  RPObjectRef& reference_;
  WritePlan& plan_;
};

RPDataBuffer* BufferOf(RPTableRecord& table, int buffer) {
  return buffer == 1   ? static_cast<RPDataBuffer*>(table.deleted.get())
         : buffer == 2 ? static_cast<RPDataBuffer*>(table.filter.get())
                       : table.primary.get();
}

// Up to this many items a write shows item by item, as a host's store of each does; a larger one redraws the
// window once.
constexpr std::size_t kItemsShownOneByOne = 64;

// Whether the detail rows size themselves to a column whose object sizes with its content: a write to it may change
// the rows' heights.
bool SizesRows(RPInstance& instance, const WritePlan& plan) {
  if (instance.detail == nullptr || !instance.detail->heightAutosize) {
    return false;
  }
  const RPTableRecord& table = *instance.table;
  return std::any_of(plan.stores.begin(), plan.stores.end(), [&](const ItemStore& store) {
    const RPObjectRecord* object = store.column >= 1 && store.column < table.ColumnCount()
                                       ? table.columns[static_cast<std::size_t>(store.column)].columnObject
                                       : nullptr;
    return object != nullptr && object->flags.Has(ObjectFlag::HeightAutosize);
  });
}

// What the control shows catches up with a write to the Primary buffer: the written items (one by one while few,
// else the whole window), the views that share the rows, the rows' layout when rows came or went or their heights
// may have changed, and the current row and its editor.
void CatchUpWithWrite(RPInstance& instance, const WritePlan& plan, bool dataWrite, bool rowsChanged) {
  RPTableRecord& table = *instance.table;
  const bool redraw = !instance.state.Has(State::RedrawOff);
  const bool fewItems = plan.stores.size() <= kItemsShownOneByOne && !rowsChanged;
  if (fewItems) {
    for (const ItemStore& store : plan.stores) {
      rpShowStoredItem(table, store.row - 1, store.column);
    }
  } else if (!table.sharingClients.empty()) {
    rpRefreshShareClients(table);
  }
  if (instance.presentation == nullptr || !redraw) {
    return;
  }
  // The rows on screen and the scroll bars follow at once the rows a write made, a write of a range of data, and a
  // column write that may change the rows' heights.
  if (rowsChanged || (dataWrite && !plan.singleItem) || (!dataWrite && SizesRows(instance, plan))) {
    instance.presentation->CatchUpRows(false, false);
  }
  if (!fewItems && instance.window) {
    platform::InvalidateRect(instance.window, nullptr, true);
  }
  // The current row stays among the rows, and the editor shows what now stands in its cell.
  const std::int32_t rows = table.primary->RowCount();
  if (rowsChanged && rows > 0 && (table.currentRow < 0 || table.currentRow >= rows)) {
    instance.presentation->ChangeCurrentRow(std::clamp(table.currentRow, 0, rows - 1), table.currentRow, false);
  }
  const bool cellWritten =
      !fewItems && std::any_of(plan.stores.begin(), plan.stores.end(), [&](const ItemStore& store) {
        return store.row - 1 == table.currentRow && store.column == table.currentColumn;
      });
  if ((rowsChanged || cellWritten) && table.currentEntry != kNoCurrentEntry && table.currentRow >= 0 &&
      table.currentRow < rows) {
    instance.presentation->RefreshEditControl(table.currentRow, static_cast<std::int16_t>(table.currentEntry), false,
                                              false, -1, false);
  }
}

// Carries out a checked plan: replaces or grows the buffer, then stores every item.
int Execute(RPInstance& instance, const WritePlan& plan, bool dataWrite) {
  RPTableRecord& table = *instance.table;
  RPDataBuffer* buffer = BufferOf(table, plan.buffer);
  if (buffer == nullptr) {
    return -4;
  }
  if (plan.original) {
    // Originals belong to rows that exist: such a write makes and replaces no rows, and changes nothing shown.
    if ((plan.replaceWith ? *plan.replaceWith : plan.rowsNeeded) > buffer->RowCount()) {
      return -6;
    }
    for (const ItemStore& store : plan.stores) {
      const int type = tblColumnType(table, store.column);
      if (tblSetOriginalItem(table, plan.buffer, store.row, store.column, type, store.value) != 0) {
        return -4;
      }
    }
    return 0;
  }
  if (plan.replaceWith) {
    // The rows go as a reset lets them go; the new ones are made below.
    if (plan.buffer == 0 && instance.state2.Has(State2::HasNestedReports)) {
      rpDiscardRowObjects(instance);
    }
    buffer->FreeAllRows();
    buffer->Reset();
    if (plan.buffer == 0) {
      instance.presentation->RefreshEditControl(-1, -1, false, false, -1, false);
    }
  }
  const std::int32_t needed = plan.replaceWith ? *plan.replaceWith : plan.rowsNeeded;
  const bool rowsChanged = needed > buffer->RowCount() || plan.replaceWith.has_value();
  // Every row a write makes is new. One of the Deleted buffer is deleted too, and the rows that replace a whole
  // Deleted or Filter buffer are modified as well, as the rows that left the Primary buffer for those buffers are.
  while (buffer->RowCount() < needed) {
    const std::int32_t index = rpAppendNewRow(table, plan.buffer);
    if (index < 0) {
      return -4;
    }
    auto& status = buffer->Row(index)->header.status;
    status.Set(RowStatus::Deleted, plan.buffer == 1);
    status.Set(RowStatus::Modified, plan.buffer != 0 && plan.replaceWith.has_value());
  }
  if (rowsChanged) {
    table.flags.Set(TableFlag::RowStatesChanged);
  }
  const bool richText = instance.presentationStyle == PresentationStyle::RichText && plan.buffer == 0;
  for (const ItemStore& store : plan.stores) {
    const int type = tblColumnType(table, store.column);
    if (tblSetItem(table, plan.buffer, store.row, store.column, type, store.value) != 0) {
      return -4;
    }
    if (richText && instance.window) {
      platform::SendMessage(instance.window, kRichTextItemChanged, static_cast<platform::WParam>(store.column),
                            static_cast<platform::LParam>(store.row));
    }
  }
  if (plan.buffer == 0 && dataWrite) {
    if (richText && instance.window) {
      platform::SendMessage(instance.window, kRichTextDataChanged, 0, 0);
      return 0;
    }
    rpRegroupNow(instance);
    rpRecomputeAggregatesDeferred(instance);
  }
  if (plan.buffer == 0) {
    CatchUpWithWrite(instance, plan, dataWrite, rowsChanged);
  }
  return 0;
}

int BufferOfReference(const RPObjectRef& reference) {
  return reference.Has(ObjectRefFlag::Delete) ? 1 : reference.Has(ObjectRefFlag::Filter) ? 2 : 0;
}

int CheckRangeTypes(const RPTableRecord& table, const RPObjectRef& reference) {
  for (int c = reference.firstColumn; c <= reference.lastColumn; ++c) {
    if (IsRange(tblColumnType(table, c))) {
      return -4;
    }
  }
  return 0;
}

int PlanAndRun(RPInstance& instance, RPObjectRef& reference, bool dataWrite,
               const std::function<int(Planner&)>& planWork) {
  WritePlan plan;
  plan.buffer = BufferOfReference(reference);
  plan.original = reference.Has(ObjectRefFlag::Original);
  Planner planner(instance, reference, plan);
  if (const int code = planWork(planner); code != 0) {
    return code;
  }
  return Execute(instance, plan, dataWrite);
}

}  // namespace

int WriteColumn(RPInstance& start, const IndexList* indices, RPObjectRef& reference, const ScriptValue& value) {
  AccessScope scope(start, AccessScope::Access::Write);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  const int column = ReferenceColumn(reference);
  if (column < 1 || column >= table.ColumnCount()) {
    return -5;
  }
  const std::size_t count = indices != nullptr ? indices->size() : 0;
  if (std::any_of(indices != nullptr ? indices->begin() : IndexList::const_iterator{},
                  indices != nullptr ? indices->end() : IndexList::const_iterator{},
                  [](std::uint32_t index) { return index == 0 || index > 0x7FFFFFFF; })) {
    return -6;
  }
  reference.firstColumn = reference.lastColumn = static_cast<std::int16_t>(column);
  return PlanAndRun(instance, reference, false, [&](Planner& planner) {
    if (count == 1) {
      return planner.Store(static_cast<std::int32_t>((*indices)[0]), column, value);
    }
    if (count == 2) {
      reference.firstRow = std::min((*indices)[0], (*indices)[1]);
      reference.lastRow = std::max((*indices)[0], (*indices)[1]);
    } else {
      reference.flags |= static_cast<std::uint16_t>(ObjectRefFlag::WholeRange);
      reference.firstRow = 1;
      reference.lastRow = static_cast<std::uint32_t>(std::max(BufferRowCount(table, 0), 1));
    }
    if (const int code = CheckRangeTypes(table, reference); code != 0) {
      return code;
    }
    return planner.AssignValue(value, true);
  });
}

int WriteData(RPInstance& start, const IndexList* indices, RPObjectRef& reference, const ScriptValue& value) {
  AccessScope scope(start, AccessScope::Access::Write);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  const int lastColumn = table.ColumnCount() - 1;
  const std::size_t count = indices != nullptr ? indices->size() : 0;
  // Every row counts from 1 and every column lies in 1 .. count - 1, checked before anything is stored.
  for (std::size_t i = 0; i < count; ++i) {
    const bool isColumn = (count == 2 && i == 1) || (count == 4 && (i == 1 || i == 3));
    const std::uint32_t index = (*indices)[i];
    if (isColumn && (index == 0 || index > static_cast<std::uint32_t>(lastColumn))) {
      return -5;
    }
    if (!isColumn && (index == 0 || index > 0x7FFFFFFF)) {
      return -6;
    }
  }
  return PlanAndRun(instance, reference, true, [&](Planner& planner) {
    if (count == 2) {
      planner.MarkSingleItem();
      return planner.Store(static_cast<std::int32_t>((*indices)[0]), static_cast<int>((*indices)[1]), value);
    }
    reference.firstColumn = 1;
    reference.lastColumn = static_cast<std::int16_t>(lastColumn);
    if (count == 1) {
      reference.firstRow = reference.lastRow = (*indices)[0];
    } else if (count == 4) {
      reference.firstRow = std::min((*indices)[0], (*indices)[2]);
      reference.lastRow = std::max((*indices)[0], (*indices)[2]);
      reference.firstColumn = static_cast<std::int16_t>(std::min((*indices)[1], (*indices)[3]));
      reference.lastColumn = static_cast<std::int16_t>(std::max((*indices)[1], (*indices)[3]));
    } else {
      reference.flags |= static_cast<std::uint16_t>(ObjectRefFlag::WholeRange);
      reference.firstRow = 1;
      reference.lastRow = static_cast<std::uint32_t>(std::max(BufferRowCount(table, BufferOfReference(reference)), 1));
    }
    if (lastColumn < 1) {
      return -5;
    }
    if (const int code = CheckRangeTypes(table, reference); code != 0) {
      return code;
    }
    return planner.AssignValue(value, false);
  });
}

int WriteSelected(RPInstance& start, RPObjectRef& reference, const ScriptValue& value) {
  AccessScope scope(start, AccessScope::Access::Write);
  RPInstance& instance = scope.Instance();
  RPTableRecord& table = *instance.table;
  return PlanAndRun(instance, reference, true, [&](Planner& planner) {
    reference.firstRow = 1;
    reference.lastRow = static_cast<std::uint32_t>(std::max(BufferRowCount(table, 0), 1));
    if (const int code = CheckRangeTypes(table, reference); code != 0) {
      return code;
    }
    return planner.AssignValue(value, reference.Has(ObjectRefFlag::Column));
  });
}

}  // namespace rp::property
