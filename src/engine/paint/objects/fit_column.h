#pragma once
// The width a column needs to show its texts: its items of the first rows in its font and, in the grid styles,
// every object stacked in its grid column with that object's own font and text.

#include <cstdint>
#include <string_view>

namespace rp {

struct RPInstance;

// The widest text in pixels (at least 4) for table column `column` (1-based, with a column object): the items of
// Primary rows 1 .. `rowCount` and, for the grid styles, the texts and computed fields of its grid column, plus the
// extent of `extra`. Measured at the printer's resolution when `printer` is set, else the screen's. -1 when the
// instance has no paint service.
std::int32_t rpFitColumnPixels(RPInstance& instance, int column, std::int32_t rowCount, bool printer,
                               std::u16string_view extra);

}  // namespace rp
