#pragma once
// The printer's properties dialog: the paper (of the papers the printer offers), the orientation and the number of
// copies (1 to 9999) of a device mode, with OK and Cancel. OK with copies out of range beeps and keeps the dialog
// open on them. The choices come back with their fields marked as set.

#include "platform/controls/dialog.h"
#include "platform/print/printers.h"

namespace rp::platform {

inline constexpr int kPrinterPaperId = 1201, kPrinterPortraitId = 1202, kPrinterLandscapeId = 1203,
                     kPrinterCopiesId = 1204;

DialogTemplate PrinterPropertiesTemplate(const PrinterInfo& printer);

// Answers false when cancelled, or when the dialog cannot run (prompts off, no input can ever arrive).
bool ShowPrinterPropertiesDialog(Hwnd owner, const PrinterInfo& printer, DeviceMode& mode);

// What the print service shows with a prompt: the dialog while prompts are on; with them off nothing can be asked
// and the mode stands as it is (true).
bool PromptPrinterProperties(const PrinterInfo& printer, DeviceMode& mode);

}  // namespace rp::platform
