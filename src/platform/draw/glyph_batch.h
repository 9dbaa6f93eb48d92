#pragma once
// Glyphs put on a page in as few drawing operations as the page allows. A paged surface keeps every operation of a
// page and goes over them again when the page ends, so that cells drawn one after another in one font and one
// colour cost one operation, not one each. The glyphs wait here until something else is drawn, the clip or the
// context changes, or the page ends; the owner flushes them then, so that the page shows what it would have shown
// had each run been drawn at once.

#include <cairo.h>

#include <optional>
#include <span>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/draw/region.h"

namespace rp::platform {

class GlyphBatch {
 public:
  GlyphBatch() = default;
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;
  ~GlyphBatch() { Discard(); }

  // True when text drawn under `clip` (device pixels; none: the whole surface) may join the glyphs held.
  bool Takes(const std::optional<Region>& clip) const { return glyphs_.empty() || clip_ == clip; }
  // True when glyphs wait to be drawn on `cairo`.
  bool HeldFor(const cairo_t* cairo) const { return !glyphs_.empty() && cairo_ == cairo; }
  // Text under `clip` is about to be drawn: the glyphs that come next are held for it. Only when Takes(clip).
  void Open(const std::optional<Region>& clip) {
    if (glyphs_.empty()) clip_ = clip;
  }
  // Adds glyphs to be drawn on `cairo` in `font` and `colour` (0x00BBGGRR), each moved by (dx, dy). Glyphs for
  // another context, font or colour first flush those held.
  void Add(cairo_t* cairo, cairo_scaled_font_t* font, Colour colour, std::span<const cairo_glyph_t> glyphs, double dx,
           double dy);
  // Draws the glyphs held, in one operation, on the context they were added for; that context's state (source,
  // font, clip) is left as it was. The clip in force on it must be the one they were added under.
  void Flush();
  // Forgets the glyphs held without drawing them (the page they were for is gone).
  void Discard();

 private:
  cairo_t* cairo_ = nullptr;             // not owned
  cairo_scaled_font_t* font_ = nullptr;  // a reference held while glyphs are
  Colour colour_ = 0;
  std::optional<Region> clip_;
  std::vector<cairo_glyph_t> glyphs_;
};

}  // namespace rp::platform
