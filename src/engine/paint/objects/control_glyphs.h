#pragma once
// The engine's own control glyphs: the check box, the radio button and the tree's expand/collapse sign, in the
// classic look (a sunken 3-D frame, or a flat one-pixel frame). They are drawn from designs on a small grid
// scaled to the box, so one design serves the screen at 96 dpi and a printer at 600 dpi.

#include "platform/draw/device_context.h"

namespace rp {

// The state of a check box: the on value, the off value or the third (other) value.
enum class RPCheckState : int { On = 0, Off = 1, Other = 2 };

// The glyph size of a check box or radio button at 96 dpi.
inline constexpr int kDefaultGlyphSize = 13;
// The tree sign's size at 96 dpi and 100 % zoom.
inline constexpr int kTreeSignSize = 9;

// A check box filling `box` (square): a white face framed in the sunken 3-D look or, flat, in `ink`; the on state
// shows a check mark in `ink`, the other state a grey face with a grey mark.
void rpDrawCheckBoxGlyph(platform::DeviceContext& dc, const platform::Rect& box, RPCheckState state,
                         platform::Colour ink, bool threeD);
// A radio button filling `box`: a white disc with a sunken (3-D) or `ink` ring; a selected button shows a dot in
// `ink`.
void rpDrawRadioButtonGlyph(platform::DeviceContext& dc, const platform::Rect& box, bool selected, platform::Colour ink,
                            bool threeD);
// The tree sign filling `box`: a grey square with a minus (expanded) or plus (collapsed) in `ink`.
void rpDrawTreeSign(platform::DeviceContext& dc, const platform::Rect& box, bool collapsed, platform::Colour ink);
// The drop-down arrow centred in `box`: a downward triangle of `colour`.
void rpDrawDropDownArrow(platform::DeviceContext& dc, const platform::Rect& box, platform::Colour colour);
// A spin arrow centred in `box`: an upward or a downward triangle of `colour`.
void rpDrawSpinArrow(platform::DeviceContext& dc, const platform::Rect& box, bool up, platform::Colour colour);
// The classic button frame between `outer` and `inner`, `step` pixels a round: raised (light above and left, dark
// below and right) or, pressed, sunken.
void rpDrawButtonFrame(platform::DeviceContext& dc, const platform::Rect& outer, const platform::Rect& inner, int step,
                       bool pressed);

}  // namespace rp
