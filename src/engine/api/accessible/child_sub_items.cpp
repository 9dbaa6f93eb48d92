// The sub-items of a drop-down column child: the entries of a drop-down list, the rows of a drop-down child.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/child_answers.h"
#include "engine/control/child_controls.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"
#include "platform/window/window_system.h"

namespace rp::child_answers {

namespace {

// A drop-down child's instance and the number of its display column (0 when it names none).
struct DropDownRows {
  RPInstance* instance = nullptr;
  int displayColumn = 0;
};

// The two fields can fail separately. The instance is null when no drop-down child is found for
// the column, and displayColumn stays 0 when that child has no table or the style record names no
// display column, so callers test the part they need.
DropDownRows DropDownRowsOf(RPInstance& instance, const RPColumnPart& column) {
  DropDownRows rows;
  rows.instance = rpDropDownChildOf(instance, column);
  const auto& ddrp = column.styleRecord.ddrp;
  if (rows.instance != nullptr && rows.instance->table != nullptr && ddrp != nullptr && ddrp->displayColumn) {
    rows.displayColumn = rpTableColumnByName(*rows.instance->table, *ddrp->displayColumn);
  }
  return rows;
}

}  // namespace

// The column's editRecord is an index into the instance's edit records and is checked at both ends
// before use. The handle found there is tested as well, so callers get either an existing window
// or an empty handle.
platform::Hwnd CompanionOf(RPInstance& instance, const RPColumnPart& column) {
  if (column.editRecord < 0 || static_cast<std::size_t>(column.editRecord) >= instance.editRecords.size()) {
    return {};
  }
  const platform::Hwnd window = instance.editRecords[static_cast<std::size_t>(column.editRecord)].companion;
  return platform::IsWindow(window) ? window : platform::Hwnd{};
}

// The companion window belongs to the column and is shared by its rows, so visibility alone is not
// enough. Without the test of current row and column, the children of that column in other rows
// would report an open list too.
bool ListShown(RPChildAccessible& child, RPInstance& instance) {
  const RPColumnPart& column = *ColumnOf(child);
  const platform::Hwnd list = CompanionOf(instance, column);
  return list && platform::IsWindowVisible(list) && instance.table != nullptr &&
         instance.table->currentRow == child.row && instance.table->currentColumn == column.column;
}

std::int32_t SubItemCount(RPChildAccessible& child, RPInstance& instance) {
  if (child.slot.kind == ChildKind::ComboBox) {
    const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
    return table != nullptr ? static_cast<std::int32_t>(table->entries.size()) : 0;
  }
  if (child.slot.kind == ChildKind::Ddrp) {
    const DropDownRows rows = DropDownRowsOf(instance, *ColumnOf(child));
    return rows.instance != nullptr && rows.instance->table != nullptr && rows.instance->table->primary != nullptr
               ? rows.instance->table->primary->RowCount()
               : 0;
  }
  return 0;
}

// Validates a client's argument and answers 0 for whatever is not a sub-item. With five entries, 5
// comes back as 5, while 6, 0 or a variant of another type gives 0.
std::int32_t SubItemOf(RPChildAccessible& child, RPInstance& instance, const RPVariant& argument) {
  if (argument.vt != RP_VT_I4 || argument.value.lVal < 1 ||
      (child.slot.kind != ChildKind::ComboBox && child.slot.kind != ChildKind::Ddrp)) {
    return 0;
  }
  return argument.value.lVal <= SubItemCount(child, instance) ? argument.value.lVal : 0;
}

std::u16string SubItemName(RPChildAccessible& child, RPInstance& instance, std::int32_t item) {
  // Items count from 1 and entries from 0, so item 1 reads entries[0]. An item of 0 would wrap to
  // a huge index, which the bound check below turns into an empty name.
  const auto index = static_cast<std::size_t>(item - 1);
  if (child.slot.kind == ChildKind::ComboBox) {
    const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
    return table != nullptr && index < table->entries.size() ? table->entries[index].display : std::u16string();
  }
  const DropDownRows rows = DropDownRowsOf(instance, *ColumnOf(child));
  if (rows.instance == nullptr || rows.displayColumn < 1) {
    return {};
  }
  // A column object in the child's detail band gives the text as that object shows it. The item's
  // edit text is the fallback when the display column has no object there.
  if (rows.instance->detail != nullptr) {
    for (const auto& object : rows.instance->detail->objects) {
      if (object->kind == ObjectKind::Column && object->KindPart<RPColumnPart>().column == rows.displayColumn) {
        return rpGetGobItemText(*rows.instance, item - 1, *object);
      }
    }
  }
  return rpItemEditText(*rows.instance, item - 1, static_cast<std::int16_t>(rows.displayColumn));
}

std::int32_t SubItemState(RPChildAccessible& child, RPInstance& instance, std::int32_t item) {
  const platform::Hwnd list = CompanionOf(instance, *ColumnOf(child));
  const bool shown = ListShown(child, instance);
  // No item from 1 up matches -1, so an unknown selection leaves every item unselected.
  std::int32_t selection = -1;
  if (list && child.slot.kind == ChildKind::ComboBox) {
    selection = static_cast<std::int32_t>(platform::SendMessage(list, kListSelection));
  } else if (child.slot.kind == ChildKind::Ddrp) {
    const DropDownRows rows = DropDownRowsOf(instance, *ColumnOf(child));
    selection = rows.instance != nullptr && rows.instance->table != nullptr ? rows.instance->table->currentRow : -1;
  }
  // Selections count from 0: a selection of 2 marks item 3. A selected item in a closed list
  // answers 0, not invisible, while the other items of a closed list are invisible.
  if (selection == item - 1) {
    return shown ? RP_STATE_SYSTEM_SELECTED : 0;
  }
  return shown ? 0 : RP_STATE_SYSTEM_INVISIBLE;
}

}  // namespace rp::child_answers
