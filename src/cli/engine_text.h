#pragma once
// Texts between the program and the engine's C interface: RPChar units in and out, and engine texts freed with
// rpStgFree.

#include <string>

#include "recordpane/recordpane.h"

namespace recordpane_cli {

inline const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

inline std::u16string FromUnits(const RPChar* text) {
  std::u16string out;
  for (; text != nullptr && *text != 0; ++text) {
    out.push_back(static_cast<char16_t>(*text));
  }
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
