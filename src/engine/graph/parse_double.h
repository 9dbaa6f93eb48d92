#pragma once
// Numbers typed into the graph's settings.

#include <string_view>

namespace rp {

// Reads a whole text as a number: 0 and the value; -1 when no number starts it, -2 when characters follow the
// number, -3 when it is out of range (`value` unchanged on failure).
int bgrParseDouble(double& value, std::u16string_view text);

}  // namespace rp
