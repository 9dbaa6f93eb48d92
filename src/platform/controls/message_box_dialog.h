#pragma once
// The modal dialog of a message box while prompts are on: the text, and one push button per answer of the box's
// type, the default button focused. Escape answers Cancel where the box has it (OK for a box with OK alone) and is
// ignored otherwise.

#include <string_view>

#include "platform/controls/dialog.h"
#include "platform/window/message_box.h"

namespace rp::platform {

// The template that ShowMessageBoxDialog runs (its buttons carry the IDOK ... IDNO ids).
DialogTemplate MessageBoxTemplate(const MessageBoxRequest& request);
// Runs the dialog and answers the button chosen; 0 when it could not run.
int ShowMessageBoxDialog(const MessageBoxRequest& request);

}  // namespace rp::platform
