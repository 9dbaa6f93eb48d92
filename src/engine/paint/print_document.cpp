#include "engine/paint/print_document.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/layout/paginator.h"
#include "engine/paint/page_table.h"
#include "engine/paint/paint_context.h"
#include "engine/paint/row_placement.h"
#include "platform/draw/paged_target.h"
#include "platform/print/paper.h"

namespace rp {

namespace {

constexpr int kPrintDpi = 96;  // layout and drawing share the screen's pixels; the PDF scales them to points
constexpr std::int16_t kLandscape = 2;
constexpr int kLetter = 1;

// Switches the instance into device output for one print job and restores what the job changed.
class PrintingScope {
 public:
  explicit PrintingScope(RPInstance& instance)
      : instance_(instance), view_(instance.view), preview_(instance.state.Has(State::PrintPreview)) {
    instance_.state.Set(State::Printing);
    instance_.state.Clear(State::PrintPreview);
    if (instance_.table != nullptr) {
      first_ = instance_.table->firstRowOnScreen;
      last_ = instance_.table->lastRowOnScreen;
    }
  }
  ~PrintingScope() {
    instance_.state.Clear(State::Printing);
    if (preview_) instance_.state.Set(State::PrintPreview);
    instance_.view = view_;
    if (instance_.table != nullptr) {
      instance_.table->firstRowOnScreen = first_;
      instance_.table->lastRowOnScreen = last_;
    }
    if (instance_.presentation != nullptr)
      instance_.presentation->PaintSetClientSize(view_.clientWidth, view_.clientHeight);
  }
  PrintingScope(const PrintingScope&) = delete;
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  RPInstance& instance_;
  RPViewOffsets view_;
  bool preview_;
  std::int32_t first_ = -1, last_ = -1;
};

platform::Size PaperPixels(const RPPrintSettings& print) {
  const platform::Paper* paper = platform::FindPaper(print.paperSize);
  if (paper == nullptr) paper = platform::FindPaper(kLetter);
  constexpr double kMicrometresPerInch = 25400.0;
  int width = static_cast<int>(paper->width * kPrintDpi / kMicrometresPerInch + 0.5);
  int length = static_cast<int>(paper->length * kPrintDpi / kMicrometresPerInch + 0.5);
  if (print.orientation == kLandscape) std::swap(width, length);
  return {width, length};
}

}  // namespace

// TODO: page ranges, copies and collation, newspaper columns (one panel when the panel width is not positive),
// pages across, the print events and the cancel dialog, the print-to-file prompt (cancelling it cancels the
// print), PostScript and paper output through the print service, and print preview with rulers, margins and the
// fit zoom, once the print service and the preview window exist.
int rpPrintToPdf(RPInstance& instance, const std::string& path) {
  constexpr int kFailed = -1;
  RPRecordpane* presentation = instance.presentation.get();
  // A print started from inside a print job (a pumped message or a print event) would overwrite its state.
  if (presentation == nullptr || path.empty() || instance.state.Has(State::Printing)) return kFailed;
  PrintingScope printing(instance);

  const platform::Size paper = PaperPixels(instance.print);
  const int left = std::max(rpUnitsToPixelsX(instance, instance.print.marginLeft), 0);
  const int right = std::max(rpUnitsToPixelsX(instance, instance.print.marginRight), 0);
  const int top = std::max(rpUnitsToPixelsY(instance, instance.print.marginTop), 0);
  const int bottom = std::max(rpUnitsToPixelsY(instance, instance.print.marginBottom), 0);
  const int width = std::max(paper.cx - left - right, 1);
  const int height = std::max(paper.cy - top - bottom, 1);

  presentation->EnsureHelperObjects();
  presentation->PaintSetClientSize(static_cast<std::int16_t>(std::min(width, 32767)), height);
  instance.view.vScrollPos = 0;
  instance.view.hScrollPos = 0;
  instance.view.pageHeight = instance.view.detailAreaHeight;
  instance.view.pageWidth = width;
  rpPaginate(instance);
  RPPageTable* pages = instance.pages.get();

  auto dc = platform::CreatePagedContext(platform::PagedFormat::Pdf, kPrintDpi, kPrintDpi, paper);
  const std::u16string name = instance.print.documentName.empty() ? u"recordpane" : instance.print.documentName;
  if (dc->StartDocument(name, path) <= 0) return kFailed;
  const std::size_t pageCount = pages != nullptr ? std::max<std::size_t>(pages->entries.size(), 1) : 1;
  for (std::size_t page = 0; page < pageCount; ++page) {
    if (pages != nullptr && !pages->entries.empty()) {
      const RPPageEntry& entry = pages->entries[page];
      pages->current = static_cast<std::int32_t>(page);
      instance.view.vScrollPos = entry.top;
      if (instance.table != nullptr) {
        instance.table->firstRowOnScreen = entry.firstRowArgument;
        instance.table->lastRowOnScreen = entry.lastRow;
      }
    }
    rpPaintUpdateVisibleRows(instance);
    if (dc->StartPage() <= 0) {
      dc->AbortDocument();
      std::remove(path.c_str());
      return kFailed;
    }
    dc->SetViewportOrigin({left, top});
    RPPaintContext context;
    context.dc = dc.get();
    context.paintRequest = {0, 0, width, height};
    context.externalTarget = true;
    presentation->PaintWithContext(context);
    if (dc->EndPage() <= 0) {
      dc->AbortDocument();
      std::remove(path.c_str());
      return kFailed;
    }
  }
  if (dc->EndDocument() <= 0) {
    std::remove(path.c_str());
    return kFailed;
  }
  return 1;
}

}  // namespace rp
