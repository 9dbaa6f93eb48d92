#pragma once
// Letters as the expression language tests them. Its names fold by the expression-name rule of
// runtime/text/text_basics.h.

#include <string>
#include <string_view>

#include "runtime/text/text_basics.h"

namespace rp {

// A letter as the holder texts of column references test it: ASCII and Latin-1 letters and every unit above.
bool rpIsLetter(char16_t c);

}  // namespace rp
