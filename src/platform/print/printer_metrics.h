#pragma once
// The page metrics of a printer in a device mode, in device pixels: what a printer context reports of its pages.

#include <optional>
#include <string>

#include "platform/draw/geometry.h"
#include "platform/print/device_mode.h"
#include "platform/print/printers.h"

namespace rp::platform {

struct PrinterMetrics {
  int dpiX = 0;  // pixels per logical inch
  int dpiY = 0;
  Size physical;          // the whole sheet as oriented
  Size printable;         // the area that can be drawn on
  Point printableOffset;  // where it starts on the sheet
  bool monochrome = false;
  friend bool operator==(const PrinterMetrics&, const PrinterMetrics&) = default;
};

// The metrics of `mode` on `printer`: the sheet is the paper of the mode's code, with the paper length and width
// that the mode sets in place of the paper's own. The printers draw up to the edges of the sheet, so the printable
// area is the sheet. Nothing when the mode's paper is unknown, or custom without its size.
std::optional<PrinterMetrics> ComputePrinterMetrics(const PrinterInfo& printer, const DeviceMode& mode);

// The paper of a device mode as lp names it: its keyword ("Letter", "A4"), else "Custom.<width>x<length>mm"; empty
// for an unknown paper.
std::string MediaName(const DeviceMode& mode);

}  // namespace rp::platform
