/*
 * Works out the sheet of a device mode in micrometres, then turns it either into pixels for a
 * context or into a media name for lp. Both results start from the same sheet, so they agree on
 * when a paper is unknown.
 */
#include "platform/print/printer_metrics.h"

#include <fmt/format.h>

#include <utility>

#include "platform/print/paper.h"

namespace rp::platform {
namespace {

struct Sheet {
  std::int64_t width = 0;  // micrometres, portrait
  std::int64_t length = 0;
  std::string_view media;
};

// The paper of the code, with the length and width that the mode sets in its place (tenths of a millimetre).
std::optional<Sheet> SheetOf(const DeviceMode& mode) {
  Sheet sheet;
  if (const Paper* paper = FindPaper(mode.paperSize)) {
    sheet = {paper->width, paper->length, paper->media};
  } else if (mode.paperSize != paper_code::kCustom) {
    return std::nullopt;
  }
  // A size counts only when its bit is set and its value is positive; a stray value without the
  // bit is ignored.
  const bool length = mode.Has(device_mode_field::kPaperLength) && mode.paperLength > 0;
  const bool width = mode.Has(device_mode_field::kPaperWidth) && mode.paperWidth > 0;
  if (length) {
    // Tenths of a millimetre to micrometres: 2970 becomes 297000.
    sheet.length = mode.paperLength * std::int64_t{100};
  }
  if (width) {
    sheet.width = mode.paperWidth * std::int64_t{100};
  }
  if (length || width) {
    // With a side replaced, the paper's keyword no longer describes the sheet, so MediaName must
    // spell out the size.
    sheet.media = {};
  }
  // Catches a custom paper given only one side, as the other is still 0.
  if (sheet.width <= 0 || sheet.length <= 0) {
    return std::nullopt;
  }
  return sheet;
}

}  // namespace

std::optional<PrinterMetrics> ComputePrinterMetrics(const PrinterInfo& printer, const DeviceMode& mode) {
  const std::optional<Sheet> sheet = SheetOf(mode);
  if (!sheet) {
    return std::nullopt;
  }
  PrinterMetrics metrics;
  metrics.dpiX = metrics.dpiY = printer.dpi;
  metrics.physical = {MicrometresToPixels(sheet->width, printer.dpi), MicrometresToPixels(sheet->length, printer.dpi)};
  // The sheet is portrait up to here; the swap must come before the printable area is copied from
  // it.
  if (mode.orientation == Orientation::Landscape) {
    std::swap(metrics.physical.cx, metrics.physical.cy);
  }
  metrics.printable = metrics.physical;
  metrics.monochrome = !printer.colour || mode.colour == ColourMode::Monochrome;
  return metrics;
}

std::string MediaName(const DeviceMode& mode) {
  const std::optional<Sheet> sheet = SheetOf(mode);
  if (!sheet) {
    return {};
  }
  if (!sheet->media.empty()) {
    return std::string(sheet->media);
  }
  // Fractions of a millimetre survive: 100500 micrometres are written as 100.5. The size stays
  // portrait, whatever the mode's orientation.
  return fmt::format("Custom.{}x{}mm", static_cast<double>(sheet->width) / 1000.0,
                     static_cast<double>(sheet->length) / 1000.0);
}

}  // namespace rp::platform
