#pragma once
// The visitor of the presentation (IRPVisitor): painters, layout and exporters reach every object through the
// operation of its kind. Each operation answers 1 to go on. The slot order is: the presentation object, the group,
// the six bands and the sixteen object kinds, each in alphabetical order.

namespace rp {

class RPRecordpane;
class RPBand;
class RPGroup;
class RPGob;

class IRPVisitor {
 public:
  virtual ~IRPVisitor() = default;

  virtual int VisitRecordpane(RPRecordpane& presentation) = 0;
  virtual int VisitGroup(RPGroup& group) = 0;
  virtual int VisitBackgroundBand(RPBand& band) = 0;
  virtual int VisitDetailBand(RPBand& band) = 0;
  virtual int VisitFooterBand(RPBand& band) = 0;
  virtual int VisitForegroundBand(RPBand& band) = 0;
  virtual int VisitHeaderBand(RPBand& band) = 0;
  virtual int VisitSummaryBand(RPBand& band) = 0;
  virtual int VisitBitmap(RPGob& gob) = 0;
  virtual int VisitButton(RPGob& gob) = 0;
  virtual int VisitColumn(RPGob& gob) = 0;
  virtual int VisitCompute(RPGob& gob) = 0;
  virtual int VisitCrosstab(RPGob& gob) = 0;
  virtual int VisitEllipse(RPGob& gob) = 0;
  virtual int VisitGraph(RPGob& gob) = 0;
  virtual int VisitGroupBox(RPGob& gob) = 0;
  virtual int VisitInkPic(RPGob& gob) = 0;
  virtual int VisitLine(RPGob& gob) = 0;
  virtual int VisitOle(RPGob& gob) = 0;
  virtual int VisitRect(RPGob& gob) = 0;
  virtual int VisitReport(RPGob& gob) = 0;
  virtual int VisitRoundRect(RPGob& gob) = 0;
  virtual int VisitTableBlob(RPGob& gob) = 0;
  virtual int VisitText(RPGob& gob) = 0;
};

}  // namespace rp
