#pragma once
// Help for the pages of the graph's property sheet: each page's topic goes to the host's help viewer.

#include "platform/window/window_types.h"

namespace rp {

// The help topics of the pages.
inline constexpr int kGraphPageHelpTopic = 171, kAxisPageHelpTopic = 174, kTextPageHelpTopic = 312;

// Asks the installed help viewer for `topic` on behalf of `page`. Without a viewer a message box without owner
// says so, captioned "Library Load", and nothing else happens. Answers whether a viewer was asked.
bool bgrShowPageHelp(platform::Hwnd page, int topic);

}  // namespace rp
