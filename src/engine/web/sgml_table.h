#pragma once
// The table layout of the table, grid and plain-text pages: every object that takes part becomes a cell with a
// rectangle in layout units; overlapping cells are separated; the distinct left and right edges of all cells of
// all bands become one set of columns, and each band's top and bottom edges its rows. A region holds its band's
// matrix of rows by columns, which tells for every position which cell starts there or spans over it.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/web/text_renderer.h"

namespace rp {

struct RPObjectRecord;

// A cell in layout units (1/cellWidth of an inch across, 1/cellHeight down).
struct RPTableCell {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t firstColumn = 0, endColumn = 0;  // covers firstColumn to endColumn - 1
  std::int32_t firstRow = 0, endRow = 0;        // within its band
  std::int32_t sequence = 0;  // the object's place (from 1) among the cell-bearing objects of its band
  bool active = false;        // false once the cell lost an overlap test
  RPObjectRecord* object = nullptr;
};

// One layout column: its edges in layout units, its width in output units (layout units x 11) and the width
// attribute of the object whose edge closes it.
struct RPTableColumn {
  std::int32_t startX = 0, endX = 0, width = 0, explicitWidth = 0;
};

// What one position of a region's matrix holds.
enum class MatrixMark : std::int8_t {
  Empty,            // no cell
  Cell,             // the cell named by the entry starts here
  ColumnSpan,       // covered by the cell to its left in the same row
  RowSpan,          // covered by a cell of a row above
  EmptyFirstColumn  // the first column of a row that no cell occupies
};
struct RPMatrixEntry {
  MatrixMark mark = MatrixMark::Empty;
  std::int32_t cell = -1;  // index into the renderer's cells, for MatrixMark::Cell
};

// Visits the bands that the table layout lays out, in its order: the header chain, detail, footer, summary, then
// every group's header and trailer.
void rpForEachLayoutBand(RPInstance& instance, const std::function<void(RPBandRecord&)>& visit);

class RPSGMLTableRenderer {
 public:
  // Column numbers: the range of data-table columns whose column objects take part (-1, -1: all).
  RPSGMLTableRenderer(std::int32_t firstColumnNumber, std::int32_t lastColumnNumber, std::int16_t cellWidth,
                      std::int16_t cellHeight, bool resolveOverlaps);
  virtual ~RPSGMLTableRenderer() = default;

  void BindInstance(RPInstance& instance);
  // Makes the cells of every object that takes part, in layout units (the instance's resolutions are the cell
  // size meanwhile, and put back on every path).
  void BuildCells();
  // Numbers the columns of all cells (resolving overlaps first when asked).
  virtual void AssignColumns();
  virtual bool IncludeObject(RPObjectRecord& object);

  // The cell of `object`, or null when it takes no part.
  RPTableCell* CellOf(const RPObjectRecord& object);
  const std::vector<RPTableCell>& Cells() const { return cells_; }
  std::vector<RPTableCell>& Cells() { return cells_; }
  const std::vector<RPTableColumn>& Columns() const { return columns_; }

  // Separates the overlapping cells of every band; true when any overlapped.
  bool ResolveOverlaps();

  std::int16_t columnCount = 0;
  std::int32_t firstColumnNumber = -1, lastColumnNumber = -1;
  std::int32_t totalWidth = 0;          // the last column boundary x 11
  std::int32_t widthWithoutFooter = 0;  // the last boundary opened outside the footer band x 11
  std::int16_t cellWidth = 8, cellHeight = 8;
  bool resolveOverlaps = true;
  double scaleX = 8.0 / 96, scaleY = 8.0 / 96;
  RPInstance* instance = nullptr;

 protected:
  void MakeCell(RPTableCell& cell, RPObjectRecord& object);

  std::vector<RPTableCell> cells_;
  std::vector<RPTableColumn> columns_;
  std::unordered_map<const RPObjectRecord*, std::size_t> cellOf_;
};

class RPSGMLTableRegion : public RPTextRegion {
 public:
  RPSGMLTableRegion(RPSGMLTableRenderer& layout, RPBandRecord& band, bool resolveOverlaps);

  // Rows and matrix, for a band with objects and a height above 1; otherwise no rows.
  void Prepare();
  virtual void AssignRows();
  virtual void BuildCellMatrix();

  RPMatrixEntry& At(std::int32_t r, std::int32_t c) { return matrix_[r * matrixColumns + c]; }
  const RPMatrixEntry& At(std::int32_t r, std::int32_t c) const { return matrix_[r * matrixColumns + c]; }
  // The cell that starts at (r, c), or null.
  RPTableCell* CellAt(std::int32_t r, std::int32_t c);

  RPSGMLTableRenderer& layout;
  RPInstance& instance;
  RPBandRecord& band;
  std::int16_t rowCount = 0;
  std::int16_t columnCount = 0;
  std::int32_t firstColumnNumber = -1, lastColumnNumber = -1;
  std::int32_t matrixRows = 0, matrixColumns = 0;
  bool resolveOverlaps = true;

 protected:
  std::vector<RPMatrixEntry> matrix_;
};

}  // namespace rp
