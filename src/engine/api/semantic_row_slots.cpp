// The semantic slots of rows: counts, the current and selected rows, inserting, deleting, moving and discarding,
// finding, filtering, sorting and grouping, scrolling and the row indicator.

#include <cstdint>
#include <string>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "engine/core/tree_settings.h"
#include "engine/data/sort_filter.h"
#include "platform/window/messages.h"
#include "recordpane/callin.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"

namespace rp::callin::semantic {

std::int32_t Find(Self*, ::RPObject object, const RPChar* expression, std::int32_t start, std::int32_t end,
                  std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.Find(reinterpret_cast<const char16_t*>(expression), start, end);
  });
}

std::int32_t FindGroupChange(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.FindGroupChange(row, level); });
}

std::int32_t FindRequired(Self*, ::RPObject object, std::int32_t buffer, std::int32_t* row, std::int32_t* column,
                          RPChar* name, std::int32_t mode, std::int32_t* out) {
  if (out == nullptr) return 0;
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) -> int {
    if (row == nullptr || column == nullptr) return -5;
    std::u16string found;
    int foundColumn = *column;
    presentation.FindRequired(buffer, *row, foundColumn, found, mode != 0);
    *column = foundColumn;
    CopyMessage(found, name, RP_CALLIN_TEXT_UNITS);
    return 0;
  });
}

std::int32_t NextModifiedRowEx(Self*, ::RPObject object, std::int32_t start, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetNextModifiedRow(start, buffer);
  });
}

std::int32_t NextModifiedRow(Self* self, RPHwnd window, std::int32_t start, std::int32_t buffer, std::int32_t* out) {
  return NextModifiedRowEx(self, WindowObject(window), start, buffer, out);
}

std::int32_t GroupCalc(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GroupCalc(); });
}

std::int32_t GetRowId(Self*, ::RPObject object, std::int32_t row, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetRowId(row, buffer); });
}

std::int32_t GetRowFromRowId(Self*, ::RPObject object, std::int32_t id, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetRowFromRowId(id, buffer); });
}

std::int32_t DeletedCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_DELETEDCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.DeletedCount(); });
}

std::int32_t DeleteRow(Self*, ::RPObject object, std::int32_t row, std::int32_t buffer, std::int32_t* out) {
  return Redirected(object, out, {RPM_DELETEROW, 0, row},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.DeleteRow(row, buffer); });
}

std::int32_t DeleteRowDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t* out) {
  self->table->DeleteRow(self, object, row, 0, out);
  return 1;
}

// The rows are filtered, sorted and grouped again, a tree regrouped, and the view starts at the top.
std::int32_t Reset(Self*, ::RPObject object) {
  std::int32_t ignored = 0;
  return Redirected(object, &ignored, {RPM_RESET}, [&](RPInstance& instance, RPRecordpane& presentation) {
    const std::int32_t result = rpReapplyFilterSortGroup(instance, true, true);
    if (result == -1) return result;
    if (instance.tree != nullptr && !instance.tree->levels.empty()) presentation.GroupCalc();
    if (instance.window) {
      platform::SendMessage(instance.window, platform::WM_VSCROLL, platform::SB_TOP, 0);
      platform::InvalidateRect(instance.window, nullptr, true);
    }
    return result;
  });
}

std::int32_t FilteredCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_FILTEREDCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.FilteredCount(); });
}

std::int32_t GetRow(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETROW},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentRow(); });
}

std::int32_t GetSelectedRow(Self*, ::RPObject object, std::int32_t start, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETSELECTEDROW, 0, start},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetSelectedRow(start); });
}

std::int32_t InsertRow(Self*, ::RPObject object, std::int32_t before, std::int32_t level, std::int32_t* out) {
  return Redirected(object, out, {RPM_INSERTROW, 0, before},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.InsertRow(before, level, 0); });
}

std::int32_t InsertRowDefault(Self* self, ::RPObject object, std::int32_t before, std::int32_t* out) {
  self->table->InsertRow(self, object, before, 0, out);
  return 1;
}

std::int32_t IsRowSelected(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Redirected(object, out, {RPM_ISROWSELECTED, 0, row},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.IsRowSelected(row); });
}

std::int32_t SetDetailHeight(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t height,
                             std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetDetailHeight(first, last, height);
  });
}

std::int32_t RowsMove(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t sourceBuffer,
                      ::RPObject target, std::int32_t before, std::int32_t targetBuffer, std::int32_t mode,
                      std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.RowsMove(first, last, sourceBuffer, SlotInstance(target, false), before, targetBuffer, mode);
  });
}

std::int32_t RowsDiscard(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t buffer,
                         std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.RowsDiscard(first, last, buffer); });
}

std::int32_t RowsDiscardByHwnd(Self* self, RPHwnd window, std::int32_t first, std::int32_t last, std::int32_t buffer,
                               std::int32_t* out) {
  return self->table->rpRowsDiscard(self, WindowObject(window), first, last, buffer, out);
}

std::int32_t ModifiedCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_MODIFIEDCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.ModifiedCount(); });
}

std::int32_t ReselectRows(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_RESETROWS},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.ResetRowManager(); });
}

std::int32_t ReselectRowsByHwnd(Self* self, RPHwnd window, std::int32_t* out) {
  return self->table->ReselectRows(self, WindowObject(window), out);
}

std::int32_t ReselectRow(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Redirected(object, out, {RPM_RESELECTROW, 0, row},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.RowBufferOp(row); });
}

std::int32_t RowCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_ROWCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.RowCount(); });
}

std::int32_t ScrollSlot(Self*, ::RPObject object, std::uint32_t message, std::int32_t value, std::int32_t* out) {
  return Enter(object, -1,
               [&](RPInstance& instance) -> std::int32_t {
                 if (IsRichText(instance)) {
                   if (instance.window) Put(out, rpwSendMessage(WindowHandle(instance), message, 0, value));
                   return 1;
                 }
                 switch (message) {
                   case RPM_SCROLLTOROW:
                   case RPM_ROWDOWN:
                   case RPM_ROWUP:
                   case RPM_PAGEDOWN:
                   case RPM_PAGEUP:
                   case RPM_SCROLLBY:
                   case RPM_SCROLLBY + 2:
                     Put(out, rpwSendMessage(WindowHandle(instance), message, 0, value));
                     break;
                   default:
                     break;
                 }
                 return 1;
               }) == -1
             ? (Put(out, kNoObject), 0)
             : 1;
}

std::int32_t SelectRow(Self*, ::RPObject object, std::int32_t row, std::int32_t select, std::int32_t* out) {
  return Redirected(
      object, out, {RPM_SELECTROW, static_cast<RPWParam>(select), row},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.SelectRow(row, select != 0, true); });
}

std::int32_t SetFilter(Self*, ::RPObject object, const RPChar* filter, std::int32_t* out) {
  return Redirected(object, out, {RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter)},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetFilter(HostText(filter)); });
}

std::int32_t SetCurrentRowNumber(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) {
    int column = 0;
    if (IsRichText(instance)) {
      column = instance.window ? static_cast<int>(rpwSendMessage(WindowHandle(instance), RPM_GETCOLUMN, 0, 0)) : 0;
    } else {
      column = presentation.GetCurrentCol(0);
    }
    return presentation.SetCurrentRowCol(row, column);
  });
}

std::int32_t SetCurrentRowNumberByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t* out) {
  return self->table->SetCurrentRowNumber(self, WindowObject(window), row, out);
}

std::int32_t SetSort(Self*, ::RPObject object, const RPChar* sort, std::int32_t* out) {
  return Redirected(object, out, {RPM_SETSORT, 0, reinterpret_cast<RPLParam>(sort)},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetSort(HostText(sort)); });
}

std::int32_t Sort(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_SORT}, [&](RPInstance& instance, RPRecordpane& presentation) {
    const int sorted = presentation.Sort();
    if (instance.tree != nullptr && !instance.tree->levels.empty()) presentation.GroupCalc();
    return sorted;
  });
}

std::int32_t SetRowIndicatorPicture(Self*, ::RPObject object, const RPChar* picture, std::int32_t offset,
                                    std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    const std::u16string name(HostText(picture));
    return presentation.SetRowIndicator(offset, 0, &name);
  });
}

std::int32_t SetRowIndicator(Self*, ::RPObject object, intptr_t kind, std::int32_t offset, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetRowIndicator(offset, kind, nullptr);
  });
}

std::int32_t SetRowManagerArg(Self*, ::RPObject object, std::int32_t value, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.SetRowManagerArg(value);
    return 0;
  });
}

}  // namespace rp::callin::semantic
