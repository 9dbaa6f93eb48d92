// Measuring the graph's texts for the layout, through the anchor that computes them.

#include "engine/graph/layout_texts.h"

#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/legend.h"
#include "engine/graph/text.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {

// A null anchor is accepted: ReadTitle then fails, and bgrLayoutGraph stops before it measures
// anything.
BGRAnchorLayoutTexts::BGRAnchorLayoutTexts(BGRGraph& graph, BGRExpressionAnchor* anchor)
    : graph_(graph), anchor_(anchor) {}

BGRAnchorLayoutTexts::~BGRAnchorLayoutTexts() = default;

bool BGRAnchorLayoutTexts::ReadTitle() {
  // The old title is dropped first, so a failed read cannot leave it for MeasureTitle or
  // ShrinkToFit.
  title_.reset();
  if (anchor_ && graph_.title)
    title_ = anchor_->ReadComputed(anchor_->ComputeColumn(bgr_display_kind::kTitle), graph_.title->SharedText());
  return title_ != nullptr;
}

bool BGRAnchorLayoutTexts::MeasureTitle(int& width, int& height) {
  return title_ && bgrMeasureText(*title_, width, height) == 0;
}

// Any nonzero status gives 0 by 0, so partly filled sizes never reach the layout.
void BGRAnchorLayoutTexts::MeasureLegend(int& width, int& entryHeight) {
  width = entryHeight = 0;
  if (graph_.legend && graph_.legend->Measure(graph_, anchor_, width, entryHeight) != 0) width = entryHeight = 0;
}

void BGRAnchorLayoutTexts::MeasureAxisLabels(int selector, int& width, int& height) {
  width = height = 0;
  BGRAxis* axis = graph_.Axis(selector);
  // Only a negative status counts as failure here; a positive one keeps the measured sizes.
  if (axis && axis->MeasureLabels(anchor_, width, height) < 0) width = height = 0;
}

// Unlike the label measures, this does not clear the sizes on failure, so callers may use them
// only when it answers true.
bool BGRAnchorLayoutTexts::MeasureAxisTitle(int selector, int& width, int& height) {
  BGRAxis* axis = graph_.Axis(selector);
  return axis && bgrMeasureAxisTitle(*axis, anchor_, width, height) == 0;
}

int BGRAnchorLayoutTexts::TickLength(int selector) {
  const BGRAxis* axis = graph_.Axis(selector);
  return axis ? axis->majorTickLength : 0;
}

void BGRAnchorLayoutTexts::MeasurePieLabels(int& width, int& height) {
  width = height = 0;
  if (bgrMaxPieLabelSize(graph_, width, height) != 0) width = height = 0;
}

bool BGRAnchorLayoutTexts::HorizontalLabelsShrinkable(int selector) {
  const BGRAxis* axis = graph_.Axis(selector);
  return axis && axis->labelText && axis->labelText->autosize != 0 && axis->labelText->font.escapement == 0;
}

bool BGRAnchorLayoutTexts::VerticalLabelsShrinkable(int selector) {
  const BGRAxis* axis = graph_.Axis(selector);
  if (!axis || !axis->labelText || axis->labelText->autosize == 0) return false;
  const std::int32_t escapement = axis->labelText->font.escapement;
  // Escapement counts tenths of a degree: 900 and 2700 are quarter turns, where the length of the
  // text runs along the plot's height.
  return escapement == 900 || escapement == 2700;
}

// The lambdas measure through the same font whose height is being changed, so each step sees the
// new size. The reduced height stays in that font afterwards.
void BGRAnchorLayoutTexts::ShrinkToFit(BGRLayoutText text, int selector, int limit) {
  int width = 0, height = 0;
  switch (text) {
    case BGRLayoutText::Title: {
      if (!title_ || title_->Text().autosize == 0) return;
      bgrShrinkFontHeight(title_->Text().font.height, BGRShrinkMode::Magnitude, limit,
                          [&] { return MeasureTitle(width, height) ? width : 0; });
      return;
    }
    case BGRLayoutText::HorizontalLabels:
    case BGRLayoutText::RotatedVerticalLabels: {
      BGRAxis* axis = graph_.Axis(selector);
      if (!axis || !axis->labelText || axis->labelText->autosize == 0) return;
      const bool across = text == BGRLayoutText::HorizontalLabels;
      // Rotated labels are held to the limit by their height, and a negative font height is left
      // alone for them, as it is for pie labels below.
      bgrShrinkFontHeight(axis->labelText->font.height, across ? BGRShrinkMode::Magnitude : BGRShrinkMode::PositiveOnly,
                          limit, [&] {
                            MeasureAxisLabels(selector, width, height);
                            return across ? width : height;
                          });
      return;
    }
    case BGRLayoutText::PieLabels: {
      if (!graph_.pieLabelText || graph_.pieLabelText->autosize == 0) return;
      bgrShrinkFontHeight(graph_.pieLabelText->font.height, BGRShrinkMode::PositiveOnly, limit, [&] {
        MeasurePieLabels(width, height);
        return width;
      });
      return;
    }
  }
}

}  // namespace rp
