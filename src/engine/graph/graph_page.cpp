// The Graph page: type, three-dimensional view, title, sorts, legend and bar spacing of the working copy, with a
// preview.

#include "engine/graph/graph_sheet.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace rp {

platform::DialogTemplate bgrGraphPageTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Graph";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.rect = {15, 20, 15 + 265, 20 + 200};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  return t;
}

// TODO: the page's controls.
platform::LResult KFBGraphDefDlgProc(platform::Hwnd, unsigned message, platform::WParam, platform::LParam) {
  return message == platform::WM_INITDIALOG ? 1 : 0;
}

}  // namespace rp
