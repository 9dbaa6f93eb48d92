#pragma once
// The grid service's column order and measurements: which column comes first in a grid (shown columns before
// hidden ones, then from left to right), rebuilding the layout after a modify, and the x offset of a nested
// report's child for the parent's current row.

#include <cstdint>

#include "engine/layout/grid_layout.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPNestedRowEntry;

// Compares two objects for the grid's column order: a shown object before a hidden one, then the smaller x first.
// Negative, 0 or positive.
int rpSpreadSheetInitSort(RPInstance& instance, RPObjectRecord& a, RPObjectRecord& b);

// The same order for two columns of a layout, by their leading objects (a column without one goes behind).
int rpSpreadSheetModifyXSort(RPInstance& instance, const RPGridLayout::Entry& a, const RPGridLayout::Entry& b);

// After a modify moved a column in the detail band: the layout's columns (with what is stacked in them) are put in
// the order of their leading objects again (shown columns first, then by x) and arranged; shapes move with their
// columns. Nothing for other styles or without a layout.
void rpGridResortColumns(RPInstance& instance);

// Builds the layout anew after a modify; a layout that still matches the definition hands its column memberships
// to the new one. The window is repainted unless the instance asks for no repaint after a rebuild.
void rpRebuildGridLayout(RPInstance& instance);

// The x offset (pixels) of the child of report object `report` for the parent's current row, measured from `x`
// and the report object's border; the child's widest extent grows by the border allowance and is passed up to
// the composite parents above. 0 when the child cannot be acquired for the row. Without an available width (no
// client area, no page) there is no page offset.
std::int32_t rpGridMeasureNestedRow(RPInstance& parent, RPObjectRecord& report, std::int32_t x);
// The same for a child already attached for the row being painted, with its row entry: a grid-like child arranges
// its columns across the pages of the row (a column that does not fit the rest of the page starts on the next;
// the first one takes the child with it). Answers the child's x offset.
std::int32_t rpGridMeasureNestedChild(RPInstance& parent, RPObjectRecord& report, RPInstance& child,
                                      RPNestedRowEntry& entry, std::int32_t x);
// The width of report object `report` for parent row `row` as the objects that slide left beside it see it: with
// slideleft, the widest extent (pixels) of a grid-like child (grid, crosstab, grid tree) whose columns are arranged
// for the row; else, and for a row without a child, the width attribute.
std::int32_t rpNestedReportAutoWidth(RPInstance& parent, RPObjectRecord& report, std::int32_t row);

// 1 when the instance is a nested child attached to a parent, else 0.
int rpHasNestedParent(const RPInstance& instance);

}  // namespace rp
