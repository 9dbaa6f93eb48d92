// The painter context: its paint states, the order of its draw lists, and the pens and brushes that shapes and
// lines select, on colour and on two-colour devices.

#include "engine/graph/painter_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graph/painter_tools.h"

namespace rp {
namespace {

using platform::Brush;
using platform::BrushStyle;
using platform::Hatch;
using platform::Pen;
using platform::PenStyle;

// The tests check the drawing tools and the painter context apart from any real graph, with
// recorders for devices and small stand-alone shapes. The tool tests select a pen or brush for a
// part, read it back from the target, then restore the old state from the save record. The context
// tests let an element add shapes during a flush and read the drawing order from a shared log. The
// lists are then rebuilt shape by shape and must match the sorted ones pointer for pointer.
// Colours hold red in the lowest byte and blue in the third.
constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kShade = 0x7F0000, kWhite = 0xFFFFFF;

struct Part final : BGRAttrObject {
  explicit Part(std::shared_ptr<BGRDisplayAttributes> group) : BGRAttrObject(std::move(group)) {}
  int ClickedObjectType() const override { return 1; }
};

// The shade is the same for every part made here. Part numbers follow the argument order: 0 is the
// foreground, 1 the background and 2 the shade.
Part MakePart(std::uint32_t foreground, std::uint32_t background, BGRFillPattern pattern) {
  return Part(std::make_shared<BGRDisplayAttributes>(foreground, background, kShade, pattern));
}

struct ShapeCase {
  const char* name;
  bool monochrome;
  std::uint32_t background;
  BGRFillPattern pattern;
  BGRWhichPart which;
  Brush brush;
  platform::Colour backgroundColour;  // of the target afterwards
};

TEST(PainterTools, FilledShapesSelectTheBrushOfTheirPartAndTheBackgroundPen) {
  // Solid brushes leave the target's background colour at the marker 0x123456 set before the call,
  // while hatched ones replace it, because the gaps of a hatch are filled with that colour. On a
  // two-colour reference it becomes white in every case, even for a solid brush. A pattern of the
  // part's own, such as 5, wins over the hatch found through the palette.
  const std::vector<ShapeCase> cases = {
      // A hatch draws its lines in the background part's colour and its gaps in the chosen part's.
      {"hatched foreground", false, kGreen, 3, 0, {BrushStyle::Hatched, kGreen, Hatch::ForwardDiagonal}, kRed},
      {"hatched shade", false, kGreen, 3, 2, {BrushStyle::Hatched, kGreen, Hatch::ForwardDiagonal}, kShade},
      {"solid foreground", false, kGreen, 0, 0, {BrushStyle::Solid, kRed}, 0x123456},
      {"solid background", false, kGreen, 0, 1, {BrushStyle::Solid, kGreen}, 0x123456},
      {"solid shade", false, kGreen, 0, 2, {BrushStyle::Solid, kShade}, 0x123456},
      // Two colours: red stands at position 1 of the series palette, whose hatch is vertical; white stays white.
      {"two-colour red", true, kGreen, 0, 0, {BrushStyle::Hatched, 0, Hatch::Vertical}, kWhite},
      {"two-colour green", true, kGreen, 0, 1, {BrushStyle::Hatched, 0, Hatch::ForwardDiagonal}, kWhite},
      {"two-colour white", true, kWhite, 0, 1, {BrushStyle::Solid, kWhite}, kWhite},
      {"two-colour own hatch", true, kGreen, 5, 0, {BrushStyle::Hatched, 0, Hatch::Cross}, kWhite},
  };
  for (const ShapeCase& c : cases) {
    // Only the reference is made monochrome, never the target. The results therefore show that the
    // choice of tool follows the reference, while the tools themselves go to the target.
    auto reference = platform::DeviceContext::CreateRecorder();
    reference->SetMonochrome(c.monochrome);
    auto target = platform::DeviceContext::CreateRecorder();
    // The old pen and brush differ from the defaults and from every expected tool, so a restore
    // that merely fell back to defaults would be caught.
    const Pen oldPen{PenStyle::Dash, 3, 0x010101};
    const Brush oldBrush{BrushStyle::Null, 0x020202};
    target->SelectPen(oldPen);
    target->SelectBrush(oldBrush);
    target->SetBackgroundColour(0x123456);
    target->SetBackgroundMode(platform::BackgroundMode::Transparent);
    const Part owner = MakePart(kRed, c.background, c.pattern);
    BGRDCSaveRecord save;
    ASSERT_EQ(bgrPrepareShapeDC(owner, *reference, *target, save, c.which, nullptr), 0) << c.name;
    EXPECT_EQ(target->CurrentBrush(), c.brush) << c.name;
    EXPECT_EQ(target->BackgroundColour(), c.backgroundColour) << c.name;
    EXPECT_EQ(target->GetBackgroundMode(), platform::BackgroundMode::Opaque) << c.name;
    // The outline pen takes the background part's colour whichever part fills the shape, and it
    // stays that colour on a two-colour reference too.
    EXPECT_EQ(target->CurrentPen(), (Pen{PenStyle::Solid, 0, c.background})) << c.name;
    bgrRestoreShapeDC(*target, save);
    EXPECT_EQ(target->CurrentPen(), oldPen) << c.name;
    EXPECT_EQ(target->CurrentBrush(), oldBrush) << c.name;
    EXPECT_EQ(target->GetBackgroundMode(), platform::BackgroundMode::Transparent) << c.name;
  }
  // A part outside 0-2 changes nothing.
  auto dc = platform::DeviceContext::CreateRecorder();
  BGRDCSaveRecord save;
  // Part 3 is just past the range. The call must fail before it selects anything, which the
  // untouched default brush confirms. The line variant below is tried with -1, the other end.
  EXPECT_EQ(bgrPrepareShapeDC(MakePart(kRed, kGreen, 0), *dc, *dc, save, 3, nullptr), -1);
  EXPECT_EQ(dc->CurrentBrush(), Brush{});
  EXPECT_EQ(bgrPrepareLineDC(MakePart(kRed, kGreen, 0), *dc, *dc, save, -1, 0, nullptr), -1);
}

TEST(PainterTools, LinesTakeThePenOfTheirLineStyleWord) {
  auto reference = platform::DeviceContext::CreateRecorder();
  auto target = platform::DeviceContext::CreateRecorder();
  const Part owner = MakePart(kRed, kGreen, 0);
  BGRDCSaveRecord save;
  // The low byte holds the pen style and the next byte the width: 2 | (3 << 8) is 0x302, read back
  // as style 2, a dotted line, with width 3.
  const std::int32_t dotWidth3 = 2 | (3 << 8);
  ASSERT_EQ(bgrPrepareLineDC(owner, *reference, *target, save, 0, dotWidth3, nullptr), 0);
  EXPECT_EQ(target->CurrentPen(), (Pen{PenStyle::Dot, 3, kRed}));
  // Transparent mode leaves the gaps of a dotted line unpainted, so whatever lies beneath shows
  // through.
  EXPECT_EQ(target->GetBackgroundMode(), platform::BackgroundMode::Transparent);
  bgrRestoreLineDC(*target, save);
  EXPECT_EQ(target->CurrentPen(), Pen{});
  EXPECT_EQ(target->GetBackgroundMode(), platform::BackgroundMode::Opaque);
  reference->SetMonochrome(true);
  // Part 2 would be drawn in the shade colour on a colour device. The record is free for use again
  // because the restore above has finished with it.
  bgrPrepareLineDC(owner, *reference, *target, save, 2, 0, nullptr);
  EXPECT_EQ(target->CurrentPen(), (Pen{PenStyle::Solid, 0, 0})) << "black on a two-colour device";
}

TEST(PainterTools, TwoColourHatchesFollowThePaletteAndTransparencyStaysWhite) {
  // Palette codes start at 1 and repeat: position 0 gives 1, position 1 gives 2, and position 13
  // gives 2 again.
  EXPECT_EQ(bgrMonoHatchCode(kRed), 2);
  EXPECT_EQ(bgrMonoHatchCode(0x808080), 1);  // position 0
  EXPECT_EQ(bgrMonoHatchCode(0xC000C0), 2);  // position 13
  // Outside the palette the lowest bit plus one is the code: 0x123457 is odd and gives 2, 0x123456
  // is even and gives 1.
  EXPECT_EQ(bgrMonoHatchCode(0x123457), 2);  // not in the palette: by its lowest bit
  EXPECT_EQ(bgrMonoHatchCode(0x123456), 1);
  // The bit above the colour bytes marks the part as transparent, and the red below it stays
  // readable. The last argument of the calls that follow decides whether the mark turns the brush
  // white or is ignored.
  const BGRColorPart transparent(0x20000000 | kRed);
  EXPECT_EQ(bgrPartMonoBrush(transparent, 0, true), (Brush{BrushStyle::Solid, kWhite}));
  EXPECT_EQ(bgrPartMonoBrush(transparent, 0, false), (Brush{BrushStyle::Solid, kRed}));
}

// A shape that logs its drawing.
struct LoggedShape final : BGRShape {
  LoggedShape(std::string name, std::optional<std::int32_t> key, bool depth, double minZ, double maxZ,
              std::vector<std::string>& log, BGRShapeKind kind = BGRShapeKind::Polygon, double normalZ = 0)
      : name(std::move(name)), key(key), depth(depth), minZ(minZ), maxZ(maxZ), kind(kind), normalZ(normalZ), log(log) {}
  BGRShapeKind Kind() const override { return kind; }
  std::optional<std::int32_t> OrderKey() const override { return key; }
  // This picks the list: shapes that answer true go to the depth list, the others to the flat
  // list.
  bool DepthSorted() const override { return depth; }
  void ComputeBounds() override { ++boundsComputed; }
  double MinZ() const override { return minZ; }
  double MaxZ() const override { return maxZ; }
  double NormalZ() const override { return normalZ; }
  void Draw(platform::DeviceContext&, platform::DeviceContext&, BGRDCSaveRecord&) override { log.push_back(name); }

  std::string name;
  std::optional<std::int32_t> key;
  bool depth;
  double minZ, maxZ;
  BGRShapeKind kind;
  double normalZ;
  // The log is held by reference, so it must outlive the shape. The tests declare it before the
  // context or the shapes.
  std::vector<std::string>& log;
  int boundsComputed = 0;
};

// An element that makes the shapes it was given when built.
struct ShapeMaker final : BGRElement {
  explicit ShapeMaker(BGRPainterContext& context) : BGRElement(context, {}) {}
  // The shapes are built while the element draws, so the element keeps factories. A std::function
  // must be copyable, which rules out capturing a finished unique_ptr.
  std::vector<std::function<std::unique_ptr<BGRShape>()>> makes;
  // The factories run in the order they were added, and each new shape passes into the context's
  // ownership. That order is the age by which ties are later settled.
  int Draw(bool) override {
    for (auto& make : makes) Context()->AddShape(make());
    return 0;
  }
};

TEST(PainterContext, APaintBuildsSortsAndDrawsDepthBeforeFlatThenResets) {
  std::vector<std::string> log;
  auto reference = platform::DeviceContext::CreateRecorder();
  BGRPainterContext context;
  // One recorder serves as both devices, since this test is about order and not about tools. The
  // context gets a plain pointer, so the recorder must outlive the flush.
  context.referenceDc = context.targetDc = reference.get();
  EXPECT_EQ(context.State(), BGRPaintState::Reset);
  auto element = std::make_unique<ShapeMaker>(context);
  // Made in this order; the list holds the newest first.
  const std::vector<std::tuple<const char*, std::optional<std::int32_t>, bool, double, double>> shapes = {
      {"a3", 3, false, 0, 0},
      {"b-", std::nullopt, false, 0, 0},
      {"c5", 5, false, 0, 0},
      {"d3", 3, false, 0, 0},
      {"e-", std::nullopt, false, 0, 0},
      {"near", std::nullopt, true, 1, 2},
      {"far", std::nullopt, true, 5, 9},
      {"mid", std::nullopt, true, 3, 4},
  };
  for (const auto& [name, key, depth, minZ, maxZ] : shapes) {
    const std::string n = name;
    const std::optional<std::int32_t> k = key;
    const bool d = depth;
    const double lo = minZ, hi = maxZ;
    // The lambda runs only at the flush, after this loop has ended, so the values are captured by
    // copy. The log is captured by reference because all shapes write to the same one.
    element->makes.push_back([&log, n, k, d, lo, hi] { return std::make_unique<LoggedShape>(n, k, d, lo, hi, log); });
  }
  // A facet that faces away is neither drawn nor in a list.
  element->makes.push_back([&log] {
    // Its depth range of 0 to 9 would put it among the farthest shapes. Its absence from the log
    // is thus due to the normal of 1.0 and not to its place in the order.
    return std::make_unique<LoggedShape>("away", std::nullopt, true, 0, 9, log, BGRShapeKind::Faceted, 1.0);
  });
  // The element is moved away here, so all factories have to be added before this line.
  context.AddElement(std::move(element));

  EXPECT_EQ(context.Flush(BGRPaintState::Build), 0);
  EXPECT_EQ(context.State(), BGRPaintState::Done);
  // Farthest first; keyed flat shapes by descending key (equal keys as walked, newest first), then the unkeyed.
  EXPECT_EQ(log, (std::vector<std::string>{"far", "mid", "near", "c5", "d3", "a3", "e-", "b-"}));
  // Four depth shapes were made, but the one facing away never reached the list. The list also
  // outlives the drawing, which the comparison below relies on.
  EXPECT_EQ(context.DepthList().size(), 3u);
  // Inserting the flat shapes one by one in the walk's order gives the same list as the sort.
  BGRPainterContext oneByOne;
  // A copy of the flat list serves to find shapes by name. Its own sorted order plays no part in
  // the rebuilt list.
  std::vector<BGRShape*> walked(context.FlatList().begin(), context.FlatList().end());
  // This is the creation order a3, b-, c5, d3, e- turned round, newest first. Since d3 goes in
  // before a3 and both have key 3, d3 must stay ahead.
  for (const char* name : {"e-", "d3", "c5", "b-", "a3"}) {
    for (BGRShape* shape : walked) {
      // The cast holds because every shape in this context was made as a LoggedShape.
      if (static_cast<LoggedShape*>(shape)->name == name) oneByOne.AddFlatShape(*shape);
    }
  }
  EXPECT_EQ(oneByOne.FlatList(), context.FlatList());

  // The names were compared and the pointers used before this call, because a reset discards the
  // shapes they refer to.
  EXPECT_EQ(context.Flush(BGRPaintState::Reset), 1);
  EXPECT_EQ(context.ShapeCount(), 0u);
  EXPECT_TRUE(context.FlatList().empty());
}

TEST(PainterContext, DepthOrderDiffersForPies) {
  std::vector<std::string> log;
  // Pies compare the shapes' near ends first, the other families their far ends.
  for (const bool pie : {false, true}) {
    BGRPainterContext context;
    context.pieFamily = pie;
    // The depth ranges are 1 to 9 and 5 to 8. By far ends 9 beats 8 and deep is drawn first, while
    // by near ends 5 beats 1 and shallow is first. The shapes live on the stack and are added by
    // reference, so the list only points to them.
    LoggedShape deep("deep", std::nullopt, true, 1, 9, log), shallow("shallow", std::nullopt, true, 5, 8, log);
    context.AddDepthShape(deep);
    context.AddDepthShape(shallow);
    EXPECT_EQ(static_cast<LoggedShape*>(context.DepthList().front())->name, pie ? "shallow" : "deep") << pie;
  }
  // Keys decide before depth when both shapes have one.
  BGRPainterContext keyed;
  // By depth alone low would come first, with 9 against 0. The higher key, 7 against 1, puts high
  // in front.
  LoggedShape low("low", 1, true, 9, 9, log), high("high", 7, true, 0, 0, log);
  keyed.AddDepthShape(low);
  keyed.AddDepthShape(high);
  EXPECT_EQ(static_cast<LoggedShape*>(keyed.DepthList().front())->name, "high");
}

// The depth list of a paint is put together at once; it must be the list that adding its shapes one by one, in
// the walk's order (keyed shapes newest first, then unkeyed ones newest first), builds. Mixed keys, shapes without
// a key, and many equal depths, for both depth orders.
TEST(PainterContext, ADepthListPutTogetherAtOnceIsTheOneTheWalkBuilds) {
  std::vector<std::string> log;
  for (const bool pie : {false, true}) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
      SCOPED_TRACE(std::string(pie ? "pie, " : "") + "seed " + std::to_string(seed));
      BGRPainterContext context;
      // The family must be set before shapes are sorted in, because it decides which end of their
      // depth range is compared first.
      context.pieFamily = pie;
      auto element = std::make_unique<ShapeMaker>(context);
      unsigned state = seed;
      // A small generator with fixed seeds gives the same shapes on every run, so a failure can be
      // repeated from the seed in the trace. The unsigned state wraps on overflow by definition,
      // and the upper bits are used because the low ones repeat quickly.
      auto next = [&state](unsigned below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
      };
      std::vector<std::tuple<std::string, std::optional<std::int32_t>, double, double>> made;
      for (int n = 0; n < 300; ++n) {
        std::optional<std::int32_t> key;
        // About two thirds of the shapes get a key, from just four values. Near ends run from 0 to
        // 5 and far ends lie at most 3 beyond, so among 300 shapes ties are plentiful.
        if (next(3) != 0) key = static_cast<std::int32_t>(next(4));
        const double minZ = next(6), maxZ = minZ + next(4);
        made.emplace_back("s" + std::to_string(n), key, minZ, maxZ);
      }
      for (const auto& [name, key, minZ, maxZ] : made) {
        // The init-captures copy the structured bindings, because the factory runs at the flush,
        // when the loop variables are gone.
        element->makes.push_back([&log, name = name, key = key, minZ = minZ, maxZ = maxZ] {
          return std::make_unique<LoggedShape>(name, key, true, minZ, maxZ, log);
        });
      }
      context.AddElement(std::move(element));
      ASSERT_EQ(context.Flush(BGRPaintState::Build), 0);
      ASSERT_EQ(context.DepthList().size(), made.size());

      std::map<std::string, BGRShape*> byName;
      // The names are unique, so each one leads to the shape the context built. The second list
      // has to be filled with these same objects, since the final comparison is by pointer.
      for (BGRShape* shape : context.DepthList()) byName[static_cast<LoggedShape*>(shape)->name] = shape;
      BGRPainterContext oneByOne;
      oneByOne.pieFamily = pie;
      // The order of adding matters beyond ties. Two keyed shapes compare by key, but a keyed and
      // an unkeyed one by depth, so the rule can run in a circle: key 1 at depth 9 precedes an
      // unkeyed shape at 5, which precedes key 7 at depth 0, which precedes key 1. The list then
      // depends on who came first, so the walk's order is followed exactly.
      for (const bool keyed : {true, false}) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
          if (std::get<1>(*it).has_value() == keyed) oneByOne.AddDepthShape(*byName[std::get<0>(*it)]);
        }
      }
      // Equality covers every position, so two shapes of equal depth in swapped places already
      // fail the test.
      EXPECT_EQ(oneByOne.DepthList(), context.DepthList());
    }
  }
}

TEST(PainterTools, CodeMappingsAndNames) {
  namespace ta = platform::text_align;
  EXPECT_EQ(bgrTextAlignFlags(0, 0), ta::kLeft);
  EXPECT_EQ(bgrTextAlignFlags(1, 1), ta::kCenter | ta::kBottom);
  EXPECT_EQ(bgrTextAlignFlags(2, 2), ta::kRight | ta::kBaseline);
  // An alignment code without a mapping comes through unchanged as the flag value, instead of
  // falling back to left.
  EXPECT_EQ(bgrTextAlignFlags(7, 3), 7u);
  EXPECT_EQ(bgrPenStyleCode(5), 5);
  // Codes just past either end of the accepted range become 99, so an unknown style never passes
  // as a real one.
  EXPECT_EQ(bgrPenStyleCode(6), 99);
  EXPECT_EQ(bgrPenStyleCode(-1), 99);
  EXPECT_EQ(bgrAlignmentName(1), std::u16string_view(u"Center"));
  // An unknown alignment has no name at all, unlike an upright rotation, which has the name
  // (None).
  EXPECT_FALSE(bgrAlignmentName(3));
  // Angles are tenths of a degree and are brought into one turn first: -450 becomes 3150, and 3600
  // becomes 0. Only 450 itself counts as 45 degrees left, since 451 already falls to 90 left. That
  // range ends at 1800, and 90 right runs from 1801 to 3149. The rows sit on both sides of these
  // limits.
  const std::vector<std::pair<std::int32_t, std::u16string_view>> rotations = {
      {-450, u"45 Degrees Right"}, {3600, u"(None)"},           {0, u"(None)"},
      {450, u"45 Degrees Left"},   {451, u"90 Degrees Left"},   {1800, u"90 Degrees Left"},
      {1801, u"90 Degrees Right"}, {3149, u"90 Degrees Right"}, {3150, u"45 Degrees Right"},
  };
  for (const auto& [tenths, name] : rotations) EXPECT_EQ(bgrRotationName(tenths), name) << tenths;
}

}  // namespace
}  // namespace rp
