/*
 * Computes where each label of a sheet lies and how a source object's box, line and visibility
 * change for its copy there. A label number becomes a cell, the cell becomes bounds, and the fit
 * functions shift coordinates by those bounds and then cut them. All of it is plain arithmetic on
 * the settings, with no state kept between calls.
 */
#include "engine/core/label_sheet.h"

#include <algorithm>

namespace rp {

namespace {

constexpr std::u16string_view kPastRowCount = u"getrow()>rowcount()";

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
  return std::min(std::max(value, low), high);
}

}  // namespace

std::int32_t rpLabelRows(const RPLabelSettings& label) {
  return std::max<std::int32_t>(label.rows, 1);
}

std::int32_t rpLabelColumns(const RPLabelSettings& label) {
  return std::max<std::int32_t>(label.columns, 1);
}

std::int32_t rpLabelsPerSheet(const RPLabelSettings& label) {
  const std::int32_t count = std::int32_t{label.columns} * std::int32_t{label.rows};
  return count > 0 ? count : 1;
}

RPLabelCell rpLabelCellOf(const RPLabelSettings& label, std::int32_t index) {
  index = std::max(index, 0);
  // With 3 rows and 2 columns, index 4 gives row 1, column 1 here, and row 2, column 0 when
  // filling along the rows.
  if (label.topDown) {
    return {.row = index % rpLabelRows(label), .column = index / rpLabelRows(label)};
  }
  return {.row = index / rpLabelColumns(label), .column = index % rpLabelColumns(label)};
}

std::int32_t rpLabelCellLeft(const RPLabelSettings& label, std::int32_t column) {
  return (std::int32_t{label.width} + label.columnSpacing) * column;
}

std::int32_t rpLabelCellTop(const RPLabelSettings& label, std::int32_t row) {
  return (std::int32_t{label.height} + label.rowSpacing) * row;
}

RPLabelCellBounds rpLabelCellBoundsOf(const RPLabelSettings& label, RPLabelCell cell) {
  const std::int32_t left = rpLabelCellLeft(label, cell.column);
  const std::int32_t top = rpLabelCellTop(label, cell.row);
  return {.left = left, .top = top, .right = left + label.width + 1, .bottom = top + label.height + 1};
}

std::int32_t rpLabelSheetHeight(const RPLabelSettings& label) {
  // A sheet of no rows still holds its one label (labels per sheet are at least 1): it is one row tall.
  return (std::int32_t{label.height} + label.rowSpacing) * rpLabelRows(label);
}

RPLabelBox rpFitLabelBox(const RPLabelSettings& label, RPLabelCell cell, RPLabelBox box) {
  const RPLabelCellBounds bounds = rpLabelCellBoundsOf(label, cell);
  box.x += bounds.left;
  box.y += bounds.top;
  // True only for a negative x in the source. The width is cut before x is overwritten, because
  // the cut needs the old x: a cell at 200 and a box at -10 with width 50 give x 190, then width
  // 40 at x 200.
  if (box.x < bounds.left) {
    box.width -= bounds.left - box.x;
    box.x = bounds.left;
  }
  // Tested after the left cut, so it uses the final x. A box that starts past the right edge gets
  // a negative width here.
  if (box.x + box.width > bounds.right) {
    box.width = bounds.right - box.x;
  }
  if (box.y < bounds.top) {
    box.height -= bounds.top - box.y;
    box.y = bounds.top;
  }
  if (box.y + box.height > bounds.bottom) {
    box.height = bounds.bottom - box.y;
  }
  return box;
}

RPLabelLine rpFitLabelLine(const RPLabelSettings& label, RPLabelCell cell, RPLabelLine line) {
  const RPLabelCellBounds b = rpLabelCellBoundsOf(label, cell);
  // Each end is clamped by itself, so a sloping line that crosses an edge changes its slope.
  return {.x1 = Clamp(line.x1 + b.left, b.left, b.right),
          .y1 = Clamp(line.y1 + b.top, b.top, b.bottom),
          .x2 = Clamp(line.x2 + b.left, b.left, b.right),
          .y2 = Clamp(line.y2 + b.top, b.top, b.bottom)};
}

std::u16string rpLabelCopyVisibility(std::u16string_view ownVisible) {
  const std::size_t tab = ownVisible.find(u'\t');
  // A tabbed visibility keeps its own default value; where it has none the copy is visible by default.
  std::u16string text(tab == std::u16string_view::npos ? std::u16string_view(u"1") : ownVisible.substr(0, tab));
  // An own visibility of "0<tab>a" gives "0<tab>if(getrow()>rowcount(),0,(a))"; a constant "0"
  // gives "1<tab>if(getrow()>rowcount(),0,(0))".
  text += u"\tif(";
  text += kPastRowCount;
  text += u",0,";
  if (ownVisible.empty()) {
    text += u'1';
  } else if (tab == std::u16string_view::npos) {
    text += u'(';
    text += ownVisible;  // a constant visibility
    text += u')';
  } else {
    text += u'(';
    text += ownVisible.substr(tab + 1);
    text += u')';
  }
  text += u')';
  return text;
}

}  // namespace rp
