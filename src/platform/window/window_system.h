#pragma once
// The in-process window system: classes, the window tree, synchronous messages, focus, activation and update
// regions. It runs on one thread, the user-interface thread, and is re-entrant: a window procedure may send
// messages, create and destroy windows (itself included) and run nested message loops. A window procedure may also
// throw; the exception passes through SendMessage and DispatchMessage and leaves the window system consistent.
//
// Coordinates: a child window's rectangle is in its parent's client coordinates; a top-level window (no WS_CHILD:
// overlapped windows and pop-ups) has its rectangle in screen coordinates. A client area is the window rectangle less
// its frame (WS_BORDER, WS_DLGFRAME, WS_THICKFRAME, WS_CAPTION, WS_EX_CLIENTEDGE) and its own scroll bars.
// Windows are not mirrored: WS_EX_LAYOUTRTL is handed to the device context, which mirrors the drawing.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/draw/region.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_types.h"

namespace rp::platform {

// Standard cursors, numbered like their classic resource ids.
enum class SystemCursor : int {
  None = 0,
  Arrow = 32512,
  IBeam = 32513,
  Wait = 32514,
  Cross = 32515,
  UpArrow = 32516,
  SizeNWSE = 32642,
  SizeNESW = 32643,
  SizeWE = 32644,
  SizeNS = 32645,
  SizeAll = 32646,
  No = 32648,
  Hand = 32649,
  AppStarting = 32650,
  Help = 32651
};

struct WindowClass {
  std::u16string name;  // compared without regard to ASCII case
  WindowProc proc;
  std::uint32_t style = 0;        // CS_ bits
  Colour background = kNoColour;  // what the default WM_ERASEBKGND fills with (system colours allowed); none
  SystemCursor cursor = SystemCursor::Arrow;  // what the default WM_SETCURSOR shows in the client area
};

// Registers a class. Fails when the name is empty, has no procedure, or is registered already.
bool RegisterClass(const WindowClass& windowClass);
// Fails while a window of the class lives.
bool UnregisterClass(std::u16string_view name);
std::optional<WindowClass> GetClassInfo(std::u16string_view name);
std::u16string GetClassName(Hwnd hwnd);

// What WM_NCCREATE and WM_CREATE receive, through their lParam (a pointer to this record).
struct CreateStruct {
  LParam createParam = 0;
  Hwnd parent;  // the parent of a child, the owner of a top-level window
  std::intptr_t id = 0;
  int cy = 0, cx = 0, y = 0, x = 0;
  std::uint32_t style = 0;
  std::u16string_view name;
  std::u16string_view className;
  std::uint32_t exStyle = 0;
};
inline constexpr int CW_USEDEFAULT = INT_MIN;

// Creates a window: WM_NCCREATE (a zero answer destroys it), WM_NCCALCSIZE is not sent, WM_CREATE (-1 destroys it),
// then WM_SIZE and WM_MOVE; WS_VISIBLE shows it as ShowWindow(SW_SHOW) would. A WS_CHILD window needs a parent and
// takes `id` as its control id; any other window is top-level and `parent` becomes its owner. Answers the null
// handle on failure.
Hwnd CreateWindowEx(std::uint32_t exStyle, std::u16string_view className, std::u16string_view windowName,
                    std::uint32_t style, int x, int y, int width, int height, Hwnd parent, std::intptr_t id = 0,
                    LParam createParam = 0);
// Destroys the window, its owned windows and its children: focus and capture leave them first, then WM_DESTROY
// goes to the window and its children top-down, and WM_NCDESTROY bottom-up. Answers false for a dead handle and
// for a window already being destroyed.
bool DestroyWindow(Hwnd hwnd);
// The liveness test: true from WM_NCCREATE until WM_NCDESTROY returns.
bool IsWindow(Hwnd hwnd);
// Destroys every window, forgets every class, message, timer and state of input: the state of a fresh start.
void ResetWindowSystem();

// Calls the window's procedure at once and answers its result; 0 for a dead handle.
LResult SendMessage(Hwnd hwnd, unsigned message, WParam wParam = 0, LParam lParam = 0);
LResult CallWindowProc(const WindowProc& proc, Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
// The default handling of every message that a window procedure does not handle itself.
LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);

// Subclassing: installs a new procedure and answers the previous one (empty for a dead handle).
WindowProc SetWindowProc(Hwnd hwnd, WindowProc proc);
WindowProc GetWindowProc(Hwnd hwnd);

// Window words: index 0 is the window's extra word, GWLP_USERDATA a second one; GWL_STYLE, GWL_EXSTYLE and GWLP_ID
// read and write the styles and the control id. The setter answers the previous value; both answer 0 for a dead
// handle or an unknown index. Setting a style does not recompute the frame (use SetWindowPos or ShowScrollBar).
std::intptr_t GetWindowLongPtr(Hwnd hwnd, int index);
std::intptr_t SetWindowLongPtr(Hwnd hwnd, int index, std::intptr_t value);

// Atoms: a 16-bit number per name (case-insensitive), from 0xC000 upward; names that are "#number" stand for the
// number itself. 0 means none.
std::uint16_t AddAtom(std::u16string_view name);
std::uint16_t FindAtom(std::u16string_view name);
std::u16string GetAtomName(std::uint16_t atom);
// Window properties, by name or atom: a pointer-sized value each; 0 means absent.
bool SetProp(Hwnd hwnd, std::u16string_view name, std::intptr_t value);
bool SetProp(Hwnd hwnd, std::uint16_t atom, std::intptr_t value);
std::intptr_t GetProp(Hwnd hwnd, std::u16string_view name);
std::intptr_t GetProp(Hwnd hwnd, std::uint16_t atom);
std::intptr_t RemoveProp(Hwnd hwnd, std::u16string_view name);
std::intptr_t RemoveProp(Hwnd hwnd, std::uint16_t atom);

// The window text, through WM_SETTEXT and WM_GETTEXT.
bool SetWindowText(Hwnd hwnd, std::u16string_view text);
std::u16string GetWindowText(Hwnd hwnd);
int GetDlgCtrlID(Hwnd hwnd);
Hwnd GetDlgItem(Hwnd parent, int id);

// Relations. GetParent answers the parent of a child and the owner of a top-level window.
Hwnd GetParent(Hwnd hwnd);
// Gives a top-level window a new owner, the top-level window of `owner` (null: none); it is destroyed with its
// owner. False for a child window, a window of its own or one that is not alive.
bool SetOwner(Hwnd hwnd, Hwnd owner);
inline constexpr unsigned GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3;
Hwnd GetAncestor(Hwnd hwnd, unsigned flags);
Hwnd GetWindow(Hwnd hwnd, unsigned relation);  // GW_ relations; children run from the top of the z-order
bool IsChild(Hwnd parent, Hwnd hwnd);          // any descendant

// Geometry.
bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint = true);
// Hwnd of the window to place this one after in the z-order; the null handle puts it on top.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height, unsigned flags);
Rect GetWindowRect(Hwnd hwnd);  // in screen coordinates
Rect GetClientRect(Hwnd hwnd);  // (0, 0, width, height)
Point ClientToScreen(Hwnd hwnd, Point p);
Point ScreenToClient(Hwnd hwnd, Point p);
// Client coordinates of `from` to client coordinates of `to`; a null handle stands for the screen.
Point MapWindowPoint(Hwnd from, Hwnd to, Point p);
Rect MapWindowRect(Hwnd from, Hwnd to, const Rect& r);
// The deepest visible, enabled window under a screen point, without hit-test messages.
Hwnd WindowFromPoint(Point screen);

// State.
bool ShowWindow(Hwnd hwnd, int command);    // answers whether it was visible before
bool IsWindowVisible(Hwnd hwnd);            // the window and all its ancestors
bool EnableWindow(Hwnd hwnd, bool enable);  // answers whether it was disabled before; sends WM_ENABLE
bool IsWindowEnabled(Hwnd hwnd);

// Focus: WM_KILLFOCUS to the old window (wParam the new one), then WM_SETFOCUS to the new one (wParam the old one).
// Setting the focus into another top-level window activates that window first. Answers the previous focus.
Hwnd SetFocus(Hwnd hwnd);
Hwnd GetFocus();
// Activation of top-level windows: WM_ACTIVATE(WA_INACTIVE) to the old, WM_ACTIVATE(WA_ACTIVE) to the new window.
Hwnd SetActiveWindow(Hwnd hwnd);
Hwnd GetActiveWindow();

// Update regions, in client coordinates. A window without WS_CLIPCHILDREN passes an invalidation on to its children
// (where they lie under it). Nothing is invalidated while a window's drawing is off (WM_SETREDRAW 0).
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase);
bool InvalidateRgn(Hwnd hwnd, const Region* region, bool erase);
bool ValidateRect(Hwnd hwnd, const Rect* rect);
bool ValidateRgn(Hwnd hwnd, const Region* region);
// Copies the update region (empty when there is none) and answers whether it is non-empty.
bool GetUpdateRgn(Hwnd hwnd, Region& region);
bool GetUpdateRect(Hwnd hwnd, Rect& rect);
// Sends WM_PAINT at once when the window has something to paint, then does the same for its children.
bool UpdateWindow(Hwnd hwnd);
bool RedrawWindow(Hwnd hwnd, const Rect* rect, const Region* region, unsigned flags);
// Marks the frame (non-client area) for repainting; the next paint of the window sends WM_NCPAINT first.
void InvalidateFrame(Hwnd hwnd);
// The part of the client area that the window may draw on, in client coordinates: the client rectangle cut by
// every ancestor's client area, less its visible children with WS_CLIPCHILDREN and less the visible siblings above
// it with WS_CLIPSIBLINGS.
Region VisibleClientRegion(Hwnd hwnd);
// The window's top-level window and the offset of its client origin in the top-level window's rectangle: where
// its client area lies on the top-level window's back buffer.
Hwnd TopLevelOf(Hwnd hwnd);
Point ClientOriginInTopLevel(Hwnd hwnd);
bool IsDrawingEnabled(Hwnd hwnd);  // false between WM_SETREDRAW 0 and 1

}  // namespace rp::platform
