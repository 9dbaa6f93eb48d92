#pragma once
// The cell-range selection of a control: the mouse gesture that draws ranges, and the text forms of the
// recordpane-clause properties "selected" (the ranges) and "selected.data" (the values of the selected cells).
//
// Text form: ranges separated by ";", each "FIRST/LAST/NAME[/NAME...]" with rows from 1 and the names of column
// or computed-field objects. Rows are written as stored (either may be the larger), objects from left to right.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// Removes every range and repaints what was selected.
void rpClearSelection(RPInstance& instance);
// Replaces the selection by the ranges of a text: 1 accepted (an empty text or one of blanks clears), 0 refused
// (the selection stays as it was).
int rpParseSelection(RPInstance& instance, std::optional<std::u16string_view> text);
std::u16string rpFormatSelection(RPInstance& instance);
// The selected cells' texts: a row per line (CR LF between lines), TAB between the cells of a row.
std::u16string rpSelectedData(RPInstance& instance);

// The mouse gesture, in window coordinates. Begin answers 1: with Shift (and not Ctrl) it moves the corner of the
// last range, with Ctrl it adds a range, else it starts anew. End keeps the ranges that hold objects.
int rpSelectionBegin(RPInstance& instance, int x, int y);
void rpSelectionExtend(RPInstance& instance, int x, int y);
void rpSelectionEnd(RPInstance& instance);
// Drops ranges without objects, merges ranges over the same rows, removes repeated objects and orders the
// objects of each range from left to right.
void rpSelectionNormalize(RPInstance& instance);
// -1, 0 or 1 as object a lies left of, at or right of object b (0 when either is no column or computed field).
int rpSelectNormalizeComp(RPInstance& instance, RPObjectRecord& a, RPObjectRecord& b);

}  // namespace rp
