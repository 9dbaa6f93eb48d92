/*
 * Draws text into small cairo images in memory and judges the result by which pixels are no longer
 * white. A test makes a Raster, adjusts the style of its canvas where needed, and only then asks
 * for a painter, which it uses either to lay text out in a box with DrawText or to put it at a
 * point with TextOut. Ink then gives the bounds of what was drawn, to be compared with the box,
 * the font's metrics or a second raster. Glyph edges are blurred over neighbouring pixels, so many
 * bounds allow a pixel or so of slack.
 */
#include "platform/text/text_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/shaped_text.h"

namespace rp::platform {
namespace {

namespace dt = draw_text;

// A white raster of its own, with a canvas over it.
class Raster {
 public:
  Raster(int width, int height, std::shared_ptr<const Font> font, int dpi = 96)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cairo_(cairo_create(surface_)) {
    // A new image surface is zeroed, which is black in this format. It has to be painted white
    // first, because Ink counts each pixel that is not white.
    cairo_set_source_rgb(cairo_, 1, 1, 1);
    cairo_paint(cairo_);
    canvas.cairo = cairo_;
    canvas.font = std::move(font);
    canvas.dpiX = canvas.dpiY = dpi;
    // Without a background fill, Ink sees the glyphs alone; tests that want the cell filled switch
    // to Opaque themselves.
    canvas.style.backgroundMode = BackgroundMode::Transparent;
  }
  // The context holds its own reference to the surface, so it is released first and the surface
  // goes with the last reference.
  ~Raster() {
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
  }
  // The coordinates are not checked against the image, so callers have to stay inside it.
  std::uint32_t Pixel(int x, int y) {
    // Cairo requires a flush before its pixel memory is read directly; otherwise pending drawing
    // might be missing.
    cairo_surface_flush(surface_);
    // The stride is in bytes and may include padding, so the row is found through the byte pointer
    // and only then read as 32-bit pixels.
    const auto* row = cairo_image_surface_get_data(surface_) +
                      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    // The upper eight bits are unused in this format and may hold anything, so they are masked off
    // before a comparison.
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // The bounds of every pixel that is not white (empty when there is none).
  Rect Ink() {
    Rect ink{};
    for (int y = 0; y < cairo_image_surface_get_height(surface_); ++y) {
      for (int x = 0; x < cairo_image_surface_get_width(surface_); ++x) {
        if (Pixel(x, y) != 0xFFFFFF) {
          // Each pixel counts as a rectangle of one by one, so the right and bottom edges are
          // exclusive: a lone pixel at (11, 11) gives {11, 11, 12, 12}. The union must ignore the
          // empty start value, or the bounds would always reach back to (0, 0).
          ink = ink.Union({x, y, x + 1, y + 1});
        }
      }
    }
    return ink;
  }
  TextPainter Painter() const { return TextPainter(canvas); }
  TextCanvas canvas;

 private:
  // Members are initialised in the order of declaration, so the surface has to stand before the
  // context that is created from it.
  cairo_surface_t* surface_;
  cairo_t* cairo_;
};

// A negative height is the em size in pixels, so the line height from the metrics is larger than
// the number given here.
std::shared_ptr<const Font> Arial(int height = -13) {
  return Font::Create({.face = u"Arial", .height = height});
}

// Long enough to wrap at the widths used below, with a line feed so that a second paragraph is
// covered too.
const std::u16string kParagraph =
    u"Recordpane lays out banded reports from one text definition, and every cell of a report is drawn through "
    u"this very line breaker.\nA second paragraph follows after a line feed.";

// Layout in a report depends on measuring and drawing agreeing, so each text is first measured
// with kCalcRect and then drawn with the same flags, and both answers must match.
TEST(TextPainter, MeasuredHeightIsTheDrawnHeight) {
  struct Case {
    std::u16string text;
    unsigned flags;
    int width;
  } cases[] = {
      {kParagraph, dt::kWordBreak, 180},
      {kParagraph, dt::kWordBreak | dt::kExternalLeading, 120},
      {kParagraph, dt::kWordBreak | dt::kJustify | dt::kCenter, 200},
      {u"one\r\ntwo\rthree\nfour", 0, 300},
      {u"tabs\tand\tmore\ttabs here", dt::kWordBreak | dt::kExpandTabs, 90},
      {u"A long unbreakablewordthatoverflows here", dt::kWordBreak | dt::kNoClip, 60},
      {u"single line", dt::kSingleLine, 300},
  };
  for (const Case& c : cases) {
    Raster raster(400, 600, Arial());
    // The box starts with no height; measuring writes the bottom and the right edge into it.
    Rect measured{10, 10, 10 + c.width, 10};
    const int height = raster.Painter().DrawText(c.text, measured, c.flags | dt::kCalcRect);
    EXPECT_EQ(measured.Height(), height);
    // A word that cannot be broken may stick out of a 60-pixel box. Only the row with kNoClip has
    // one, so only that row gets the extra allowance.
    EXPECT_LE(measured.Width(), c.width + (c.flags & dt::kNoClip ? 400 : 0));
    // Far taller than the text needs, so that clipping at the bottom cannot hide a wrong height.
    Rect box{10, 10, 10 + c.width, 590};
    EXPECT_EQ(raster.Painter().DrawText(c.text, box, c.flags), height);
    const Rect ink = raster.Ink();
    const TextMetrics& m = raster.canvas.font->Metrics();
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + height);
    EXPECT_GT(ink.bottom, 10 + height - (m.height + m.externalLeading));  // the last line holds ink
    EXPECT_LE(ink.right, 10 + measured.Width() + 1);
  }
}

TEST(TextPainter, EmptyTextMeasuresAsNothing) {
  Raster raster(50, 50, Arial());
  // Two rectangles, because measuring overwrites the one it is given.
  Rect multi{5, 5, 40, 40}, single{5, 5, 40, 40};
  EXPECT_EQ(raster.Painter().DrawText(u"", multi, dt::kCalcRect | dt::kWordBreak), 0);
  EXPECT_EQ(multi, (Rect{5, 5, 5, 5}));
  raster.Painter().DrawText(u"", single, dt::kCalcRect | dt::kSingleLine);
  // A single line keeps the height of one line even when empty, whereas the multi-line layout
  // above has no lines and shrinks to its corner.
  EXPECT_EQ(single.Height(), Arial()->Metrics().height);
}

TEST(TextPainter, TheLayoutDeviceDecidesTheBreaks) {
  const std::u16string text = kParagraph;
  const int width = 150;
  Raster screen(400, 400, Arial(-13), 96);
  Rect own{0, 0, width, 0};
  // Without kExternalLeading the lines are exactly one font height apart, so a measured height
  // divided by this is the number of lines.
  const int pitch = Arial(-13)->Metrics().height;
  const int ownLines = screen.Painter().DrawText(text, own, dt::kWordBreak | dt::kCalcRect) / pitch;

  // A printer at 300 dpi with the same font in its own pixels: the lines it makes are the lines drawn here.
  TextCanvas printer{nullptr, Arial(-13 * 300 / 96), 300, 300, {}};
  // The same box in printer pixels, in whole numbers: 150 * 300 / 96 gives 468, as the font height
  // of -13 gives -40. The printer canvas has no cairo context, which is enough for measuring and
  // for serving as a layout device.
  Rect printed{0, 0, width * 300 / 96, 0};
  const int printerLines =
      TextPainter(printer).DrawText(text, printed, dt::kWordBreak | dt::kCalcRect) / printer.font->Metrics().height;
  Rect preview{0, 0, width, 0};
  // They stand as far apart as on the printer, at the screen's scale.
  EXPECT_NEAR(screen.Painter().DrawText(text, preview, dt::kWordBreak | dt::kCalcRect, &printer),
              printerLines * printer.font->Metrics().height * 96.0 / 300, 1.0);

  // A layout device whose font is much wider breaks more often, and the screen follows it.
  const auto wide = Font::Create({.face = u"Arial", .height = -13, .width = 3 * Arial()->Metrics().averageCharWidth});
  TextCanvas wider{nullptr, wide, 96, 96, {}};
  Rect followed{0, 0, width, 0};
  // The wider font has the same height and resolution as the screen's, so the screen's pitch still
  // counts the lines.
  const int followedLines = screen.Painter().DrawText(text, followed, dt::kWordBreak | dt::kCalcRect, &wider) / pitch;
  EXPECT_GT(followedLines, ownLines);
  Rect drawn{0, 0, width, 400};
  // Drawing must follow the layout device as measuring did; the product also shows that the
  // division above dropped no remainder.
  EXPECT_EQ(screen.Painter().DrawText(text, drawn, dt::kWordBreak, &wider), followedLines * pitch);
}

TEST(TextPainter, HonoursAlignmentOfTextOut) {
  const auto font = Arial(-20);
  const TextMetrics& m = font->Metrics();
  // "H" stands flat on the baseline and has no descender, so the bottom of the ink shows where the
  // baseline went. With kTop it lies one ascent below the anchor, with kBottom one descent above
  // it.
  struct Case {
    unsigned align;
    bool inkLeftOfX;
    int inkBottomNear;  // the baseline of "H", from the anchor y
  } cases[] = {
      {text_align::kLeft | text_align::kTop, false, m.ascent},
      {text_align::kRight | text_align::kTop, true, m.ascent},
      {text_align::kLeft | text_align::kBaseline, false, 0},
      {text_align::kLeft | text_align::kBottom, false, -m.descent},
  };
  for (const Case& c : cases) {
    Raster raster(300, 200, font);
    raster.canvas.style.align = c.align;
    const int advance = raster.Painter().TextOut({150, 100}, 0, nullptr, u"HHH");
    const Rect ink = raster.Ink();
    // The advance includes the blank margins at both sides of the letters, so the ink is a little
    // narrower.
    EXPECT_NEAR(ink.Width(), advance, 3);
    if (c.inkLeftOfX) {
      EXPECT_LE(ink.right, 151);
    } else {
      EXPECT_GE(ink.left, 150);
    }
    EXPECT_NEAR(ink.bottom, 100 + c.inkBottomNear, 1);
  }
}

TEST(TextPainter, BackgroundModeFillsTheCell) {
  Raster opaque(200, 60, Arial());
  opaque.canvas.style.backgroundMode = BackgroundMode::Opaque;
  opaque.canvas.style.backgroundColour = Rgb(255, 0, 0);
  opaque.Painter().TextOut({10, 10}, 0, nullptr, u"Cell");
  // One pixel inside the corner of the cell, where no glyph reaches, so the colour is that of the
  // background.
  EXPECT_EQ(opaque.Pixel(11, 11), 0xFF0000u);  // cairo's pixels are 0xRRGGBB
  const Size extent = opaque.Painter().Extent(u"Cell");
  // The fill covers exactly the measured extent; the glyphs lie within it and cannot widen the
  // bounds.
  EXPECT_EQ(opaque.Ink(), (Rect{10, 10, 10 + extent.cx, 10 + extent.cy}));

  Raster transparent(200, 60, Arial());
  transparent.Painter().TextOut({10, 10}, 0, nullptr, u"Cell");
  EXPECT_EQ(transparent.Pixel(11, 11), 0xFFFFFFu);
}

TEST(TextPainter, ExtTextOutFillsAndClipsToItsRectangle) {
  Raster raster(300, 60, Arial(-30));
  raster.canvas.style.backgroundColour = Rgb(0, 0, 255);
  // The text starts at x 10, left of this box, and runs on past its right edge, so it has to be
  // cut on both sides.
  const Rect box{20, 5, 60, 50};
  raster.Painter().TextOut({10, 5}, ext_text_out::kOpaque | ext_text_out::kClipped, &box, u"Clipped text");
  // The background mode is still Transparent, so the fill comes from kOpaque alone. Black glyphs
  // on blue leave no white pixel, which makes the ink equal to the box.
  EXPECT_EQ(raster.Ink(), box);
  EXPECT_EQ(raster.Pixel(21, 6), 0x0000FFu);

  Raster unclipped(300, 60, Arial(-30));
  // Without the options the rectangle neither fills nor clips, and the ink passes its right edge
  // at 60.
  unclipped.Painter().TextOut({10, 5}, 0, &box, u"Clipped text");
  EXPECT_GT(unclipped.Ink().right, 100);
}

TEST(TextPainter, DrawTextClipsUnlessAskedNotTo) {
  for (bool noClip : {false, true}) {
    Raster raster(400, 100, Arial(-20));
    Rect box{10, 10, 60, 30};
    raster.Painter().DrawText(u"Overflowing text", box, dt::kSingleLine | (noClip ? dt::kNoClip : 0));
    const Rect ink = raster.Ink();
    if (noClip) {
      EXPECT_GT(ink.right, 60);
    } else {
      // The second half is needed because an empty ink would lie inside every box.
      EXPECT_TRUE(ink.Intersect(box) == ink && !ink.IsEmpty());
    }
  }
}

TEST(TextPainter, PlacesSingleLinesByTheFlags) {
  const auto font = Arial(-16);
  // Each rectangle is a part of the 200 by 100 box that the ink may not leave, so the font's exact
  // glyph widths do not matter.
  struct Case {
    unsigned flags;
    Rect expectedWithin;
  } cases[] = {
      {dt::kSingleLine | dt::kRight, {100, 0, 200, 100}},
      {dt::kSingleLine | dt::kCenter | dt::kVCenter, {60, 30, 140, 70}},
      {dt::kSingleLine | dt::kBottom, {0, 60, 100, 100}},
  };
  for (const Case& c : cases) {
    Raster raster(200, 100, font);
    Rect box{0, 0, 200, 100};
    const int answer = raster.Painter().DrawText(u"Total", box, c.flags);
    const Rect ink = raster.Ink();
    EXPECT_EQ(ink.Intersect(c.expectedWithin), ink) << c.flags;
    if (c.flags & dt::kBottom) {
      // Bottom-aligned text ends at the lower edge of the box, so the answer is the full 100
      // rather than the height of one line.
      EXPECT_EQ(answer, 100);
    }
  }
}

TEST(TextPainter, UnderlinesTheMnemonicUnlessHidden) {
  Raster shown(120, 40, Arial(-20)), hidden(120, 40, Arial(-20)), none(120, 40, Arial(-20));
  Rect a{0, 0, 120, 40}, b = a, c = a;
  shown.Painter().DrawText(u"&Hello", a, dt::kSingleLine);
  hidden.Painter().DrawText(u"&Hello", b, dt::kSingleLine | dt::kHidePrefix);
  none.Painter().DrawText(u"Hello", c, dt::kSingleLine);
  // The hidden prefix must take no room: the ink is the same as for a text without an ampersand.
  EXPECT_EQ(hidden.Ink(), none.Ink());
  EXPECT_GT(shown.Ink().bottom, none.Ink().bottom);  // the underline sits below the baseline
}

// Which glyphs appear depends on the fonts installed, so only a positive height, some ink and a
// positive advance are asked for. The last text holds unpaired surrogates, which have to pass
// through shaping as well.
TEST(TextPainter, ShapesRightToLeftAndFallbackText) {
  const std::u16string texts[] = {
      u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",  // Arabic
      u"\u05E9\u05DC\u05D5\u05DD 123 abc",                                           // Hebrew with digits
      u"\u6570\u636E\u7A97\u683C \u5831\u8868",                                      // CJK
      u"Mixed \u0645\u0631\u062D\u0628\u0627 and \u4E2D\u6587",
      u"Emoji \U0001F600\U0001F44D\U0001F3FD end",
      u"Combining e\u0301 and \u0915\u094D\u0937",
      u"\xD800 lone \xDFFF surrogates",
  };
  for (const std::u16string& text : texts) {
    for (unsigned flags : {dt::kWordBreak, dt::kWordBreak | dt::kRtlReading, dt::kSingleLine | dt::kEndEllipsis}) {
      Raster raster(300, 200, Arial(-16));
      Rect box{0, 0, 120, 200};
      EXPECT_GT(raster.Painter().DrawText(text, box, flags), 0);
      EXPECT_FALSE(raster.Ink().IsEmpty());
    }
    EXPECT_GT(Arial()->Advance(text), 0);
  }
}

TEST(TextPainter, CachesShapedTextByFontAndText) {
  // The cache is shared with the other tests of the process, so the counts below only hold from an
  // empty start.
  ClearShapeCache();
  const std::u16string arabic = u"\u0645\u0631\u062D\u0628\u0627";
  Raster raster(200, 50, Arial());
  for (int i = 0; i < 3; ++i) {
    raster.Painter().TextOut({0, 0}, 0, nullptr, arabic);
  }
  EXPECT_EQ(ShapeCacheSize(), 1u);
  // Plain Latin text takes a way that adds no entry, so the count stays at one.
  raster.Painter().TextOut({0, 0}, 0, nullptr, u"Plain Latin needs no shaping");
  EXPECT_EQ(ShapeCacheSize(), 1u);
  Raster other(200, 50, Arial(-20));
  // The same text in another font size is a second entry, since shaped positions belong to one
  // font.
  other.Painter().TextOut({0, 0}, 0, nullptr, arabic);
  EXPECT_EQ(ShapeCacheSize(), 2u);
}

TEST(TextPainter, RotatesTextAboutItsStart) {
  Raster raster(200, 200, Arial(-16));
  // The last argument is in tenths of a degree, so 900 is a quarter turn.
  raster.Painter().TextOut({100, 150}, 0, nullptr, u"Rotated text", nullptr, 900);
  const Rect ink = raster.Ink();
  EXPECT_GT(ink.Height(), 3 * ink.Width());
  EXPECT_LE(ink.bottom, 151);  // counter-clockwise: the text runs upward from its start
  // After the turn, the top of the cell is its left side, so the glyphs lie to the right of the
  // anchor at 100.
  EXPECT_GE(ink.left, 99);
}

TEST(TextPainter, FarAwayTextLeavesTheContextDrawing) {
  Raster raster(100, 40, Arial());
  raster.canvas.style.backgroundMode = BackgroundMode::Opaque;
  // Each edge fits an int, but the width of 4,000,000,000 does not, so a plain subtraction in 32
  // bits would overflow.
  const Rect huge{-2'000'000'000, -2'000'000'000, 2'000'000'000, 2'000'000'000};
  raster.Painter().TextOut({2'000'000'000, 2'000'000'000}, ext_text_out::kClipped, &huge, u"far");
  Rect box = huge;
  // The first word alone is 5000 letters long, which tests large widths together with wrapping and
  // the ellipsis.
  raster.Painter().DrawText(std::u16string(5000, u'w') + u" w", box, dt::kWordBreak | dt::kEndEllipsis);
  Rect below{0, 1'900'000'000, 100, 2'000'000'000};
  raster.Painter().DrawText(u"far below", below, dt::kNoClip);
  // An error in a cairo context is sticky: after one, later drawing is silently ignored, and the
  // rest of a page would stay blank.
  EXPECT_EQ(cairo_status(raster.canvas.cairo), CAIRO_STATUS_SUCCESS);
  EXPECT_TRUE(raster.Ink().IsEmpty());
  // The image was still empty just before, so ink found now can only come from this text and shows
  // that the context still draws.
  raster.Painter().TextOut({5, 5}, 0, nullptr, u"near");
  EXPECT_FALSE(raster.Ink().IsEmpty());
}

}  // namespace
}  // namespace rp::platform
