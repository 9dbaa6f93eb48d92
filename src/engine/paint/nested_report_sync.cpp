/*
 * Measures how far the nested children reach to the right and stores the result in the instance's
 * view. The function first checks that the detail band calls for this work, then visits the
 * children one by one, using the row fields of each parent table as temporary context. Child
 * widths and report positions may come in different units, so both are brought to the owner's
 * units before they are added.
 */
#include "engine/paint/nested_report_sync.h"

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/object_walk.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/object_geometry.h"

namespace rp {

namespace {

// A geometry slot can be missing or hold no attribute, and both count as not placed. An x with an
// expression is rejected too, even when its constant part is positive.
bool ConstantXAboveZero(RPObjectRecord& object) {
  const AttrRef* x = rpGeometrySlot(object, GobGeometry::X);
  return x != nullptr && *x != nullptr && (*x)->expression == nullptr && (*x)->constantLong > 0;
}

}  // namespace

void rpSyncNestedReports(RPInstance& instance) {
  // Only a detail band with a report object and an object placed right of its left edge.
  RPBandRecord* detail = instance.detail.get();
  if (detail == nullptr || instance.table == nullptr) return;
  const auto& objects = detail->objects;
  const bool reports = std::any_of(objects.begin(), objects.end(),
                                   [](const auto& o) { return o != nullptr && o->kind == ObjectKind::Report; });
  const bool placed =
      std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o != nullptr && ConstantXAboveZero(*o); });
  if (!reports || !placed) return;
  // The widest right edge is measured again from nothing; the old one comes back if no child adds width.
  const std::int32_t saved = instance.view.maxObjectRight;
  instance.view.maxObjectRight = 0;
  bool widened = false;
  // Each child, measured for the parent row it stands for.
  for (const auto& each : instance.nestedChildren) {
    RPInstance* child = each.get();
    if (child == nullptr || child->nestedLink == nullptr || child->nestedLink->report == nullptr) continue;
    if (child->presentationStyle == PresentationStyle::Graph || child->presentationStyle == PresentationStyle::Ole)
      continue;
    RPNestedLink& link = *child->nestedLink;
    // A link without a parent of its own belongs to the instance being synchronised.
    RPInstance& owner = link.parent != nullptr ? *link.parent : instance;
    if (owner.table == nullptr) continue;
    for (const State state : {State::Printing, State::PrintPreview}) {
      if (owner.state.Has(state)) {
        child->state.Set(state);
      } else {
        child->state.Clear(state);
      }
    }
    RPObjectRecord& report = *link.report;
    // Both row fields point at the parent row until the end of this pass, so that geometry
    // expressions below are evaluated for that row and not for the table's current one.
    const ScopedValue<std::int32_t> row(owner.table->currentRow, link.parentRow);
    const ScopedValue<std::int32_t> evaluating(owner.evaluationRow, link.parentRow);
    std::int32_t x = 0;  // pixels
    if (report.flags.Has(ObjectFlag::SlideLeft)) {
      x = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(rpObjectBox(owner, report, link.parentRow).x, INT32_MIN, INT32_MAX));
    } else {
      x = rpGeometryValue(owner, report, GobGeometry::X);
      // A measured value of 0 means that the grid has no answer, and the plain geometry x stays.
      if (const std::int32_t measured = rpGridMeasureNestedRow(owner, report, x); measured != 0) x = measured;
    }
    rpComputeMaxObjectRight(*child);
    std::int32_t width = child->view.maxObjectRight;
    // Pixels are the common ground between two unit systems: child units go to pixels with the
    // child's conversion, then to the owner's units.
    if (child->units != owner.units) width = rpPixelsToUnitsX(owner, rpUnitsToPixelsX(*child, width));
    // The sum is taken in 64 bits and capped at INT32_MAX, so a far-right report with a wide child
    // can't wrap to a negative edge.
    const std::int64_t right = std::int64_t{rpPixelsToUnitsX(owner, x)} + width;
    instance.view.maxObjectRight =
        std::max(instance.view.maxObjectRight, static_cast<std::int32_t>(std::min<std::int64_t>(right, INT32_MAX)));
    widened = widened || width > 0;
  }
  // No child with a width: the edge measured before stands.
  if (!widened) instance.view.maxObjectRight = saved;
}

}  // namespace rp
