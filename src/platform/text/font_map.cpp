/*
 * Creates the shared Pango context and cairo font options on first use, and derives horizontally
 * stretched scaled fonts that carry the same options.
 */
#include "platform/text/font_map.h"

#include <cmath>

namespace rp::platform {
namespace {

cairo_font_options_t* MakeFontOptions() {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  return options;
}

PangoContext* MakeContext() {
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  g_object_unref(map);  // the context holds it
  pango_cairo_context_set_font_options(context, TextFontOptions());
  // Pango would otherwise round glyph positions to whole units, and widths would no longer grow in
  // proportion to the font size.
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_context_set_language(context, pango_language_from_string("en"));
  return context;
}

}  // namespace

const cairo_font_options_t* TextFontOptions() {
  static cairo_font_options_t* const options = MakeFontOptions();
  return options;
}

PangoContext* TextPangoContext() {
  static PangoContext* const context = MakeContext();
  return context;
}

ScaledFontRef StretchScaledFont(cairo_scaled_font_t* font, double xScale) {
  // A null font comes back as an empty reference, and a stretch within 1e-9 of 1 shares the font
  // instead of creating another.
  if (!font || std::abs(xScale - 1.0) < 1e-9) {
    return ScaledFontRef::Share(font);
  }
  cairo_matrix_t matrix, ctm;
  cairo_scaled_font_get_font_matrix(font, &matrix);
  cairo_scaled_font_get_ctm(font, &ctm);
  cairo_matrix_t stretch;
  cairo_matrix_init_scale(&stretch, xScale, 1.0);
  // The stretch is applied after the font's own matrix, so it scales x only: at xScale 1.5 an
  // advance of 10 becomes 15 and heights stay.
  cairo_matrix_multiply(&matrix, &matrix, &stretch);
  return ScaledFontRef(
      cairo_scaled_font_create(cairo_scaled_font_get_font_face(font), &matrix, &ctm, TextFontOptions()));
}

}  // namespace rp::platform
