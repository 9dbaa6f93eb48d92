#pragma once
// Texts between the program and the engine's C interface: RPChar units in and out, and engine texts freed with
// rpStgFree.

#include <algorithm>
#include <string>

#include "recordpane/recordpane.h"

namespace recordpane_cli {

inline const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

inline std::u16string FromUnits(const RPChar* text) {
  // Measured first: a long answer (a whole page) is copied once, not grown a character at a time.
  std::size_t length = 0;
  while (text != nullptr && text[length] != 0) {
    ++length;
  }
  std::u16string out(length, u'\0');
  std::copy(text, text + length, out.begin());
  return out;
}

// Frees an engine text with rpStgFree.
struct EngineText {
  explicit EngineText(RPChar* text) : text(text) {}
  EngineText(const EngineText&) = delete;
  EngineText& operator=(const EngineText&) = delete;
  ~EngineText() { rpStgFree(text); }
  RPChar* text;
};

}  // namespace recordpane_cli
