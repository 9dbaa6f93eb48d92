#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/paged_target.h"
#include "platform/draw/picture.h"
#include "platform/text/font.h"

namespace rp::platform {
namespace {

namespace dt = draw_text;

std::shared_ptr<const Font> Arial(int height = -13) {
  return Font::Create({.face = u"Arial", .height = height});
}

// The bounds of the pixels that are not white, and the pixel at a point, of a raster context.
Rect Ink(const DeviceContext& dc) {
  const auto pixels = dc.Pixels();
  const Size size = dc.DeviceSize();
  Rect ink{};
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      if (pixels[static_cast<std::size_t>(y) * size.cx + x] != 0xFFFFFF) {
        ink = ink.Union({x, y, x + 1, y + 1});
      }
    }
  }
  return ink;
}

std::uint32_t PixelAt(const DeviceContext& dc, Point p) {
  return dc.Pixels()[static_cast<std::size_t>(p.y) * dc.DeviceSize().cx + p.x];
}

std::unique_ptr<DeviceContext> Raster(int width, int height, int fontHeight = -13) {
  auto dc = DeviceContext::CreateRaster(width, height);
  dc->SelectFont(Arial(fontHeight));
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  return dc;
}

TEST(DeviceContextText, MeasuresAndDrawsThroughOneLineBreaker) {
  auto dc = Raster(300, 300);
  const std::u16string text = u"A report cell that wraps over several lines\r\nand has a second paragraph.";
  Rect measured{20, 20, 120, 20};
  const int height = dc->DrawText(text, measured, dt::kWordBreak | dt::kCalcRect);
  EXPECT_EQ(measured.Height(), height);
  EXPECT_GT(height, 3 * dc->GetTextMetrics().height);
  EXPECT_EQ(Ink(*dc), Rect{});  // measuring draws nothing

  Rect box{20, 20, 120, 280};
  EXPECT_EQ(dc->DrawText(text, box, dt::kWordBreak), height);
  const Rect ink = Ink(*dc);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 20 + height);
  EXPECT_LE(ink.right, measured.right + 1);
}

// A cell's plain one-line text is laid out and drawn on a shorter way than text that needs the line breaker's
// work: each pair shows the same line, the first through the breaker (a doubled prefix or a closing line break),
// the second plain, and the two must leave the same pixels, aligned, clipped, spaced or cut by an ellipsis alike.
TEST(DeviceContextText, APlainLineDrawsAsTheLineBreakerLaysItOut) {
  struct Pair {
    const char* name;
    std::u16string broken;
    std::u16string plain;
    unsigned flags;
    Rect box;
    int characterExtra = 0;
  };
  const unsigned cell = dt::kSingleLine | dt::kVCenter;
  const Pair pairs[] = {
      {"left", u"Region &&A", u"Region &A", cell, {10, 10, 190, 40}},
      {"right", u"1,234&&50", u"1,234&50", cell | dt::kRight, {10, 10, 190, 40}},
      {"centred", u"R&&D", u"R&D", cell | dt::kCenter, {10, 10, 190, 40}},
      {"clipped to a narrow box", u"A long customer &&name", u"A long customer &name", cell, {10, 10, 60, 40}},
      {"right-aligned past the left edge",
       u"Widest &&value of all",
       u"Widest &value of all",
       cell | dt::kRight,
       {100, 10, 150, 40}},
      {"with space between characters", u"x &&y", u"x &y", cell, {10, 10, 190, 40}, 3},
      {"an ellipsis left unused", u"ab&&c", u"ab&c", cell | dt::kEndEllipsis, {10, 10, 190, 40}},
      {"a paragraph's closing line break", u"Product 17\r\n", u"Product 17", dt::kVCenter, {10, 10, 190, 40}},
  };
  for (const Pair& pair : pairs) {
    std::vector<std::uint32_t> pixels[2];
    int heights[2] = {};
    for (int way = 0; way < 2; ++way) {
      auto dc = Raster(200, 50);
      dc->SetTextCharacterExtra(pair.characterExtra);
      Rect box = pair.box;
      heights[way] = way == 0 ? dc->DrawText(pair.broken, box, pair.flags)
                              : dc->DrawText(pair.plain, box, pair.flags | dt::kNoPrefix);
      const auto drawn = dc->Pixels();
      pixels[way].assign(drawn.begin(), drawn.end());
    }
    EXPECT_NE(pixels[1], std::vector<std::uint32_t>(pixels[1].size(), 0xFFFFFF)) << pair.name;
    EXPECT_EQ(pixels[0], pixels[1]) << pair.name;
    EXPECT_EQ(heights[0], heights[1]) << pair.name;
  }
}

TEST(DeviceContextText, HonoursColoursOriginsAndTheClip) {
  auto dc = Raster(200, 80, -20);
  dc->SetTextColour(Rgb(0, 0, 255));
  dc->SetBackgroundMode(BackgroundMode::Opaque);
  dc->SetBackgroundColour(Rgb(0, 255, 0));
  dc->SetViewportOrigin({50, 10});
  dc->TextOut({0, 0}, u"Ink");
  const Size extent = dc->GetTextExtent(u"Ink");
  EXPECT_EQ(Ink(*dc), (Rect{50, 10, 50 + extent.cx, 10 + extent.cy}));
  EXPECT_EQ(PixelAt(*dc, {51, 11}), 0x00FF00u);  // the cell is filled with the background colour
  bool blue = false;
  for (std::uint32_t pixel : dc->Pixels()) {
    blue = blue || pixel == 0x0000FFu;
  }
  EXPECT_TRUE(blue);

  auto clipped = Raster(200, 80, -20);
  clipped->IntersectClipRect({0, 0, 30, 80});
  clipped->TextOut({10, 10}, u"Clipped by the context");
  EXPECT_LE(Ink(*clipped).right, 30);
}

TEST(DeviceContextText, UpdatesTheCurrentPositionAndAddsCharacterExtra) {
  auto dc = Raster(400, 60);
  const int plain = dc->GetTextExtent(u"abc").cx;
  dc->SetTextCharacterExtra(4);
  EXPECT_EQ(dc->GetTextExtent(u"abc").cx, plain + 12);
  dc->SetTextAlign(text_align::kUpdateCurrentPosition);
  dc->MoveTo({10, 10});
  dc->TextOut({300, 300}, u"abc");  // the point is ignored
  EXPECT_EQ(dc->CurrentPosition(), (Point{10 + plain + 12, 10}));
  dc->TextOut({}, u"abc");
  EXPECT_EQ(dc->CurrentPosition().x, 10 + 2 * (plain + 12));
  EXPECT_LT(Ink(*dc).right, 10 + 2 * (plain + 12) + 1);
}

TEST(DeviceContextText, AMirroredContextLaysTextOutFromTheRight) {
  auto dc = Raster(200, 40);
  dc->SetLayoutRightToLeft(true, 200);
  dc->TextOut({10, 5}, u"Mirrored");
  const Rect ink = Ink(*dc);
  const int width = dc->GetTextExtent(u"Mirrored").cx;
  EXPECT_LE(ink.right, 190);  // logical x 10 is device pixel 189, and the text runs leftward from it
  EXPECT_GE(ink.left, 190 - width - 1);

  auto cell = Raster(200, 40);
  cell->SetLayoutRightToLeft(true, 200);
  Rect box{0, 0, 60, 20};
  cell->DrawText(u"cell", box, dt::kSingleLine);  // logical pixels 0..59 are device pixels 140..199
  const Rect cellInk = Ink(*cell);
  EXPECT_GE(cellInk.left, 140);
  EXPECT_GT(cellInk.right, 190);  // aligned to the logical left, which is the device's right
}

TEST(DeviceContextText, RotatesWithTheFontOrOnRequest) {
  auto byFont = Raster(200, 200);
  byFont->SelectFont(Font::Create({.face = u"Arial", .height = -16, .escapement = 900}));
  byFont->TextOut({100, 150}, u"Rotated text");
  auto byCall = Raster(200, 200, -16);
  byCall->TextOutRotated({100, 150}, u"Rotated text", 900);
  for (const DeviceContext* dc : {byFont.get(), byCall.get()}) {
    const Rect ink = Ink(*dc);
    EXPECT_GT(ink.Height(), 3 * ink.Width());
    EXPECT_LE(ink.bottom, 151);
  }
}

TEST(DeviceContextText, PreviewBreaksLikeThePrinter) {
  const std::u16string text =
      u"Print preview lays the text out at printer resolution and paints it at screen resolution, so that the "
      u"lines break where the printed page breaks them.";
  // Ten points: 13 pixels on the screen, 42 dots on the printer; the two do not scale exactly.
  auto printer = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  printer->SelectFont(Arial(-42));
  auto screen = Raster(300, 400);
  auto height = [&text](DeviceContext& dc, int width, const DeviceContext* layout) {
    Rect box{0, 0, width, 0};
    return dc.DrawText(text, box, dt::kWordBreak | dt::kCalcRect, layout);
  };
  int differing = 0;
  for (int width = 100; width <= 250; width += 3) {
    const int printerLines = height(*printer, width * 300 / 96, nullptr) / printer->GetTextMetrics().height;
    differing += height(*screen, width, nullptr) / screen->GetTextMetrics().height != printerLines;
    // The screen makes the printer's lines, spaced as the printer spaces them: as high as the printed text.
    const double printed = printerLines * printer->GetTextMetrics().height * 96.0 / 300;
    EXPECT_NEAR(height(*screen, width, printer.get()), printed, 1.0) << width;
    Rect drawn{0, 0, width, 400};
    EXPECT_NEAR(screen->DrawText(text, drawn, dt::kWordBreak, printer.get()), printed, 1.0) << width;
  }
  EXPECT_GT(differing, 0);  // the screen alone would break some of them elsewhere
}

TEST(DeviceContextText, TheRecorderKeepsTextCalls) {
  auto dc = DeviceContext::CreateRecorder();
  dc->TextOut({1, 2}, u"x");
  Rect box{0, 0, 50, 20};
  dc->DrawText(u"cell", box, dt::kSingleLine);
  dc->DrawText(u"measured only", box, dt::kCalcRect);
  ASSERT_EQ(dc->Recorded().size(), 2u);
  EXPECT_EQ(dc->Recorded()[0].name, "ExtTextOut");
  EXPECT_EQ(dc->Recorded()[0].arguments.back(), "x");
  EXPECT_EQ(dc->Recorded()[1].name, "DrawText");
  EXPECT_EQ(dc->Recorded()[1].arguments.back(), "cell");
}

TEST(DeviceContextText, PdfTextComesBackThroughPdftotext) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext is not installed";
  }
  const auto dir = std::filesystem::temp_directory_path() / ("rp_dc_text_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string pdf = (dir / "report.pdf").string();
  auto dc = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  ASSERT_GT(dc->StartDocument(u"report", pdf), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->SelectFont(Font::Create({.face = u"Times New Roman", .height = -50}));
  Rect box{300, 300, 2200, 1000};
  dc->DrawText(u"Quarterly totals &by region\nNorth 1,234.50", box, dt::kWordBreak);
  dc->TextOut({300, 1200}, u"Grand total: 9,876.00");
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->EndDocument(), 0);

  const std::string txt = (dir / "report.txt").string();
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
  std::stringstream read;
  read << std::ifstream(txt).rdbuf();
  EXPECT_NE(read.str().find("Quarterly totals by region"), std::string::npos) << read.str();
  EXPECT_NE(read.str().find("North 1,234.50"), std::string::npos);
  EXPECT_NE(read.str().find("Grand total: 9,876.00"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Text on a page takes its place among the rest of the drawing, in the order drawn, under the clip and in the layer
// it was drawn in, on its own page: each row of the table draws on a band of its own, read back from the pixels.
TEST(DeviceContextText, PageTextKeepsItsPlaceAmongTheDrawing) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftoppm is not installed";
  }
  const auto dir = std::filesystem::temp_directory_path() / ("rp_dc_page_text_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string pdf = (dir / "page.pdf").string();
  constexpr int kBand = 400;  // device pixels at 300 dpi; the page is read back at 30 dpi
  struct Case {
    const char* name;
    std::function<void(DeviceContext&, int top)> draw;
    Rect inked;   // the band's part where ink must be (device pixels from the band's top)
    Rect clear;   // and where none may be
    int darkest;  // the darkest red of the inked part, within 40
  };
  const auto text = [](DeviceContext& dc, int x, int top, Colour colour) {
    dc.SetTextColour(colour);
    dc.TextOut({x, top + 20}, u"HHHHHH");
  };
  const std::vector<Case> cases{
      {"a fill drawn after the text covers it",
       [&](DeviceContext& dc, int top) {
         text(dc, 200, top, Rgb(0, 0, 0));
         dc.FillSolidRect({100, top, 900, top + kBand}, Rgb(255, 255, 255));
       },
       {1000, 60, 1300, 300},
       {100, 0, 900, kBand},
       0},
      {"text drawn after a fill stands on it",
       [&](DeviceContext& dc, int top) {
         dc.FillSolidRect({100, top, 2400, top + kBand}, Rgb(255, 0, 0));
         text(dc, 200, top, Rgb(0, 0, 255));
       },
       {200, 60, 1300, 300},
       {0, 0, 0, 0},
       0},
      {"text of another colour keeps its own",
       [&](DeviceContext& dc, int top) {
         text(dc, 200, top, Rgb(128, 128, 128));
         dc.SetTextColour(Rgb(0, 0, 0));
         dc.TextOut({1400, top + 20}, u"H");
       },
       {200, 60, 1100, 300},
       {1700, 0, 2500, kBand},
       128},
      {"a clip set after the text leaves it whole",
       [&](DeviceContext& dc, int top) {
         text(dc, 200, top, Rgb(0, 0, 0));
         dc.IntersectClipRect({0, 0, 700, 3300});
         dc.TextOut({1600, top + 20}, u"HHHH");
         dc.SelectClipRegion(std::nullopt);
       },
       {900, 60, 1300, 300},
       {1600, 0, 2500, kBand},
       0},
      {"text in a layer is composited with the layer",
       [&](DeviceContext& dc, int top) {
         dc.BeginLayer(128);
         text(dc, 200, top, Rgb(0, 0, 0));
         dc.EndLayer();
       },
       {200, 60, 1300, 300},
       {1700, 0, 2500, kBand},
       128},
  };

  auto dc = CreatePagedContext(PagedFormat::Pdf, 300, 300, {2550, 3300});
  ASSERT_GT(dc->StartDocument(u"page", pdf), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->SelectFont(Font::Create({.face = u"Arial", .height = -300}));
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].draw(*dc, static_cast<int>(i) * kBand);
  const int lastTop = static_cast<int>(cases.size()) * kBand;
  text(*dc, 200, lastTop, Rgb(0, 0, 0));  // ends with its page
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->StartPage(), 0);
  ASSERT_GT(dc->EndDocument(), 0);
  ASSERT_EQ(std::system(("pdftoppm -r 30 -png '" + pdf + "' '" + (dir / "page").string() + "'").c_str()), 0);
  const auto first = Picture::LoadFile((dir / "page-1.png").string());
  const auto second = Picture::LoadFile((dir / "page-2.png").string());
  ASSERT_TRUE(first && second);

  // The darkest red and the count of pixels that are not white in a part of a page, in device pixels.
  const auto read = [](const Picture& page, const Rect& part) {
    int darkest = 255, inked = 0;
    for (int y = part.top / 10; y < part.bottom / 10; ++y) {
      for (int x = part.left / 10; x < part.right / 10; ++x) {
        const Colour c = page.PixelAt(0, {x, y});
        if (c != Rgb(255, 255, 255)) ++inked;
        darkest = std::min(darkest, RedOf(c));
      }
    }
    return std::pair{darkest, inked};
  };
  const auto at = [](const Rect& r, int top) { return Rect{r.left, r.top + top, r.right, r.bottom + top}; };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const int top = static_cast<int>(i) * kBand;
    const auto [darkest, inked] = read(*first, at(c.inked, top));
    EXPECT_GT(inked, 0) << c.name;
    EXPECT_NEAR(darkest, c.darkest, 40) << c.name;
    EXPECT_EQ(read(*first, at(c.clear, top)).second, 0) << c.name;
  }
  EXPECT_GT(read(*first, {200, lastTop + 60, 1300, lastTop + 300}).second, 0);
  EXPECT_EQ(read(*second, {0, 0, 2550, 3300}).second, 0) << "the first page's text stays on it";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rp::platform
