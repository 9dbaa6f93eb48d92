// The built-in marker symbols: drawn inside their box, outlines for the hollow ones, in the colour asked or black
// on a two-colour device, leaving the context's tools as they were.

#include "engine/graph/marker_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rp {
namespace {

using platform::Colour;
using platform::DeviceContext;

constexpr Colour kWhite = 0xFFFFFF, kBlue = 0xFF0000;

// Pixels in the colour, inside and outside the box, and whether the centre was painted.
struct Coverage {
  int inside = 0;
  int outside = 0;
  int other = 0;  // neither white nor the colour
  bool centre = false;
};

Coverage Draw(int symbol, int size, Colour colour, bool monochrome, Colour expected) {
  auto dc = DeviceContext::CreateRaster(64, 64);
  dc->SetMonochrome(monochrome);
  EXPECT_EQ(bgrDrawMarkerSymbol(*dc, *dc, symbol, 32, 32, size, size, colour), 0) << symbol;
  const std::vector<std::uint32_t> pixels = dc->Pixels();
  // Pixels are 0x00RRGGBB, colours 0x00BBGGRR.
  const std::uint32_t want = ((expected & 0xFF) << 16) | (expected & 0xFF00) | ((expected >> 16) & 0xFF);
  const int left = 32 - size / 2, top = 32 - size / 2;
  Coverage coverage;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint32_t p = pixels[y * 64 + x];
      if (p == 0xFFFFFF) continue;
      if (p != want) {
        ++coverage.other;
        continue;
      }
      bool in = x >= left && x < left + size && y >= top && y < top + size;
      ++(in ? coverage.inside : coverage.outside);
      if (x == 32 && y == 32) coverage.centre = true;
    }
  }
  return coverage;
}

TEST(MarkerSymbols, EachSymbolStaysInItsBoxAndOnlyTheHollowOnesLeaveTheCentreOpen) {
  struct Case {
    int symbol;
    bool hollow;
  };
  const std::vector<Case> cases = {{1, true},  {2, false}, {3, false},  {4, true},   {5, true},   {6, true},  {7, true},
                                   {8, false}, {9, false}, {10, false}, {11, false}, {12, false}, {13, false}};
  for (int size : {7, 12, 31}) {
    for (const Case& c : cases) {
      Coverage coverage = Draw(c.symbol, size, kBlue, false, kBlue);
      EXPECT_GT(coverage.inside, size) << "symbol " << c.symbol << " size " << size;
      EXPECT_EQ(coverage.outside, 0) << "symbol " << c.symbol << " size " << size;
      EXPECT_EQ(coverage.other, 0) << "no blending: symbol " << c.symbol << " size " << size;
      EXPECT_EQ(coverage.centre, !c.hollow) << "symbol " << c.symbol << " size " << size;
    }
  }
}

TEST(MarkerSymbols, ColoursFollowTheDeviceAndTheReference) {
  // The flag byte of a colour word is not part of the colour.
  EXPECT_GT(Draw(8, 10, 0x20000000 | kBlue, false, kBlue).inside, 0);
  // A two-colour device draws black whatever the colour.
  Coverage mono = Draw(12, 10, kBlue, true, 0x000000);
  EXPECT_GT(mono.inside, 0);
  EXPECT_EQ(mono.other, 0);
  // The text colour word takes the reference context's text colour, and its two-colour flag counts too.
  auto reference = DeviceContext::CreateRecorder();
  reference->SetTextColour(0x00FF00);
  auto target = DeviceContext::CreateRaster(20, 20);
  ASSERT_EQ(bgrDrawMarkerSymbol(*reference, *target, 8, 10, 10, 6, 6, kBGRMarkerTextColour), 0);
  EXPECT_EQ(target->GetPixel({10, 10}), 0x00FF00u);
  reference->SetMonochrome(true);
  ASSERT_EQ(bgrDrawMarkerSymbol(*reference, *target, 8, 10, 10, 6, 6, kBlue), 0);
  EXPECT_EQ(target->GetPixel({10, 10}), 0u);
}

TEST(MarkerSymbols, TheBoxIsCentredAndTheToolsArePutBack) {
  auto dc = DeviceContext::CreateRecorder();
  const platform::Pen pen{platform::PenStyle::Dash, 2, 0x123456};
  const platform::Brush brush{platform::BrushStyle::Hatched, 0x654321, platform::Hatch::Cross};
  dc->SelectPen(pen);
  dc->SelectBrush(brush);
  ASSERT_EQ(bgrDrawMarkerSymbol(*dc, *dc, 8, 10, 20, 7, 5, kBlue), 0);
  ASSERT_EQ(bgrDrawMarkerSymbol(*dc, *dc, 12, 10, 20, 8, 8, kBlue), 0);
  ASSERT_EQ(dc->Recorded().size(), 2u);
  EXPECT_EQ(dc->Recorded()[0].name, "Rectangle");
  EXPECT_EQ(dc->Recorded()[0].arguments, (std::vector<std::string>{"7", "18", "14", "23"}));
  EXPECT_EQ(dc->Recorded()[1].name, "Ellipse");
  EXPECT_EQ(dc->Recorded()[1].arguments, (std::vector<std::string>{"6", "16", "14", "24"}));
  EXPECT_EQ(dc->CurrentPen(), pen);
  EXPECT_EQ(dc->CurrentBrush(), brush);
  // Nothing is drawn for a number that is no built-in marker or for an empty box.
  for (int symbol : {0, 14, 77, 88, 99}) EXPECT_EQ(bgrDrawMarkerSymbol(*dc, *dc, symbol, 10, 10, 5, 5, 0), -1);
  EXPECT_EQ(bgrDrawMarkerSymbol(*dc, *dc, 1, 10, 10, 0, 5, 0), -1);
  EXPECT_EQ(dc->Recorded().size(), 2u);
}

TEST(MarkerSymbols, NamesMapToTheirNumbers) {
  EXPECT_EQ(bgrMarkerSymbolOfName(u"BGRHOLBX"), 1);
  EXPECT_EQ(bgrMarkerSymbolOfName(u"bgrsolpl"), 13);
  EXPECT_EQ(bgrMarkerSymbolOfName(u"BGRHOLCR"), 6);
  EXPECT_EQ(bgrMarkerSymbolOfName(u"MYBITMAP"), 0);
  EXPECT_EQ(bgrMarkerSymbolOfName(u""), 0);
}

}  // namespace
}  // namespace rp
