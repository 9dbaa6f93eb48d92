#pragma once
// The inside of a Font: its Pango font, its scaled font and its glyph table. Private to the text module.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text/font.h"
#include "platform/text/font_map.h"

namespace rp::platform {

// One character of the primary font: its glyph and advance (in device pixels, stretched).
struct GlyphEntry {
  enum class State : std::uint8_t { Unknown, Present, Missing, Invisible };
  std::uint32_t index = 0;
  double advance = 0;
  State state = State::Unknown;
};

struct Font::Impl {
  FontDescription description;
  std::string family;
  PangoFontDescription* pangoDescription = nullptr;  // owned
  PangoFont* primary = nullptr;                      // owned reference
  ScaledFontRef scaled;                              // the primary font, stretched by xScale
  double em = 12;
  double xScale = 1;  // horizontal stretch asked for by a width
  TextMetrics metrics;
  // Decoration lines, in device pixels below the baseline (negative: above).
  double underlineOffset = 1, underlineThickness = 1, strikeOffset = -4, strikeThickness = 1;
  std::uint64_t serial = 0;  // unique per font made; keys the shaping cache

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  // The primary font's entry for `c` (filled on first use).
  const GlyphEntry& Glyph(char32_t c) const;
  // True when the text is drawn glyph by glyph from the primary font: every character is of a script that needs no
  // shaping, has no bidirectional strength of its own and has a glyph (or draws nothing, as controls do).
  bool IsSimple(std::u16string_view text) const;

 private:
  GlyphEntry Lookup(char32_t c) const;
  mutable std::array<GlyphEntry, 0x250> latin_{};
  mutable std::unordered_map<char32_t, GlyphEntry> others_;
};

// True for a character that the simple path may draw (see Font::Impl::IsSimple).
bool IsSimpleCharacter(char32_t c);

}  // namespace rp::platform
