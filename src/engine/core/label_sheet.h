#pragma once
// The geometry of a sheet of labels: which cell a label number falls into and where that cell lies, in the
// instance's units. The label style copies each detail object once per cell and fits every copy into its cell;
// layout and painting place the label rows by the same cells.
//
// Zero or negative rows or columns count as 1, so no computation ever divides by zero.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/label_settings.h"

namespace rp {

struct RPLabelCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  bool operator==(const RPLabelCell&) const = default;
};

// A cell's rectangle in units: right and bottom lie one unit past the label's width and height.
struct RPLabelCellBounds {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const RPLabelCellBounds&) const = default;
};

// An object's box in units, as the fit changes it.
struct RPLabelBox {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RPLabelBox&) const = default;
};

// A line's two end points in units.
struct RPLabelLine {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const RPLabelLine&) const = default;
};

// Rows and columns of the sheet, each at least 1.
std::int32_t rpLabelRows(const RPLabelSettings& label);
std::int32_t rpLabelColumns(const RPLabelSettings& label);
// Columns x rows of the settings as given; a product of 0 or less gives 1.
std::int32_t rpLabelsPerSheet(const RPLabelSettings& label);
// Label `index` (0-based, negative counts as 0): down the columns first with topdown, else along the rows.
RPLabelCell rpLabelCellOf(const RPLabelSettings& label, std::int32_t index);
// The offset of a cell's top left corner from the sheet's.
std::int32_t rpLabelCellLeft(const RPLabelSettings& label, std::int32_t column);
std::int32_t rpLabelCellTop(const RPLabelSettings& label, std::int32_t row);
RPLabelCellBounds rpLabelCellBoundsOf(const RPLabelSettings& label, RPLabelCell cell);
// The height of the detail band that shows a whole sheet; a sheet of no rows is one row tall.
std::int32_t rpLabelSheetHeight(const RPLabelSettings& label);

// Moves a box given relative to the first cell into `cell` and cuts it to the cell: a left or top edge before the
// cell moves onto it; an extent past the far edge is shortened to reach it. The result may have a width or height
// of 0 or less: the object lies outside the cell and its copy is hidden.
RPLabelBox rpFitLabelBox(const RPLabelSettings& label, RPLabelCell cell, RPLabelBox box);
// Moves both end points into `cell` and clamps each into the cell.
RPLabelLine rpFitLabelLine(const RPLabelSettings& label, RPLabelCell cell, RPLabelLine line);

// The visibility expression of a label copy: "1<tab>if(getrow()>rowcount(),0,1)" hides the copies of rows past
// the row count. When the source object has a visibility of its own (its source text, a constant or
// "default<tab>expression"), the copy is visible only where both are: the source's own expression decides inside
// the row count.
std::u16string rpLabelCopyVisibility(std::u16string_view ownVisible);

}  // namespace rp
