#pragma once
// The painter of a nested report's child for one parent row: a scope that holds the child acquired for the row
// and releases it when it ends.

#include <cstdint>

#include "engine/data/nested_report.h"
#include "platform/draw/geometry.h"

namespace rp {

struct RPPaintContext;
struct RPObjectRecord;

class RPNestedReportPainter final : public RPNestedReport {
 public:
  RPNestedReportPainter() : RPNestedReport(true) {}

  // Draws the child of report object `report` for parent row `row` into `rect` (window pixels of the parent)
  // with the parent's paint context, and leaves the rectangle it drew in the child's link. 1 when the child was
  // painted; 0 when nothing was (no child for the row, nothing laid out for it).
  int Paint(RPInstance& parent, RPObjectRecord& report, std::int32_t row, const platform::Rect& rect,
            RPPaintContext& context);
};

}  // namespace rp
