#pragma once
// Turning the handles that hosts pass (an instance, or the control window that holds one) into the presentation
// object.

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
class RPRecordpane;

// Stores the instance's presentation object and returns true; a null or dead instance stores null and returns
// false.
bool rpInstanceFromHandle(RPInstance* instance, RPRecordpane*& presentation);
// The same for the instance kept by a control window; false when the handle holds none.
bool rpInstanceFromWindow(platform::Hwnd window, RPRecordpane*& presentation);
// The instance kept by a control window, or null.
RPInstance* rpWindowInstance(platform::Hwnd window);
// Keeps `instance` in the control window (null clears it).
void rpSetWindowInstance(platform::Hwnd window, RPInstance* instance);

}  // namespace rp
