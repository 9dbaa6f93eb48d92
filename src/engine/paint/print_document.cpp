#include "engine/paint/print_document.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/paginator.h"
#include "engine/paint/page_range.h"
#include "engine/paint/page_table.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/print_page.h"
#include "engine/paint/row_placement.h"
#include "platform/controls/button_control.h"
#include "platform/controls/dialog.h"
#include "platform/controls/print_dialog.h"
#include "platform/controls/static_control.h"
#include "platform/draw/paged_target.h"
#include "platform/print/printers.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {

// Switches the instance into device output for one print job and restores what the job changed.
class PrintingScope {
 public:
  explicit PrintingScope(RPInstance& instance)
      : instance_(instance), view_(instance.view), preview_(instance.state.Has(State::PrintPreview)) {
    instance_.state.Set(State::Printing);
    instance_.state.Clear(State::PrintPreview);
    ReleaseResources();
    if (instance_.table != nullptr) {
      first_ = instance_.table->firstRowOnScreen;
      last_ = instance_.table->lastRowOnScreen;
    }
  }
  ~PrintingScope() {
    instance_.state.Clear(State::Printing);
    instance_.print.flags.Clear(PrintFlag::CancelRequested);
    if (preview_) instance_.state.Set(State::PrintPreview);
    instance_.view = view_;
    if (instance_.table != nullptr) {
      instance_.table->firstRowOnScreen = first_;
      instance_.table->lastRowOnScreen = last_;
    }
    ReleaseResources();  // the screen's fonts again
    if (instance_.presentation != nullptr) {
      instance_.presentation->PaintSetClientSize(view_.clientWidth, view_.clientHeight);
      instance_.presentation->RecalcPrintMetrics();  // the preview's pages again
    }
  }
  PrintingScope(const PrintingScope&) = delete;
  void ReleaseResources() {
    if (instance_.presentation == nullptr) return;
    instance_.presentation->ReleasePaintResources(instance_.state2.Has(State2::HasNestedReports));
    instance_.presentation->InvalidateAllAttributes();
  }
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  RPInstance& instance_;
  RPViewOffsets view_;
  bool preview_;
  std::int32_t first_ = -1, last_ = -1;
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
    content = rpUnitsToPixelsX(instance, std::max(instance.view.maxObjectRight, instance.widestObjectExtent));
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

// Runs the print dialog over the settings: its page range and copies become the instance's, and with
// "Print to File..." the "Print to file" dialog names `path`. False when either was cancelled.
bool AskPrintDialog(RPInstance& instance, std::int32_t pageCount, std::string& path, const char* extension) {
  platform::PrintDialogChoice choice;
  choice.pageCount = pageCount;
  choice.pageRange = instance.print.pageRange;
  choice.copies = std::max<int>(instance.print.copies, 1);
  if (!platform::ShowPrintDialog(instance.window, choice)) return false;
  instance.print.pageRange = choice.pageRange;
  instance.print.copies = static_cast<std::int16_t>(choice.copies);
  instance.state2.Set(State2::PrintCollate);
  instance.print.fileName.clear();
  if (!choice.printToFile) return true;
  std::u16string name = runtime::Utf8ToUtf16(path);
  if (!platform::ShowPrintToFileDialog(instance.window, name)) return false;  // cancelled: no print at all
  std::string chosen = runtime::Utf16ToUtf8(name);
  const std::size_t slash = chosen.find_last_of('/');
  if (chosen.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) chosen += extension;
  path = chosen;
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

class DocumentFile {
 public:
  DocumentFile(platform::DeviceContext& dc, std::string path) : dc_(dc), path_(std::move(path)) {}
  ~DocumentFile() {
    if (started_ && !ended_) {
      dc_.AbortDocument();
      std::remove(path_.c_str());
    }
  }
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;
  bool Start(const std::u16string& name) { return started_ = dc_.StartDocument(name, path_) > 0; }
  bool End() {
    ended_ = true;
    if (dc_.EndDocument() > 0) return true;
    std::remove(path_.c_str());
    return false;
  }

 private:
  platform::DeviceContext& dc_;
  std::string path_;
  bool started_ = false, ended_ = false;
};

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
  RPRecordpane* presentation = instance.presentation.get();
  // A print started from inside a print job (a pumped message or a print event) would overwrite its state.
  if (presentation == nullptr || requestedPath.empty() || instance.state.Has(State::Printing)) return kFailed;
  PrintingScope printing(instance);
  instance.print.flags.Clear(PrintFlag::CancelRequested);

  const platform::Size paper = rpPrintPaperPixels(instance.print);
  const RPPrintMargins margins = rpPrintMarginPixels(instance, paper);
  const int left = margins.left, right = margins.right, top = margins.top, bottom = margins.bottom;
  const int width = std::max(paper.cx - left - right, 1);
  const int height = std::max(paper.cy - top - bottom, 1);
  const auto clientWidth = [](std::int32_t w) { return static_cast<std::int16_t>(std::clamp(w, 1, 32767)); };

  presentation->EnsureHelperObjects();
  presentation->PaintSetClientSize(clientWidth(width), height);
  instance.view.vScrollPos = 0;
  instance.view.hScrollPos = 0;
  instance.view.pageHeight = instance.view.detailAreaHeight;
  instance.view.pageWidth = width;
  rpPaginate(instance);
  RPPageTable* pages = instance.pages.get();
  const std::int32_t laidOut = pages != nullptr ? static_cast<std::int32_t>(pages->entries.size()) : 0;
  const SheetPlan plan = PlanSheets(instance, width, std::max(laidOut, 1));
  if (plan.columns > 1) presentation->PaintSetClientSize(clientWidth(plan.columnWidth), height);

  std::string path = requestedPath;
  if (printDialog &&
      !AskPrintDialog(instance, plan.sheets, path, format == platform::PagedFormat::Pdf ? ".pdf" : ".ps"))
    return kFailed;
  RPPageRange range;
  rpParsePageRange(instance.print.pageRange, range);  // a malformed range keeps the spans read before the fault

  auto dc = platform::CreatePagedContext(format, kPrintDpi, kPrintDpi, paper);
  const std::u16string name = instance.print.documentName.empty() ? u"recordpane" : instance.print.documentName;
  DocumentFile document(*dc, path);
  if (!document.Start(name)) return kFailed;
  std::optional<AbortDialog> abortDialog;
  if (cancelDialog && !instance.state2.Has(State2::NoMessageBoxes)) {
    const std::u16string device(format == platform::PagedFormat::Pdf ? platform::kDefaultPrinterName
                                                                     : platform::kPostScriptPrinterName);
    abortDialog.emplace(
        instance, runtime::MessageText(runtime::string_id::kPrintDeviceOnPort, {device, runtime::Utf8ToUtf16(path)})
                      .value_or(u""));
  }
  if (Enabled(instance, FirstMaskBit::PrintStarted)) NotifyHost(instance, HostEvent::PrintStarted, {plan.sheets});

  // Draws laid-out page `index` (from 0) at x `originX` of the sheet; false when there is no such page.
  const auto paintColumn = [&](std::int32_t index, int originX) {
    if (pages != nullptr && laidOut > 0) {
      if (index >= laidOut) return false;
      const RPPageEntry& entry = pages->entries[static_cast<std::size_t>(index)];
      pages->current = index;
      instance.view.vScrollPos = entry.top;
      if (instance.table != nullptr) {
        instance.table->firstRowOnScreen = entry.firstRowArgument;
        instance.table->lastRowOnScreen = entry.lastRow;
      }
    } else if (index > 0) {
      return false;
    }
    rpPaintUpdateVisibleRows(instance);
    dc->SetViewportOrigin({left + originX, top});
    RPPaintContext context;
    context.dc = dc.get();
    context.paintRequest = {0, 0, plan.columns > 1 ? plan.columnWidth : width, height};
    context.externalTarget = true;
    presentation->PaintWithContext(context);
    return true;
  };

  bool aborted = false;
  std::int32_t sheetsPrinted = 0;
  const std::int32_t copies = std::max<std::int32_t>(instance.print.copies, 1);
  // Prints every sheet across of page `page` (from 1) for copy `copy`; false when the job must stop.
  const auto printPage = [&](std::int32_t page, std::int32_t copy) {
    if (!PageSelected(instance, range, page)) return true;
    instance.currentPrintPage = page;
    if (Enabled(instance, FirstMaskBit::PrintingPage) &&
        NotifyHost(instance, HostEvent::PrintingPage, {page, copy}) != 0)
      return true;
    if (rpPumpHostMessages(instance)) return false;  // WM_QUIT (posted again for the host) ends the job
    if (instance.print.flags.Has(PrintFlag::CancelRequested)) return false;
    if (abortDialog) abortDialog->Show(page, plan.sheets, copy, copies > 1);
    for (std::int32_t x = 0; x < plan.totalWidth; x += plan.panelWidth) {
      instance.view.hScrollPos = x;
      instance.currentPageAcross = static_cast<std::int16_t>(x / plan.panelWidth);
      if (dc->StartPage() <= 0) return false;
      for (std::int32_t c = 1; c <= plan.columns; ++c) {
        instance.currentPrintColumn = static_cast<std::int16_t>(plan.columns > 1 ? c : 0);
        if (!paintColumn((page - 1) * plan.columns + (c - 1), (c - 1) * plan.columnWidth)) break;
      }
      instance.currentPrintColumn = 0;
      if (dc->EndPage() <= 0) return false;
      ++sheetsPrinted;
    }
    return !instance.print.flags.Has(PrintFlag::CancelRequested);  // a cancel stops the job after the page
  };
  const bool collate = copies == 1 || instance.state2.Has(State2::PrintCollate);
  for (std::int32_t outer = 1; outer <= (collate ? copies : 1) && !aborted; ++outer) {
    for (std::int32_t page = 1; page <= plan.sheets && !aborted; ++page) {
      for (std::int32_t inner = 1; inner <= (collate ? 1 : copies) && !aborted; ++inner)
        aborted = !printPage(page, collate ? outer : inner);
    }
  }
  instance.currentPrintPage = 0;
  instance.currentPageAcross = 0;
  instance.view.hScrollPos = 0;
  if (Enabled(instance, FirstMaskBit::PrintEnded)) NotifyHost(instance, HostEvent::PrintEnded, {sheetsPrinted});
  if (aborted) return kFailed;  // the document is abandoned and its file removed
  return document.End() ? 1 : kFailed;
}

}  // namespace rp
