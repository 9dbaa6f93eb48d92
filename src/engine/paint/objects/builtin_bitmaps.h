#pragma once
// The engine's built-in bitmaps, drawn by the engine itself: the row indicator's pointing hand (resource 10) and
// the pictures of the button actions (resources 200 to 218). Each is a design on a 16-unit grid, drawn sharp at
// the resolution asked for.

#include <memory>

#include "platform/draw/device_context.h"

namespace rp {

inline constexpr int kRowIndicatorHand = 10;
inline constexpr int kFirstButtonPicture = 200;
inline constexpr int kLastButtonPicture = 218;
// The side of a built-in bitmap at 96 dpi.
inline constexpr int kBuiltInBitmapSize = 16;
// The colour that stands for transparent in the row indicator's bitmap.
inline constexpr platform::Colour kRowIndicatorTransparent = platform::Rgb(255, 0, 255);

// The picture of a button action: 200 for actions 1 and 2 (retrieve), 198 + n for action n from 3 to 20; 0 for an
// action that has none.
int rpButtonPictureResource(int action);

// Draws built-in picture `resource` into `box` over what is there (no background). False for an unknown resource.
bool rpDrawBuiltInPicture(platform::DeviceContext& dc, const platform::Rect& box, int resource);

// The bitmap of `resource` as a raster of kBuiltInBitmapSize pixels a side at 96 dpi, scaled for `dpi`: the hand
// on the transparent colour, button pictures on `face` (the button face, as the classic three-D colours are
// mapped). Null for an unknown resource.
std::unique_ptr<platform::DeviceContext> rpLoadBuiltInBitmap(int resource, int dpi = 96,
                                                             platform::Colour face = platform::Rgb(240, 240, 240));

}  // namespace rp
