#pragma once
// System colours: a Colour with kSystemColourFlag names an index of the window system's colour table. The window
// system installs the table's lookup; drawing resolves through it.

#include "platform/draw/geometry.h"

namespace rp::platform {

using SystemColourLookup = Colour (*)(int index);

// Installs the lookup (null removes it).
void SetSystemColourLookup(SystemColourLookup lookup);
// A plain colour as it is; a system colour through the lookup (black while none is installed, or for an index
// the lookup does not know); kNoColour stays kNoColour.
Colour ResolveColour(Colour colour);

}  // namespace rp::platform
