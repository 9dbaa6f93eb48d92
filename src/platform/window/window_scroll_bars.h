#pragma once
// A window's own scroll bars (SB_HORZ, SB_VERT) and the scroll-bar control (SB_CTL, reached through its SBM_
// messages). An own bar is shown while its style bit (WS_HSCROLL, WS_VSCROLL) is set. Setting a range or page
// shows the bar when it has something to scroll and hides it otherwise, unless SIF_DISABLENOSCROLL keeps it shown
// and disabled. Showing or hiding a bar changes the client area, and WM_SIZE is sent before the call returns.
// A press on an own bar sends WM_VSCROLL/WM_HSCROLL requests (SB_ code in the low word of wParam, the thumb
// position in the high word, lParam 0): arrows and page areas repeat while held, the thumb sends SB_THUMBTRACK
// while dragged (GetScrollInfo with SIF_TRACKPOS reads it) and SB_THUMBPOSITION at its release; SB_ENDSCROLL ends
// every press. The window itself moves the position (SetScrollInfo).

#include "platform/window/scroll_bar.h"
#include "platform/window/window_system.h"

namespace rp::platform {

// Answers the position afterwards.
int SetScrollInfo(Hwnd hwnd, int bar, const ScrollInfo& info, bool redraw = true);
// Fills the fields that info.mask names; false for a dead window or a bad bar.
bool GetScrollInfo(Hwnd hwnd, int bar, ScrollInfo& info);
// Answers the previous position.
int SetScrollPos(Hwnd hwnd, int bar, int pos, bool redraw = true);
int GetScrollPos(Hwnd hwnd, int bar);
bool SetScrollRange(Hwnd hwnd, int bar, int min, int max, bool redraw = true);
bool GetScrollRange(Hwnd hwnd, int bar, int& min, int& max);
bool ShowScrollBar(Hwnd hwnd, int bar, bool show);
// ESB_DISABLE_BOTH disables the bar (no tracking, drawn grey), ESB_ENABLE_BOTH enables it.
bool EnableScrollBar(Hwnd hwnd, int bar, unsigned arrows);
// The layout of a shown own bar in window coordinates (0, 0 at the window rectangle's top-left); the thumb stands
// where a drag holds it.
std::optional<ScrollBarLayout> OwnScrollBarLayout(Hwnd hwnd, int bar);
bool IsOwnScrollBarEnabled(Hwnd hwnd, int bar);

}  // namespace rp::platform
