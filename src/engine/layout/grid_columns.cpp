/*
 * Keeps the columns of grid-like presentations in order and places nested reports, together with
 * the extent they need, across the width of a page. Sorting puts shown columns before hidden ones
 * and then goes by x; the grid layout object carries out the reordering and arranging. After the
 * columns change, the row layout is invalidated so that later readers compute it again. Measuring
 * a nested report attaches its child instance for one row, arranges the child's grid, stores the
 * position in the row entry and passes the widest extent up through composite parents.
 */
#include "engine/layout/grid_columns.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_row_state.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/model_hooks.h"
#include "engine/layout/object_geometry.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

// Bounds each walk up the nested links, so that links forming a loop cannot hang it.
constexpr int kNestingLimit = 64;

// The attribute's value: its constant, or its value for the evaluation row when it is an expression.
std::int32_t ValueOf(RPInstance& instance, RPAttrValue* attr, std::int32_t fallback) {
  if (attr == nullptr) return fallback;
  return attr->expression ? rpEvalNumAttr(instance, attr) : attr->constantLong;
}

// An object without a visible attribute counts as shown. Where the attribute is an expression, the
// answer depends on the evaluation row that the caller has set.
bool Hidden(RPInstance& instance, RPObjectRecord& object) {
  return object.visible && ValueOf(instance, object.visible.get(), 1) == 0;
}

// The border allowance of a report object's border style.
std::int32_t BorderAllowance(RPInstance& instance, RPReportPart& part) {
  // A missing border attribute counts as style 0, which still takes the default allowance of 2.
  switch (part.border ? ValueOf(instance, part.border.get(), 0) : 0) {
    case 1:  // shadow box
      return 8;
    case 3:  // resize
      return 2 * platform::GetSystemMetrics(platform::SM_CXFRAME);
    case 5:  // lowered
    case 6:  // raised
      return 4;
    default:
      return 2;
  }
}

// The instance whose page the nesting uses: the top instance when the parent is itself nested.
const RPInstance& PageOwner(const RPInstance& parent) {
  const RPInstance* top = &parent;
  for (int depth = 0; depth < kNestingLimit && top->nestedLink != nullptr && top->nestedLink->parent != nullptr;
       ++depth) {
    // The recorded root is taken when there is one, which shortens the climb; otherwise the walk
    // goes up one parent at a time.
    top = top->nestedLink->root != nullptr ? top->nestedLink->root : top->nestedLink->parent;
  }
  return *top;
}

// The width the nesting can use on a page; 0 (or less) without a client area or page.
std::int32_t AvailableWidth(const RPInstance& top) {
  const RPViewOffsets& view = top.view;
  if (top.state.Has(State::Printing)) return view.pageWidth - view.marginLeft - view.marginRight;
  if (top.state.Has(State::PrintPreview)) return view.clientWidth - view.marginLeft;
  return view.clientWidth;
}

}  // namespace

// Compares visibility before position: a hidden object at x 10 sorts after a shown one at x 500.
// Objects with equal visibility and equal x compare as 0, which leaves their order to the sort
// that calls this.
int rpSpreadSheetInitSort(RPInstance& instance, RPObjectRecord& a, RPObjectRecord& b) {
  const int hidden = (Hidden(instance, a) ? 1 : 0) - (Hidden(instance, b) ? 1 : 0);
  if (hidden != 0) return hidden;
  const std::int32_t xa = ValueOf(instance, rpGeometryAttr(instance, a, GobGeometry::X), 0);
  const std::int32_t xb = ValueOf(instance, rpGeometryAttr(instance, b, GobGeometry::X), 0);
  return xa < xb ? -1 : xa > xb ? 1 : 0;
}

// Entries without a leading object go last, and two of them compare as equal. The check must come
// first because the comparison below dereferences both objects.
int rpSpreadSheetModifyXSort(RPInstance& instance, const RPGridLayout::Entry& a, const RPGridLayout::Entry& b) {
  if (a.leading == nullptr || b.leading == nullptr) {
    return (a.leading == nullptr ? 1 : 0) - (b.leading == nullptr ? 1 : 0);
  }
  return rpSpreadSheetInitSort(instance, *a.leading, *b.leading);
}

void rpGridResortColumns(RPInstance& instance) {
  RPGridLayout* grid = instance.gridLayout.get();
  if (!rpIsGridStyle(instance) || grid == nullptr) return;
  std::vector<std::size_t> order(grid->EntryCount());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  {
    // Visibility and x may be expressions, so the whole sort evaluates them for row 0. If the row
    // could change between comparisons, the ordering would not be consistent.
    ScopedValue<std::int32_t> evaluating(instance.evaluationRow, 0);
    // A stable sort lets columns with the same x keep their present order, so repeated calls do
    // not shuffle them.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return rpSpreadSheetModifyXSort(instance, grid->EntryAt(a), grid->EntryAt(b)) < 0;
    });
  }
  grid->Reorder(order);
  grid->ApplyColumnVisibility();
  grid->TrimHiddenColumns();
  // Arranging comes last because it depends on the order, the visibility and the trimming that the
  // calls above have settled.
  grid->Arrange(false);
  rpInvalidateLayout(instance);
}

namespace {

void RepaintWhole(RPInstance& instance) {
  // Null in place of a rectangle stands for the whole window. An instance without a window or a
  // presentation has nothing to repaint.
  if (instance.window && instance.presentation != nullptr) {
    instance.presentation->RendererInvalidate(instance.window, nullptr, false);
  }
}

}  // namespace

void RPRecordpane::RefreshGridService() {
  RPInstance& instance = Instance();
  if (instance.gridLayout == nullptr) return;
  rpGridResortColumns(instance);
  RepaintWhole(instance);
}

// Unlike RefreshGridService, this keeps the column order and trims nothing; it arranges the
// present columns and applies their visibility again.
void RPRecordpane::ArrangeGridColumns() {
  RPInstance& instance = Instance();
  if (!rpIsGridStyle(instance) || instance.gridLayout == nullptr) return;
  instance.gridLayout->Arrange(false);
  instance.gridLayout->ApplyColumnVisibility();
  rpInvalidateLayout(instance);
  RepaintWhole(instance);
}

void rpRebuildGridLayout(RPInstance& instance) {
  if (!rpIsGridStyle(instance)) return;
  // A stale layout hands nothing on.
  if (instance.gridLayout && instance.gridLayout->stale) instance.gridLayout.reset();
  rpBuildGridLayout(instance);
  // NoRepaintAfterRebuild holds back only the repaint; the layout has been rebuilt by then.
  if (!instance.state2.Has(State2::NoRepaintAfterRebuild) && instance.window && instance.presentation != nullptr) {
    instance.presentation->RendererInvalidate(instance.window, nullptr, false);
  }
}

// A result of 1 also guarantees that nestedLink and its parent are not null, so callers may read
// through the link without checking again.
int rpHasNestedParent(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
                 instance.nestedLink->parent != nullptr
             ? 1
             : 0;
}

// Measures the report for the parent's current row and returns the x stored in that row's entry,
// or 0 when the object is no report or no child or entry can be had. The holder has to stay in
// scope until the measuring is done, since the child is reached through it.
std::int32_t rpGridMeasureNestedRow(RPInstance& parent, RPObjectRecord& report, std::int32_t x) {
  if (report.kind != ObjectKind::Report || report.part == nullptr || !parent.table) return 0;
  auto& part = static_cast<RPReportPart&>(*report.part);
  // nestedNumber counts from 1, while the attach and entry calls take a number from 0.
  const int number0 = static_cast<int>(part.nestedNumber) - 1;
  const std::int32_t row = parent.table->currentRow;
  RPNestedReport held(true);
  RPInstance* child = held.Attach(parent, number0, row, NestedBand::Detail);
  RPNestedRowEntry* entry = child != nullptr ? rpGetNestedRowEntry(parent, number0, row, NestedBand::Detail) : nullptr;
  if (child == nullptr || entry == nullptr) return 0;
  return rpGridMeasureNestedChild(parent, report, *child, *entry, x);
}

std::int32_t rpNestedReportAutoWidth(RPInstance& parent, RPObjectRecord& report, std::int32_t row) {
  const std::int32_t design = rpGeometryValue(parent, report, GobGeometry::Width);
  // Only a report that slides left and holds a grid-like child is measured; every other object
  // keeps its design width.
  if (report.kind != ObjectKind::Report || report.part == nullptr || !report.flags.Has(ObjectFlag::SlideLeft) ||
      parent.table == nullptr) {
    return design;
  }
  const int number0 = static_cast<int>(report.KindPart<RPReportPart>().nestedNumber) - 1;
  RPNestedReport holder(true);
  RPInstance* child = number0 >= 0 ? holder.Attach(parent, number0, row, rpNestedBandOf(parent, report.band)) : nullptr;
  if (child == nullptr || !IsGridStyle(child->presentationStyle)) return design;
  // The child's columns are arranged for the row where the object stands, which sets its widest extent.
  const ScopedValue<std::int32_t> current(parent.table->currentRow, row);
  // The returned x is not needed here. The call is made for its effect on the child's
  // widestObjectExtent, which the next line reads, and it takes its row from currentRow, hence the
  // temporary value above.
  rpGridMeasureNestedRow(parent, report, rpGeometryValue(parent, report, GobGeometry::X));
  return rpUnitsToPixelsX(*child, child->widestObjectExtent);
}

// The position passed in can only push the report to the right: with a report X of 300, an x of
// 450 places the child at 450, while an x of 100 leaves it at 300. The chosen position is stored
// in the row entry and returned.
std::int32_t rpGridMeasureNestedChild(RPInstance& parent, RPObjectRecord& report, RPInstance& attached,
                                      RPNestedRowEntry& entry, std::int32_t x) {
  if (report.kind != ObjectKind::Report || report.part == nullptr) return 0;
  auto& part = static_cast<RPReportPart&>(*report.part);
  RPInstance* child = &attached;
  const RPInstance& top = PageOwner(parent);
  const std::int32_t width = AvailableWidth(top);
  std::int64_t childX = rpGeometryValue(parent, report, GobGeometry::X);
  if (rpHasNestedParent(parent) == 1) childX += parent.nestedLink->windowX;
  // Without an available width there are no pages, so no page offset.
  std::int64_t pageOffset = width > 0 ? x % width : 0;
  if (x > childX) childX = x;
  const std::int32_t border = BorderAllowance(parent, part);
  // A grid-like child arranges its columns across the pages for this row (every entry asks for it when made).
  if (IsGridStyle(child->presentationStyle) && child->gridLayout != nullptr) {
    RPNestedGridPages pages;
    pages.available = std::max(width, 0);
    pages.preview = top.state.Has(State::PrintPreview);
    pages.margins = std::int64_t{parent.view.marginLeft} + parent.view.marginRight;
    ScopedValue<std::int32_t> evaluating(child->evaluationRow, 0);
    const std::int64_t widest = child->gridLayout->ArrangeForNestedRow(pages, childX, pageOffset);
    child->widestObjectExtent = static_cast<std::int32_t>(std::clamp<std::int64_t>(widest, 0, INT32_MAX));
    rpInvalidateLayout(*child);
  }
  entry.x = static_cast<std::int32_t>(std::clamp<std::int64_t>(childX, INT32_MIN, INT32_MAX));
  child->widestObjectExtent += border;
  // The widest extent passes up through the composite parents.
  RPInstance* lower = child;
  for (int depth = 0; depth < kNestingLimit && lower->nestedLink != nullptr && lower->nestedLink->parent != nullptr;
       ++depth) {
    RPInstance* above = lower->nestedLink->parent;
    // A graph or OLE level does not widen the parent directly above it, but the walk still
    // continues upwards from there.
    const bool drawn = IsGridStyle(lower->presentationStyle) || (lower->presentationStyle != PresentationStyle::Graph &&
                                                                 lower->presentationStyle != PresentationStyle::Ole);
    if (above->presentationStyle == PresentationStyle::Composite && drawn) {
      const std::int32_t lowerX = lower->nestedLink->windowX;
      const std::int32_t aboveX = above->nestedLink != nullptr ? above->nestedLink->windowX : 0;
      // Parent and child may measure in different units, so the child's extent goes through
      // pixels. The second term adds how far the child stands to the right of its parent: if units
      // equal pixels, an extent of 300 with windowX values of 120 and 20 gives 400.
      const std::int32_t extent = rpPixelsToUnitsX(*above, rpUnitsToPixelsX(*lower, lower->widestObjectExtent)) +
                                  rpPixelsToUnitsX(*above, lowerX - aboveX);
      // The parent's extent only grows, so the widest of several nested reports decides it.
      if (above->widestObjectExtent < extent) above->widestObjectExtent = extent;
    }
    lower = above;
  }
  return entry.x;
}

// No value means that there is no grid layout at all, while an empty list means a layout without
// columns.
std::optional<std::vector<const RPObjectRecord*>> rpLayoutGridLeadingObjects(const RPInstance& instance) {
  if (!instance.gridLayout) return std::nullopt;
  std::vector<const RPObjectRecord*> leading;
  const RPGridLayout& layout = *instance.gridLayout;
  for (std::size_t i = 0; i < layout.EntryCount(); ++i) leading.push_back(layout.ObjectAt(i));
  return leading;
}

std::vector<RPObjectRecord*> rpLayoutGridColumnCompanions(const RPInstance& instance, const RPObjectRecord* leading) {
  std::vector<RPObjectRecord*> companions;
  if (!instance.gridLayout || leading == nullptr) return companions;
  const std::int32_t column = instance.gridLayout->ColumnOf(leading);
  // An object that leads no column has a negative index and gets an empty list. The test must come
  // before the cast to an unsigned index.
  if (column < 0) return companions;
  for (RPObjectRecord* object : instance.gridLayout->EntryAt(static_cast<std::size_t>(column)).stacked) {
    if (object != nullptr && object != leading) companions.push_back(object);
  }
  return companions;
}

}  // namespace rp
