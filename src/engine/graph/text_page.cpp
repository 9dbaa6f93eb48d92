// The Text page: font, colours, rotation, format and expression of one text of the working copy.

#include "engine/graph/graph_sheet.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace rp {

platform::DialogTemplate bgrTextPageTemplate() {
  using namespace platform;
  DialogTemplate t;
  t.caption = u"Graph Text";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.rect = {15, 20, 15 + 265, 20 + 200};
  t.fontFace = u"Tahoma";
  t.pointSize = 8;
  // TODO: the page's controls.
  return t;
}

// TODO: the page's set-up, refresh, validation and apply; until then it shows nothing and applies nothing.
platform::LResult KFBGraphTextDlgProc(platform::Hwnd, unsigned message, platform::WParam, platform::LParam) {
  return message == platform::WM_INITDIALOG ? 1 : 0;
}

}  // namespace rp
