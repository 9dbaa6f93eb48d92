#pragma once
// The check-box edit style: a box and the style's label; checked for the on value, empty for the off value, mixed
// for the other value of a three-state style.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/paint/objects/cell_paint.h"
#include "engine/paint/objects/control_glyphs.h"

namespace rp {

struct RPColumnCheckBoxRecord;

// Option bits of the check-box style in the edit-style word.
namespace check_flags {
inline constexpr std::uint32_t kLeftText = 0x80000000;  // checkbox.lefttext: label left, box at the right edge
inline constexpr std::uint32_t kThreeStates = 0x40000000;
inline constexpr std::uint32_t kThreeD = 0x20000000;
inline constexpr std::uint32_t kScale = 0x10000000;
}  // namespace check_flags

// The state of an item's text ("null!" for a null item): compared exactly with on, off and other in that order;
// a value that matches none is off when the style has an off value, else on.
RPCheckState rpCheckBoxState(const RPColumnCheckBoxRecord& style, bool threeStates,
                             std::optional<std::u16string_view> itemText);
// The value a click gives (compared without regard to case): on -> off (nothing without an off value), off ->
// other when there is a non-empty one, else on; other -> on; anything else -> on.
std::optional<std::u16string> rpCheckBoxNextValue(const RPColumnCheckBoxRecord& style, bool threeStates,
                                                  std::optional<std::u16string_view> itemText);

// The label's rectangle for the focus frame: the cell's top line of `textHeight`, beside the box, no wider than
// the label; mirrored for a right-to-left column. Nothing without a label.
std::optional<platform::Rect> rpCheckBoxTextRect(const platform::Rect& cell, std::u16string_view label, int textHeight,
                                                 int labelWidth, int boxSize, std::uint32_t flags, bool rightToLeft);

// The box's own rectangle in the cell, where the drawing puts it: at the left edge, at the right edge with
// lefttext, centred without a label when `centred`.
platform::Rect rpCheckBoxGlyphRect(const platform::Rect& cell, int boxSize, std::uint32_t flags, bool hasLabel,
                                   bool centred);

// Draws one box of `size` in `rect`, positioned as the style says (right edge with lefttext, centred without a
// label when centred). Themed or the engine's glyph on the screen; the printer forms (flat or 3-D, scaled by
// printerDpi / screenDpi) while printing; the classic box with an X otherwise.
void rpDrawCheckBox(const RPCellPaint& paint, std::uint32_t flags, RPCheckState state, int size,
                    const platform::Rect& rect, platform::Colour colour, bool hasLabel, bool centred, bool hot,
                    int screenDpi = 96);
void rpDrawCheckBoxFlat(platform::DeviceContext& dc, platform::Point at, int width, int height, int penWidth,
                        RPCheckState state);
void rpDrawCheckBox3D(platform::DeviceContext& dc, platform::Point at, int width, int height, int penWidth,
                      RPCheckState state);

// Paints a check-box cell: the label (filled behind when opaque) and the box, clipped to the cell when it sticks
// out. `centred` is the column's alignment 2.
void rpPaintCheckBox(const RPCellPaint& paint, const RPColumnCheckBoxRecord& style, std::uint32_t flags,
                     std::optional<std::u16string_view> item, bool rightToLeft, bool centred,
                     const platform::Rect& cell, int boxSize);

}  // namespace rp
