/*
 * Runs gather in one array until a differing run or the owner has them drawn; the font reference
 * is taken with the first glyph and dropped by Discard.
 */
#include "platform/draw/glyph_batch.h"

namespace rp::platform {

void GlyphBatch::Add(cairo_t* cairo, cairo_scaled_font_t* font, Colour colour, std::span<const cairo_glyph_t> glyphs,
                     double dx, double dy) {
  // An empty run stored nothing, so a font reference taken for it would be overwritten by the next
  // Add and leak.
  if (glyphs.empty()) return;
  if (!glyphs_.empty() && (cairo != cairo_ || font != font_ || colour != colour_)) Flush();
  if (glyphs_.empty()) {
    cairo_ = cairo;
    font_ = cairo_scaled_font_reference(font);
    colour_ = colour;
  }
  const std::size_t held = glyphs_.size();
  glyphs_.resize(held + glyphs.size());
  cairo_glyph_t* out = glyphs_.data() + held;
  // With the offset applied here, runs moved differently still share one batch.
  for (const cairo_glyph_t& glyph : glyphs) *out++ = {glyph.index, glyph.x + dx, glyph.y + dy};
}

void GlyphBatch::Flush() {
  if (glyphs_.empty()) return;
  cairo_save(cairo_);
  cairo_set_source_rgb(cairo_, RedOf(colour_) / 255.0, GreenOf(colour_) / 255.0, BlueOf(colour_) / 255.0);
  cairo_set_scaled_font(cairo_, font_);
  cairo_show_glyphs(cairo_, glyphs_.data(), static_cast<int>(glyphs_.size()));
  cairo_restore(cairo_);
  Discard();
}

void GlyphBatch::Discard() {
  // Clearing keeps the array's capacity for the next batch.
  glyphs_.clear();
  if (font_) cairo_scaled_font_destroy(font_);
  font_ = nullptr;
  cairo_ = nullptr;
}

}  // namespace rp::platform
