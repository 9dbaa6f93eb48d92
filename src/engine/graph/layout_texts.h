#pragma once
// The texts of a graph as its layout measures them: computed by the expression anchor and measured with their
// fonts, the automatically sized ones shrunk in their text objects (so the next layout starts from the shrunken
// size).

#include <memory>

#include "engine/graph/layout.h"

namespace rp {

class BGRExpressionAnchor;
class BGRValue;

class BGRAnchorLayoutTexts final : public BGRLayoutTexts {
 public:
  BGRAnchorLayoutTexts(BGRGraph& graph, BGRExpressionAnchor* anchor);
  ~BGRAnchorLayoutTexts() override;

  bool ReadTitle() override;
  bool MeasureTitle(int& width, int& height) override;
  void MeasureLegend(int& width, int& entryHeight) override;
  void MeasureAxisLabels(int selector, int& width, int& height) override;
  bool MeasureAxisTitle(int selector, int& width, int& height) override;
  int TickLength(int selector) override;
  void MeasurePieLabels(int& width, int& height) override;
  bool HorizontalLabelsShrinkable(int selector) override;
  bool VerticalLabelsShrinkable(int selector) override;
  void ShrinkToFit(BGRLayoutText text, int selector, int limit) override;

 private:
  BGRGraph& graph_;
  BGRExpressionAnchor* anchor_;
  std::unique_ptr<BGRValue> title_;  // the computed title, read once per layout
};

}  // namespace rp
