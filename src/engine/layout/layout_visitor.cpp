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

int RPLayout::VisitRecordpane(RPRecordpane& /*presentation*/) {
  return 1;
}
int RPLayout::VisitGroup(RPGroup& /*group*/) {
  return 1;
}
int RPLayout::VisitBackgroundBand(RPBand& /*band*/) {
  return 1;
}
int RPLayout::VisitForegroundBand(RPBand& /*band*/) {
  return 1;
}

int RPLayout::BandSlot(RPBand& band, bool lastRow) {
  if (band.Record() == nullptr) return 0;
  const std::int32_t rows = rpRowGeometry(instance_).RowCount();
  return BandHeightForRow(*band.Record(), lastRow ? std::max(rows - 1, 0) : 0);
}
int RPLayout::VisitFooterBand(RPBand& band) {
  return BandSlot(band, true);
}
int RPLayout::VisitSummaryBand(RPBand& band) {
  return BandSlot(band, true);
}
int RPLayout::VisitHeaderBand(RPBand& band) {
  return BandSlot(band, false);
}

int RPLayout::VisitDetailBand(RPBand& /*band*/) {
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
  return static_cast<int>(std::min<std::int64_t>(rows.TotalHeight(), INT32_MAX));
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

int RPLayout::ObjectBottom(RPGob& gob) {
  RPObjectRecord* record = gob.Record();
  if (record == nullptr) return 0;
  const RPObjectBox box = rpObjectBox(instance_, *record, row_);
  const std::int64_t bottom = record->kind == ObjectKind::Line ? std::max(box.y, box.Bottom()) + 1 : box.Bottom();
  return static_cast<int>(std::clamp<std::int64_t>(bottom, INT32_MIN, INT32_MAX));
}

int RPLayout::VisitBitmap(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitButton(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitColumn(RPGob& gob) {
  // A column's border hangs below it.
  return ObjectBottom(gob) + (gob.Record() != nullptr ? rpBorderAllowance(instance_, *gob.Record()) : 0);
}
int RPLayout::VisitCompute(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitCrosstab(RPGob& /*gob*/) {
  return 0;
}
int RPLayout::VisitEllipse(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitGraph(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitGroupBox(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitInkPic(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitLine(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitOle(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitRect(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitReport(RPGob& gob) {
  // An auto-sized report object is as high as its child laid out for the row (paginated in the parent's pages
  // while the parent paginates).
  return ObjectBottom(gob);
}
int RPLayout::VisitRoundRect(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitTableBlob(RPGob& gob) {
  return ObjectBottom(gob);
}
int RPLayout::VisitText(RPGob& gob) {
  return ObjectBottom(gob);
}

}  // namespace rp
