#pragma once
// Text turned into positioned glyphs. Text that needs no shaping is read straight from the font's glyph table; the
// rest (right-to-left and complex scripts, characters that the font lacks) is shaped by Pango, with font fallback,
// and kept in a cache keyed by font and text, so that drawing the same cell again costs only the glyph copy.
// Private to the text module. Kerning and optional ligatures are off on both paths, so a text is as wide as the sum
// of its parts.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/font_map.h"

namespace rp::platform {

// Glyphs of one scaled font; x from the start of the text, y 0 on the baseline, in device pixels.
struct GlyphRun {
  ScaledFontRef font;
  std::vector<cairo_glyph_t> glyphs;
};

// One line of text in visual order.
struct ShapedText {
  std::vector<GlyphRun> runs;
  double width = 0;
};

// Shapes one line (no line breaks or tabs): `rightToLeft` is the base direction. The answer stays valid until the
// next call on this thread, or as long as `keep` holds it.
const ShapedText& ShapeLine(const Font& font, std::u16string_view text, bool rightToLeft, int characterExtra,
                            std::shared_ptr<const ShapedText>& keep);

// The width of ShapeLine's answer, without building glyphs for simple text.
double ShapedAdvance(const Font& font, std::u16string_view text, bool rightToLeft, int characterExtra);

// How many shaped texts the cache holds; and dropping them all (tests and memory pressure).
std::size_t ShapeCacheSize();
void ClearShapeCache();

}  // namespace rp::platform
