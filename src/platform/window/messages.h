/*
 * Gives the numbers by which windows, the queue and hosts tell messages apart, with the codes
 * their parameters and results carry. The numbers matter beyond their names: PeekMessage and
 * GetMessage filter by inclusive numeric ranges, so the position of a message decides which
 * filters let it through.
 */
#pragma once
// Window messages and their parameter codes, with their classic numeric values (the engine's message tables and
// the hosts use the numbers).

#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_ENABLE = 0x000A;
inline constexpr unsigned WM_SETREDRAW = 0x000B;
inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_GETTEXT = 0x000D;
inline constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
// The queue makes it for a window with a non-empty update region when no posted message, input or
// quit comes first.
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUERYENDSESSION = 0x0011;
// Carries the exit code in wParam. GetMessage answers 0 for it, which ends the usual loop;
// PumpMessages puts it back for the outer loop.
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_SYSCOLORCHANGE = 0x0015;
inline constexpr unsigned WM_SHOWWINDOW = 0x0018;
inline constexpr unsigned WM_SETTINGCHANGE = 0x001A;
inline constexpr unsigned WM_CANCELMODE = 0x001F;
inline constexpr unsigned WM_SETCURSOR = 0x0020;
inline constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
inline constexpr unsigned WM_GETMINMAXINFO = 0x0024;
inline constexpr unsigned WM_SETFONT = 0x0030;
inline constexpr unsigned WM_GETFONT = 0x0031;
inline constexpr unsigned WM_GETOBJECT = 0x003D;
inline constexpr unsigned WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr unsigned WM_NOTIFY = 0x004E;
// Sent straight to the focus window, not queued, so range filters do not affect it.
inline constexpr unsigned WM_INPUTLANGCHANGE = 0x0051;
inline constexpr unsigned WM_CONTEXTMENU = 0x007B;
inline constexpr unsigned WM_NCCREATE = 0x0081;
inline constexpr unsigned WM_NCDESTROY = 0x0082;
inline constexpr unsigned WM_NCCALCSIZE = 0x0083;
inline constexpr unsigned WM_NCHITTEST = 0x0084;
// Sent while the queue looks for a window to paint, when the frame alone needs it; its handler
// therefore runs inside a peek.
inline constexpr unsigned WM_NCPAINT = 0x0085;
inline constexpr unsigned WM_NCACTIVATE = 0x0086;
inline constexpr unsigned WM_GETDLGCODE = 0x0087;
// Each mouse message of the frame lies 0x160 below its client-area counterpart: 0x00A1 + 0x160 =
// 0x0201, WM_LBUTTONDOWN. They fall outside WM_MOUSEFIRST..WM_MOUSELAST, so a filter for that
// range misses them.
inline constexpr unsigned WM_NCMOUSEMOVE = 0x00A0;
inline constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr unsigned WM_NCLBUTTONUP = 0x00A2;
inline constexpr unsigned WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr unsigned WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr unsigned WM_NCRBUTTONUP = 0x00A5;
inline constexpr unsigned WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr unsigned WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr unsigned WM_NCMBUTTONUP = 0x00A8;
inline constexpr unsigned WM_NCMBUTTONDBLCLK = 0x00A9;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_DEADCHAR = 0x0103;
// The system variants lie 4 above the plain ones: 0x0100 becomes 0x0104 and WM_CHAR, 0x0102,
// becomes 0x0106. TranslateMessage keeps the two families apart.
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
inline constexpr unsigned WM_SYSCHAR = 0x0106;
// The input method's messages lie far above WM_KEYLAST, so a filter for key messages does not
// return them.
inline constexpr unsigned WM_IME_CHAR = 0x0286;
// The wParam tells what changed, with the IMN_ codes declared beside the keyboard layout
// functions.
inline constexpr unsigned WM_IME_NOTIFY = 0x0282;
inline constexpr unsigned WM_INITDIALOG = 0x0110;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
// The wParam is the timer's id. The queue makes it last of all, so a steady stream of other
// messages holds it back.
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_HSCROLL = 0x0114;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_CHANGEUISTATE = 0x0127;
// The six colour requests are consecutive, 0x0133 to 0x0138, so one range test covers them.
inline constexpr unsigned WM_CTLCOLOREDIT = 0x0133;
inline constexpr unsigned WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr unsigned WM_CTLCOLORBTN = 0x0135;
inline constexpr unsigned WM_CTLCOLORDLG = 0x0136;
inline constexpr unsigned WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr unsigned WM_CTLCOLORSTATIC = 0x0138;
// A range bound with the same value as WM_MOUSEMOVE; a switch cannot have both as case labels.
inline constexpr unsigned WM_MOUSEFIRST = 0x0200;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
// Down, up and double click follow one another for each button, and the buttons are 3 apart: left
// starts at 0x0201, right at 0x0204, middle at 0x0207.
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
// The upper bound is the wheel message itself. WM_CAPTURECHANGED and WM_MOUSELEAVE lie beyond it
// and need a filter of their own.
inline constexpr unsigned WM_MOUSELAST = 0x020A;
inline constexpr unsigned WM_PARENTNOTIFY = 0x0210;
inline constexpr unsigned WM_CAPTURECHANGED = 0x0215;
inline constexpr unsigned WM_MOUSELEAVE = 0x02A3;
inline constexpr unsigned WM_CUT = 0x0300;
inline constexpr unsigned WM_COPY = 0x0301;
inline constexpr unsigned WM_PASTE = 0x0302;
inline constexpr unsigned WM_CLEAR = 0x0303;
inline constexpr unsigned WM_UNDO = 0x0304;
inline constexpr unsigned WM_QUERYNEWPALETTE = 0x030F;
inline constexpr unsigned WM_PALETTECHANGED = 0x0311;
inline constexpr unsigned WM_PRINT = 0x0317;
inline constexpr unsigned WM_PRINTCLIENT = 0x0318;
inline constexpr unsigned WM_THEMECHANGED = 0x031A;
// By convention, numbers from here on are free for a window class's own messages, so the same
// number can mean different things to different windows.
inline constexpr unsigned WM_USER = 0x0400;
// The key range holds the character messages as well as the key presses and releases, since 0x0102
// and 0x0106 lie within 0x0100..0x0109.
inline constexpr unsigned WM_KEYFIRST = 0x0100;
inline constexpr unsigned WM_KEYLAST = 0x0109;

// WM_SIZE wParam.
inline constexpr unsigned SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
// WM_ACTIVATE wParam (low word).
inline constexpr unsigned WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// WM_MOUSEACTIVATE results.
inline constexpr LResult MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4;
// WM_SYSCOMMAND codes.
inline constexpr unsigned SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100;

// Hit-test codes (WM_NCHITTEST results).
inline constexpr int HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
                     HTSIZE = 4, HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTMINBUTTON = 8, HTMAXBUTTON = 9,
                     HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15,
                     HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20;

// Key state bits of mouse messages (wParam).
inline constexpr unsigned MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;
// The wheel rotation of one notch; a turn of 240 is two notches. Finer wheels may report less than
// 120 at a time, so a handler should add up the remainders.
inline constexpr int WHEEL_DELTA = 120;

// Scroll-bar codes: which bar, the scroll requests of WM_HSCROLL/WM_VSCROLL, and the SetScrollInfo mask.
inline constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// The vertical and horizontal names share values, so one switch can serve both WM_VSCROLL and
// WM_HSCROLL, but it can use just one name of each pair as a label.
inline constexpr unsigned SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2,
                          SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
                          SB_TOP = 6, SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
// SIF_ALL is 0x1 + 0x2 + 0x4 + 0x10 = 0x17. It leaves out SIF_DISABLENOSCROLL (0x8), which is an
// option and not a value to read or set, so that bit has to be added explicitly.
inline constexpr unsigned SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8,
                          SIF_TRACKPOS = 0x10, SIF_ALL = 0x17;
// EnableScrollBar arrows.
inline constexpr unsigned ESB_ENABLE_BOTH = 0, ESB_DISABLE_BOTH = 3;

// PeekMessage options.
inline constexpr unsigned PM_NOREMOVE = 0x0, PM_REMOVE = 0x1, PM_NOYIELD = 0x2;

// TrackMouseEvent flags.
inline constexpr unsigned TME_LEAVE = 0x2, TME_CANCEL = 0x80000000;

// WM_CHANGEUISTATE actions, and the object id of WM_GETOBJECT that asks for the client area's object.
inline constexpr unsigned UIS_SET = 1, UIS_CLEAR = 2, UIS_INITIALIZE = 3;
// Negative, so a 32-bit value has to be sign-extended when it is widened, or the comparison fails.
inline constexpr LParam OBJID_CLIENT = -4;

// What WM_NOTIFY's lParam points to first: the control that tells, its id and the notification code.
struct NMHDR {
  // Larger notification structures begin with this header, so a receiver can read it through
  // lParam before the code tells which structure it has. That works while the header stays their
  // first member.
  Hwnd hwndFrom;
  std::uintptr_t idFrom = 0;
  // Signed, so negative notification codes can be compared as they are.
  int code = 0;
};

// WM_GETDLGCODE answers.
inline constexpr unsigned DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTCHARS = 0x80;

}  // namespace rp::platform
