#pragma once
// The HTML page laid out as a table: every band a run of table rows, every object a table cell on the column grid
// of the table layout. Also writes the plain data table (every row and column as text) and the list of one
// column's code table.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/html_renderer.h"
#include "engine/web/sgml_table.h"

namespace rp {

class RPHTMLTableRenderer : public RPSGMLTableRenderer, public RPHTMLRenderer {
 public:
  // Given arguments get freeLayout cleared; without them Begin makes the page's own.
  RPHTMLTableRenderer(std::unique_ptr<RPHTMLGenArgs> arguments, std::int32_t firstColumnNumber,
                      std::int32_t lastColumnNumber, std::int16_t cellWidth, std::int16_t cellHeight,
                      bool resolveOverlaps);
  ~RPHTMLTableRenderer() override;

  void Begin(RPInstance& instance) override;
  void OpenDocument() override;
  void RenderBand(RPBandRecord& band, std::int32_t row, bool fixedBand) override;
  std::unique_ptr<RPTextRegion> CreateRegion(RPBandRecord& band) override;
  void CloseDocument(std::u16string* output) override;
  // The kind rule of the HTML renderer; an object whose visible attribute is 0 keeps its cell, hidden.
  bool IsObjectVisible(RPObjectRecord* object, const RPCellStyle* cell, const RPCellStyle* band) override;

  // The plain data table: a header row of column names, then every Primary row's item texts.
  void WriteDataTable(RPInstance& instance, std::u16string& output);
  // The header row of that table written alone.
  void WriteColumnHeaderRow(RPInstance& instance, std::u16string& output);
  // The code table of a column object as a one-column table, one row per entry.
  void WriteCodeTable(RPObjectRecord& column, std::u16string& output, const RPCellStyle& cell);

  // The table style of the page: the Recordpane's background colour, transparent for a system colour.
  RPCellStyle PageTableStyle() const;

 protected:
  void WriteColumnNames(RPInstance& instance);
};

// The region of one band: one table row per matrix row, one cell per object.
class RPHTMLTableRegion : public RPSGMLTableRegion {
 public:
  RPHTMLTableRegion(RPHTMLTableRenderer& renderer, RPBandRecord& band);
  void Render(std::int32_t row, bool fixedBand, std::int32_t endRow) override;

 protected:
  // The band's row style for `row`, with the selected-row colour where it applies; `selected` tells whether the
  // row shows as selected.
  RPCellStyle BandStyle(std::int32_t row, bool& selected);
  // The selected-row colours of a highlighted cell (not drop-down columns that can be edited).
  void Highlight(RPObjectRecord& object, RPCellStyle& cell);

  // A data row's cell of a column object whose cell is fixed (RPHTMLRenderer::ColumnCellIsFixed), as the first
  // row with a value wrote it: its start tag, and what that depended on beside the object. Later rows write the
  // tag as it stands and only their value.
  struct FixedCell {
    bool tried = false;  // a row with a value was written and looked at
    bool fixed = false;  // the start tag holds for every row whose colours are these
    std::u16string startTag;
    std::uint32_t colour = 0;        // the format's colour of the value
    std::int32_t colourBeneath = 0;  // the band's colour
    bool keepSpaces = false;
  };
  // Writes the cell at matrix entry `at` of data row `row` from its fixed start tag; false when the cell must be
  // prepared and written in full (its first row, a row past the last, other colours).
  bool WriteFixedCell(std::size_t at, RPObjectRecord& object, std::int32_t row, std::int32_t colourBeneath,
                      std::u16string& text);

  RPHTMLTableRenderer& renderer;
  bool highlightText = false;
  std::vector<FixedCell> fixedCells_;  // by matrix entry, for the data rows
};

}  // namespace rp
