// Painter elements and their shapes: the geometry each element makes, its keys, drawing on raster and recorder
// targets, and the text of a value drawn line by line.

#include "engine/graph/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/graph/graph.h"
#include "engine/graph/projection.h"
#include "engine/graph/value.h"
#include "engine/graph/value_text.h"

namespace rp {
namespace {

using platform::Point;

// Red is the low byte. Each colour fills a different channel, so a pixel shows which of the
// graph's three colours painted it.
constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A graph model object of its own colours, and a painter context drawing into a recorder.
class Elements : public ::testing::Test {
 protected:
  // Red becomes the foreground, green the background and blue the third colour. Reference and
  // target are the same recorder; tests that look at pixels point both at a raster instead.
  void SetUp() override {
    graph.SetOwnDisplayAttributes(kRed, kGreen, kBlue, 0);
    context.referenceDc = context.targetDc = recorder.get();
  }
  // The graph itself is the model object, so elements take the colours set above. An empty key
  // means the shape has no place in the order.
  BGRElementTag Tag(BGROrderKey key = std::nullopt, bool hidden = false) {
    return BGRElementTag{&graph, 2, 2, nullptr, 0, hidden, key};
  }
  // The keys come in the order of Shapes(), not sorted, so the expected lists below also fix the
  // order in which an element makes its shapes.
  static std::vector<BGROrderKey> Keys(const BGRElement& element) {
    std::vector<BGROrderKey> keys;
    for (const BGRShape* shape : element.Shapes()) keys.push_back(shape->OrderKey());
    return keys;
  }
  // The cast is to a reference, so a shape of another kind throws std::bad_cast and fails the test
  // instead of being misread.
  static const BGRPoints& PointsOf(const BGRShape* shape) {
    return dynamic_cast<const BGRPolygonShape&>(*shape).points;
  }

  // The context holds plain pointers to the graph and the recorder. Being declared last, it is
  // destroyed before both.
  BGRGraph graph{nullptr, 0, 400, 300};
  std::unique_ptr<platform::DeviceContext> recorder = platform::DeviceContext::CreateRecorder();
  BGRPainterContext context{&graph};
};

TEST_F(Elements, ABarWithThreeDimensionalObjectsRisesByHalfTheDiagonalOfItsDepth) {
  // 20 wide, depth taken from the width: o = trunc(sqrt(200)) / 2 = 7.
  for (const BGRFamily family : {BGRFamily::Column, BGRFamily::Bar}) {
    graph.family = family;
    auto& bar = context.Make<BGRBarElement>(Tag(5), 10, 50, 20, 40, 0, 0, true);
    ASSERT_EQ(bar.Draw(false), 0);
    ASSERT_EQ(bar.Shapes().size(), 3u);
    // Front, top and side follow in that order, each closed by its first point. The front runs
    // from 50 to 50 + 40 = 90; the depth of 7 moves a corner right and up, so (10, 50) becomes
    // (17, 43).
    EXPECT_EQ(PointsOf(bar.Shapes()[0]), (BGRPoints{{10, 50}, {30, 50}, {30, 90}, {10, 90}, {10, 50}}));
    EXPECT_EQ(PointsOf(bar.Shapes()[1]), (BGRPoints{{10, 50}, {17, 43}, {37, 43}, {30, 50}, {10, 50}}));
    EXPECT_EQ(PointsOf(bar.Shapes()[2]), (BGRPoints{{30, 50}, {37, 43}, {37, 83}, {30, 90}, {30, 50}}));
    EXPECT_EQ(bar.Shapes()[2]->Which(), 2) << "the side is shaded";
    // Bars draw their side over their top, the other families the top over the side.
    const bool barFamily = family == BGRFamily::Bar;
    // The front keeps the tag's key 5, and the higher of the other two is drawn later. A column
    // therefore has its side at 6 and top at 7, a bar the reverse.
    EXPECT_EQ(Keys(bar), (std::vector<BGROrderKey>{5, barFamily ? 6 : 7, barFamily ? 7 : 6}))
        << static_cast<int>(family);
  }
  // Without three-dimensional objects only the front is made, and a tag without a key leaves it
  // without one.
  auto& flat = context.Make<BGRBarElement>(Tag(), 0, 0, 5, 5, 0, 1, false);
  flat.Draw(false);
  EXPECT_EQ(Keys(flat), (std::vector<BGROrderKey>{std::nullopt}));
}

TEST_F(Elements, PieSlicesMakeOneArcPointPerFivePixels) {
  // A quarter at radius 100: trunc(1.5708 * 100 * 0.2 + 0.5) = 31 arc points, the centre and the first again.
  auto& quarter = context.Make<BGRPieSliceElement>(Tag(), 200, 150, 100, std::numbers::pi / 2, 0.0);
  ASSERT_EQ(quarter.Draw(false), 0);
  const BGRPoints& points = PointsOf(quarter.Shapes().at(0));
  ASSERT_EQ(points.size(), 33u);
  // Both ends of the arc lie 99 from the centre, not 100: 200 - 99 = 101 here and 150 - 99 = 51 at
  // the other end.
  EXPECT_EQ(points[0], (Point{101, 150}));   // start angle 0: left of the centre
  EXPECT_EQ(points[30], (Point{200, 51}));   // end angle: above it
  EXPECT_EQ(points[31], (Point{200, 150}));  // the centre
  EXPECT_EQ(points[32], points[0]);
  // Too small for one arc point: no shape, so neither drawn nor hit.
  auto& sliver = context.Make<BGRPieSliceElement>(Tag(), 200, 150, 2, 0.5, 0.0);
  EXPECT_EQ(sliver.Draw(false), -1);
  EXPECT_TRUE(sliver.Shapes().empty());
}

TEST_F(Elements, BoxFacesTakeTheirKeyOffsetsUnlessTheBoxHasNoKey) {
  auto& keyed = context.Make<BGRBar3DElement>(Tag(10), 0, 100, 0, 20, 50, 10);
  keyed.Draw(false);
  // The compound, then front, back, left, right, top, bottom.
  EXPECT_EQ(Keys(keyed), (std::vector<BGROrderKey>{std::nullopt, 10, 15, 13, 12, 11, 14}));
  auto& unkeyed = context.Make<BGRBar3DElement>(Tag(), 0, 100, 0, 20, 50, 10);
  unkeyed.Draw(false);
  // An absent key must stay absent on all seven shapes; adding an offset to it as if it were 0
  // would give the faces an order.
  EXPECT_EQ(Keys(unkeyed), std::vector<BGROrderKey>(7, std::nullopt));
  const auto& compound = dynamic_cast<const BGRCompoundShape&>(*unkeyed.Shapes()[0]);
  EXPECT_EQ(compound.members.size(), 6u);
  // Six faces of four sides make 24 sides, but neighbours share them, so the compound holds each
  // of the 12 edges once.
  EXPECT_EQ(compound.edges.size(), 12u);
  // Every face's outline has its four corners and the first again.
  for (std::size_t i = 1; i < unkeyed.Shapes().size(); ++i) {
    EXPECT_EQ(dynamic_cast<const BGRFacetedShape&>(*unkeyed.Shapes()[i]).Outline().size(), 5u) << i;
  }
}

TEST_F(Elements, SeenFromAboveABoxShowsItsFrontAndTopAndCullsItsBackAndBottom) {
  auto projection = std::make_unique<BGRViewProjection>();
  BGRView view;
  view.bodyWidth = 400, view.bodyHeight = 300, view.depthPixels = 100, view.centreX = 200, view.centreY = 150;
  view.elevation = 20, view.rotation = -20, view.perspective = 0;
  // The view is set up before the context takes ownership of the projection, and the context must
  // have it before Flush, which builds the faces and decides which of them are listed.
  projection->SetUp(view);
  context.projection = std::move(projection);
  auto& box = context.Make<BGRBar3DElement>(Tag(), 150, 200, 0, 40, 80, 40);
  context.Flush(BGRPaintState::Build);
  std::vector<bool> listed;
  for (std::size_t i = 1; i < box.Shapes().size(); ++i) {
    const BGRShape* face = box.Shapes()[i];
    // A face turned away remains in Shapes() but is missing from the depth list. The loop skips
    // the compound at index 0, so listed[0] is Shapes()[1], the front.
    listed.push_back(std::find(context.DepthList().begin(), context.DepthList().end(), face) !=
                     context.DepthList().end());
  }
  // front, back, left, right, top, bottom: one side shows, the other faces away.
  EXPECT_TRUE(listed[0]);
  EXPECT_FALSE(listed[1]);
  EXPECT_TRUE(listed[4]);
  EXPECT_FALSE(listed[5]);
  // Only one of left and right may show. The test does not say which, as that depends on the sign
  // of the rotation.
  EXPECT_NE(listed[2], listed[3]);
}

TEST_F(Elements, SeenFromAboveAPieWedgeShowsItsFaceAndOnlyTheRimOfItsUpperHalf) {
  auto projection = std::make_unique<BGRViewProjection>();
  BGRView view;
  view.bodyWidth = 400, view.bodyHeight = 300, view.depthPixels = 40, view.centreX = 200, view.centreY = 150;
  // Without rotation only the elevation tilts the pie, so which rim pieces face the viewer depends
  // on whether they lie in the upper or the lower half.
  view.elevation = 20, view.rotation = 0, view.perspective = 0, view.notPie = false;
  projection->SetUp(view);
  context.projection = std::move(projection);
  constexpr double kPi = std::numbers::pi;
  // Angle 0 points left, a quarter turn up: the first wedge is the upper half, the second the lower.
  auto& upper = context.Make<BGRPieSlice3DElement>(Tag(4), 200, 150, 0, 20, 100, 0.0, kPi);
  auto& lower = context.Make<BGRPieSlice3DElement>(Tag(4), 200, 150, 0, 20, 100, kPi, 2 * kPi);
  context.Flush(BGRPaintState::Build);
  auto listed = [&](const BGRShape* shape) {
    return std::find(context.DepthList().begin(), context.DepthList().end(), shape) != context.DepthList().end();
  };
  auto rimsListed = [&](const BGRElement& wedge) {
    int count = 0;
    // Indices 0 to 3 are the compound, the face and the two walls, so the rim starts at 4. Its
    // pieces are counted rather than named, since only their visibility matters here.
    for (std::size_t i = 4; i < wedge.Shapes().size(); ++i) count += listed(wedge.Shapes()[i]);
    return count;
  };
  // The compound, the face, two walls, then the rim.
  EXPECT_TRUE(listed(upper.Shapes()[1]));
  EXPECT_TRUE(listed(lower.Shapes()[1]));
  EXPECT_GT(rimsListed(upper), 0);
  EXPECT_EQ(rimsListed(lower), 0);
  EXPECT_EQ(upper.Shapes()[1]->OrderKey(), 4);
  EXPECT_EQ(upper.Shapes()[4]->OrderKey(), 5) << "rims one above the face";
  EXPECT_EQ(upper.Shapes()[2]->OrderKey(), std::nullopt) << "walls have no key";
}

TEST_F(Elements, DrawingAgainReplacesTheShapesWithoutDuplicatingThemInTheDrawLists) {
  auto& line = context.Make<BGRLineElement>(Tag(3), 0, 0, 10, 10, 0, 0);
  auto& key = context.Make<BGRLegendKeyElement>(Tag(), 5, 5, 10, 10, 1);
  context.Flush(BGRPaintState::Build);
  // These counts are the baseline after the first build. A second Draw that appended instead of
  // replacing would raise both of them.
  const std::size_t shapes = context.ShapeCount(), listed = context.FlatList().size();
  const std::size_t calls = recorder->Recorded().size();
  // Passing true paints straight away, without waiting for a Flush, so the recorder's calls grow
  // while the shape counts stay the same.
  ASSERT_EQ(line.Draw(true), 0);
  ASSERT_EQ(key.Draw(true), 0);
  EXPECT_EQ(context.ShapeCount(), shapes);
  EXPECT_EQ(context.FlatList().size(), listed);
  EXPECT_GT(recorder->Recorded().size(), calls) << "painted at once";
  EXPECT_EQ(dynamic_cast<const BGRPolygonShape&>(*key.Shapes()[0]).points.size(), 5u);
  // Without device contexts the shapes are made and not painted.
  BGRPainterContext other{&graph};
  EXPECT_EQ(other.Make<BGRLineElement>(Tag(), 0, 0, 1, 1, 0, 0).Draw(true), 0);
  EXPECT_EQ(other.ShapeCount(), 1u);
}

// Pixels are 0x00RRGGBB; colours 0x00BBGGRR.
std::uint32_t Pixel(const platform::DeviceContext& dc, int x, int y) {
  const std::uint32_t v = dc.Pixels()[static_cast<std::size_t>(y) * dc.DeviceSize().cx + x];
  return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

TEST_F(Elements, PolygonsAreOutlinedInTheBackgroundColourAndHatchesDrawTheirLinesInIt) {
  auto raster = platform::DeviceContext::CreateRaster(60, 60);
  context.referenceDc = context.targetDc = raster.get();
  context.Make<BGRLegendKeyElement>(Tag(), 10, 10, 40, 40, 0);
  // It covers the whole raster and is added after the visible key, so if it were drawn, the pixel
  // at (5, 5) would no longer be white.
  context.Make<BGRLegendKeyElement>(Tag(std::nullopt, true), 0, 0, 60, 60, 0);  // hidden: never drawn
  context.Flush(BGRPaintState::Build);
  EXPECT_EQ(Pixel(*raster, 10, 30), kGreen) << "the outline";
  EXPECT_EQ(Pixel(*raster, 30, 30), kRed) << "the foreground fill";
  EXPECT_EQ(Pixel(*raster, 5, 5), 0xFFFFFFu) << "the hidden key";

  graph.SetFill(5);  // a cross hatch: background lines over foreground gaps
  // Reset drops the elements of the first half, which the next Flush would otherwise handle again,
  // and the white fill removes what they painted.
  context.Reset();
  raster->FillSolidRect({0, 0, 60, 60}, 0xFFFFFF);
  context.Make<BGRLegendKeyElement>(Tag(), 10, 10, 40, 40, 0);
  context.Flush(BGRPaintState::Build);
  int lines = 0, gaps = 0;
  // The key spans 10 to 50, so 12 to 47 stays clear of its green outline, which would otherwise
  // count as hatch lines.
  for (int x = 12; x < 48; ++x) {
    lines += Pixel(*raster, x, 30) == kGreen;
    gaps += Pixel(*raster, x, 30) == kRed;
  }
  EXPECT_GT(lines, 0);
  EXPECT_GT(gaps, lines);
}

TEST_F(Elements, AMarkerDrawsItsSymbolInTheColourOfItsPart) {
  auto raster = platform::DeviceContext::CreateRaster(60, 60);
  context.referenceDc = context.targetDc = raster.get();
  constexpr std::int32_t kSolidBox = 8;
  // Without a group of its own: the model object's foreground; with one: the part it names.
  context.Make<BGRMarkerElement>(Tag(), 15, 15, 10, 10, 2, kSolidBox);
  context.Make<BGRMarkerElement>(Tag(), 45, 45, 10, 10, 2, kSolidBox,
                                 std::make_unique<BGRDisplayAttributes>(kRed, kGreen, kBlue, 0));
  context.Make<BGRMarkerElement>(Tag(), 45, 15, 10, 10, 0, 0);  // no symbol: nothing
  context.Flush(BGRPaintState::Build);
  EXPECT_EQ(Pixel(*raster, 15, 15), kRed);
  EXPECT_EQ(Pixel(*raster, 45, 45), kBlue);
  EXPECT_EQ(Pixel(*raster, 45, 15), 0xFFFFFFu);
  // This point lies between the markers, so it shows that neither symbol spreads beyond its 10 by
  // 10 size.
  EXPECT_EQ(Pixel(*raster, 30, 30), 0xFFFFFFu);
}

TEST_F(Elements, FlatLinesScaleTheirWidthByTheTargetsResolutionAndOmitTheirLastPixel) {
  // Height of the line drawn across x = 20 on a target of `dpi`.
  auto thickness = [&](int dpi, bool threeD, std::int32_t style = 0 | (2 << 8)) {
    auto raster = platform::DeviceContext::CreateRaster(60, 60, dpi);
    // The context outlives each call but the raster does not. The old line is dropped and both
    // device pointers are replaced before anything is painted again.
    context.Reset();
    context.referenceDc = context.targetDc = raster.get();
    if (threeD) {
      context.Make<BGRLine3DElement>(Tag(), BGRPoint3{0, 30, 0}, BGRPoint3{40, 30, 0}, style, 0);
    } else {
      context.Make<BGRLineElement>(Tag(), 0, 30, 40, 30, style, 0);
    }
    context.Flush(BGRPaintState::Build);
    int rows = 0;
    for (int y = 0; y < 60; ++y) rows += Pixel(*raster, 20, y) == kRed;
    // The line runs from x = 0 to x = 40, so 39 is the last column painted. The check is made only
    // for style 0, where the line is one row high at y = 30.
    if (style == 0) {
      EXPECT_EQ(Pixel(*raster, 39, 30), kRed);
      EXPECT_EQ(Pixel(*raster, 40, 30), 0xFFFFFFu) << "the last pixel is left out";
    }
    return rows;
  };
  EXPECT_EQ(thickness(96, false, 0), 1);
  EXPECT_EQ(thickness(96, false), 2);
  EXPECT_EQ(thickness(192, false), 4);
  EXPECT_EQ(thickness(192, true), 2) << "lines of the scene keep their word";
}

TEST_F(Elements, AValueIsDrawnLineByLineUntilAnEmptyLine) {
  // Returns the recorded text calls of one value on a fresh recorder. Their first two arguments
  // are the position and their last is the text, all as strings.
  auto textOuts = [&](std::u16string_view text, int boxWidth) {
    auto dc = platform::DeviceContext::CreateRecorder();
    BGRStringValue value(nullptr, text);
    bgrDrawShapeText(value, *dc, *dc, 10, 20, BGRAlignment::Left, BGRAnchoring::Top, 0, 0, boxWidth, 100);
    std::vector<platform::RecordedCall> calls;
    for (const auto& call : dc->Recorded()) {
      if (call.name.find("Text") != std::string::npos) calls.push_back(call);
    }
    return calls;
  };
  const auto two = textOuts(u"one~ntwo", 0);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].arguments.at(0), "10");
  EXPECT_EQ(two[0].arguments.at(1), "20");
  EXPECT_GT(std::stoi(two[1].arguments.at(1)), 20) << "the second line one line further down";
  EXPECT_TRUE(textOuts(u"", 0).empty());
  // The second line is empty, so drawing stops there and "three" is never reached.
  EXPECT_EQ(textOuts(u"one~n~nthree", 0).size(), 1u) << "an empty line ends the output";
  // A box 0 wide cuts nothing; a narrow one cuts the line to what fits.
  EXPECT_EQ(textOuts(u"a rather long line of text", 0).at(0).arguments.back(), "a rather long line of text");
  const std::string cut = textOuts(u"a rather long line of text", 30).at(0).arguments.back();
  EXPECT_LT(cut.size(), std::string("a rather long line of text").size());

  // A display format that names a colour draws the value in it; a value without one in the text's own colour.
  auto reddish = [&](BGRValue& value) {
    auto raster = platform::DeviceContext::CreateRaster(120, 50);
    raster->SetTextColour(0x00FF00);
    value.OwnText().font.height = -30;
    bgrDrawShapeText(value, *raster, *raster, 5, 5, BGRAlignment::Left, BGRAnchoring::Top, 0, 0, 0, 0);
    EXPECT_EQ(raster->TextColour(), 0x00FF00u) << "the colour the context had comes back";
    int count = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 120; ++x) {
        const std::uint32_t p = Pixel(*raster, x, y);
        count += p == kRed;
      }
    }
    return count;
  };
  // Black on white.
  auto text = std::make_shared<BGRText>(std::make_shared<BGRDisplayAttributes>(0x000000, 0xFFFFFF, 0x808080, 0));
  BGRNumberValue loss(text, -5), gain(text, 7);
  ASSERT_EQ(loss.SetDisplayFormat(u"#,##0;[RED]-#,##0", false), 0);
  ASSERT_EQ(gain.SetDisplayFormat(u"#,##0;[RED]-#,##0", false), 0);
  // In the format, the section after the semicolon serves negative numbers. -5 therefore takes the
  // one with [RED], while 7 takes the first, which names no colour.
  EXPECT_GT(reddish(loss), 20);
  EXPECT_EQ(reddish(gain), 0);

  std::u16string line;
  // The cursor carries the position from call to call and must start at 0. Once the text is used
  // up the line comes back empty, the same condition that ends the drawing above.
  std::size_t cursor = 0;
  bgrNextTextLine(u"ab\ncd", cursor, line);
  EXPECT_EQ(line, u"ab");
  bgrNextTextLine(u"ab\ncd", cursor, line);
  EXPECT_EQ(line, u"cd");
  bgrNextTextLine(u"ab\ncd", cursor, line);
  EXPECT_EQ(line, u"");
}

TEST_F(Elements, ATextWithABoxIsPlacedInsideItAndOneWithoutIsDrawnAtItsAnchor) {
  auto textAt = [&](int width, int height, std::optional<BGRAlignment> horizontal) {
    auto dc = platform::DeviceContext::CreateRecorder();
    BGRPainterContext painter{&graph};
    painter.referenceDc = painter.targetDc = dc.get();
    auto value = std::make_unique<BGRStringValue>(nullptr, u"Sales");
    // The value's own alignment is centred, so a call without a horizontal alignment falls back on
    // it and one with Left shows that the argument takes precedence.
    value->OwnText().alignment = BGRAlignment::Centre;
    painter.Make<BGRTextElement>(Tag(), std::move(value), 0, 0, horizontal, BGRAnchoring::Top, 100, 20, width, height);
    painter.Flush(BGRPaintState::Build);
    for (const auto& call : dc->Recorded()) {
      if (call.name.find("Text") != std::string::npos)
        return Point{std::stoi(call.arguments.at(0)), std::stoi(call.arguments.at(1))};
    }
    // No expected position is negative, so a text that was never drawn fails the comparison.
    return Point{-1, -1};
  };
  // A width and height of -1 mean no box, and the anchor is used unchanged.
  EXPECT_EQ(textAt(-1, -1, std::nullopt), (Point{100, 20}));
  // The centre is 100 + 200 / 2 = 200. Left alignment below starts one pixel inside the box edge,
  // at 101.
  EXPECT_EQ(textAt(200, 30, std::nullopt).x, 200) << "centred in a box 200 wide from x = 100";
  EXPECT_EQ(textAt(200, 30, BGRAlignment::Left).x, 101) << "left in the box";
}

TEST_F(Elements, ATextWithAPolygonIsClippedByItWithinTheClipTheTargetHad) {
  // Dark pixels of a big text drawn at (5, 5) in the columns [from, to).
  auto inked = [](const platform::DeviceContext& dc, int from, int to) {
    int count = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = from; x < to; ++x) count += (Pixel(dc, x, y) & 0xFF) < 0x80;
    }
    return count;
  };
  auto draw = [&](const BGRPoints& polygon, std::optional<platform::Rect> clip) {
    auto raster = platform::DeviceContext::CreateRaster(200, 60);
    // The clip is in place before painting starts, so the label's polygon has to be combined with
    // it and the clip put back afterwards.
    if (clip) raster->IntersectClipRect(*clip);
    BGRPainterContext painter{&graph};
    painter.referenceDc = painter.targetDc = raster.get();
    auto value = std::make_unique<BGRStringValue>(nullptr, u"WWWWWWWW");
    value->OwnText().font.height = -30;
    value->OwnText().alignment = BGRAlignment::Left;
    auto& label = painter.Make<BGRTextElement>(Tag(), std::move(value), 0, 0, BGRAlignment::Left, BGRAnchoring::Top, 5,
                                               5, -1, -1);
    // The polygon is attached between Make and Flush, because Flush is what draws the label.
    bgrSetTextElementPolygon(label, polygon);
    painter.Flush(BGRPaintState::Build);
    EXPECT_EQ(raster->ClipRegion().has_value(), clip.has_value()) << "the clip comes back";
    return raster;
  };
  const auto whole = draw({}, std::nullopt);
  // Shows that the uncut text reaches past column 60; without this, finding no ink there later
  // would prove nothing.
  ASSERT_GT(inked(*whole, 60, 120), 0);
  const BGRPoints left{{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 0}};
  const auto cut = draw(left, std::nullopt);
  EXPECT_GT(inked(*cut, 0, 60), 0);
  EXPECT_EQ(inked(*cut, 60, 200), 0);
  // The clip ends at 30 and the polygon at 60, so ink may appear only in the columns both cover, 0
  // to 29.
  const auto within = draw(left, platform::Rect{0, 0, 30, 60});
  EXPECT_GT(inked(*within, 0, 30), 0);
  EXPECT_EQ(inked(*within, 30, 200), 0) << "the polygon never widens the clip";
}

TEST_F(Elements, AValueThatFitsReportsTheBoxAndOneThatDoesNotItsOwnSizeOrARefusal) {
  BGRStringValue value(nullptr, u"Sales");
  // With autosize off the text has to fit the box it is given. The size measured next is the
  // reference for the calls below.
  value.OwnText().autosize = 0;
  int width = 0, height = 0, w = 0, h = 0;
  ASSERT_EQ(bgrMeasureValueText(value, *recorder, *recorder, width, height), 0);
  EXPECT_EQ(bgrFitValueText(value, *recorder, *recorder, 500, 400, 0, 0, w, h), 0);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);
  // A box of 1 by 1 is too small, but the limit of 1000 by 1000 has room, so the answer is the
  // text's own size. With a limit of 2 by 2 the text fits neither, and the call answers -1.
  EXPECT_EQ(bgrFitValueText(value, *recorder, *recorder, 1, 1, 1000, 1000, w, h), 0);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_EQ(bgrFitValueText(value, *recorder, *recorder, 1, 1, 2, 2, w, h), -1);
  int left = 0, top = 0;
  ASSERT_EQ(bgrMeasureTextBlock(value, *recorder, *recorder, 100, 50, left, top, w, h), 0);
  // Measuring the block at an anchor gives the same width as measuring the value alone; the anchor
  // does not add to it.
  EXPECT_EQ(w, width);
}

}  // namespace
}  // namespace rp
