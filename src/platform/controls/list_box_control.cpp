/*
 * Runs the list box control: ListBoxProc answers a window's messages out of a ListBox state kept
 * for that window, and RegisterListBoxClass ties it to the class name. Adding or removing items
 * and scrolling end in Changed, which clamps the scroll positions, refreshes the bars and asks for
 * a repaint; Paint then draws the rows from the state. Caret moves by key or mouse go through
 * MoveCaret or Toggle, and the parent hears of a new selection through Notify, whereas changes
 * made by LB_ messages stay silent. Single-selection lists use one index, multi-selection ones a
 * flag in each item.
 */
#include "platform/controls/list_box_control.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/owner_draw.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/paint.h"
#include "platform/window/paint_scope.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_order.h"

namespace rp::platform {
namespace {

struct Item {
  std::u16string text;
  LParam data = 0;
  // Read and written for multi-selection lists only; a single-selection list goes by
  // ListBox::selection.
  bool selected = false;
};

// The indices selection, caret and anchor are -1 for none, and inserting or deleting items must
// shift all three so that they stay on the same item.
struct ListBox {
  std::shared_ptr<const Font> font = DefaultControlFont();
  std::vector<Item> items;
  int selection = -1;  // single selection: the selected item
  int caret = -1;      // the item with the focus frame
  int anchor = -1;     // where a Shift range starts
  // The first row shown, counted in items, not pixels; Changed keeps it within range.
  int top = 0;
  int itemHeight = 0;  // 0: the font's height
  int horizontalExtent = 0;
  // Pixels scrolled to the right, at most horizontalExtent less the client width.
  int horizontalPos = 0;
  bool focused = false;
  // True from a button press that took the capture until the button is released or the capture is
  // lost.
  bool tracking = false;
  bool verticalBar = false;  // asked for at creation; the style bit goes while a bar is hidden
  bool horizontalBar = false;
};

ControlStates<ListBox>& ListBoxes() {
  static ControlStates<ListBox> states;
  return states;
}

// Read afresh from the window on each call, so a style changed after creation takes effect at
// once; only the two scroll bar flags are remembered in the state.
std::uint32_t StyleOf(Hwnd hwnd) {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

bool IsMulti(Hwnd hwnd) {
  return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int Count(const ListBox& list) {
  return static_cast<int>(list.items.size());
}

// Takes the wide index so that a wParam can be tested before it is narrowed to int; a wParam of -1
// arrives here as a negative index and is refused.
bool Valid(const ListBox& list, std::intptr_t index) {
  return index >= 0 && index < Count(list);
}

bool OwnerDrawn(Hwnd hwnd) {
  return (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) != 0;
}

// An owner-drawn list without strings keeps the lParam of an added item as its data, in the order given.
bool KeepsData(Hwnd hwnd) {
  return OwnerDrawn(hwnd) && !(StyleOf(hwnd) & LBS_HASSTRINGS);
}

// A window set in the kOwnerDrawTargetProp property receives WM_DRAWITEM in place of the parent.
// WM_MEASUREITEM in WM_CREATE goes to the parent regardless.
Hwnd OwnerDrawTarget(Hwnd hwnd) {
  const std::intptr_t target = GetProp(hwnd, kOwnerDrawTargetProp);
  return target ? Hwnd::FromParam(static_cast<std::uintptr_t>(target)) : GetParent(hwnd);
}

// A height set by the parent or by LB_SETITEMHEIGHT wins over the font's. The result is at least
// 1, which the divisions by it rely on.
int ItemHeight(const ListBox& list) {
  return list.itemHeight > 0 ? list.itemHeight : std::max(1, list.font->Metrics().height);
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6, and the cut seventh row
// does not count. At least 1, so that paging and EnsureVisible still work in a very low window.
int PageRows(Hwnd hwnd, const ListBox& list) {
  return std::max(1, GetClientRect(hwnd).Height() / ItemHeight(list));
}

// Sends the control's id in the low word and the code in the high word of WM_COMMAND, and nothing
// without LBS_NOTIFY. The parent may change or destroy the list while it handles this, so callers
// finish their work on the state first and only return afterwards.
void Notify(Hwnd hwnd, unsigned code) {
  if (!(StyleOf(hwnd) & LBS_NOTIFY)) {
    return;
  }
  if (const Hwnd parent = GetParent(hwnd)) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd)), code),
                static_cast<LParam>(hwnd.ToParam()));
  }
}

void UpdateScrollBars(Hwnd hwnd, const ListBox& list) {
  const bool keep = (StyleOf(hwnd) & LBS_DISABLENOSCROLL) != 0;
  if (list.verticalBar) {
    ScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0);
    info.min = 0;
    // The range is inclusive and the page is taken off its end: 20 items with 6 rows give max 19
    // and page 6, so the bar stops at 14, the same limit that Changed puts on top.
    info.max = std::max(0, Count(list) - 1);
    info.page = static_cast<unsigned>(PageRows(hwnd, list));
    info.pos = list.top;
    SetScrollInfo(hwnd, SB_VERT, info);
  }
  if (list.horizontalBar) {
    ScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0);
    info.min = 0;
    info.max = std::max(0, list.horizontalExtent - 1);
    info.page = static_cast<unsigned>(std::max(1, GetClientRect(hwnd).Width()));
    info.pos = list.horizontalPos;
    SetScrollInfo(hwnd, SB_HORZ, info);
  }
}

// Brings the scroll positions back into range after anything that alters the items, the row
// height, the extent or the window's size. Callers may therefore store an out-of-range position
// first and leave the clamping to this. The clamp has to come before UpdateScrollBars, which
// reports the positions to the bars.
void Changed(Hwnd hwnd, ListBox& list) {
  const int maxTop = std::max(0, Count(list) - PageRows(hwnd, list));
  list.top = std::clamp(list.top, 0, maxTop);
  const int maxPos = std::max(0, list.horizontalExtent - GetClientRect(hwnd).Width());
  list.horizontalPos = std::clamp(list.horizontalPos, 0, maxPos);
  UpdateScrollBars(hwnd, list);
  InvalidateRect(hwnd, nullptr, true);
}

// Without LBS_NOINTEGRALHEIGHT, setting a font makes a list as high as a whole number of its rows, so that no row
// shows cut at its foot.
void FitWholeRows(Hwnd hwnd, const ListBox& list) {
  if (StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT) {
    return;
  }
  const int height = GetClientRect(hwnd).Height();
  const int row = ItemHeight(list);
  // With a client height of 100 and rows of 16, 100 % 16 = 4 pixels are left over, and the window
  // becomes 4 lower. A list no higher than one row is left alone, so the height never shrinks to
  // 0.
  const int extra = height % row;
  if (height <= row || extra == 0) {
    return;
  }
  // The surplus is measured in the client area but taken off the whole window's height, as
  // SetWindowPos wants the outer size; borders keep their share.
  const Rect r = GetWindowRect(hwnd);
  SetWindowPos(hwnd, Hwnd(), 0, 0, r.Width(), r.Height() - extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetTop(Hwnd hwnd, ListBox& list, int top) {
  list.top = top;
  Changed(hwnd, list);
}

// Scrolls by the least that brings the whole row into view, and not at all when it is there
// already. An invalid index is ignored.
void EnsureVisible(Hwnd hwnd, ListBox& list, int index) {
  if (!Valid(list, index)) {
    return;
  }
  const int rows = PageRows(hwnd, list);
  if (index < list.top) {
    SetTop(hwnd, list, index);
  } else if (index >= list.top + rows) {
    // Puts the item on the last whole row: with 6 rows, index 8 gives a top of 3, which shows
    // items 3 to 8.
    SetTop(hwnd, list, index - rows + 1);
  }
}

// The index must be valid: the multi-selection branch uses it unchecked.
bool IsSelected(Hwnd hwnd, const ListBox& list, int index) {
  return IsMulti(hwnd) ? list.items[static_cast<std::size_t>(index)].selected : index == list.selection;
}

// Selects `index` alone (none for -1). Answers whether the selection changed.
bool SelectOnly(Hwnd hwnd, ListBox& list, int index) {
  bool changed = false;
  if (IsMulti(hwnd)) {
    for (int i = 0; i < Count(list); ++i) {
      Item& item = list.items[static_cast<std::size_t>(i)];
      const bool want = i == index;
      changed |= item.selected != want;
      item.selected = want;
    }
  } else {
    changed = list.selection != index;
    list.selection = index;
  }
  InvalidateRect(hwnd, nullptr, true);
  return changed;
}

// Sets the flags of both ends and all between, in either order, and clips the range to the items
// there are. It neither repaints nor reports a change, so callers do that themselves.
void SelectRange(ListBox& list, int from, int to, bool selected) {
  if (from > to) {
    std::swap(from, to);
  }
  for (int i = std::max(0, from); i <= to && i < Count(list); ++i) {
    list.items[static_cast<std::size_t>(i)].selected = selected;
  }
}

// An index below 0 or past the end appends. Returns the index the item really got, which callers
// need to set its data.
int InsertAt(Hwnd hwnd, ListBox& list, int index, std::u16string text) {
  if (index < 0 || index > Count(list)) {
    index = Count(list);
  }
  list.items.insert(list.items.begin() + index, Item{std::move(text)});
  // An item at or after the new one moves down by one: a selection of 3 becomes 4 when something
  // is inserted at 3. An index of -1 is below any insertion point and stays -1.
  if (list.selection >= index) {
    ++list.selection;
  }
  if (list.caret >= index) {
    ++list.caret;
  }
  if (list.anchor >= index) {
    ++list.anchor;
  }
  Changed(hwnd, list);
  return index;
}

// Uses upper_bound, so a text equal to existing ones goes after them and equal items keep the
// order in which they were added. The binary search presumes that the items already lie in this
// folded order.
int SortedPosition(const ListBox& list, std::u16string_view text) {
  const auto at =
      std::upper_bound(list.items.begin(), list.items.end(), text, [](std::u16string_view t, const Item& i) {
        return runtime::CompareLinguistic(runtime::shFoldText(t), runtime::shFoldText(i.text)) < 0;
      });
  return static_cast<int>(at - list.items.begin());
}

// A null lParam counts as an empty text. The view points into the sender's memory, so whatever is
// kept must be copied out of it.
std::u16string_view TextParam(LParam lParam) {
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  return text ? std::u16string_view(text) : std::u16string_view();
}

// The first item from after `start` (wrapping) whose text begins with `text`, or equals it; case ignored.
LResult Find(const ListBox& list, std::intptr_t start, std::u16string_view text, bool exact) {
  const int count = Count(list);
  if (count == 0) {
    return LB_ERR;
  }
  // The search begins after start and tests start itself last: with 5 items and a start of 3 the
  // order is 4, 0, 1, 2, 3. For the last item first equals count, which the modulo below turns
  // into 0. A start out of range begins at item 0.
  const int first = (start < 0 || start >= count) ? 0 : static_cast<int>(start) + 1;
  for (int step = 0; step < count; ++step) {
    const int i = (first + step) % count;
    const std::u16string& candidate = list.items[static_cast<std::size_t>(i)].text;
    const bool hit = exact ? runtime::shEqualsNoCase(candidate, text) : runtime::shStartsWithNoCase(candidate, text);
    if (hit) {
      return i;
    }
  }
  return LB_ERR;
}

// The point is clamped vertically into the client area, so the nearest row is answered even for a
// point outside, with `outside` telling the difference. Below the last item it gives that item,
// and for an empty list -1, both as outside.
int ItemFromPoint(Hwnd hwnd, const ListBox& list, Point p, bool& outside) {
  const Rect client = GetClientRect(hwnd);
  outside = !client.Contains(p);
  const int row = (std::clamp(p.y, 0, std::max(0, client.Height() - 1))) / ItemHeight(list);
  int index = list.top + row;
  if (index >= Count(list)) {
    outside = true;
    index = Count(list) - 1;
  }
  return index;
}

// The user moves the caret to `index`: the selection follows as the style says. Answers whether it changed.
bool MoveCaret(Hwnd hwnd, ListBox& list, int index, bool shift, bool control) {
  if (Count(list) == 0) {
    return false;
  }
  // Callers pass targets beyond either end, such as a page past the last item, and rely on this
  // clamp.
  index = std::clamp(index, 0, Count(list) - 1);
  const std::uint32_t style = StyleOf(hwnd);
  bool changed = false;
  if (style & LBS_EXTENDEDSEL) {
    if (shift) {
      // The old flags are kept because the range is rebuilt from nothing, and only a comparison
      // can tell whether the selection differs. With the anchor at 2 and items 2 to 5 selected, a
      // move to 3 leaves 2 and 3. The anchor stays, so that the next Shift move starts from the
      // same end.
      std::vector<bool> before;
      for (const Item& item : list.items) {
        before.push_back(item.selected);
      }
      if (list.anchor < 0) {
        list.anchor = index;
      }
      for (Item& item : list.items) {
        item.selected = false;
      }
      SelectRange(list, list.anchor, index, true);
      for (int i = 0; i < Count(list); ++i) {
        changed |= before[static_cast<std::size_t>(i)] != list.items[static_cast<std::size_t>(i)].selected;
      }
    } else if (!control) {
      changed = SelectOnly(hwnd, list, index);
      list.anchor = index;
    }
  } else if (!(style & LBS_MULTIPLESEL)) {
    changed = SelectOnly(hwnd, list, index);
    list.anchor = index;
  }
  list.caret = index;
  EnsureVisible(hwnd, list, index);
  InvalidateRect(hwnd, nullptr, true);
  return changed;
}

// Flips the item's own flag, so it serves multi-selection lists only; callers test the style
// first. The item also becomes the start of the next Shift range.
void Toggle(Hwnd hwnd, ListBox& list, int index) {
  if (!Valid(list, index)) {
    return;
  }
  Item& item = list.items[static_cast<std::size_t>(index)];
  item.selected = !item.selected;
  list.caret = list.anchor = index;
  InvalidateRect(hwnd, nullptr, true);
}

void Paint(Hwnd hwnd, ListBox& list) {
  const PaintScope scope(hwnd);
  DeviceContext* dc = scope.dc();
  if (!dc) {
    return;
  }
  const Rect client = GetClientRect(hwnd);
  dc->SetTextColour(GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  dc->SetBackgroundColour(GetSysColor(COLOR_WINDOW));
  const Hwnd parent = GetParent(hwnd);
  if (parent) {
    // The parent may set its own colours on the device context here, which is why the default ones
    // are set before and the results read back after. Its handler may also destroy the window,
    // hence the check.
    SendMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WParam>(dc), static_cast<LParam>(hwnd.ToParam()));
    if (!IsWindow(hwnd)) {
      return;
    }
  }
  // Kept apart from the device context, as the loop below changes its text colour for selected
  // rows and needs the normal one again.
  const Colour text = dc->TextColour();
  dc->FillSolidRect(client, ResolveColour(dc->BackgroundColour()));
  dc->SelectFont(list.font);
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  const int height = ItemHeight(list);
  const bool enabled = IsWindowEnabled(hwnd);
  const unsigned flags = draw_text::kSingleLine | draw_text::kVCenter | draw_text::kNoPrefix |
                         ((StyleOf(hwnd) & LBS_USETABSTOPS) ? draw_text::kExpandTabs : 0);
  const bool ownerDrawn = OwnerDrawn(hwnd);
  // The loop goes on to the client's bottom, so it also draws a last row that is partly cut off.
  // The count is read again each time round, since a WM_DRAWITEM handler can change the items.
  for (int i = list.top, y = 0; i < Count(list) && y < client.bottom; ++i, y += height) {
    const Rect row{0, y, client.right, y + height};
    const bool selected = IsSelected(hwnd, list, i);
    if (ownerDrawn) {
      DRAWITEMSTRUCT draw{ODT_LISTBOX,
                          static_cast<unsigned>(GetDlgCtrlID(hwnd)),
                          i,
                          ODA_DRAWENTIRE,
                          (selected ? ODS_SELECTED : 0u) | (enabled ? 0u : ODS_DISABLED) |
                              (list.focused && i == list.caret ? ODS_FOCUS : 0u),
                          hwnd,
                          dc,
                          row,
                          list.items[static_cast<std::size_t>(i)].data};
      // Saving and restoring around the message keeps one row's fonts, colours and clipping from
      // reaching the next.
      const int itemSaved = dc->Save();
      SendMessage(OwnerDrawTarget(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LParam>(&draw));
      if (!IsWindow(hwnd)) {
        break;
      }
      dc->Restore(itemSaved);
      continue;
    }
    if (selected && enabled) {
      dc->FillSolidRect(row, GetSysColor(COLOR_HIGHLIGHT));
    }
    dc->SetTextColour(selected && enabled ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    // Only the text moves with the horizontal scroll; the highlight and the focus frame span the
    // client width. With a client width of 100, an extent of 300 and a position of 50, the text
    // runs from -48 to 250.
    Rect r{2 - list.horizontalPos, y, std::max(client.right, list.horizontalExtent) - list.horizontalPos, y + height};
    dc->DrawText(list.items[static_cast<std::size_t>(i)].text, r, flags);
    if (list.focused && i == list.caret) {
      dc->DrawFocusRect(row);
    }
  }
  // An empty list has no caret item, so the frame goes where its first row would be to show that
  // it has the focus.
  if (list.focused && Count(list) == 0) {
    dc->DrawFocusRect({0, 0, client.right, height});
  }
}

// Moves top in items or horizontalPos in pixels, through the one reference `pos`. Results beyond
// the range are allowed, as Changed clamps them at the end.
void Scroll(Hwnd hwnd, ListBox& list, int bar, unsigned code) {
  const bool vertical = bar == SB_VERT;
  const int line = vertical ? 1 : std::max(1, list.font->Metrics().averageCharWidth);
  // A vertical page is one row less than what is shown, so that one row stays in view as a guide:
  // 6 rows scroll by 5.
  const int page = vertical ? std::max(1, PageRows(hwnd, list) - 1) : std::max(1, GetClientRect(hwnd).Width());
  int& pos = vertical ? list.top : list.horizontalPos;
  ScrollInfo info;
  info.mask = SIF_TRACKPOS;
  switch (code) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_TOP:
      pos = 0;
      break;
    case SB_BOTTOM:
      // Deliberately past the last position; with 20 items and 6 rows, Changed turns 20 into 14.
      pos = vertical ? Count(list) : list.horizontalExtent;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      if (GetScrollInfo(hwnd, bar, info)) {
        pos = info.trackPos;
      }
      break;
    default:
      return;
  }
  Changed(hwnd, list);
}

LResult ListBoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  // This shared pointer holds the state for the whole call. Messages sent from here can destroy
  // the window, and `list` must stay valid until the call returns.
  const std::shared_ptr<ListBox> state =
      ListBoxes().ForMessage(hwnd, message, [] { return std::make_shared<ListBox>(); });
  if (!state) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ListBox& list = *state;
  const bool multi = IsMulti(hwnd);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      list.verticalBar = (create->style & WS_VSCROLL) != 0;
      list.horizontalBar = (create->style & WS_HSCROLL) != 0;
      if (create->style & LBS_OWNERDRAWFIXED) {
        // The structure goes out filled with the font's height, so a parent that leaves it
        // untouched gets that. The answer is stored in itemHeight, and a later WM_SETFONT then no
        // longer changes the row height.
        MEASUREITEMSTRUCT measure{ODT_LISTBOX,
                                  static_cast<unsigned>(GetDlgCtrlID(hwnd)),
                                  0,
                                  static_cast<unsigned>(std::max(0, create->cx)),
                                  static_cast<unsigned>(ItemHeight(list)),
                                  0};
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LParam>(&measure));
        if (!IsWindow(hwnd)) {
          return -1;
        }
        if (measure.itemHeight > 0 && measure.itemHeight < 256) {
          list.itemHeight = static_cast<int>(measure.itemHeight);
        }
      }
      UpdateScrollBars(hwnd, list);
      return 0;
    }
    case WM_SETFONT:
      list.font = FontOfSetFont(wParam);
      // Resizing comes first, so that Changed works out the rows from the final height.
      FitWholeRows(hwnd, list);
      Changed(hwnd, list);
      return 0;
    case WM_GETFONT:
      // The pointer is lent: the state goes on owning the font, and another WM_SETFONT may end it.
      return reinterpret_cast<LResult>(list.font.get());
    case WM_SIZE:
      Changed(hwnd, list);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog's keyboard handling to leave arrow keys and characters to the list.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      list.focused = message == WM_SETFOCUS;
      // On gaining the focus a caret is chosen if there is none, so that the focus frame has an
      // item to show on: the selected one, or else the first.
      if (list.focused && list.caret < 0 && Count(list) > 0) {
        list.caret = std::max(0, list.selection);
      }
      InvalidateRect(hwnd, nullptr, true);
      Notify(hwnd, list.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased; Paint fills the whole client area itself, and erasing
      // before that would only flicker.
      return 1;
    case WM_PAINT:
      Paint(hwnd, list);
      return 0;

    case LB_ADDSTRING: {
      // This test must come before TextParam: in such a list lParam is plain data and must not be
      // read as a pointer to text.
      if (KeepsData(hwnd)) {
        const int at = InsertAt(hwnd, list, Count(list), u"");
        list.items[static_cast<std::size_t>(at)].data = lParam;
        return at;
      }
      const std::u16string_view text = TextParam(lParam);
      const int at = (StyleOf(hwnd) & LBS_SORT) ? SortedPosition(list, text) : Count(list);
      return InsertAt(hwnd, list, at, std::u16string(text));
    }
    case LB_INSERTSTRING: {
      const auto index = static_cast<std::intptr_t>(wParam);
      // An index equal to the count is allowed and appends, as does -1, which InsertAt turns into
      // the end. LBS_SORT has no say here.
      if (index != -1 && (index < 0 || index > Count(list))) {
        return LB_ERR;
      }
      if (KeepsData(hwnd)) {
        const int at = InsertAt(hwnd, list, static_cast<int>(index), u"");
        list.items[static_cast<std::size_t>(at)].data = lParam;
        return at;
      }
      return InsertAt(hwnd, list, static_cast<int>(index), std::u16string(TextParam(lParam)));
    }
    case LB_DELETESTRING: {
      const auto index = static_cast<std::intptr_t>(wParam);
      if (!Valid(list, index)) {
        return LB_ERR;
      }
      const int i = static_cast<int>(index);
      list.items.erase(list.items.begin() + i);
      // Deleting item 2 turns a caret of 4 into 3, and a caret of 2 into none.
      for (int* at : {&list.selection, &list.caret, &list.anchor}) {
        if (*at == i) {
          *at = -1;
        } else if (*at > i) {
          --*at;
        }
      }
      Changed(hwnd, list);
      return Count(list);
    }
    case LB_RESETCONTENT:
      list.items.clear();
      list.selection = list.caret = list.anchor = -1;
      list.top = 0;
      Changed(hwnd, list);
      return 0;
    case LB_GETCOUNT:
      return Count(list);
    case LB_GETTEXTLEN:
      return Valid(list, static_cast<std::intptr_t>(wParam)) ? static_cast<LResult>(list.items[wParam].text.size())
                                                             : LB_ERR;
    case LB_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!Valid(list, static_cast<std::intptr_t>(wParam)) || !buffer) {
        return LB_ERR;
      }
      const std::u16string& text = list.items[wParam].text;
      // No buffer size comes with the message: the sender must provide LB_GETTEXTLEN plus one
      // units, the last for the terminator written below.
      std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
      buffer[text.size()] = 0;
      return static_cast<LResult>(text.size());
    }
    case LB_GETITEMDATA:
      return Valid(list, static_cast<std::intptr_t>(wParam)) ? list.items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(list, static_cast<std::intptr_t>(wParam))) {
        return LB_ERR;
      }
      list.items[wParam].data = lParam;
      return LB_OKAY;
    case LB_SETCURSEL: {
      const auto index = static_cast<std::intptr_t>(wParam);
      if (multi) {
        return LB_ERR;
      }
      // An invalid index, -1 included, clears the selection and still answers LB_ERR, so that
      // result does not mean that nothing happened.
      SelectOnly(hwnd, list, Valid(list, index) ? static_cast<int>(index) : -1);
      if (!Valid(list, index)) {
        return LB_ERR;
      }
      list.caret = list.anchor = static_cast<int>(index);
      EnsureVisible(hwnd, list, list.caret);
      return static_cast<LResult>(index);
    }
    case LB_GETCURSEL:
      // A multi-selection list has no single selected item and answers with its caret.
      return multi ? (list.caret >= 0 ? list.caret : LB_ERR) : (list.selection >= 0 ? list.selection : LB_ERR);
    case LB_SETSEL: {
      if (!multi) {
        return LB_ERR;
      }
      // An lParam of -1 means all items; the caret and the anchor then stay where they are.
      if (lParam == -1) {
        SelectRange(list, 0, Count(list) - 1, wParam != 0);
      } else if (Valid(list, lParam)) {
        list.items[static_cast<std::size_t>(lParam)].selected = wParam != 0;
        list.caret = list.anchor = static_cast<int>(lParam);
      } else {
        return LB_ERR;
      }
      InvalidateRect(hwnd, nullptr, true);
      return LB_OKAY;
    }
    case LB_SELITEMRANGE:
      if (!multi) {
        return LB_ERR;
      }
      SelectRange(list, static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam))),
                  static_cast<int>(HiWord(static_cast<std::uintptr_t>(lParam))), wParam != 0);
      InvalidateRect(hwnd, nullptr, true);
      return LB_OKAY;
    case LB_SELITEMRANGEEX: {
      if (!multi) {
        return LB_ERR;
      }
      const auto first = static_cast<int>(wParam), last = static_cast<int>(lParam);
      // The order of the ends carries the meaning: 2 and 5 select items 2 to 5, while 5 and 2
      // deselect the same items.
      SelectRange(list, first, last, first <= last);
      InvalidateRect(hwnd, nullptr, true);
      return LB_OKAY;
    }
    case LB_GETSEL:
      return Valid(list, static_cast<std::intptr_t>(wParam))
                 ? (IsSelected(hwnd, list, static_cast<int>(wParam)) ? 1 : 0)
                 : LB_ERR;
    case LB_GETSELCOUNT: {
      if (!multi) {
        return LB_ERR;
      }
      return std::count_if(list.items.begin(), list.items.end(), [](const Item& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      auto* out = reinterpret_cast<int*>(lParam);
      if (!multi || !out) {
        return LB_ERR;
      }
      int n = 0;
      // wParam is the room in the sender's array, so the walk ends once that many indices are
      // written, even if more items are selected.
      for (int i = 0; i < Count(list) && n < static_cast<int>(wParam); ++i) {
        if (list.items[static_cast<std::size_t>(i)].selected) {
          out[n++] = i;
        }
      }
      return n;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(list, static_cast<std::intptr_t>(wParam), TextParam(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (multi) {
        return LB_ERR;
      }
      const LResult found = Find(list, static_cast<std::intptr_t>(wParam), TextParam(lParam), false);
      if (found != LB_ERR) {
        SelectOnly(hwnd, list, static_cast<int>(found));
        list.caret = list.anchor = static_cast<int>(found);
        EnsureVisible(hwnd, list, list.caret);
      }
      return found;
    }
    case LB_GETTOPINDEX:
      return list.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even for an empty list. A valid index near the end may still give a
      // smaller top: with 20 items and 6 rows, 18 becomes 14.
      if (!Valid(list, static_cast<std::intptr_t>(wParam)) && wParam != 0) {
        return LB_ERR;
      }
      SetTop(hwnd, list, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_GETHORIZONTALEXTENT:
      return list.horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
      list.horizontalExtent = static_cast<int>(wParam);
      Changed(hwnd, list);
      return 0;
    case LB_GETITEMRECT: {
      auto* r = reinterpret_cast<Rect*>(lParam);
      if (!r || (!Valid(list, static_cast<std::intptr_t>(wParam)) && !(wParam == 0 && Count(list) == 0))) {
        return LB_ERR;
      }
      // Relative to the first row shown: with a top of 3 and rows of 16, item 5 starts at 32 and
      // item 1 at -32, above the client area.
      const int y = (static_cast<int>(wParam) - list.top) * ItemHeight(list);
      *r = {0, y, GetClientRect(hwnd).right, y + ItemHeight(list)};
      return 1;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeight(list);
    case LB_SETITEMHEIGHT:
      // Accepts 1 to 255, the same range as WM_CREATE takes from the parent, and applies to all
      // rows whatever wParam says.
      if (LoWord(static_cast<std::uintptr_t>(lParam)) == 0 || LoWord(static_cast<std::uintptr_t>(lParam)) > 255) {
        return LB_ERR;
      }
      list.itemHeight = static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam)));
      Changed(hwnd, list);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return list.caret;
    case LB_SETCARETINDEX:
      if (!Valid(list, static_cast<std::intptr_t>(wParam))) {
        return LB_ERR;
      }
      list.caret = static_cast<int>(wParam);
      EnsureVisible(hwnd, list, list.caret);
      InvalidateRect(hwnd, nullptr, true);
      return LB_OKAY;
    case LB_GETANCHORINDEX:
      return list.anchor;
    case LB_SETANCHORINDEX:
      if (!Valid(list, static_cast<std::intptr_t>(wParam))) {
        return LB_ERR;
      }
      list.anchor = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      const int index = ItemFromPoint(hwnd, list, PointFromLParam(lParam), outside);
      // The index goes in the low word and the outside flag in the high word; an empty list
      // answers index 0 with the flag set.
      return static_cast<LResult>(MakeWParam(static_cast<unsigned>(std::max(0, index)), outside ? 1 : 0));
    }

    case WM_KEYDOWN: {
      if (Count(list) == 0) {
        return 0;
      }
      const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
      const int caret = std::max(0, list.caret);
      const int page = std::max(1, PageRows(hwnd, list) - 1);
      // A single-selection list without a selection takes the caret item first.
      const bool none = list.caret < 0 || (!multi && list.selection < 0);
      int target = -1;
      switch (wParam) {
        case VK_UP:
          // Without a selection the first arrow press takes the caret item itself, so Down in a
          // fresh list selects item 0 and not item 1.
          target = none ? caret : caret - 1;
          break;
        case VK_DOWN:
          target = none ? caret : caret + 1;
          break;
        case VK_PRIOR:
          target = caret - page;
          break;
        case VK_NEXT:
          target = caret + page;
          break;
        case VK_HOME:
          target = 0;
          break;
        case VK_END:
          target = Count(list) - 1;
          break;
        case VK_SPACE:
          if ((StyleOf(hwnd) & LBS_MULTIPLESEL) || ((StyleOf(hwnd) & LBS_EXTENDEDSEL) && control)) {
            Toggle(hwnd, list, caret);
            Notify(hwnd, LBN_SELCHANGE);
          }
          return 0;
        default:
          return 0;
      }
      if (MoveCaret(hwnd, list, target, shift, control)) {
        Notify(hwnd, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_CHAR: {
      const auto key = static_cast<char16_t>(wParam);
      // Control characters and the space are no search text; Space is handled in WM_KEYDOWN.
      if (key <= u' ' || Count(list) == 0) {
        return 0;
      }
      // Searching from after the caret lets repeated presses of one letter step through the items
      // that begin with it, wrapping at the end.
      const LResult found = Find(list, list.caret, std::u16string_view(&key, 1), false);
      if (found != LB_ERR && MoveCaret(hwnd, list, static_cast<int>(found), false, false)) {
        Notify(hwnd, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) {
        // Taking the focus sends messages whose handlers may destroy the window, so it is checked
        // before going on.
        SetFocus(hwnd);
        if (!IsWindow(hwnd)) {
          return 0;
        }
      }
      bool outside = false;
      const int index = ItemFromPoint(hwnd, list, PointFromLParam(lParam), outside);
      if (outside || index < 0) {
        return 0;
      }
      const std::uint32_t style = StyleOf(hwnd);
      bool changed = false;
      if ((style & LBS_MULTIPLESEL) || ((style & LBS_EXTENDEDSEL) && (wParam & MK_CONTROL))) {
        Toggle(hwnd, list, index);
        changed = true;
      } else {
        changed = MoveCaret(hwnd, list, index, (wParam & MK_SHIFT) != 0, false);
        // Only presses that select through MoveCaret start a drag; after a toggle, moving the
        // mouse changes nothing.
        list.tracking = true;
        SetCapture(hwnd);
      }
      if (changed) {
        Notify(hwnd, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (list.tracking) {
        bool outside = false;
        const Point p = PointFromLParam(lParam);
        const int rows = PageRows(hwnd, list);
        int index = ItemFromPoint(hwnd, list, p, outside);
        if (p.y < 0) {
          // A pointer above the list scrolls up one row for each mouse message; the branch below
          // does the same downwards. At the top this gives -1, which the test below drops.
          index = list.top - 1;
        } else if (p.y >= rows * ItemHeight(list) && list.top + rows < Count(list)) {
          index = list.top + rows;
        }
        if (index >= 0 && index != list.caret &&
            MoveCaret(hwnd, list, index, (StyleOf(hwnd) & LBS_EXTENDEDSEL) != 0, false)) {
          Notify(hwnd, LBN_SELCHANGE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (list.tracking) {
        // Cleared before the release, so that a WM_CAPTURECHANGED caused by it finds nothing left
        // to do.
        list.tracking = false;
        if (message == WM_LBUTTONUP) {
          ReleaseCapture();
        }
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      bool outside = false;
      ItemFromPoint(hwnd, list, PointFromLParam(lParam), outside);
      if (!outside) {
        Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The high word is signed: turning the wheel away from the user is positive and lowers top,
      // which scrolls up.
      const int notches = static_cast<std::int16_t>(HiWord(wParam)) / WHEEL_DELTA;
      SetTop(hwnd, list, list.top - notches * kWheelScrollLines);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A non-zero lParam names a separate scroll bar control; only the list's own bars scroll it.
      if (lParam == 0) {
        Scroll(hwnd, list, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LoWord(wParam));
      }
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterListBoxClass() {
  WindowClass windowClass{std::u16string(kListBoxClassName), ListBoxProc};
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and the parent no LBN_DBLCLK.
  windowClass.style = CS_DBLCLKS;
  windowClass.background = kSystemColourFlag | COLOR_WINDOW;
  return RegisterControlClass(windowClass);
}

// Asks for the length, then for the text. The messages are parameters, so other controls with such
// a pair can be read in the same way. A failure of either gives an empty string.
std::u16string ItemTextOf(Hwnd control, unsigned lengthMessage, unsigned textMessage, int index) {
  const LResult length = SendMessage(control, lengthMessage, static_cast<WParam>(index));
  if (length < 0) {
    return {};
  }
  // One unit more than the length, for the terminator that the text message writes; the resize
  // below cuts it off again.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LResult copied =
      SendMessage(control, textMessage, static_cast<WParam>(index), reinterpret_cast<LParam>(text.data()));
  text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
  return text;
}

std::u16string ListBoxText(Hwnd list, int index) {
  return ItemTextOf(list, LB_GETTEXTLEN, LB_GETTEXT, index);
}

}  // namespace rp::platform
