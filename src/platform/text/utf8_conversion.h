#pragma once
// UTF-16 to UTF-8 for the text libraries, which speak UTF-8. Unpaired surrogates become U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace rp::platform {

std::string ToUtf8(std::u16string_view text);

// As ToUtf8, and fills `byteOffsets` with the UTF-8 offset of every UTF-16 code unit, plus one entry for the end
// (the second unit of a surrogate pair gets the offset of its pair).
std::string ToUtf8(std::u16string_view text, std::vector<int>& byteOffsets);

}  // namespace rp::platform
