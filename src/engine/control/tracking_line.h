#pragma once
// The tracking line: the inverted line drawn across the control while the user drags an edge (a row's lower edge,
// a print-preview margin). The drag mode (the pointer mode of the mouse handlers) decides its direction: the left
// and right margins (modes 11 and 12) draw a vertical line at x, every other mode a horizontal line at y. The line
// is drawn in the not-XOR raster mode with the window's current pen, so drawing it again removes it.

#include <cstdint>

namespace rp {

struct RPInstance;

// The line of the drag under way, kept by the control object.
struct RPTrackLineState {
  std::int32_t position = 0;  // where the line stands (or last stood)
  std::int32_t start = 0;     // where the drag began
  bool shown = false;         // a line is on screen
};

// Each does nothing for an instance without a control object.
// Starts a drag's line at (x, y): nothing is drawn yet; the start and the line position are x (vertical line) or y.
void rpTrackLineBegin(RPInstance& instance, int x, int y);
// Moves the line: the line on screen (if any) is removed and the line at the new position is drawn and remembered.
// A move to the position the line stands at only removes it, so a drag ends with a last move to where the line is.
void rpTrackLineMove(RPInstance& instance, int x, int y);
// Removes the line when one is on screen: the drag's last move, to where the line stands.
void rpTrackLineEnd(RPInstance& instance);
// The line's position and where the drag began, in window pixels.
std::int32_t rpTrackLinePosition(const RPInstance& instance);
std::int32_t rpTrackLineStart(const RPInstance& instance);
// Whether a line is on screen.
bool rpTrackLineShown(const RPInstance& instance);

}  // namespace rp
