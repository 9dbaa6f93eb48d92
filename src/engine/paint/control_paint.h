#pragma once
// The control's painting helpers, shared by its paint messages and the snapshot export.

#include <optional>

#include "platform/draw/device_context.h"
#include "platform/draw/geometry.h"
#include "platform/draw/region.h"

namespace rp {

struct RPInstance;

// Fills `rect` of `dc` with the control's background: nothing for a transparent colour, the button face in print
// preview, else the resolved background colour. 1.
int rpPaintControlBackground(RPInstance& instance, platform::DeviceContext& dc, const platform::Rect& rect);
// A point of the rectangle by anchor mode: 1 (right, top), 2 the centre (integer halves), others (left, bottom).
void rpAnchorPointOfRect(int mode, const platform::Rect& rect, double& x, double& y);
// Makes the helper objects, records the client size (band rectangles, detail area) and the rows on screen.
void rpPaintPrepareView(RPInstance& instance, int width, int height);
// Renders the whole object, as laid out for the client size, into an off-screen bitmap and copies it onto
// `target` at (0, 0): the background over `area`, then both panes of a split window and the split bar. `update`
// limits what is repainted (none: everything). Answers the paint visit's result.
int rpPaintInto(RPInstance& instance, platform::DeviceContext& target, const platform::Rect& area,
                const std::optional<platform::Region>& update, bool external);

}  // namespace rp
