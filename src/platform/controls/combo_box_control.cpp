/*
 * Builds a combo box out of a field and a real list box that holds the items and the current
 * selection; CB_ messages about items are translated and passed to that list. Kinds with an
 * editable field add an edit child, whose procedure is wrapped so that item-choosing keys reach
 * ComboBoxProc. While the list is down the combo box holds the mouse capture and maps each point
 * into the list itself. User changes run through SelectionMade, which compares the list's
 * selection with the last one reported, and DropDown and CloseUp frame the open period. Parent
 * handlers run in the middle of these steps and may destroy the window.
 */
#include "platform/controls/combo_box_control.h"

#include <algorithm>
#include <memory>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/list_box_control.h"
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

namespace rp::platform {
namespace {

struct ComboBox {
  std::shared_ptr<const Font> font = DefaultControlFont();
  Hwnd list;                 // the items live in the list, a pop-up shown while dropped down (a child: CBS_SIMPLE)
  Hwnd edit;                 // the field of CBS_SIMPLE and CBS_DROPDOWN
  bool settingEdit = false;  // the edit's text changes for a selection, not for the user
  int droppedHeight = 0;     // the height given at creation: field and list together
  // CB_SETDROPPEDWIDTH's value; the list is still made at least as wide as the field.
  int droppedWidth = 0;
  int itemHeight = 0;  // an owner-drawn list's, as its parent measured it; 0: the font's height
  bool dropped = false;
  // With an edit this stands for the edit's focus, and it stays true while a simple combo box's
  // list briefly holds it.
  bool focused = false;
  bool openingClick = false;  // the button press that dropped the list is still held
  int selectionAtDrop = -1;
  int notifiedSelection = -1;  // what the parent last heard through CBN_SELCHANGE
};

ControlStates<ComboBox>& ComboBoxes() {
  static ControlStates<ComboBox> states;
  return states;
}

// The parent's handler runs before this returns and may destroy the combo box, so a caller with
// more to do on the window has to test IsWindow first.
void Notify(Hwnd hwnd, unsigned code) {
  if (const Hwnd parent = GetParent(hwnd)) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd)), code),
                static_cast<LParam>(hwnd.ToParam()));
  }
}

// At least 1 whatever the font reports, since the page size in WM_KEYDOWN divides by it. A height
// measured by the parent wins over the font, so a later WM_SETFONT does not change it.
int ItemHeight(const ComboBox& combo) {
  return combo.itemHeight > 0 ? combo.itemHeight : std::max(1, combo.font->Metrics().height);
}

int FieldHeight(const ComboBox& combo) {
  return ItemHeight(combo) + 6;
}

int Selection(const ComboBox& combo) {
  return static_cast<int>(SendMessage(combo.list, LB_GETCURSEL));
}

int Count(const ComboBox& combo) {
  return static_cast<int>(SendMessage(combo.list, LB_GETCOUNT));
}

constexpr int kEditId = 1001, kListId = 1000;

std::uint32_t Kind(Hwnd hwnd) {
  return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE)) & 0x3;
}

// Capped at half the width, so that a very narrow combo box keeps some room for its text.
int ButtonWidth(Hwnd hwnd, const Rect& client) {
  return Kind(hwnd) == CBS_SIMPLE ? 0 : std::min(GetSystemMetrics(SM_CXVSCROLL), client.Width() / 2);
}

// The edit shows the selected item's text, as if typed.
void ShowSelectionInEdit(ComboBox& combo) {
  if (!combo.edit) {
    return;
  }
  const int selection = Selection(combo);
  // Without a selection the edit keeps its text, which may be something typed that matches no
  // item.
  if (selection < 0) {
    return;
  }
  // SetWindowText makes the edit send EN_CHANGE during the call. Unless the flag is up, WM_COMMAND
  // would take that for typing, search the list again and perhaps land on an earlier item that
  // begins with the same text.
  combo.settingEdit = true;
  SetWindowText(combo.edit, ListBoxText(combo.list, selection));
  SendMessage(combo.edit, EM_SETSEL, 0, -1);
  combo.settingEdit = false;
}

// Keeps the field one line high; the height asked for at creation stays the dropped height. A simple combo box
// keeps its height: its list lies under the field.
void FitField(Hwnd hwnd, const ComboBox& combo) {
  const int fieldHeight = FieldHeight(combo);
  if (combo.edit) {
    const Rect client = GetClientRect(hwnd);
    // The edit sits 3 pixels in from the field's edges, which is where the 6 in FieldHeight goes:
    // the edit ends up one item high.
    SetWindowPos(combo.edit, Hwnd(), 3, 3, std::max(0, client.Width() - 6 - ButtonWidth(hwnd, client)),
                 std::max(1, fieldHeight - 6), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (Kind(hwnd) == CBS_SIMPLE) {
    const Rect client = GetClientRect(hwnd);
    SetWindowPos(combo.list, Hwnd(), 0, fieldHeight, client.Width(), std::max(1, client.Height() - fieldHeight),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const Rect r = GetWindowRect(hwnd);
  // Resizing sends WM_SIZE, which calls FitField again when there is an edit; the second pass
  // finds the height right and stops here.
  if (r.Height() != FieldHeight(combo)) {
    SetWindowPos(hwnd, Hwnd(), 0, 0, r.Width(), FieldHeight(combo), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Tells the parent of a selection the user made, once per change.
void SelectionMade(Hwnd hwnd, ComboBox& combo) {
  // notifiedSelection is set before the parent is told, so a handler that causes another call here
  // does not get the same change twice. Moving from item 2 to 3 reports once; a further call with
  // 3 still selected does nothing.
  const int now = Selection(combo);
  if (now != combo.notifiedSelection) {
    combo.notifiedSelection = now;
    ShowSelectionInEdit(combo);
    InvalidateRect(hwnd, nullptr, true);
    Notify(hwnd, CBN_SELCHANGE);
  }
}

Rect DroppedRect(Hwnd hwnd, const ComboBox& combo) {
  const Rect field = GetWindowRect(hwnd);
  const int rows = std::max(1, Count(combo));
  // The height given at creation covers the field too, so the list gets the rest, but no less than
  // one row. With rows of 16, a field of 22 and a dropped height of 120, the room is 98: 3 items
  // need 3 * 16 + 2 = 50 and get that, 10 items would need 162 and get 98.
  const int room = std::max(ItemHeight(combo), combo.droppedHeight - FieldHeight(combo));
  const int height = std::min(room, rows * ItemHeight(combo) + 2);
  const int width = std::max(field.Width(), combo.droppedWidth);
  const Rect work = GetWorkArea();
  int top = field.bottom;
  // The list goes above the field if it does not fit below and does fit above; if neither side has
  // room it stays below.
  if (top + height > work.bottom && field.top - height >= work.top) {
    top = field.top - height;
  }
  const int left = std::clamp(field.left, work.left, std::max(work.left, work.right - width));
  return {left, top, left + width, top + height};
}

void DropDown(Hwnd hwnd, ComboBox& combo) {
  if (combo.dropped || !IsWindowEnabled(hwnd) || Kind(hwnd) == CBS_SIMPLE) {
    return;
  }
  // Sent before the list is measured, so that a parent which fills the list in its handler gets a
  // height for the new items. The same handler may destroy the window, hence the test after it.
  Notify(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) {
    return;
  }
  combo.dropped = true;
  combo.selectionAtDrop = Selection(combo);
  const Rect r = DroppedRect(hwnd, combo);
  SetWindowPos(combo.list, Hwnd(), r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  const int selection = Selection(combo);
  if (selection >= 0) {
    SendMessage(combo.list, LB_SETCURSEL, static_cast<WParam>(selection));
  }
  // With the capture, mouse messages over the list or anywhere else come to the combo box in its
  // own client coordinates, which lets a press outside close the list.
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, true);
}

// Closes the list and keeps its selection (take) or puts back the one from before the drop. Mouse
// moves select silently, so a drag from item 2 to 5 is reported here. Arrow keys report at once:
// after 2 to 3, Escape puts 2 back and sends a second CBN_SELCHANGE. CBN_SELENDOK or
// CBN_SELENDCANCEL follows, then CBN_CLOSEUP.
void CloseUp(Hwnd hwnd, ComboBox& combo, bool take) {
  if (!combo.dropped) {
    return;
  }
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, whose handler
  // would otherwise call CloseUp again and cancel a selection that is being taken.
  combo.dropped = false;
  combo.openingClick = false;
  ShowWindow(combo.list, SW_HIDE);
  if (GetCapture() == hwnd) {
    ReleaseCapture();
  }
  if (!take) {
    SendMessage(combo.list, LB_SETCURSEL, static_cast<WParam>(combo.selectionAtDrop));
  }
  InvalidateRect(hwnd, nullptr, true);
  SelectionMade(hwnd, combo);
  if (!IsWindow(hwnd)) {
    return;
  }
  Notify(hwnd, take ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (IsWindow(hwnd)) {
    Notify(hwnd, CBN_CLOSEUP);
  }
}

// The user moves the selection to `index` (clamped); answers whether it moved.
void MoveSelection(Hwnd hwnd, ComboBox& combo, int index) {
  const int count = Count(combo);
  if (count == 0) {
    return;
  }
  // Stepping past either end thus stays on the first or last item, and callers need not check
  // their index.
  index = std::clamp(index, 0, count - 1);
  SendMessage(combo.list, LB_SETCURSEL, static_cast<WParam>(index));
  SelectionMade(hwnd, combo);
}

// The drop-down button: lighter while the list is down, framed, with its arrow.
void PaintButton(DeviceContext& dc, const Rect& button, const Brush& frame, bool dropped, bool enabled) {
  dc.FillSolidRect(button, GetSysColor(dropped ? COLOR_3DLIGHT : COLOR_BTNFACE));
  dc.FrameRect(button, frame);
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  dc.SelectPen(Pen{PenStyle::Null, 0, kNoColour});
  dc.SelectBrush(Brush{BrushStyle::Solid, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT)});
  dc.Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
}

void Paint(Hwnd hwnd, ComboBox& combo) {
  PaintScope scope(hwnd);
  DeviceContext* dc = scope.dc();
  if (!dc) {
    return;
  }
  const Rect client = GetClientRect(hwnd);
  const bool enabled = IsWindowEnabled(hwnd);
  const Brush shadow{BrushStyle::Solid, GetSysColor(COLOR_BTNSHADOW)};
  dc->FillSolidRect(client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  if (combo.edit) {
    // The edit paints the field's text; a simple combo box has no button.
    const Rect field{client.left, client.top, client.right, std::min(client.bottom, FieldHeight(combo))};
    dc->FrameRect(field, shadow);
    const int buttonWidth = ButtonWidth(hwnd, field);
    if (buttonWidth > 0) {
      const Rect button{field.right - 1 - buttonWidth, field.top + 1, field.right - 1, field.bottom - 1};
      PaintButton(*dc, button, shadow, combo.dropped, enabled);
    }
    return;
  }
  dc->FrameRect(client, shadow);
  const int buttonWidth = std::min(GetSystemMetrics(SM_CXVSCROLL), client.Width() / 2);
  const Rect button{client.right - 1 - buttonWidth, client.top + 1, client.right - 1, client.bottom - 1};
  PaintButton(*dc, button, shadow, combo.dropped, enabled);
  Rect field{client.left + 2, client.top + 2, button.left - 1, client.bottom - 2};
  const bool highlight = combo.focused && !combo.dropped && enabled;
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & CBS_OWNERDRAWFIXED) {
    const int selection = Selection(combo);
    // The parent draws the selected item into the field through the same message as the list's
    // rows; ODS_COMBOBOXEDIT lets it tell the two apart. With no selection the item number is -1
    // and the item data 0.
    DRAWITEMSTRUCT draw{ODT_COMBOBOX,
                        static_cast<unsigned>(GetDlgCtrlID(hwnd)),
                        selection,
                        ODA_DRAWENTIRE,
                        ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED),
                        hwnd,
                        dc,
                        field,
                        selection >= 0 ? SendMessage(combo.list, LB_GETITEMDATA, static_cast<WParam>(selection)) : 0};
    SendMessage(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LParam>(&draw));
    if (!IsWindow(hwnd)) {
      scope.LeaveState();
    }
    return;
  }
  if (highlight) {
    dc->FillSolidRect(field, GetSysColor(COLOR_HIGHLIGHT));
  }
  const int selection = Selection(combo);
  if (selection >= 0) {
    dc->SelectFont(combo.font);
    dc->SetBackgroundMode(BackgroundMode::Transparent);
    dc->SetTextColour(GetSysColor(!enabled ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect text{field.left + 1, field.top, field.right - 1, field.bottom};
    dc->DrawText(ListBoxText(combo.list, selection), text,
                 draw_text::kSingleLine | draw_text::kVCenter | draw_text::kNoPrefix | draw_text::kEndEllipsis);
  }
  if (highlight) {
    dc->DrawFocusRect(field);
  }
}

// The message of the list that a CB_ message stands for; 0 for none.
unsigned ListMessage(unsigned message) {
  switch (message) {
    case CB_ADDSTRING:
      return LB_ADDSTRING;
    case CB_DELETESTRING:
      return LB_DELETESTRING;
    case CB_GETCOUNT:
      return LB_GETCOUNT;
    case CB_GETCURSEL:
      return LB_GETCURSEL;
    case CB_GETLBTEXT:
      return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
      return LB_GETTEXTLEN;
    case CB_INSERTSTRING:
      return LB_INSERTSTRING;
    case CB_RESETCONTENT:
      return LB_RESETCONTENT;
    case CB_FINDSTRING:
      return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
      return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING:
      return LB_SELECTSTRING;
    case CB_SETCURSEL:
      return LB_SETCURSEL;
    case CB_GETITEMDATA:
      return LB_GETITEMDATA;
    case CB_SETITEMDATA:
      return LB_SETITEMDATA;
    case CB_GETTOPINDEX:
      return LB_GETTOPINDEX;
    case CB_SETTOPINDEX:
      return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT:
      return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT:
      return LB_SETHORIZONTALEXTENT;
    default:
      return 0;
  }
}

// The point arrives relative to the combo box, because of the capture, and is mapped to the list's
// client area; the list's border therefore counts as outside.
bool InList(Hwnd hwnd, const ComboBox& combo, LParam lParam, Point& inList) {
  inList = MapWindowPoint(hwnd, combo.list, PointFromLParam(lParam));
  return GetClientRect(combo.list).Contains(inList);
}

// Where the mouse at `lParam` lies over the dropped list: outside it, in it over no item, or on an item, which it
// then selects.
enum class ListPoint { Outside, NoItem, Item };
ListPoint SelectItemUnder(Hwnd hwnd, ComboBox& combo, LParam lParam) {
  Point inList;
  if (!InList(hwnd, combo, lParam, inList)) return ListPoint::Outside;
  const auto answer = static_cast<std::uintptr_t>(SendMessage(combo.list, LB_ITEMFROMPOINT, 0, PointToLParam(inList)));
  if (HiWord(answer) != 0) return ListPoint::NoItem;
  // Selects without telling the parent, so sweeping the mouse over ten items sends nothing until
  // CloseUp compares the result. LB_ITEMFROMPOINT gives the item in the low word and a non-zero
  // high word when the point is on none.
  SendMessage(combo.list, LB_SETCURSEL, LoWord(answer));
  return ListPoint::Item;
}

LResult ComboBoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  // Held for the whole message, so combo stays valid even when a parent's handler destroys the
  // window; later steps then need IsWindow just for the window itself.
  const std::shared_ptr<ComboBox> state =
      ComboBoxes().ForMessage(hwnd, message, [] { return std::make_shared<ComboBox>(); });
  if (!state) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ComboBox& combo = *state;
  if (message == WM_DRAWITEM && lParam) {
    // The owner-drawn list's items go to the parent as the combo box's own.
    const unsigned id = static_cast<unsigned>(GetDlgCtrlID(hwnd));
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    draw->CtlType = ODT_COMBOBOX;
    draw->CtlID = id;
    draw->hwndItem = hwnd;
    return SendMessage(GetParent(hwnd), message, id, lParam);
  }
  if (const unsigned listMessage = ListMessage(message)) {
    const LResult answer = SendMessage(combo.list, listMessage, wParam, lParam);
    // A selection set by the program counts as already known to the parent, so no CBN_SELCHANGE
    // follows from it later. Emptying the list or deleting an item leaves the edit's text alone.
    if (message == CB_SETCURSEL || message == CB_SELECTSTRING || message == CB_RESETCONTENT ||
        message == CB_DELETESTRING) {
      combo.notifiedSelection = Selection(combo);
      if (message != CB_RESETCONTENT && message != CB_DELETESTRING) {
        ShowSelectionInEdit(combo);
      }
      InvalidateRect(hwnd, nullptr, true);
    }
    return answer;
  }
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      // Kept before FitField shrinks the window: a drop-down created 200 high with a 16-pixel font
      // becomes a field of 22, and the list may use the other 178.
      combo.droppedHeight = create->cy;
      const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
      // The scroll bars asked for belong to the dropped list, not to the field.
      const bool simple = (style & 0x3) == CBS_SIMPLE;
      // A simple combo box gets a visible child list that takes its own clicks and reports them
      // through LBS_NOTIFY. The others get a hidden pop-up that must not activate; it needs no
      // notifications, as the combo box handles the mouse for it.
      combo.list =
          CreateWindowEx(simple ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kListBoxClassName, u"",
                         (simple ? WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT : WS_POPUP) | WS_BORDER |
                             (style & (WS_VSCROLL | WS_HSCROLL)) | ((style & CBS_SORT) ? LBS_SORT : 0) |

                             ((style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0),
                         0, 0, create->cx, std::max(1, create->cy), hwnd, simple ? kListId : 0);
      if (!combo.list) {
        return -1;
      }
      if (style & CBS_OWNERDRAWFIXED) {
        // The list paints through the combo box, which measures its items itself.
        SetProp(combo.list, kOwnerDrawTargetProp, static_cast<std::intptr_t>(hwnd.ToParam()));
        SetWindowLongPtr(combo.list, GWL_STYLE,
                         GetWindowLongPtr(combo.list, GWL_STYLE) | LBS_OWNERDRAWFIXED |
                             ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0));
        MEASUREITEMSTRUCT measure{ODT_COMBOBOX,
                                  static_cast<unsigned>(GetDlgCtrlID(hwnd)),
                                  0,
                                  static_cast<unsigned>(std::max(0, create->cx)),
                                  static_cast<unsigned>(ItemHeight(combo)),
                                  0};
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LParam>(&measure));
        if (!IsWindow(hwnd)) {
          return -1;
        }
        // The parent starts from the font's height and may change it. Values from 1 to 255 are
        // accepted and passed to the list, so that the rows and the sizes computed here agree;
        // with 0 or 300 the font's height stays in use.
        if (measure.itemHeight > 0 && measure.itemHeight < 256) {
          combo.itemHeight = static_cast<int>(measure.itemHeight);
          SendMessage(combo.list, LB_SETITEMHEIGHT, 0, combo.itemHeight);
        }
      }
      if (style & (WS_VSCROLL | WS_HSCROLL)) {
        ShowScrollBar(hwnd, SB_BOTH, false);
      }
      if ((style & 0x3) == CBS_SIMPLE || (style & 0x3) == CBS_DROPDOWN) {
        combo.edit = CreateWindowEx(0, u"edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 1, 1, hwnd, kEditId);
        if (!combo.edit) {
          return -1;
        }
        // The keys that choose items reach the combo box from its edit.
        WindowProc editProc = GetWindowProc(combo.edit);
        // The wrapper holds the edit's former procedure and the combo box's handle by value. Left,
        // Right, Home and End are not passed on, since the edit needs them for its caret.
        SetWindowProc(combo.edit, [hwnd, editProc](Hwnd edit, unsigned m, WParam w, LParam l) -> LResult {
          const bool choosing = (m == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT ||
                                                     w == VK_F4 || w == VK_RETURN || w == VK_ESCAPE)) ||
                                (m == WM_SYSKEYDOWN && (w == VK_UP || w == VK_DOWN));
          // Enter and Escape go to the combo box just while the list is down; otherwise the edit's
          // own procedure handles them.
          if (choosing && IsWindow(hwnd) &&
              ((w != VK_RETURN && w != VK_ESCAPE) || SendMessage(hwnd, CB_GETDROPPEDSTATE))) {
            return SendMessage(hwnd, m, w, l);
          }
          // While the list is down, a dialog must leave Enter and Escape to the edit, or they
          // would press its default or cancel button instead of closing the list.
          if (m == WM_GETDLGCODE && IsWindow(hwnd) && SendMessage(hwnd, CB_GETDROPPEDSTATE)) {
            return editProc(edit, m, w, l) | DLGC_WANTALLKEYS;
          }
          return editProc(edit, m, w, l);
        });
      }
      FitField(hwnd, combo);
      return 0;
    }
    case WM_SETFONT:
      combo.font = FontOfSetFont(wParam);
      SendMessage(combo.list, WM_SETFONT, wParam, 0);
      if (combo.edit) {
        SendMessage(combo.edit, WM_SETFONT, wParam, 0);
      }
      FitField(hwnd, combo);
      if (lParam) {
        InvalidateRect(hwnd, nullptr, true);
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LResult>(combo.font.get());
    case WM_SIZE:
      if (combo.edit) {
        FitField(hwnd, combo);
      }
      return 0;
    case WM_COMMAND: {
      const Hwnd from = Hwnd::FromParam(static_cast<std::uintptr_t>(lParam));
      const unsigned code = HiWord(wParam);
      if (combo.edit && from == combo.edit) {
        // The list is about to give the focus back through LBN_SETFOCUS, so neither the loss nor
        // the return is reported: to the parent the focus never left the combo box.
        if ((code == EN_KILLFOCUS && GetFocus() == combo.list) || (code == EN_SETFOCUS && combo.focused)) {
          // A click in a simple combo box's list: the focus comes back to the field at once.
        } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
          if (code == EN_KILLFOCUS) {
            CloseUp(hwnd, combo, false);
            if (!IsWindow(hwnd)) {
              return 0;
            }
          }
          combo.focused = code == EN_SETFOCUS;
          Notify(hwnd, code == EN_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        } else if ((code == EN_CHANGE || code == EN_UPDATE) && !combo.settingEdit) {
          if (code == EN_CHANGE) {
            // The list follows the text typed: the first item that begins with it.
            const std::u16string text = GetWindowText(combo.edit);
            // The search starts before the first item. With "Bern" and "Berlin" in the list, "Be"
            // selects Bern, "Berl" selects Berlin, and "Berx" or an empty field gives LB_ERR,
            // which as an index of -1 clears the selection. The typed text is not completed, and
            // the new selection counts as reported: the parent gets CBN_EDITCHANGE instead of
            // CBN_SELCHANGE.
            const LResult found = text.empty() ? LB_ERR
                                               : SendMessage(combo.list, LB_FINDSTRING, static_cast<WParam>(-1),
                                                             reinterpret_cast<LParam>(text.c_str()));
            SendMessage(combo.list, LB_SETCURSEL, static_cast<WParam>(found));
            combo.notifiedSelection = Selection(combo);
          }
          Notify(hwnd, code == EN_CHANGE ? CBN_EDITCHANGE : CBN_EDITUPDATE);
        }
      } else if (from == combo.list && code == LBN_SELCHANGE) {
        SelectionMade(hwnd, combo);
      } else if (from == combo.list && code == LBN_SETFOCUS && combo.edit) {
        SetFocus(combo.edit);  // the typing goes on in the field
      } else if (from == combo.list && code == LBN_DBLCLK) {
        Notify(hwnd, CBN_DBLCLK);
      }
      return 0;
    }
    case WM_SETTEXT:
      if (combo.edit) {
        // Marks the change as the program's, so the list's selection does not follow it and no
        // CBN_EDITCHANGE is sent.
        combo.settingEdit = true;
        SetWindowText(combo.edit, reinterpret_cast<const char16_t*>(lParam));
        combo.settingEdit = false;
        return 1;
      }
      return 0;
    case CB_LIMITTEXT:
      return combo.edit ? SendMessage(combo.edit, EM_LIMITTEXT, wParam) : 0;
    case CB_GETEDITSEL:
      return combo.edit ? SendMessage(combo.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      // The start is in the low word and the end in the high word. Both are sign-extended so that
      // 0xFFFF reaches the edit as -1: 0xFFFF0000 becomes 0 and -1, which selects everything. The
      // final 1 makes the answer non-zero.
      return combo.edit
                 ? SendMessage(
                       combo.edit, EM_SETSEL,
                       static_cast<WParam>(static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam)))),
                       static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(lParam)))) |
                       1
                 : CB_ERR;
    case WM_GETTEXTLENGTH:
      if (combo.edit) {
        return static_cast<LResult>(GetWindowText(combo.edit).size());
      }
      return static_cast<LResult>(ListBoxText(combo.list, Selection(combo)).size());
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || wParam == 0) {
        return 0;
      }
      const std::u16string text = combo.edit ? GetWindowText(combo.edit) : ListBoxText(combo.list, Selection(combo));
      // wParam counts the terminator as well: "Berlin" into a buffer of 4 gives "Ber" and a zero,
      // and the answer is 3.
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      std::copy_n(text.data(), n, buffer);
      buffer[n] = 0;
      return static_cast<LResult>(n);
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      if (combo.edit) {
        // The edit's EN_SETFOCUS then sets focused and tells the parent, so nothing is reported
        // here.
        SetFocus(combo.edit);
        return 0;
      }
      combo.focused = true;
      InvalidateRect(hwnd, nullptr, true);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (combo.edit) {
        return 0;  // the edit tells
      }
      // Closed without taking the selection and before focused is cleared, so the parent hears
      // CBN_CLOSEUP ahead of CBN_KILLFOCUS.
      CloseUp(hwnd, combo, false);
      if (!IsWindow(hwnd)) {
        return 0;
      }
      combo.focused = false;
      InvalidateRect(hwnd, nullptr, true);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      if (!wParam) {
        CloseUp(hwnd, combo, false);
      }
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, combo);
      return 0;
    case CB_SHOWDROPDOWN:
      if (wParam) {
        DropDown(hwnd, combo);
      } else {
        CloseUp(hwnd, combo, true);
      }
      return 1;
    case CB_GETDROPPEDSTATE:
      return combo.dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<Rect*>(lParam);
      if (r) {
        // Reports the field plus the height given at creation; the list on screen can be shorter
        // or lie above the field.
        const Rect field = GetWindowRect(hwnd);
        *r = {field.left, field.top, field.right, field.top + std::max(field.Height(), combo.droppedHeight)};
      }
      return r ? 1 : 0;
    }
    case CB_GETDROPPEDWIDTH:
      return std::max(combo.droppedWidth, GetWindowRect(hwnd).Width());
    case CB_SETDROPPEDWIDTH:
      combo.droppedWidth = static_cast<int>(wParam);
      return std::max(combo.droppedWidth, GetWindowRect(hwnd).Width());
    case CB_GETITEMHEIGHT:
      return static_cast<std::intptr_t>(wParam) == -1 ? FieldHeight(combo)
                                                      : SendMessage(combo.list, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
      return static_cast<std::intptr_t>(wParam) == -1 ? CB_ERR : SendMessage(combo.list, LB_SETITEMHEIGHT, 0, lParam);
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (combo.dropped) {
          CloseUp(hwnd, combo, true);
        } else {
          DropDown(hwnd, combo);
        }
        return 0;
      }
      break;
    case WM_KEYDOWN: {
      const int selection = Selection(combo);
      // A page is one row less than the list shows, so one row stays in view: a client 96 high
      // with rows of 16 shows 6 and moves by 5. With the list closed, Page Up and Page Down move
      // by one item.
      const int page = combo.dropped ? std::max(1, GetClientRect(combo.list).Height() / ItemHeight(combo) - 1) : 1;
      switch (wParam) {
        case VK_F4:
          if (combo.dropped) {
            CloseUp(hwnd, combo, true);
          } else {
            DropDown(hwnd, combo);
          }
          return 0;
        case VK_RETURN:
          CloseUp(hwnd, combo, true);
          return 0;
        case VK_ESCAPE:
          CloseUp(hwnd, combo, false);
          return 0;
        case VK_UP:
        case VK_LEFT:
          // With nothing selected, the first Up or Down selects item 0.
          MoveSelection(hwnd, combo, selection < 0 ? 0 : selection - 1);
          return 0;
        case VK_DOWN:
        case VK_RIGHT:
          MoveSelection(hwnd, combo, selection < 0 ? 0 : selection + 1);
          return 0;
        case VK_PRIOR:
          MoveSelection(hwnd, combo, selection - page);
          return 0;
        case VK_NEXT:
          MoveSelection(hwnd, combo, selection + page);
          return 0;
        case VK_HOME:
          MoveSelection(hwnd, combo, 0);
          return 0;
        case VK_END:
          MoveSelection(hwnd, combo, Count(combo) - 1);
          return 0;
        default:
          return 0;
      }
    }
    case WM_CHAR: {
      const auto key = static_cast<char16_t>(wParam);
      if (key <= u' ') {
        return 0;
      }
      const char16_t text[] = {key, 0};
      // The search begins after the selected item and wraps round, so pressing the same letter
      // again steps through the items that start with it.
      const LResult found =
          SendMessage(combo.list, LB_FINDSTRING, static_cast<WParam>(Selection(combo)), reinterpret_cast<LParam>(text));
      if (found != LB_ERR) {
        MoveSelection(hwnd, combo, static_cast<int>(found));
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (combo.dropped) {
        Point inList;
        // A press on the field takes the current item, one elsewhere cancels. A press inside the
        // list waits for the button's release.
        if (!InList(hwnd, combo, lParam, inList)) {
          CloseUp(hwnd, combo, GetClientRect(hwnd).Contains(PointFromLParam(lParam)));
        }
        return 0;
      }
      if (GetFocus() != hwnd && !(combo.edit && GetFocus() == combo.edit)) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd)) {
          return 0;
        }
      }
      DropDown(hwnd, combo);
      // Read back from dropped because DropDown may refuse, for a simple combo box for example.
      // The flag keeps the release of this same press over the field from closing the list at
      // once, while dragging straight onto an item and letting go still picks it.
      combo.openingClick = combo.dropped;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (combo.dropped) {
        SelectItemUnder(hwnd, combo, lParam);
      }
      return 0;
    case WM_LBUTTONUP:
      if (combo.dropped) {
        // On an item the release picks it. Inside the list but on no item, the list stays open;
        // outside, it closes unless this ends the press that opened it.
        const ListPoint at = SelectItemUnder(hwnd, combo, lParam);
        if (at == ListPoint::Item) {
          CloseUp(hwnd, combo, true);
        } else if (at == ListPoint::Outside && !combo.openingClick) {
          CloseUp(hwnd, combo, GetClientRect(hwnd).Contains(PointFromLParam(lParam)));
        }
        combo.openingClick = false;
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse, so presses outside would no longer arrive here; the list
      // closes and the earlier selection returns.
      if (combo.dropped && Hwnd::FromParam(static_cast<std::uintptr_t>(lParam)) != hwnd) {
        CloseUp(hwnd, combo, false);
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (combo.dropped) {
        return SendMessage(combo.list, message, wParam, lParam);
      }
      // The wheel's turn is a signed high word, positive away from the user: with item 5 selected,
      // +120 moves to 4 and -240 to 7.
      MoveSelection(hwnd, combo, Selection(combo) - static_cast<std::int16_t>(HiWord(wParam)) / WHEEL_DELTA);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool RegisterComboBoxClass() {
  WindowClass windowClass{std::u16string(kComboBoxClassName), ComboBoxProc};
  // The second press of a quick pair thus arrives as WM_LBUTTONDBLCLK, which ComboBoxProc treats
  // like a first press, so fast clicking opens and closes the list in turn.
  windowClass.style = CS_DBLCLKS;
  return RegisterControlClass(windowClass);
}

std::u16string ComboBoxText(Hwnd combo, int index) {
  return ItemTextOf(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

}  // namespace rp::platform
