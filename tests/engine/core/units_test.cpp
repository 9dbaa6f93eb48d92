/*
 * Checks the conversions between layout units, screen pixels and thousandths of an inch, and the
 * mapping of object and band coordinates to window positions and page counts. Each test builds an
 * instance with Make, sets the few fields that the conversion reads, and compares the results with
 * literal numbers. Horizontal and vertical results are checked separately because engine units
 * scale differently on the two axes. Later tests switch zoom, preview, printing or nesting on step
 * by step over one instance, so the order of their statements matters.
 */
#include "engine/core/units.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"

namespace rp {
namespace {

// One table row. The roles of the numbers change with the test: in the inverse tables `value`
// holds pixels or thousandths of an inch, and x and y hold the expected units.
struct Case {
  Units units;
  std::int16_t dpi;
  std::int32_t value;
  std::int32_t x, y;  // the pixels of `value` horizontally and vertically
};

// Gives all four resolution fields the same dpi, so a printer-to-screen ratio is 1 until a test
// changes it. The caller owns the instance and must keep the pointer while it uses references into
// it.
std::unique_ptr<RPInstance> Make(Units units, std::int16_t dpi) {
  auto instance = std::make_unique<RPInstance>();
  instance->units = units;
  instance->resolution = {dpi, dpi, dpi, dpi};
  return instance;
}

// At 96 dpi, 100 engine units are 100 * 7 * 96 / 3072 = 21.875, so 22 pixels across, and 100 * 96
// / 384 = 25 down. For -500 thousandths of an inch, (-48000 + 499) / 1000 truncates to -47, where
// +500 gives 48.
TEST(Units, UnitsToPixelsForEachUnitAt96And300Dpi) {
  const Case cases[] = {
      // engine units: 7/3072 of a dpi horizontally, 1/384 vertically, half away from zero
      {Units::Engine, 96, 3072, 672, 768},
      {Units::Engine, 96, -1, 0, 0},
      {Units::Engine, 96, -3, -1, -1},
      {Units::Engine, 96, 100, 22, 25},
      {Units::Engine, 300, 100, 68, 78},
      {Units::Engine, 300, -100, -68, -78},
      {Units::Pixels, 96, 123, 123, 123},
      {Units::Pixels, 300, -5, -5, -5},
      // thousandths of an inch: + 499 then truncation, not mirrored below zero
      {Units::ThousandthsInch, 96, 500, 48, 48},
      {Units::ThousandthsInch, 300, 1000, 300, 300},
      {Units::ThousandthsInch, 300, -1, 0, 0},
      {Units::ThousandthsInch, 96, -500, -47, -47},
      // thousandths of a centimetre
      {Units::ThousandthsCm, 96, 2540, 96, 96},
      {Units::ThousandthsCm, 300, 1000, 118, 118},
      {Units::ThousandthsCm, 300, -1000, -117, -117},
      {static_cast<Units>(9), 96, 3072, 672, 768},  // unknown codes read as engine units
  };
  for (const Case& c : cases) {
    const auto made = Make(c.units, c.dpi);
    const RPInstance& instance = *made;
    // The enum is cast because a scoped enum has no stream output of its own; the trace names the
    // failing table row.
    SCOPED_TRACE(testing::Message() << int(c.units) << " at " << c.dpi << ": " << c.value);
    EXPECT_EQ(rpUnitsToPixelsX(instance, c.value), c.x);
    EXPECT_EQ(rpUnitsToPixelsY(instance, c.value), c.y);
  }
}

// Rounding makes the trip lossy: 1000 thousandths of a centimetre at 300 dpi are 118 pixels, but
// 118 * 2540 / 300 = 999.07 comes back as 999.
TEST(Units, PixelsToUnitsForEachUnitAt96And300Dpi) {
  const Case cases[] = {
      // `value` is pixels here, x and y the units
      {Units::Engine, 96, 672, 3072, 2688},
      {Units::Engine, 96, 1, 5, 4},
      {Units::Engine, 96, -1, -5, -4},
      {Units::Engine, 300, 68, 99, 87},
      {Units::Pixels, 300, 77, 77, 77},
      {Units::ThousandthsInch, 96, 48, 500, 500},
      {Units::ThousandthsInch, 300, -1, -3, -3},
      {Units::ThousandthsCm, 96, 96, 2540, 2540},
      {Units::ThousandthsCm, 300, 118, 999, 999},
  };
  for (const Case& c : cases) {
    const auto made = Make(c.units, c.dpi);
    const RPInstance& instance = *made;
    SCOPED_TRACE(testing::Message() << int(c.units) << " at " << c.dpi << ": " << c.value);
    EXPECT_EQ(rpPixelsToUnitsX(instance, c.value), c.x);
    EXPECT_EQ(rpPixelsToUnitsY(instance, c.value), c.y);
  }
}

// Pixel values pass through unchanged both ways, whereas engine units use fixed ratios: 3072 units
// are 7000 thousandths across and 8000 down.
TEST(Units, ThousandthsOfAnInchBothWays) {
  const Case cases[] = {
      // `value` in units; x and y thousandths of an inch
      {Units::Engine, 96, 3072, 7000, 8000},  {Units::Engine, 96, -3, -7, -8},
      {Units::Pixels, 96, 55, 55, 55},        {Units::ThousandthsInch, 96, 1234, 1234, 1234},
      {Units::ThousandthsInch, 96, -1, 0, 0}, {Units::ThousandthsCm, 96, 2540, 1000, 1000},
  };
  for (const Case& c : cases) {
    const auto made = Make(c.units, c.dpi);
    const RPInstance& instance = *made;
    SCOPED_TRACE(testing::Message() << int(c.units) << ": " << c.value);
    EXPECT_EQ(rpUnitsToThousandthsInchX(instance, c.value), c.x);
    EXPECT_EQ(rpUnitsToThousandthsInchY(instance, c.value), c.y);
  }
  // The inverse rounds to the nearest unit: -1 thousandth is -0.44 engine units across and becomes
  // 0, while -2 is -0.88 and becomes -1.
  const Case back[] = {
      // `value` thousandths; x and y units
      {Units::Engine, 96, 7000, 3072, 2688},
      {Units::Engine, 96, -1, 0, 0},
      {Units::Engine, 96, -2, -1, -1},
      {Units::Pixels, 96, 40, 40, 40},
      {Units::ThousandthsInch, 96, -40, -40, -40},
      {Units::ThousandthsCm, 96, 1000, 2540, 2540},
  };
  for (const Case& c : back) {
    const auto made = Make(c.units, c.dpi);
    const RPInstance& instance = *made;
    SCOPED_TRACE(testing::Message() << int(c.units) << ": " << c.value);
    EXPECT_EQ(rpThousandthsInchToUnitsX(instance, c.value), c.x);
    EXPECT_EQ(rpThousandthsInchToUnitsY(instance, c.value), c.y);
  }
}

TEST(Units, ZoomTakesTheCeilingAndPreviewZoomOnlyInPreview) {
  auto made = Make(Units::Pixels, 96);
  RPInstance& instance = *made;
  // A zoom of 0 counts as 100. The ceiling goes towards positive infinity: at 50 percent, 3 pixels
  // are 1.5 and become 2, but -3 are -1.5 and become -1.
  const std::tuple<std::int16_t, std::int32_t, std::int32_t> cases[] = {
      {0, 3, 3}, {100, 3, 3}, {200, 3, 6}, {150, 1, 2}, {50, 3, 2}, {50, -3, -1},
  };
  for (auto [zoom, pixels, zoomed] : cases) {
    instance.zoom = zoom;
    EXPECT_EQ(rpUnitsToPixelsX(instance, pixels), zoomed) << zoom;
    EXPECT_EQ(rpUnitsToPixelsY(instance, pixels), zoomed) << zoom;
  }
  instance.zoom = 200;
  EXPECT_EQ(rpPixelsToUnitsX(instance, 7), 3);  // truncated: a round trip may lose a unit
  instance.zoom = 100;
  // The preview zoom is set before the state flag to show that it has no effect alone: 3 stays 3
  // until PrintPreview is on, then doubles to 6.
  instance.previewZoom = 200;
  EXPECT_EQ(rpUnitsToPixelsX(instance, 3), 3);
  instance.state.Set(State::PrintPreview);
  EXPECT_EQ(rpUnitsToPixelsX(instance, 3), 6);
  EXPECT_EQ(rpPixelsToUnitsY(instance, 6), 3);
}

TEST(Units, PrintingScalesByPrinterOverScreen) {
  auto made = Make(Units::Pixels, 96);
  RPInstance& instance = *made;
  // Different printer resolutions per axis expose a mix-up of X and Y: 96 screen pixels become 96
  // * 600 / 96 = 600 across and 96 * 300 / 96 = 300 down.
  instance.resolution.printerDpiX = 600;
  instance.resolution.printerDpiY = 300;
  EXPECT_EQ(rpUnitsToPixelsX(instance, 96), 96);
  instance.state.Set(State::Printing);
  EXPECT_EQ(rpUnitsToPixelsX(instance, 96), 600);
  EXPECT_EQ(rpUnitsToPixelsY(instance, 96), 300);
  EXPECT_EQ(rpPixelsToUnitsX(instance, 600), 96);
  instance.units = Units::ThousandthsInch;
  EXPECT_EQ(rpUnitsToPixelsX(instance, 1000), 600);
  instance.units = Units::Engine;
  EXPECT_EQ(rpUnitsToPixelsX(instance, 3072), 4200);  // 672 screen pixels at 600/96
}

TEST(Units, LargeValuesAndZeroResolutionStaySound) {
  auto made = Make(Units::Engine, 300);
  RPInstance& instance = *made;
  // 2,000,000,000 * 300 overflows 32 bits, although the quotient by 384 still fits in them.
  EXPECT_EQ(rpUnitsToPixelsY(instance, 2'000'000'000), 1'562'500'000);  // the product needs 64 bits
  // A zero dpi leaves the pixel-to-unit conversion without a usable divisor; the expected answer
  // is 0 instead of a division trap.
  instance.resolution = {0, 0, 0, 0};
  EXPECT_EQ(rpPixelsToUnitsX(instance, 100), 0);
  EXPECT_EQ(rpPixelsToUnitsY(instance, 100), 0);
}

TEST(Units, WindowMappingClampsToTheSignedShortRange) {
  auto made = Make(Units::Pixels, 96);
  RPInstance& instance = *made;
  instance.view.hScrollPos = 10;
  instance.view.marginLeft = 3;
  instance.view.previewScrollX = 1;
  // The margin is added and both scroll offsets are subtracted: 100 + 3 - 10 - 1 = 92. The last
  // argument turns on clamping, whose lower bound is -32767, not -32768.
  EXPECT_EQ(rpObjXToWindow(instance, 0, 100, false), 92);
  EXPECT_EQ(rpObjXToWindow(instance, 0, 40010, true), 32767);
  EXPECT_EQ(rpObjXToWindow(instance, 0, -40000, true), -32767);
  EXPECT_EQ(rpObjXToWindow(instance, 0, 40010, false), 40002);
  EXPECT_EQ(rpClampWindowCoordinate(-32768), -32767);
  EXPECT_EQ(rpClampWindowCoordinate(32767), 32767);

  instance.detail = std::make_unique<RPBandRecord>();
  instance.detail->top = 50;
  RPBandRecord header;
  header.top = 5;
  instance.view.vScrollPos = 7;
  instance.view.vScrollPos2 = 2;
  instance.view.pageOffsetY = 1;
  instance.view.marginTop = 4;
  // Only the detail band scrolls. No band gives 10 + 4 = 14, the header adds its top for 19, and
  // the detail gives 10 + 50 + 4 - 7 - 2 - 1 = 54.
  EXPECT_EQ(rpBandYToWindow(instance, nullptr, 10, false), 14);
  EXPECT_EQ(rpBandYToWindow(instance, &header, 10, false), 19);
  EXPECT_EQ(rpBandYToWindow(instance, instance.detail.get(), 10, false), 54);
  EXPECT_EQ(rpBandYToWindow(instance, nullptr, 99999, true), 32767);
}

TEST(Units, NestedChildrenMapThroughTheirParent) {
  auto made = Make(Units::Pixels, 96);
  RPInstance& child = *made;
  child.state2.Set(State2::NestedChildInstance);
  child.nestedLink = std::make_unique<RPNestedLink>();
  child.nestedLink->windowX = 30;
  child.nestedLink->parentRowY = 200;
  child.detail = std::make_unique<RPBandRecord>();
  child.detail->top = 50;
  child.view.vScrollPos = 5;
  EXPECT_EQ(rpObjXToWindow(child, 0, 10, false), 40);
  // In a nested child the parent's row position takes the place of the detail band's own top: 10 +
  // 200 - 5 = 205, with the 50 left out.
  EXPECT_EQ(rpBandYToWindow(child, child.detail.get(), 10, false), 205);
  auto root = Make(Units::Pixels, 96);
  root->view.clientWidth = 50;
  root->view.maxObjectRight = 120;
  child.nestedLink->root = root.get();
  // The page count of a nested child comes from the root's view: 120 over a width of 50 rounds up
  // to 3.
  EXPECT_EQ(rpHorzPageCount(child).pages, 3);
}

TEST(Units, HorizontalPagesRoundUp) {
  auto made = Make(Units::Pixels, 96);
  RPInstance& instance = *made;
  instance.view.clientWidth = 100;
  const std::pair<std::int32_t, std::uint16_t> cases[] = {{0, 0}, {50, 1}, {100, 1}, {200, 2}, {201, 3}};
  for (auto [width, pages] : cases) {
    instance.view.maxObjectRight = width;
    const RPHorzPages result = rpHorzPageCount(instance);
    EXPECT_EQ(result.totalWidth, width);
    EXPECT_EQ(result.usableWidth, 100);
    EXPECT_EQ(result.pages, pages) << width;
  }
  // The width is still 201 from the last table row, which gave 3 pages; the label style reports a
  // single page regardless.
  instance.presentationStyle = PresentationStyle::Label;
  EXPECT_EQ(rpHorzPageCount(instance).pages, 1);
}

}  // namespace
}  // namespace rp
