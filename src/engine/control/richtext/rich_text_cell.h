#pragma once
// Rich-text cells: a column value laid out and drawn through the rich-text layout, sized for the device drawn on.

#include <string_view>

#include "platform/draw/device_context.h"

namespace rp {

// Draws a stored value (rich or plain text) into the cell, clipped to it, at `zoom` percent of the device's
// resolution; text of the automatic colour is drawn in `textColour`.
void rpPaintRichTextCell(platform::DeviceContext& dc, const platform::Rect& cell, std::u16string_view value,
                         platform::Colour textColour, int zoom);

// The height in device pixels that a stored value needs laid out `width` pixels wide on a device of the resolution.
int rpRichTextCellHeight(std::u16string_view value, int width, int dpiX, int dpiY);

}  // namespace rp
