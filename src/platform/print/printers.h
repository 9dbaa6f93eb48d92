#pragma once
// The table of printers: virtual printers of our own that write PDF or PostScript, each with a port that says
// where its documents go (platform/print/print_spool.h). Two are built in and always there:
//  - "Recordpane PDF", the default printer: PDF at 300 dpi on letter paper, to lp's default queue;
//  - "Zelvix Recordpane PS": PostScript at 600 dpi on letter paper, port "FILE:" (its jobs name their file).
// A host may add printers and choose another default; when the default goes, "Recordpane PDF" is the default again.
// Names are compared ignoring case.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/draw/paged_target.h"
#include "platform/print/device_mode.h"

namespace rp::platform {

inline constexpr std::u16string_view kDefaultPrinterName = u"Recordpane PDF";
inline constexpr std::u16string_view kPostScriptPrinterName = u"Zelvix Recordpane PS";

struct PaperBin {
  std::int16_t code;  // paper_bin
  std::u16string name;
  friend bool operator==(const PaperBin&, const PaperBin&) = default;
};

struct PrinterInfo {
  std::u16string name;    // the device
  std::u16string driver;  // the driver's name, which a context request must match when it gives one
  std::u16string port;
  PagedFormat format = PagedFormat::Pdf;
  int dpi = 300;
  std::vector<std::int16_t> papers;  // paper codes offered (platform/print/paper.h)
  std::vector<PaperBin> bins;
  bool colour = true;
  bool duplex = true;
  DeviceMode defaults;  // the driver's defaults; deviceName is the printer's name
};

// The identity of a printer as a context request gives it: driver, device and port.
struct PrinterIdentity {
  std::u16string driver;
  std::u16string device;
  std::u16string port;
  friend bool operator==(const PrinterIdentity&, const PrinterIdentity&) = default;
};

// The printers, the default first.
std::vector<PrinterInfo> EnumeratePrinters();
std::optional<PrinterInfo> FindPrinter(std::u16string_view name);
// Driver and port of a named printer (the device is the name as the table has it); nothing when there is none.
std::optional<PrinterIdentity> FindPrinterIdentity(std::u16string_view name);
// Adds a printer. False when the name is empty or taken, the port names no destination, the resolution lies
// outside 72..2400 dpi, or the papers, bins or defaults do not fit together.
bool AddPrinter(PrinterInfo printer);
// Removes a printer that a host added; the built-in ones stay. False when there was none to remove.
bool RemovePrinter(std::u16string_view name);
bool SetDefaultPrinter(std::u16string_view name);
// The default printer; there always is one.
PrinterIdentity shGetDefaultPrinter();

// The device mode that the host's last print dialog chose, if any; the print service merges it into its own.
std::optional<DeviceMode> shGetHostDevMode();
void SetHostDevMode(std::optional<DeviceMode> mode);

// What a printer can do on a port.
struct PrinterCapabilities {
  int maxCopies = 1;  // copies the output makes itself (a queue); 1 when the pages must be repeated (a file)
  bool collate = false;
  bool duplex = false;
  bool colour = true;
  std::vector<std::int16_t> papers;
  std::vector<Size> paperSizes;  // tenths of a millimetre, portrait, one per paper
  std::vector<PaperBin> bins;
  std::vector<int> resolutions;  // dots per inch
  int landscapeAngle = 90;
  Size minimumCustom;  // the custom paper sizes accepted, tenths of a millimetre
  Size maximumCustom;
};
std::optional<PrinterCapabilities> shDeviceCapabilities(std::u16string_view device, std::u16string_view port);

// The printer's properties dialog for a device mode; the dialog layer installs it. False when the user cancels.
using PrinterPropertiesDialog = std::function<bool(const PrinterInfo& printer, DeviceMode& mode)>;
PrinterPropertiesDialog SetPrinterPropertiesDialog(PrinterPropertiesDialog dialog);

// The printer's defaults with the fields that `request` sets applied, as the driver takes them: copies are limited
// to 1..9999, a scale other than 100 and a paper source the printer lacks fall back to the defaults (their bits
// cleared), duplex on a one-sided printer becomes simplex and colour on a monochrome one monochrome. With `prompt`
// the properties dialog, when one is installed, is shown over the result. Nothing when the printer is unknown,
// the request names a paper the printer lacks, a custom size outside the limits or an unknown code, or the user
// cancelled the dialog.
std::optional<DeviceMode> MergeDeviceMode(std::u16string_view device, const DeviceMode& request, bool prompt = false);
std::optional<DeviceMode> PrinterDefaults(std::u16string_view device);

}  // namespace rp::platform
