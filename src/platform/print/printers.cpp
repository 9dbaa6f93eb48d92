/*
 * Keeps the process-wide table of printers, with the default's name, the host's mode and the
 * properties dialog, behind one mutex. Lookups hand out copies, so callers hold nothing that a
 * later change to the table could invalidate. Device modes pass through one routine that applies a
 * request field by field, both when a printer is added and when a request is merged into its
 * defaults. The mutex is not recursive: functions here that use FindPrinter call it before taking
 * the lock themselves.
 */
#include "platform/print/printers.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/print/paper.h"
#include "platform/print/print_spool.h"
#include "runtime/text/case_mapping.h"

namespace rp::platform {
namespace {

namespace field = device_mode_field;

// Must stay within 16 bits, since Apply narrows the clamped count to std::int16_t.
constexpr int kMaxQueueCopies = 9999;
// Tenths of a millimetre: 100 is 10 mm, and 32767 is the most that the 16-bit length fields hold.
constexpr Size kMinimumCustom{100, 100};
constexpr Size kMaximumCustom{32767, 32767};

// The mask leaves out paper length, paper width and scale, so a fresh mode takes its size from the
// paper code alone. The name is cut to kDeviceNameLength; table lookups use the printer's full
// name instead.
DeviceMode DefaultMode(std::u16string_view device) {
  DeviceMode mode;
  mode.deviceName = std::u16string(device.substr(0, kDeviceNameLength));
  mode.fields = field::kOrientation | field::kPaperSize | field::kCopies | field::kDefaultSource |
                field::kPrintQuality | field::kColour | field::kDuplex | field::kCollate;
  return mode;
}

std::vector<std::int16_t> AllPaperCodes() {
  std::vector<std::int16_t> codes;
  for (const Paper& paper : Papers()) {
    codes.push_back(paper.code);
  }
  return codes;
}

// Colour and duplex keep the defaults of PrinterInfo, both on. The result goes into the table
// without passing IsPrinterValid, so the arguments must satisfy the same rules.
PrinterInfo BuiltIn(std::u16string_view name, std::u16string_view driver, std::u16string_view port, PagedFormat format,
                    int dpi) {
  PrinterInfo printer;
  printer.name = name;
  printer.driver = driver;
  printer.port = port;
  printer.format = format;
  printer.dpi = dpi;
  printer.papers = AllPaperCodes();
  printer.bins = {{paper_bin::kAutomatic, u"Automatically Select"},
                  {paper_bin::kUpper, u"Tray 1"},
                  {paper_bin::kManual, u"Manual Feed"}};
  printer.defaults = DefaultMode(name);
  return printer;
}

// The methods take no lock: the caller holds the mutex for as long as it uses the pointer or
// reference it gets, because adding or removing a printer can move the elements.
struct PrinterTable {
  std::mutex mutex;
  std::vector<PrinterInfo> printers = {
      BuiltIn(kDefaultPrinterName, u"Recordpane PDF", u"lp:", PagedFormat::Pdf, 300),
      BuiltIn(kPostScriptPrinterName, u"Recordpane PostScript", u"FILE:", PagedFormat::PostScript, 600),
  };
  std::u16string defaultName{kDefaultPrinterName};
  std::optional<DeviceMode> hostMode;
  PrinterPropertiesDialog dialog;

  PrinterInfo* Find(std::u16string_view name) {
    auto found = std::find_if(printers.begin(), printers.end(),
                              [&](const PrinterInfo& printer) { return runtime::shEqualsNoCase(printer.name, name); });
    return found == printers.end() ? nullptr : &*found;
  }
  PrinterInfo& Default() {
    PrinterInfo* found = Find(defaultName);
    // The front exists because the built-in printers are placed first and RemovePrinter refuses
    // them.
    return found != nullptr ? *found : printers.front();
  }
};

// Built on the first call; the language makes that initialisation happen once even when threads
// race for it.
PrinterTable& Table() {
  static PrinterTable table;
  return table;
}

bool IsBuiltIn(std::u16string_view name) {
  return runtime::shEqualsNoCase(name, kDefaultPrinterName) || runtime::shEqualsNoCase(name, kPostScriptPrinterName);
}

bool Offers(const PrinterInfo& printer, std::int16_t paper) {
  return std::find(printer.papers.begin(), printer.papers.end(), paper) != printer.papers.end();
}

bool HasBin(const PrinterInfo& printer, std::int16_t bin) {
  return std::any_of(printer.bins.begin(), printer.bins.end(), [&](const PaperBin& b) { return b.code == bin; });
}

bool IsLengthAllowed(std::int16_t tenths, int minimum, int maximum) {
  return tenths >= minimum && tenths <= maximum;
}

// Applies the fields `request` sets to `mode`, as the printer's driver takes them; false when it refuses one.
bool Apply(const PrinterInfo& printer, const DeviceMode& request, DeviceMode& mode) {
  // Fields are applied in turn, so a refusal can leave mode half changed; callers must drop it
  // when the answer is false.
  if (request.Has(field::kOrientation)) {
    if (request.orientation != Orientation::Portrait && request.orientation != Orientation::Landscape) {
      return false;
    }
    mode.orientation = request.orientation;
    mode.fields |= field::kOrientation;
  }
  if (request.Has(field::kPaperSize)) {
    // A custom paper need not be in the printer's list; its size is checked further down.
    if (request.paperSize != paper_code::kCustom && !Offers(printer, request.paperSize)) {
      return false;
    }
    mode.paperSize = request.paperSize;
    mode.fields |= field::kPaperSize;
  }
  // A paper code alone drops an earlier length and width; a length or width alone overrides that of the paper.
  if (request.Has(field::kPaperSize) && !request.Has(field::kPaperLength) && !request.Has(field::kPaperWidth)) {
    // Left in place, the old size would still override the new paper: a custom default of 1000 by
    // 1500 would turn a request for A4 into a sheet of 100 by 150 mm.
    mode.paperLength = mode.paperWidth = 0;
    mode.fields &= ~(field::kPaperLength | field::kPaperWidth);
  }
  if (request.Has(field::kPaperLength)) {
    if (!IsLengthAllowed(request.paperLength, kMinimumCustom.cy, kMaximumCustom.cy)) {
      return false;
    }
    mode.paperLength = request.paperLength;
    mode.fields |= field::kPaperLength;
  }
  if (request.Has(field::kPaperWidth)) {
    if (!IsLengthAllowed(request.paperWidth, kMinimumCustom.cx, kMaximumCustom.cx)) {
      return false;
    }
    mode.paperWidth = request.paperWidth;
    mode.fields |= field::kPaperWidth;
  }
  // Tests the merged mode, not the request, so that a printer whose defaults hold a custom size
  // still accepts a request that only changes the copies.
  if (mode.paperSize == paper_code::kCustom && !mode.Has(field::kPaperLength | field::kPaperWidth)) {
    return false;  // a custom paper without its size
  }
  if (request.Has(field::kScale) && request.scale != 100) {
    mode.scale = 100;  // the drivers print at full size only
    mode.fields &= ~field::kScale;
  }
  if (request.Has(field::kCopies)) {
    // Clamped as int before the narrowing: 0 or a negative count becomes 1.
    mode.copies = static_cast<std::int16_t>(std::clamp<int>(request.copies, 1, kMaxQueueCopies));
    mode.fields |= field::kCopies;
  }
  if (request.Has(field::kDefaultSource)) {
    // An unknown tray does not fail the request; it becomes automatic feed. From here on the bits
    // are not set again, as the modes passed in descend from DefaultMode, whose mask has them.
    mode.defaultSource = HasBin(printer, request.defaultSource) ? request.defaultSource : paper_bin::kAutomatic;
  }
  if (request.Has(field::kPrintQuality)) {
    // The value is either one of the named qualities or a resolution, which must be the printer's
    // own: 600 is refused by a printer of 300 dpi.
    const bool named = request.printQuality >= print_quality::kHigh && request.printQuality <= print_quality::kDraft;
    if (!named && request.printQuality != printer.dpi) {
      return false;
    }
    mode.printQuality = request.printQuality;
  }
  if (request.Has(field::kColour)) {
    // The code is checked before the printer's ability is, so an unknown one is refused on a
    // monochrome printer too.
    if (request.colour != ColourMode::Colour && request.colour != ColourMode::Monochrome) {
      return false;
    }
    mode.colour = printer.colour ? request.colour : ColourMode::Monochrome;
  }
  if (request.Has(field::kDuplex)) {
    if (request.duplex < Duplex::Simplex || request.duplex > Duplex::Horizontal) {
      return false;
    }
    mode.duplex = printer.duplex ? request.duplex : Duplex::Simplex;
  }
  if (request.Has(field::kCollate)) {
    mode.collate = request.collate;
  }
  return true;
}

// The table relies on these checks later: shDeviceCapabilities dereferences FindPaper for each
// listed code without testing it.
bool IsPrinterValid(const PrinterInfo& printer) {
  if (printer.name.empty() || printer.dpi < 72 || printer.dpi > 2400 || printer.papers.empty() ||
      !ParsePort(printer.port)) {
    return false;
  }
  for (std::int16_t code : printer.papers) {
    if (FindPaper(code) == nullptr) {
      return false;
    }
  }
  // A printer may list no trays at all, but once it lists some, its default source must be among
  // them.
  if (!HasBin(printer, printer.defaults.defaultSource) && !printer.bins.empty()) {
    return false;
  }
  // A trial run on a scratch mode, starting from the first paper offered, shows whether the
  // printer would accept its own defaults.
  DeviceMode check = DefaultMode(printer.name);
  check.paperSize = printer.papers.front();
  return Apply(printer, printer.defaults, check);
}

}  // namespace

std::vector<PrinterInfo> EnumeratePrinters() {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  std::vector<PrinterInfo> printers = {table.Default()};
  for (const PrinterInfo& printer : table.printers) {
    // The default already stands at the front, so it is skipped by name here.
    if (!runtime::shEqualsNoCase(printer.name, printers.front().name)) {
      printers.push_back(printer);
    }
  }
  return printers;
}

std::optional<PrinterInfo> FindPrinter(std::u16string_view name) {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  const PrinterInfo* printer = table.Find(name);
  // Copied while the lock is held; the caller's copy outlives a removal of the printer.
  return printer != nullptr ? std::optional(*printer) : std::nullopt;
}

std::optional<PrinterIdentity> FindPrinterIdentity(std::u16string_view name) {
  std::optional<PrinterInfo> printer = FindPrinter(name);
  if (!printer) {
    return std::nullopt;
  }
  return PrinterIdentity{printer->driver, printer->name, printer->port};
}

bool AddPrinter(PrinterInfo printer) {
  if (!IsPrinterValid(printer)) {
    return false;
  }
  // The defaults are kept as the driver would report them: every field present, the name in place.
  DeviceMode defaults = DefaultMode(printer.name);
  defaults.paperSize = printer.papers.front();
  // The answer can be ignored: IsPrinterValid has just applied the same defaults to the same
  // starting mode.
  Apply(printer, printer.defaults, defaults);
  printer.defaults = defaults;
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  // The name is tested under the same lock as the insertion, so two threads cannot both add it.
  if (table.Find(printer.name) != nullptr) {
    return false;
  }
  table.printers.push_back(std::move(printer));
  return true;
}

bool RemovePrinter(std::u16string_view name) {
  if (IsBuiltIn(name)) {
    return false;
  }
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto removed = std::erase_if(
      table.printers, [&](const PrinterInfo& printer) { return runtime::shEqualsNoCase(printer.name, name); });
  if (runtime::shEqualsNoCase(table.defaultName, name)) {
    // Default() would fall back anyway, but a stale name would make a printer added later under it
    // the default unasked.
    table.defaultName = kDefaultPrinterName;
  }
  return removed > 0;
}

bool SetDefaultPrinter(std::u16string_view name) {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  const PrinterInfo* printer = table.Find(name);
  if (printer == nullptr) {
    return false;
  }
  // Stores the table's spelling of the name, not the caller's.
  table.defaultName = printer->name;
  return true;
}

PrinterIdentity shGetDefaultPrinter() {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  const PrinterInfo& printer = table.Default();
  return {printer.driver, printer.name, printer.port};
}

std::optional<DeviceMode> shGetHostDevMode() {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.hostMode;
}

void SetHostDevMode(std::optional<DeviceMode> mode) {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.hostMode = std::move(mode);
}

std::optional<PrinterCapabilities> shDeviceCapabilities(std::u16string_view device, std::u16string_view port) {
  const std::optional<PrinterInfo> printer = FindPrinter(device);
  // An empty port means the printer's own. For an unknown printer it stays empty, which ParsePort
  // turns down.
  const std::optional<PortTarget> target = ParsePort(port.empty() && printer ? printer->port : port);
  if (!printer || !target) {
    return std::nullopt;
  }
  const bool queued = target->kind == PortTarget::Kind::Queue;
  PrinterCapabilities capabilities;
  // These depend on the port, not just the printer: the same device offers 9999 copies on "lp:"
  // and 1 on "FILE:".
  capabilities.maxCopies = queued ? kMaxQueueCopies : 1;
  capabilities.collate = queued;
  capabilities.duplex = queued && printer->duplex;
  capabilities.colour = printer->colour;
  capabilities.papers = printer->papers;
  for (std::int16_t code : printer->papers) {
    const Paper* paper = FindPaper(code);
    // Micrometres to tenths of a millimetre, rounded to nearest: 104775 gives 104825 / 100 = 1048.
    capabilities.paperSizes.push_back({(paper->width + 50) / 100, (paper->length + 50) / 100});
  }
  capabilities.bins = printer->bins;
  capabilities.resolutions = {printer->dpi};
  capabilities.minimumCustom = kMinimumCustom;
  capabilities.maximumCustom = kMaximumCustom;
  return capabilities;
}

PrinterPropertiesDialog SetPrinterPropertiesDialog(PrinterPropertiesDialog dialog) {
  PrinterTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Handing back the previous dialog lets a caller put it back later.
  return std::exchange(table.dialog, std::move(dialog));
}

std::optional<DeviceMode> PrinterDefaults(std::u16string_view device) {
  const std::optional<PrinterInfo> printer = FindPrinter(device);
  return printer ? std::optional(printer->defaults) : std::nullopt;
}

// Applies the request to a copy of the defaults; with a prompt, the user's choice then goes
// through the same checks from the defaults again, so the dialog cannot bring in a value that a
// request could not.
std::optional<DeviceMode> MergeDeviceMode(std::u16string_view device, const DeviceMode& request, bool prompt) {
  const std::optional<PrinterInfo> printer = FindPrinter(device);
  if (!printer) {
    return std::nullopt;
  }
  DeviceMode mode = printer->defaults;
  if (!Apply(*printer, request, mode)) {
    return std::nullopt;
  }
  if (!prompt) {
    return mode;
  }
  PrinterPropertiesDialog dialog;
  {
    PrinterTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Copied out so that the dialog runs without the lock: it may call functions of this table,
    // and other threads are not held up while the user decides.
    dialog = table.dialog;
  }
  // Without a properties dialog installed the merged mode stands as it is.
  if (!dialog) {
    return mode;
  }
  DeviceMode chosen = mode;
  if (!dialog(*printer, chosen)) {
    return std::nullopt;
  }
  DeviceMode checked = printer->defaults;
  // Apply reads only fields whose bit is set. Adding the merged bits keeps earlier settings from
  // being lost when the dialog clears or rewrites the mask.
  chosen.fields |= mode.fields;
  if (!Apply(*printer, chosen, checked)) {
    return std::nullopt;
  }
  return checked;
}

}  // namespace rp::platform
