// The page functions, answered from the layout's page state.

#include "engine/layout/model_hooks.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/band_record.h"
#include "engine/core/generator_records.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/rich_text_settings.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/nested_children.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/expr/eval_context.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/layout/screen_pages.h"

namespace rp {

namespace {

struct PageState {
  const RPInstance& instance;
  const RPDataBuffer* primary;
  std::int32_t rows;    // n
  std::int32_t row;     // r
  std::int32_t height;  // H: the detail area of one page

  const RPRowView* View(std::int32_t i) const {
    if (primary == nullptr || i < 0 || i >= rows) return nullptr;
    return &const_cast<RPDataBuffer*>(primary)->View(i, 0);
  }
  std::int32_t PageNumber(std::int32_t i) const {
    const RPRowView* view = View(i);
    return view != nullptr ? view->pageNumber : 0;
  }
  // The row's page from its number, or from its position when no page is assigned yet; `extra` is added to the
  // position's page (1 for the row's own page). H is not 0 here.
  std::int32_t PageOfRow(std::int32_t i, std::int32_t extra) const {
    const RPRowView* view = View(i);
    if (view == nullptr) return 1;
    if (view->pageNumber != 0) return view->pageNumber;
    return view->y / height + extra;
  }
  bool Paged() const { return instance.state.Has(State::PrintPreview) || instance.state.Has(State::Printing); }
  std::int32_t PrintColumns() const { return instance.print.columns; }
};

PageState StateOf(const RPEvalContext& context) {
  RPInstance* instance = context.instance;
  std::int32_t row = context.row;
  // A nested report printed or previewed inside its parent is on the parent's pages: they number it, at the parent
  // row it is laid out for.
  for (int depth = 0; depth <= kMaxNestedDepth && instance->state2.Has(State2::NestedChildInstance) &&
                      instance->nestedLink && instance->nestedLink->parent != nullptr &&
                      (instance->state.Has(State::PrintPreview) || instance->state.Has(State::Printing));
       ++depth) {
    row = instance->nestedLink->parentRow;
    instance = instance->nestedLink->parent;
  }
  const RPDataBuffer* primary = instance->table != nullptr ? instance->table->primary.get() : nullptr;
  // A screen paged by its groups stands its rows on pages one detail area high: their numbers are brought up to
  // date, and the pages are that high.
  const std::int32_t height =
      rpUpdateScreenPages(*instance) ? rpScreenPageHeight(*instance) : rpPaginationHeight(*instance);
  return {*instance, primary, primary != nullptr ? primary->RowCount() : 0, row, height};
}

bool FirstGroupResetsPageCount(const RPInstance& instance) {
  return !instance.groups.empty() && instance.groups.front() != nullptr && instance.groups.front()->resetPageCount;
}

bool GroupResets(const RPInstance& instance, std::int16_t level) {
  if (level < 0 || static_cast<std::size_t>(level) >= instance.groups.size()) return false;
  const RPGroupRecord* group = instance.groups[static_cast<std::size_t>(level)].get();
  return group != nullptr && group->resetPageCount;
}

// The last row of the page-count group that holds the row; -1 when page counts do not reset.
std::int32_t EndOfPageCountGroup(const PageState& s) {
  if (!FirstGroupResetsPageCount(s.instance) || s.rows <= 0 || s.height == 0) return -1;
  for (std::int32_t i = std::max(s.row, 0); i < s.rows; ++i) {
    const RPRowView* view = s.View(i);
    if (view != nullptr && view->groupBreak != nullptr && GroupResets(s.instance, view->groupBreak->endingGroup))
      return i;
  }
  return s.rows - 1;
}

std::int32_t DivideRoundingUp(std::int32_t value, std::int32_t by) {
  return std::max((value + by - 1) / by, 1);
}

// The report end position: where the summary band ends below the last row and the trailers that row closes.
std::int64_t ReportEnd(const PageState& s) {
  const RPRowView* last = s.View(s.rows - 1);
  std::int64_t end = last != nullptr ? static_cast<std::int64_t>(last->y) + std::max(last->height, 0) : 0;
  for (const auto& group : s.instance.groups) {
    if (group != nullptr) end += rpBandHeightPixels(s.instance, group->trailer.get());
  }
  return end + rpBandHeightPixels(s.instance, s.instance.summary.get());
}

// The rows of one generated web page; 0 when the page shows every row.
std::int32_t WebPageSize(const RPInstance& instance) {
  const RPHTMLGenSettings* html = instance.generators ? instance.generators->htmlGen.get() : nullptr;
  const RPHTMLGenRuntime* words = html != nullptr ? html->runtime.get() : nullptr;
  return words != nullptr && words->cachedPageSize > 0 ? words->cachedPageSize : 0;
}

std::int32_t PageCount(const PageState& s) {
  // The laid-out text has no pages; a web page counts the pages of its paging.
  if (s.instance.state3.Has(State3::ExportingText)) return 1;
  if (s.instance.state3.Has(State3::GeneratingWeb)) {
    const std::int32_t size = WebPageSize(s.instance);
    return size > 0 && s.rows > 0 ? DivideRoundingUp(s.rows, size) : 1;
  }
  if (s.instance.state3.Has(State3::GeneratingXslFo)) {
    const std::int32_t last = s.PageNumber(s.rows - 1);
    return s.rows > 0 && last != 0 ? last : 1;
  }
  // The rich-text document counts its own pages while it lays them out.
  if (s.instance.presentationStyle == PresentationStyle::RichText && s.instance.richText &&
      s.instance.richText->documentPages > 0)
    return s.instance.richText->documentPages;
  const std::int32_t g = EndOfPageCountGroup(s);
  if (s.Paged()) {
    std::int32_t count = 1;
    if (g >= 0) {
      const RPPageEntry* page = s.instance.pages != nullptr ? s.instance.pages->FindPageOfRow(g) : nullptr;
      count = page != nullptr ? page->PageInGroup() : 1;
    } else {
      count = s.instance.pages != nullptr ? s.instance.pages->pageCount : 1;
    }
    if (s.PrintColumns() > 1) count = DivideRoundingUp(count, s.PrintColumns());
    return std::max(count, 1);
  }
  if (s.instance.state.Has(State::InRowScroll)) return s.rows;
  if (g >= 0) return s.PageOfRow(g, 1);
  if (s.rows == 0 || s.height == 0) return 1;
  const std::int32_t last = s.PageNumber(s.rows - 1);
  if (last != 0) return last;
  const RPBandRecord* summary = s.instance.summary.get();
  if (summary == nullptr || summary->objects.empty()) return s.PageOfRow(s.rows - 1, 1);
  return static_cast<std::int32_t>(std::min<std::int64_t>(ReportEnd(s) / s.height + 1, INT32_MAX));
}

std::int32_t PageInGroup(const PageState& s) {
  if (s.instance.presentationStyle == PresentationStyle::RichText && s.instance.richText &&
      s.instance.richText->currentPage > 0)
    return s.instance.richText->currentPage;
  if (s.instance.state3.Has(State3::ExportingText)) return 1;
  if (s.instance.state3.Has(State3::GeneratingWeb)) {
    const std::int32_t size = WebPageSize(s.instance);
    return size > 0 && s.row >= 0 ? s.row / size + 1 : 1;
  }
  if (!s.Paged()) {
    if (s.instance.state.Has(State::InRowScroll))
      return (s.instance.table != nullptr ? s.instance.table->currentRow : 0) + 1;
    // A page height of 0 puts every row on page 1.
    if (s.height == 0) return 1;
    if (s.row == s.rows - 1 && s.row >= 0 && (s.instance.table != nullptr ? s.instance.table->currentRow : 0) == s.rows)
      return s.PageOfRow(s.row, 2);
    if (s.row >= 0 && s.row < s.rows) return s.PageOfRow(s.row, 1);
    return 1;
  }
  const RPPageTable* pages = s.instance.pages.get();
  if (pages == nullptr || pages->Current() == nullptr || (s.row < 0 && s.rows == 0)) return 1;
  std::int32_t p = s.PageNumber(std::max(s.row, 0));
  // A page that continues a row taller than the pages before counts on from its row's: the current entry's first
  // page in its group plus the page shown within the entry. A row of the entry shown is on the page shown: rows
  // that follow a row or trailer running over pages stand on a later page of the same entry.
  const RPPageEntry& entry = *pages->Current();
  const std::int32_t shown = entry.pagesBeforeInGroup + 1 + pages->currentPart;
  const bool inEntry = s.row >= entry.firstRowArgument && s.row <= entry.lastRow;
  p = inEntry ? shown : std::max(p, shown);
  if (p <= 0) p = 1;
  if (s.PrintColumns() > 1) p = DivideRoundingUp(p, s.PrintColumns());
  return p;
}

}  // namespace

double rpLayoutPage(const RPEvalContext& context, bool absolute) {
  if (context.instance == nullptr) return 1;
  const PageState s = StateOf(context);
  std::int32_t page = std::clamp(PageInGroup(s), 1, std::max(PageCount(s), 1));
  if (absolute && s.row >= 0 && s.row < s.rows) {
    std::int32_t start = 0;
    for (std::int32_t i = s.row; i >= 0; --i) {
      const RPRowView* view = s.View(i);
      if (view != nullptr && view->groupBreak != nullptr && GroupResets(s.instance, view->groupBreak->firstGroup)) {
        start = i;
        break;
      }
    }
    const RPRowView* view = s.View(start);
    std::int32_t first =
        std::max({view != nullptr ? view->pageNumber : 0, view != nullptr ? view->firstPageOfGroup : 0, 1});
    if (s.PrintColumns() > 1 && s.instance.state2.Has(State2::HasNestedReports) && s.Paged())
      first = DivideRoundingUp(first, s.PrintColumns());
    page += first - 1;
  }
  return page;
}

double rpLayoutPageCount(const RPEvalContext& context) {
  return context.instance != nullptr ? PageCount(StateOf(context)) : 1;
}

namespace {

// The instance whose pages across a nested report counts: its parent's when it is attached to one.
const RPInstance& AcrossOwner(const RPInstance& instance) {
  if (instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink && instance.nestedLink->parent != nullptr)
    return *instance.nestedLink->parent;
  return instance;
}

std::int32_t CountAcross(const RPInstance& o) {
  const std::int32_t visible = rpDisplayWidth(o);
  if (o.print.columns > 1 || visible <= 0 || o.presentationStyle == PresentationStyle::Label) return 1;
  const std::int32_t width = rpUnitsToPixelsX(o, o.widestObjectExtent);
  return std::max(DivideRoundingUp(width, visible), 1);
}

}  // namespace

double rpLayoutPageCountAcross(const RPEvalContext& context) {
  if (context.instance == nullptr) return 1;
  const RPInstance& o = AcrossOwner(*context.instance);
  if (context.instance->state.Has(State::PrintPreview)) return CountAcross(o);
  if (context.instance->state.Has(State::Printing) && o.state.Has(State::Printing)) return CountAcross(o);
  return 1;
}

double rpLayoutPageAcross(const RPEvalContext& context) {
  if (context.instance == nullptr) return 1;
  const RPInstance& o = AcrossOwner(*context.instance);
  if (context.instance->state.Has(State::PrintPreview)) {
    // The preview moves across a page wider than the paper by its x offset, a usable page width at a time.
    const std::int32_t visible = rpDisplayWidth(o);
    if (CountAcross(o) <= 1 || o.view.previewScrollX == 0 || visible <= 0) return 1;
    return o.view.previewScrollX / visible + 1;
  }
  if (context.instance->state.Has(State::Printing)) return o.currentPageAcross + 1;
  return 1;
}

}  // namespace rp
