/*
 * Keeps one viewer function for the whole process and passes help requests to it, with the
 * request's kind translated to the public constants.
 */
#include "engine/dialogs/help_viewer.h"

#include <string>

namespace rp {
namespace {

RPHelpViewerFunc& InstalledViewer() {
  static RPHelpViewerFunc viewer = nullptr;
  return viewer;
}

// The pointer is valid only while `text` lives, so callers must hold the string until the viewer
// returns.
const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

}  // namespace

bool rpShowHelpTopic(platform::Hwnd owner, std::u16string_view helpFile, const RPHelpRequest& request) {
  const RPHelpViewerFunc viewer = InstalledViewer();
  if (viewer == nullptr) return false;
  // Copied to get a terminated string, which the view does not promise.
  const std::u16string file(helpFile);
  // Any kind other than Context and Keyword opens the contents.
  const int32_t kind = request.kind == RPHelpRequest::Kind::Context   ? RP_HELP_CONTEXT
                       : request.kind == RPHelpRequest::Kind::Keyword ? RP_HELP_KEYWORD
                                                                      : RP_HELP_CONTENTS;
  return viewer(static_cast<RPHwnd>(owner.ToParam()), Units(file), kind, request.context, Units(request.keyword)) != 0;
}

bool rpHasHelpViewer() {
  return InstalledViewer() != nullptr;
}

RPHelpViewerFunc rpInstallHelpViewer(RPHelpViewerFunc viewer) {
  const RPHelpViewerFunc previous = InstalledViewer();
  InstalledViewer() = viewer;
  return previous;
}

}  // namespace rp
