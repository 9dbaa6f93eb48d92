#pragma once
// The printer of an instance: its print settings turned into a device mode and a printer context. The printer is
// the one "PRINT.PRINTERNAME" names (the default printer when it names none, or when it names a printer that is
// missing and "PRINT.CANUSEDEFAULTPRINTER" is on), and "PRINT.FILENAME", when set, is the port its documents go to.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/print/device_mode.h"
#include "platform/print/printer.h"

namespace rp {

struct RPInstance;

// The device mode of the instance's printer (the driver, device and port that rpCreatePrinterDC stored) with the
// print settings applied over the printer's defaults and the host's current device mode of the same printer.
// `untouched`, when given, receives the printer's defaults as they were before. With `allowPrompt` the printer's
// properties dialog is shown for "PRINT.ORIENTATION" 3, and for "PRINT.PROMPT" unless "NOUSERPROMPT" is on; a
// portrait chosen there stores orientation 2. Sets or clears the driver-makes-copies print flag. Nothing when the
// printer is unknown, when no setting departs from the defaults and no dialog is shown, or when the printer
// refuses the mode or the dialog was cancelled.
std::optional<platform::DeviceMode> rpBuildDevMode(RPInstance& instance, bool allowPrompt,
                                                   platform::DeviceMode* untouched = nullptr);

// The printer context of the instance's print settings, drawing in the engine's print pixels. Stores the printer's
// driver, device and port in the print settings. Null when no printer is available: a named printer is missing
// and the default may not stand in, or the printer refuses every mode.
std::unique_ptr<platform::PrinterContext> rpCreatePrinterDC(RPInstance& instance, bool allowPrompt);

// Vertical object units as tenths of a millimetre, at the screen's resolution.
std::int32_t rpUnitsToTenthMillimetresY(const RPInstance& instance, std::int32_t value);

}  // namespace rp
