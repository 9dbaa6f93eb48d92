/*
 * Keeps the items of an icon list and draws them in cells that fill rows from left to right. Cell
 * positions are not stored: painting, hit testing and scrolling each work them out anew from the
 * client size, the font and the normal image list, so a change to one of these needs no relayout
 * but must be followed by UpdateScrollBar, which puts the first row shown back in range. Clicks
 * and arrow keys go through Choose, which changes states one item at a time with SetState.
 * SetState notifies the parent at once, and the parent may destroy the window in its handler, so
 * callers stop when it answers false.
 */
#include "platform/controls/list_view_control.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/image_list.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/paint_scope.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

// The state holds LVIS_ bits and is changed through SetState once the item is in the list, except
// where an insertion takes a bit away from the others. The param is the caller's own value, handed
// back in LVN_ITEMCHANGED.
struct Item {
  std::u16string text;
  int image = -1;
  unsigned state = 0;
  LParam param = 0;
};

struct ListView {
  std::shared_ptr<const Font> font = DefaultControlFont();
  std::vector<Item> items;
  const ImageList* images = nullptr;  // the normal list; the caller keeps it
  const ImageList* smallImages = nullptr;
  const ImageList* stateImages = nullptr;
  Colour background = kNoColour;  // kNoColour: the window colour
  Colour textColour = kNoColour;
  Colour textBackground = kNoColour;
  // Counted in rows, not pixels or items, so it depends on the number of columns: a resize can
  // leave it past the end until UpdateScrollBar clamps it.
  int top = 0;  // the first row shown
  bool focused = false;
};

ControlStates<ListView>& ListViews() {
  static ControlStates<ListView> states;
  return states;
}

std::uint32_t StyleOf(Hwnd hwnd) {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

int Count(const ListView& view) {
  return static_cast<int>(view.items.size());
}

// A cell: the picture centred at its top, two lines of text under it.
Size CellSize(const ListView& view) {
  // Without a normal image list a 32 by 32 picture is assumed, so the cells keep a usable size.
  // With a line height of 13 that gives max(32 + 43, 48) = 75 wide and 32 + 8 + 26 + 4 = 70 high.
  // Paint relies on the same parts: 4 pixels above the picture, 4 between it and the text, then
  // two lines.
  const int icon = view.images ? view.images->Width() : 32;
  const int iconHeight = view.images ? view.images->Height() : 32;
  return {std::max(icon + 43, 48), iconHeight + 8 + 2 * std::max(1, view.font->Metrics().height) + 4};
}

// Never less than 1, even for a client narrower than a cell, because the callers divide by it. A
// client 320 wide with cells of 75 has 4 columns and an unused strip of 20 pixels at the right.
int Columns(Hwnd hwnd, const ListView& view) {
  return std::max(1, GetClientRect(hwnd).Width() / CellSize(view).cx);
}

// Rounds up so that a partly filled last row counts: 10 items in 4 columns give (10 + 3) / 4 = 3
// rows. An empty list gives 0.
int Rows(Hwnd hwnd, const ListView& view) {
  const int columns = Columns(hwnd, view);
  return (Count(view) + columns - 1) / columns;
}

// Counts whole rows, so a row cut off at the bottom edge is not taken as visible and EnsureVisible
// scrolls until it fits. A client 150 high with cells of 70 shows 2.
int VisibleRows(Hwnd hwnd, const ListView& view) {
  return std::max(1, GetClientRect(hwnd).Height() / CellSize(view).cy);
}

// In client coordinates, with scrolling already applied: with 4 columns of 75 and top at 1, item 5
// is in column 1 of row 1 and starts at (75, 0). Rows above the first one shown get negative y
// values.
Rect CellRect(Hwnd hwnd, const ListView& view, int index) {
  const Size cell = CellSize(view);
  const int columns = Columns(hwnd, view);
  const int x = (index % columns) * cell.cx;
  const int y = (index / columns - view.top) * cell.cy;
  return {x, y, x + cell.cx, y + cell.cy};
}

// The reverse of CellRect: with cells of 75 by 70, 4 columns and top at 1, the point (80, 10)
// gives row 1, column 1 and so item 5. Answers -1 where there is no item.
int ItemAt(Hwnd hwnd, const ListView& view, Point p) {
  const Size cell = CellSize(view);
  // Integer division rounds toward zero, so without this test a point just left of or above the
  // client would count as column or row 0.
  if (p.x < 0 || p.y < 0) {
    return -1;
  }
  const int column = p.x / cell.cx;
  // The strip right of the last column belongs to no item; without this test it would give the
  // first item of the next row.
  if (column >= Columns(hwnd, view)) {
    return -1;
  }
  const int index = (p.y / cell.cy + view.top) * Columns(hwnd, view) + column;
  return index < Count(view) ? index : -1;
}

// To be called after anything that changes the number of rows or columns or the cell size. It
// corrects top even when no scroll bar is set, as CellRect and ItemAt use top in any case.
void UpdateScrollBar(Hwnd hwnd, ListView& view) {
  const int rows = Rows(hwnd, view);
  const int visible = VisibleRows(hwnd, view);
  view.top = std::clamp(view.top, 0, std::max(0, rows - visible));
  if (StyleOf(hwnd) & WS_VSCROLL || rows > visible) {
    // The range ends at the last row and the page is the rows in view, so the furthest position is
    // range end - page + 1. With 3 rows and 2 visible that is 2 - 2 + 1 = 1, the same limit as the
    // clamp above.
    ScrollInfo info{SIF_RANGE | SIF_PAGE | SIF_POS, 0,        std::max(0, rows - 1),
                    static_cast<unsigned>(visible), view.top, 0};
    SetScrollInfo(hwnd, SB_VERT, info, true);
  }
}

// Scrolls as little as possible: a row above the view becomes the first, one below it the last.
// With 2 rows visible and top at 0, row 5 sets top to 5 - 2 + 1 = 4, which shows rows 4 and 5. An
// index out of range is ignored.
void EnsureVisible(Hwnd hwnd, ListView& view, int index) {
  if (index < 0 || index >= Count(view)) {
    return;
  }
  const int row = index / Columns(hwnd, view);
  const int visible = VisibleRows(hwnd, view);
  if (row < view.top) {
    view.top = row;
  } else if (row >= view.top + visible) {
    view.top = row - visible + 1;
  }
  UpdateScrollBar(hwnd, view);
  InvalidateRect(hwnd, nullptr, true);
}

// Sets the bits of `mask` of item `index` to `state` and tells the parent of a change; answers false when the
// view did not survive the notification.
bool SetState(Hwnd hwnd, ListView& view, int index, unsigned state, unsigned mask) {
  // The index must be valid here. The reference must not be used after the SendMessage below,
  // since the parent may insert or delete items while it handles the notification.
  Item& item = view.items[static_cast<std::size_t>(index)];
  const unsigned old = item.state;
  // Bits outside the mask stay as they were: an item with state 3 (focused and selected), given
  // state 0 and mask LVIS_SELECTED, ends with 1 and keeps the focus. An unchanged result sends
  // nothing.
  const unsigned now = (old & ~mask) | (state & mask);
  if (now == old) {
    return true;
  }
  item.state = now;
  InvalidateRect(hwnd, nullptr, true);
  NMLISTVIEW notify;
  notify.hdr = {hwnd, static_cast<std::uintptr_t>(GetDlgCtrlID(hwnd)), LVN_ITEMCHANGED};
  notify.iItem = index;
  notify.uNewState = now;
  notify.uOldState = old;
  notify.uChanged = LVIF_STATE;
  notify.lParam = item.param;
  if (const Hwnd parent = GetParent(hwnd)) {
    SendMessage(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LParam>(&notify));
  }
  // False tells the caller to touch neither the window nor the remaining items.
  return IsWindow(hwnd);
}

// Moves the focus to `index` and, in a single-selection view or without `add`, the selection with it.
void Choose(Hwnd hwnd, ListView& view, int index) {
  const std::shared_ptr<ListView> keep = ListViews().Find(hwnd);
  // The other items give up their bits first, so the parent never hears of two chosen items at
  // once. The count is read again on each pass, and the index tested again after the loop, because
  // a notification may have changed the list.
  for (int i = 0; i < Count(view); ++i) {
    if (i != index && !SetState(hwnd, view, i, 0, LVIS_SELECTED | LVIS_FOCUSED)) {
      return;
    }
  }
  if (index >= 0 && index < Count(view) &&
      SetState(hwnd, view, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) {
    EnsureVisible(hwnd, view, index);
  }
}

int Focused(const ListView& view) {
  for (int i = 0; i < Count(view); ++i) {
    if (view.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) {
      return i;
    }
  }
  return -1;
}

// Looks the system colour up at each call, so an item colour left at kNoColour follows a later
// change of the system colours.
Colour Resolved(Colour colour, int system) {
  return colour == kNoColour ? GetSysColor(system) : colour;
}

void Paint(Hwnd hwnd, ListView& view) {
  const PaintScope scope(hwnd);
  DeviceContext* dc = scope.dc();
  if (!dc) {
    return;
  }
  const Rect client = GetClientRect(hwnd);
  const bool enabled = IsWindowEnabled(hwnd);
  dc->FillSolidRect(client, enabled ? Resolved(view.background, COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
  dc->SelectFont(view.font);
  // Without the focus the selection is hidden unless LVS_SHOWSELALWAYS is set; it is then drawn in
  // the button colours below and the picture is not shaded.
  const bool showSelection = view.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS);
  const int lineHeight = std::max(1, view.font->Metrics().height);
  for (int i = 0; i < Count(view); ++i) {
    const Rect cell = CellRect(hwnd, view, i);
    if (cell.bottom <= client.top || cell.top >= client.bottom) {
      continue;
    }
    const Item& item = view.items[static_cast<std::size_t>(i)];
    const bool selected = (item.state & LVIS_SELECTED) && showSelection && enabled;
    const int iconWidth = view.images ? view.images->Width() : 32;
    const int iconHeight = view.images ? view.images->Height() : 32;
    if (view.images) {
      view.images->Draw(item.image, *dc, {cell.left + (cell.Width() - iconWidth) / 2, cell.top + 4},
                        selected && view.focused);
    }
    // The text: as wide as it needs (up to the cell), two lines at most, centred under the picture.
    Rect text{cell.left + 2, cell.top + 4 + iconHeight + 4, cell.right - 2, cell.top + 4 + iconHeight + 4};
    Rect measure = text;
    dc->DrawText(item.text, measure,
                 draw_text::kCenter | draw_text::kWordBreak | draw_text::kNoPrefix | draw_text::kCalcRect);
    // The measured width plus 4 pixels makes the highlight fit the text rather than fill the cell.
    // In a cell of 75 the text area is 71; a text of 40 gets a width of 44 and starts (75 - 44) /
    // 2 = 15 pixels in. The height is cut at two lines.
    const int width = std::min(text.Width(), measure.Width() + 4);
    text.left = cell.left + (cell.Width() - width) / 2;
    text.right = text.left + width;
    text.bottom = text.top + std::min(measure.Height(), 2 * lineHeight);
    Colour ink = enabled ? Resolved(view.textColour, COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    if (selected) {
      dc->FillSolidRect(text, GetSysColor(view.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      ink = GetSysColor(view.focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    } else if (view.textBackground != kNoColour) {
      dc->FillSolidRect(text, view.textBackground);
    }
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextColour(ink);
    // DrawText gets a copy of the rectangle, so that the focus rectangle below still has the
    // bounds of the highlight.
    Rect inner = text;
    dc->DrawText(item.text, inner,
                 draw_text::kCenter | draw_text::kWordBreak | draw_text::kNoPrefix | draw_text::kEndEllipsis);
    if (view.focused && (item.state & LVIS_FOCUSED)) {
      dc->DrawFocusRect(text);
    }
  }
}

// The new top may be negative or past the end at first; UpdateScrollBar brings it back in range.
// Codes not named here leave the view as it is, without a repaint.
void Scroll(Hwnd hwnd, ListView& view, unsigned code, int thumb) {
  const int visible = VisibleRows(hwnd, view);
  int top = view.top;
  switch (code) {
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= visible;
      break;
    case SB_PAGEDOWN:
      top += visible;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      top = thumb;
      break;
    default:
      return;
  }
  view.top = top;
  UpdateScrollBar(hwnd, view);
  InvalidateRect(hwnd, nullptr, true);
}

LResult GetItem(const ListView& view, LVITEM* out) {
  if (!out || out->iItem < 0 || out->iItem >= Count(view)) {
    return 0;
  }
  const Item& item = view.items[static_cast<std::size_t>(out->iItem)];
  if (out->mask & LVIF_TEXT && out->pszText && out->cchTextMax > 0) {
    // One unit is kept for the terminator: a buffer of 10 receives at most 9 units and a 0, and a
    // buffer of 1 just the 0. A longer text is cut without an error.
    const std::size_t n = std::min<std::size_t>(item.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
    std::copy_n(item.text.data(), n, out->pszText);
    out->pszText[n] = 0;
  }
  if (out->mask & LVIF_IMAGE) {
    out->iImage = item.image;
  }
  if (out->mask & LVIF_PARAM) {
    out->lParam = item.param;
  }
  if (out->mask & LVIF_STATE) {
    out->state = item.state & out->stateMask;
  }
  return 1;
}

// Copies the fields that the mask names and leaves the rest alone. The state is left to the
// callers, because an insertion stores it silently while LVM_SETITEMW must go through SetState to
// notify the parent.
void TakeFields(Item& item, const LVITEM& in) {
  if (in.mask & LVIF_TEXT) {
    item.text = in.pszText ? std::u16string(in.pszText) : std::u16string();
  }
  if (in.mask & LVIF_IMAGE) {
    item.image = in.iImage;
  }
  if (in.mask & LVIF_PARAM) {
    item.param = in.lParam;
  }
}

LResult ListViewProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  // This shared pointer keeps the view alive for the whole message, even when a notification sent
  // on the way destroys the window.
  const std::shared_ptr<ListView> state =
      ListViews().ForMessage(hwnd, message, [] { return std::make_shared<ListView>(); });
  if (!state) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ListView& view = *state;
  switch (message) {
    case WM_SETFONT:
      // The line height is part of the cell height, so a new font changes how many rows fit.
      view.font = FontOfSetFont(wParam);
      UpdateScrollBar(hwnd, view);
      if (lParam) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LResult>(view.font.get());
    case WM_SIZE:
      UpdateScrollBar(hwnd, view);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      view.focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself; erasing it first would only add flicker.
      return 1;
    case WM_PAINT:
      Paint(hwnd, view);
      return 0;
    case WM_VSCROLL:
      Scroll(hwnd, view, LoWord(wParam), static_cast<int>(HiWord(wParam)));
      return 0;
    case WM_MOUSEWHEEL:
      // The sign of the wheel's movement alone counts: each message scrolls one row.
      Scroll(hwnd, view, static_cast<std::int16_t>(HiWord(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // Taking the focus sends messages that can lead to the window being destroyed.
        if (!IsWindow(hwnd)) {
          return 0;
        }
      }
      // A click beside the items keeps the selection.
      const int index = ItemAt(hwnd, view, PointFromLParam(lParam));
      if (index >= 0) {
        Choose(hwnd, view, index);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const int count = Count(view);
      if (count == 0) {
        return 0;
      }
      const int columns = Columns(hwnd, view);
      const int focused = Focused(view);
      int next = focused;
      switch (wParam) {
        case VK_LEFT:
          next = focused - 1;
          break;
        case VK_RIGHT:
          next = focused + 1;
          break;
        case VK_UP:
          next = focused - columns;
          break;
        case VK_DOWN:
          next = focused + columns;
          break;
        case VK_HOME:
          next = 0;
          break;
        case VK_END:
          next = count - 1;
          break;
        default:
          return 0;
      }
      // With no focused item the first navigation key goes to item 0, whichever key it is, End
      // included.
      if (focused < 0) {
        next = 0;
      }
      // A move outside the list is dropped, not clamped: with 10 items in 4 columns, Down from
      // item 7 would reach 11, so the focus stays. Left and Right run on across row ends, from
      // item 3 to item 4 for example.
      if (next >= 0 && next < count && next != focused) {
        Choose(hwnd, view, next);
      }
      return 0;
    }

    case LVM_SETIMAGELIST: {
      const ImageList* images = reinterpret_cast<const ImageList*>(lParam);
      const ImageList** slot = wParam == LVSIL_NORMAL  ? &view.images
                               : wParam == LVSIL_SMALL ? &view.smallImages
                               : wParam == LVSIL_STATE ? &view.stateImages
                                                       : nullptr;
      if (!slot) {
        return 0;
      }
      // The caller owns both lists and gets the old one back. A normal list of another picture
      // size changes the cell size, hence the scroll bar update.
      const ImageList* previous = *slot;
      *slot = images;
      UpdateScrollBar(hwnd, view);
      InvalidateRect(hwnd, nullptr, true);
      return reinterpret_cast<LResult>(previous);
    }
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LResult>(wParam == LVSIL_NORMAL  ? view.images
                                       : wParam == LVSIL_SMALL ? view.smallImages
                                       : wParam == LVSIL_STATE ? view.stateImages
                                                               : nullptr);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
      (message == LVM_SETBKCOLOR     ? view.background
       : message == LVM_SETTEXTCOLOR ? view.textColour
                                     : view.textBackground) = static_cast<Colour>(lParam);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    case LVM_GETITEMCOUNT:
      return Count(view);
    case LVM_INSERTITEMW: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      if (!in || in->iItem < 0) {
        return -1;
      }
      Item item;
      TakeFields(item, *in);
      if (in->mask & LVIF_STATE) {
        item.state = in->state & in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED);
      }
      // An index past the end appends: 99 in a list of 3 items becomes 3. The answer is the index
      // really used.
      const int at = std::min(in->iItem, Count(view));
      // The new item takes over the selection (in a single-selection view) and the focus (in any
      // view). This is done before the insertion, so that the loops do not clear the new item, and
      // without notifying the parent.
      if ((item.state & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL)) {
        for (Item& other : view.items) {
          other.state &= ~LVIS_SELECTED;
        }
      }
      if (item.state & LVIS_FOCUSED) {
        for (Item& other : view.items) {
          other.state &= ~LVIS_FOCUSED;
        }
      }
      view.items.insert(view.items.begin() + at, std::move(item));
      UpdateScrollBar(hwnd, view);
      InvalidateRect(hwnd, nullptr, true);
      return at;
    }
    case LVM_SETITEMW: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      if (!in || in->iItem < 0 || in->iItem >= Count(view)) {
        return 0;
      }
      // The fields are stored before the state changes, so that the notification already carries
      // the new param.
      TakeFields(view.items[static_cast<std::size_t>(in->iItem)], *in);
      InvalidateRect(hwnd, nullptr, true);
      if (in->mask & LVIF_STATE) {
        SetState(hwnd, view, in->iItem, in->state, in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
      }
      return 1;
    }
    case LVM_GETITEMW:
      return GetItem(view, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMSTATE: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      const auto index = static_cast<std::intptr_t>(wParam);
      if (!in || index < -1 || index >= Count(view)) {
        return 0;
      }
      const unsigned mask = in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED);
      // An index of -1 runs over all items; any other runs once. The tests below look for bits
      // being turned on, so clearing a bit does not touch other items.
      for (int i = index < 0 ? 0 : static_cast<int>(index); i < (index < 0 ? Count(view) : index + 1); ++i) {
        // A single-selection view gives up its other selection, and one item has the focus.
        if ((StyleOf(hwnd) & LVS_SINGLESEL) && (mask & in->state & LVIS_SELECTED)) {
          for (int j = 0; j < Count(view); ++j) {
            if (j != i && !SetState(hwnd, view, j, 0, LVIS_SELECTED)) {
              return 0;
            }
          }
        }
        if (mask & in->state & LVIS_FOCUSED) {
          for (int j = 0; j < Count(view); ++j) {
            if (j != i && !SetState(hwnd, view, j, 0, LVIS_FOCUSED)) {
              return 0;
            }
          }
        }
        if (!SetState(hwnd, view, i, in->state, mask)) {
          return 0;
        }
      }
      return 1;
    }
    case LVM_GETITEMSTATE: {
      const auto index = static_cast<std::intptr_t>(wParam);
      return index >= 0 && index < Count(view)
                 ? view.items[static_cast<std::size_t>(index)].state & static_cast<unsigned>(lParam)
                 : 0;
    }
    case LVM_GETNEXTITEM: {
      const auto start = static_cast<std::intptr_t>(wParam);
      const unsigned flags = LoWord(static_cast<std::uintptr_t>(lParam));
      // The search begins after the start item, so -1 covers the whole list and passing each
      // answer back walks through the matches: with items 1 and 4 selected, LVNI_SELECTED gives 1,
      // 4 and then -1. With both flags an item must satisfy both; LVNI_ALL accepts any item.
      for (int i = static_cast<int>(std::max<std::intptr_t>(start + 1, 0)); i < Count(view); ++i) {
        const unsigned s = view.items[static_cast<std::size_t>(i)].state;
        if ((!(flags & LVNI_SELECTED) || (s & LVIS_SELECTED)) && (!(flags & LVNI_FOCUSED) || (s & LVIS_FOCUSED))) {
          return i;
        }
      }
      return -1;
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(lParam);
      const auto index = static_cast<std::intptr_t>(wParam);
      if (!r || index < 0 || index >= Count(view)) {
        return 0;
      }
      *r = CellRect(hwnd, view, static_cast<int>(index));
      return 1;
    }
    case LVM_ENSUREVISIBLE:
      EnsureVisible(hwnd, view, static_cast<int>(static_cast<std::intptr_t>(wParam)));
      return 1;
    case LVM_DELETEITEM: {
      const auto index = static_cast<std::intptr_t>(wParam);
      if (index < 0 || index >= Count(view)) {
        return 0;
      }
      // The item's state goes with it and no neighbour inherits it: once the focused item is
      // deleted, Focused answers -1 until another item is chosen.
      view.items.erase(view.items.begin() + index);
      UpdateScrollBar(hwnd, view);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    }
    case LVM_DELETEALLITEMS:
      view.items.clear();
      view.top = 0;
      UpdateScrollBar(hwnd, view);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterListViewClass() {
  WindowClass windowClass{std::u16string(kListViewClassName), ListViewProc};
  // With this style a quick second press arrives as WM_LBUTTONDBLCLK, which the procedure treats
  // like a first press.
  windowClass.style = CS_DBLCLKS;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
