#pragma once
// The decorations of the tree style, drawn after the rows of a screen or page: the lines that connect parents
// and children, the expand/collapse sign of every node above the leaf level, and a node icon per level.

#include <cstdint>

namespace rp {

class RPPaintService;

// Draws the decorations of the rows first .. last (0-based). 0 when the presentation has no tree settings or
// nodes; 1 otherwise.
int rpPaintTreeDecorations(RPPaintService& service, std::int32_t firstRow, std::int32_t lastRow);

}  // namespace rp
