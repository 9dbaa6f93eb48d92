/*
 * Serves both kinds of accessible object with interface queries, out values and searches among the
 * children. The searches work on child ids, which start at 1 and run through the slots before the
 * rows, then each row's children, then the slots after the rows. They turn an id into an object
 * through Child, which may create it, and they do not call Refresh themselves. A child returned as
 * a plain pointer carries no added reference; only navigation adds one, because its result goes to
 * the client.
 */
#include "engine/api/accessible/accessible_text.h"

#include <cstring>
#include <functional>
#include <limits>

#include "engine/control/host_text.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/rows_on_screen.h"

namespace rp {

RPHResult rpQueryAccessible(void* self, std::atomic<std::uint32_t>* references, const RPGuid& own, const RPGuid* iid,
                            void** result) {
  if (result == nullptr) {
    return RP_E_INVALIDARG;
  }
  *result = nullptr;
  if (self == nullptr || references == nullptr || iid == nullptr) {
    return RP_E_INVALIDARG;
  }
  // One pointer answers for all four interfaces, so the object's slot table has to serve each of
  // them.
  for (const RPGuid* known : {&RP_IID_IUnknown, &RP_IID_IDispatch, &RP_IID_IAccessible, &own}) {
    if (std::memcmp(known, iid, sizeof(RPGuid)) == 0) {
      references->fetch_add(1);
      *result = self;
      return RP_S_OK;
    }
  }
  return RP_E_NOINTERFACE;
}

RPHResult HandText(std::u16string_view text, RPChar** to) {
  if (to == nullptr) {
    return RP_E_INVALIDARG;
  }
  *to = nullptr;
  // An empty text is reported by the status alone, so the client has nothing to free.
  if (text.empty()) {
    return RP_S_FALSE;
  }
  *to = reinterpret_cast<RPChar*>(HandOutText(text));
  // A null from HandOutText is reported as a failed allocation.
  return *to != nullptr ? RP_S_OK : RP_E_OUTOFMEMORY;
}

RPHResult HandInteger(std::int32_t value, RPVariant* to) {
  if (to == nullptr) {
    return RP_E_INVALIDARG;
  }
  *to = RPVariant{};
  to->vt = RP_VT_I4;
  to->value.lVal = value;
  return RP_S_OK;
}

RPVariant SelfVariant() {
  RPVariant self{};
  self.vt = RP_VT_I4;
  self.value.lVal = 0;
  return self;
}

namespace {

// The place of the single accelerator marker, or npos.
std::size_t MarkerAt(std::u16string_view text) {
  // "E&xit" gives 1. "Save&" and "A && B" give npos, the first for want of a following character
  // and the second for its two markers. A found place therefore has a character after it, which
  // rpAcceleratorShortcut reads.
  const std::size_t first = text.find(u'&');
  if (first == std::u16string_view::npos || first + 1 >= text.size() ||
      text.find(u'&', first + 1) != std::u16string_view::npos) {
    return std::u16string_view::npos;
  }
  return first;
}

}  // namespace

std::u16string rpWithoutAccelerator(std::u16string_view text) {
  std::u16string result(text);
  if (const std::size_t at = MarkerAt(text); at != std::u16string_view::npos) {
    result.erase(at, 1);
  }
  return result;
}

std::u16string rpAcceleratorShortcut(std::u16string_view text) {
  const std::size_t at = MarkerAt(text);
  // "E&xit" gives "Alt+x"; the letter keeps its case.
  return at == std::u16string_view::npos ? std::u16string() : u"Alt+" + std::u16string(1, text[at + 1]);
}

RPChildAccessible* rpFocusedChild(RPRecordpaneAccessible& control) {
  RPInstance* instance = control.Instance();
  // A current column below 1 means there is no current cell; columns count from 1 here, while rows
  // count from 0.
  if (instance == nullptr || instance->table == nullptr || control.rows == 0 || instance->table->currentColumn < 1) {
    return nullptr;
  }
  const std::int32_t row = instance->table->currentRow;
  // The current row can lie outside the row count the children were laid out for.
  if (row < 0 || row >= control.rows) {
    return nullptr;
  }
  // Only the current row's children can be the cell: look there, not through every row.
  const std::int32_t first = control.FirstDetailId(row);
  if (first == 0) {
    return nullptr;
  }
  for (std::int32_t id = first; id < first + static_cast<std::int32_t>(control.perRow.size()); ++id) {
    RPChildAccessible* child = control.Child(id);
    // IsCell answers with a status, so 0 means that the child is the cell.
    if (child != nullptr && child->face.lpVtbl->IsCell(&child->face, row, instance->table->currentColumn) == 0) {
      return child;
    }
  }
  return nullptr;
}

RPChildAccessible* rpFirstChildInView(RPRecordpaneAccessible& control,
                                      const std::function<bool(RPChildAccessible&)>& accepts) {
  // Covers ids from `from` up to but not including `to`.
  const auto first = [&](std::int32_t from, std::int32_t to) -> RPChildAccessible* {
    for (std::int32_t id = from; id < to; ++id) {
      RPChildAccessible* child = control.Child(id);
      if (child != nullptr && accepts(*child)) {
        return child;
      }
    }
    return nullptr;
  };
  const auto before = static_cast<std::int32_t>(control.before.size());
  if (RPChildAccessible* found = first(1, before + 1)) {
    return found;
  }
  // Of the rows only those on screen can be met: the shown rows are one run around the first row on screen.
  RPInstance* instance = control.Instance();
  // -1 stands for no usable table and skips the rows, while the slots before and after them are
  // still searched.
  const std::int32_t top = instance != nullptr && instance->table != nullptr ? instance->table->firstRowOnScreen : -1;
  if (top >= 0 && top < control.rows && rpRowIsShown(*instance, top)) {
    // Grows outwards from the top row and stops at the first hidden row on either side, so the
    // cost follows the rows on screen and not the whole table.
    std::int32_t low = top, high = top;
    while (low > 0 && rpRowIsShown(*instance, low - 1)) {
      --low;
    }
    while (high + 1 < control.rows && rpRowIsShown(*instance, high + 1)) {
      ++high;
    }
    const std::int32_t rowsFrom = before + 1;
    // Without rowStarts, 2 slots before the rows and 3 per row put row 4 at id 3 + 4 * 3 = 15.
    // With rowStarts, the extra last entry lets this be asked for high + 1 even when high is the
    // last row.
    const auto startOf = [&](std::int32_t row) {
      return rowsFrom + (control.rowStarts.empty() ? row * static_cast<std::int32_t>(control.perRow.size())
                                                   : control.rowStarts[static_cast<std::size_t>(row)]);
    };
    if (RPChildAccessible* found = first(startOf(low), startOf(high + 1))) {
      return found;
    }
  }
  // With 2 slots before the rows and 30 row children, the slots after them start at id 33.
  const std::int32_t after = before + control.RowChildCount() + 1;
  return first(after, control.ChildCount() + 1);
}

RPChildAccessible* rpChildAtPoint(RPRecordpaneAccessible& control, std::int32_t x, std::int32_t y) {
  // ContainsPoint returns 0 for a hit. Where children overlap, the lowest id wins.
  return rpFirstChildInView(
      control, [&](RPChildAccessible& child) { return child.face.lpVtbl->ContainsPoint(&child.face, x, y) == 0; });
}

namespace {

// The tab sequence of a detail column slot taking part in navigation, else 0.
std::int16_t TabOf(const RPChildSlot& slot) {
  // The kind has to be tested before the column part is read below.
  if (slot.band != ChildBand::Detail || slot.object->kind != ObjectKind::Column) {
    return 0;
  }
  const std::int16_t tab = slot.object->KindPart<RPColumnPart>().tabSequence;
  // Folds "outside the sequence" into 0, so that callers have a single value to skip.
  return tab == kTabSequenceOutside ? 0 : tab;
}

}  // namespace

RPHResult rpNavigateChildren(RPRecordpaneAccessible& control, std::int32_t direction, std::int32_t start,
                             RPVariant& end) {
  // Cleared first, so every S_FALSE below leaves an empty variant.
  end = RPVariant{};
  const std::size_t perRow = control.perRow.size();
  RPChildAccessible* from = control.Child(start);
  if (perRow == 0 || from == nullptr || from->slot.band != ChildBand::Detail) {
    return RP_S_FALSE;
  }
  const std::int16_t startTab = TabOf(from->slot);
  if (startTab == 0) {
    return RP_S_FALSE;
  }
  // Within a row: the slot with the nearest tab above (next) or below (previous), the lowest or the highest.
  const auto pick = [&](bool upward, std::int16_t above, std::int16_t below) -> std::int32_t {
    std::int32_t found = -1;
    std::int16_t best = 0;
    for (std::size_t i = 0; i < perRow; ++i) {
      const std::int16_t tab = TabOf(control.perRow[i]);
      // Both bounds are exclusive, so moving on from tab 20 passes over another slot with tab 20
      // in the same row.
      if (tab == 0 || tab <= above || tab >= below) {
        continue;
      }
      // With tabs 10, 30 and 20, moving up from 10 first takes 30 and then replaces it with 20.
      // The strict comparison keeps the earlier slot among equal tabs.
      if (found < 0 || (upward ? tab < best : tab > best)) {
        found = static_cast<std::int32_t>(i);
        best = tab;
      }
    }
    return found;
  };
  // The nearest row from `row` on (step 1) or back (step -1) that has detail children; -1 when none.
  const auto rowWithDetails = [&](std::int32_t row, std::int32_t step) {
    for (; row >= 0 && row < control.rows; row += step) {
      if (control.FirstDetailId(row) != 0) {
        return row;
      }
    }
    return -1;
  };
  constexpr std::int16_t kNone = 0, kAll = std::numeric_limits<std::int16_t>::max();
  std::int32_t row = from->row, slot = -1;
  switch (direction) {
    case RP_NAVDIR_NEXT:
      slot = pick(true, startTab, kAll);
      // The row changes only once the current one has no further tab. If no other row has details,
      // row becomes -1 and slot stays -1, which ends in S_FALSE.
      if (slot < 0 && (row = rowWithDetails(row + 1, 1)) >= 0) {
        slot = pick(true, kNone, kAll);
      }
      break;
    case RP_NAVDIR_PREVIOUS:
      slot = pick(false, kNone, startTab);
      // Going back enters the earlier row at its highest tab.
      if (slot < 0 && (row = rowWithDetails(row - 1, -1)) >= 0) {
        slot = pick(false, kNone, kAll);
      }
      break;
    case RP_NAVDIR_FIRSTCHILD:
      // First and last child refer to the whole control, not to the row of the starting child.
      row = rowWithDetails(0, 1);
      slot = pick(true, kNone, kAll);
      break;
    case RP_NAVDIR_LASTCHILD:
      row = rowWithDetails(control.rows - 1, -1);
      slot = pick(false, kNone, kAll);
      break;
    default:
      return RP_S_FALSE;
  }
  const std::int32_t firstId = row >= 0 ? control.FirstDetailId(row) : 0;
  if (slot < 0 || firstId == 0) {
    return RP_S_FALSE;
  }
  // A place in perRow is also the offset from the row's first detail id, so the two add up to the
  // child's id.
  RPChildAccessible* child = control.Child(firstId + slot);
  if (child == nullptr) {
    return RP_S_FALSE;
  }
  // This reference belongs to the client; the control's child map keeps its own.
  child->references.fetch_add(1);
  end.vt = RP_VT_DISPATCH;
  end.value.pdispVal = &child->face;
  return RP_S_OK;
}

}  // namespace rp
