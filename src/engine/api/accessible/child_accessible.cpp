// The children of a control's accessible object: one per object (and row, for detail objects), answering by kind.

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/api/accessible/accessible_objects.h"
#include "engine/api/accessible/accessible_text.h"
#include "engine/control/child_controls.h"
#include "engine/control/host_text.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/group.h"
#include "engine/core/group_record.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/button_gob.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/window_system.h"

namespace rp {

namespace {

using Self = IKF_RP_ChildAccessible;

// The cast holds only while the face is the very first part of RPChildAccessible, so that a
// pointer to one is also a pointer to the other. A member placed ahead of it would break every
// method that starts from a Self pointer.
RPChildAccessible& Of(Self* self) {
  return *reinterpret_cast<RPChildAccessible*>(self);
}

// Saturates where a plain cast would wrap: 3,000,000,000 becomes 2,147,483,647. The layout's
// vertical positions are kept and summed in 64 bits and narrowed here only when they are handed to
// rpBandYToWindow.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The instance's evaluation row switched to the child's row for the scope.
class EvaluationRow {
 public:
  // The old row is saved by the member initialisers, which run before the body overwrites it.
  EvaluationRow(RPInstance& instance, std::int32_t row) : instance_(instance), saved_(instance.evaluationRow) {
    instance.evaluationRow = row;
  }
  // Runs on every way out of the scope, an exception included, so the row of one question never
  // leaks into the next evaluation. The instance must still exist at this point.
  ~EvaluationRow() { instance_.evaluationRow = saved_; }
  EvaluationRow(const EvaluationRow&) = delete;
  EvaluationRow& operator=(const EvaluationRow&) = delete;

 private:
  // A reference and not a handle: the scope has to lie within an InstanceEntry, which keeps the
  // instance in place.
  RPInstance& instance_;
  std::int32_t saved_;
};

// The common frame of the interface methods. It turns a null self into RP_E_INVALIDARG, an
// instance that is gone into RP_E_FAIL and any exception into RP_E_FAIL, so that none crosses the
// interface to the caller. The work runs with a live instance whose evaluation row is the child's,
// which is why the helpers evaluate attributes without passing a row.
template <class Work>
RPHResult Guard(Self* self, Work&& work) {
  if (self == nullptr) {
    return RP_E_INVALIDARG;
  }
  try {
    RPChildAccessible& child = Of(self);
    // Entered: a default action may destroy the control, and the instance then stays until this call returns.
    InstanceEntry entry(child.Instance());
    // A client can hold its reference to a child longer than the control lives, so the instance is
    // asked for on each call and may be null.
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) {
      return RP_E_FAIL;
    }
    // Declared after the entry and therefore destroyed before it, so the row is put back while the
    // instance is still held.
    EvaluationRow row(*instance, child.row);
    return work(child, *instance);
  } catch (...) {
    return RP_E_FAIL;
  }
}

// A question about the child itself: the argument must be VT_I4 0 (`subItems`: or a combo box's entry).
bool IsSelf(const RPVariant& child) {
  return child.vt == RP_VT_I4 && child.value.lVal == 0;
}

// Null for every object that is not a column. The kinds Edit, ComboBox, CheckBox, Radio and Ddrp
// are given to columns alone (see ColumnKind and rpAppendChildSlots), so code that has tested for
// one of them dereferences the result without a check.
RPColumnPart* ColumnOf(RPChildAccessible& child) {
  return child.slot.object->kind == ObjectKind::Column ? &child.slot.object->KindPart<RPColumnPart>() : nullptr;
}

// The column's code table, built from its values when first asked for.
const RPCodeTable* CodeTableOf(RPInstance& instance, const RPColumnPart& column) {
  // May be null, and the number of entries may differ from one call to the next, so callers test
  // the pointer and check their index against the entries each time.
  return rpColumnCodeTable(instance, column.column);
}

// The window a drop-down column's list opens in: the list of a drop-down list, the control window of a drop-down
// child. Looked up anew on each use, since the control makes and destroys it; null while there is none.
platform::Hwnd CompanionOf(RPInstance& instance, const RPColumnPart& column) {
  // The negative test has to come first: cast to an unsigned size, -1 would turn into a huge
  // number, and only the second test would stop it.
  if (column.editRecord < 0 || static_cast<std::size_t>(column.editRecord) >= instance.editRecords.size()) {
    return {};
  }
  const platform::Hwnd window = instance.editRecords[static_cast<std::size_t>(column.editRecord)].companion;
  // The stored window may have been destroyed since it was recorded, so a value that no longer
  // names a window is answered as none.
  return platform::IsWindow(window) ? window : platform::Hwnd{};
}

// Whether the child's own list is open: the column's list window is shown on the child's cell, which is the
// current one (the columns of a style share one list window).
bool ListShown(RPChildAccessible& child, RPInstance& instance) {
  // Precondition: the child is a column, since the result of ColumnOf is dereferenced unchecked.
  const RPColumnPart& column = *ColumnOf(child);
  const platform::Hwnd list = CompanionOf(instance, column);
  // A visible window alone does not tell whose list it is. With the list open on row 3, the child
  // for row 5 of the same column finds the same window visible, and only the comparison with the
  // current row and column makes it answer false.
  return list && platform::IsWindowVisible(list) && instance.table != nullptr &&
         instance.table->currentRow == child.row && instance.table->currentColumn == column.column;
}

// A drop-down child's instance and the number of its display column (0 when it names none).
struct DropDownRows {
  RPInstance* instance = nullptr;
  int displayColumn = 0;
};

// Every link may be missing: no drop-down child, no table in it, no style record or no display
// column named. The instance is still returned then, with the column left at 0, which SubItemName
// takes as having no text to show.
DropDownRows DropDownRowsOf(RPInstance& instance, const RPColumnPart& column) {
  DropDownRows rows;
  rows.instance = rpDropDownChildOf(instance, column);
  const auto& ddrp = column.styleRecord.ddrp;
  if (rows.instance != nullptr && rows.instance->table != nullptr && ddrp != nullptr && ddrp->displayColumn) {
    rows.displayColumn = rpTableColumnByName(*rows.instance->table, *ddrp->displayColumn);
  }
  return rows;
}

// The sub-items of a drop-down column child: the entries of a drop-down list's code table, the rows of a drop-down
// child. 0 for every other kind.
std::int32_t SubItemCount(RPChildAccessible& child, RPInstance& instance) {
  // A column without a code table counts as an empty list.
  if (child.slot.kind == ChildKind::ComboBox) {
    const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
    return table != nullptr ? static_cast<std::int32_t>(table->entries.size()) : 0;
  }
  // The count is taken from the drop-down child's primary buffer as it stands now, so it changes
  // when rows are retrieved or filtered there; a missing instance, table or buffer counts as no
  // rows.
  if (child.slot.kind == ChildKind::Ddrp) {
    const DropDownRows rows = DropDownRowsOf(instance, *ColumnOf(child));
    return rows.instance != nullptr && rows.instance->table != nullptr && rows.instance->table->primary != nullptr
               ? rows.instance->table->primary->RowCount()
               : 0;
  }
  return 0;
}

// The sub-item a VT_I4 argument names (from 1), or 0 for self or an id the child has no sub-item of.
std::int32_t SubItemOf(RPChildAccessible& child, RPInstance& instance, const RPVariant& argument) {
  // The type is tested before the number is read, because lVal means something only in a VT_I4
  // variant. For a combo box with 4 entries, 4 gives 4, while 0, -1 and 5 give 0; callers then go
  // on to treat the argument as self or refuse it.
  if (argument.vt != RP_VT_I4 || argument.value.lVal < 1 ||
      (child.slot.kind != ChildKind::ComboBox && child.slot.kind != ChildKind::Ddrp)) {
    return 0;
  }
  return argument.value.lVal <= SubItemCount(child, instance) ? argument.value.lVal : 0;
}

// A sub-item's text: the display text of a drop-down list's entry, or a drop-down child's row in its display
// column as that column shows it.
std::u16string SubItemName(RPChildAccessible& child, RPInstance& instance, std::int32_t item) {
  // Sub-items are numbered from 1, entries and rows from 0. The item must come from SubItemOf and
  // so be at least 1, since 0 would wrap round to the largest index.
  const auto index = static_cast<std::size_t>(item - 1);
  if (child.slot.kind == ChildKind::ComboBox) {
    const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
    // The table is fetched anew here, so the index is checked again although SubItemOf has already
    // measured the list.
    return table != nullptr && index < table->entries.size() ? table->entries[index].display : std::u16string();
  }
  const DropDownRows rows = DropDownRowsOf(instance, *ColumnOf(child));
  if (rows.instance == nullptr || rows.displayColumn < 1) {
    return {};
  }
  // A column object in the drop-down child's detail band is preferred, because its text comes out
  // as that object displays it. Several objects may show the same column; the first one decides.
  if (rows.instance->detail != nullptr) {
    for (const auto& object : rows.instance->detail->objects) {
      if (object->kind == ObjectKind::Column && object->KindPart<RPColumnPart>().column == rows.displayColumn) {
        return rpGetGobItemText(*rows.instance, item - 1, *object);
      }
    }
  }
  // Reached when the display column has no object in the detail band: the item's edit text is read
  // from the data instead.
  return rpItemEditText(*rows.instance, item - 1, static_cast<std::int16_t>(rows.displayColumn));
}

// A sub-item's state: selected while its list is open on it; invisible while the list is closed on another.
std::int32_t SubItemState(RPChildAccessible& child, RPInstance& instance, std::int32_t item) {
  const platform::Hwnd list = CompanionOf(instance, *ColumnOf(child));
  const bool shown = ListShown(child, instance);
  // Stands for nothing selected. Items start at 1, so item - 1 is never negative and cannot match
  // it.
  std::int32_t selection = -1;
  // A drop-down list's selection is held by its list window and can be asked for only while that
  // window exists, open or closed.
  if (list && child.slot.kind == ChildKind::ComboBox) {
    selection = static_cast<std::int32_t>(platform::SendMessage(list, kListSelection));
  } else if (child.slot.kind == ChildKind::Ddrp) {
    // In a drop-down child the selection is its current row, which is known without its window.
    const DropDownRows rows = DropDownRowsOf(instance, *ColumnOf(child));
    selection = rows.instance != nullptr && rows.instance->table != nullptr ? rows.instance->table->currentRow : -1;
  }
  // With a selection of 2, item 3 is the chosen one: selected while the list is open and without
  // any state bit while it is closed. Item 4 is plain while the list is open and invisible while
  // it is closed.
  if (selection == item - 1) {
    return shown ? RP_STATE_SYSTEM_SELECTED : 0;
  }
  return shown ? 0 : RP_STATE_SYSTEM_INVISIBLE;
}

// The accessible name attribute of kinds that have one, evaluated for the child's row.
std::u16string AccessibleName(RPChildAccessible& child, RPInstance& instance) {
  // Only the four kinds in the switch carry the attribute. A kind without it and an object whose
  // attribute is unset both give an empty string, which sends Name on to its next source.
  RPObjectRecord& object = *child.slot.object;
  const RPAttrValue* holder = nullptr;
  switch (object.kind) {
    case ObjectKind::Column:
      holder = object.KindPart<RPColumnPart>().accessibleName.get();
      break;
    case ObjectKind::Compute:
      holder = object.KindPart<RPComputePart>().accessibleName.get();
      break;
    case ObjectKind::Text:
      holder = object.KindPart<RPTextPart>().accessibleName.get();
      break;
    case ObjectKind::Button:
      holder = object.KindPart<RPButtonPart>().accessibleName.get();
      break;
    default:
      break;
  }
  return holder != nullptr ? rpEvalToText(instance, holder) : std::u16string();
}

// Works as AccessibleName does, on the description attribute. There is no substitute for a missing
// description, so GetDescription hands out the empty text.
std::u16string AccessibleDescription(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& object = *child.slot.object;
  const RPAttrValue* holder = nullptr;
  switch (object.kind) {
    case ObjectKind::Column:
      holder = object.KindPart<RPColumnPart>().accessibleDescription.get();
      break;
    case ObjectKind::Compute:
      holder = object.KindPart<RPComputePart>().accessibleDescription.get();
      break;
    case ObjectKind::Text:
      holder = object.KindPart<RPTextPart>().accessibleDescription.get();
      break;
    case ObjectKind::Button:
      holder = object.KindPart<RPButtonPart>().accessibleDescription.get();
      break;
    default:
      break;
  }
  return holder != nullptr ? rpEvalToText(instance, holder) : std::u16string();
}

// 0 stands for no role set and for kinds that cannot have one; GetRole then falls back on
// RoleByKind.
std::int32_t AccessibleRole(RPChildAccessible& child) {
  RPObjectRecord& object = *child.slot.object;
  switch (object.kind) {
    case ObjectKind::Column:
      return object.KindPart<RPColumnPart>().accessibleRole;
    case ObjectKind::Compute:
      return object.KindPart<RPComputePart>().accessibleRole;
    case ObjectKind::Text:
      return object.KindPart<RPTextPart>().accessibleRole;
    case ObjectKind::Button:
      return object.KindPart<RPButtonPart>().accessibleRole;
    default:
      return 0;
  }
}

// Takes the first source that has text: the accessible name attribute, then the label the child
// shows on screen (button text, check box text, radio entry), and last the object's own name. A
// general child goes straight to the object's name.
std::u16string Name(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& object = *child.slot.object;
  if (child.slot.kind == ChildKind::General) {
    return object.name;
  }
  std::u16string name = AccessibleName(child, instance);
  if (!name.empty()) {
    return name;
  }
  switch (child.slot.kind) {
    case ChildKind::Button: {
      const RPAttrValue* text = object.KindPart<RPButtonPart>().text.get();
      // The accelerator mark belongs to the drawing of the label and is taken out, so that it is
      // not read aloud; GetShortcut reports the key itself.
      name = text != nullptr ? rpWithoutAccelerator(rpEvalToText(instance, text)) : std::u16string();
      break;
    }
    case ChildKind::CheckBox: {
      const auto& record = ColumnOf(child)->styleRecord.checkBox;
      if (record != nullptr && record->text && !record->text->empty()) {
        name = rpWithoutAccelerator(*record->text);
      }
      break;
    }
    // Each entry of a radio column is a child of its own and is named by its own label. The option
    // was fixed when the slot was made, so it is checked against the table as it is now.
    case ChildKind::Radio:
      if (const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
          table != nullptr && static_cast<std::size_t>(child.slot.option) < table->entries.size()) {
        name = rpWithoutAccelerator(table->entries[static_cast<std::size_t>(child.slot.option)].display);
      }
      break;
    default:
      break;
  }
  // Also catches a label that evaluated to nothing, so the answer is empty only if the object
  // itself has no name.
  return name.empty() ? object.name : name;
}

// The role that follows from what the object is. For columns the edit style decides, through the
// slot's kind; a plain edit falls to the inner default. 0 means no role is known, and GetRole
// answers S_FALSE for it.
std::int32_t RoleByKind(RPChildAccessible& child) {
  switch (child.slot.object->kind) {
    case ObjectKind::Bitmap:
    case ObjectKind::Graph:
      return RP_ROLE_SYSTEM_GRAPHIC;
    case ObjectKind::TableBlob:
    case ObjectKind::Report:
    case ObjectKind::Ole:
      return RP_ROLE_SYSTEM_WINDOW;
    case ObjectKind::GroupBox:
      return RP_ROLE_SYSTEM_GROUPING;
    case ObjectKind::Text:
      return RP_ROLE_SYSTEM_STATICTEXT;
    case ObjectKind::Compute:
      return RP_ROLE_SYSTEM_TEXT;
    case ObjectKind::Button:
      return RP_ROLE_SYSTEM_PUSHBUTTON;
    case ObjectKind::Column:
      switch (child.slot.kind) {
        case ChildKind::ComboBox:
          return RP_ROLE_SYSTEM_COMBOBOX;
        case ChildKind::CheckBox:
          return RP_ROLE_SYSTEM_CHECKBUTTON;
        case ChildKind::Radio:
          return RP_ROLE_SYSTEM_RADIOBUTTON;
        case ChildKind::Ddrp:
          return RP_ROLE_SYSTEM_DROPLIST;
        default:
          return RP_ROLE_SYSTEM_TEXT;
      }
    default:
      return 0;
  }
}

// The window top of the group header or trailer band that holds the child's object in the child's row, as the
// painter stacks them: the headers the row opens stand right above its detail row, outermost first; the trailers
// it closes start where the row's trailers do, innermost first. Null when the band is no group's.
std::optional<std::int64_t> GroupSectionTop(RPInstance& instance, const RPChildAccessible& child) {
  if (instance.presentation == nullptr) {
    return std::nullopt;
  }
  // Two lists are used side by side: the instance's groups hold the band records, the
  // presentation's groups give the heights per row. Both are indexed by group level, with the
  // outermost group at 0.
  const auto& groups = instance.presentation->Groups();
  const bool header = child.slot.band == ChildBand::GroupHeader;
  // The size serves as the mark for not found, since no level can equal it.
  std::size_t level = groups.size();
  // Stops at the shorter of the two lists, so that a level that is found is valid in both.
  for (std::size_t g = 0; g < instance.groups.size() && g < groups.size(); ++g) {
    const RPBandRecord* band = header ? instance.groups[g]->header.get() : instance.groups[g]->trailer.get();
    if (band == child.slot.object->band) {
      level = g;
    }
  }
  if (level == groups.size()) {
    return std::nullopt;
  }
  const RPRowPlacement placement = rpPaintRowPlacement(instance, child.row);
  std::int64_t y = 0;
  if (header) {
    y = placement.detailTop;
    // Headers outside the first group that opens at this row are not drawn above it, so the sum
    // starts no further out than that group. A negative first group is taken as 0.
    const auto from = static_cast<std::size_t>(std::max<std::int32_t>(placement.firstHeaderGroup, 0));
    // Climbs from the detail row past the object's own header and all those inside it. With the
    // detail at 200, header heights of 30, 20 and 10 pixels and level 1, y becomes 200 - 20 - 10 =
    // 170, the top of the second header.
    for (std::size_t g = std::max(level, from); g < groups.size(); ++g) {
      y -= rpUnitsToPixelsY(instance, groups[g]->HeaderHeightForRow(child.row));
    }
  } else {
    y = placement.trailerTop;
    // Goes down past the trailers inside this one, leaving out its own height because its top is
    // wanted. With three groups and level 0 it visits 2 and then 1: a trailer top of 300 and
    // heights of 10 and 20 give 330. For the innermost group the loop does not run.
    for (std::size_t g = groups.size(); g-- > level + 1;) {
      y += rpUnitsToPixelsY(instance, groups[g]->TrailerHeightForRow(child.row));
    }
  }
  // The stack was measured in the layout's coordinates of the detail, so the detail band is the
  // one used to convert it to the window, although the object lies in a group band.
  return rpBandYToWindow(instance, instance.detail.get(), ClampToInt32(y), false);
}

// A crosstab object is the crosstab's definition: never drawn, it has neither a place nor a visible attribute.
bool HasNoPlace(const RPObjectRecord& object) {
  return object.kind == ObjectKind::Crosstab;
}

// The screen rectangle of the child for its row; false when it has none now.
bool ScreenRect(RPChildAccessible& child, RPInstance& instance, platform::Rect& rect) {
  RPObjectRecord& object = *child.slot.object;
  // The window is tested first because the last step needs it to convert to screen coordinates.
  if (!platform::IsWindow(child.window) || HasNoPlace(object)) {
    return false;
  }
  if (child.slot.band == ChildBand::Detail) {
    // Three sources are tried in turn for a detail object: its item rectangle, its design box
    // placed in the row's rectangle, and the row's place in the layout. Only a row that does not
    // exist in the primary buffer is left without a rectangle.
    if (!rpGetItemRect(instance, rect, child.row, &object, 0)) {
      platform::Rect line;
      if (rpGetRowRect(instance, line, child.row)) {
        // The design box is relative to the row, so the row's left and top are added to all four
        // sides.
        const RPObjectBox box = rpObjectDesignBox(instance, object, child.row);
        rect = {static_cast<int>(line.left + box.x), static_cast<int>(line.top + box.y),
                static_cast<int>(line.left + box.Right()), static_cast<int>(line.top + box.Bottom())};
      } else if (child.row >= 0 && instance.table != nullptr && instance.table->primary != nullptr &&
                 child.row < instance.table->primary->RowCount()) {
        // A row scrolled away stands where the layout puts it, above or below the window.
        const RPRowPlacement placement = rpPaintRowPlacement(instance, child.row);
        rect = rpObjectWindowRect(
            instance, object, child.row, 0,
            rpBandYToWindow(instance, instance.detail.get(), ClampToInt32(placement.detailTop), false));
      } else {
        return false;
      }
    }
  } else if (child.slot.band == ChildBand::GroupHeader || child.slot.band == ChildBand::GroupTrailer) {
    // Group bands repeat through the report, so their top depends on the child's row and is worked
    // out for that row.
    const std::optional<std::int64_t> top = GroupSectionTop(instance, child);
    if (!top) {
      return false;
    }
    rect = rpObjectWindowRect(instance, object, child.row, 0, *top);
  } else {
    // Placed as the painter places it: through its band's window top, scrolled sideways with the report.
    rect = rpObjectWindowRect(instance, object, 0, 0, rpSectionWindowTop(instance, object.band, 0));
  }
  // So far the rectangle is that of the whole column; a radio child is one button in it and is cut
  // down to its own grid cell.
  if (child.slot.kind == ChildKind::Radio) {
    // The entries fill a grid column by column; no columns given counts as one.
    const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
    const int entries = table != nullptr ? static_cast<int>(table->entries.size()) : 1;
    // The style's column count is kept in the column's limit; none counts as one.
    const int columns = std::max<int>(1, ColumnOf(child)->limit);
    // Rounds up, so that a last, partly filled column still has room. 5 entries in 2 columns need
    // (5 + 1) / 2 = 3 rows. An empty table counts as one row, which keeps the divisions below from
    // dividing by zero.
    const int rows = entries > 0 ? (entries + columns - 1) / columns : 1;
    const int width = rect.Width() / columns, height = rect.Height() / rows;
    // Division by the rows gives the grid column, the remainder the grid row. In a 100 by 60
    // rectangle with 3 rows and 2 columns the cells are 50 by 20; option 4 lies in column 4 / 3 =
    // 1 and row 4 % 3 = 1, thus 50 to the right and 20 down.
    const int option = child.slot.option;
    rect.left += (option / rows) * width;
    rect.top += (option % rows) * height;
    // Set after left has been moved, since the cell's right side is counted from its new left
    // side; the same goes for bottom and top.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  // Everything up to here is in the window's client coordinates, while accessibility clients work
  // in screen coordinates. The shift by the client origin must therefore come last and apply to
  // all four sides.
  const platform::Point origin = platform::ClientToScreen(child.window, {0, 0});
  rect.left += origin.x;
  rect.right += origin.x;
  rect.top += origin.y;
  rect.bottom += origin.y;
  return true;
}

// Builds the state in two steps: first whether the child can be seen, then the bits that are added
// to it whatever the first step found. Only columns get protected, read-only and checked.
std::int32_t State(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& object = *child.slot.object;
  std::int32_t state = 0;
  // The visible attribute is asked first: an object hidden by it is invisible but not off screen.
  // The two tests after it are for objects that would show if they were scrolled into view.
  if (HasNoPlace(object) || !rpObjectVisible(instance, object, child.row)) {
    state = RP_STATE_SYSTEM_INVISIBLE;
  } else if (child.slot.band == ChildBand::Detail && !rpRowIsShown(instance, child.row)) {
    state = RP_STATE_SYSTEM_INVISIBLE | RP_STATE_SYSTEM_OFFSCREEN;
  } else if (child.face.lpVtbl->IsOutsideView(&child.face) == 1) {
    state = RP_STATE_SYSTEM_INVISIBLE | RP_STATE_SYSTEM_OFFSCREEN;
  }
  if (object.flags.Has(ObjectFlag::Resizeable)) {
    state |= RP_STATE_SYSTEM_SIZEABLE;
  }
  if (RPColumnPart* column = ColumnOf(child)) {
    // Protected either by the protect attribute, evaluated for this row, or by a tab sequence that
    // keeps the column out of editing.
    const bool protectedNow = (column->protect != nullptr && rpEvalNumAttr(instance, column->protect.get()) != 0) ||
                              column->tabSequence == kTabSequenceOutside;
    // A password field is reported as protected even when it can be edited; GetValue refuses its
    // text by the same test.
    const bool password = child.slot.kind == ChildKind::Edit && column->HasStyle(EditStyle::Edit) &&
                          (column->editStyle & edit_options::kEditPassword) != 0;
    if (protectedNow || password) {
      state |= RP_STATE_SYSTEM_PROTECTED;
    }
    if (edit_options::ReadOnly(column->editStyle)) {
      state |= RP_STATE_SYSTEM_READONLY;
    }
    // The item's edit text is compared, not the displayed one, because the on value and a code
    // table entry's data are values of the data and not labels.
    const std::u16string item = rpItemEditText(instance, child.row, column->column);
    if (child.slot.kind == ChildKind::CheckBox) {
      const auto& record = column->styleRecord.checkBox;
      if (record != nullptr && record->on && item == *record->on) {
        state |= RP_STATE_SYSTEM_CHECKED;
      }
    } else if (child.slot.kind == ChildKind::Radio) {
      // Of the radio children of one cell, the one whose entry holds the item's data is checked.
      // Data that matches no entry leaves them all unchecked.
      const RPCodeTable* table = CodeTableOf(instance, *column);
      if (table != nullptr && static_cast<std::size_t>(child.slot.option) < table->entries.size() &&
          item == table->DataOf(table->entries[static_cast<std::size_t>(child.slot.option)])) {
        state |= RP_STATE_SYSTEM_CHECKED;
      }
    }
  }
  return state;
}

// The address of the reference count is formed only for a non-null self; the shared routine gets
// null otherwise.
RPHResult QueryInterface(Self* self, const RPGuid* iid, void** result) {
  return rpQueryAccessible(self, self != nullptr ? &Of(self).references : nullptr, RP_IID_IKF_RP_ChildAccessible, iid,
                           result);
}

// Does not go through Guard: a client must be able to give back its reference after the instance
// is gone, when Guard would refuse to run the work.
std::uint32_t Release(Self* self) {
  if (self == nullptr) {
    return 0;
  }
  RPChildAccessible* child = &Of(self);
  // fetch_sub returns the count from before, so one less is what is left: a count of 1 gives 0,
  // and the object is deleted. Taking the result from the atomic step lets exactly one caller see
  // the 0.
  const std::uint32_t left = child->references.fetch_sub(1) - 1;
  if (left == 0) {
    // Copied out because the event is raised after the delete, when the child can no longer be
    // read.
    const platform::Hwnd window = child->window;
    const std::int32_t id = child->id;
    delete child;
    rpRaiseAccessibleEvent(window, RP_EVENT_OBJECT_DESTROY, id);
  }
  return left;
}

// The out pointer is cleared before Guard, so that it is null after each failure, even one that
// never reaches the work. The other methods that hand out text or an object do the same.
RPHResult GetParent(Self* self, void** parent) {
  if (parent != nullptr) {
    *parent = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    // The link is shared with the control's accessible object, and its object pointer is null when
    // there is no such object to answer with.
    auto* control = static_cast<RPRecordpaneAccessible*>(child.link->object);
    if (parent == nullptr || control == nullptr) {
      return RP_E_FAIL;
    }
    // The reference is taken for the caller, who has to release it.
    control->references.fetch_add(1);
    *parent = &control->face;
    return RP_S_OK;
  });
}

// Drop-down columns answer with their list's length, and with S_FALSE when it is empty. All other
// kinds have no sub-items by nature and answer 0 with S_OK.
RPHResult GetChildCount(Self* self, std::int32_t* count) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    if (count == nullptr) {
      return RP_E_INVALIDARG;
    }
    *count = 0;
    if (child.slot.kind != ChildKind::ComboBox && child.slot.kind != ChildKind::Ddrp) {
      return RP_S_OK;
    }
    *count = SubItemCount(child, instance);
    return *count != 0 ? RP_S_OK : RP_S_FALSE;
  });
}

// Sub-items are not objects of their own; they are addressed through this child by number, so
// there is no interface to hand out. Guard is still used, so a disconnected child answers
// RP_E_FAIL here as elsewhere.
RPHResult GetChild(Self* self, RPVariant, void** result) {
  if (result != nullptr) {
    *result = nullptr;
  }
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

// A text question of a kind that refuses sub-items: the general child answers S_FALSE for them, the others
// E_INVALIDARG.
RPHResult SubItemAnswer(const RPChildAccessible& child, const RPVariant& argument) {
  if (argument.vt != RP_VT_I4) {
    return RP_E_INVALIDARG;
  }
  return child.slot.kind == ChildKind::General ? RP_S_FALSE : RP_E_INVALIDARG;
}

RPHResult GetName(Self* self, RPVariant argument, RPChar** name) {
  if (name != nullptr) {
    *name = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    // Sub-items are tried first. The result is 0 for self as well as for an unknown number, and
    // the line below tells these two apart.
    if (const std::int32_t item = SubItemOf(child, instance, argument)) {
      return HandText(SubItemName(child, instance, item), name);
    }
    return IsSelf(argument) ? HandText(Name(child, instance), name) : SubItemAnswer(child, argument);
  });
}

// Only edits, computes and texts have a value. The other kinds answer S_FALSE; what is set in a
// check box or radio button is told by its state.
RPHResult GetValue(Self* self, RPVariant argument, RPChar** value) {
  if (value != nullptr) {
    *value = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    RPObjectRecord& object = *child.slot.object;
    switch (child.slot.kind) {
      case ChildKind::Edit: {
        RPColumnPart& column = *ColumnOf(child);
        // A password is never read out.
        if (column.HasStyle(EditStyle::Edit) && (column.editStyle & edit_options::kEditPassword) != 0) {
          return RP_S_FALSE;
        }
        return HandText(rpGetGobItemText(instance, child.row, object), value);
      }
      case ChildKind::Compute: {
        // The format is applied together with the expression, so the client gets the text as
        // displayed and not the bare result.
        auto& part = object.KindPart<RPComputePart>();
        return HandText(rpEvalToDisplayText(instance, part.format.get(), part.expression.get()), value);
      }
      case ChildKind::Text: {
        const RPAttrValue* text = object.KindPart<RPTextPart>().text.get();
        // A text object without a text attribute has an empty value, which is different from the
        // S_FALSE of kinds that have no value at all.
        return HandText(text != nullptr ? rpWithoutAccelerator(rpEvalToText(instance, text)) : u"", value);
      }
      default:
        return RP_S_FALSE;
    }
  });
}

RPHResult GetDescription(Self* self, RPVariant argument, RPChar** text) {
  if (text != nullptr) {
    *text = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    return child.slot.kind == ChildKind::General ? RP_S_FALSE : HandText(AccessibleDescription(child, instance), text);
  });
}

// A role set on the object wins over the one derived from its kind. A valid sub-item is a list
// item whatever role its column was given.
RPHResult GetRole(Self* self, RPVariant argument, RPVariant* role) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (role == nullptr || argument.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    *role = RPVariant{};
    if (SubItemOf(child, instance, argument) != 0) {
      return HandInteger(RP_ROLE_SYSTEM_LISTITEM, role);
    }
    // The attribute is not consulted for a general child; its role comes from the object's kind
    // alone.
    const std::int32_t own = child.slot.kind == ChildKind::General ? 0 : AccessibleRole(child);
    const std::int32_t answer = own != 0 ? own : RoleByKind(child);
    return answer != 0 ? HandInteger(answer, role) : RP_S_FALSE;
  });
}

RPHResult GetState(Self* self, RPVariant argument, RPVariant* state) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (state == nullptr || argument.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    // Entries and rows of a list have states of their own, taken from the list and not from the
    // cell.
    if (const std::int32_t item = SubItemOf(child, instance, argument)) {
      return HandInteger(SubItemState(child, instance, item), state);
    }
    return HandInteger(State(child, instance), state);
  });
}

// No child has help text. The output is still cleared, and a lost instance is still reported
// through Guard.
RPHResult GetHelp(Self* self, RPVariant, RPChar** help) {
  if (help != nullptr) {
    *help = nullptr;
  }
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

RPHResult GetHelpTopic(Self* self, RPChar** file, RPVariant, std::int32_t* topic) {
  if (file != nullptr) {
    *file = nullptr;
  }
  if (topic != nullptr) {
    *topic = 0;
  }
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

// Labels carry their accelerator in the text, so buttons, check boxes and radio entries have it
// extracted from there. Such a child without a label gets an empty shortcut with S_OK.
RPHResult GetShortcut(Self* self, RPVariant argument, RPChar** shortcut) {
  if (shortcut != nullptr) {
    *shortcut = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    RPObjectRecord& object = *child.slot.object;
    switch (child.slot.kind) {
      case ChildKind::Button: {
        const RPAttrValue* text = object.KindPart<RPButtonPart>().text.get();
        return HandText(text != nullptr ? rpAcceleratorShortcut(rpEvalToText(instance, text)) : u"", shortcut);
      }
      case ChildKind::CheckBox: {
        const auto& record = ColumnOf(child)->styleRecord.checkBox;
        return HandText(record != nullptr && record->text ? rpAcceleratorShortcut(*record->text) : u"", shortcut);
      }
      case ChildKind::Radio: {
        const RPCodeTable* table = CodeTableOf(instance, *ColumnOf(child));
        const bool has = table != nullptr && static_cast<std::size_t>(child.slot.option) < table->entries.size();
        return HandText(
            has ? rpAcceleratorShortcut(table->entries[static_cast<std::size_t>(child.slot.option)].display) : u"",
            shortcut);
      }
      default:
        // The remaining column kinds keep their key in the column itself: an accelerator of N
        // gives "Alt+N", and 0 means that there is none.
        if (const RPColumnPart* column = ColumnOf(child); column != nullptr && column->accelerator != 0) {
          return HandText(u"Alt+" + std::u16string(1, column->accelerator), shortcut);
        }
        return RP_S_FALSE;
    }
  });
}

// An empty variant with S_OK says that the focus is not here, and VT_I4 0 says that the child
// itself has it.
RPHResult GetFocus(Self* self, RPVariant* focus) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) -> RPHResult {
    if (focus == nullptr) {
      return RP_E_INVALIDARG;
    }
    *focus = RPVariant{};
    // IsCell answers 0 for yes. Asked with the child's own row and column, it is in effect a test
    // for the detail band, so a column placed in another band never claims the focus.
    if (ColumnOf(child) != nullptr && child.face.lpVtbl->IsCell(&child.face, child.row, ColumnOf(child)->column) == 0) {
      // The radio children of one cell share its row and column, and all would claim the focus at
      // once. The checked one speaks for the cell; when none is checked, none has the focus.
      const bool checkedEntry =
          child.slot.kind != ChildKind::Radio || (State(child, *child.Instance()) & RP_STATE_SYSTEM_CHECKED) != 0;
      RPInstance& instance = *child.Instance();
      if (checkedEntry && instance.table != nullptr && instance.table->currentRow == child.row &&
          instance.table->currentColumn == ColumnOf(child)->column) {
        return HandInteger(0, focus);
      }
    }
    return RP_S_OK;
  });
}

RPHResult GetSelection(Self* self, RPVariant* children) {
  if (children != nullptr) {
    *children = RPVariant{};
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    return child.slot.kind == ChildKind::Text ? RP_S_OK : RP_S_FALSE;
  });
}

// Names what DoDefaultAction is about to do, so the two switches have to be kept in step when a
// kind gains or loses an action.
RPHResult GetDefaultAction(Self* self, RPVariant argument, RPChar** action) {
  if (action != nullptr) {
    *action = nullptr;
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (SubItemOf(child, instance, argument) != 0) {
      return HandText(u"Select", action);
    }
    if (!IsSelf(argument)) {
      return SubItemAnswer(child, argument);
    }
    switch (child.slot.kind) {
      case ChildKind::Button:
        return HandText(u"Press", action);
      case ChildKind::ComboBox:
      case ChildKind::Ddrp: {
        // The word follows the list as it is now, because the same action both opens and closes
        // it.
        return HandText(ListShown(child, instance) ? u"Close" : u"Open", action);
      }
      // Toggles, so the word depends on the current state; a radio button can only be chosen, and
      // its word stays the same.
      case ChildKind::CheckBox:
        return HandText((State(child, instance) & RP_STATE_SYSTEM_CHECKED) != 0 ? u"Uncheck" : u"Check", action);
      case ChildKind::Radio:
        return HandText(u"Check", action);
      default:
        return RP_S_FALSE;
    }
  });
}

RPHResult Select(Self* self, std::int32_t, RPVariant) {
  return Guard(self, [](RPChildAccessible&, RPInstance&) { return RP_S_FALSE; });
}

// The four outputs are written together and only after a rectangle has been found; on S_FALSE they
// keep what the caller had in them.
RPHResult Location(Self* self, std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height,
                   RPVariant argument) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr || argument.vt != RP_VT_I4) {
      return RP_E_INVALIDARG;
    }
    platform::Rect rect;
    if (!ScreenRect(child, instance, rect)) {
      return RP_S_FALSE;
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return RP_S_OK;
  });
}

RPHResult Navigate(Self* self, std::int32_t direction, RPVariant start, RPVariant* end) {
  if (end != nullptr) {
    *end = RPVariant{};
  }
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) -> RPHResult {
    if (!IsSelf(start) || end == nullptr) {
      return RP_S_FALSE;
    }
    // A child does not know its siblings; the control's accessible object keeps the order and
    // answers in its place.
    auto* control = static_cast<RPRecordpaneAccessible*>(child.link->object);
    if (control == nullptr) {
      return RP_E_FAIL;
    }
    // Next and previous move from this child among its siblings; first and last child go with the start as it
    // came, so that a child, which has no children, names none.
    RPVariant from = start;
    if (direction != RP_NAVDIR_FIRSTCHILD && direction != RP_NAVDIR_LASTCHILD) {
      from.value.lVal = child.id;
    }
    return control->face.lpVtbl->accNavigate(&control->face, direction, from, end);
  });
}

// Takes screen coordinates, as ContainsPoint does, and can only answer the child itself or
// nothing.
RPHResult HitTest(Self* self, std::int32_t x, std::int32_t y, RPVariant* result) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) -> RPHResult {
    if (result == nullptr) {
      return RP_E_INVALIDARG;
    }
    *result = RPVariant{};
    return child.face.lpVtbl->ContainsPoint(&child.face, x, y) == 0 ? HandInteger(0, result) : RP_S_FALSE;
  });
}

// Makes the child's cell current for a default action of the edit service, and puts back the cell that was
// current afterwards, when the control lives on.
class ChildCell {
 public:
  // Precondition, checked by DoDefaultAction: the instance has a table, and the child is a column
  // whose number lies within the table's columns. The body saves each value before it overwrites
  // it.
  ChildCell(RPInstance& instance, RPChildAccessible& child)
      : handle_(HandleOfInstance(&instance)), table_(*instance.table), column_(ColumnOf(child)->column) {
    savedRow_ = table_.currentRow;
    savedColumn_ = table_.currentColumn;
    RPColumnDef& def = table_.columns[static_cast<std::size_t>(column_)];
    // A column may be shown by more than one object. The definition is pointed at the child's own
    // object for the time of the action, so that the service works on this one.
    savedObject_ = def.columnObject;
    savedEntry_ = table_.currentEntry;
    // The position in the tab order has to agree with the cell as well. An object that is not in
    // the tab order leaves the current entry as it was.
    for (std::size_t entry = 0; entry < table_.tabOrder.size(); ++entry) {
      if (table_.tabOrder[entry] == child.slot.object) {
        table_.currentEntry = entry;
      }
    }
    table_.currentRow = child.row;
    table_.currentColumn = column_;
    def.columnObject = child.slot.object;
  }
  // The action may have destroyed the control and its table. The handle is resolved before the
  // table reference is touched; without that test the restore would write into freed memory.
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
  // A handle, because it can be asked whether the instance still exists; a pointer could not tell.
  InstanceHandle handle_;
  // Valid only as long as the handle resolves.
  RPTableRecord& table_;
  std::int16_t column_;
  std::int32_t savedRow_ = 0;
  std::int16_t savedColumn_ = 0;
  RPObjectRecord* savedObject_ = nullptr;
  decltype(RPTableRecord::currentEntry) savedEntry_{};
};

// A button's default action: its action, through the control object, as a click on it in the child's row would
// run it. A disabled button does nothing. S_OK; S_FALSE while there is no control object.
RPHResult PressButton(RPChildAccessible& child, RPInstance& instance) {
  RPObjectRecord& button = *child.slot.object;
  const RPButtonPart& part = button.KindPart<RPButtonPart>();
  if (instance.control == nullptr || instance.table == nullptr) {
    return RP_S_FALSE;
  }
  if (part.enabled == 0) {
    return RP_S_OK;
  }
  // A button without an action attribute runs with action 0.
  const std::int32_t action = part.action ? rpEvalNumAttr(instance, part.action.get()) : 0;
  const bool inDetail = child.slot.band == ChildBand::Detail;
  // A button outside the detail band belongs to no row of its own, so its action applies to the
  // current row.
  const std::int32_t row = inDetail ? child.row : instance.table->currentRow;
  // Handle and window are noted before the action, which may run scripts that close the control or
  // its window.
  const InstanceHandle handle = HandleOfInstance(&instance);
  const platform::Hwnd window = child.window;
  instance.control->PerformButtonAction(button, action, row, inDetail, part.suppressEvents != 0);
  // Repaints at once, so that the action's result is on screen when the call returns, but only if
  // both the instance and the window have survived. The instance is reached through the resolved
  // pointer from here on.
  if (RPInstance* alive = ResolveInstance(handle); alive != nullptr && platform::IsWindow(window)) {
    if (RPRenderingEngine* renderer = rpRenderer(*alive)) {
      renderer->Invalidate(window, nullptr, false);
      renderer->Update(window);
    }
  }
  return RP_S_OK;
}

// Opens or closes a drop-down column's list as a click on its cell does; for a sub-item of an open drop-down
// list, selects its entry.
RPHResult DropDownAction(RPChildAccessible& child, RPInstance& instance, const RPVariant& argument) {
  RPColumnPart& column = *ColumnOf(child);
  if (const std::int32_t item = SubItemOf(child, instance, argument)) {
    // Fetched before the test below, which makes sure that the list is open on this very cell;
    // closed, or open on another row, it is not touched.
    const platform::Hwnd list = CompanionOf(instance, column);
    if (child.slot.kind != ChildKind::ComboBox || !ListShown(child, instance)) {
      return RP_S_FALSE;
    }
    // The list window counts from 0 and sub-items from 1: item 3 selects index 2.
    platform::SendMessage(list, kListSelect, static_cast<platform::WParam>(item - 1));
    return RP_S_OK;
  }
  if (!IsSelf(argument)) {
    return RP_E_INVALIDARG;
  }
  // A drop-down child is not worked from here and answers S_FALSE, as does a control without a
  // table or a window.
  if (child.slot.kind != ChildKind::ComboBox || instance.table == nullptr || !platform::IsWindow(child.window)) {
    return RP_S_FALSE;
  }
  platform::Rect cell;
  // The click needs a point in the cell, so a cell that has no rectangle at present cannot be
  // opened.
  if (!rpGetItemRect(instance, cell, child.row, child.slot.object, 0)) {
    return RP_S_FALSE;
  }
  // The click makes the cell current and works its list; the list then stands open on that cell, which stays
  // current.
  platform::SendMessage(child.window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                        platform::MakeLParam(cell.left, cell.top));
  // Handling the button press may destroy the window, so it is tested again before the release is
  // sent. The release is needed for the click to be complete and for the mouse button not to seem
  // held down.
  if (platform::IsWindow(child.window)) {
    platform::SendMessage(child.window, platform::WM_LBUTTONUP, 0, platform::MakeLParam(cell.left, cell.top));
  }
  return RP_S_OK;
}

// Each kind takes its own way: check boxes and radio buttons through the paint service, buttons
// through the control object, drop-downs by a simulated click. For check boxes, radio buttons and
// buttons the argument must name the child itself.
RPHResult DoDefaultAction(Self* self, RPVariant argument) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance& instance) -> RPHResult {
    switch (child.slot.kind) {
      case ChildKind::CheckBox:
      case ChildKind::Radio: {
        if (!IsSelf(argument)) {
          return RP_E_INVALIDARG;
        }
        RPColumnPart* column = ColumnOf(child);
        RPPaintService* paint = instance.presentation != nullptr ? instance.presentation->PaintService() : nullptr;
        // Column numbers start at 1, and the table's columns are indexed by that number directly,
        // so with a size of 6 the valid numbers are 1 to 5. ChildCell relies on this test.
        if (paint == nullptr || instance.table == nullptr || column->column < 1 ||
            static_cast<std::size_t>(column->column) >= instance.table->columns.size()) {
          return RP_E_FAIL;
        }
        // Taken before the action, since the instance may not be there to take it from afterwards.
        const InstanceHandle handle = HandleOfInstance(&instance);
        {
          // The inner block ends before the event is raised, so a listener that asks back at once
          // finds the former current cell restored.
          ChildCell cell(instance, child);
          if (child.slot.kind == ChildKind::CheckBox) {
            paint->ToggleCheckBox(-1, -1);
          } else {
            paint->SelectRadioButton(-3, child.slot.option);
          }
        }
        // The event is sent only while the control still exists. It carries the child's id, by
        // which clients match it to the object they hold.
        if (ResolveInstance(handle) != nullptr) {
          rpRaiseAccessibleEvent(child.window, RP_EVENT_OBJECT_STATECHANGE, child.id);
        }
        return RP_S_OK;
      }
      case ChildKind::Button:
        if (!IsSelf(argument)) {
          return RP_E_INVALIDARG;
        }
        return PressButton(child, instance);
      case ChildKind::ComboBox:
      case ChildKind::Ddrp:
        return DropDownAction(child, instance, argument);
      // Kinds without a default action answer that the member does not exist, matching the S_FALSE
      // of GetDefaultAction.
      default:
        return RP_DISP_E_MEMBERNOTFOUND;
    }
  });
}

// Name and value cannot be set through this interface. The answer is the same for any argument, so
// no instance is needed and Guard is not used.
RPHResult PutName(Self*, RPVariant, const RPChar*) {
  return RP_DISP_E_MEMBERNOTFOUND;
}
RPHResult PutValue(Self*, RPVariant, const RPChar*) {
  return RP_DISP_E_MEMBERNOTFOUND;
}

RPHResult GetChildId(Self* self, std::int32_t* id) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    if (id == nullptr) {
      return RP_E_INVALIDARG;
    }
    *id = child.id;
    return RP_S_OK;
  });
}

// Hands out the record itself without any reference count: the caller does not own it and may use
// it only while the control's definition lives.
RPHResult GetObjectRecord(Self* self, void** object) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    if (object == nullptr) {
      return RP_E_INVALIDARG;
    }
    *object = child.slot.object;
    return RP_S_OK;
  });
}

RPHResult GetRow(Self* self, std::int32_t* row) {
  return Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    if (row == nullptr) {
      return RP_E_INVALIDARG;
    }
    *row = child.row;
    return RP_S_OK;
  });
}

// The three tests answer 0 for yes, 1 for no (and for a disconnected child).
std::int32_t IntersectsRect(Self* self, const std::int32_t* screen) {
  // Starts as no and is changed only inside the work, so a null self, a lost instance or an
  // exception all leave no as the answer. Guard's own result is not needed.
  std::int32_t answer = 1;
  Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    platform::Rect rect;
    if (screen != nullptr && ScreenRect(child, instance, rect)) {
      // The argument holds left, top, right and bottom in this order, in screen coordinates. The
      // comparisons are strict, so rectangles that merely touch do not intersect: a child from 10
      // to 20 and an area starting at 20 give 1.
      answer =
          rect.left < screen[2] && screen[0] < rect.right && rect.top < screen[3] && screen[1] < rect.bottom ? 0 : 1;
    }
    return RP_S_OK;
  });
  return answer;
}

// Only detail objects stand for a cell. A column object in a header or footer answers no even if
// row and column agree.
std::int32_t IsCell(Self* self, std::int32_t row, std::int32_t column) {
  std::int32_t answer = 1;
  Guard(self, [&](RPChildAccessible& child, RPInstance&) {
    const RPColumnPart* part = ColumnOf(child);
    answer =
        part != nullptr && child.slot.band == ChildBand::Detail && child.row == row && part->column == column ? 0 : 1;
    return RP_S_OK;
  });
  return answer;
}

std::int32_t ContainsPoint(Self* self, std::int32_t x, std::int32_t y) {
  std::int32_t answer = 1;
  Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    platform::Rect rect;
    if (ScreenRect(child, instance, rect)) {
      answer = x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom ? 0 : 1;
    }
    return RP_S_OK;
  });
  return answer;
}

// Here 1 means yes, the reverse of the three tests above. The answer starts at 0, so a child that
// has no rectangle or no instance is not reported as outside.
std::int32_t IsOutsideView(Self* self) {
  std::int32_t answer = 0;
  Guard(self, [&](RPChildAccessible& child, RPInstance& instance) {
    platform::Rect rect;
    if (ScreenRect(child, instance, rect)) {
      // The header bands cover the top of the window and the footer its bottom, but for their own objects.
      platform::Rect view = platform::GetWindowRect(child.window);
      // An object in a header band is measured against the full window top, since it is the header
      // and cannot be covered by it; the footer is treated the same way below.
      if (!instance.headers.empty() && child.slot.band != ChildBand::Header) {
        view.top += rpSumHeaderHeights(instance);
      }
      if (instance.footer != nullptr && child.slot.band != ChildBand::Footer) {
        view.bottom -= rpBandHeightPixels(instance, instance.footer.get());
      }
      // Outside only when nothing of the child shows. With a window from 0 to 600, headers of 40
      // and a footer of 30, the view runs from 40 to 570: a child ending at 40 is outside, one
      // ending at 41 is not.
      answer = rect.right <= view.left || rect.left >= view.right || rect.bottom <= view.top || rect.top >= view.bottom
                   ? 1
                   : 0;
    }
    return RP_S_OK;
  });
  return answer;
}

// One constant table serves all children. It is filled by position, so the order must follow the
// slots structure: GetChildId and GetRow have the same signature, and swapping them would still
// compile.
const IKF_RP_ChildAccessibleSlots kChildSlots = {RP_ACCESSIBLE_SHARED_SLOTS(RPChildAccessible, Self),
                                                 GetChildId,
                                                 GetObjectRecord,
                                                 GetRow,
                                                 IntersectsRect,
                                                 IsCell,
                                                 ContainsPoint,
                                                 IsOutsideView};

// The first matching style wins, so the order of the tests decides if more than one style bit is
// set. Column is the answer for no match, and rpAppendChildSlots makes no child of it.
ChildKind ColumnKind(const RPColumnPart& column) {
  const std::uint32_t style = edit_options::Style(column.editStyle);
  if ((style & (edit_options::kEdit | edit_options::kEditMask | edit_options::kInkEdit)) != 0) {
    return ChildKind::Edit;
  }
  if ((style & edit_options::kDdlb) != 0) {
    return ChildKind::ComboBox;
  }
  if ((style & edit_options::kCheckBox) != 0) {
    return ChildKind::CheckBox;
  }
  if ((style & edit_options::kRadioButtons) != 0) {
    return ChildKind::Radio;
  }
  if ((style & edit_options::kDdrp) != 0) {
    return ChildKind::Ddrp;
  }
  return ChildKind::Column;
}

}  // namespace

// Appends what the object contributes and leaves earlier slots in place: nothing for drawn shapes
// and ink pictures, one slot for most objects, one per entry for a radio column.
void rpAppendChildSlots(RPInstance& instance, RPObjectRecord& object, ChildBand band, std::vector<RPChildSlot>& to) {
  RPChildSlot slot{&object, band, ChildKind::General, 0};
  switch (object.kind) {
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::InkPicture:
      return;
    case ObjectKind::Compute:
      slot.kind = ChildKind::Compute;
      break;
    case ObjectKind::Text:
      slot.kind = ChildKind::Text;
      break;
    case ObjectKind::Button:
      slot.kind = ChildKind::Button;
      break;
    case ObjectKind::Column: {
      const RPColumnPart& column = object.KindPart<RPColumnPart>();
      slot.kind = ColumnKind(column);
      if (slot.kind == ChildKind::Column) {
        return;  // rich text or no style: no child
      }
      if (slot.kind == ChildKind::Radio) {
        // The table is read once, here. Entries added or removed later do not change the slots
        // already made, which is why the code that uses the option checks it against the current
        // table.
        const RPCodeTable* table = CodeTableOf(instance, column);
        const std::size_t entries = table != nullptr ? table->entries.size() : 0;
        // The slot is reused with a new option each time: three entries give options 0, 1 and 2. A
        // radio column without entries gets no child at all.
        for (std::size_t entry = 0; entry < entries; ++entry) {
          slot.option = static_cast<std::int16_t>(entry);
          to.push_back(slot);
        }
        return;
      }
      break;
    }
    // Objects not named above keep the kind General: they have a name, a role and a place, but no
    // value or description.
    default:
      break;
  }
  to.push_back(slot);
}

// The object is allocated here and deleted by Release when its last reference goes, so callers
// must never delete it themselves.
RPChildAccessible* rpMakeChildAccessible(const std::shared_ptr<RPAccessibleLink>& link, platform::Hwnd window,
                                         std::int32_t id, std::int32_t row, const RPChildSlot& slot) {
  auto* child = new RPChildAccessible();
  child->face.lpVtbl = &kChildSlots;
  // The child shares ownership of the link, so it can still ask whether the control is there after
  // the control's own accessible object has gone.
  child->link = link;
  child->window = window;
  child->id = id;
  child->row = row;
  child->slot = slot;
  // Raised last, when every field is set, because a listener may turn to the new child at once.
  // Release sends the matching destroy event with the same window and id.
  rpRaiseAccessibleEvent(window, RP_EVENT_OBJECT_CREATE, id);
  return child;
}

}  // namespace rp
