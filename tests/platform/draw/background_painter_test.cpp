#include "platform/draw/background_painter.h"

#include <gtest/gtest.h>

namespace rp::platform {
namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

int Grey(const DeviceContext& dc, Point p) {
  return RedOf(dc.GetPixel(p));
}

TEST(BackgroundPainter, GradientModesRunTheirWay) {
  const struct {
    int mode;
    Point dark, middle, light;
  } cases[] = {
      {1, {0, 50}, {50, 50}, {100, 50}},  // left to right
      {2, {50, 0}, {50, 50}, {50, 100}},  // top to bottom
      {3, {0, 0}, {50, 50}, {100, 100}},  // top-left to bottom-right
      {4, {0, 100}, {50, 50}, {100, 0}},  // bottom-left to top-right
      {5, {50, 50}, {80, 50}, {0, 0}},    // the gradient colour at the centre
  };
  for (const auto& c : cases) {
    auto dc = DeviceContext::CreateRaster(101, 101);
    BackgroundDescriptor b;
    b.brushMode = c.mode;
    b.colour = c.mode == 5 ? kWhite : kBlack;
    b.gradientColour = c.mode == 5 ? kBlack : kWhite;
    EXPECT_TRUE(BackgroundNeedsPainter(b));
    PaintBackground(*dc, b, {0, 0, 101, 101}, 1, 1);
    EXPECT_LT(Grey(*dc, c.dark), 10) << c.mode;
    EXPECT_GT(Grey(*dc, c.light), 245) << c.mode;
    const int middle = Grey(*dc, c.middle);
    EXPECT_GT(middle, 60) << c.mode;
    EXPECT_LT(middle, 200) << c.mode;
  }
}

TEST(BackgroundPainter, RepetitionFocusTransparencyAndOutline) {
  auto dc = DeviceContext::CreateRaster(100, 40);
  BackgroundDescriptor b;
  b.brushMode = 1;
  b.colour = kBlack;
  b.gradientColour = kWhite;
  b.gradientRepetitionMode = 1;
  b.gradientRepetitionCount = 2;
  PaintBackground(*dc, b, {0, 0, 100, 10}, 1, 1);
  EXPECT_GT(Grey(*dc, {48, 5}), 230);  // the end of the first ramp
  EXPECT_LT(Grey(*dc, {51, 5}), 20);   // the second begins dark again

  b.gradientRepetitionMode = 0;
  b.gradientFocus = 50;
  PaintBackground(*dc, b, {0, 10, 100, 20}, 1, 1);
  EXPECT_GT(Grey(*dc, {50, 15}), 240);
  EXPECT_LT(Grey(*dc, {1, 15}), 15);
  EXPECT_LT(Grey(*dc, {98, 15}), 15);

  BackgroundDescriptor solid;
  solid.colour = kBlack;
  solid.transparency = 50;
  EXPECT_TRUE(BackgroundNeedsPainter(solid));
  PaintBackground(*dc, solid, {0, 20, 40, 40}, 1, 1, {0, 0, 1});  // within the ellipse only
  EXPECT_NEAR(Grey(*dc, {20, 30}), 128, 2);
  EXPECT_EQ(dc->GetPixel({0, 20}), kWhite);

  solid.transparency = 0;
  EXPECT_FALSE(BackgroundNeedsPainter(solid));
  dc->SelectClipRegion(Region(Rect{60, 20, 70, 40}));
  PaintBackground(*dc, solid, {50, 20, 100, 40}, 1, 1);
  EXPECT_EQ(dc->GetPixel({65, 30}), kBlack);
  EXPECT_EQ(dc->GetPixel({75, 30}), kWhite);  // the clip holds
}

TEST(BackgroundPainter, PicturesByMode) {
  // A 2x2 picture: red, green / blue, black, drawn as PNG by a raster context.
  auto source = DeviceContext::CreateRaster(2, 2);
  source->SetPixel({0, 0}, Rgb(255, 0, 0));
  source->SetPixel({1, 0}, Rgb(0, 255, 0));
  source->SetPixel({0, 1}, Rgb(0, 0, 255));
  source->SetPixel({1, 1}, kBlack);
  char folder[] = "/tmp/rp-background-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/tile.png";
  ASSERT_TRUE(source->WritePng(path));
  auto picture = Picture::LoadFile(path);
  std::remove(path.c_str());
  ::rmdir(folder);
  ASSERT_TRUE(picture);

  BackgroundDescriptor b;
  b.brushMode = 6;
  b.pictureFile = u"tile.png";
  EXPECT_TRUE(BackgroundNeedsPainter(b));
  const struct {
    int mode;
    Point at;
    Colour expected;
  } cases[] = {
      {0, {3, 3}, Rgb(255, 0, 0)},  // stretched: each source pixel is 10x10, smoothed between
      {0, {16, 16}, kBlack},       {0, {0, 19}, Rgb(0, 0, 255)},  // edges are not faded
      {1, {2, 0}, Rgb(255, 0, 0)},                                // tiled at natural size: repeats every 2 pixels
      {1, {3, 1}, kBlack},         {3, {5, 5}, kWhite},           // natural size at the corner: beyond it nothing
      {2, {10, 10}, kBlack},                                      // centred: the 2x2 picture sits at 9..10
      {2, {9, 9}, Rgb(255, 0, 0)},
  };
  for (const auto& c : cases) {
    auto dc = DeviceContext::CreateRaster(20, 20);
    b.pictureMode = c.mode;
    PaintBackground(*dc, b, {0, 0, 20, 20}, 1, 1, {}, picture.get());
    EXPECT_EQ(dc->GetPixel(c.at), c.expected) << "mode " << c.mode;
  }
  auto dc = DeviceContext::CreateRaster(20, 20);
  PaintBackground(*dc, b, {0, 0, 20, 20}, 1, 1, {}, nullptr);  // no picture loaded: nothing painted
  EXPECT_EQ(dc->GetPixel({5, 5}), kWhite);
  b.pictureMode = 0;
  b.pictureBlur = 4;
  PaintBackground(*dc, b, {0, 0, 20, 20}, 1, 1, {}, picture.get());
  const Colour blurred = dc->GetPixel({10, 10});
  EXPECT_GT(RedOf(blurred) + GreenOf(blurred) + BlueOf(blurred), 100);  // the four colours run together
  EXPECT_LT(RedOf(blurred), 200);
}

}  // namespace
}  // namespace rp::platform
