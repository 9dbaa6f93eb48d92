#pragma once
// The legend of a graph: what the colours stand for, one entry per series or, in pie graphs, per category. The
// model holds the position and the text object of the entries; the entries' geometry follows from the box the
// plot layout reserves for them.

#include <cstdint>
#include <memory>

#include "engine/graph/text.h"

namespace rp {

class BGRDisplayAttributes;
class BGRExpressionAnchor;
class BGRGraph;
class BGRSeries;
class BGRValue;

// Legend positions, numbered as a host reads and sets them.
enum class BGRLegendPosition : std::uint32_t { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Where the keys and texts of the entries of a legend go, in device units.
struct BGRLegendGeometry {
  int margin = 0;          // m
  int padding = 0;         // t
  int keyWidth = 0;        // kw
  int keyHeight = 0;       // kh
  int rowStep = 0;         // r: each entry moves down by it (vertical lists)
  int columnStep = 0;      // c: each entry moves right by it (horizontal lists)
  int firstRowBottom = 0;  // the baseline of the first entry
  int keyX = 0;            // the first key box: keyX, firstRowBottom - keyHeight, keyWidth x keyHeight
  int textX = 0;           // the first text anchor: textX, firstRowBottom
  int textWidth = 0;       // the room of a text, keyHeight high
};

// What a legend entry is made of, for the sink that makes its painter elements. Boxes are left, top, width, height.
struct BGRLegendBox {
  int left = 0, top = 0, width = 0, height = 0;
};

// Where the legend puts its parts. Entries name their series (null in pie graphs) and their number: the series
// position, or the category number in pie graphs.
class BGRLegendElementSink {
 public:
  virtual ~BGRLegendElementSink() = default;
  // The box under the whole legend (object types 8 and 8).
  virtual void AddLegendBox(const BGRLegendBox& box, const BGRDisplayAttributes& attrs) = 0;
  // An entry's text, anchored at (x, y) left-aligned on its baseline inside `box`; `itemType` 1 series, 3 category.
  virtual void AddEntryText(std::unique_ptr<BGRValue> text, int x, int y, const BGRLegendBox& box, int itemType,
                            BGRSeries* series, std::int32_t number) = 0;
  // A filled key: the series' (object type 1) or the category's (object type 3) colours.
  virtual void AddKeyBox(const BGRLegendBox& box, const BGRDisplayAttributes& attrs, int objectType, BGRSeries* series,
                         std::int32_t number) = 0;
  // The series' marker centred at (x, y), `size` wide and high.
  virtual void AddKeyMarker(BGRSeries& series, int x, int y, int size, std::int32_t number) = 0;
  // A line across the key box with the series' line style and line colours.
  // `attrs` null: the series' own colours.
  virtual void AddKeyLine(BGRSeries& series, int x1, int x2, int y, std::int32_t lineStyle,
                          const BGRDisplayAttributes* attrs, std::int32_t number) = 0;
};

class BGRLegend {
 public:
  // A legend at the bottom whose text is a copy of the graph's default text object.
  explicit BGRLegend(const BGRText& defaultText);
  BGRLegend(const BGRLegend& other) = default;
  BGRLegend& operator=(const BGRLegend& other) = default;

  // The clicked-object type of the legend ("Legend").
  static constexpr int kClickedObjectType = 8;

  // The largest width and height of the entry texts of `graph` as the anchor computes them, measured with the
  // legend text: one entry per series, per category in pie graphs. 0; 1 (0, 0) without legend; -1 when the
  // anchor gives no text.
  int Measure(const BGRGraph& graph, BGRExpressionAnchor* anchor, int& width, int& height);

  // Adds the legend's parts into the legend box of the graph's layout. 0; 1 without legend; 2 a pie graph without
  // categories; 3 fewer than two series; -1 when the anchor gives no entry text.
  int Paint(BGRGraph& graph, BGRExpressionAnchor* anchor, BGRLegendElementSink& sink);

  // Stores the font height of the entries while their text sizes itself.
  void SetFontHeight(std::int32_t height);

  // The geometry of `entries` entries in the box (left, top, width, height) of a graph `graphWidth` by
  // `graphHeight` with horizontal margin `graphMargin`; `smallKeys` for line and scatter keys.
  BGRLegendGeometry Geometry(int left, int top, int width, int height, int entries, int graphWidth, int graphHeight,
                             int graphMargin, bool smallKeys) const;

  BGRText legendText;
  BGRLegendPosition position = BGRLegendPosition::Bottom;
  // How many entries the legend box of the last layout holds, one text apart; 0 for all. The entries past them
  // are not listed, so that a legend of thousands of entries stays inside the graph.
  std::int32_t entriesShown = 0;
};

// The legend of a paint: its elements in the graph's painter context, the texts read through the graph's anchor.
// BGRLegend::Paint's results.
int bgrPaintLegend(BGRGraph& graph);

}  // namespace rp
