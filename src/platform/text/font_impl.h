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

// True for a character that the simple path may draw (see Font::Impl::SimpleGlyph).
bool IsSimpleCharacter(char32_t c);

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
  const GlyphEntry& Glyph(char32_t c) const {
    if (c < latin_.size() && latin_[c].state != GlyphEntry::State::Unknown) {
      return latin_[c];  // inline: a cell's text asks for every one of its characters, twice
    }
    return LookedUp(c);
  }
  // The entry of one code unit of a simple text, or null when a text that holds it is not simple. A simple text is
  // drawn glyph by glyph from the primary font: every character is of a script that needs no shaping, has no
  // bidirectional strength of its own and has a glyph (or draws nothing, as controls do).
  const GlyphEntry* SimpleGlyph(char16_t unit) const {
    if (unit >= 0x0300 && ((unit >= 0xD800 && unit < 0xE000) || !IsSimpleCharacter(unit))) {
      return nullptr;
    }
    const GlyphEntry& glyph = Glyph(unit);
    return glyph.state == GlyphEntry::State::Missing ? nullptr : &glyph;
  }

 private:
  GlyphEntry Lookup(char32_t c) const;
  // Glyph's entry for a character not yet in the Latin table, or beyond it.
  const GlyphEntry& LookedUp(char32_t c) const;
  mutable std::array<GlyphEntry, 0x250> latin_{};
  mutable std::unordered_map<char32_t, GlyphEntry> others_;
};

}  // namespace rp::platform
