#pragma once
// The drop-down edit styles (a code-table list, or a child Recordpane): the button with its arrow at the side of
// the cell, the part of the cell left for the text, and where the list window opens on the screen.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/gobs/edit_style_options.h"
#include "engine/paint/objects/cell_paint.h"

namespace rp {

// The drop-down bits as the painter reads them; a drop-down child's own bits are translated first.
namespace drop_flags {
inline constexpr std::uint32_t kList = edit_options::kDdlb;
inline constexpr std::uint32_t kChild = edit_options::kDdrp;
inline constexpr std::uint32_t kAllowEdit = edit_options::kDdlbAllowEdit;
inline constexpr std::uint32_t kShowList = edit_options::kDdlbShowList;  // the list is always shown: no button
inline constexpr std::uint32_t kUseAsBorder = edit_options::kDdlbUseAsBorder;
// A drop-down child's own bits.
inline constexpr std::uint32_t kChildAllowEdit = edit_options::kDdrpAllowEdit;
inline constexpr std::uint32_t kChildShowList = edit_options::kDdrpShowList;
inline constexpr std::uint32_t kChildUseAsBorder = edit_options::kDdrpUseAsBorder;
}  // namespace drop_flags

// A drop-down child's word in the list's meaning (allowedit, showlist and useasborder moved, the style kept);
// other words as they are.
std::uint32_t rpDropDownPainterFlags(std::uint32_t editStyle);

// The button's size and frame: the scroll-bar arrow's width scaled by `scaleX` (zoom and printer), at least 1;
// the cell's height less 2 (at least 1); frame margins of 0, 1 or 2 (scaled) by the height.
struct RPDropDownMetrics {
  int width = 1;
  int height = 1;
  int marginX = 0;
  int marginY = 0;
  int InnerWidth() const { return width - 2 * marginX; }
  int InnerHeight() const { return height - 2 * marginY; }
};
RPDropDownMetrics rpDropDownButtonMetrics(const platform::Rect& cell, double scaleX, double scaleY);

// The cell less the button (and, with editing allowed, a further sixth of the button's inner width); the whole
// cell when the list is always shown. A cell lower than `minimumHeight` is first raised to it when editing is
// allowed.
platform::Rect rpDropDownTextRect(platform::Rect cell, std::uint32_t flags, bool rightToLeft, int minimumHeight,
                                  const RPDropDownMetrics& metrics);
// Whether a click at `point` opens or closes the list: anywhere in the cell, or only on the button when editing
// is allowed.
bool rpDropDownHit(const platform::Rect& cell, platform::Point point, std::uint32_t flags, bool rightToLeft,
                   int buttonWidth);

// The screen's work area as the placements see it: its width and height (the virtual screen's with several
// monitors), each clamped to the window-coordinate range.
platform::Size rpDropDownWorkArea();
// Where a column's list window goes (x, y, width, height): below the cell (`cellOnScreen`, already widened by one
// pixel), or above it when it would leave the work area; `percent` of the cell's width (0 = the cell's), moved
// left to fit the work area, or aligned to the cell's right edge for a right-to-left column.
platform::Rect rpPlaceDropDownList(platform::Rect cellOnScreen, int listHeight, int minimumHeight, int percent,
                                   bool allowEdit, bool rightToLeft, platform::Size workArea);
// Where a shown list's top-left corner goes next to the in-place editor `edit` (screen rectangles of the list,
// the control and the editor).
platform::Point rpShowDropDownPosition(const platform::Rect& list, const platform::Rect& control,
                                       const platform::Rect& edit, bool rightToLeft, platform::Size workArea);

// The button, classic (a raised frame of `step` pixels and an arrow of black lines) or themed. Answers the text
// edge (the x where the text area ends, or for a right-to-left column where it starts).
int rpPaintDropDownButton(const RPCellPaint& paint, std::uint32_t flags, bool rightToLeft, const platform::Rect& cell,
                          const RPDropDownMetrics& metrics, platform::Colour buttonBackground, int step = 1);

// A drop-down cell: the box border when the column has none (classic), the button and the text left of it.
// `text` is the display text that the lookup found.
void rpPaintDropDownCell(const RPCellPaint& paint, std::uint32_t flags, bool rightToLeft, bool columnHasBorder,
                         const platform::Rect& cell, std::u16string_view text, const RPDropDownMetrics& metrics,
                         platform::Colour buttonBackground, int step = 1);

}  // namespace rp
