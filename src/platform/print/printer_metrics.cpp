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

std::optional<Sheet> SheetOf(const DeviceMode& mode) {
  if (mode.Has(device_mode_field::kPaperLength | device_mode_field::kPaperWidth) && mode.paperLength > 0 &&
      mode.paperWidth > 0) {
    return Sheet{mode.paperWidth * std::int64_t{100}, mode.paperLength * std::int64_t{100}, {}};
  }
  if (const Paper* paper = FindPaper(mode.paperSize)) {
    return Sheet{paper->width, paper->length, paper->media};
  }
  return std::nullopt;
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
  return fmt::format("Custom.{}x{}mm", static_cast<double>(sheet->width) / 1000.0,
                     static_cast<double>(sheet->length) / 1000.0);
}

}  // namespace rp::platform
