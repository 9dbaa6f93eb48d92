/*
 * Builds a printer's context by settling printer, driver, port, mode, metrics and drawing surface
 * in that order, giving up with null at the first that fails. Afterwards document calls go to the
 * job, which is handed an adapter over the device context, while page calls go straight to that
 * device context. Both paths end at the same object.
 */
#include "platform/print/printer.h"

#include <cstdint>
#include <utility>

#include "platform/draw/paged_target.h"
#include "runtime/text/case_mapping.h"

namespace rp::platform {
namespace {

// The document calls of a paged device context.
class PagedDocument final : public DocumentDevice {
 public:
  explicit PagedDocument(DeviceContext& dc) : dc_(dc) {}
  int StartDocument(std::u16string_view documentName, const std::string& outputPath) override {
    return dc_.StartDocument(documentName, outputPath);
  }
  int EndDocument() override { return dc_.EndDocument(); }
  int AbortDocument() override { return dc_.AbortDocument(); }

 private:
  DeviceContext& dc_;
};

// Leaves the title unset. Duplex is filled in only for a two-sided printer, so that otherwise lp
// is told nothing and the queue's default holds.
SpoolJob JobSettings(const PrinterInfo& printer, const DeviceMode& mode) {
  SpoolJob settings;
  settings.format = printer.format;
  settings.copies = mode.copies;
  settings.collate = mode.collate;
  if (printer.duplex) {
    settings.duplex = mode.duplex;
  }
  settings.media = MediaName(mode);
  return settings;
}

}  // namespace

std::unique_ptr<PrinterContext> PrinterContext::Create(std::u16string_view driver, std::u16string_view device,
                                                       std::u16string_view port, const DeviceMode* mode,
                                                       int drawingDpi) {
  std::optional<PrinterInfo> printer = FindPrinter(device);
  if (!printer || (!driver.empty() && !runtime::shEqualsNoCase(driver, printer->driver))) {
    return nullptr;
  }
  // An own string, because the view may point into printer->port, and the printer is moved away
  // below.
  std::u16string chosenPort(port.empty() ? std::u16string_view(printer->port) : port);
  if (!ParsePort(chosenPort)) {
    return nullptr;
  }
  const std::optional<DeviceMode> merged = mode != nullptr ? MergeDeviceMode(printer->name, *mode) : printer->defaults;
  if (!merged) {
    return nullptr;
  }
  const std::optional<PrinterMetrics> metrics = ComputePrinterMetrics(*printer, *merged);
  if (!metrics) {
    return nullptr;
  }
  std::unique_ptr<DeviceContext> dc;
  if (drawingDpi > 0) {
    const auto scaled = [&](int pixels, int dpi) {
      // Rounds to the nearest pixel, in 64 bits so that the product cannot overflow: 2550 pixels
      // at 300 dpi drawn at 96 give (244800 + 150) / 300 = 816.
      return static_cast<int>((std::int64_t{pixels} * drawingDpi + dpi / 2) / dpi);
    };
    dc = CreatePagedContext(printer->format, drawingDpi, drawingDpi,
                            {scaled(metrics->physical.cx, metrics->dpiX), scaled(metrics->physical.cy, metrics->dpiY)});
  } else {
    dc = CreatePagedContext(printer->format, metrics->dpiX, metrics->dpiY, metrics->physical);
  }
  if (!dc) {
    return nullptr;
  }
  dc->SetMonochrome(metrics->monochrome);
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<PrinterContext>(
      new PrinterContext(std::move(*printer), std::move(chosenPort), *merged, *metrics, std::move(dc)));
}

// The initialisers rely on the declaration order of the members: document_ binds to *dc_, and job_
// reads port_, printer_ and mode_. They must use the members, since the parameters have been moved
// from by then.
PrinterContext::PrinterContext(PrinterInfo printer, std::u16string port, DeviceMode mode, PrinterMetrics metrics,
                               std::unique_ptr<DeviceContext> dc)
    : printer_(std::move(printer)),
      port_(std::move(port)),
      mode_(std::move(mode)),
      metrics_(metrics),
      dc_(std::move(dc)),
      document_(std::make_unique<PagedDocument>(*dc_)),
      job_(port_, JobSettings(printer_, mode_)) {}

PrinterContext::~PrinterContext() = default;

int PrinterContext::StartDocument(std::u16string_view documentName, std::string_view outputPath) {
  return job_.Start(*document_, documentName, outputPath);
}

int PrinterContext::StartPage() {
  return dc_->StartPage();
}

int PrinterContext::EndPage() {
  return dc_->EndPage();
}

int PrinterContext::EndDocument() {
  return job_.End();
}

int PrinterContext::AbortDocument() {
  return job_.Abort();
}

}  // namespace rp::platform
