/*
 * Writes a report object's place for one parent row to the row's entry, the child's link and the
 * root's index. The link changes only while the entry is the child's installed one, but the index
 * record, where found, takes y on every completed placement. The sibling test compares those y
 * values, so its answer depends on which rows were placed last.
 */
#include "engine/layout/nested_entry_placement.h"

#include <algorithm>

#include "engine/core/flag_word.h"
#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/data/nested_children.h"
#include "engine/data/nested_report.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/paginator.h"

namespace rp {

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

bool SlidesUp(const RPObjectRecord& object) {
  return object.flags.Has(ObjectFlag::SlideUpDirectlyAbove) || object.flags.Has(ObjectFlag::SlideUpAllAbove);
}

// The result points into the root's index, so it must not be kept past the record's removal.
const RPNestedIndexRecord* IndexRecordOf(const RPInstance& child) {
  const RPNestedLink* link = child.nestedLink.get();
  if (link == nullptr || link->report == nullptr) return nullptr;
  const RPInstance& root = rpNestedRoot(const_cast<RPInstance&>(child));
  if (root.nestedLink == nullptr) return nullptr;
  const auto& index = root.nestedLink->index;
  const auto found = index.find(link->report);
  return found != index.end() ? &found->second : nullptr;
}

}  // namespace

void rpPlaceNestedEntry(RPInstance& parent, RPInstance& child, RPObjectRecord& report, RPNestedRowEntry& entry,
                        std::int32_t row) {
  if (report.kind != ObjectKind::Report) return;
  // Must precede the geometry reads below, which evaluate their expressions for the instance's
  // current evaluation row.
  const ScopedValue<std::int32_t> evaluating(parent.evaluationRow, row);
  std::int64_t x = rpGeometryValue(parent, report, GobGeometry::X);
  // The parent's windowX already includes its own parent's offset, so parents must be placed
  // before their children: 100 plus an object x of 20 gives 120.
  if (rpNestedParent(parent) != nullptr && parent.nestedLink != nullptr) x += parent.nestedLink->windowX;
  const std::int64_t y = SlidesUp(report) ? rpObjectSlidY(parent, report, row)
                                          : std::int64_t{rpGeometryValue(parent, report, GobGeometry::Y)};
  // A preview run lays its parent out in printer pixels; the screen shows them at the run's scale.
  double scale = 1.0;
  if (const RPNestedPrintState* state = rpFindNestedPrintState(parent);
      state != nullptr && state->flags.Has(NestedPrintFlag::Paginating) &&
      state->flags.Has(NestedPrintFlag::PrintPreview)) {
    scale = state->scale;
  }
  entry.x = Clamp32(x);
  entry.y = Clamp32(y);
  // The cast drops the fraction: y 301 at scale 0.5 gives 150.
  entry.yDevice = Clamp32(static_cast<std::int64_t>(static_cast<double>(y) * scale));
  if (RPNestedLink* link = child.nestedLink.get(); link != nullptr && rpInstalledNestedEntry(child) == &entry) {
    link->windowX = entry.x;
    link->y = entry.y;
    link->yDevice = entry.yDevice;
  }
  RPInstance& root = rpNestedRoot(child);
  if (root.nestedLink == nullptr) return;
  if (const auto found = root.nestedLink->index.find(&report); found != root.nestedLink->index.end())
    found->second.y = entry.y;
}

bool rpHasNestedSiblingAbove(const RPInstance& child) {
  const RPNestedIndexRecord* own = IndexRecordOf(child);
  if (own == nullptr) return false;
  const RPInstance& root = rpNestedRoot(const_cast<RPInstance&>(child));
  // A non-null index record already proves that the child's link, its report and the root's link
  // exist.
  const RPObjectRecord* report = child.nestedLink->report;
  return std::any_of(root.nestedLink->index.begin(), root.nestedLink->index.end(), [&](const auto& each) {
    const auto& [record, placed] = each;
    // The comparison is strict, so siblings at equal y are not above each other.
    return record != report && placed.band == own->band && placed.depth == own->depth && placed.y < own->y;
  });
}

}  // namespace rp
