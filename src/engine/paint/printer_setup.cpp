/*
 * Turns an instance's print settings into a printer context in two stages. rpCreatePrinterDC
 * settles which printer is meant and stores its driver, device and port in the settings;
 * rpBuildDevMode then reads that stored device, so the identity has to be in place first. The mode
 * is layered: the printer's defaults, then the host's mode for the same device, then the settings,
 * with later layers winning. When no mode is built, or the printer refuses it, the context is
 * created from the host's mode or from none.
 */
#include "engine/paint/printer_setup.h"

#include <algorithm>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/label_settings.h"
#include "engine/core/label_sheet.h"
#include "engine/core/units.h"
#include "engine/paint/print_page.h"
#include "platform/print/paper.h"
#include "platform/print/printers.h"
#include "runtime/text/case_mapping.h"

namespace rp {

namespace {

namespace field = platform::device_mode_field;

// "PRINT.ORIENTATION": 0 the driver's, 1 landscape, 2 portrait, 3 ask the user.
constexpr std::int16_t kLandscape = 1, kPortrait = 2, kAskOrientation = 3;
// "PRINT.PAPER.SIZE" codes of a custom size: in object units, and in millimetres.
constexpr std::int16_t kCustomInUnits = 255, kCustomInMillimetres = 256;
// The device modes of a host name their printer by at most this many characters.
constexpr std::size_t kComparedDeviceName = 30;

// Both names are cut before the comparison, so two printers whose names differ only from the 31st
// character on count as the same device.
bool SameDevice(std::u16string_view a, std::u16string_view b) {
  return runtime::shEqualsNoCase(a.substr(0, kComparedDeviceName), b.substr(0, kComparedDeviceName));
}

// Holds a length to what a 16-bit field can carry without wrapping: 40000 becomes 32767, and a
// negative length becomes 0.
std::int16_t Clamp16(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, 32767));
}

// The fields that `from` sets, copied over `into`.
void ApplyFields(platform::DeviceMode& into, const platform::DeviceMode& from) {
  // Each value is copied only under its own bit, so a field that `from` leaves unset keeps what
  // `into` already had.
  if (from.Has(field::kOrientation)) into.orientation = from.orientation;
  if (from.Has(field::kPaperSize)) into.paperSize = from.paperSize;
  if (from.Has(field::kPaperLength)) into.paperLength = from.paperLength;
  if (from.Has(field::kPaperWidth)) into.paperWidth = from.paperWidth;
  if (from.Has(field::kScale)) into.scale = from.scale;
  if (from.Has(field::kCopies)) into.copies = from.copies;
  if (from.Has(field::kDefaultSource)) into.defaultSource = from.defaultSource;
  if (from.Has(field::kPrintQuality)) into.printQuality = from.printQuality;
  if (from.Has(field::kColour)) into.colour = from.colour;
  if (from.Has(field::kDuplex)) into.duplex = from.duplex;
  if (from.Has(field::kCollate)) into.collate = from.collate;
  into.fields |= from.fields;
}

bool CollateOn(const RPInstance& instance) {
  return instance.state2.Has(State2::PrintCollate);
}

// Continuous labels: a sheet as long as one page of labels.
bool IsLabelStrip(const RPInstance& instance) {
  return instance.presentationStyle == PresentationStyle::Label && instance.label != nullptr && !instance.label->sheet;
}

// Whether a print setting departs from the driver's defaults, so that a device mode is worth building.
bool DepartsFromDefaults(const RPInstance& instance, bool allowPrompt) {
  const RPPrintSettings& print = instance.print;
  // Orientation 3 counts here even when prompting is not allowed. With no other setting,
  // rpBuildDevMode then applies no field and returns nothing, and the caller goes on to the host's
  // mode.
  return print.orientation != 0 || IsLabelStrip(instance) || (print.copies > 1 && !CollateOn(instance)) ||
         print.duplex != 0 || print.paperSize != 0 || print.paperSource != 0 || print.colourMode != 0 ||
         print.quality != 0 || print.scale != 0 || (allowPrompt && instance.state2.Has(State2::PrintPrompt));
}

// The caller skips 0, so the default case serves 1 and any code outside 2 to 4.
std::int16_t QualityOf(std::int16_t setting) {
  switch (setting) {
    case 2:
      return platform::print_quality::kMedium;
    case 3:
      return platform::print_quality::kLow;
    case 4:
      return platform::print_quality::kDraft;
    default:
      return platform::print_quality::kHigh;
  }
}

}  // namespace

std::int32_t rpUnitsToTenthMillimetresY(const RPInstance& instance, std::int32_t value) {
  // The resolution is held to at least 1 so that the division cannot be by zero. At 96 dpi, 96
  // pixels give 96 * 254 / 96 = 254, that is 25.4 mm; a remainder is dropped.
  const std::int64_t dpi = std::max<std::int16_t>(instance.resolution.screenDpiY, 1);
  return static_cast<std::int32_t>(std::int64_t{rpUnitsToPixelsY(instance, value)} * 254 / dpi);
}

std::optional<platform::DeviceMode> rpBuildDevMode(RPInstance& instance, bool allowPrompt,
                                                   platform::DeviceMode* untouched) {
  RPPrintSettings& print = instance.print;
  const std::optional<platform::PrinterInfo> printer = platform::FindPrinter(print.device);
  if (!printer) return std::nullopt;
  platform::DeviceMode mode = printer->defaults;
  // The default values stay in place but none is marked as set, so the bits that build up in
  // `fields` before the merge come from the host's mode and the settings alone.
  mode.fields = 0;
  if (untouched != nullptr) *untouched = mode;
  // Applied before the settings below, so that a setting overwrites the host's value for the same
  // field. A host mode of another printer is ignored.
  if (const std::optional<platform::DeviceMode> host = platform::shGetHostDevMode();
      host && SameDevice(host->deviceName, print.device)) {
    ApplyFields(mode, *host);
  }
  mode.deviceName = print.device.substr(0, platform::kDeviceNameLength);
  // Kept apart from mode.fields, which may already carry the host's bits: the test for an empty
  // result further down asks about the settings alone.
  std::uint32_t applied = 0;  // the fields that the settings set

  if (IsLabelStrip(instance)) {
    const std::int32_t length = rpLabelSheetHeight(*instance.label) + print.marginTop + print.marginBottom;
    mode.paperLength = Clamp16(rpUnitsToTenthMillimetresY(instance, length));
    applied |= field::kPaperLength;
  }
  // Cleared first so that the answer of an earlier call, made for another printer or count, does
  // not carry over into this mode.
  print.flags.Clear(PrintFlag::DriverMakesCopies);
  if (print.copies > 1 && !CollateOn(instance) && instance.presentationStyle != PresentationStyle::RichText) {
    // The driver gets the copies only when it reports room for the full count: with 5 asked and a
    // maximum of 3, or with no capabilities reported, the flag stays clear and mode.copies is left
    // alone.
    const auto capabilities = platform::shDeviceCapabilities(print.device, print.port);
    if (capabilities && capabilities->maxCopies >= print.copies) print.flags.Set(PrintFlag::DriverMakesCopies);
  }
  if (print.flags.Has(PrintFlag::DriverMakesCopies)) {
    mode.copies = print.copies;
    applied |= field::kCopies;
  }
  if (print.duplex >= 1 && print.duplex <= 3) {
    constexpr platform::Duplex kDuplex[] = {platform::Duplex::Simplex, platform::Duplex::Horizontal,
                                            platform::Duplex::Vertical};
    // The setting counts from 1 and the table from 0, so 1 is simplex, 2 horizontal and 3
    // vertical. The range test above keeps the index inside the table.
    mode.duplex = kDuplex[print.duplex - 1];
    applied |= field::kDuplex;
  }
  if (print.paperSize != 0) {
    mode.paperSize = print.paperSize;
    applied |= field::kPaperSize;
    // In preview these paper codes take precedence over a label strip's length: its bit, set
    // above, is withdrawn from the settings' fields.
    if (instance.state.Has(State::PrintPreview) && print.paperSize >= 1 && print.paperSize <= 118) {
      applied &= ~(field::kPaperLength | field::kPaperWidth);
    }
    if (print.paperSize == kCustomInMillimetres) {
      // 297 mm becomes 2970 tenths. Widening before the product keeps a large value from
      // overflowing ahead of the clamp.
      mode.paperLength = Clamp16(std::int64_t{print.customPageLength} * 10);
      mode.paperWidth = Clamp16(std::int64_t{print.customPageWidth} * 10);
      applied |= field::kPaperLength | field::kPaperWidth;
    } else if (print.paperSize == kCustomInUnits) {
      const std::int64_t dpiX = std::max<std::int16_t>(instance.resolution.screenDpiX, 1);
      const std::int64_t dpiY = std::max<std::int16_t>(instance.resolution.screenDpiY, 1);
      // The size goes through screen pixels: 384 pixels at 96 dpi give 384 * 254 / 96 = 1016
      // tenths of a millimetre.
      mode.paperLength = Clamp16(std::int64_t{rpUnitsToPixelsY(instance, print.customPageLength)} * 254 / dpiY);
      mode.paperWidth = Clamp16(std::int64_t{rpUnitsToPixelsX(instance, print.customPageWidth)} * 254 / dpiX);
      mode.paperSize = platform::paper_code::kCustom;
      applied |= field::kPaperLength | field::kPaperWidth;
    }
  }
  if (print.paperSource != 0) {
    mode.defaultSource = print.paperSource;
    applied |= field::kDefaultSource;
  }
  if (print.colourMode == 1 || print.colourMode == 2) {
    mode.colour = print.colourMode == 1 ? platform::ColourMode::Colour : platform::ColourMode::Monochrome;
    applied |= field::kColour;
  }
  if (print.quality != 0) {
    mode.printQuality = QualityOf(print.quality);
    applied |= field::kPrintQuality;
  }
  if (print.scale != 0) {
    mode.scale = print.scale;
    applied |= field::kScale;
  }
  if (print.orientation == kLandscape || print.orientation == kPortrait) {
    mode.orientation =
        print.orientation == kLandscape ? platform::Orientation::Landscape : platform::Orientation::Portrait;
    applied |= field::kOrientation;
  }
  const bool prompt =
      allowPrompt && (print.orientation == kAskOrientation ||
                      (instance.state2.Has(State2::PrintPrompt) && !instance.state2.Has(State2::NoMessageBoxes)));
  mode.fields |= applied;

  // A custom size is returned as built: it skips the merge, and with it the dialog, even when
  // `prompt` is true.
  if (print.paperSize == kCustomInUnits || print.paperSize == kCustomInMillimetres) return mode;
  if (applied == 0 && !prompt) return std::nullopt;
  std::optional<platform::DeviceMode> merged = platform::MergeDeviceMode(print.device, mode, prompt);
  if (!merged) return std::nullopt;
  if (prompt && merged->orientation == platform::Orientation::Portrait) print.orientation = kPortrait;
  return merged;
}

std::unique_ptr<platform::PrinterContext> rpCreatePrinterDC(RPInstance& instance, bool allowPrompt) {
  RPPrintSettings& print = instance.print;
  std::optional<platform::PrinterIdentity> identity;
  if (!print.printerName.empty()) {
    identity = platform::FindPrinterIdentity(print.printerName);
    // A missing named printer ends the attempt here unless the default may stand in; in that case
    // `identity` is still empty and the next line fills it.
    if (!identity && !print.flags.Has(PrintFlag::CanUseDefaultPrinter)) return nullptr;
  }
  if (!identity) identity = platform::shGetDefaultPrinter();
  if (!print.fileName.empty()) identity->port = print.fileName;
  // Stored before a mode is built, because rpBuildDevMode looks up the printer and its copy limit
  // through these fields.
  print.driver = identity->driver;
  print.device = identity->device;
  print.port = identity->port;

  if (DepartsFromDefaults(instance, allowPrompt)) {
    if (std::optional<platform::DeviceMode> mode = rpBuildDevMode(instance, allowPrompt)) {
      // Landscape is written again over the finished mode, so the setting holds whatever
      // orientation the merge returned.
      if (print.orientation == kLandscape) {
        mode->orientation = platform::Orientation::Landscape;
        mode->fields |= field::kOrientation;
      }
      // A refused mode is not final: a null context falls through to the attempt below, which
      // leaves the settings' mode out.
      if (auto context = platform::PrinterContext::Create(print.driver, print.device, print.port, &*mode, kPrintDpi))
        return context;
    }
  }
  const std::optional<platform::DeviceMode> host = platform::shGetHostDevMode();
  // The pointer refers into `host`, which therefore has to outlive the Create call. It is null
  // when the host's mode belongs to another printer.
  const platform::DeviceMode* hostMode = host && SameDevice(host->deviceName, print.device) ? &*host : nullptr;
  return platform::PrinterContext::Create(print.driver, print.device, print.port, hostMode, kPrintDpi);
}

}  // namespace rp
