/*
 * Chooses and shows the mouse cursor for a window point, and works out the edit flags of a column.
 * While the mouse is captured, the pointer mode and object kept in the layout state decide alone.
 * Otherwise both are cleared and set again by tests in a fixed order: grid borders, preview
 * margins, row edge, the object hit, its band, and last the control's own pointer. Each outcome
 * passes through Show, which returns the choice. A captured call reads the mode left in the state,
 * so that must be set before the capture.
 */
#include "engine/layout/pointer.h"

#include <memory>
#include <utility>

#include "engine/core/instance.h"
#include "engine/core/library_list.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/hit_test.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "platform/text/utf8_conversion.h"
#include "platform/window/input.h"
#include "platform/window/system_metrics.h"

namespace rp {

namespace {

RPPointerChoice System(platform::SystemCursor cursor) {
  RPPointerChoice choice;
  choice.kind = RPPointerChoice::Kind::System;
  choice.cursor = cursor;
  return choice;
}

// The row-resize cursor of the control.
constexpr platform::SystemCursor kRowResizeCursor = platform::SystemCursor::SizeNS;
// The control's second cursor: dragging a vertical margin line of print preview (modes 11 and 12), as the margin hit
// test shows it.
constexpr platform::SystemCursor kVerticalMarginCursor = platform::SystemCursor::SizeWE;

// The cursor of a cursor file: the file as named or, when that cannot be read, the entry of that name in the
// instance's libraries. Loaded once per instance; a name that gives no cursor is tried again at its next use.
std::shared_ptr<const platform::CursorImage> FileCursor(RPInstance& instance, const std::u16string& name) {
  auto& cursors = rpLayoutState(instance).fileCursors;
  if (const auto found = cursors.find(name); found != cursors.end()) return found->second;
  std::shared_ptr<const platform::CursorImage> cursor = platform::LoadCursorFile(platform::ToUtf8(name));
  if (!cursor && !instance.libraryList.empty()) {
    if (const auto bytes = rpReadLibraryFile(instance.libraryList, name, platform::CursorImage::kMaxFileBytes)) {
      cursor = platform::LoadCursorBytes(bytes->data(), bytes->size());
    }
  }
  if (cursor) cursors.emplace(name, cursor);
  return cursor;
}

// Shows a system cursor, the hyperlink hand or a cursor file. Otherwise, and for a cursor file that gives no
// cursor, the class cursor that WM_SETCURSOR showed before the mouse message stays.
RPPointerChoice Show(RPInstance& instance, RPPointerChoice choice) {
  if (choice.kind == RPPointerChoice::Kind::System || choice.kind == RPPointerChoice::Kind::Hyperlink) {
    platform::SetCursor(choice.cursor);
  } else if (choice.kind == RPPointerChoice::Kind::File) {
    if (std::shared_ptr<const platform::CursorImage> cursor = FileCursor(instance, choice.file)) {
      platform::SetCursor(std::move(cursor));
    } else {
      choice = {};
    }
  }
  return choice;
}

// A column without its part or without a protect expression counts as unprotected; any nonzero
// result protects it. The expression is evaluated again at each call, so the answer can change
// between calls.
bool IsProtected(RPInstance& instance, RPObjectRecord& column) {
  if (column.kind != ObjectKind::Column || column.part == nullptr) return false;
  const AttrRef& protect = column.KindPart<RPColumnPart>().protect;
  return protect != nullptr && rpEvalNumAttr(instance, protect.get()) != 0;
}

std::uint32_t EditWord(RPObjectRecord& column) {
  return column.kind == ObjectKind::Column && column.part != nullptr ? column.KindPart<RPColumnPart>().editStyle : 0;
}

// Goes by the table's current row, not by the row under the mouse or being painted;
// rpColumnEditFlagsAt tests its own row argument instead.
bool InQuerySortRow(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->currentRow == 0 && instance.state2.Has(State2::QuerySort);
}

}  // namespace

// The answer None for Drag, RowResize and the unnamed modes is relied on: rpUpdateMousePointer
// takes it as a sign to go on to its later tests.
platform::SystemCursor rpResizeCursor(PointerMode mode) {
  switch (mode) {
    case PointerMode::TopEdge:
    case PointerMode::BottomEdge:
      return platform::SystemCursor::SizeNS;
    case PointerMode::TopLeft:
    case PointerMode::BottomRight:
      return platform::SystemCursor::SizeNWSE;
    case PointerMode::TopRight:
    case PointerMode::BottomLeft:
      return platform::SystemCursor::SizeNESW;
    case PointerMode::LeftEdge:
    case PointerMode::RightEdge:
      return platform::SystemCursor::SizeWE;
    default:
      return platform::SystemCursor::None;
  }
}

PointerMode rpPointerMode(RPInstance& instance) {
  return static_cast<PointerMode>(rpLayoutState(instance).pointerMode);
}

RPObjectRecord* rpPointerObject(RPInstance& instance) {
  return rpLayoutState(instance).pointerObject;
}

// Mode and object are set as a pair, because a captured Drag takes its cursor from the object. The
// object is kept as a plain pointer, so it must live until it is cleared or replaced.
void rpSetPointerMode(RPInstance& instance, PointerMode mode, RPObjectRecord* object) {
  RPLayoutState& state = rpLayoutState(instance);
  state.pointerMode = static_cast<std::int16_t>(mode);
  state.pointerObject = object;
}

void rpUpdatePointerAtCursor(RPInstance& instance) {
  if (!instance.window) return;
  const platform::Point at = platform::ScreenToClient(instance.window, platform::GetCursorPos());
  const platform::Rect client = platform::GetClientRect(instance.window);
  if (at.x < client.left || at.x >= client.right || at.y < client.top || at.y >= client.bottom) return;
  rpUpdateMousePointer(instance, at.x, at.y);
}

RPPointerChoice rpUpdateMousePointer(RPInstance& instance, int x, int y) {
  RPLayoutState& state = rpLayoutState(instance);
  const auto mode = static_cast<PointerMode>(state.pointerMode);
  // Under capture no hit test runs, so the mode stays the same when the mouse leaves the object or
  // edge it started on; x and y are not read.
  if (instance.state.Has(State::MouseCaptured)) {
    if (mode == PointerMode::RowResize || state.pointerMode == 13 || state.pointerMode == 14) {
      return Show(instance, System(kRowResizeCursor));
    }
    // The object's pointer is evaluated again at each call. A drag without an object matches none
    // of the tests below and keeps the class cursor.
    if (mode == PointerMode::Drag && state.pointerObject != nullptr) {
      return Show(instance, rpEvalMousePointer(instance, state.pointerObject->pointer.get()));
    }
    if (const platform::SystemCursor cursor = rpResizeCursor(mode); cursor != platform::SystemCursor::None) {
      return Show(instance, System(cursor));
    }
    if (state.pointerMode == 11 || state.pointerMode == 12) {
      return Show(instance, System(kVerticalMarginCursor));
    }
    return Show(instance, {});
  }
  // Cleared before the tests below, since the margin test sets the mode itself; clearing later
  // would lose it.
  state.pointerObject = nullptr;
  state.pointerMode = 0;
  // The grid styles' column borders come first.
  if (IsGridStyle(instance.presentationStyle)) {
    if (const platform::SystemCursor border = rpGridHitBorder(instance, x, y); border != platform::SystemCursor::None) {
      return Show(instance, System(border));
    }
  }
  // The print preview's margin markers come next: the hit test sets the margin's pointer mode.
  if (instance.state.Has(State::PrintPreview)) {
    const platform::SystemCursor margin = rpPreviewMarginHitTest(instance, x, y);
    if (margin == platform::SystemCursor::SizeWE || margin == platform::SystemCursor::SizeNS) {
      return Show(instance, System(margin));
    }
  }
  const RPViewOffsets& view = instance.view;
  if (x < 0 || y < 0 || x > view.clientWidth || y > view.clientHeight) return Show(instance, {});
  RPPointerChoice choice;
  bool chosen = false;
  // Without pointer tracking or row resizing no object is looked up, and the choice falls to the
  // control's own pointer.
  if (instance.state.Has(State::PointerTracking) || instance.rowResize != 0) {
    RPHitResult hit;
    const int found = rpHitTest(instance, x, y, hit);
    // The answer -1 stands for a row edge here. With variable detail heights it starts no resize,
    // and the band's or the control's pointer is used.
    if (found == -1 && !rpDetailHasVariableHeight(instance)) {
      state.pointerMode = static_cast<std::int16_t>(PointerMode::RowResize);
      return Show(instance, System(kRowResizeCursor));
    }
    if (found == 1 && hit.object != nullptr) {
      RPObjectRecord& object = *hit.object;
      instance.evaluationRow = std::max(hit.row, 0);
      if (object.flags.Has(ObjectFlag::Resizeable)) {
        const int pane = view.splitX != 0 && x > view.splitX ? 1 : 0;
        const platform::Rect r = rpObjectWindowRect(instance, object, hit.row, pane, hit.sectionTop);
        const int cx = platform::GetSystemMetrics(platform::SM_CXSIZE);
        const int cy = platform::GetSystemMetrics(platform::SM_CYSIZE);
        PointerMode resize = PointerMode::None;
        // Only a point outside the object's rectangle resizes; cx and cy set how far a corner
        // reaches along an edge. With top 50, bottom 150 and cy 22, a point left of the object
        // gives TopLeft at y = 60, LeftEdge at 100 and BottomLeft at 140. The top is tested first,
        // so it wins on an object too low for both corners.
        if (x < r.left) {
          resize = y < r.top + cy      ? PointerMode::TopLeft
                   : y > r.bottom - cy ? PointerMode::BottomLeft
                                       : PointerMode::LeftEdge;
        } else if (x > r.right) {
          resize = y < r.top + cy      ? PointerMode::TopRight
                   : y > r.bottom - cy ? PointerMode::BottomRight
                                       : PointerMode::RightEdge;
        } else if (y < r.top) {
          resize = x < r.left + cx    ? PointerMode::TopLeft
                   : x > r.right - cx ? PointerMode::TopRight
                                      : PointerMode::TopEdge;
        } else if (y > r.bottom) {
          resize = x < r.left + cx    ? PointerMode::BottomLeft
                   : x > r.right - cx ? PointerMode::BottomRight
                                      : PointerMode::BottomEdge;
        }
        if (resize != PointerMode::None) {
          state.pointerMode = static_cast<std::int16_t>(resize);
          choice = System(rpResizeCursor(resize));
          chosen = true;
        }
      }
      if (!chosen) {
        if (object.pointer != nullptr) {
          choice = rpEvalMousePointer(instance, object.pointer.get());
          chosen = true;
        }
        // Moveable sets the drag mode whether or not the object has a pointer. A moveable object
        // without one skips the band's pointer and falls to the control's own.
        if (object.flags.Has(ObjectFlag::Moveable)) {
          state.pointerMode = static_cast<std::int16_t>(PointerMode::Drag);
        } else if (!chosen && hit.band != nullptr && hit.band->pointer != nullptr) {
          choice = rpEvalMousePointer(instance, hit.band->pointer.get());
          chosen = true;
        }
      }
      state.pointerObject = &object;
    } else if (hit.band != nullptr && hit.band->pointer != nullptr) {
      choice = rpEvalMousePointer(instance, hit.band->pointer.get());
      chosen = true;
    }
  }
  if (!chosen) {
    // The control's own pointer is evaluated for the current row, not for the row under the mouse;
    // a negative current row becomes row 0.
    if (instance.table != nullptr) instance.evaluationRow = std::max(instance.table->currentRow, 0);
    choice = rpEvalMousePointer(instance, instance.mousePointer.get());
  }
  return Show(instance, choice);
}

std::uint32_t rpColumnEditFlags(RPInstance& instance, RPObjectRecord* column) {
  if (column == nullptr) return 0;
  // The sort row is tested first, so a protected column in it answers 2 and not 0x8000001.
  if (InQuerySortRow(instance)) return kEditQuerySortRow;
  if (IsProtected(instance, *column)) return kEditProtected;
  return EditWord(*column);
}

// Protection counts here only in query mode with a current column; otherwise the plain edit word
// is returned. With current column 3, row 0 of a query sort gives 2 for column 3 and 0x200000 for
// column 5.
std::uint32_t rpColumnEditFlagsAt(RPInstance& instance, std::int32_t row, std::int16_t columnNumber,
                                  RPObjectRecord& column) {
  if (instance.table == nullptr || instance.table->currentColumn < 0) return EditWord(column);
  if (instance.state.Has(State::QueryMode)) {
    const bool sortRow = row == 0 && instance.state2.Has(State2::QuerySort);
    if (sortRow) return columnNumber == instance.table->currentColumn ? kEditQuerySortRow : kEditQuerySortOther;
    if (IsProtected(instance, column)) return kEditProtected;
  }
  return EditWord(column);
}

// While the current row is the sort row, every column is read-only, whatever its protect
// expression gives.
bool rpColumnIsReadOnly(RPInstance& instance, RPObjectRecord& column) {
  return IsProtected(instance, column) || InQuerySortRow(instance);
}

void RPRecordpane::UpdatePointerAtCursor() {
  rpUpdatePointerAtCursor(instance_);
}

}  // namespace rp
