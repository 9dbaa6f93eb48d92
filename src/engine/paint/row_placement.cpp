#include "engine/paint/row_placement.h"

#include "engine/core/instance.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/paginator.h"
#include "engine/layout/rows_on_screen.h"

namespace rp {
namespace {

// The outermost level from which the levels' heights sum to `total` (the groups that break at a line break every
// inner level too); -1 for no height.
std::int32_t FirstBreakingLevel(const std::vector<RPRowGroupLevel>& levels, std::int32_t total, bool headers) {
  if (total <= 0) {
    return -1;
  }
  std::int64_t sum = 0;
  for (std::size_t g = levels.size(); g-- > 0;) {
    sum += headers ? levels[g].headerHeight : levels[g].trailerHeight;
    if (sum == total) {
      // Zero-height levels further out break too and draw nothing.
      while (g > 0 && (headers ? levels[g - 1].headerHeight : levels[g - 1].trailerHeight) == 0) {
        --g;
      }
      return static_cast<std::int32_t>(g);
    }
  }
  return 0;
}

}  // namespace

RPRowPlacement rpPaintRowPlacement(RPInstance& instance, std::int32_t row) {
  RPRowGeometry& rows = rpRowGeometry(instance);
  RPRowSpan span = rows.Span(row);
  RPRowPlacement placement;
  placement.trailerTop = span.detailTop + span.height;
  // Printed and previewed pages place the rows where pagination put them.
  if (RPPagedRow placed; rpPagedRow(instance, row, placed)) {
    span.detailTop = placed.detailTop;
    span.height = placed.height;
    span.top = span.detailTop - span.headers;
    placement.trailerTop = placed.trailerTop;
  }
  placement.slotTop = span.top;
  placement.detailTop = span.detailTop;
  placement.headers = span.headers;
  placement.height = span.height;
  placement.trailers = span.trailers;
  placement.pageStart = span.pageStart;
  placement.firstHeaderGroup = FirstBreakingLevel(rows.Shape().groups, span.headers, true);
  placement.firstTrailerGroup = FirstBreakingLevel(rows.Shape().groups, span.trailers, false);
  return placement;
}

bool rpPaintRowRect(RPInstance& instance, platform::Rect& rect, std::int32_t row) {
  return rpGetRowRect(instance, rect, row);
}

void rpPaintUpdateVisibleRows(RPInstance& instance) {
  rpComputeVisibleRows(instance);
}

}  // namespace rp
