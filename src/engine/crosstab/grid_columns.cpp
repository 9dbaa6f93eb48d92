#include "engine/crosstab/grid_columns.h"

#include <optional>
#include <vector>

#include "engine/core/grid_column_order.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/crosstab/grid_layout.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_row_state.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/screen_renderer.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

constexpr int kNestingLimit = 64;

// The attribute's value: its constant, or its value for the evaluation row when it is an expression.
std::int32_t ValueOf(RPInstance& instance, RPAttrValue* attr, std::int32_t fallback) {
  if (attr == nullptr) return fallback;
  return attr->expression ? rpEvalNumAttr(instance, attr) : attr->constantLong;
}

bool Hidden(RPInstance& instance, RPObjectRecord& object) {
  return object.visible && ValueOf(instance, object.visible.get(), 1) == 0;
}

// The border allowance of a report object's border style.
std::int32_t BorderAllowance(RPInstance& instance, RPReportPart& part) {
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

// The width the nesting can use: of the top instance when the parent is itself nested.
std::int32_t AvailableWidth(const RPInstance& parent) {
  const RPInstance* top = &parent;
  for (int depth = 0; depth < kNestingLimit && top->nestedLink != nullptr && top->nestedLink->parent != nullptr;
       ++depth) {
    top = top->nestedLink->root != nullptr ? top->nestedLink->root : top->nestedLink->parent;
  }
  const RPViewOffsets& view = top->view;
  if (top->state.Has(State::Printing)) return view.pageWidth - view.marginLeft - view.marginRight;
  if (top->state.Has(State::PrintPreview)) return view.clientWidth - view.marginLeft;
  return view.clientWidth;
}

}  // namespace

int rpSpreadSheetInitSort(RPInstance& instance, RPObjectRecord& a, RPObjectRecord& b) {
  const int hidden = (Hidden(instance, a) ? 1 : 0) - (Hidden(instance, b) ? 1 : 0);
  if (hidden != 0) return hidden;
  const std::int32_t xa = ValueOf(instance, rpGeometryAttr(instance, a, GobGeometry::X), 0);
  const std::int32_t xb = ValueOf(instance, rpGeometryAttr(instance, b, GobGeometry::X), 0);
  return xa < xb ? -1 : xa > xb ? 1 : 0;
}

void rpRebuildGridLayout(RPInstance& instance) {
  if (!rpIsGridStyle(instance)) return;
  // A stale layout hands nothing on.
  if (instance.gridLayout && instance.gridLayout->stale) instance.gridLayout.reset();
  rpBuildGridLayout(instance);
  if (!instance.state2.Has(State2::NoRepaintAfterRebuild) && instance.window) {
    rpRenderer(instance)->Invalidate(instance.window, nullptr, false);
  }
}

int rpHasNestedParent(const RPInstance& instance) {
  return instance.state2.Has(State2::NestedChildInstance) && instance.nestedLink != nullptr &&
                 instance.nestedLink->parent != nullptr
             ? 1
             : 0;
}

std::int32_t rpGridMeasureNestedRow(RPInstance& parent, RPObjectRecord& report, std::int32_t x) {
  if (report.kind != ObjectKind::Report || report.part == nullptr || !parent.table) return 0;
  auto& part = static_cast<RPReportPart&>(*report.part);
  const int number0 = static_cast<int>(part.nestedNumber) - 1;
  const std::int32_t row = parent.table->currentRow;
  RPNestedReport held(true);
  RPInstance* child = held.Attach(parent, number0, row, NestedBand::Detail);
  RPNestedRowEntry* entry = child != nullptr ? rpGetNestedRowEntry(parent, number0, row, NestedBand::Detail) : nullptr;
  if (child == nullptr || entry == nullptr) return 0;
  const std::int32_t width = AvailableWidth(parent);
  std::int32_t childX = ValueOf(parent, part.x.get(), 0);
  if (rpHasNestedParent(parent) == 1) childX += parent.nestedLink->windowX;
  if (x > childX) childX = x;
  const std::int32_t border = BorderAllowance(parent, part);
  // TODO: a grid-like child whose entry asks for it arranges its columns across the pages of `width` for the row
  // (page offset x mod width; no page offset and no page breaks while width is 0) once nested entries carry that
  // request; until then its columns keep their places.
  (void)width;
  entry->x = childX;
  child->widestObjectExtent += border;
  // The widest extent passes up through the composite parents.
  RPInstance* lower = child;
  for (int depth = 0; depth < kNestingLimit && lower->nestedLink != nullptr && lower->nestedLink->parent != nullptr;
       ++depth) {
    RPInstance* above = lower->nestedLink->parent;
    const bool drawn = IsGridStyle(lower->presentationStyle) || (lower->presentationStyle != PresentationStyle::Graph &&
                                                                 lower->presentationStyle != PresentationStyle::Ole);
    if (above->presentationStyle == PresentationStyle::Composite && drawn) {
      const std::int32_t lowerX = lower->nestedLink->windowX;
      const std::int32_t aboveX = above->nestedLink != nullptr ? above->nestedLink->windowX : 0;
      const std::int32_t extent = rpPixelsToUnitsX(*above, rpUnitsToPixelsX(*lower, lower->widestObjectExtent)) +
                                  rpPixelsToUnitsX(*above, lowerX - aboveX);
      if (above->widestObjectExtent < extent) above->widestObjectExtent = extent;
    }
    lower = above;
  }
  return entry->x;
}

std::optional<std::vector<int>> rpGridColumnOrder(const RPInstance& instance) {
  if (!instance.gridLayout) return std::nullopt;
  std::vector<int> order;
  const RPGridLayout& layout = *instance.gridLayout;
  for (std::size_t i = 0; i < layout.EntryCount(); ++i) {
    const RPObjectRecord* leading = layout.ObjectAt(i);
    if (leading != nullptr && leading->kind == ObjectKind::Column && leading->part != nullptr) {
      order.push_back(static_cast<const RPColumnPart&>(*leading->part).column);
    }
  }
  return order;
}

}  // namespace rp
