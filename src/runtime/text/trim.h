#pragma once
// Removal of trailing blanks from texts.

#include <string>

namespace rp::runtime {

enum class TrimMode : int {
  Blanks = 0,      // U+0020 only
  WhiteSpace = 1,  // U+0020 and tabs (U+0009)
};

// Removes the trailing characters that the mode names, in place. Answers the new length.
std::size_t shTrimRight(std::u16string& text, TrimMode mode = TrimMode::Blanks);

}  // namespace rp::runtime
