#pragma once
// Sizes that a definition asks for beyond the largest window coordinate: a band, a row or a report's width is laid
// out, drawn and printed at most that large.

#include <cstdint>
#include <string_view>

namespace rp {

struct RPInstance;

// The size `pixels`, held within 0 .. kWindowCoordinateMax. A size held at the top is reported once for the
// instance and `what` (such as u"the height of the detail band"): the message log receives a warning that names it
// and the size asked for. What is drawn is made all the same.
std::int32_t rpHoldPixels(const RPInstance& instance, std::u16string_view what, std::int64_t pixels);

}  // namespace rp
