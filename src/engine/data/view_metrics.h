#pragma once
// What the row code needs to know of the view that shows the rows: row heights, rows across, groups, query mode.
// Every function accepts a null instance (a table used without a view): height 0, one row across, no groups.

#include <cstdint>

namespace rp {

struct RPInstance;

// The detail band's height in pixels, at most the largest window coordinate: the height a new row gets in that
// view.
std::int32_t rpDetailHeightPixels(const RPInstance* instance);
// How many rows share one line of the detail area.
std::int32_t rpRowsAcross(const RPInstance* instance);
std::int32_t rpGroupCount(const RPInstance* instance);
bool rpInQueryMode(const RPInstance* instance);
bool rpQueryModeSwitching(const RPInstance* instance);

}  // namespace rp
