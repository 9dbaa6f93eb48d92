#include "engine/paint/nested_report_painter.h"

namespace rp {

int RPNestedReportPainter::Paint(RPInstance& /*parent*/, RPObjectRecord& /*report*/, std::int32_t /*row*/,
                                 const platform::Rect& /*rect*/, RPPaintContext& /*context*/) {
  // TODO: the child's bands are placed inside the rectangle and painted once nested children are created and
  // laid out for their parent rows; until then nothing is painted.
  return 0;
}

}  // namespace rp
