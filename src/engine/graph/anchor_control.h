#pragma once
// The expression anchor itself: a hidden one-row control compiled from a generated definition whose columns hold
// the graph's facts (title, series, category, value, sums, percentages, counts) and whose nine computed fields hold
// the graph's display expressions. The graph writes the facts of what it is about to label into row 1 and reads the
// computed fields back. The control works through the same doors as any host's control, so that it can be made and
// used while another control paints.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graph/expression_anchor.h"
#include "engine/graph/series.h"

namespace rp {

class BGRGraph;
class BGRText;
class BGRValue;

// Whether column n (1-20) of the row belongs to the anchor made for display kind `kind` (0-9) of `graph`.
bool bgrAnchorColumnWanted(const BGRGraph& graph, int kind, int column);
// The definition of the anchor for `kind`: every wanted column, then the nine computed fields with the display
// formats and expressions of the graph's texts. Texts are escaped for the definition.
std::u16string bgrBuildAnchorSyntax(const BGRGraph& graph, int kind);

// Makes the anchor for `kind` anew (the old window goes first): 0; -1 when no control can be made; -2 when its row
// cannot be inserted.
int bgrCreateExpressionAnchor(BGRGraph& graph, int kind);
// Destroys the anchor's control, handed out or not, and forgets it.
void bgrDestroyAnchorControl(BGRGraph& graph);

// Writes `text` into row 1 of a title column (1 the title, 2-4 the axis titles) when the anchor exists.
void bgrWriteAnchorTitle(BGRGraph& graph, int column, const std::u16string& text);
// Row 1 from the graph: titles, the sum of all values, the counts and the graph type. 0; -1 without anchor.
int bgrLoadAnchorGraph(BGRGraph& graph);
// The sums of a series that row 1 shows: its signed sum, and the base of its pie shares.
struct BGRAnchorSeriesSums {
  double sum = 0.0;
  BGRSeries::ShareBase shares;
};
BGRAnchorSeriesSums bgrAnchorSeriesSums(const BGRSeries& series);

// Row 1 from series `n`: 0; -1 without anchor; -2 no such series. A caller that walks the points of one series
// passes the series' sums, so that they are counted once and not for every point.
int bgrSetAnchorSeries(BGRGraph& graph, std::int32_t n, const BGRAnchorSeriesSums* sums = nullptr);
// Row 1 from category `n`: 0; 1 when there are no categories; -1 without anchor; -2 no category list.
int bgrSetAnchorCategory(BGRGraph& graph, std::int32_t n);
// Row 1 from point `item` of series `series`: 0; -1 without anchor; -2 no category list; -3 no such series.
int bgrSetAnchorDataPoint(BGRGraph& graph, std::int32_t series, std::int32_t item,
                          const BGRAnchorSeriesSums* sums = nullptr);
// Sets the computed field of `kind` (1-9) to `expression` (null: the text's own display expression). 0 taken as an
// expression; 1 taken only as a quoted text; -1 without anchor or refused both ways.
int bgrSetAnchorExpression(BGRGraph& graph, int kind, const std::u16string* expression);
// Sets the display format of the computed field of `kind` (null: the text's own format). 0; -1 without anchor.
int bgrSetAnchorFormat(BGRGraph& graph, int kind, const std::u16string* format);
// Reads row `row` of the computed `column` of the control `window` as a typed value shown by `text`: 0; -1 no
// graph; -2 no window; -4 a column whose type is not 1-5; -6, -7, -8, -10 when the value cannot be made.
int bgrReadComputedValue(BGRGraph* graph, std::shared_ptr<BGRText> text, std::uint64_t window, std::int32_t row,
                         std::uint16_t column, std::unique_ptr<BGRValue>* out);

// Gives every text of kinds 1-9 without a display expression its default one.
void bgrDefaultTextExpressions(BGRGraph& graph);
// Sets the default display expressions of all texts.
void bgrResetTextExpressions(BGRGraph& graph);
// The largest pie label of the graph's series (two or more) or of the points of its one series. 0; -1 when the
// label cannot be read.
int bgrMaxPieLabelSize(BGRGraph& graph, int& width, int& height);

// The graph's anchor as the label walk, the legend and the titles use it; the control is made on first use.
class BGRAnchorControl final : public BGRExpressionAnchor {
 public:
  explicit BGRAnchorControl(BGRGraph& graph) : graph_(graph) {}

  void SetSeries(std::int32_t position) override;
  void SetCategory(std::int32_t position) override;
  int WriteValue(std::uint16_t column, const BGRValue& value) override;
  std::uint16_t ComputeColumn(int displayKind) override;
  std::unique_ptr<BGRValue> ReadComputed(std::uint16_t column, std::shared_ptr<BGRText> format) override;

 private:
  BGRGraph& graph_;
};

}  // namespace rp
