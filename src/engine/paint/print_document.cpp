#include "engine/paint/print_document.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/document_pages.h"
#include "engine/core/held_size.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/scoped_cursor.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/control_paint.h"
#include "engine/paint/nested_report_sync.h"
#include "engine/paint/page_range.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/print_dialog_request.h"
#include "engine/paint/print_page.h"
#include "engine/paint/print_preview.h"
#include "engine/paint/printer_setup.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_context.h"
#include "platform/controls/button_control.h"
#include "platform/controls/dialog.h"
#include "platform/controls/print_dialog.h"
#include "platform/controls/static_control.h"
#include "platform/draw/paged_target.h"
#include "platform/print/printer.h"
#include "platform/print/printer_metrics.h"
#include "platform/print/printers.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"
#include "runtime/value/date_time.h"

namespace rp {

namespace {

constexpr std::u16string_view kDefaultDocumentName = u"Recordpane";
constexpr std::size_t kDocumentNameLength = 255;

// Switches the instance into device output for one print job and restores what the job changed.
class PrintingScope {
 public:
  explicit PrintingScope(RPInstance& instance)
      : instance_(instance), view_(instance.view), preview_(instance.state.Has(State::PrintPreview)) {
    TakeSnapshot();
    instance_.state.Set(State::Printing);
    instance_.print.flags.Clear(PrintFlag::CancelRequested);  // only a cancel asked during this job stops it
    instance_.print.jobTime = runtime::shCurrentDateTime();
    focus_ = platform::GetFocus();
    if (instance_.window && platform::IsWindowEnabled(instance_.window)) {
      platform::EnableWindow(instance_.window, false);
      disabled_ = true;
    }
    instance_.state.Clear(State::PrintPreview);
    // The sheet is drawn from its own origin at the margins: nothing of the window's or the preview's view (its
    // page margins, scroll offsets, split) carries over into the job.
    RPViewOffsets& view = instance_.view;
    view.marginLeft = view.marginTop = view.marginRight = view.marginBottom = 0;
    view.previewScrollX = view.previewScrollY = view.pageOffsetY = 0;
    view.hScrollPos = view.hScrollPos2 = view.vScrollPos = view.vScrollPos2 = 0;
    view.splitX = 0;
    view.printColumns = 0;
    ReleaseResources();
    if (instance_.table != nullptr) {
      first_ = instance_.table->firstRowOnScreen;
      last_ = instance_.table->lastRowOnScreen;
    }
    if (instance_.pages != nullptr) {
      shownEntry_ = instance_.pages->current;
      shownPart_ = instance_.pages->currentPart;
    }
  }
  ~PrintingScope() {
    instance_.state.Clear(State::Printing);
    instance_.print.jobTime.reset();
    RPPaintState& paint = rpPaintState(instance_);
    paint.printSnapshot.reset();
    paint.printerMonochrome = false;
    paint.screenContext.Release();
    instance_.print.flags.Clear(PrintFlag::CancelRequested);
    if (preview_) instance_.state.Set(State::PrintPreview);
    instance_.view = view_;
    rpSetRowsOnScreen(instance_, first_, last_);  // with the screen's page aggregates
    ReleaseResources();                           // the screen's fonts again
    if (instance_.presentation != nullptr) {
      instance_.presentation->PaintSetClientSize(view_.clientWidth, view_.clientHeight);
      if (preview_ && instance_.pages != nullptr) {  // the page the preview showed before the job
        instance_.pages->current = shownEntry_;
        instance_.pages->currentPart = shownPart_;
      }
      instance_.presentation->RecalcPrintMetrics();  // the preview's pages again
    }
    instance_.printJobActive = 0;
    if (instance_.window) {
      if (disabled_) platform::EnableWindow(instance_.window, true);
      platform::InvalidateRect(instance_.window, nullptr, true);
    }
    if (focus_ && platform::IsWindow(focus_)) platform::SetFocus(focus_);
  }
  PrintingScope(const PrintingScope&) = delete;
  void ReleaseResources() {
    if (instance_.presentation == nullptr) return;
    instance_.presentation->ReleasePaintResources(instance_.state2.Has(State2::HasNestedReports));
    instance_.presentation->InvalidateAllAttributes();
  }
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  // Keeps the window's picture for the control to show while the job runs.
  void TakeSnapshot() {
    if (!instance_.window || !platform::IsWindowVisible(instance_.window)) return;
    const platform::Rect client = platform::GetClientRect(instance_.window);
    if (client.Width() <= 0 || client.Height() <= 0) return;
    auto snapshot = platform::DeviceContext::CreateRaster(client.Width(), client.Height());
    if (snapshot->DeviceSize().cx <= 0) return;
    rpPaintInto(instance_, *snapshot, client, std::nullopt, true);
    rpPaintState(instance_).printSnapshot = std::move(snapshot);
  }

  RPInstance& instance_;
  RPViewOffsets view_;
  bool preview_;
  platform::Hwnd focus_;
  bool disabled_ = false;
  std::int32_t first_ = -1, last_ = -1;
  std::int32_t shownEntry_ = 0, shownPart_ = 0;  // the preview's page shown when the job began
};

// How the pages of a job are spread over sheets: newspaper columns side by side on a sheet, and sheets across for
// a report wider than the paper.
struct SheetPlan {
  std::int32_t columns = 1;      // laid-out pages per sheet
  std::int32_t columnWidth = 0;  // pixels; with one column the printable width
  std::int32_t panelWidth = 0;   // pixels of the report on one sheet across
  std::int32_t totalWidth = 0;   // pixels of the report across all sheets: whole panels
  std::int32_t sheets = 1;       // sheets of one copy of the whole document, before ranges
};

SheetPlan PlanSheets(const RPInstance& instance, std::int32_t width, std::int32_t laidOutPages) {
  SheetPlan plan;
  plan.columns = std::max<std::int32_t>(instance.print.columns, 1);
  const std::int32_t columnWidth =
      plan.columns > 1 ? rpUnitsToPixelsX(instance, instance.print.columnWidth) : std::int32_t{0};
  plan.columnWidth = plan.columns > 1 ? columnWidth : width;
  std::int32_t content = 0;
  if (instance.presentationStyle == PresentationStyle::Label) {
    content = width;
    plan.panelWidth = width;
  } else if (plan.columns > 1) {
    content = columnWidth;
    plan.panelWidth = columnWidth;
  } else {
    // Nothing is drawn right of the largest window coordinate: the sheets across end there.
    content =
        rpHoldPixels(instance, u"the width of the report",
                     rpUnitsToPixelsX(instance, std::max(instance.view.maxObjectRight, instance.widestObjectExtent)));
    plan.panelWidth = rpDisplayWidth(instance);
  }
  // A panel width that is not positive (newspaper columns without a column width) prints one panel.
  if (plan.panelWidth <= 0 || content <= plan.panelWidth) {
    plan.panelWidth = std::max(plan.panelWidth, 1);
    plan.totalWidth = plan.panelWidth;
  } else {
    plan.totalWidth = (content + plan.panelWidth - 1) / plan.panelWidth * plan.panelWidth;
  }
  if (plan.columns > 1 && plan.columnWidth <= 0) plan.columnWidth = width / plan.columns;
  plan.sheets = std::max((laidOutPages + plan.columns - 1) / plan.columns, 1);
  return plan;
}

bool PageSelected(const RPInstance& instance, const RPPageRange& range, std::int32_t page) {
  if (!range.Holds(page)) return false;
  if (instance.print.pageRangeInclude == 1 && page % 2 != 0) return false;  // even pages only
  if (instance.print.pageRangeInclude == 2 && page % 2 == 0) return false;  // odd pages only
  return true;
}

// Runs the print dialog over the settings and copies the choices back into them. With "Print to File..." the
// "Print to file" dialog then asks for the file (`suggestion` first), which answers in `file`. False when either
// dialog was cancelled: nothing is printed then.
bool AskPrintDialog(RPInstance& instance, std::int32_t pageCount, const std::string& suggestion, std::string& file) {
  RPPrintDialogRequest request = rpPrintDialogRequest(instance, pageCount);
  if (!rpRunPrintDialog(instance.window, request)) return false;
  rpApplyPrintDialogRequest(instance, request);
  file.clear();
  if (!request.printToFile) return true;
  platform::PrintToFileChoice choice;
  choice.fileName = runtime::Utf8ToUtf16(suggestion);
  if (!platform::ShowPrintToFileDialog(instance.window, choice)) return false;  // cancelled: no print at all
  file = runtime::Utf16ToUtf8(choice.fileName);
  return true;
}

// The modeless dialog of a running job: the page being prepared, and a Cancel button that asks the job to stop.
class AbortDialog {
 public:
  static constexpr int kTextId = 147;
  AbortDialog(RPInstance& instance, std::u16string caption) {
    platform::DialogTemplate t;
    t.caption = std::move(caption);
    t.style = platform::WS_POPUP | platform::WS_CAPTION | platform::WS_VISIBLE | platform::DS_MODALFRAME |
              platform::DS_CENTER;
    t.rect = {0, 0, 180, 52};
    t.fontFace = u"Tahoma";
    t.items = {
        {std::u16string(platform::kStaticClassName),
         u"",
         kTextId,
         platform::SS_CENTER | platform::SS_NOPREFIX,
         {8, 10, 172, 22}},
        {std::u16string(platform::kButtonClassName),
         u"Cancel",
         platform::IDCANCEL,
         platform::WS_TABSTOP | platform::BS_DEFPUSHBUTTON,
         {65, 30, 115, 44}},
    };
    dialog_ = platform::CreateDialogIndirectParam(
        t, instance.window,
        [this, &instance](platform::Hwnd, unsigned message, platform::WParam, platform::LParam) -> platform::LResult {
          if (message == platform::WM_INITDIALOG) return 1;
          if (message != platform::WM_COMMAND) return 0;
          rpCancelPrint(instance);
          Close();
          return 1;
        });
  }
  ~AbortDialog() { Close(); }
  AbortDialog(const AbortDialog&) = delete;
  AbortDialog& operator=(const AbortDialog&) = delete;
  platform::Hwnd Window() const { return dialog_; }
  void Show(std::int32_t page, std::int32_t pages, std::int32_t copy, bool engineCopies) {
    if (!dialog_) return;
    const std::optional<std::u16string> text =
        engineCopies ? runtime::MessageText(runtime::string_id::kPreparingPageOfCopy, {page, pages, copy})
                     : runtime::MessageText(runtime::string_id::kPreparingPageOf, {page, pages});
    platform::SetWindowText(platform::GetDlgItem(dialog_, kTextId), text.value_or(u""));
  }

 private:
  void Close() {
    if (!dialog_) return;
    const platform::Hwnd dialog = dialog_;
    dialog_ = {};
    platform::DestroyWindow(dialog);
  }
  platform::Hwnd dialog_;
};

// Where the pages of a job go. A document started and never ended is abandoned when the output goes.
class PageOutput {
 public:
  virtual ~PageOutput() = default;
  virtual platform::DeviceContext& Dc() = 0;
  // Starts the document; false when it cannot start.
  virtual bool StartDocument(const std::u16string& name) = 0;
  virtual int StartPage() { return Dc().StartPage(); }
  virtual int EndPage() { return Dc().EndPage(); }
  // Ends the document; false when it could not be completed (nothing finished is then left behind).
  virtual bool EndDocument() = 0;
  // Whether the output makes the copies itself, so that the pages are printed once.
  virtual bool MakesCopies() const { return false; }
  // The device and port that the abort dialog names.
  virtual std::u16string Device() const = 0;
  virtual std::u16string Port() const = 0;
};

// A document file of its own: PDF or PostScript. The device writes it beside its target and puts it in place only
// when the document ends whole, so a job that does not complete leaves an earlier file as it was.
class FileOutput final : public PageOutput {
 public:
  FileOutput(platform::PagedFormat format, platform::Size paper, std::string path)
      : dc_(platform::CreatePagedContext(format, kPrintDpi, kPrintDpi, paper)),
        format_(format),
        path_(std::move(path)) {}
  ~FileOutput() override {
    if (started_ && !ended_) dc_->AbortDocument();
  }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;
  platform::DeviceContext& Dc() override { return *dc_; }
  bool StartDocument(const std::u16string& name) override { return started_ = dc_->StartDocument(name, path_) > 0; }
  bool EndDocument() override {
    ended_ = true;
    return dc_->EndDocument() > 0;
  }
  std::u16string Device() const override {
    return std::u16string(format_ == platform::PagedFormat::Pdf ? platform::kDefaultPrinterName
                                                                : platform::kPostScriptPrinterName);
  }
  std::u16string Port() const override { return runtime::Utf8ToUtf16(path_); }

 private:
  std::unique_ptr<platform::DeviceContext> dc_;
  platform::PagedFormat format_;
  std::string path_;
  bool started_ = false, ended_ = false;
};

// A printer of the table: the document goes where its port says (a print queue through lp, or a file), or into
// `outputFile` when one is given. A file is put in place only when the document ends whole, as for FileOutput.
class PrinterOutput final : public PageOutput {
 public:
  PrinterOutput(std::unique_ptr<platform::PrinterContext> printer, std::string outputFile, bool driverCopies)
      : printer_(std::move(printer)), outputFile_(std::move(outputFile)), driverCopies_(driverCopies) {}
  ~PrinterOutput() override {
    if (started_ && !ended_) printer_->AbortDocument();  // a queued document is never printed
  }
  PrinterOutput(const PrinterOutput&) = delete;
  PrinterOutput& operator=(const PrinterOutput&) = delete;
  platform::DeviceContext& Dc() override { return printer_->Dc(); }
  bool StartDocument(const std::u16string& name) override {
    return started_ = printer_->StartDocument(name, outputFile_) > 0;
  }
  int StartPage() override { return printer_->StartPage(); }
  int EndPage() override { return printer_->EndPage(); }
  bool EndDocument() override {
    ended_ = true;
    return printer_->EndDocument() > 0;
  }
  bool MakesCopies() const override { return driverCopies_; }
  std::u16string Device() const override { return printer_->Printer().name; }
  std::u16string Port() const override {
    return outputFile_.empty() ? printer_->Port() : runtime::Utf8ToUtf16(outputFile_);
  }

 private:
  std::unique_ptr<platform::PrinterContext> printer_;
  std::string outputFile_;
  bool driverCopies_;
  bool started_ = false, ended_ = false;
};

// The caller's own device context: its document is the caller's, so only pages are started and ended, and the
// context's state is put back afterwards. With `sheet` the job's pages take that sheet, and later pages the
// caller's again.
class CallerOutput final : public PageOutput {
 public:
  CallerOutput(platform::DeviceContext& dc, std::optional<platform::Size> sheet)
      : dc_(dc), level_(dc.Save()), callersSheet_(dc.DeviceSize()) {
    if (sheet && *sheet != callersSheet_) resheeted_ = dc_.ResetSheet(*sheet) > 0;
  }
  ~CallerOutput() override {
    if (resheeted_) dc_.ResetSheet(callersSheet_);
    dc_.Restore(level_);
  }
  CallerOutput(const CallerOutput&) = delete;
  CallerOutput& operator=(const CallerOutput&) = delete;
  platform::DeviceContext& Dc() override { return dc_; }
  bool StartDocument(const std::u16string&) override { return true; }
  bool EndDocument() override { return true; }
  std::u16string Device() const override { return {}; }
  std::u16string Port() const override { return {}; }

 private:
  platform::DeviceContext& dc_;
  int level_;
  platform::Size callersSheet_;
  bool resheeted_ = false;
};

// "PRINT.OVERRIDEPRINTJOB": the sheet, in print pixels, of the default printer's device mode with the print
// settings applied, which the job's pages in a caller's context take. Nothing when the setting is off, or when no
// setting departs from the printer's defaults.
std::optional<platform::Size> OverridingSheet(RPInstance& instance) {
  if (!instance.print.flags.Has(PrintFlag::OverridePrintJob)) return std::nullopt;
  RPPrintSettings& print = instance.print;
  const platform::PrinterIdentity printer = platform::shGetDefaultPrinter();
  print.driver = printer.driver;
  print.device = printer.device;
  print.port = printer.port;
  const std::optional<platform::DeviceMode> mode = rpBuildDevMode(instance, false);
  const std::optional<platform::PrinterInfo> info = platform::FindPrinter(printer.device);
  print.driver.clear();
  print.device.clear();
  print.port.clear();
  if (!mode || !info) return std::nullopt;
  const std::optional<platform::PrinterMetrics> metrics = platform::ComputePrinterMetrics(*info, *mode);
  if (!metrics || metrics->dpiX <= 0 || metrics->dpiY <= 0) return std::nullopt;
  const auto pixels = [](int dots, int dpi) {
    return static_cast<int>((std::int64_t{dots} * kPrintDpi + dpi / 2) / dpi);
  };
  return platform::Size{pixels(metrics->physical.cx, metrics->dpiX), pixels(metrics->physical.cy, metrics->dpiY)};
}

}  // namespace

namespace {

// The report laid out for pages of `paper` (print pixels) less the margins.
struct JobLayout {
  platform::Size paper;
  int left = 0, top = 0, width = 1, height = 1;
  RPPageTable* pages = nullptr;
  std::int32_t laidOut = 0;  // pages of the page table
  SheetPlan plan;
};

std::int16_t ClientWidth(std::int32_t w) {
  return static_cast<std::int16_t>(std::clamp(w, 1, 32767));
}

JobLayout LayOut(RPInstance& instance, platform::Size paper) {
  RPRecordpane& presentation = *instance.presentation;
  JobLayout job;
  job.paper = paper;
  const RPPrintMargins margins = rpPrintMarginPixels(instance, paper);
  job.left = margins.left;
  job.top = margins.top;
  job.width = std::max(paper.cx - margins.left - margins.right, 1);
  job.height = std::max(paper.cy - margins.top - margins.bottom, 1);
  presentation.EnsureHelperObjects();
  // The rows fill what the header and footer bands leave of the page, as tall as they are for these rows.
  rpRefreshAutoSizingBands(instance);
  presentation.PaintSetClientSize(ClientWidth(job.width), job.height);
  instance.view.vScrollPos = 0;
  instance.view.hScrollPos = 0;
  instance.view.pageHeight = instance.view.detailAreaHeight;
  instance.view.pageWidth = job.width;
  rpPaginate(instance);
  // The job's text breaks its lines against the screen's context when the print switch asks for it.
  if (rpForcesScreenLineBreaks(instance)) rpRetakeScreenContext(instance);
  // From here the job prints its pages: the control shows the window as it was.
  instance.printJobActive = 1;
  // The nested children take the job's layout: the sheets across reach as far right as the widest of them.
  if (instance.state2.Has(State2::NestedReportsToSync) && rpFindNestedPrintState(instance) != nullptr &&
      !instance.nestedChildren.empty()) {
    rpSyncNestedReports(instance);
    instance.state2.Clear(State2::NestedReportsToSync);
  }
  job.pages = instance.pages.get();
  job.laidOut = job.pages != nullptr ? job.pages->PageTotal() : 0;
  job.plan = PlanSheets(instance, job.width, std::max(job.laidOut, 1));
  if (job.plan.columns > 1) presentation.PaintSetClientSize(ClientWidth(job.plan.columnWidth), job.height);
  return job;
}

// The pump between pages: messages for the abort dialog go to it. True when a WM_QUIT was seen (it is posted again
// for the host's loop) or the instance did not survive.
bool PumpPrintMessages(RPInstance& instance, platform::Hwnd abortDialog) {
  return rpPumpHostMessages(instance, abortDialog);
}

// Prints the laid-out pages of `job` to `output`: the document, every selected page of every copy, every sheet
// across and every newspaper column. False when the job did not complete.
bool PrintPages(RPInstance& instance, const JobLayout& job, PageOutput& output, bool cancelDialog) {
  RPRecordpane& presentation = *instance.presentation;
  const SheetPlan& plan = job.plan;
  RPPageTable* pages = job.pages;
  RPPageRange range;
  rpParsePageRange(instance.print.pageRange, range);  // a malformed range keeps the spans read before the fault

  platform::DeviceContext& dc = output.Dc();
  const std::u16string name = instance.print.documentName.empty()
                                  ? std::u16string(kDefaultDocumentName)
                                  : instance.print.documentName.substr(0, kDocumentNameLength);
  if (!output.StartDocument(name)) return false;
  std::optional<AbortDialog> abortDialog;
  if (cancelDialog && !instance.state2.Has(State2::NoMessageBoxes)) {
    abortDialog.emplace(
        instance,
        runtime::MessageText(runtime::string_id::kPrintDeviceOnPort, {output.Device(), output.Port()}).value_or(u""));
  }
  if (Enabled(instance, FirstMaskBit::PrintStarted)) NotifyHost(instance, HostEvent::PrintStarted, {plan.sheets});

  // Draws laid-out page `index` (from 0, over every entry of the page table: an entry holding a row taller than a
  // page spans several) at x `originX` of the sheet; false when there is no such page.
  const auto paintColumn = [&](std::int32_t index, int originX) {
    if (pages != nullptr && job.laidOut > 0) {
      std::int32_t at = 0, part = 0;
      if (!pages->Locate(index, at, part)) return false;
      pages->current = at;
      pages->currentPart = part;
    } else if (index > 0) {
      return false;
    }
    // The page's rows are on screen: its page aggregates count them.
    rpPaintUpdateVisibleRows(instance);
    dc.SetViewportOrigin({0, 0});
    rpPaintPrintedPageBackground(
        instance, dc,
        plan.columns > 1 ? platform::Rect{job.left + originX, 0, job.left + originX + plan.columnWidth, job.paper.cy}
                         : platform::Rect{0, 0, job.paper.cx, job.paper.cy});
    dc.SetViewportOrigin({job.left + originX, job.top});
    const int panelWidth = plan.columns > 1 ? plan.columnWidth : job.width;
    // Nothing is drawn in the side margins: an object (a nested child above all) that reaches past the sheet's
    // printable width is cut at its edge, and the part left of a later sheet across starts at its left margin.
    RPPaintContext context;
    context.dc = &dc;
    context.paintRequest = {0, 0, panelWidth, job.height};
    context.updateRegion = platform::Region(platform::Rect{0, -job.top, panelWidth, job.paper.cy - job.top});
    context.externalTarget = true;
    presentation.PaintWithContext(context);
    dc.SelectClipRegion(std::nullopt);
    return true;
  };

  bool aborted = false;
  std::int32_t sheetsPrinted = 0;
  const std::int32_t copies = std::max<std::int32_t>(instance.print.copies, 1);
  const bool collate = copies == 1 || instance.state2.Has(State2::PrintCollate);
  const bool engineCopies = copies > 1 && !(output.MakesCopies() && !collate);
  const bool waitCursor =
      output.Device() == platform::kPostScriptPrinterName && !instance.state2.Has(State2::NoMessageBoxes);
  // Prints every sheet of page `page` (from 1) for copy `copy`; false when the job must stop.
  const auto printPage = [&](std::int32_t page, std::int32_t copy) {
    std::optional<RPCursor> cursor;
    if (waitCursor) cursor.emplace();
    instance.currentPrintPage = page;
    if (!PageSelected(instance, range, page)) return true;
    if (Enabled(instance, FirstMaskBit::PrintingPage) &&
        NotifyHost(instance, HostEvent::PrintingPage, {page, copy}) != 0)
      return true;
    if (PumpPrintMessages(instance, abortDialog ? abortDialog->Window() : platform::Hwnd{}))
      return false;  // WM_QUIT (posted again for the host) ends the job
    if (instance.print.flags.Has(PrintFlag::CancelRequested)) return false;
    if (abortDialog) abortDialog->Show(page, plan.sheets, copy, engineCopies);
    const std::int32_t first = (page - 1) * plan.columns;
    for (std::int32_t x = 0; x < plan.totalWidth; x += plan.panelWidth) {
      instance.view.hScrollPos = x;
      instance.currentPageAcross = static_cast<std::int16_t>(x / plan.panelWidth);
      if (output.StartPage() <= 0) return false;
      for (std::int32_t c = 1; c <= plan.columns; ++c) {
        instance.currentPrintColumn = static_cast<std::int16_t>(plan.columns > 1 ? c : 0);
        if (!paintColumn(first + (c - 1), (c - 1) * plan.columnWidth)) break;
      }
      instance.currentPrintColumn = 0;
      if (output.EndPage() <= 0) return false;
      ++sheetsPrinted;
    }
    return !instance.print.flags.Has(PrintFlag::CancelRequested);  // a cancel stops the job after the page
  };
  // Whenever the engine makes the copies it prints the whole document once per copy (1 2 3, 1 2 3), collated or
  // not; when the output makes them, the pages go once, as the last copy.
  for (std::int32_t copy = engineCopies ? 1 : copies; copy <= copies && !aborted; ++copy) {
    for (std::int32_t page = 1; page <= plan.sheets && !aborted; ++page) aborted = !printPage(page, copy);
  }
  instance.currentPrintPage = 0;
  instance.currentPageAcross = 0;
  if (pages != nullptr) pages->currentPart = 0;
  instance.view.hScrollPos = 0;
  if (Enabled(instance, FirstMaskBit::PrintEnded)) NotifyHost(instance, HostEvent::PrintEnded, {sheetsPrinted});
  abortDialog.reset();
  if (aborted) return false;  // the output abandons the document
  return output.EndDocument();
}

// The rich-text document's pages, one row each, into the output.
bool PrintRichTextPages(RPInstance& instance, PageOutput& output) {
  const std::unique_ptr<RPDocumentPages> pages = instance.presentation->RichTextPages();
  const std::u16string name = instance.print.documentName.empty()
                                  ? std::u16string(kDefaultDocumentName)
                                  : instance.print.documentName.substr(0, kDocumentNameLength);
  if (!output.StartDocument(name)) return false;
  for (int page = 1; page <= pages->PageCount(); ++page) {
    instance.currentPrintPage = page;
    instance.richText->currentPage = page;
    if (output.StartPage() <= 0) return false;
    pages->DrawPage(output.Dc(), page, platform::Point{0, 0});
    if (output.EndPage() <= 0) return false;
  }
  instance.currentPrintPage = 0;
  instance.richText->currentPage = 0;
  return output.EndDocument();
}

// A caller's context is a page of the caller's document, in print pixels.
bool IsPageOfCallersDocument(const platform::DeviceContext& dc) {
  return dc.Target() == platform::TargetKind::Paged && dc.DpiX() == kPrintDpi && dc.DpiY() == kPrintDpi;
}

// The rich-text document on paper, or into the pages of a caller's document.
int PrintRichTextDocument(RPInstance& instance, platform::DeviceContext* callerDc, bool printDialog) {
  constexpr int kFailed = -1;
  bool& pagesToCome = instance.print.callerPagesToCome;
  if (callerDc != nullptr) {
    if (!IsPageOfCallersDocument(*callerDc)) return kFailed;
    PrintingScope printing(instance);
    // The pages go on in the caller's document: its sheet was set when the first of them went in.
    CallerOutput output(*callerDc, pagesToCome ? std::nullopt : OverridingSheet(instance));
    if (!PrintRichTextPages(instance, output)) return kFailed;
    pagesToCome = true;
    return 0;
  }
  // While the caller's document is being filled no job of the object's own starts.
  if (pagesToCome) return kFailed;
  PrintingScope printing(instance);
  std::string outputFile;
  if (printDialog && !AskPrintDialog(instance, instance.presentation->RichTextPages()->PageCount(), {}, outputFile))
    return kFailed;
  if (!outputFile.empty()) instance.print.fileName = runtime::Utf8ToUtf16(outputFile);
  std::unique_ptr<platform::PrinterContext> printer = rpCreatePrinterDC(instance, true);
  if (!outputFile.empty()) instance.print.fileName.clear();
  if (printer == nullptr) return kFailed;
  const bool driverCopies = instance.print.flags.Has(PrintFlag::DriverMakesCopies);
  PrinterOutput output(std::move(printer), std::move(outputFile), driverCopies);
  return PrintRichTextPages(instance, output) ? 0 : kFailed;
}

}  // namespace

int rpPrintToPdf(RPInstance& instance, const std::string& path, bool printDialog) {
  return rpPrintToDocument(instance, path, platform::PagedFormat::Pdf, printDialog);
}

int rpCancelPrint(RPInstance& instance) {
  if (!instance.state.Has(State::Printing)) return -1;
  instance.print.flags.Set(PrintFlag::CancelRequested);
  return 1;
}

int rpPrintToDocument(RPInstance& instance, const std::string& requestedPath, platform::PagedFormat format,
                      bool printDialog, bool cancelDialog) {
  constexpr int kFailed = -1;
  // A print started from inside a print job (a pumped message or a print event) would overwrite its state.
  if (instance.presentation == nullptr || requestedPath.empty() || instance.state.Has(State::Printing)) return kFailed;
  PrintingScope printing(instance);
  if (instance.presentationStyle == PresentationStyle::RichText) {
    FileOutput output(format, rpPrintPaperPixels(instance), requestedPath);
    return PrintRichTextPages(instance, output) ? 1 : kFailed;
  }
  const JobLayout job = LayOut(instance, rpPrintPaperPixels(instance));
  std::string chosen;
  if (printDialog && !AskPrintDialog(instance, job.plan.sheets, requestedPath, chosen)) return kFailed;
  FileOutput output(format, job.paper, chosen.empty() ? requestedPath : chosen);
  return PrintPages(instance, job, output, cancelDialog) ? 1 : kFailed;
}

int rpPrint(RPInstance& instance, bool cancelDialog, platform::DeviceContext* callerDc, bool printDialog) {
  constexpr int kFailed = -1;
  if (instance.presentation == nullptr || instance.state.Has(State::Printing)) return kFailed;
  if (instance.presentationStyle == PresentationStyle::RichText)
    return PrintRichTextDocument(instance, callerDc, printDialog);
  if (callerDc != nullptr) {
    // The caller's context is a page of the caller's document, in print pixels: the report is laid out in its page.
    if (!IsPageOfCallersDocument(*callerDc)) return kFailed;
    PrintingScope printing(instance);
    CallerOutput output(*callerDc, OverridingSheet(instance));
    const JobLayout job = LayOut(instance, callerDc->DeviceSize());
    return PrintPages(instance, job, output, false) ? 0 : kFailed;
  }
  PrintingScope printing(instance);
  JobLayout job = LayOut(instance, rpPrintPaperPixels(instance));
  // A print-to-file name chosen in the dialog is the document's file.
  std::string outputFile;
  if (printDialog && !AskPrintDialog(instance, job.plan.sheets, {}, outputFile)) return kFailed;
  // A file chosen in the dialog is this job's port: it takes one copy, so the engine makes the others.
  if (!outputFile.empty()) instance.print.fileName = runtime::Utf8ToUtf16(outputFile);
  std::unique_ptr<platform::PrinterContext> printer = rpCreatePrinterDC(instance, true);
  if (!outputFile.empty()) instance.print.fileName.clear();
  if (printer == nullptr) return kFailed;
  rpPaintState(instance).printerMonochrome = printer->Metrics().monochrome;
  // The sheet of the printer's device mode may differ from the settings' paper.
  if (printer->Dc().DeviceSize() != job.paper) job = LayOut(instance, printer->Dc().DeviceSize());
  const bool driverCopies = instance.print.flags.Has(PrintFlag::DriverMakesCopies);
  PrinterOutput output(std::move(printer), std::move(outputFile), driverCopies);
  return PrintPages(instance, job, output, cancelDialog) ? 0 : kFailed;
}

int RPRecordpane::Print(bool cancelDialog, platform::DeviceContext* callerDc) {
  if (instance_.state2.Has(State2::NestedChildInstance)) return -1;
  return rpPrint(instance_, cancelDialog, callerDc, false);
}

}  // namespace rp
