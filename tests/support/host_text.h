#pragma once
// Texts across the host's doors in tests: ASCII written as UTF-16 units, units as the door's RPChar, and back.

#include <string>
#include <string_view>

#include "recordpane/recordpane.h"

namespace rp::testing {

inline std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
inline const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
// A door's text (null as empty), each unit taken as one character.
inline std::string S(const RPChar* text) {
  std::string out;
  for (const RPChar* c = text; c != nullptr && *c != 0; ++c) out.push_back(static_cast<char>(*c));
  return out;
}
inline std::string S(const std::u16string& text) {
  return S(R(text));
}

}  // namespace rp::testing
