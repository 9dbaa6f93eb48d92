#pragma once
// The host's help viewer, installed through the public headers (rpSetHelpViewer).

#include <string_view>

#include "engine/core/help_request.h"
#include "platform/window/window_types.h"
#include "recordpane/help.h"

namespace rp {

// Installs the viewer (null: none) and answers the one installed before.
RPHelpViewerFunc rpInstallHelpViewer(RPHelpViewerFunc viewer);
// Whether a viewer is installed.
bool rpHasHelpViewer();
// Asks the installed viewer for the request; false when there is none or it did not show the topic.
bool rpShowHelpTopic(platform::Hwnd owner, std::u16string_view helpFile, const RPHelpRequest& request);

}  // namespace rp
