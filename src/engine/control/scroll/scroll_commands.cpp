// The scroll engine's navigation commands: moving the current cell by line, column, page or to a given row or
// column, walking the columns in tab order, making the new cell visible, and the keys and messages that end here.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/control/recordpane_ctrl.h"
#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/view_metrics.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/page_table.h"
#include "engine/layout/row_geometry.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/print_preview.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

constexpr std::uint16_t kNoEntry = 65535;

std::int32_t RowCount(const RPInstance& instance) {
  return instance.table && instance.table->primary ? instance.table->primary->RowCount() : 0;
}

RPColumnPart* ColumnPart(RPObjectRecord* object) {
  if (object == nullptr || object->kind != ObjectKind::Column || object->part == nullptr) return nullptr;
  return &object->KindPart<RPColumnPart>();
}

// Evaluates an attribute for `row` with the instance's evaluation row switched for the call.
std::int32_t EvalForRow(RPInstance& instance, const AttrRef& attr, std::int32_t row, std::int32_t absent) {
  if (!attr) return absent;
  const std::int32_t saved = instance.evaluationRow;
  instance.evaluationRow = row;
  const std::int32_t value = rpEvalNumAttr(instance, attr.get());
  instance.evaluationRow = saved;
  return value;
}

// A column the walk may stop on in `row`: some width, not protected (query mode edits a protected column's
// criteria), visible.
bool Eligible(RPInstance& instance, RPObjectRecord* object, std::int32_t row) {
  RPColumnPart* column = ColumnPart(object);
  if (column == nullptr) return false;
  const bool protectedNow = !instance.state.Has(State::QueryMode) && EvalForRow(instance, column->protect, row, 0) != 0;
  return EvalForRow(instance, column->width, row, 1) > 0 && !protectedNow &&
         EvalForRow(instance, object->visible, row, 1) != 0;
}

// Fetches more rows of an open retrieve-as-needed cursor until `row` exists or no more come. Answers whether the
// instance is still live.
bool FetchUntil(RPInstance& instance, std::int32_t row) {
  if (!instance.table || !instance.table->flags.Has(TableFlag::RetrieveAsNeeded)) return true;
  while (row >= RowCount(instance)) {
    const std::int32_t before = RowCount(instance);
    if (rpRetrieveFetchMore(instance, false) == 0 || !IsLiveInstance(&instance) || RowCount(instance) == before) {
      break;
    }
  }
  return IsLiveInstance(&instance);
}

// The row offset of a tab-order entry within its line (rows across); 0 for anything but a column.
std::int32_t SlotOf(const RPTableRecord& table, std::int32_t entry) {
  const RPColumnPart* column = ColumnPart(table.tabOrder[static_cast<std::size_t>(entry)]);
  return column != nullptr ? column->rowInDetail : 0;
}

}  // namespace

std::int32_t RPScrollService::FirstVisibleRowPlusOne() const {
  if (!Alive() || !instance_->table) return 0;
  const std::int32_t first = instance_->table->firstRowOnScreen;
  return first >= 0 ? first + 1 : 0;
}

namespace {

// One navigation command on its way: the current cell (row `current`, tab entry `entry`), the cell it moves to
// (row `r`, entry `k`, -1 for none), the vertical deltas that show it (`dv` of the rows, `di` inside a row taller
// than the window) and whether the move hit an edge. Each command's step answers false when the command stops
// (the instance went while rows were fetched, or the command does not apply), and the command then answers 0.
struct NavigationMove {
  RPInstance& instance;
  RPTableRecord& table;
  RPViewOffsets& view;
  std::int32_t count;
  RPRowGeometry* rows;
  bool inRow;
  bool groups;
  bool variable;
  std::int32_t across;
  std::int32_t rowHeight;
  std::int32_t current;
  std::int32_t tabbable;
  std::int32_t entry;
  std::int32_t first;
  std::int32_t last;
  std::int64_t position;
  std::int32_t r;
  std::int32_t k;
  std::int64_t dv = 0;
  std::int64_t di = 0;
  int edge = 0;

  std::int64_t top(std::int32_t row) const { return rows->Span(row).top; }

  // Fetches rows of a retrieve-as-needed cursor up to `row`, and takes the new count and geometry. False when the
  // instance went.
  bool FetchTo(std::int32_t row) {
    if (!FetchUntil(instance, row)) return false;
    count = RowCount(instance);
    rows = &rpRowGeometry(instance);
    return true;
  }

  bool PriorLine() {
    instance.state3.Set(State3::LineCommandRunning);
    r = current - across;
    if (r >= 0) {
      if (inRow || (!variable && !groups && r < first)) dv = top(r) - position;
    } else {
      r = current;
      edge = 1;
    }
    return true;
  }

  bool NextLine() {
    instance.state3.Set(State3::LineCommandRunning);
    r = current + across;
    if (r >= count && !FetchTo(r)) return false;
    if (r < count) {
      if (inRow) dv = top(r) - position;
    } else {
      r = current;
      edge = 1;
    }
    return true;
  }

  bool PriorColumn() {
    if (k >= 0) {
      k = entry - 1;
      if (k < 0) {
        r = current - across;
        if (!inRow && r >= 0) {
          k = tabbable - 1;
        } else {
          r = current;
          k = entry;
          edge = 1;
        }
      }
    }
    return true;
  }

  bool NextColumn() {
    if (k >= 0) {
      k = entry + 1;
      // In the last line, which may hold fewer rows than a line has slots, the columns of the slots without a
      // row are passed over; with none left the move goes on as past the last column.
      if (!inRow && across >= 2) {
        while (k < tabbable && current + SlotOf(table, k) >= count) ++k;
      }
      if (k >= tabbable) {
        r = current + across;
        if (!inRow && r >= count && !FetchTo(r)) return false;
        if (!inRow && r < count) {
          k = 0;
        } else {
          r = current;
          k = entry;
          edge = 1;
        }
      }
    }
    return true;
  }

  bool FirstColumn() {
    k = tabbable > 0 ? 0 : -1;
    return true;
  }

  bool FirstRowFirstColumn() {
    r = 0;
    k = tabbable > 0 ? 0 : -1;
    if (inRow) di = -view.vScrollPos2;
    return true;
  }

  bool LastColumn() {
    k = tabbable - 1;
    // The last column of a line whose last slots hold no row is the last one in a slot that does.
    while (across >= 2 && k > 0 && current + SlotOf(table, k) >= count) --k;
    return true;
  }

  bool LastRowLastColumn() {
    if (!FetchTo(INT32_MAX)) return false;
    // With several rows across the current row is a line's first.
    r = (count - 1) / across * across;
    k = tabbable - 1;
    while (across >= 2 && k > 0 && r + SlotOf(table, k) >= count) --k;
    // A row taller than the window shows its bottom, where its last cells lie.
    if (inRow) di = std::int64_t{rowHeight} - view.vScrollPos2 - view.detailAreaHeight;
    return true;
  }

  bool PriorPage() {
    instance.state3.Set(State3::LineCommandRunning);
    const std::int64_t page = inRow ? rowHeight : view.detailAreaHeight;
    if (variable && !groups && first >= 0) {
      // Rows of their own heights: the page above is the lines that fit above the first one shown, together
      // with the part of it that is scrolled away; a line taller than the window still counts as a page.
      std::int64_t above = position - top(first);
      r = 0;
      for (std::int32_t row = first - across; row >= 0; row -= across) {
        above += rows->Span(row).Bottom() - rows->Span(row).top;
        if (above > view.detailAreaHeight) {
          r = row + across < first && row + across < count ? row + across : row;
          break;
        }
      }
      dv = top(r) - position;
    } else {
      r = rows->RowAt(position - page);
      dv = position < page ? -position : top(r) - position;
    }
    if (r >= count) {
      r = count - 1;
      dv = top(r) - position;
    }
    if (r < 0) {
      r = 0;
      dv = -position;
    }
    return true;
  }

  bool NextPage() {
    instance.state3.Set(State3::LineCommandRunning);
    const std::int64_t page = inRow ? rowHeight : view.detailAreaHeight;
    if (instance.table->flags.Has(TableFlag::RetrieveAsNeeded)) {
      const std::int32_t step = rowHeight != 0 ? static_cast<std::int32_t>(page / rowHeight) * across + 1 : 1;
      if (current + 2 * step >= count && !FetchTo(current + 2 * step)) return false;
    }
    r = !variable || groups ? rows->RowAt(page + position) : std::min(last + 1, count - 1);
    if (r < 0 || r >= count) r = count - 1;
    dv = top(r) - position;
    return true;
  }

  bool ToRow(std::int32_t argument) {
    if (instance.state3.Has(State3::LineCommandRunning)) return false;
    r = std::max(argument, 1) - 1;
    if (r >= count && !FetchTo(r)) return false;
    r = std::min(r, count - 1);
    if (across > 1 && k >= 0) {
      // With several rows across the current row is the line's first; the current column becomes the column of
      // the same id in the row's slot.
      const RPColumnPart* now = ColumnPart(table.tabOrder[static_cast<std::size_t>(k)]);
      for (std::size_t i = 0; now != nullptr && i < table.tabOrder.size(); ++i) {
        const RPColumnPart* column = ColumnPart(table.tabOrder[i]);
        if (column != nullptr && column->column == now->column && column->rowInDetail == r % across) {
          if (static_cast<std::int32_t>(i) < tabbable) k = static_cast<std::int32_t>(i);
          break;
        }
      }
      r = r / across * across;
    }
    if (inRow && first >= 0) dv = std::int64_t{r - first} * rowHeight;
    return true;
  }

  bool ToColumn(std::int32_t argument) {
    const auto found = std::find_if(table.tabOrder.begin(), table.tabOrder.end(), [argument](RPObjectRecord* o) {
      const RPColumnPart* column = ColumnPart(o);
      return column != nullptr && column->column == argument;
    });
    const auto index = static_cast<std::int32_t>(found - table.tabOrder.begin());
    if (found == table.tabOrder.end() || index >= tabbable || ColumnPart(*found)->tabSequence == kTabSequenceOutside) {
      return false;
    }
    k = index;
    return true;
  }

  // Runs the command's own step.
  bool Target(ScrollCommand command, std::int32_t argument) {
    switch (command) {
      case ScrollCommand::PriorLine:
        return PriorLine();
      case ScrollCommand::NextLine:
        return NextLine();
      case ScrollCommand::PriorColumn:
        return PriorColumn();
      case ScrollCommand::NextColumn:
        return NextColumn();
      case ScrollCommand::FirstColumn:
        return FirstColumn();
      case ScrollCommand::FirstRowFirstColumn:
        return FirstRowFirstColumn();
      case ScrollCommand::LastColumn:
        return LastColumn();
      case ScrollCommand::LastRowLastColumn:
        return LastRowLastColumn();
      case ScrollCommand::PriorPage:
        return PriorPage();
      case ScrollCommand::NextPage:
        return NextPage();
      case ScrollCommand::ToRow:
        return ToRow(argument);
      case ScrollCommand::ToColumn:
        return ToColumn(argument);
      default:
        return true;
    }
  }

  // After the old cell's edit was accepted: the walk from the target to a cell that may take the focus. Answers
  // the command's answer when the walk ends the command, nothing when the move goes on to (r, k).
  std::optional<int> WalkToEligibleCell(ScrollCommand command) {
    // A cell in a slot of the last line that holds no row is no cell: the command stops where it is.
    if (r < 0 || (k >= 0 && r + SlotOf(table, k) >= count)) return edge;
    // The column walk: skip columns that cannot take the focus, wrapping across lines. With heights of their own,
    // a row of height 0 is out of sight and is passed over whole, in the direction of the move.
    const bool ownHeights = instance.state2.Has(State2::VariableRowHeight);
    const auto hiddenRow = [&](std::int32_t row) {
      const RPObjectRecord* object = table.tabOrder[static_cast<std::size_t>(k)];
      return ownHeights && object->band != nullptr && object->band == instance.detail.get() &&
             rows->Span(row).height <= 0;
    };
    if (k >= 0 &&
        (ownHeights || !Eligible(instance, table.tabOrder[static_cast<std::size_t>(k)], r + SlotOf(table, k)))) {
      // At most two rounds over the columns: a line without any eligible column ends the walk.
      int steps = 2 * tabbable + 2;
      bool found = false;
      while (steps > 0) {
        if (hiddenRow(r)) {
          r += r < current ? -across : across;
          if (r < 0 || r >= count) return command == ScrollCommand::NextColumn ? 1 : 0;
          continue;
        }
        if (Eligible(instance, table.tabOrder[static_cast<std::size_t>(k)], r + SlotOf(table, k))) {
          found = true;
          break;
        }
        --steps;
        if (command == ScrollCommand::NextColumn) {
          ++k;
        } else if (command == ScrollCommand::NextLine) {
          r += across;
          if (r >= count) return 1;
        } else if (command == ScrollCommand::PriorLine) {
          // The delta that showed the row above no longer holds: the row the walk takes is shown anew below.
          r -= across;
          if (!inRow) dv = 0;
          if (r < 0) return 0;
        } else {
          --k;
        }
        if (k >= tabbable) {
          if (command == ScrollCommand::NextColumn) {
            r += across;
            k = 0;
            if (r >= count) return 1;
          } else {
            k = tabbable - 1;
            r -= across;
            if (r < 0) return 0;
          }
        } else if (k < 0) {
          k = tabbable - 1;
          if (command != ScrollCommand::PriorPage && command != ScrollCommand::NextPage) r -= across;
          if (r < 0) return 1;
        }
      }
      if (!found) return 0;
    }
    return std::nullopt;
  }

  // The vertical delta that makes row `r` visible, its cell spanning y1 to y2 in report pixels.
  void ShowRow(ScrollCommand command, const RPRowSpan& span, std::int64_t y1, std::int64_t y2) {
    if (command == ScrollCommand::FirstRowFirstColumn) {
      dv = -position;
    } else if (inRow && (command == ScrollCommand::PriorColumn || command == ScrollCommand::NextColumn ||
                         command == ScrollCommand::FirstColumn || command == ScrollCommand::LastColumn ||
                         command == ScrollCommand::ToColumn)) {
      const std::int64_t t = y1 - span.detailTop, b = y2 - span.detailTop;
      const std::int64_t visibleBottom = std::int64_t{view.vScrollPos2} + view.detailAreaHeight;
      if (t - 1 < view.vScrollPos2) {
        di = t - view.vScrollPos2 - 1;
      } else if (b + 5 > visibleBottom) {
        di = b - visibleBottom + 5;
      }
      if (t - 1 < view.vScrollPos2 + di) di = t - view.vScrollPos2 - 1;
    } else if ((command == ScrollCommand::NextLine || command == ScrollCommand::ToRow) && r == last + 1 && first >= 0 &&
               !groups) {
      const std::int64_t bottom = span.Bottom();
      if (variable && bottom > position + view.detailAreaHeight) {
        std::int64_t sum = 0;
        for (std::int32_t row = first; row < count && position + sum + view.detailAreaHeight < bottom; row += across) {
          sum += rows->Span(row).Bottom() - rows->Span(row).top;
        }
        dv = sum;
      } else {
        dv = inRow ? rowHeight : view.vLineStep;
      }
    } else if ((command == ScrollCommand::PriorLine || command == ScrollCommand::ToRow) && r == first - across &&
               first >= 0 && !groups && dv == 0) {
      dv = variable ? -(span.Bottom() - span.top) : -(inRow ? rowHeight : view.vLineStep);
    } else if ((r >= first && r <= last) || dv != 0) {
      // kept
    } else if (groups && view.detailAreaHeight != 0) {
      dv = inRow ? top(r) - position : (top(r) / view.detailAreaHeight) * view.detailAreaHeight - position;
    } else {
      dv = top(r) - position;
      if (!inRow && view.vLineStep != 0) {
        dv -= dv % view.vLineStep;
        if (dv == 0 && view.detailAreaHeight != 0) {
          dv = (top(r) / view.detailAreaHeight) * view.detailAreaHeight - position;
        }
      }
    }
  }
};

}  // namespace

int RPScrollService::Command(ScrollCommand command, std::int32_t argument) {
  RPInstance& instance = *instance_;
  if (!instance.table) return 1;
  RPTableRecord& table = *instance.table;
  RPViewOffsets& view = instance.view;
  const std::int32_t rowCount = RowCount(instance);
  if (instance.state.Has(State::PrintPreview)) {
    // One row on one unshifted page without nested reports: there is nowhere to scroll it to.
    if (command == ScrollCommand::ToRow && rowCount == 1 && view.pageOffsetY == 0 && view.previewScrollX == 0 &&
        !instance.state2.Has(State2::HasNestedReports)) {
      return 0;
    }
    return PreviewCommand(command, argument);
  }
  if (rowCount < 1) return 1;
  if (instance.state.Has(State::RedrawOff) && instance.state.Has(State::LayoutPending)) {
    const ScopedFlag drawing(instance.state, State::RedrawOff, false);
    rpComputeVisibleRows(instance);
    UpdateScrollBars();
  }
  struct EndCommand {
    RPInstance& instance;
    ~EndCommand() {
      if (IsLiveInstance(&instance)) instance.state3.Clear(State3::LineCommandRunning);
    }
  } endCommand{instance};

  RPRowGeometry* geometry = &rpRowGeometry(instance);
  const bool inRowScroll = instance.state.Has(State::InRowScroll);
  const bool hasGroups = !instance.groups.empty();
  const bool variableHeights = rpDetailHasVariableHeight(instance);
  const std::int32_t across = std::max(rpRowsAcross(&instance), 1);
  const std::int32_t detailHeight = rpBandHeightPixels(instance, instance.detail.get());
  const std::int32_t current = std::clamp(table.currentRow, 0, rowCount - 1);
  const std::int32_t tabbable =
      std::min<std::int32_t>(table.tabOrderedCount, static_cast<std::int32_t>(table.tabOrder.size()));
  const std::int32_t entry = table.currentEntry == kNoEntry || table.currentEntry >= tabbable
                                 ? -1
                                 : static_cast<std::int32_t>(table.currentEntry);
  NavigationMove move{instance,
                      table,
                      view,
                      rowCount,
                      geometry,
                      inRowScroll,
                      hasGroups,
                      variableHeights,
                      across,
                      detailHeight,
                      current,
                      tabbable,
                      entry,
                      table.firstRowOnScreen,
                      table.lastRowOnScreen,
                      view.vScrollPos,
                      current,
                      entry};
  if (!move.Target(command, argument)) return 0;
  // The names of the move's state as the rest of the command reads them.
  const bool inRow = move.inRow;
  const bool variable = move.variable;
  const std::int32_t rowHeight = move.rowHeight;
  const std::int32_t first = move.first, last = move.last;
  const std::int64_t position = move.position;
  std::int32_t &r = move.r, &k = move.k;
  std::int64_t &dv = move.dv, &di = move.di;
  const int& edge = move.edge;
  if (k < 0 || k >= tabbable) k = -1;

  if (r != current || k != entry || edge != 0) {
    // The old cell's edit is accepted first; a refused text keeps the cell, and the focus goes back to the editor.
    if (current >= 0 && instance.presentation && instance.presentation->Table() != nullptr) {
      const RPAccept accepted = instance.presentation->Table()->AcceptText(std::nullopt, 0);
      if (!Alive()) return 0;
      if (accepted == RPAccept::Refused) {
        const platform::Hwnd editor = instance.edit.currentEditor;
        platform::SetFocus(platform::IsWindow(editor) ? editor : instance.window);
        return 0;
      }
    }
    if (const std::optional<int> ended = move.WalkToEligibleCell(command)) return *ended;
  }

  // The current cell moves.
  const bool hadColumn = entry >= 0;
  if (r != current || k != entry || edge != 0) {
    if (r != current) {
      if (!FireRowFocusChanging(instance, r, current)) return 0;
      if (!Alive()) return 0;
      RPRecordpaneCtrl* control = instance.control.get();
      if (control != nullptr) control->SetGuard();
      if (instance.presentation) instance.presentation->ChangeCurrentRow(r, current, false);
      if (control != nullptr && Alive()) control->ClearGuard();
      if (!Alive()) return 0;
    }
    if (k >= 0) {
      table.currentEntry = static_cast<std::uint16_t>(k);
      if (const RPColumnPart* column = ColumnPart(table.tabOrder[static_cast<std::size_t>(k)])) {
        table.currentColumn = column->column;
      }
    }
  }
  move.rows = &rpRowGeometry(instance);

  // The cell's rectangle in report pixels.
  const RPRowSpan span = move.rows->Span(r);
  std::int64_t y1 = span.detailTop, y2 = span.detailTop + (variable ? span.height : rowHeight);
  std::int64_t x1 = 0, x2 = view.clientWidth;
  if (k >= 0) {
    RPObjectRecord* object = table.tabOrder[static_cast<std::size_t>(k)];
    if (RPColumnPart* column = ColumnPart(object)) {
      y1 = span.detailTop + EvalForRow(instance, column->y, r, 0);
      y2 = y1 + EvalForRow(instance, column->height, r, rowHeight);
      x1 = EvalForRow(instance, column->x, r, 0);
      x2 = x1 + EvalForRow(instance, column->width, r, 0);
      if (IsGridStyle(instance.presentationStyle)) {
        --x1;
        ++x2;
      }
    }
  }
  move.ShowRow(command, span, y1, y2);
  // The horizontal delta of the active pane.
  const bool second = instance.state.Has(State::SecondPane);
  std::int32_t& hPos = second ? view.hScrollPos2 : view.hScrollPos;
  const std::int32_t hMax = second ? view.hScrollMax2 : view.hScrollMax;
  const std::int32_t paneWidth = second ? view.paneWidth2 : (view.splitX != 0 ? view.splitX : view.clientWidth);
  std::int64_t dh = 0;
  if (x1 < hPos) {
    dh = x1 - hPos;
  } else if (x2 > std::int64_t{hPos} + paneWidth) {
    dh = std::min(x2 - hPos - paneWidth, x1 - hPos);
  }

  // Apply.
  const RPSplitPaneWindows* panes = instance.control ? &instance.control->SplitPanes() : nullptr;
  const platform::Hwnd vBar = panes != nullptr && panes->verticalBar ? panes->verticalBar : instance.window;
  const int vCode = panes != nullptr && panes->verticalBar ? platform::SB_CTL : platform::SB_VERT;
  const bool cellChanged = r != current || k != entry;
  if (view.vScrollMax != 0 && di != 0) {
    if (cellChanged) {
      di = std::clamp<std::int64_t>(di, -view.vScrollPos2, std::int64_t{view.vScrollMax} - view.vScrollPos2);
      view.vScrollPos2 += static_cast<std::int32_t>(di);
      SetBarPosition(vBar, vCode, view.vScrollPos2, view.vScrollMax);
    } else {
      di = 0;
    }
  } else if (inRow) {
    view.vScrollPos = static_cast<std::int32_t>(std::clamp<std::int64_t>(position + dv, 0, INT32_MAX));
  } else if (view.vScrollMax != 0) {
    dv = std::clamp<std::int64_t>(dv, -position, std::int64_t{view.vScrollMax} - position);
    view.vScrollPos = static_cast<std::int32_t>(position + dv);
    SetBarPosition(vBar, vCode, view.vScrollPos, view.vScrollMax);
  } else {
    dv = 0;
  }
  if (hMax != 0 && hadColumn && !instance.style.Has(InstanceStyle::NoAutoHScroll)) {
    dh = std::clamp<std::int64_t>(dh, -hPos, std::int64_t{hMax} - hPos);
    hPos += static_cast<std::int32_t>(dh);
    const platform::Hwnd hBar =
        second ? panes->secondBar : (panes != nullptr && panes->firstBar ? panes->firstBar : instance.window);
    SetBarPosition(hBar, second || (panes != nullptr && panes->firstBar) ? platform::SB_CTL : platform::SB_HORZ, hPos,
                   hMax);
  } else {
    dh = 0;
  }
  if (dv != 0 || dh != 0 || di != 0) {
    const auto clamp32 = [](std::int64_t v) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    ScrollView(hPos, view.vScrollPos, clamp32(-dh), clamp32(-(dv + di)), second ? 1 : 0, first, last);
    if (!Alive()) return 0;
    if (inRow) UpdateScrollBars();
  } else if (cellChanged) {
    rpRenderer(instance)->Invalidate(instance.window, nullptr, false);
  }

  // The editor follows the cell (its text and window now; its place at the next paint).
  if (cellChanged && instance.presentation && table.currentEntry != kNoEntry) {
    instance.presentation->RefreshEditControl(table.currentRow, static_cast<std::int16_t>(table.currentEntry), false,
                                              false, current, false);
    if (!Alive()) return 0;
  }

  // Events.
  if (table.currentRow != current && Enabled(instance, SecondMaskBit::RowFocusChanged) &&
      !instance.state2.Has(State2::InRowFocusChanged)) {
    const ScopedFlag raising(instance.state2, State2::InRowFocusChanged);
    NotifyHost(instance, HostEvent::RowFocusChanged,
               {RowCount(instance) == 0 ? 0 : std::intptr_t{table.currentRow} + 1});
    if (!Alive()) return 0;
  }
  if (instance.presentationStyle != PresentationStyle::RichText && cellChanged && table.currentEntry != kNoEntry) {
    rpFireAccessibleEvent(instance);
    if (!Alive()) return 0;
  }
  return edge;
}

std::int32_t RPScrollService::CommandForMessage(unsigned message, std::int32_t argument) {
  std::optional<ScrollCommand> command;
  switch (message) {
    case RPM_SCROLLTOROW:
      command = ScrollCommand::ToRow;
      break;
    case RPM_ROWDOWN:
      command = ScrollCommand::NextLine;
      break;
    case RPM_ROWUP:
      command = ScrollCommand::PriorLine;
      break;
    case RPM_PAGEDOWN:
      command = ScrollCommand::NextPage;
      break;
    case RPM_PAGEUP:
      command = ScrollCommand::PriorPage;
      break;
    case RPM_SCROLLBY:
      command = ScrollCommand::FirstRowFirstColumn;
      break;
    case RPM_SCROLLBY + 1:
      command = ScrollCommand::FirstColumn;
      break;
    case RPM_SCROLLBY + 2:
      command = ScrollCommand::LastRowLastColumn;
      break;
    case RPM_SCROLLBY + 3:
      command = ScrollCommand::LastColumn;
      break;
    case RPM_SCROLLBYARG:
      command = ScrollCommand::ToColumn;
      break;
    default:
      break;
  }
  if (command) Command(*command, argument);
  return FirstVisibleRowPlusOne();
}

std::int32_t RPScrollService::ScrollToRow(std::int32_t row) {
  Command(ScrollCommand::ToRow, row);
  return FirstVisibleRowPlusOne();
}

int RPScrollService::OnKey(unsigned key, bool shift, bool ctrl, bool alt) {
  RPInstance& instance = *instance_;
  const bool shiftOnly = shift && !ctrl && !alt;
  const bool ctrlOnly = ctrl && !shift && !alt;
  const bool altOnly = alt && !shift && !ctrl;
  const bool homeEndRows = instance.style.Has(InstanceStyle::DragMode);
  const auto rowBefore = [&instance] { return instance.table ? instance.table->currentRow : -1; };
  // Raises an edge event when it is enabled; answers whether the instance is still live.
  const auto edgeEvent = [this, &instance](HostEvent event) {
    if (Enabled(instance, SecondMaskBit::ScrollNotifications)) NotifyHost(instance, event);
    return Alive();
  };
  const auto scrollEnded = [this, &instance](std::int32_t before) {
    if (Alive() && instance.table && instance.table->currentRow != before) NotifyHost(instance, HostEvent::ScrollEnded);
  };
  const auto hscroll = [&instance](unsigned code) {
    platform::SendMessage(instance.window, platform::WM_HSCROLL, code, 0);
    if (IsLiveInstance(&instance)) rpRenderer(instance)->Invalidate(instance.window, nullptr, false);
  };
  switch (key) {
    case platform::VK_TAB: {
      const bool back = shiftOnly;
      const int edge = Command(back ? ScrollCommand::PriorColumn : ScrollCommand::NextColumn);
      if (Alive() && (edge != 0 || RowCount(instance) == 0)) {
        edgeEvent(back ? HostEvent::NoPriorCell : HostEvent::NoNextCell);
        return 1;
      }
      return 0;
    }
    case platform::VK_RETURN: {
      const bool back = shiftOnly;
      if (Command(back ? ScrollCommand::PriorLine : ScrollCommand::NextLine) != 0 && Alive()) {
        edgeEvent(back ? HostEvent::NoPriorLine : HostEvent::NoNextLine);
      }
      return 0;
    }
    case platform::VK_PRIOR:
      // Ctrl+Page Up changes nothing but the visibility of the current cell.
      Command(ctrlOnly ? ScrollCommand::None : ScrollCommand::PriorPage);
      return 0;
    case platform::VK_NEXT:
      Command(ctrlOnly ? ScrollCommand::None : ScrollCommand::NextPage);
      return 0;
    case platform::VK_END: {
      const std::int32_t before = rowBefore();
      if (ctrlOnly) {
        Command(ScrollCommand::LastRowLastColumn);
      } else if (!homeEndRows) {
        Command(ScrollCommand::LastColumn);
      } else {
        Command(ScrollCommand::LastRowLastColumn);
        scrollEnded(before);
      }
      return 0;
    }
    case platform::VK_HOME: {
      const std::int32_t before = rowBefore();
      if (ctrlOnly) {
        Command(ScrollCommand::FirstRowFirstColumn);
      } else if (!homeEndRows) {
        Command(ScrollCommand::FirstColumn);
      } else {
        Command(ScrollCommand::FirstRowFirstColumn);
        scrollEnded(before);
      }
      return 0;
    }
    case platform::VK_LEFT:
    case platform::VK_RIGHT: {
      if (altOnly) {
        Command(ScrollCommand::None);
        return 0;
      }
      // In a tree, Left collapses the selected node and Right expands it, when it is not a leaf.
      const bool left = key == platform::VK_LEFT;
      const RPTreeNode* node = instance.treeNodes ? instance.treeNodes->Selected() : nullptr;
      if (node != nullptr && instance.presentation && node->level < instance.treeNodes->LeafLevel() &&
          node->collapsed != left) {
        const std::int32_t row = node->row + 1;
        const std::int32_t level = node->level + 1;
        if (left) {
          instance.presentation->CollapseTreeNode(row, level);
        } else {
          instance.presentation->ExpandTreeNode(row, level);
        }
        return 0;
      }
      hscroll(left ? platform::SB_LINELEFT : platform::SB_LINERIGHT);
      return 0;
    }
    case platform::VK_UP:
    case platform::VK_DOWN: {
      if (altOnly) {
        Command(ScrollCommand::None);
        return 0;
      }
      const bool up = key == platform::VK_UP;
      // In a tree with a selected node, Up and Down select the node above and below, scrolling it into view.
      if (instance.treeNodes && instance.treeNodes->Selected() != nullptr && instance.presentation) {
        const bool moved =
            up ? instance.presentation->SelectPriorTreeNode() : instance.presentation->SelectNextTreeNode();
        if (!Alive()) return 0;
        const RPTreeNode* node = instance.treeNodes ? instance.treeNodes->Selected() : nullptr;
        if (moved && node != nullptr && instance.detail) {
          const int top = rpBandYToWindow(instance, instance.detail.get(), node->y, true);
          const int bottom = rpBandYToWindow(instance, instance.detail.get(), node->y + node->height, true);
          const int areaTop = rpBandYToWindow(instance, instance.detail.get(), instance.view.vScrollPos, true);
          const int areaBottom = areaTop + instance.view.detailAreaHeight;
          if ((up && top < areaTop) || (!up && bottom > areaBottom)) {
            platform::SendMessage(instance.window, platform::WM_VSCROLL,
                                  up ? platform::SB_LINEUP : platform::SB_LINEDOWN, 0);
          }
        }
        return 0;
      }
      if (Command(up ? ScrollCommand::PriorLine : ScrollCommand::NextLine) != 0 && Alive()) {
        if (!edgeEvent(up ? HostEvent::NoPriorLine : HostEvent::NoNextLine)) return 0;
      }
      // In drag mode every line move reports its end, at an edge too.
      if (homeEndRows && Alive()) NotifyHost(instance, HostEvent::ScrollEnded);
      return 0;
    }
    default:
      return 0;
  }
}

int RPScrollService::PreviewCommand(ScrollCommand command, std::int32_t argument) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  const std::int32_t firstBefore = instance.table != nullptr ? instance.table->firstRowOnScreen : -1;
  const std::int32_t lastBefore = instance.table != nullptr ? instance.table->lastRowOnScreen : -1;
  switch (command) {
    case ScrollCommand::PriorLine:
      rpPreviewScrollBy(instance, -view.vLineStep);
      break;
    case ScrollCommand::NextLine:
      rpPreviewScrollBy(instance, view.vLineStep);
      break;
    case ScrollCommand::FirstRowFirstColumn:
      rpPreviewTurnPage(instance, PreviewPage::First);
      break;
    case ScrollCommand::LastRowLastColumn:
      rpPreviewTurnPage(instance, PreviewPage::Last);
      break;
    case ScrollCommand::FirstColumn:
    case ScrollCommand::LastColumn: {
      // The sheet to its left or right edge, and the left or rightmost part of a page wider than the paper.
      const bool right = command == ScrollCommand::LastColumn;
      OnHScroll(platform::Hwnd(), 0, right ? platform::SB_RIGHT : platform::SB_LEFT);
      rpPreviewShowAcross(instance, right);
      // With newspaper columns the last column goes on to the next sheet, at the same height and again at its
      // rightmost part.
      if (right && view.printColumns > 1) {
        const std::int32_t y = view.previewScrollY;
        if (rpPreviewTurnPage(instance, PreviewPage::Next)) {
          rpPreviewShowAcross(instance, true);
          view.previewScrollY = y;
        }
      }
      break;
    }
    case ScrollCommand::PriorPage:
      if (!rpPreviewTurnPage(instance, PreviewPage::Prior)) view.previewScrollY = 0;
      break;
    case ScrollCommand::NextPage:
      // At the last page more rows are fetched first when rows are retrieved as needed, and paginated.
      if (!rpPreviewTurnPage(instance, PreviewPage::Next) && instance.table != nullptr &&
          instance.table->flags.Has(TableFlag::RetrieveAsNeeded)) {
        const std::int32_t before = RowCount(instance);
        if (!FetchUntil(instance, before) || !Alive()) return 0;
        if (RowCount(instance) > before && instance.presentation != nullptr) {
          instance.presentation->RecalcPrintMetrics();
          rpPreviewTurnPage(instance, PreviewPage::Next);
        }
      }
      break;
    case ScrollCommand::ToRow: {
      // A row past the last is fetched while rows are retrieved as needed; else the last row's page is shown.
      std::int32_t row = std::max(argument, 1) - 1;
      if (row >= RowCount(instance)) {
        const std::int32_t before = RowCount(instance);
        if (!FetchUntil(instance, row) || !Alive()) return 0;
        if (RowCount(instance) > before && instance.presentation != nullptr)
          instance.presentation->RecalcPrintMetrics();
        row = std::min(row, RowCount(instance) - 1);
      }
      RPPageTable* pages = instance.pages.get();
      const RPPageEntry* entry = pages != nullptr && row >= 0 ? pages->FindPageOfRow(row) : nullptr;
      if (entry == nullptr) return 0;
      rpPreviewShowPage(instance, static_cast<std::int32_t>(entry - pages->entries.data()));
      break;
    }
    default:
      return 1;
  }
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
  if (!instance.state2.Has(State2::ThumbTracking)) SetPreviewBarPosition();
  // The page aggregates follow the rows of the page shown.
  if (instance.table != nullptr &&
      (instance.table->firstRowOnScreen != firstBefore || instance.table->lastRowOnScreen != lastBefore)) {
    rpRecomputePageAggregates(instance);
  }
  return 0;
}

std::int32_t RPScrollService::PreviewGlobalPosition() const {
  const RPInstance& instance = *instance_;
  const RPViewOffsets& view = instance.view;
  const std::int32_t columns = std::max<std::int32_t>(view.printColumns, 1);
  // A page wider than the paper counts as its pages side by side, one below the other.
  const RPHorzPages across = rpHorzPageCount(instance);
  const std::int64_t wide = across.usableWidth > 0 ? std::max<std::int32_t>(across.pages, 1) : 1;
  const std::int64_t part = across.usableWidth > 0 ? view.previewScrollX / across.usableWidth : 0;
  // The sheets before: every printed page counts, the parts of an entry holding a row taller than a page too.
  const std::int64_t sheet = instance.pages != nullptr ? std::max(instance.pages->CurrentPage(), 0) / columns : 0;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>((sheet * wide + part) * view.pageHeight + view.previewScrollY, 0, INT32_MAX));
}

void RPScrollService::ShowPreviewPageTip() {
  RPInstance& instance = *instance_;
  const RPViewOffsets& view = instance.view;
  if (!instance.window) return;
  if (!instance.scrollTipWindow) {
    constexpr std::uint32_t kTipStyle = 0x50800800;  // child, visible, border, read-only
    instance.scrollTipWindow = platform::CreateWindowEx(0, u"edit", u"", kTipStyle, view.clientWidth - 100,
                                                        view.clientHeight / 2, 80, 25, instance.window);
  }
  const RPPageEntry* entry = instance.pages != nullptr ? instance.pages->Current() : nullptr;
  const std::int32_t before = entry != nullptr ? entry->pagesBeforeInGroup + instance.pages->currentPart : 0;
  const std::int32_t page = before / std::max<std::int32_t>(view.printColumns, 1) + 1;
  const std::u16string word(runtime::StringTableText(runtime::string_id::kPage).value_or(u"Page"));
  platform::SetWindowText(instance.scrollTipWindow, runtime::FormatMessage(u"%s: %ld", {word, page}));
}

platform::LResult RPScrollService::OnVScrollPreview(std::int32_t position, unsigned code) {
  RPInstance& instance = *instance_;
  RPViewOffsets& view = instance.view;
  const std::int32_t page = std::max<std::int32_t>(view.clientHeight, view.vLineStep);
  const std::int32_t before = PreviewGlobalPosition();
  switch (code) {
    case platform::SB_LINEUP:
      PreviewCommand(ScrollCommand::PriorLine, 0);
      break;
    case platform::SB_LINEDOWN:
      PreviewCommand(ScrollCommand::NextLine, 0);
      break;
    case platform::SB_PAGEUP:
    case platform::SB_PAGEDOWN:
      rpPreviewScrollBy(instance, code == platform::SB_PAGEUP ? -page : page);
      if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
      break;
    case platform::SB_TOP:
      PreviewCommand(ScrollCommand::FirstRowFirstColumn, 0);
      break;
    case platform::SB_BOTTOM:
      PreviewCommand(ScrollCommand::LastRowLastColumn, 0);
      break;
    case platform::SB_THUMBTRACK: {
      // The sheet under the thumb, shown from the offset the thumb stands for.
      instance.state2.Set(State2::ThumbTracking);
      if (view.pageHeight <= 0 || instance.pages == nullptr || instance.pages->entries.empty()) break;
      const platform::Hwnd barWindow = instance.control && instance.control->SplitPanes().verticalBar
                                           ? instance.control->SplitPanes().verticalBar
                                           : instance.window;
      const int barCode = barWindow != instance.window ? platform::SB_CTL : platform::SB_VERT;
      platform::ScrollInfo info;
      info.mask = platform::SIF_PAGE;
      const int barPage = platform::GetScrollInfo(barWindow, barCode, info) ? static_cast<int>(info.page) : 0;
      const std::int32_t target = rpScrollPositionFromThumb(position, view.vScrollMax, barPage);
      const std::int32_t columns = std::max<std::int32_t>(view.printColumns, 1);
      const std::int32_t count = instance.pages->PageTotal();
      // A page wider than the paper stands for its parts side by side, one below the other.
      const RPHorzPages across = rpHorzPageCount(instance);
      const std::int32_t wide = across.usableWidth > 0 ? std::max<std::int32_t>(across.pages, 1) : 1;
      const std::int32_t part = target / view.pageHeight;
      const std::int32_t index = std::min(part / wide * columns, count - 1);
      const std::int32_t offset = std::min(target % view.pageHeight, std::max(view.pageHeight - view.clientHeight, 0));
      const std::int32_t previewX = (part % wide) * across.usableWidth;
      // The pages the drag passes, each of them turned: sheets one below the other, a wide page's parts between.
      const auto sheetShown = [&] {
        const std::int32_t shown = std::max(instance.pages->CurrentPage(), 0) / columns * wide;
        return across.usableWidth > 0 ? shown + view.previewScrollX / across.usableWidth : shown;
      };
      const std::int32_t sheetBefore = sheetShown();
      rpPreviewShowPrintedPage(instance, index);
      view.previewScrollX = previewX;
      view.previewScrollY = offset;
      const std::int32_t turned = std::abs(sheetShown() - sheetBefore);
      ShowPreviewPageTip();
      for (std::int32_t k = 0; k < turned && Enabled(instance, SecondMaskBit::VScrolled); ++k) {
        NotifyHost(instance, HostEvent::VScrolled, {rpPixelsToUnitsY(instance, PreviewGlobalPosition())});
        if (!Alive()) return 0;
      }
      if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
      return 0;
    }
    case platform::SB_THUMBPOSITION:
      instance.state2.Clear(State2::ThumbTracking);
      if (instance.scrollTipWindow) {
        const platform::Hwnd tip = instance.scrollTipWindow;
        instance.scrollTipWindow = {};
        platform::DestroyWindow(tip);
      }
      break;
    default:
      break;
  }
  if (!instance.state2.Has(State2::ThumbTracking)) SetPreviewBarPosition();
  // The host hears of every move but those of the thumb, which it heard of while the thumb was dragged.
  if (code != platform::SB_THUMBPOSITION && PreviewGlobalPosition() != before &&
      Enabled(instance, SecondMaskBit::VScrolled)) {
    NotifyHost(instance, HostEvent::VScrolled, {rpPixelsToUnitsY(instance, PreviewGlobalPosition())});
  }
  return 0;
}

}  // namespace rp
