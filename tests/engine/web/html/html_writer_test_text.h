#pragma once
// Markup as UTF-8 in the tag writers' tests, so that a failing comparison shows the text.

#include <string>
#include <string_view>

#include "runtime/files/text_encoding.h"

namespace rp::testing {

inline std::string Utf8(std::u16string_view text) {
  return rp::runtime::Utf16ToUtf8(text);
}

}  // namespace rp::testing
