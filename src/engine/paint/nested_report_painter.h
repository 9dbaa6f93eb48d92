#pragma once
// The painter of a nested report's child for one parent row: a scope that holds the child acquired for the row
// and releases it when it ends; and the measure of the child's height for a row.

#include <cstdint>
#include <vector>

#include "engine/data/nested_report.h"
#include "engine/layout/layout_state.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPPaintContext;
struct RPObjectRecord;

class RPNestedReportPainter final : public RPNestedReport {
 public:
  RPNestedReportPainter() : RPNestedReport(true) {}

  // Draws the child of report object `report` for parent row `row` into `rect` (window pixels of the parent)
  // with the parent's paint context, clipped to the rectangle (widened to the right edge of a crosstab child wider
  // than it, plus 20 pixels), and leaves the rectangle it drew in the child's link. On a page that the child continues
  // on (the page starts below the rectangle's top), its header bands head the part of it on that page. The child is
  // made for the row when it has none yet. `skip` pixels of the child's top are left out: the part drawn on the page
  // before. 1 when the child was painted; 0 when nothing was (no child for the row).
  int Paint(RPInstance& parent, RPObjectRecord& report, std::int32_t row, const platform::Rect& rect,
            RPPaintContext& context, std::int32_t skip = 0);
};

// The height in the parent's current pixels of the child of `report` laid out for parent row `row`: its header
// bands, its rows with their group bands, its summary and its footer. The child is made (and retrieved) for the
// row when it has none yet; -1 when it cannot be.
// With trail_footer and one row across, the height of the object's border below its rectangle is added, so that the
// border closes the child inside the parent row.
// While a slide pass is open and no pagination places the row, the height measured is kept for the pass
// (rpPassHeight), and asked again it is given back without laying the child out again.
std::int32_t rpMeasureNestedRow(RPInstance& parent, RPObjectRecord& report, std::int32_t row);
// The height that layout gives the auto-sized report object for parent row `row`: 0 once the retrieval of the
// nesting was cancelled (no child is retrieved any more); else the row's child measured (rpMeasureNestedRow), laid
// out afresh when its row's entry is stale or a pagination places the row; -1 when no child can be made.
std::int32_t rpNestedReportAutoHeight(RPInstance& parent, RPObjectRecord& report, std::int32_t row);
// Whether the retrieval of the instance's nesting was cancelled: its own link or its root's carries the mark.
bool rpNestedRetrievalCancelled(RPInstance& instance);
// That allowance: the bottom margin of the object's border style in the parent's pixels (at its zoom); 0 without
// trail_footer, with rows across in the child, or without a border.
std::int32_t rpNestedBorderAllowance(RPInstance& parent, const RPObjectRecord& report, const RPInstance& child);

// The child takes the root's display: its resolutions, print margins and page size, page positions, client area
// and zoom; its own scroll positions return to 0 and it no longer draws at a resolution of its own.
void rpCopyParentDisplayState(RPInstance& child);
// The child takes the root's output: printing, drawing at a resolution of its own and print preview as the root
// has them, with the root's resolutions, page geometry, zoom and print preview zoom.
void rpCopyParentPrintState(RPInstance& child);

}  // namespace rp
