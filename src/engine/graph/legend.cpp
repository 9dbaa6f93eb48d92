#include "engine/graph/legend.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graph/category_list.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {

BGRLegend::BGRLegend(const BGRText& defaultText) : legendText(defaultText) {}

int BGRLegend::Measure(const BGRGraph& graph, BGRExpressionAnchor* anchor, int& width, int& height) {
  width = 0;
  height = 0;
  if (position == bgr_legend_position::kNone) return 1;
  if (!anchor) return -1;
  const std::uint16_t column = anchor->ComputeColumn(bgr_display_kind::kLegend);
  const auto format = std::make_shared<BGRText>(legendText);
  const bool pie = graph.IsPie();
  const std::int32_t entries = pie ? (graph.categories ? graph.categories->Count() : 0) : graph.SeriesCount();
  for (std::int32_t n = 1; n <= entries; ++n) {
    pie ? anchor->SetCategory(n) : anchor->SetSeries(n);
    const std::unique_ptr<BGRValue> text = anchor->ReadComputed(column, format);
    if (!text) return -1;
    int w = 0, h = 0;
    bgrMeasureText(*text, w, h);
    width = std::max(width, w);
    height = std::max(height, h);
  }
  return 0;
}

void BGRLegend::SetFontHeight(std::int32_t height) {
  if (legendText.autosize != 0) legendText.font.height = height;
}

BGRLegendGeometry BGRLegend::Geometry(int left, int top, int width, int height, int entries, int graphWidth,
                                      int graphHeight, int graphMargin, bool smallKeys) const {
  BGRLegendGeometry g;
  const int count = std::max(entries, 1);
  g.margin = graphMargin / 3;
  g.padding = static_cast<int>(std::trunc(height * 0.08 + 0.5));
  g.keyWidth = graphWidth / 25;
  g.keyHeight = graphHeight / 25;
  if (smallKeys) {
    g.keyWidth = g.keyWidth * 7 / 8;
    g.keyHeight = g.keyHeight * 7 / 8;
  }
  int listWidth = width;
  if (position == bgr_legend_position::kLeft || position == bgr_legend_position::kRight) {
    g.rowStep = (height - 3 * (g.padding / 2)) / count;
    g.keyHeight = std::min(g.keyHeight, g.rowStep * 7 / 8);
    g.firstRowBottom = top + g.rowStep;
  } else {
    g.columnStep = (width - 3 * g.margin) / count;
    if (g.keyWidth > g.columnStep / 4) g.keyWidth = g.columnStep / 6;
    g.firstRowBottom = top + height - 3 * g.padding;
    listWidth = g.columnStep;
  }
  g.keyX = left + g.margin;
  g.textX = left + 2 * g.margin + g.keyWidth;
  g.textWidth = listWidth - (g.keyWidth + g.margin);
  return g;
}

}  // namespace rp
