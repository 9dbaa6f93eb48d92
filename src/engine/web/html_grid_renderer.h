#pragma once
// The HTML page of a grid-like Recordpane (grid, crosstab, grid tree): the table page, or, with the enhanced grid
// setting in HTML 4.0 mode, one outer cell per grid column holding a table of that column's objects, so that each
// grid column keeps its width while the rows inside it differ in height.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/web/html_table_renderer.h"

namespace rp {

class RPHTMLGridRenderer : public RPHTMLTableRenderer {
 public:
  explicit RPHTMLGridRenderer(std::unique_ptr<RPHTMLGenArgs> arguments);
  ~RPHTMLGridRenderer() override;

  void OpenDocument() override;
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override;
  bool IncludeObject(RPObjectRecord& object) override;

  // The layout columns of grid column `g`: 65535 when there is none.
  std::uint16_t FirstLayoutColumn(std::int32_t g) const;
  std::uint16_t EndLayoutColumn(std::int32_t g) const;
  bool EnhancedGrid() const { return enhancedGrid_; }

 private:
  // Whether grid column 0 holds an object to the right of its leader (outside the footer): the nested tables
  // cannot show it, and the page is a plain table.
  bool NeedsPlainTable();
  // Whether `object` of grid column 0 lies right of the column's leader.
  bool RightOfLeader(RPObjectRecord& object, std::int32_t leaderX, std::int32_t leaderRight);
  void BuildGridColumnRanges();

  bool enhancedGrid_ = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> gridColumnRanges_;  // {first, end} layout column; -1 none
  friend class RPHTMLGridRegion;
};

class RPHTMLGridRegion : public RPHTMLTableRegion {
 public:
  RPHTMLGridRegion(RPHTMLGridRenderer& renderer, RPBandRecord& band);
  void Render(std::int32_t row, bool fixedBand, std::int32_t endRow) override;
  // Grid columns that a visible cell of this band spans (crosstab headings), one per grid column.
  void ComputeColumnSpans();

 private:
  void WriteGridRow(std::int32_t row, bool fixedBand, bool selected, RPCellStyle& bandStyle);
  std::int32_t GridColumnSpan(std::int32_t g);

  RPHTMLGridRenderer& grid_;
  std::vector<std::int32_t> columnSpans_;
};

}  // namespace rp
