#pragma once
// The measure that layout asks for the height of an auto-sizing column, computed field or text: the object's text
// for the row, in its font, broken into lines at the object's width by the same line breaker and with the same
// flags the painter draws with.

#include <cstdint>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The height in pixels of the object's text for the row (0 for a text that is empty or blanks only), or -1 for an
// object kind that has no text of its own or an instance without a paint service.
std::int32_t rpMeasureAutoHeight(RPInstance& instance, RPObjectRecord& object, std::int32_t row);

// Makes layout measure auto-sized objects with rpMeasureAutoHeight; called when painters are made.
void rpInstallAutoHeightMeasure();

}  // namespace rp
