#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace rp::platform {
namespace {

TEST(FontAlias, MapsCommonFacesToLiberation) {
  struct Case {
    std::u16string face;
    int pitchAndFamily;
    std::string family;
  } cases[] = {
      {u"Arial", 0, "Liberation Sans"},
      {u"  arial ", 0, "Liberation Sans"},
      {u"HELVETICA", 0, "Liberation Sans"},
      {u"Tahoma", 0, "Liberation Sans"},
      {u"MS Sans Serif", 0, "Liberation Sans"},
      {u"Verdana", 0, "Liberation Sans"},
      {u"Segoe UI", 0, "Liberation Sans"},
      {u"Arial Narrow", 0, "Liberation Sans Narrow"},
      {u"Times New Roman", 0, "Liberation Serif"},
      {u"Courier New", 0, "Liberation Mono"},
      {u"Lucida Console", 0, "Liberation Mono"},
      {u"", font_pitch::kRoman, "Liberation Serif"},
      {u"", font_pitch::kModern, "Liberation Mono"},
      {u"", font_pitch::kFixed, "Liberation Mono"},
      {u"", 0, "Liberation Sans"},
      {u"DejaVu Serif", 0, "DejaVu Serif"},
      {u"Evil,Face", 0, "Evil Face"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveFontFamily(c.face, c.pitchAndFamily), c.family);
  }
}

TEST(Font, AliasedFacesLoadTheirLiberationFace) {
  for (const auto& [face, family] : {std::pair{u"Arial", "Liberation Sans"},
                                     {u"Times New Roman", "Liberation Serif"},
                                     {u"Courier New", "Liberation Mono"},
                                     {u"No Such Face 123", "Liberation Sans"}}) {
    EXPECT_EQ(Font::Create({.face = face, .height = -13})->Family(), family);
  }
}

TEST(Font, MetricsKeepTheirInvariants) {
  for (const char16_t* face : {u"Arial", u"Times New Roman", u"Courier New"}) {
    for (int height : {-8, -13, -16, -50, 10, 16, 33, 0}) {
      const auto font = Font::Create({.face = face, .height = height});
      const TextMetrics& m = font->Metrics();
      EXPECT_EQ(m.height, m.ascent + m.descent);
      EXPECT_EQ(m.internalLeading, m.height - static_cast<int>(std::lround(font->EmPixels())));
      EXPECT_GE(m.internalLeading, 0);
      EXPECT_GT(m.averageCharWidth, 0);
      EXPECT_GE(m.maxCharWidth, m.averageCharWidth);
      EXPECT_GE(m.externalLeading, 0);
      if (height < 0) {
        EXPECT_EQ(font->EmPixels(), -height);  // a negative height is the em
      }
      if (height > 0) {
        EXPECT_EQ(m.height, height);  // a positive one the cell
      }
    }
  }
  // The same number means a smaller font as a cell than as an em.
  EXPECT_LT(Font::Create({.face = u"Arial", .height = 20})->EmPixels(),
            Font::Create({.face = u"Arial", .height = -20})->EmPixels());
  // A monospaced face has one width for every character.
  const auto mono = Font::Create({.face = u"Courier New", .height = -20});
  EXPECT_DOUBLE_EQ(mono->Advance(u"iiii"), mono->Advance(u"WWWW"));
}

TEST(Font, AStandInKeepsTheCellOfTheFaceItDraws) {
  // Tahoma and Verdana are drawn by a face of smaller cell: a cell height keeps their own em, so that 13 pixels of
  // Tahoma stay an 8-point font with two pixels of internal leading. Metric-compatible faces keep their stand-in's.
  struct Case {
    const char16_t* face;
    int height;
    double em;
    int internalLeading;
  } cases[] = {
      {u"Tahoma", 13, 13 * 2048.0 / 2472, 2},
      {u"tahoma ", 16, 16 * 2048.0 / 2472, 3},
      {u"Verdana", 13, 13 * 2048.0 / 2489, 2},
      {u"Arial", 13, 13 * 2048.0 / 2288, 1},
  };
  for (const Case& c : cases) {
    const auto font = Font::Create({.face = c.face, .height = c.height});
    const TextMetrics& m = font->Metrics();
    EXPECT_NEAR(font->EmPixels(), c.em, 0.01) << c.height;
    EXPECT_EQ(m.height, c.height);
    EXPECT_EQ(m.ascent + m.descent, c.height);
    EXPECT_EQ(m.internalLeading, c.internalLeading) << c.height;
  }
  // An em given as such is the em, whatever the face, with the face's own ascent and descent around it: 8-point
  // Tahoma is 13 pixels high, 10-point 16 and 12-point 19, without a line gap.
  struct EmCase {
    const char16_t* face;
    int em, ascent, descent;
  } ems[] = {{u"Tahoma", 11, 11, 2}, {u"Tahoma", 13, 13, 3}, {u"Tahoma", 16, 16, 3}, {u"Verdana", 13, 13, 3}};
  for (const EmCase& c : ems) {
    const auto font = Font::Create({.face = c.face, .height = -c.em});
    const TextMetrics& m = font->Metrics();
    EXPECT_EQ(font->EmPixels(), c.em);
    EXPECT_EQ(m.ascent, c.ascent) << c.em;
    EXPECT_EQ(m.descent, c.descent) << c.em;
    EXPECT_EQ(m.height, c.ascent + c.descent);
    EXPECT_EQ(m.internalLeading, m.height - c.em);
    EXPECT_EQ(m.externalLeading, 0);
  }
}

TEST(Font, MetricsScaleWithTheEm) {
  // Unhinted metrics: a font twice the size is twice as wide, so layouts at two resolutions break alike.
  const auto small = Font::Create({.face = u"Arial", .height = -13});
  const auto large = Font::Create({.face = u"Arial", .height = -52});
  const std::u16string text = u"The quick brown fox jumps over the lazy dog";
  EXPECT_NEAR(large->Advance(text), 4 * small->Advance(text), 1e-6 * large->Advance(text));
}

TEST(Font, TheCacheSharesOneFontPerDescription) {
  const FontDescription arial{.face = u"Arial", .height = -13};
  const auto first = Font::Create(arial);
  EXPECT_EQ(Font::Create(arial), first);
  for (const FontDescription& other : {FontDescription{.face = u"Arial", .height = -14},
                                       {.face = u"Arial", .height = 13},
                                       {.face = u"Arial", .height = -13, .weight = 700},
                                       {.face = u"Arial", .height = -13, .italic = true},
                                       {.face = u"Arial", .height = -13, .underline = true},
                                       {.face = u"Arial", .height = -13, .escapement = 900}}) {
    EXPECT_NE(Font::Create(other), first);
  }
}

TEST(Font, HostileSizesAreCutToAFont) {
  for (const FontDescription& d : {FontDescription{.height = INT32_MIN},
                                   {.height = INT32_MAX},
                                   {.height = -1, .width = INT32_MAX},
                                   {.height = -20, .width = -5, .weight = INT32_MIN},
                                   {.height = 1, .weight = INT32_MAX}}) {
    const auto font = Font::Create(d);
    const TextMetrics& m = font->Metrics();
    EXPECT_LE(font->EmPixels(), 16384);
    EXPECT_GE(font->EmPixels(), 0.5);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GE(font->Advance(u"text"), 0);
  }
}

TEST(Font, StyleAndWidthChangeTheGlyphs) {
  const std::u16string text = u"Recordpane";
  const double regular = Font::Create({.face = u"Arial", .height = -20})->Advance(text);
  EXPECT_GT(Font::Create({.face = u"Arial", .height = -20, .weight = 700})->Advance(text), regular);
  // A width asks for that average character width: the face is stretched to it.
  const auto natural = Font::Create({.face = u"Arial", .height = -20});
  const auto wide = Font::Create({.face = u"Arial", .height = -20, .width = 2 * natural->Metrics().averageCharWidth});
  EXPECT_EQ(wide->Metrics().averageCharWidth, 2 * natural->Metrics().averageCharWidth);
  EXPECT_NEAR(wide->Advance(text) / regular, 2.0, 0.1);
  // Character extra adds after every character.
  EXPECT_DOUBLE_EQ(natural->Advance(text, 3), regular + 3.0 * static_cast<double>(text.size()));
}

}  // namespace
}  // namespace rp::platform
