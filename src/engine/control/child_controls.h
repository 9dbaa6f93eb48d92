#pragma once
// The control window's own child classes: "kfrpst115", a static field that shows one line of text and is the
// face of a drop-down list, and "kfrplb115", a self-drawn pop-up list. Together they form the drop-down pair of
// drop-down list editors and of the query-sort line. Both keep their state in an object attached to the window
// (window word 0) from WM_CREATE to WM_DESTROY; the creation parameter is the instance that owns them.
//
// Messages of the static beyond the standard ones: WM_USER+1 sets the list it drops down (wParam) and the list
// kind (lParam: 0 a list of this file, else a drop-down child's data list); WM_USER+2 shows or hides the
// query-sort static; WM_USER+3 sets right-to-left drawing. Typed characters within a second of each other search
// the list from its selection (type-ahead) and report WM_COMMAND to the control window.
//
// Messages of the list (results in brackets): WM_USER+1 add an item (its index), +2 exact search from wParam
// (index or -1), +3 item count, +4 the selection, +5 copy the selected text into lParam (its length, -1 without
// selection), +6 remove all, +7 select wParam (-1 beyond the items), +8 sort when sorted, +9 the next item after
// the selection whose first character is wParam, +10 prefix search (the exact match becomes the selection), +11
// make wParam visible, +12 type-ahead search. A click selects and, on release, hides the list (unless it keeps
// itself visible) and reports WM_COMMAND (notification 1) to the control window.

#include <cstdint>

#include "platform/window/window_types.h"

namespace rp {

platform::LResult rpWinProcStatic(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);
platform::LResult rpWinProcListbox(platform::Hwnd window, unsigned message, platform::WParam wParam,
                                   platform::LParam lParam);

// Registers both classes (again after the window system was reset).
void rpRegisterChildControlClasses();

// The list messages.
inline constexpr unsigned kListAddItem = 0x401, kListFindExact = 0x402, kListCount = 0x403, kListSelection = 0x404,
                          kListGetSelectedText = 0x405, kListReset = 0x406, kListSelect = 0x407, kListSort = 0x408,
                          kListNextByChar = 0x409, kListFindPrefix = 0x40A, kListShow = 0x40B, kListTypeAhead = 0x40C;
// The static messages.
inline constexpr unsigned kStaticSetList = 0x401, kStaticShowQuerySort = 0x402, kStaticSetRightToLeft = 0x403;

// List window style bits.
inline constexpr std::uint32_t kListSorted = 0x1, kListKeepVisible = 0x2, kListRightToLeft = 0x4;

}  // namespace rp
