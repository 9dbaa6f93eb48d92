#include "engine/layout/layout_visitor.h"

#include <algorithm>

#include "engine/core/band.h"
#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/object_geometry.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"

namespace rp {

RPLayout::RPLayout(RPRecordpane& presentation, bool paginate)
    : presentation_(presentation), instance_(presentation.Instance()), paginate_(paginate) {}

// The visits measure nothing that a walk would keep: the measuring calls answer what the layout needs.
bool RPLayout::VisitRecordpane(RPRecordpane& /*presentation*/) {
  return true;
}
bool RPLayout::VisitGroup(RPGroup& /*group*/) {
  return true;
}
bool RPLayout::VisitBackgroundBand(RPBand& /*band*/) {
  return true;
}
bool RPLayout::VisitForegroundBand(RPBand& /*band*/) {
  return true;
}
bool RPLayout::VisitFooterBand(RPBand& /*band*/) {
  return true;
}
bool RPLayout::VisitSummaryBand(RPBand& /*band*/) {
  return true;
}
bool RPLayout::VisitHeaderBand(RPBand& /*band*/) {
  return true;
}
bool RPLayout::VisitDetailBand(RPBand& /*band*/) {
  LayOutRows();
  return true;
}

std::int32_t RPLayout::FixedBandHeight(RPBand& band) {
  if (band.Record() == nullptr) return 0;
  const bool lastRow = band.Kind() == BandKind::Footer || band.Kind() == BandKind::Summary;
  const std::int32_t rows = rpRowGeometry(instance_).RowCount();
  return BandHeightForRow(*band.Record(), lastRow ? std::max(rows - 1, 0) : 0);
}

std::int32_t RPLayout::LayOutRows() {
  if (!instance_.state.Has(State::Printing) && instance_.state.Has(State::RedrawOff) && instance_.tree == nullptr) {
    instance_.state.Set(State::LayoutPending);
    return 0;
  }
  instance_.state.Clear(State::LayoutPending);
  RPRowGeometry& rows = rpRowGeometry(instance_);
  if (rows.RowCount() == 0) {
    if (!instance_.state2.Has(State2::NestedChildInstance)) instance_.pages.reset();
    return 0;
  }
  if (paginate_) {
    RPPaginator paginator(instance_, this);
    return paginator.Run(0);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(rows.TotalHeight(), INT32_MAX));
}

std::int32_t RPLayout::MeasureBand(RPBandRecord& band, std::int32_t row, std::int32_t available, bool* doesNotFit) {
  row_ = row;
  // A nested child laid out for the row tells its parent's state when its first row does not fit where it stands:
  // the mark is this measurement's, and is not left for the next one.
  RPNestedPrintState* state = rpFindNestedPrintState(instance_);
  if (state != nullptr) state->flags.Clear(NestedPrintFlag::DoesNotFit);
  const std::int32_t height =
      &band == instance_.detail.get() ? rpDetailRowHeight(instance_, row) : rpMeasureBand(instance_, band, row);
  const bool childDoesNotFit = state != nullptr && state->flags.Has(NestedPrintFlag::DoesNotFit);
  if (state != nullptr) state->flags.Clear(NestedPrintFlag::DoesNotFit);
  if (doesNotFit != nullptr) {
    // Whether an object ends below the available height: empty band space below the objects may overflow. A
    // nested report goes on over the pages its child needs: it does not fit only when its child says so.
    std::int64_t lowest = 0;
    if (height > available) {
      const RPSlidingObject slides;
      for (const auto& each : band.objects) {
        RPObjectRecord& object = *each;
        if (object.kind == ObjectKind::Crosstab || object.kind == ObjectKind::Report ||
            !rpObjectVisible(instance_, object, row))
          continue;
        const RPObjectBox box = rpObjectBox(instance_, object, row);
        lowest = std::max(lowest, std::max(box.y, box.Bottom()) + rpBorderAllowance(instance_, object));
      }
    }
    *doesNotFit = available < 0 || (height > available && lowest > available) || childDoesNotFit;
  }
  return height;
}

std::int32_t RPLayout::BandHeightForRow(RPBandRecord& band, std::int32_t row) {
  return rpPixelsToUnitsY(instance_, MeasureBand(band, row, INT32_MAX, nullptr));
}

std::int32_t RPLayout::ObjectBottom(RPGob& gob) {
  RPObjectRecord* record = gob.Record();
  if (record == nullptr || record->kind == ObjectKind::Crosstab) return 0;
  const RPObjectBox box = rpObjectBox(instance_, *record, row_);
  std::int64_t bottom = record->kind == ObjectKind::Line ? std::max(box.y, box.Bottom()) + 1 : box.Bottom();
  if (record->kind == ObjectKind::Column) bottom += rpBorderAllowance(instance_, *record);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(bottom, INT32_MIN, INT32_MAX));
}

bool RPLayout::VisitBitmap(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitButton(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitColumn(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitCompute(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitCrosstab(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitEllipse(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitGraph(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitGroupBox(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitInkPic(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitLine(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitOle(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitRect(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitReport(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitRoundRect(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitTableBlob(RPGob& /*gob*/) {
  return true;
}
bool RPLayout::VisitText(RPGob& /*gob*/) {
  return true;
}

}  // namespace rp
