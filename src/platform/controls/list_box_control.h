#pragma once
// The "listbox" window class: a list of texts, each with a pointer-sized item value, shown one per line with the
// selection highlighted. A single-selection list (the default) keeps one selected item; LBS_MULTIPLESEL toggles
// items with a click or Space; LBS_EXTENDEDSEL selects ranges with Shift and adds single items with Ctrl. LBS_SORT
// keeps the texts that LB_ADDSTRING adds in order, case ignored (LB_INSERTSTRING places a text where asked).
//
// Keys: the arrows, Page Up, Page Down, Home and End move the caret item (and the selection, except with
// LBS_MULTIPLESEL or Ctrl in an extended list); a character moves to the next item that begins with it. The mouse
// selects the item under it; a double click reports LBN_DBLCLK. The wheel and the own scroll bars (WS_VSCROLL,
// WS_HSCROLL with LB_SETHORIZONTALEXTENT) scroll. With LBS_NOTIFY the parent hears LBN_SELCHANGE after each
// selection the user makes (never after an LB_ message), LBN_DBLCLK and the focus changes. Colours come from the
// parent through WM_CTLCOLORLISTBOX.
//
// Texts travel as pointers to terminated UTF-16 texts in lParam, as for WM_SETTEXT; LB_GETTEXT writes the text and
// its terminator into the caller's buffer, which must hold LB_GETTEXTLEN + 1 units.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr std::u16string_view kListBoxClassName = u"listbox";

inline constexpr std::uint32_t LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_NOREDRAW = 0x4, LBS_MULTIPLESEL = 0x8,
                               LBS_OWNERDRAWFIXED = 0x10, LBS_HASSTRINGS = 0x40, LBS_USETABSTOPS = 0x80,
                               LBS_NOINTEGRALHEIGHT = 0x100, LBS_WANTKEYBOARDINPUT = 0x400, LBS_EXTENDEDSEL = 0x800,
                               LBS_DISABLENOSCROLL = 0x1000;

inline constexpr unsigned LB_ADDSTRING = 0x0180, LB_INSERTSTRING = 0x0181, LB_DELETESTRING = 0x0182,
                          LB_SELITEMRANGEEX = 0x0183, LB_RESETCONTENT = 0x0184, LB_SETSEL = 0x0185,
                          LB_SETCURSEL = 0x0186, LB_GETSEL = 0x0187, LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189,
                          LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B, LB_SELECTSTRING = 0x018C,
                          LB_GETTOPINDEX = 0x018E, LB_FINDSTRING = 0x018F, LB_GETSELCOUNT = 0x0190,
                          LB_GETSELITEMS = 0x0191, LB_GETHORIZONTALEXTENT = 0x0193, LB_SETHORIZONTALEXTENT = 0x0194,
                          LB_SETTOPINDEX = 0x0197, LB_GETITEMRECT = 0x0198, LB_GETITEMDATA = 0x0199,
                          LB_SETITEMDATA = 0x019A, LB_SELITEMRANGE = 0x019B, LB_SETANCHORINDEX = 0x019C,
                          LB_GETANCHORINDEX = 0x019D, LB_SETCARETINDEX = 0x019E, LB_GETCARETINDEX = 0x019F,
                          LB_SETITEMHEIGHT = 0x01A0, LB_GETITEMHEIGHT = 0x01A1, LB_FINDSTRINGEXACT = 0x01A2,
                          LB_ITEMFROMPOINT = 0x01A9;
inline constexpr LResult LB_OKAY = 0, LB_ERR = -1;

// Notification codes, in the high word of the WM_COMMAND wParam sent to the parent.
inline constexpr unsigned LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;

bool RegisterListBoxClass();

// The text of item `index` of a list box, empty when there is none: a reading aid for callers that would
// otherwise size a buffer.
std::u16string ListBoxText(Hwnd list, int index);
// The text of an item of a list or combo box, asked for with the control's own length and text messages.
std::u16string ItemTextOf(Hwnd control, unsigned lengthMessage, unsigned textMessage, int index);

}  // namespace rp::platform
