#pragma once
// The icon list view, window class "KFListView32_100": items of a text and a picture of the normal image list,
// laid out left to right in cells and wrapped at the client width (a vertical scroll bar with WS_VSCROLL when they
// do not fit). A click selects an item and gives it the focus; the arrows move both through the cells; with
// LVS_SINGLESEL one item at most is selected. Every change of an item's state, by the user or by
// LVM_SETITEMSTATE, sends the parent WM_NOTIFY with LVN_ITEMCHANGED and an NMLISTVIEW (old and new state,
// LVIF_STATE in uChanged). A selected item shows its picture shaded and its text highlighted (when the control
// has the focus, or greyed with LVS_SHOWSELALWAYS).

#include <cstdint>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/window/messages.h"
#include "platform/window/window_types.h"

namespace rp::platform {

inline constexpr std::u16string_view kListViewClassName = u"KFListView32_100";

inline constexpr std::uint32_t LVS_ICON = 0x0, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_AUTOARRANGE = 0x100;

inline constexpr unsigned LVM_SETBKCOLOR = 0x1001, LVM_GETIMAGELIST = 0x1002, LVM_SETIMAGELIST = 0x1003,
                          LVM_GETITEMCOUNT = 0x1004, LVM_DELETEITEM = 0x1008, LVM_DELETEALLITEMS = 0x1009,
                          LVM_GETNEXTITEM = 0x100C, LVM_GETITEMRECT = 0x100E, LVM_ENSUREVISIBLE = 0x1013,
                          LVM_SETTEXTCOLOR = 0x1024, LVM_SETTEXTBKCOLOR = 0x1026, LVM_SETITEMSTATE = 0x102B,
                          LVM_GETITEMSTATE = 0x102C, LVM_GETITEMW = 0x104B, LVM_SETITEMW = 0x104C,
                          LVM_INSERTITEMW = 0x104D;
// LVM_SETIMAGELIST's lists (wParam); lParam an ImageList* (platform/controls/image_list.h) that the caller keeps.
inline constexpr unsigned LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
inline constexpr unsigned LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8;
inline constexpr unsigned LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
inline constexpr unsigned LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2;
inline constexpr int LVN_ITEMCHANGING = -100, LVN_ITEMCHANGED = -101;

struct LVITEM {
  unsigned mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  unsigned state = 0;
  unsigned stateMask = 0;
  char16_t* pszText = nullptr;  // LVM_GETITEMW fills up to cchTextMax units, ending with 0
  int cchTextMax = 0;
  int iImage = 0;
  LParam lParam = 0;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  unsigned uNewState = 0;
  unsigned uOldState = 0;
  unsigned uChanged = 0;
  Point ptAction;
  LParam lParam = 0;
};

bool RegisterListViewClass();

}  // namespace rp::platform
