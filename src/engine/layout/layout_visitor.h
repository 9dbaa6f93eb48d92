#pragma once
// The layout visitor (RPLayout): walked over the bands and objects of a presentation, it measures instead of
// drawing. Its visits answer true to go on, as every visitor's do; the visit of the detail band lays the rows out.
// What it measures it answers through calls of its own: a band's height, the rows' height, an object's bottom.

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

  bool VisitRecordpane(RPRecordpane& presentation) override;
  bool VisitBackgroundBand(RPBand& band) override;
  // Lays the rows out (LayOutRows).
  bool VisitDetailBand(RPBand& band) override;
  bool VisitFooterBand(RPBand& band) override;
  bool VisitForegroundBand(RPBand& band) override;
  bool VisitHeaderBand(RPBand& band) override;
  bool VisitSummaryBand(RPBand& band) override;
  bool VisitGroup(RPGroup& group) override;
  bool VisitBitmap(RPGob& gob) override;
  bool VisitButton(RPGob& gob) override;
  bool VisitColumn(RPGob& gob) override;
  bool VisitCompute(RPGob& gob) override;
  bool VisitCrosstab(RPGob& gob) override;
  bool VisitEllipse(RPGob& gob) override;
  bool VisitGraph(RPGob& gob) override;
  bool VisitGroupBox(RPGob& gob) override;
  bool VisitInkPic(RPGob& gob) override;
  bool VisitLine(RPGob& gob) override;
  bool VisitOle(RPGob& gob) override;
  bool VisitRect(RPGob& gob) override;
  bool VisitReport(RPGob& gob) override;
  bool VisitRoundRect(RPGob& gob) override;
  bool VisitTableBlob(RPGob& gob) override;
  bool VisitText(RPGob& gob) override;

  // Lays the rows out: 0 while the layout waits for redraw to come back or without rows; else the height of all
  // rows in pixels.
  std::int32_t LayOutRows();
  // The height in the definition's units of a header, footer or summary band: a footer and a summary are measured
  // for the last row, a header for row 0. 0 for a band without record.
  std::int32_t FixedBandHeight(RPBand& band);
  // The bottom edge in pixels of an object for the current row: a line's is one pixel below its lower end, a
  // column's border hangs below it, an auto-sized report is as high as its child laid out for the row (paginated
  // in the parent's pages while the parent paginates), a crosstab has none (0).
  std::int32_t ObjectBottom(RPGob& gob);

  // The height in pixels of a band for a row; `doesNotFit`, when given, tells whether an object ends below
  // `available` (a negative available height never fits), or a nested child laid out for the row found that its
  // first row does not fit where the child stands.
  std::int32_t MeasureBand(RPBandRecord& band, std::int32_t row, std::int32_t available, bool* doesNotFit);
  // The same in the definition's units, without an available height.
  std::int32_t BandHeightForRow(RPBandRecord& band, std::int32_t row);

  void SetCurrentRow(std::int32_t row) { row_ = row; }
  std::int32_t CurrentRow() const { return row_; }

 private:
  RPRecordpane& presentation_;
  RPInstance& instance_;
  bool paginate_;
  std::int32_t row_ = 0;
};

}  // namespace rp
