#pragma once
// The one Pango context through which every font is loaded and every complex text is shaped. Private to the text
// module. Metrics are unhinted and glyph positions unrounded, so that layout scales linearly with the font size.

#include <cairo.h>
#include <pango/pangocairo.h>

namespace rp::platform {

// The shared context (owned for the life of the process; used from the painting thread only).
PangoContext* TextPangoContext();
// The font options of every scaled font: no hinting of metrics or outlines, grey antialiasing.
const cairo_font_options_t* TextFontOptions();

// A counted reference to a cairo scaled font.
class ScaledFontRef {
 public:
  ScaledFontRef() = default;
  explicit ScaledFontRef(cairo_scaled_font_t* adopted) : font_(adopted) {}
  static ScaledFontRef Share(cairo_scaled_font_t* font) {
    return ScaledFontRef(font ? cairo_scaled_font_reference(font) : nullptr);
  }
  ScaledFontRef(const ScaledFontRef& o) : font_(o.font_ ? cairo_scaled_font_reference(o.font_) : nullptr) {}
  ScaledFontRef(ScaledFontRef&& o) noexcept : font_(o.font_) { o.font_ = nullptr; }
  ScaledFontRef& operator=(ScaledFontRef o) noexcept {
    std::swap(font_, o.font_);
    return *this;
  }
  ~ScaledFontRef() {
    if (font_) {
      cairo_scaled_font_destroy(font_);
    }
  }
  cairo_scaled_font_t* get() const { return font_; }
  explicit operator bool() const { return font_ != nullptr; }

 private:
  cairo_scaled_font_t* font_ = nullptr;
};

// `font` stretched horizontally by `xScale` (the same font when xScale is 1).
ScaledFontRef StretchScaledFont(cairo_scaled_font_t* font, double xScale);

}  // namespace rp::platform
