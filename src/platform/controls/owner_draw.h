#pragma once
// Owner-drawn items of list boxes and combo boxes. A list with LBS_OWNERDRAWFIXED (a combo box with
// CBS_OWNERDRAWFIXED) asks its parent once, at creation, for the height of every item with WM_MEASUREITEM, and has
// the parent paint each visible item with WM_DRAWITEM; a combo box also has the parent paint its field
// (ODS_COMBOBOXEDIT). Without LBS_HASSTRINGS (CBS_HASSTRINGS) the lParam of an added or inserted item is its item
// data rather than a text, and the items keep the order in which they came.

#include <cstdint>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/window/window_types.h"

namespace rp::platform {

class DeviceContext;

inline constexpr unsigned WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C;
inline constexpr unsigned ODT_LISTBOX = 2, ODT_COMBOBOX = 3;
inline constexpr unsigned ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4;
inline constexpr unsigned ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10, ODS_COMBOBOXEDIT = 0x1000;

// The window property naming the window that paints an owner-drawn list's items when that is not its parent (the
// combo box of a dropped list).
inline constexpr std::u16string_view kOwnerDrawTargetProp = u"rp_owner_draw_target";

// WM_MEASUREITEM: wParam the control's id, lParam this record; the parent sets itemHeight (and may set itemWidth).
struct MEASUREITEMSTRUCT {
  unsigned CtlType = 0;
  unsigned CtlID = 0;
  int itemID = 0;
  unsigned itemWidth = 0;
  unsigned itemHeight = 0;
  LParam itemData = 0;
};

// WM_DRAWITEM: wParam the control's id, lParam this record. itemID is -1 for an empty field or list; the parent
// paints rcItem on hDC and may leave the context's objects selected (the control restores them).
struct DRAWITEMSTRUCT {
  unsigned CtlType = 0;
  unsigned CtlID = 0;
  int itemID = -1;
  unsigned itemAction = ODA_DRAWENTIRE;
  unsigned itemState = 0;
  Hwnd hwndItem;
  DeviceContext* hDC = nullptr;
  Rect rcItem;
  LParam itemData = 0;
};

}  // namespace rp::platform
