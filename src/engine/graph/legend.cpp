/*
 * Measures, lays out and emits the legend of a graph. Measure asks the anchor for every entry's
 * computed text and keeps the largest width and height. Paint chooses the entries, has Geometry
 * place them in the legend area of graph.layout, and hands the box, texts and keys to a sink;
 * bgrPaintLegend supplies a sink that turns them into painter elements. The layout must have
 * filled that area before Paint, which only reads it. The anchor keeps a current series or
 * category, which has to be set before each computed text is read.
 */
#include "engine/graph/legend.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graph/anchor_control.h"
#include "engine/graph/category_list.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/data_item.h"
#include "engine/graph/elements.h"
#include "engine/graph/expression_anchor.h"
#include "engine/graph/graph.h"
#include "engine/graph/line_type.h"
#include "engine/graph/series.h"
#include "engine/graph/text_measure.h"
#include "engine/graph/value.h"

namespace rp {

BGRLegend::BGRLegend(const BGRText& defaultText) : legendText(defaultText) {}

int BGRLegend::Measure(const BGRGraph& graph, BGRExpressionAnchor* anchor, int& width, int& height) {
  width = 0;
  height = 0;
  if (position == BGRLegendPosition::None) return 1;
  if (!anchor) return -1;
  const std::uint16_t column = anchor->ComputeColumn(bgr_display_kind::kLegend);
  const auto format = std::make_shared<BGRText>(legendText);
  const bool pie = graph.IsPie();
  const std::int32_t entries = pie ? (graph.categories ? graph.categories->Count() : 0) : graph.SeriesCount();
  // Series and categories are numbered from 1. The count here ignores entriesShown and the overlay
  // order, so the maxima cover entries that Paint may leave out.
  for (std::int32_t n = 1; n <= entries; ++n) {
    pie ? anchor->SetCategory(n) : anchor->SetSeries(n);
    const std::unique_ptr<BGRValue> text = anchor->ReadComputed(column, format);
    // On -1 the two results hold the maxima of the entries read so far, not zeros.
    if (!text) return -1;
    int w = 0, h = 0;
    bgrMeasureText(*text, w, h);
    width = std::max(width, w);
    height = std::max(height, h);
  }
  return 0;
}

namespace {

// The colour of pie key `i`: a lone series' point colour of its own, else the palette's.
std::uint32_t PieKeyColour(const BGRGraph& graph, std::int32_t i) {
  // A point colour counts only when it differs from the series' foreground; a point that merely
  // repeats it gets the palette colour of its position. With several series there is no single
  // point to ask, so the palette decides at once.
  if (graph.SeriesCount() == 1) {
    const BGRSeries& series = *graph.Series(1);
    const BGRDataItem* point = series.Point(i);
    if (point && point->OwnsAttributes() &&
        point->Color(BGRColourRole::Foreground) != series.Color(BGRColourRole::Foreground))
      return point->Color(BGRColourRole::Foreground);
  }
  return bgrDefaultSeriesColor(i);
}

}  // namespace

// Results 1, 2 and 3 are returned before the sink gets anything. A result of -1 comes after the
// legend box and perhaps some entries were added, so the sink can then hold part of a legend.
int BGRLegend::Paint(BGRGraph& graph, BGRExpressionAnchor* anchor, BGRLegendElementSink& sink) {
  if (position == BGRLegendPosition::None) return 1;
  const bool pie = graph.IsPie();
  // The series in the order they are listed: overlays first where they are drawn apart as lines.
  std::vector<std::int32_t> listed;
  // How many entries at the front of `listed` are overlays. It stays 0 for graph types without
  // overlays, and the key loop compares the entry index with it.
  std::size_t overlays = 0;
  if (pie) {
    if (!graph.categories || graph.categories->Count() < 1) return 2;
  } else {
    if (graph.SeriesCount() < 2) return 3;
    const std::int32_t n = graph.SeriesCount();
    // Two passes keep the series order within each group. With series 2 and 4 of four as overlays,
    // the list is 2, 4, 1, 3 and `overlays` is 2, so entries 0 and 1 get line or marker keys.
    if (graph.AllowsOverlays()) {
      for (std::int32_t s = 1; s <= n; ++s)
        if (graph.Series(s)->overlay) listed.push_back(s);
      overlays = listed.size();
      for (std::int32_t s = 1; s <= n; ++s)
        if (!graph.Series(s)->overlay) listed.push_back(s);
    } else {
      // Without overlay support the flag is ignored and every series is listed, except that a
      // Line3D graph leaves out its overlay series.
      for (std::int32_t s = 1; s <= n; ++s)
        if (graph.type != BGRGraphType::Line3D || !graph.Series(s)->overlay) listed.push_back(s);
    }
  }
  const std::int32_t all = pie ? graph.categories->Count() : static_cast<std::int32_t>(listed.size());
  // The cut takes entries off the end of the list, so overlays, being first, are the last to go.
  // With 40 entries and entriesShown 12, Geometry divides the box among 12.
  const std::int32_t entries = entriesShown > 0 ? std::min(all, entriesShown) : all;

  const int area = bgr_layout_area::kLegend;
  const int left = graph.layout.x[area], top = graph.layout.y[area];
  const int width = graph.layout.cx[area], height = graph.layout.cy[area];
  const bool smallKeys = graph.IsScatter() || graph.type == BGRGraphType::Line;
  const BGRLegendGeometry g =
      Geometry(left, top, width, height, entries, graph.width, graph.height, graph.horizontalMargin, smallKeys);

  // The box: the entries' colours the other way round, a clear colour taken from the graph.
  const BGRDisplayAttributes textColours =
      legendText.attributes
          ? BGRDisplayAttributes(*legendText.attributes)
          : BGRDisplayAttributes(graph.Color(BGRColourRole::Foreground), graph.Color(BGRColourRole::Background),
                                 graph.Color(BGRColourRole::Shade), 0);
  std::uint32_t boxForeground = textColours.Color(BGRColourRole::Background);
  if (boxForeground & bgr_colour_flag::kTransparent) boxForeground = graph.Color(BGRColourRole::Background);
  sink.AddLegendBox({left, top, width, height},
                    BGRDisplayAttributes(boxForeground, textColours.Color(BGRColourRole::Foreground),
                                         textColours.Color(BGRColourRole::Shade), textColours.Pattern()));
  // Checked only now, so a null anchor still leaves the empty legend box in the sink.
  if (!anchor) return -1;
  const std::uint16_t column = anchor->ComputeColumn(bgr_display_kind::kLegend);
  const auto format = std::make_shared<BGRText>(legendText);

  // Geometry leaves either rowStep or columnStep at 0, so the same formulas move entries down in a
  // side legend and right in a top or bottom one. The key box ends at the text's baseline.
  for (std::int32_t e = 0; e < entries; ++e) {
    const int rowBottom = g.firstRowBottom + e * g.rowStep;
    const int keyX = g.keyX + e * g.columnStep, textX = g.textX + e * g.columnStep;
    const BGRLegendBox key{keyX, rowBottom - g.keyHeight, g.keyWidth, g.keyHeight};
    const BGRLegendBox textBox{textX, rowBottom - g.keyHeight, g.textWidth, g.keyHeight};
    if (pie) {
      const std::int32_t i = e + 1;
      anchor->SetCategory(i);
      // The category's key must be in its column before ReadComputed, because the entry's text is
      // computed from the anchor's current state. A null key skips the write.
      if (const BGRValue* categoryKey = graph.categories->At(i))
        anchor->WriteValue(static_cast<std::uint16_t>(bgr_display_kind::kCategoryText), *categoryKey);
      std::unique_ptr<BGRValue> text = anchor->ReadComputed(column, format);
      if (!text) return -1;
      sink.AddEntryText(std::move(text), textX, rowBottom, textBox, 3, nullptr, i);
      const std::uint32_t colour = PieKeyColour(graph, i);
      sink.AddKeyBox(
          key, BGRDisplayAttributes(colour, textColours.Color(BGRColourRole::Foreground), bgrHalvedColour(colour), 0),
          3, nullptr, i);
      continue;
    }
    const std::int32_t s = listed[static_cast<std::size_t>(e)];
    BGRSeries& series = *graph.Series(s);
    anchor->SetSeries(s);
    std::unique_ptr<BGRValue> text = anchor->ReadComputed(column, format);
    if (!text) return -1;
    sink.AddEntryText(std::move(text), textX, rowBottom, textBox, 1, &series, s);
    // The index test works only because the overlays lead the list; sorting `listed` differently
    // would give the wrong series line keys.
    const bool drawnAsLine = static_cast<std::size_t>(e) < overlays || graph.type == BGRGraphType::Line ||
                             graph.type == BGRGraphType::Scatter;
    if (!drawnAsLine) {
      // A series without attributes keeps its text but gets no filled key.
      if (series.Attributes()) sink.AddKeyBox(key, *series.Attributes(), 1, &series, s);
      continue;
    }
    // A marker wins over a line: a series with both shows only its marker, and one with neither
    // shows no key. The mask takes the style out of the line-type word, so a dash of width 3, 1 |
    // 3 << 8 = 769, tests as 1.
    if (series.marker != bgr_marker::kNone) {
      sink.AddKeyMarker(series, key.left + key.width / 2, key.top + key.height / 2, std::min(g.keyWidth, g.keyHeight),
                        s);
    } else if ((series.lineType & 0xFF) != bgr_line_style::kNone) {
      // Line colours of its own come first, then the series' general ones. The pointer may be
      // null, which the sink accepts.
      const BGRDisplayAttributes* lineColours =
          series.lineAttributes ? series.lineAttributes.get() : series.Attributes().get();
      sink.AddKeyLine(series, key.left, key.left + g.keyWidth, key.top + key.height / 2, series.lineType, lineColours,
                      s);
    }
  }
  return 0;
}

namespace {

// The legend's elements in a painter context. Entries report the legend; their painter-object type says whether
// they stand for a series or a category.
class LegendElementMaker final : public BGRLegendElementSink {
 public:
  // Both references are borrowed, so the maker must not outlive the graph or its context.
  LegendElementMaker(BGRGraph& graph, BGRPainterContext& context) : graph_(graph), context_(context) {}

  void AddLegendBox(const BGRLegendBox& box, const BGRDisplayAttributes& attrs) override {
    context_.Make<BGRLegendKeyElement>(BGRElementTag{&graph_, 8, 8, nullptr, 0, false, 99999}, box.left, box.top,
                                       box.width, box.height, 0, std::make_unique<BGRDisplayAttributes>(attrs));
  }
  void AddEntryText(std::unique_ptr<BGRValue> text, int x, int y, const BGRLegendBox& /*box*/, int itemType,
                    BGRSeries* series, std::int32_t number) override {
    int width = 0, height = 0;
    // Measured before the text is moved into the element, since the pointer is null afterwards.
    bgrMeasureText(*text, width, height);
    const BGRElementTag tag{Model(series), BGRLegend::kClickedObjectType, itemType, series, series ? 0 : number, false,
                            std::nullopt};
    // Not cut to its box: the entry's hit box is its text.
    context_.Make<BGRTextElement>(tag, std::move(text), width, height, BGRAlignment::Left, BGRAnchoring::Baseline, x, y,
                                  -1, -1);
  }
  void AddKeyBox(const BGRLegendBox& box, const BGRDisplayAttributes& attrs, int objectType, BGRSeries* series,
                 std::int32_t number) override {
    const BGRElementTag tag{Model(series), objectType, 8, series, series ? 0 : number, false, -99999};
    context_.Make<BGRLegendKeyElement>(tag, box.left, box.top, box.width, box.height, 0,
                                       std::make_unique<BGRDisplayAttributes>(attrs));
  }
  void AddKeyMarker(BGRSeries& series, int x, int y, int size, std::int32_t /*number*/) override {
    const BGRElementTag tag{&series, 1, 8, &series, 0, false, std::nullopt};
    context_.Make<BGRMarkerElement>(tag, x, y, size, size, 0, series.marker);
  }
  void AddKeyLine(BGRSeries& series, int x1, int x2, int y, std::int32_t lineStyle, const BGRDisplayAttributes* attrs,
                  std::int32_t /*number*/) override {
    const BGRElementTag tag{&series, 1, 8, &series, 0, false, std::nullopt};
    // The element owns its attributes, so it gets a copy rather than the series' object.
    context_.Make<BGRLineElement>(tag, x1, y, x2, y, lineStyle, 0,
                                  attrs ? std::make_unique<BGRDisplayAttributes>(*attrs) : nullptr);
  }

 private:
  // Series entries are tagged with their series, pie entries with the graph. The cast gives both
  // branches of the conditional a common pointer type.
  BGRAttrObject* Model(BGRSeries* series) const { return series ? static_cast<BGRAttrObject*>(series) : &graph_; }

  BGRGraph& graph_;
  BGRPainterContext& context_;
};

}  // namespace

int bgrPaintLegend(BGRGraph& graph) {
  if (!graph.legend) return 1;
  LegendElementMaker sink(graph, graph.Painter());
  BGRAnchorControl anchor(graph);
  return graph.legend->Paint(graph, &anchor, sink);
}

void BGRLegend::SetFontHeight(std::int32_t height) {
  if (legendText.autosize != 0) legendText.font.height = height;
}

// Depends only on its arguments and `position`. All divisions are whole-number ones, so leftover
// pixels stay unused at the end of the list.
BGRLegendGeometry BGRLegend::Geometry(int left, int top, int width, int height, int entries, int graphWidth,
                                      int graphHeight, int graphMargin, bool smallKeys) const {
  BGRLegendGeometry g;
  // Keeps the step divisions defined when there are no entries.
  const int count = std::max(entries, 1);
  g.margin = graphMargin / 3;
  g.padding = static_cast<int>(std::trunc(height * 0.08 + 0.5));
  // Keys scale with the whole graph, not the legend box: 800 by 600 gives 32 by 24, and small keys
  // 28 by 21. Multiplying by 7 before dividing by 8 keeps the factor from truncating to 0.
  g.keyWidth = graphWidth / 25;
  g.keyHeight = graphHeight / 25;
  if (smallKeys) {
    g.keyWidth = g.keyWidth * 7 / 8;
    g.keyHeight = g.keyHeight * 7 / 8;
  }
  int listWidth = width;
  if (position == BGRLegendPosition::Left || position == BGRLegendPosition::Right) {
    // A box 200 high has padding 16, so ten entries get (200 - 24) / 10 = 17 each, and a key
    // height of 24 shrinks to 17 * 7 / 8 = 14. That keeps a gap between stacked keys.
    g.rowStep = (height - 3 * (g.padding / 2)) / count;
    g.keyHeight = std::min(g.keyHeight, g.rowStep * 7 / 8);
    g.firstRowBottom = top + g.rowStep;
  } else {
    g.columnStep = (width - 3 * g.margin) / count;
    // A box 400 wide with margin 10 gives five entries 74 each. A key of 32 exceeds 74 / 4 = 18
    // and drops to 74 / 6 = 12, leaving more of the column to the text.
    if (g.keyWidth > g.columnStep / 4) g.keyWidth = g.columnStep / 6;
    g.firstRowBottom = top + height - 3 * g.padding;
    listWidth = g.columnStep;
  }
  g.keyX = left + g.margin;
  g.textX = left + 2 * g.margin + g.keyWidth;
  // listWidth is the room of one entry: the whole box in a side legend, one column otherwise. In
  // the example above, 74 - (12 + 10) leaves 52.
  g.textWidth = listWidth - (g.keyWidth + g.margin);
  return g;
}

}  // namespace rp
