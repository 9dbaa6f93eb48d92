#pragma once
// The "combobox" window class, as a drop-down list (CBS_DROPDOWNLIST): a field showing the selected text and a
// button that drops down a list of the texts, each with a pointer-sized item value. CBS_DROPDOWN makes the field an
// edit that takes any text, CBS_SIMPLE an edit over a list that is always shown (the window keeps the height given);
// in both the edit's text is the combo box's, a selection writes the item's text into it, the list follows what is
// typed (the first item that begins with it) and the parent hears CBN_EDITUPDATE and CBN_EDITCHANGE.
// The height given at creation is the height of the field and the dropped list together; the window itself is as
// high as one line of its font.
//
// Closed, the arrows, Page Up, Page Down, Home, End and a character (the next text that begins with it) change the
// selection at once. F4, Alt+Down, or a click on the field or button drop the list down; then the arrows and the
// mouse move through it, and Enter, a click on an item or Alt+Up take the item while Escape or a click elsewhere
// puts the earlier selection back. The parent hears CBN_SELCHANGE after each selection the user makes (never after
// a CB_ message), CBN_DROPDOWN and CBN_CLOSEUP, CBN_SELENDOK or CBN_SELENDCANCEL, and the focus changes. Texts
// travel as for the list box (platform/controls/list_box_control.h). With CBS_OWNERDRAWFIXED the parent measures
// and paints the items and the field (platform/controls/owner_draw.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr std::u16string_view kComboBoxClassName = u"combobox";

inline constexpr std::uint32_t CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_OWNERDRAWFIXED = 0x10,
                               CBS_AUTOHSCROLL = 0x40, CBS_OEMCONVERT = 0x80, CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200,
                               CBS_NOINTEGRALHEIGHT = 0x400, CBS_DISABLENOSCROLL = 0x800;

inline constexpr unsigned CB_GETEDITSEL = 0x0140, CB_LIMITTEXT = 0x0141, CB_SETEDITSEL = 0x0142, CB_ADDSTRING = 0x0143,
                          CB_DELETESTRING = 0x0144, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147, CB_GETLBTEXT = 0x0148,
                          CB_GETLBTEXTLEN = 0x0149, CB_INSERTSTRING = 0x014A, CB_RESETCONTENT = 0x014B,
                          CB_FINDSTRING = 0x014C, CB_SELECTSTRING = 0x014D, CB_SETCURSEL = 0x014E,
                          CB_SHOWDROPDOWN = 0x014F, CB_GETITEMDATA = 0x0150, CB_SETITEMDATA = 0x0151,
                          CB_GETDROPPEDCONTROLRECT = 0x0152, CB_SETITEMHEIGHT = 0x0153, CB_GETITEMHEIGHT = 0x0154,
                          CB_GETDROPPEDSTATE = 0x0157, CB_FINDSTRINGEXACT = 0x0158, CB_GETTOPINDEX = 0x015B,
                          CB_SETTOPINDEX = 0x015C, CB_GETHORIZONTALEXTENT = 0x015D, CB_SETHORIZONTALEXTENT = 0x015E,
                          CB_GETDROPPEDWIDTH = 0x015F, CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr LResult CB_OKAY = 0, CB_ERR = -1;

// Notification codes, in the high word of the WM_COMMAND wParam sent to the parent.
inline constexpr unsigned CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
                          CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9,
                          CBN_SELENDCANCEL = 10;

bool RegisterComboBoxClass();

// The text of item `index` of a combo box, empty when there is none.
std::u16string ComboBoxText(Hwnd combo, int index);

}  // namespace rp::platform
