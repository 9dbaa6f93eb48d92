#pragma once
// Replacing one character of a text by a text: the escapes of the syntax writers ("~" to "~~").

#include <string>
#include <string_view>

namespace rp::runtime {

// A copy of `text` with every `c` replaced by `replacement`.
std::u16string rpReplaceCharWithText(std::u16string_view text, char16_t c, std::u16string_view replacement);

}  // namespace rp::runtime
