/*
 * Sends a property page's help topic to the help viewer, or tells the user by message box that
 * there is none.
 */
#include "engine/graph/page_help.h"

#include <string>

#include "engine/dialogs/help_viewer.h"
#include "platform/window/message_box.h"
#include "runtime/text/string_table.h"

namespace rp {

bool bgrShowPageHelp(platform::Hwnd page, int topic) {
  if (!rpHasHelpViewer()) {
    // A string missing from the table counts as empty, so the box still appears, then reading just
    // "help viewer".
    std::u16string text(runtime::StringTableText(runtime::string_id::kErrorLoadingLibrary).value_or(u""));
    text += u"help viewer";
    const std::u16string caption(runtime::StringTableText(runtime::string_id::kLibraryLoad).value_or(u""));
    platform::MessageBox(platform::Hwnd(), text, caption, platform::MB_OK);
    return false;
  }
  RPHelpRequest request;
  request.kind = RPHelpRequest::Kind::Context;
  request.context = topic;
  rpShowHelpTopic(page, u"", request);
  return true;
}

}  // namespace rp
