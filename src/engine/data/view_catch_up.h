#pragma once
// The view's side of the row operations: the edit in progress goes into its row before rows move, and the view
// (layout, rows on screen, scroll bars, the in-place editor, the window) catches up after they moved.

namespace rp {

struct RPInstance;

// Accepts the pending edit text of the instance's current cell: true when it was accepted or there was none, false
// when it was refused (the text stays in the editor). True without an instance, a presentation or a table, and for
// the rich-text style, which keeps its text in its own control.
bool rpAcceptPendingEdit(RPInstance* instance);

// After rows moved, appeared or went: the view lays out again, recomputes the rows on screen and updates the scroll
// bars (`toTop`: from the first row), the in-place editor follows the current cell without events, and the window
// is repainted; a window-less object only marks its layout stale, and while the control handles a host's delete by
// message all but the editor wait for the control's next reader (RPRecordpane::CatchUpRowsLater). Nothing without an
// instance or a presentation, and for a nested child.
void rpViewFollowsRows(RPInstance* instance, bool toTop);

}  // namespace rp
