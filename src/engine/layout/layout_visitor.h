#pragma once
// The layout visitor (RPLayout): walked over the bands and objects of a presentation, it measures instead of
// drawing. A band slot answers the band's height in the definition's units; an object slot answers the object's
// bottom edge in pixels for the visitor's current row; the detail band slot lays the rows out.

#include <cstdint>

#include "engine/core/visitor.h"

namespace rp {

class RPRecordpane;
struct RPBandRecord;
struct RPInstance;

class RPLayout : public IRPVisitor {
 public:
  // `paginate`: lay out every row for printing; otherwise rows are laid out lazily, when asked for.
  RPLayout(RPRecordpane& presentation, bool paginate);

  int VisitRecordpane(RPRecordpane& presentation) override;
  int VisitBackgroundBand(RPBand& band) override;
  // Lays the rows out: 0 while the layout waits for redraw to come back or without rows; else the height of all
  // rows in pixels.
  int VisitDetailBand(RPBand& band) override;
  int VisitFooterBand(RPBand& band) override;
  int VisitForegroundBand(RPBand& band) override;
  int VisitHeaderBand(RPBand& band) override;
  int VisitSummaryBand(RPBand& band) override;
  int VisitGroup(RPGroup& group) override;
  int VisitBitmap(RPGob& gob) override;
  int VisitButton(RPGob& gob) override;
  int VisitColumn(RPGob& gob) override;
  int VisitCompute(RPGob& gob) override;
  int VisitCrosstab(RPGob& gob) override;
  int VisitEllipse(RPGob& gob) override;
  int VisitGraph(RPGob& gob) override;
  int VisitGroupBox(RPGob& gob) override;
  int VisitInkPic(RPGob& gob) override;
  int VisitLine(RPGob& gob) override;
  int VisitOle(RPGob& gob) override;
  int VisitRect(RPGob& gob) override;
  int VisitReport(RPGob& gob) override;
  int VisitRoundRect(RPGob& gob) override;
  int VisitTableBlob(RPGob& gob) override;
  int VisitText(RPGob& gob) override;

  // The height in pixels of a band for a row; `doesNotFit`, when given, tells whether an object ends below
  // `available` (a negative available height never fits), or a nested child laid out for the row found that its
  // first row does not fit where the child stands.
  std::int32_t MeasureBand(RPBandRecord& band, std::int32_t row, std::int32_t available, bool* doesNotFit);
  // The same in the definition's units, without an available height.
  std::int32_t BandHeightForRow(RPBandRecord& band, std::int32_t row);

  void SetCurrentRow(std::int32_t row) { row_ = row; }
  std::int32_t CurrentRow() const { return row_; }

 private:
  int ObjectBottom(RPGob& gob);
  // Footer and summary are measured for the last row, other bands for row 0.
  int BandSlot(RPBand& band, bool lastRow);

  RPRecordpane& presentation_;
  RPInstance& instance_;
  bool paginate_;
  std::int32_t row_ = 0;
};

}  // namespace rp
