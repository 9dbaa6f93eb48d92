/*
 * Checks the device context against exact pixels on small raster targets, and the recorder and
 * measuring targets by what they report. Most tests draw on a fresh white raster and compare
 * chosen points, placed on both sides of an edge so that a shift of one pixel shows up. Others
 * draw twice and compare the whole bitmap, or follow clip, origin and saved state through a
 * sequence in which each step builds on the one before. Points are given in logical coordinates,
 * so the origin or mirroring in force at the time decides which device pixel is read.
 */
#include "platform/draw/device_context.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/draw/picture.h"

namespace rp::platform {
namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

struct Probe {
  Point at;
  Colour expected;
};

// One drawing and the pixels it must leave. The drawing starts from the default state: a black pen
// one pixel wide on a white surface.
struct ShapeCase {
  const char* name;
  std::function<void(DeviceContext&)> draw;
  std::vector<Probe> probes;
};

// Reads through the context's current mapping, so a test that changes the origin must give its
// points in the new coordinates.
void ExpectProbes(const DeviceContext& dc, const char* name, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    EXPECT_EQ(dc.GetPixel(p.at), p.expected) << name << " at (" << p.at.x << ", " << p.at.y << ")";
  }
}

void UsePen(DeviceContext& dc, PenStyle style, int width, Colour colour) {
  dc.SelectPen(Pen{style, width, colour});
}
void UseBrush(DeviceContext& dc, Colour colour) {
  dc.SelectBrush(Brush{BrushStyle::Solid, colour});
}
void UseNullBrush(DeviceContext& dc) {
  dc.SelectBrush(Brush{BrushStyle::Null});
}

TEST(DeviceContextPixels, ShapesKeepTheirEdges) {
  const std::vector<ShapeCase> cases = {
      {"rectangle excludes right and bottom",
       [](DeviceContext& dc) {
         UseBrush(dc, kRed);
         // The outline runs along columns 2 and 9 and rows 2 and 7; the brush fills what lies
         // between them.
         dc.Rectangle({2, 2, 10, 8});
       },
       {{{2, 2}, kBlack},
        {{9, 7}, kBlack},
        {{9, 4}, kBlack},
        {{3, 3}, kRed},
        {{8, 6}, kRed},
        {{10, 7}, kWhite},
        {{9, 8}, kWhite},
        {{1, 2}, kWhite}}},
      {"null pen fills one pixel less each way",
       [](DeviceContext& dc) {
         UsePen(dc, PenStyle::Null, 1, kBlack);
         UseBrush(dc, kRed);
         // Without an outline the fill covers columns 2 to 8 and rows 2 to 6, so column 9 and row
         // 7 stay white.
         dc.Rectangle({2, 2, 10, 8});
       },
       {{{2, 2}, kRed}, {{8, 6}, kRed}, {{9, 6}, kWhite}, {{8, 7}, kWhite}}},
      {"line omits its last pixel; width 0 is one pixel",
       [](DeviceContext& dc) {
         dc.MoveTo({2, 5});
         dc.LineTo({10, 5});
         dc.MoveTo({20, 2});
         dc.LineTo({20, 12});
       },
       {{{2, 5}, kBlack},
        {{9, 5}, kBlack},
        {{10, 5}, kWhite},
        {{5, 4}, kWhite},
        {{5, 6}, kWhite},
        {{20, 11}, kBlack},
        {{20, 12}, kWhite}}},
      {"diagonal line steps one pixel a column",
       [](DeviceContext& dc) {
         dc.MoveTo({0, 0});
         // The line falls half a pixel per column, and a half stays on the upper row: column 1 is
         // at 0.5 and lands on row 0, column 7 at 3.5 lands on row 3.
         dc.LineTo({8, 4});
       },
       {{{0, 0}, kBlack}, {{1, 0}, kBlack}, {{2, 1}, kBlack}, {{7, 3}, kBlack}, {{8, 4}, kWhite}, {{1, 1}, kWhite}}},
      {"inside-frame pen stays inside",
       [](DeviceContext& dc) {
         UsePen(dc, PenStyle::InsideFrame, 3, kBlue);
         UseNullBrush(dc);
         // All three pixels of the pen go inwards: columns 2 to 4 on the left and 9 to 11 on the
         // right.
         dc.Rectangle({2, 2, 12, 12});
       },
       {{{2, 2}, kBlue},
        {{4, 4}, kBlue},
        {{5, 5}, kWhite},
        {{11, 11}, kBlue},
        {{9, 9}, kBlue},
        {{1, 1}, kWhite},
        {{12, 12}, kWhite}}},
      {"a centred wide pen reaches outside",
       [](DeviceContext& dc) {
         UsePen(dc, PenStyle::Solid, 3, kBlue);
         UseNullBrush(dc);
         // The pen is centred on columns 2 and 11, so it covers 1 to 3 and 10 to 12, one pixel
         // beyond the rectangle on each side.
         dc.Rectangle({2, 2, 12, 12});
       },
       {{{1, 1}, kBlue}, {{3, 3}, kBlue}, {{4, 4}, kWhite}, {{12, 12}, kBlue}, {{13, 13}, kWhite}}},
      {"ellipse inscribed in its rectangle",
       [](DeviceContext& dc) {
         UseBrush(dc, kRed);
         dc.Ellipse({0, 0, 10, 10});
       },
       {{{4, 0}, kBlack},
        {{0, 0}, kWhite},
        {{5, 5}, kRed},
        {{9, 5}, kBlack},
        {{10, 5}, kWhite},
        {{5, 10}, kWhite},
        {{0, 4}, kBlack}}},
      {"ellipse with null pen one pixel less",
       [](DeviceContext& dc) {
         UsePen(dc, PenStyle::Null, 1, kBlack);
         UseBrush(dc, kRed);
         dc.Ellipse({0, 0, 10, 10});
       },
       {{{8, 4}, kRed}, {{9, 4}, kWhite}, {{4, 8}, kRed}, {{4, 9}, kWhite}}},
      {"round rectangle cuts its corners",
       [](DeviceContext& dc) {
         UseBrush(dc, kRed);
         dc.RoundRect({0, 0, 20, 12}, 8, 8);
       },
       {{{0, 0}, kWhite},
        {{10, 0}, kBlack},
        {{0, 6}, kBlack},
        {{19, 6}, kBlack},
        {{10, 6}, kRed},
        {{20, 6}, kWhite},
        {{19, 11}, kWhite}}},
      {"polygon fills by pixel corners and strokes its closed outline",
       [](DeviceContext& dc) {
         UseBrush(dc, kRed);
         // Unlike a rectangle, a polygon draws through its own corner points, so column 12 and the
         // pixel (12, 12) are black.
         dc.Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
       },
       {{{2, 2}, kBlack}, {{12, 12}, kBlack}, {{12, 5}, kBlack}, {{6, 6}, kRed}, {{13, 5}, kWhite}}},
      {"a slanted right edge meets its outline without a gap",
       [](DeviceContext& dc) {
         UseBrush(dc, kRed);
         // The lower edge follows x = 16 - y: the outline is at column 6 on row 10 and at column 4
         // on row 12, and the fill must reach the pixel just before it.
         dc.Polygon({{0, 0}, {0, 16}, {8, 8}});  // a right-pointing arrow
       },
       {{{1, 8}, kRed},
        {{7, 8}, kRed},
        {{8, 8}, kBlack},
        {{5, 10}, kRed},  // beside the lower edge (6, 10): a centre-sampled fill left it white
        {{6, 10}, kBlack},
        {{3, 12}, kRed},
        {{4, 12}, kBlack},
        {{7, 10}, kWhite}}},
      {"pie covers the counter-clockwise sector",
       [](DeviceContext& dc) {
         UsePen(dc, PenStyle::Null, 1, kBlack);
         UseBrush(dc, kRed);
         // The two points give directions from the centre (10, 10): right, then counter-clockwise
         // to the top. That is the upper right quarter, and one probe lies in each quarter.
         dc.Pie({0, 0, 21, 21}, {20, 10}, {10, 0});
       },
       {{{15, 5}, kRed}, {{5, 5}, kWhite}, {{5, 15}, kWhite}, {{15, 15}, kWhite}}},
      {"arc draws only its sweep",
       [](DeviceContext& dc) {
         // Counter-clockwise from the top to the right goes through the left and the bottom, so
         // three quarters are drawn and only the upper right one, around (17, 3), stays empty.
         dc.Arc({0, 0, 21, 21}, {10, 0}, {20, 10});
       },
       {{{0, 10}, kBlack}, {{10, 20}, kBlack}, {{10, 0}, kBlack}, {{17, 3}, kWhite}, {{10, 10}, kWhite}}},
  };
  for (const ShapeCase& c : cases) {
    // A new surface for each case keeps the pen, brush and pixels of one from reaching the next.
    auto dc = DeviceContext::CreateRaster(40, 40);
    c.draw(*dc);
    ExpectProbes(*dc, c.name, c.probes);
  }
}

TEST(DeviceContextPixels, DashGapsTakeTheBackgroundOnlyWhenOpaque) {
  for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
    auto dc = DeviceContext::CreateRaster(60, 10);
    dc->SetBackgroundMode(mode);
    dc->SetBackgroundColour(kGreen);
    UsePen(*dc, PenStyle::Dash, 3, kBlack);  // dashed pens draw one pixel wide
    dc->MoveTo({0, 5});
    // A dash is 18 pixels and a gap 6: columns 0 to 17 are black, 18 to 23 are gap, and 24 starts
    // the next dash. Rows 4 and 6 show that the requested width of 3 is not used.
    dc->LineTo({50, 5});
    const Colour gap = mode == BackgroundMode::Opaque ? kGreen : kWhite;
    ExpectProbes(*dc, "dash",
                 {{{0, 5}, kBlack},
                  {{17, 5}, kBlack},
                  {{18, 5}, gap},
                  {{23, 5}, gap},
                  {{24, 5}, kBlack},
                  {{5, 4}, kWhite},
                  {{5, 6}, kWhite}});
  }
}

TEST(DeviceContextPixels, HatchesAreAlignedToTheDeviceOrigin) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  dc->SetViewportOrigin({3, 5});  // moves the shape, not the pattern
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  dc->FillRect({0, 0, 30, 30}, Brush{BrushStyle::Hatched, kBlue, Hatch::Vertical});
  // The stripes repeat every 8 device pixels. Logical x is device x less the origin's 3, so
  // logical 5 is device column 8 and carries a stripe, while logical 6 is column 9 and does not.
  ExpectProbes(*dc, "vertical", {{{8 - 3, 10}, kBlue}, {{9 - 3, 10}, kWhite}, {{16 - 3, 4}, kBlue}});
  dc->SetViewportOrigin({0, 0});
  dc->SetBackgroundMode(BackgroundMode::Opaque);
  dc->SetBackgroundColour(kGreen);
  dc->FillRect({0, 0, 40, 40}, Brush{BrushStyle::Hatched, kRed, Hatch::Cross});
  ExpectProbes(*dc, "cross", {{{8, 3}, kRed}, {{3, 16}, kRed}, {{9, 9}, kGreen}});
  dc->FillRect({0, 0, 40, 40}, Brush{BrushStyle::Hatched, kRed, Hatch::ForwardDiagonal});
  ExpectProbes(*dc, "diagonal", {{{3, 3}, kRed}, {{11, 3}, kRed}, {{4, 3}, kGreen}});
  // A pattern brush: set bits take the text colour, clear bits the background colour, in either mode.
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  dc->SetTextColour(kBlue);
  Brush checker{BrushStyle::Pattern};
  checker.pattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  dc->FillRect({5, 5, 40, 40}, checker);
  // The pattern also starts at the device origin, so (8, 8) has the pattern's first pixel although
  // the fill begins at (5, 5). The point (4, 4) lies outside the fill and keeps the red diagonal
  // drawn before.
  ExpectProbes(*dc, "pattern", {{{8, 8}, kBlue}, {{9, 8}, kGreen}, {{9, 9}, kBlue}, {{4, 4}, kRed}});
}

TEST(DeviceContextPixels, RegionFillsFramesAndInversion) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  // The two rectangles touch at x = 12 between rows 6 and 10 and form one region.
  const Region region = Region::FromRects({{2, 2, 12, 12}, {12, 6, 30, 10}});
  dc->FillRegion(region, Brush{BrushStyle::Solid, kRed});
  // The frame is 2 pixels wide on vertical edges and 1 high on horizontal ones: columns 2 and 3
  // are blue on row 5, but only row 2 is blue at column 6.
  dc->FrameRegion(region, Brush{BrushStyle::Solid, kBlue}, 2, 1);
  ExpectProbes(*dc, "frame",
               {{{2, 5}, kBlue},
                {{3, 5}, kBlue},
                {{4, 5}, kRed},
                {{6, 2}, kBlue},
                {{6, 3}, kRed},
                {{20, 6}, kBlue},
                {{20, 7}, kRed},
                {{29, 8}, kBlue},
                {{30, 8}, kWhite}});
  const auto before = dc->Pixels();
  dc->InvertRegion(region);
  ExpectProbes(*dc, "inverted", {{{5, 5}, Rgb(0, 255, 255)}, {{35, 35}, kWhite}});
  dc->InvertRegion(region);
  EXPECT_EQ(dc->Pixels(), before);
}

TEST(DeviceContextPixels, XorAndInvertDrawnTwiceRestore) {
  auto dc = DeviceContext::CreateRaster(48, 48);
  // The fixed seed gives the same picture on every run, so a failure can be repeated. Random
  // colours also show errors that a plain white surface could hide.
  std::mt19937 random(7);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) dc->SetPixel({x, y}, random() & 0xFFFFFF);
  }
  const auto before = dc->Pixels();
  // Each operation here is its own inverse on a pixel. With 12 on the surface and 200 in the pen,
  // xor gives 196 and then 12 again; the inverted xor gives 59 and then 12. A new operation added
  // here must have the same property.
  auto drawAll = [&] {
    dc->SetRasterMode(RasterMode::Xor);
    UsePen(*dc, PenStyle::Solid, 1, Rgb(200, 100, 50));
    UseBrush(*dc, Rgb(10, 20, 30));
    dc->Rectangle({3, 3, 30, 20});
    dc->Ellipse({10, 10, 40, 44});
    dc->MoveTo({0, 47});
    dc->LineTo({47, 0});
    UsePen(*dc, PenStyle::Dot, 1, kWhite);
    dc->Polyline({{1, 1}, {40, 5}, {20, 30}});
    dc->SetRasterMode(RasterMode::NotXor);
    UsePen(*dc, PenStyle::Solid, 2, Rgb(1, 2, 3));
    dc->RoundRect({5, 5, 45, 45}, 10, 10);
    dc->SetRasterMode(RasterMode::Invert);
    dc->Rectangle({20, 20, 30, 30});
    dc->DrawFocusRect({2, 2, 46, 46});
    dc->InvertRect({0, 0, 5, 48});
    dc->PatBlt({6, 6, 16, 16}, 0x5A0049);  // pattern xor destination
  };
  drawAll();
  // Without this check the test would also pass if nothing were drawn at all.
  EXPECT_NE(dc->Pixels(), before);
  drawAll();
  EXPECT_EQ(dc->Pixels(), before);
}

TEST(DeviceContextClip, SelectingReplacesAndMayWiden) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  // No clip and an empty clip differ: here there is no region, and the box is the whole device.
  EXPECT_FALSE(dc->ClipRegion());
  EXPECT_EQ(dc->ClipBox(), (Rect{0, 0, 40, 40}));
  dc->SelectClipRegion(Region(Rect{0, 0, 10, 10}));
  dc->IntersectClipRect({0, 0, 5, 5});
  EXPECT_EQ(dc->ClipBox(), (Rect{0, 0, 5, 5}));
  dc->FillSolidRect({0, 0, 40, 40}, kRed);
  ExpectProbes(*dc, "narrow", {{{4, 4}, kRed}, {{5, 5}, kWhite}});
  // Selecting replaces the clip instead of intersecting with it; otherwise the box would stay at
  // 5x5.
  dc->SelectClipRegion(Region(Rect{0, 0, 20, 20}));  // wider than before
  EXPECT_EQ(dc->ClipBox(), (Rect{0, 0, 20, 20}));
  dc->ExcludeClipRect({5, 5, 10, 10});
  dc->FillSolidRect({0, 0, 40, 40}, kBlue);
  ExpectProbes(*dc, "widened", {{{15, 15}, kBlue}, {{7, 7}, kWhite}, {{20, 20}, kWhite}});
  EXPECT_TRUE(dc->IsVisible({12, 12, 13, 13}));
  // This rectangle lies wholly inside the excluded square from 5 to 9, so no part of it can be
  // drawn.
  EXPECT_FALSE(dc->IsVisible({6, 6, 9, 9}));
  dc->SelectClipRegion(std::nullopt);
  EXPECT_FALSE(dc->ClipRegion());
  // The clip is kept in device pixels: moving the origin afterwards moves its logical view.
  dc->SelectClipRegion(Region(Rect{0, 0, 10, 10}));
  dc->SetWindowOrigin({5, 0});
  // A window origin of 5 makes logical x equal to device x plus 5, so device columns 0 to 9 are
  // now seen as 5 to 14.
  EXPECT_EQ(dc->ClipBox(), (Rect{5, 0, 15, 10}));
}

TEST(DeviceContextClip, HugeCoordinatesAreCutToTheDevice) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  dc->SelectClipRegion(Region(Rect{-9000000, -9000000, 9000000, 9000000}));
  dc->IntersectClipRect({5, 5, 15, 15});
  UseBrush(*dc, kRed);
  dc->Rectangle({-9000000, -9000000, 9000000, 9000000});
  ExpectProbes(*dc, "rectangle", {{{10, 10}, kRed}, {{4, 4}, kWhite}, {{15, 15}, kWhite}});
  dc->Ellipse({-9000000, -9000000, 9000000, 9000000});
  dc->Polygon({{-9000000, -9000000}, {9000000, -9000000}, {0, 9000000}});
  dc->MoveTo({-9000000, 10});
  dc->LineTo({9000000, 10});
  // The clip from 5 to 14 still holds: the line shows at column 10 but not at 20, and row 11 keeps
  // its red fill.
  ExpectProbes(*dc, "line", {{{10, 10}, kBlack}, {{10, 11}, kRed}, {{20, 10}, kWhite}});
  dc->SelectClipRegion(Region(Rect{-9000000, -9000000, 9000000, 9000000}));
  // The width of 4000000000 does not fit in a signed 32-bit integer, so the edges have to be cut
  // to the device before anything is computed from their distance.
  dc->FillSolidRect({-2000000000, -2000000000, 2000000000, 2000000000}, kGreen);
  ExpectProbes(*dc, "fill", {{{0, 0}, kGreen}, {{39, 39}, kGreen}});
}

TEST(DeviceContextState, SaveRestoreOriginsAndMirror) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  const int level = dc->Save();
  EXPECT_EQ(level, 1);
  dc->SelectPen(Pen{PenStyle::Dot, 1, kRed});
  dc->SetTextColour(kBlue);
  dc->SetViewportOrigin({10, 10});
  dc->SelectClipRegion(Region(Rect{0, 0, 5, 5}));
  EXPECT_EQ(dc->Save(), 2);
  dc->SetRasterMode(RasterMode::Xor);
  // Without a level only the latest save is undone: the Xor mode goes, while the origin set before
  // that save still maps (1, 2) to (11, 12).
  EXPECT_TRUE(dc->Restore());
  EXPECT_EQ(dc->GetRasterMode(), RasterMode::CopyPen);
  EXPECT_EQ(dc->LogicalToDevice({1, 2}), (Point{11, 12}));
  EXPECT_TRUE(dc->Restore(level));
  EXPECT_EQ(dc->CurrentPen(), Pen{});
  EXPECT_EQ(dc->TextColour(), kBlack);
  EXPECT_FALSE(dc->ClipRegion());
  // Going back to level 1 used up the last saved state, so there is nothing left to restore.
  EXPECT_FALSE(dc->Restore());

  // With a width of 40, device x is 39 less logical x, so the fill of logical columns 0 to 3 lands
  // on device columns 36 to 39.
  dc->SetLayoutRightToLeft(true, 40);
  EXPECT_EQ(dc->LogicalToDevice({0, 3}), (Point{39, 3}));
  EXPECT_EQ(dc->DeviceToLogical({39, 3}), (Point{0, 3}));
  dc->FillSolidRect({0, 0, 4, 2}, kRed);
  ExpectProbes(*dc, "mirrored", {{{0, 0}, kRed}, {{3, 1}, kRed}, {{4, 0}, kWhite}});
  // Mirroring is switched off so that the same pixels can be read at their device positions.
  dc->SetLayoutRightToLeft(false, 0);
  ExpectProbes(*dc, "device", {{{39, 0}, kRed}, {{36, 1}, kRed}, {{35, 0}, kWhite}});
}

TEST(DeviceContextBlit, RasterOperationsStretchKeysAndMasks) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  auto memory = dc->CreateCompatible(4, 4);
  EXPECT_EQ(memory->DpiX(), dc->DpiX());
  memory->FillSolidRect({0, 0, 4, 4}, kRed);
  // The source is now blue in its upper left 2x2 pixels and red elsewhere, which lets the later
  // checks tell copying, scaling and mirroring apart.
  memory->FillSolidRect({0, 0, 2, 2}, kBlue);

  dc->BitBlt({10, 10, 14, 14}, *memory, {0, 0});
  ExpectProbes(*dc, "copy", {{{10, 10}, kBlue}, {{12, 12}, kRed}, {{14, 14}, kWhite}});
  dc->BitBlt({10, 10, 14, 14}, *memory, {0, 0}, 0x660046);  // xor with itself gives black
  ExpectProbes(*dc, "xor", {{{10, 10}, kBlack}, {{13, 13}, kBlack}});

  // Doubling the size makes the blue corner cover columns and rows 0 to 3, so (4, 4) is the first
  // red pixel on the diagonal.
  dc->StretchBlt({0, 0, 8, 8}, *memory, {0, 0, 4, 4});
  ExpectProbes(*dc, "stretch", {{{3, 3}, kBlue}, {{4, 4}, kRed}, {{7, 0}, kRed}, {{8, 0}, kWhite}});
  // The source's left columns arrive on the right: blue fills columns 24 to 27 and red 20 to 23.
  dc->StretchBlt({20, 0, 28, 8}, *memory, {4, 0, 0, 4});  // a reversed source mirrors
  ExpectProbes(*dc, "mirror", {{{27, 0}, kBlue}, {{20, 0}, kRed}});

  dc->FillSolidRect({30, 30, 40, 40}, kGreen);
  // Source pixels in the key colour are left out, so the green beneath shows at (33, 33).
  dc->TransparentBlt({30, 30, 34, 34}, *memory, {0, 0, 4, 4}, kRed);
  ExpectProbes(*dc, "keyed", {{{30, 30}, kBlue}, {{33, 33}, kGreen}});

  // A 3x2 mask: row 0 is 101, row 1 is 010.
  dc->PaintMask({0, 20}, 3, 2, {0b10100000, 0b01000000}, kRed);
  ExpectProbes(*dc, "mask", {{{0, 20}, kRed}, {{1, 20}, kWhite}, {{2, 20}, kRed}, {{1, 21}, kRed}});
  // Each row starts on a new byte, so two rows need two bytes and one is not enough.
  dc->PaintMask({5, 20}, 3, 2, {0xFF}, kRed);  // too short: ignored
  ExpectProbes(*dc, "short mask", {{{5, 20}, kWhite}});

  // The source may be the destination itself.
  dc->BitBlt({1, 30, 9, 38}, *dc, {0, 0});
  // The copy shifts by (1, 30), so (4, 33) comes from the blue (3, 3) and (5, 34) from the red (4,
  // 4).
  ExpectProbes(*dc, "self", {{{4, 33}, kBlue}, {{5, 34}, kRed}});

  UseBrush(*dc, kGreen);
  dc->PatBlt({0, 39, 40, 40}, 0xF00021);
  dc->PatBlt({0, 38, 40, 39}, 0x000042);  // blackness
  ExpectProbes(*dc, "patblt", {{{20, 39}, kGreen}, {{20, 38}, kBlack}});
}

TEST(DeviceContextLayer, CompositesAtItsOpacityAndBlurs) {
  auto dc = DeviceContext::CreateRaster(40, 40);
  dc->BeginLayer(128);
  dc->FillSolidRect({0, 0, 20, 20}, kBlack);
  EXPECT_EQ(dc->GetPixel({5, 5}), kBlack);  // drawing lands on the layer first
  dc->EndLayer();
  const Colour half = dc->GetPixel({5, 5});
  // Black at 128 of 255 over white leaves 255 - 128 = 127; the tolerance allows for rounding.
  EXPECT_NEAR(RedOf(half), 127, 2);
  EXPECT_EQ(dc->GetPixel({25, 25}), kWhite);

  dc->BeginLayer(255, 3);
  dc->FillSolidRect({20, 0, 40, 40}, kBlack);
  dc->EndLayer();
  EXPECT_EQ(dc->GetPixel({35, 20}), kBlack);
  // Column 20 is the first of the black area, so the blur mixes it with the white beside it, while
  // column 35 is far enough inside to stay black.
  const int edge = RedOf(dc->GetPixel({20, 20}));
  EXPECT_GT(edge, 40);
  EXPECT_LT(edge, 220);
}

TEST(DeviceContextTargets, RecorderKeepsEveryDrawingCall) {
  auto dc = DeviceContext::CreateRecorder();
  EXPECT_EQ(dc->Target(), TargetKind::Recorder);
  dc->Rectangle({0, 1, 10, 11});
  dc->MoveTo({1, 2});
  dc->LineTo({3, 4});
  dc->Polygon({{0, 0}, {5, 0}, {5, 5}});
  EXPECT_EQ(dc->GetPixel({0, 0}), kNoColour);
  EXPECT_TRUE(dc->Pixels().empty());
  const auto& calls = dc->Recorded();
  // Reading pixels is not recorded, so only the four drawing calls count, MoveTo among them. The
  // assertion also guards the indexing below.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].name, "Rectangle");
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"0", "1", "10", "11"}));
  EXPECT_EQ(calls[2].name, "LineTo");
  EXPECT_EQ(calls[3].arguments.back(), "alternate");

  // Zero, negative and very large sizes still give a context, never a null pointer. It has no
  // pixels, and drawing on it does nothing. 40000x10 is few pixels but has one very long side;
  // 30000x30000 would be 900 million pixels.
  for (Size refused : {Size{0, 10}, Size{-5, 10}, Size{40000, 10}, Size{30000, 30000}}) {
    auto none = DeviceContext::CreateRaster(refused.cx, refused.cy);
    EXPECT_EQ(none->DeviceSize(), (Size{0, 0}));
    none->FillSolidRect({0, 0, 10, 10}, kRed);
    EXPECT_EQ(none->GetPixel({0, 0}), kNoColour);
    EXPECT_TRUE(none->Pixels().empty());
  }

  // A PNG is written beside its name and renamed; an unwritable place leaves nothing.
  auto raster = DeviceContext::CreateRaster(3, 2);
  raster->SetPixel({2, 1}, kRed);
  char folder[] = "/tmp/rp-png-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string png = std::string(folder) + "/out.png";
  EXPECT_TRUE(raster->WritePng(png));
  EXPECT_FALSE(raster->WritePng(std::string(folder) + "/missing/out.png"));
  EXPECT_FALSE(dc->WritePng(png));  // a recorder has no pixels
  auto back = Picture::LoadFile(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PixelAt(0, {2, 1}), kRed);
  // Exactly one entry, the finished picture, may remain: neither the successful write nor the
  // failed ones leave a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);

  // A measuring context accepts drawing calls but keeps no record of them, and reports the
  // resolution it was created with.
  auto measure = DeviceContext::CreateMeasure(300);
  measure->Rectangle({0, 0, 10, 10});
  EXPECT_TRUE(measure->Recorded().empty());
  EXPECT_EQ(measure->DpiY(), 300);
}

}  // namespace
}  // namespace rp::platform
