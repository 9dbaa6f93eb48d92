#pragma once
// What a control's accessible children answer, beside their slots: their names, roles, states and places, the
// sub-items of drop-down columns and the default actions.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"

namespace rp::child_answers {

// A question about the child itself: the argument must be VT_I4 0 (`subItems`: or a combo box's entry).
inline bool IsSelf(const RPVariant& child) {
  return child.vt == RP_VT_I4 && child.value.lVal == 0;
}

inline RPColumnPart* ColumnOf(RPChildAccessible& child) {
  return child.slot.object->kind == ObjectKind::Column ? &child.slot.object->KindPart<RPColumnPart>() : nullptr;
}

// The column's code table, built from its values when first asked for.
inline const RPCodeTable* CodeTableOf(RPInstance& instance, const RPColumnPart& column) {
  return rpColumnCodeTable(instance, column.column);
}

// Makes the child's cell current for a default action of the edit service, and puts back the cell that was
// current afterwards, when the control lives on.
class ChildCell {
 public:
  ChildCell(RPInstance& instance, RPChildAccessible& child)
      : handle_(HandleOfInstance(&instance)), table_(*instance.table), column_(ColumnOf(child)->column) {
    savedRow_ = table_.currentRow;
    savedColumn_ = table_.currentColumn;
    RPColumnDef& def = table_.columns[static_cast<std::size_t>(column_)];
    savedObject_ = def.columnObject;
    savedEntry_ = table_.currentEntry;
    for (std::size_t entry = 0; entry < table_.tabOrder.size(); ++entry) {
      if (table_.tabOrder[entry] == child.slot.object) {
        table_.currentEntry = entry;
      }
    }
    table_.currentRow = child.row;
    table_.currentColumn = column_;
    def.columnObject = child.slot.object;
  }
  ~ChildCell() {
    if (ResolveInstance(handle_) != nullptr) {
      table_.currentRow = savedRow_;
      table_.currentColumn = savedColumn_;
      table_.currentEntry = savedEntry_;
      table_.columns[static_cast<std::size_t>(column_)].columnObject = savedObject_;
    }
  }
  ChildCell(const ChildCell&) = delete;
  ChildCell& operator=(const ChildCell&) = delete;

 private:
  InstanceHandle handle_;
  RPTableRecord& table_;
  std::int16_t column_;
  std::int32_t savedRow_ = 0;
  std::int16_t savedColumn_ = 0;
  RPObjectRecord* savedObject_ = nullptr;
  decltype(RPTableRecord::currentEntry) savedEntry_{};
};

// The sub-items (child_sub_items.cpp).

// The window a drop-down column's list opens in: the list of a drop-down list, the control window of a drop-down
// child. Looked up anew on each use, since the control makes and destroys it; null while there is none.
platform::Hwnd CompanionOf(RPInstance& instance, const RPColumnPart& column);

// Whether the child's own list is open: the column's list window is shown on the child's cell, which is the
// current one (the columns of a style share one list window).
bool ListShown(RPChildAccessible& child, RPInstance& instance);

// The sub-items of a drop-down column child: the entries of a drop-down list's code table, the rows of a drop-down
// child. 0 for every other kind.
std::int32_t SubItemCount(RPChildAccessible& child, RPInstance& instance);

// The sub-item a VT_I4 argument names (from 1), or 0 for self or an id the child has no sub-item of.
std::int32_t SubItemOf(RPChildAccessible& child, RPInstance& instance, const RPVariant& argument);

// A sub-item's text: the display text of a drop-down list's entry, or a drop-down child's row in its display
// column as that column shows it.
std::u16string SubItemName(RPChildAccessible& child, RPInstance& instance, std::int32_t item);

// A sub-item's state: selected while its list is open on it; invisible while the list is closed on another.
std::int32_t SubItemState(RPChildAccessible& child, RPInstance& instance, std::int32_t item);

// Name, role and state (child_description.cpp).

std::u16string AccessibleDescription(RPChildAccessible& child, RPInstance& instance);
std::int32_t AccessibleRole(RPChildAccessible& child);
std::u16string Name(RPChildAccessible& child, RPInstance& instance);
std::int32_t RoleByKind(RPChildAccessible& child);
std::int32_t State(RPChildAccessible& child, RPInstance& instance);

// The place (child_place.cpp).

// A crosstab object is the crosstab's definition: never drawn, it has neither a place nor a visible attribute.
bool HasNoPlace(const RPObjectRecord& object);

// The screen rectangle of the child for its row; false when it has none now.
bool ScreenRect(RPChildAccessible& child, RPInstance& instance, platform::Rect& rect);

// The default actions (child_default_action.cpp).

// A button's default action: its action, through the control object, as a click on it in the child's row would
// run it. A disabled button does nothing. S_OK; S_FALSE while there is no control object.
RPHResult PressButton(RPChildAccessible& child, RPInstance& instance);

// Opens or closes a drop-down column's list as a click on its cell does; for a sub-item of an open drop-down
// list, selects its entry.
RPHResult DropDownAction(RPChildAccessible& child, RPInstance& instance, const RPVariant& argument);

}  // namespace rp::child_answers
