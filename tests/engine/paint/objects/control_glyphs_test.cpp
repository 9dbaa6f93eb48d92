/*
 * Draws the check box, radio button and tree sign glyphs on small rasters and probes single
 * pixels, then does the same for the built-in bitmaps. The probes are chosen from the glyph's
 * design grid, 13 pixels for the check box, so a change to the design moves them. Larger boxes are
 * checked at the same design positions multiplied by the scale.
 */
#include "engine/paint/objects/control_glyphs.h"

#include <gtest/gtest.h>

#include "engine/paint/objects/builtin_bitmaps.h"
#include "platform/window/system_metrics.h"

namespace rp {
namespace {

using platform::Colour;
using platform::DeviceContext;
using platform::Rgb;

constexpr Colour kWhite = Rgb(255, 255, 255);
// Differs from white and from the greys expected below, so a pixel of this colour can be traced to
// the ink argument.
constexpr Colour kInk = Rgb(0, 0, 128);

// Tests count on the fresh raster being white: that is how they tell that nothing was painted
// outside a glyph.
std::unique_ptr<DeviceContext> Canvas(int side = 40) {
  return DeviceContext::CreateRaster(side, side);
}

TEST(ControlGlyphs, CheckBoxShowsItsStateAt96Dpi) {
  struct Case {
    RPCheckState state;
    Colour mark;  // the pixel in the middle of the mark's stroke
  };
  const Case cases[] = {
      {RPCheckState::On, kInk}, {RPCheckState::Off, kWhite}, {RPCheckState::Other, Rgb(128, 128, 128)}};
  for (const Case& c : cases) {
    auto dc = Canvas();
    rpDrawCheckBoxGlyph(*dc, {10, 10, 23, 23}, c.state, kInk, true);
    EXPECT_EQ(dc->GetPixel({15, 17}), c.mark) << static_cast<int>(c.state);
    EXPECT_EQ(dc->GetPixel({10, 10}), platform::GetSysColor(platform::COLOR_BTNSHADOW));
    // Right and bottom are exclusive: the box ending at 23 has its last pixel at 22, and 23 must
    // be untouched.
    EXPECT_EQ(dc->GetPixel({22, 22}), platform::GetSysColor(platform::COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc->GetPixel({9, 9}), kWhite);  // nothing outside the box
    EXPECT_EQ(dc->GetPixel({23, 23}), kWhite);
  }
  auto flat = Canvas();
  rpDrawCheckBoxGlyph(*flat, {10, 10, 23, 23}, RPCheckState::Off, kInk, false);
  // Without the 3-D look the edge takes the ink colour instead of the system's shadow colour.
  EXPECT_EQ(flat->GetPixel({10, 16}), kInk);
  EXPECT_EQ(flat->GetPixel({16, 16}), kWhite);
}

TEST(ControlGlyphs, GlyphsScaleWithTheirBox) {
  // The same design in a box five times larger: the stroke keeps its place.
  auto dc = DeviceContext::CreateRaster(80, 80, 480);
  rpDrawCheckBoxGlyph(*dc, {0, 0, 65, 65}, RPCheckState::On, kInk, false);
  // Design pixel (5, 7) becomes the block from (25, 35) to (29, 39) at five times the size; adding
  // 2 hits its middle, (27, 37).
  EXPECT_EQ(dc->GetPixel({5 * 5 + 2, 7 * 5 + 2}), kInk);
  EXPECT_EQ(dc->GetPixel({5 * 11, 5 * 11}), kWhite);
  auto radio = Canvas(60);
  rpDrawRadioButtonGlyph(*radio, {0, 0, 48, 48}, true, kInk, false);
  EXPECT_EQ(radio->GetPixel({24, 24}), kInk);    // the dot
  EXPECT_EQ(radio->GetPixel({24, 10}), kWhite);  // the face between ring and dot
  EXPECT_EQ(radio->GetPixel({24, 0}), kInk);     // the ring
  EXPECT_EQ(radio->GetPixel({2, 2}), kWhite);    // outside the disc
}

TEST(ControlGlyphs, RadioButtonDotOnlyWhenSelected) {
  for (const bool selected : {true, false}) {
    auto dc = Canvas();
    rpDrawRadioButtonGlyph(*dc, {4, 4, 16, 16}, selected, kInk, true);
    EXPECT_EQ(dc->GetPixel({10, 10}), selected ? kInk : kWhite);
    EXPECT_NE(dc->GetPixel({10, 4}), kWhite);  // the shadowed ring's top
  }
}

TEST(ControlGlyphs, TreeSignShowsPlusWhenCollapsed) {
  for (const int side : {9, 18}) {  // 100 % and 200 % zoom
    for (const bool collapsed : {true, false}) {
      auto dc = Canvas();
      rpDrawTreeSign(*dc, {0, 0, side, side}, collapsed, kInk);
      const int middle = side / 2;
      EXPECT_EQ(dc->GetPixel({middle, middle}), kInk);
      // Probes above the centre, where only the plus has a stroke: row 9 / 4 + 1 = 3 with the
      // middle at 4, or row 18 / 4 + 1 = 5 with the middle at 9.
      EXPECT_EQ(dc->GetPixel({middle, side / 4 + 1}), collapsed ? kInk : kWhite);
      EXPECT_EQ(dc->GetPixel({0, 0}), Rgb(128, 128, 128));
      EXPECT_EQ(dc->GetPixel({side, side}), kWhite);
    }
  }
}

TEST(BuiltInBitmaps, EveryButtonActionHasItsOwnPicture) {
  // Actions 1 and 2 share picture 200, while 3 and 20 give 201 and 218. The result 0 stands for no
  // picture, as for 0, 21 and -1.
  const std::pair<int, int> actions[] = {{0, 0}, {1, 200}, {2, 200}, {3, 201}, {20, 218}, {21, 0}, {-1, 0}};
  for (const auto& [action, resource] : actions) {
    EXPECT_EQ(rpButtonPictureResource(action), resource) << action;
  }
  const Colour face = Rgb(240, 240, 240);
  std::vector<std::vector<std::uint32_t>> seen;
  for (int resource = kFirstButtonPicture; resource <= kLastButtonPicture; ++resource) {
    auto bitmap = rpLoadBuiltInBitmap(resource, 96, face);
    ASSERT_NE(bitmap, nullptr) << resource;
    EXPECT_EQ(bitmap->DeviceSize(), (platform::Size{16, 16}));
    auto pixels = bitmap->Pixels();
    EXPECT_EQ(pixels[0], 0xF0F0F0u) << resource;  // the corner keeps the face
    // Compared with the pictures loaded before it, and stored only afterwards, so no picture meets
    // itself and every pair is compared once.
    for (const auto& other : seen) {
      EXPECT_NE(pixels, other) << resource;
    }
    seen.push_back(std::move(pixels));
  }
  EXPECT_EQ(rpLoadBuiltInBitmap(199), nullptr);
  EXPECT_EQ(rpLoadBuiltInBitmap(219), nullptr);
  // A resolution of 0 yields no bitmap, even for a valid resource.
  EXPECT_EQ(rpLoadBuiltInBitmap(200, 0), nullptr);
}

TEST(BuiltInBitmaps, RowIndicatorHandOnTransparentMagentaScalesForPrinters) {
  auto screen = rpLoadBuiltInBitmap(kRowIndicatorHand, 96);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetPixel({0, 0}), kRowIndicatorTransparent);
  EXPECT_EQ(screen->GetPixel({10, 5}), kWhite);  // the finger
  EXPECT_EQ(screen->GetPixel({10, 4}), Rgb(0, 0, 0));
  auto printer = rpLoadBuiltInBitmap(kRowIndicatorHand, 600);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->DeviceSize(), (platform::Size{100, 100}));
  // The 16-pixel design grows to 16 * 600 / 96 = 100. Design row 5 starts at 5 * 100 / 16 = 31,
  // and 3 more pixels reach the middle of the enlarged row, clear of the black outline above.
  EXPECT_EQ(printer->GetPixel({10 * 100 / 16, 5 * 100 / 16 + 3}), kWhite);
}

}  // namespace
}  // namespace rp
