#pragma once
// The save-rows-as dialog: the platform's save-file dialog with the save-as types, and below its type box a child
// dialog (template 20) of two controls, the encoding label and the encoding combo box, which the hook fills for
// the types written as text and disables for the others.

#include "platform/controls/dialog.h"
#include "platform/window/window_types.h"

namespace rp {

inline constexpr int kSaveAsEncodingLabelId = 110, kSaveAsEncodingComboId = 111;

// The child template 20: the encoding label and combo, placed by the hook.
platform::DialogTemplate rpSaveAsEncodingTemplate();

// The hook of the child dialog. WM_INITDIALOG's lParam is the file dialog's request, whose custom data is the
// save-as choice; the choice's encoding becomes the encoding selected when the file is accepted (-1 for none).
platform::LResult rpSaveAsDialogHook(platform::Hwnd hook, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);

}  // namespace rp
