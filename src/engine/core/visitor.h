#pragma once
// The visitor of the presentation (IRPVisitor): painters, layout and exporters reach every object through the
// operation of its kind. Each operation answers true to go on and false to stop the walk; what a visitor measures
// it answers through calls of its own. The slot order is: the presentation object, the group, the six bands and
// the sixteen object kinds, each in alphabetical order.

namespace rp {

class RPRecordpane;
class RPBand;
class RPGroup;
class RPGob;

class IRPVisitor {
 public:
  virtual ~IRPVisitor() = default;

  virtual bool VisitRecordpane(RPRecordpane& presentation) = 0;
  virtual bool VisitGroup(RPGroup& group) = 0;
  virtual bool VisitBackgroundBand(RPBand& band) = 0;
  virtual bool VisitDetailBand(RPBand& band) = 0;
  virtual bool VisitFooterBand(RPBand& band) = 0;
  virtual bool VisitForegroundBand(RPBand& band) = 0;
  virtual bool VisitHeaderBand(RPBand& band) = 0;
  virtual bool VisitSummaryBand(RPBand& band) = 0;
  virtual bool VisitBitmap(RPGob& gob) = 0;
  virtual bool VisitButton(RPGob& gob) = 0;
  virtual bool VisitColumn(RPGob& gob) = 0;
  virtual bool VisitCompute(RPGob& gob) = 0;
  virtual bool VisitCrosstab(RPGob& gob) = 0;
  virtual bool VisitEllipse(RPGob& gob) = 0;
  virtual bool VisitGraph(RPGob& gob) = 0;
  virtual bool VisitGroupBox(RPGob& gob) = 0;
  virtual bool VisitInkPic(RPGob& gob) = 0;
  virtual bool VisitLine(RPGob& gob) = 0;
  virtual bool VisitOle(RPGob& gob) = 0;
  virtual bool VisitRect(RPGob& gob) = 0;
  virtual bool VisitReport(RPGob& gob) = 0;
  virtual bool VisitRoundRect(RPGob& gob) = 0;
  virtual bool VisitTableBlob(RPGob& gob) = 0;
  virtual bool VisitText(RPGob& gob) = 0;
};

}  // namespace rp
