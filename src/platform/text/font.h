#pragma once
// Fonts made from a logical description, shared through a cache, with integer metrics in device pixels.
//
// A font's sizes are device pixels of the context it is selected into: a description with height -13 has an em of
// 13 pixels on the screen and on a printer alike (callers convert points with the device's resolution). Metrics are
// unhinted and scale linearly, so a layout made at printer resolution breaks like one made on the screen.
// Fonts are made, measured and drawn on the painting thread (the text libraries behind them are not shared-safe).

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "platform/draw/device_context.h"
#include "platform/text/font_alias.h"

namespace rp::platform {

// Character sets, with their classic values; the set is part of the key and chooses nothing else.
namespace font_charset {
inline constexpr int kAnsi = 0, kDefault = 1, kSymbol = 2;
}

// A logical font.
struct FontDescription {
  std::u16string face;  // empty: chosen by pitchAndFamily
  // Negative: the em height; positive: the cell height (ascent + descent); 0: the default (an em of 12 pixels).
  int height = 0;
  int width = 0;     // average character width; 0 keeps the face's own proportions
  int weight = 400;  // 100 to 900; 0 means 400
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charset = font_charset::kDefault;
  int pitchAndFamily = font_pitch::kDefault;
  int escapement = 0;   // angle of the baseline, tenths of a degree counter-clockwise
  int orientation = 0;  // kept for the key; glyphs follow the escapement

  friend bool operator==(const FontDescription&, const FontDescription&) = default;
  // An order for the cache's keys.
  friend bool operator<(const FontDescription& a, const FontDescription& b) {
    auto key = [](const FontDescription& d) {
      return std::tie(d.face, d.height, d.width, d.weight, d.italic, d.underline, d.strikeOut, d.charset,
                      d.pitchAndFamily, d.escapement, d.orientation);
    };
    return key(a) < key(b);
  }
};

class Font {
 public:
  // The font for `description`: while a font of the same description lives (or is among the recently made), the
  // same object is answered. Never null: an unknown face falls back to Liberation Sans.
  static std::shared_ptr<const Font> Create(const FontDescription& description);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontDescription& Description() const;
  // The family that draws the primary glyphs, as fontconfig resolved it ("Liberation Sans").
  const std::string& Family() const;
  // The em in device pixels (fractional for a cell height).
  double EmPixels() const;
  // Integer metrics: height = ascent + descent, internalLeading = height - round(em).
  const TextMetrics& Metrics() const;
  // The advance of a single line of text (no tabs or line breaks), in fractional device pixels, with `characterExtra`
  // pixels after every character.
  double Advance(std::u16string_view text, int characterExtra = 0) const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rp::platform
