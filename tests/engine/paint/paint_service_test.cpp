#include "engine/paint/paint_service.h"

#include <gtest/gtest.h>

#include "engine/core/band.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/tree.h"
#include "engine/core/units.h"
#include "engine/data/data_buffer.h"
#include "engine/data/regroup.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/gobs/gob.h"
#include "engine/layout/band_geometry.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/grid_service.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/grid_lines.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/row_placement.h"
#include "engine/paint/screen_renderer.h"
#include "engine/paint/stored_colour.h"
#include "platform/draw/device_context.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/recordpane.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::Rect;

// A tabular object: a header, a detail row of 18 pixels with two columns, a summary and a footer.
constexpr std::string_view kTabular = R"(release 11.5;
recordpane(units=1 color=16777215)
header(height=20 color="12632256")
detail(height=18)
summary(height=10)
footer(height=16)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
text(name=title band=header x="0" y="2" width="100" height="16" text="A")
column(name=a band=detail id=1 x="0" y="0" width="100" height="18" font.face="Liberation Sans" font.height="-10")
column(name=b band=detail id=2 x="100" y="0" width="60" height="18" font.face="Liberation Sans" font.height="-10")
compute(name=total band=summary x="0" y="0" width="100" height="10" expression="'total'")
text(name=page band=footer x="0" y="0" width="100" height="16" text="page")
rectangle(name=box band=foreground x="0" y="0" width="10" height="10" pen.style="1" pen.width="3" brush.hatch="7")
)";

// Records every object visit: the kind, the row attribute expressions are evaluated for, and the band y.
struct Visit {
  ObjectKind kind;
  std::int32_t row;
  std::int32_t bandY;
  friend bool operator==(const Visit&, const Visit&) = default;
};

class RecordingPainter final : public IRPObjectPainter {
 public:
  explicit RecordingPainter(std::vector<Visit>& visits) : visits_(visits) {}
  int Paint(RPPaintService& service, RPGob& gob) override {
    visits_.push_back({gob.Record()->kind, service.Instance().evaluationRow, service.Context().bandY});
    return 1;
  }

 private:
  std::vector<Visit>& visits_;
};

class Painting : public ::testing::Test {
 protected:
  void Load(std::string_view definition, int rows) {
    compiled = Compile(definition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    rpMakeBuffers(*instance->table);
    for (int r = 0; r < rows; ++r) {
      instance->table->primary->StoreItemAt(r, 2, std::int32_t{r});
    }
    instance->presentation->EnsureHelperObjects();
    service = instance->presentation->PaintService();
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
      service->SetObjectPainter(kind, std::make_unique<RecordingPainter>(visits));
    }
  }
  void Layout(int width, int height) {
    service->SetClientSize(static_cast<std::int16_t>(width), height);
    rpPaintUpdateVisibleRows(*instance);
  }
  // One whole paint into a recorder, limited to `update` when given.
  void Paint(std::optional<platform::Region> update = std::nullopt) {
    dc = platform::DeviceContext::CreateRecorder();
    RPPaintContext context;
    context.dc = dc.get();
    context.updateRegion = std::move(update);
    visits.clear();
    EXPECT_EQ(instance->presentation->PaintWithContext(context), 1);
  }
  std::vector<Visit> VisitsOf(ObjectKind kind) const {
    std::vector<Visit> out;
    std::ranges::copy_if(visits, std::back_inserter(out), [kind](const Visit& v) { return v.kind == kind; });
    return out;
  }

  Compiled compiled;
  RPInstance* instance = nullptr;
  RPPaintService* service = nullptr;
  std::vector<Visit> visits;
  std::unique_ptr<platform::DeviceContext> dc;
};

TEST_F(Painting, BandRectanglesFollowTheClientSizeAndKeepWholeRows) {
  Load(kTabular, 10);
  Layout(200, 100);
  const auto rect = [](const RPBandRecord& r) { return Rect{r.left, r.top, r.right, r.bottom}; };
  EXPECT_EQ(rect(*instance->headers[0]), (Rect{0, 0, 200, 20}));
  EXPECT_EQ(rect(*instance->footer), (Rect{0, 84, 200, 100}));
  // 63 pixels between the header's separator and the footer hold three whole rows of 18; the rest stays below.
  EXPECT_EQ(rect(*instance->detail), (Rect{0, 21, 200, 75}));
  EXPECT_EQ(instance->view.detailAreaHeight, 54);
  EXPECT_EQ(instance->table->firstRowOnScreen, 0);
  EXPECT_EQ(instance->table->lastRowOnScreen, 2);

  // Every style keeps the one-pixel separator below each header band, and painting and layout agree on it: the
  // detail band starts where layout puts the first row.
  for (const PresentationStyle style : {PresentationStyle::Tabular, PresentationStyle::Grid, PresentationStyle::Tree}) {
    SCOPED_TRACE(static_cast<int>(style));
    instance->presentationStyle = style;
    Layout(200, 100);
    EXPECT_EQ(instance->detail->top, 21);
    EXPECT_EQ(instance->detail->top, rpSumHeaderHeights(*instance));
    Rect row;
    ASSERT_TRUE(rpGetRowRect(*instance, row, 0));
    EXPECT_EQ(row.top, instance->detail->top);
  }
}

TEST_F(Painting, AWholePaintVisitsTheBandsInOrderWithTheirRows) {
  Load(kTabular, 10);
  Layout(200, 100);
  Paint();
  // Header for the first row on screen, rows 0 to 2 plus the partly visible row 3, the footer and foreground for
  // the last row on screen; the summary waits for the end of the data.
  const std::vector<Visit> expected = {
      {ObjectKind::Text, 0, 0},    {ObjectKind::Column, 0, 0},    {ObjectKind::Column, 0, 0},
      {ObjectKind::Column, 1, 18}, {ObjectKind::Column, 1, 18},   {ObjectKind::Column, 2, 36},
      {ObjectKind::Column, 2, 36}, {ObjectKind::Column, 3, 54},   {ObjectKind::Column, 3, 54},
      {ObjectKind::Text, 2, 0},    {ObjectKind::Rectangle, 2, 0},
  };
  EXPECT_EQ(visits, expected);
  EXPECT_FALSE(instance->paintState->bandClips.contains(instance->detail.get()))
      << "a window paint releases the regions it made";

  // At the end of the data the summary follows the last row, evaluated for it.
  instance->view.vScrollPos = 18 * 8;
  Layout(200, 100);
  Paint();
  const std::vector<Visit> summary = VisitsOf(ObjectKind::Compute);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0].row, 9);
  EXPECT_EQ(summary[0].bandY, 180);
}

TEST_F(Painting, TheFirstRowRepeatsTheHeadersOfItsGroupsRightAboveIt) {
  // Outer groups of four rows (header 12, a text), inner ones of two (header 10, a rectangle), rows of 18: row 2
  // opens an inner group only, its slot starts at 58 and its detail row at 68.
  const auto definition = [](bool suppress) {
    return std::string(R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=18)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
group(level=1 header.height=12 trailer.height=0 by=("a") )") +
           (suppress ? "header.suppress=yes" : "") + R"()
group(level=2 header.height=10 trailer.height=0 by=("b"))
text(name=outer band=header.1 x="0" y="0" width="100" height="12" text="O")
rectangle(name=inner band=header.2 x="0" y="0" width="10" height="10" pen.style="0" pen.width="1" brush.hatch="7")
column(name=a band=detail id=1 x="0" y="0" width="100" height="18")
)";
  };
  for (const bool suppress : {false, true}) {
    SCOPED_TRACE(suppress);
    Load(definition(suppress), 0);
    for (int r = 0; r < 8; ++r) {
      instance->table->primary->StoreItemAt(r, 1, TextRef(r < 4 ? u"x" : u"y"));
      instance->table->primary->StoreItemAt(r, 2, std::int32_t{r / 2});
    }
    rpInstanceAggregates(*instance).MarkDirty();
    instance->view.vScrollPos = 58;
    // The screen's pages are as high as the area: one of 100 pixels holds rows 0 .. 2.
    Layout(200, 100);
    ASSERT_EQ(instance->table->firstRowOnScreen, 2);
    Paint();
    std::vector<Visit> first;
    std::ranges::copy_if(visits, std::back_inserter(first), [](const Visit& v) { return v.row == 2; });
    std::vector<Visit> expected = {
        {ObjectKind::Text, 2, 46}, {ObjectKind::Rectangle, 2, 58}, {ObjectKind::Column, 2, 68}};
    if (suppress) expected.erase(expected.begin());  // a suppressed header repeats only where it breaks
    EXPECT_EQ(first, expected);
  }
}

TEST_F(Painting, TwoRowsADetailShareALineAndEachColumnShowsItsSlotsRow) {
  // Two rows a detail: lines of rows 0 and 1, 2 and 3. The second column shows the second row of its line, which
  // its visible attribute hides for b = 1.
  Load(R"def(release 11.5;
recordpane(units=1 rows_per_detail=2)
detail(height=18)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
column(name=first band=detail id=2 x="0" y="0" width="60" height="18" row_in_detail=1 visible="1~tif(b = 1, 0, 1)")
column(name=second band=detail id=2 x="60" y="0" width="60" height="18" row_in_detail=2 visible="1~tif(b = 1, 0, 1)")
)def",
       4);
  Layout(200, 100);
  EXPECT_EQ(instance->table->lastRowOnScreen, 3);
  Paint();
  const std::vector<Visit> expected = {
      {ObjectKind::Column, 0, 0}, {ObjectKind::Column, 2, 18}, {ObjectKind::Column, 2, 18}};
  EXPECT_EQ(VisitsOf(ObjectKind::Column), expected);
}

TEST_F(Painting, ACollapsedTreeNodeShowsItsHeaderAlone) {
  // One outer group over every row (a is null throughout), an inner group per row (b = row).
  Load(R"(release 11.5;
recordpane(units=1 processing=8)
detail(height=18)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
group(level=1 header.height=12 trailer.height=0 by=("a"))
group(level=2 header.height=10 trailer.height=0 by=("b"))
tree(indent=20 defaultexpandtolevel=9)
text(name=outer band=header.1 x="30" y="0" width="100" height="12" text="O")
rectangle(name=inner band=header.2 x="30" y="0" width="10" height="10" pen.style="0" pen.width="1" brush.hatch="7")
column(name=b band=detail id=2 x="50" y="0" width="60" height="18")
)",
       3);
  rpInstanceAggregates(*instance).MarkDirty();
  Layout(200, 120);
  Paint();
  EXPECT_EQ(VisitsOf(ObjectKind::Rectangle).size(), 3u);
  ASSERT_NE(instance->treeNodes, nullptr);
  ASSERT_TRUE(instance->treeNodes->Collapse(0, 0));
  instance->presentation->InvalidateLayout();
  Layout(200, 120);
  Paint();
  EXPECT_EQ(VisitsOf(ObjectKind::Text).size(), 1u);
  EXPECT_TRUE(VisitsOf(ObjectKind::Rectangle).empty()) << "the inner headers hide with the rows";
  EXPECT_TRUE(VisitsOf(ObjectKind::Column).empty());
}

// In a grid tree a collapsed node hides the lines of the bands under it with the bands: its header's and its
// trailer's lines stand where those bands do, each drawn once, and the rows and inner headers under it add none.
TEST_F(Painting, ACollapsedGridTreeNodeHidesTheLinesUnderIt) {
  Load(R"(release 11.5;
recordpane(units=1 processing=9 grid.lines=0)
detail(height=18)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
group(level=1 header.height=12 trailer.height=6 by=("a"))
group(level=2 header.height=10 trailer.height=0 by=("b"))
tree(indent=20 defaultexpandtolevel=9)
text(name=outer band=header.1 x="30" y="0" width="100" height="12" text="O")
column(name=b band=detail id=2 x="50" y="0" width="60" height="18")
)",
       3);
  rpInstanceAggregates(*instance).MarkDirty();
  Layout(200, 120);
  ASSERT_NE(instance->treeNodes, nullptr);
  ASSERT_TRUE(instance->treeNodes->Collapse(0, 0));
  instance->presentation->InvalidateLayout();
  Layout(200, 120);
  Paint();
  std::vector<int> rows;
  platform::Point from;
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo" && std::stoi(call.arguments[1]) == from.y) {
      rows.push_back(from.y);
    }
  }
  const int top = instance->detail->top;
  EXPECT_EQ(rows, (std::vector<int>{top + 11, top + 17, 0}));
}

TEST_F(Painting, APartialRepaintPaintsOnlyTheRowsItMeets) {
  Load(kTabular, 10);
  Layout(200, 100);
  // Row 1 lies at window y 38 .. 56.
  Paint(platform::Region(Rect{0, 40, 200, 50}));
  const std::vector<Visit> columns = VisitsOf(ObjectKind::Column);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].row, 1);
  EXPECT_TRUE(VisitsOf(ObjectKind::Text).empty()) << "header and footer lie outside the update region";
}

TEST_F(Painting, EmptyOrCancelledPaintsDrawNoRows) {
  Load(kTabular, 0);
  Layout(200, 100);
  Paint();
  EXPECT_TRUE(VisitsOf(ObjectKind::Column).empty());
  EXPECT_TRUE(VisitsOf(ObjectKind::Compute).empty()) << "no summary without rows";

  Load(kTabular, 5);
  Layout(200, 100);
  instance->print.flags.Set(PrintFlag::CancelRequested);
  Paint();
  EXPECT_TRUE(visits.empty());
}

TEST_F(Painting, ContextsNestAndInvisibleObjectsAreSkipped) {
  Load(kTabular, 3);
  Layout(200, 100);
  RPPaintContext outer;
  service->SetPaintContext(&outer);
  Paint();
  EXPECT_EQ(service->SetPaintContext(nullptr), &outer) << "an inner paint puts the outer context back";

  // visible="0" on a column: it is never visited.
  ASSERT_FALSE(instance->presentation->ModifyRequest(u"b.visible=\"0\"").has_value());
  Layout(200, 100);
  Paint();
  EXPECT_EQ(VisitsOf(ObjectKind::Column).size(), 3u);  // column a in rows 0 to 2
}

TEST_F(Painting, TheObjectWalkVisitsEveryBandInItsOrder) {
  Load(kTabular, 0);
  std::vector<std::u16string> names;
  instance->presentation->ForEachGobOfKind(
      [](RPRecordpane&, RPGob& gob, void* out) {
        static_cast<std::vector<std::u16string>*>(out)->push_back(gob.Record()->name);
        return 0;
      },
      &names, 0);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"title", u"a", u"b", u"total", u"page", u"box"}));
  EXPECT_EQ(instance->presentation->CountObjectsOfKind(static_cast<int>(ObjectKind::Column)), 2);
  EXPECT_EQ(instance->presentation->CountObjectsOfKind(static_cast<int>(ObjectKind::Bitmap)), 0);
}

TEST_F(Painting, BorderMarginsFollowZoomAndPrinterResolution) {
  Load(kTabular, 0);
  struct Case {
    std::int16_t border;
    std::int16_t zoom;
    RPBorderMargins margins;
  };
  const int frame =
      std::min(platform::GetSystemMetrics(platform::SM_CXFRAME), platform::GetSystemMetrics(platform::SM_CYFRAME));
  const Case cases[] = {
      {1, 100, {1, 1, 4, 4}}, {1, 50, {1, 1, 2, 2}},
      {1, 20, {1, 1, 1, 1}},  // never below 1
      {2, 100, {1, 1, 1, 1}}, {3, 100, {frame, frame, frame, frame}},
      {4, 100, {0, 0, 0, 1}}, {5, 100, {2, 2, 2, 2}},
      {8, 200, {4, 4, 4, 4}}, {0, 100, {}},
      {9, 100, {}},  // unknown codes draw nothing
  };
  for (const Case& c : cases) {
    instance->zoom = c.zoom;
    EXPECT_EQ(service->GetBorderMargins(c.border, nullptr), c.margins) << c.border << " at " << c.zoom;
  }
  instance->zoom = 100;
  instance->state.Set(State::Printing);
  instance->resolution.printerDpiX = instance->resolution.printerDpiY = 600;
  EXPECT_EQ(service->GetBorderMargins(5, nullptr), (RPBorderMargins{12, 12, 12, 12}));
  platform::Point radius{4, 2};
  service->GetBorderMargins(2, &radius);
  EXPECT_EQ(radius, (platform::Point{25, 12}));
  instance->state.Clear(State::Printing);

  EXPECT_EQ(service->InflateRectByBorder(1, {-32767, 10, 32766, 20}), (Rect{-32768, 9, 32767, 24}));
}

TEST_F(Painting, BordersDrawOutsideTheRectangleAndLeaveTheExcludedGap) {
  Load(kTabular, 0);
  auto raster = platform::DeviceContext::CreateRaster(60, 40);
  RPPaintContext context;
  context.dc = raster.get();
  const Rect object{10, 10, 30, 20};
  const Rect caption{14, 5, 20, 15};
  service->DrawBorder(context, nullptr, object, 2, &caption);
  const auto pixel = [&](int x, int y) { return raster->GetPixel({x, y}) & 0xFFFFFF; };
  EXPECT_EQ(pixel(9, 12), 0u);   // left edge, one pixel outside
  EXPECT_EQ(pixel(30, 12), 0u);  // right edge
  EXPECT_EQ(pixel(12, 20), 0u);  // bottom edge
  EXPECT_EQ(pixel(12, 9), 0u);   // top edge before the caption
  EXPECT_EQ(pixel(16, 9), 0xFFFFFFu) << "the caption interrupts the top edge";
  EXPECT_EQ(pixel(22, 9), 0u);  // and after it
  EXPECT_EQ(pixel(10, 10), 0xFFFFFFu) << "the object's own pixels stay";
  EXPECT_EQ(pixel(31, 21), 0xFFFFFFu);

  // A one-pixel 3-D frame takes the middle colours of its ramps.
  auto frame = platform::DeviceContext::CreateRaster(30, 30);
  service->DrawShadedFrame(*frame, 1, {5, 5, 20, 20}, {5, 5, 20, 20}, nullptr, platform::Rgb(0, 0, 0),
                           platform::Rgb(200, 100, 50), platform::Rgb(100, 100, 100), platform::Rgb(0, 0, 0));
  EXPECT_EQ(frame->GetPixel({5, 10}), platform::Rgb(100, 50, 25));
  EXPECT_EQ(frame->GetPixel({20, 10}), platform::Rgb(50, 50, 50));
}

TEST_F(Painting, FontsPensAndBrushesComeFromSharedCaches) {
  Load(kTabular, 0);
  auto recorder = platform::DeviceContext::CreateRecorder();
  RPPaintContext context;
  context.dc = recorder.get();
  RPGob* a = instance->presentation->LookupName(u"a");
  ASSERT_NE(a, nullptr);
  RPFontRecord& font = **static_cast<RPGobKindPart&>(*a->Record()->part).Parts().font;
  RPFontRecord copy = font;  // an equal description in another record
  service->SelectFont(font, context, false, false);
  service->SelectFont(copy, context, false, false);
  EXPECT_EQ(instance->paintState->fonts.size(), 1u);
  EXPECT_EQ(instance->paintState->fonts.front().references, 2u);

  // Points at 96 dpi and zoom 150: MulDiv(10, 96, 72) = 13, -13 * 150 / 100 truncates to -19.
  instance->zoom = 150;
  platform::FontDescription description;
  EXPECT_FALSE(service->DescribeFont(font, description, *recorder));
  EXPECT_EQ(description.height, -19);
  EXPECT_EQ(description.face, u"Liberation Sans");
  instance->zoom = 100;

  RPGob* box = instance->presentation->LookupName(u"box");
  ASSERT_NE(box, nullptr);
  const RPGobParts parts = static_cast<RPGobKindPart&>(*box->Record()->part).Parts();
  service->SelectPen(*parts.pen, context, false);
  EXPECT_EQ(recorder->CurrentPen().style, platform::PenStyle::Dash);
  EXPECT_EQ(recorder->CurrentPen().width, 1) << "dashed pens are one pixel wide";
  service->SelectBrush(*parts.brush, context, false);
  EXPECT_EQ(recorder->CurrentBrush().style, platform::BrushStyle::Null) << "hatch 7 fills nothing";

  service->ReleasePaintResources(false);
  EXPECT_FALSE(instance->paintState->fonts.front().screenFont);
  EXPECT_EQ(instance->paintState->fonts.size(), 1u) << "entries stay and are filled again on demand";
}

TEST_F(Painting, GridLinesFollowTheirModeAndTheBackground) {
  std::string grid(kTabular);
  grid.replace(grid.find("units=1"), 7, "units=1 processing=1");
  Load(grid, 4);
  ASSERT_EQ(instance->presentationStyle, PresentationStyle::Grid);
  Layout(200, 100);
  struct Case {
    std::int16_t mode;
    bool printing;
    bool visible;
  };
  for (const Case c : {Case{0, false, true}, Case{1, false, false}, Case{2, false, true}, Case{2, true, false},
                       Case{3, false, false}, Case{3, true, true}}) {
    instance->gridLines = c.mode;
    instance->state.Set(State::Printing, c.printing);
    EXPECT_EQ(rpGridLinesVisible(*instance), c.visible) << c.mode << " printing " << c.printing;
  }
  instance->state.Clear(State::Printing);
  instance->gridLines = 0;
  EXPECT_EQ(rpGridLineColour(*service), platform::GetSysColor(platform::COLOR_BTNFACE));
  // The lines stand at the right edges of the columns as the grid layout arranged them.
  const RPGridLayout& layout = *instance->gridLayout;
  ASSERT_EQ(layout.InUse(), 2u);
  const int edge0 = layout.ColumnX(0) + layout.ColumnWidth(0) - 1;
  const int edge1 = layout.ColumnX(1) + layout.ColumnWidth(1) - 1;
  EXPECT_EQ(rpGridRightEdge(*service), edge1 + 1);

  Paint();
  // A line under every row painted and one at the right edge of each column.
  int horizontal = 0;
  int vertical = 0;
  platform::Point from;
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo") {
      const platform::Point to{std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
      (to.y == from.y ? horizontal : vertical) += 1;
      if (to.x == from.x) {
        EXPECT_TRUE(to.x == edge0 || to.x == edge1) << to.x;
      }
    }
  }
  EXPECT_EQ(vertical, 2);
  EXPECT_GE(horizontal, 5);  // four rows and the header line

  // The current row's focus frame is drawn over the lines, never under them.
  rpPaintState(*instance).indicator.kind = RowIndicatorKind::FocusRect;
  instance->state.Set(State::Focus);
  instance->table->currentRow = 1;
  Paint();
  const auto& calls = dc->Recorded();
  const auto last = [&](std::string_view name) {
    const auto found = std::find_if(calls.rbegin(), calls.rend(), [&](const auto& c) { return c.name == name; });
    return found == calls.rend() ? -1 : static_cast<int>(calls.rend() - found);
  };
  EXPECT_GT(last("DrawFocusRect"), last("LineTo"));
}

TEST_F(Painting, GridLinesUnderGroupHeadersTrailersAndTheSummary) {
  Load(R"(release 11.5;
recordpane(units=1 color=16777215 processing=1 grid.lines=0)
header(height=20)
detail(height=18)
summary(height=10)
footer(height=0)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
group(level=1 header.height=14 trailer.height=12 by=("a"))
column(name=a band=detail id=1 x="0" y="0" width="100" height="18")
column(name=b band=detail id=2 x="100" y="0" width="60" height="18")
)",
       0);
  // Two groups of two rows: "x", "x", "y", "y".
  for (int r = 0; r < 4; ++r) {
    instance->table->primary->StoreItemAt(r, 1, TextRef(r < 2 ? u"x" : u"y"));
    instance->table->primary->StoreItemAt(r, 2, std::int32_t{r});
  }
  rpRegroupNow(*instance);
  Layout(200, 300);
  Paint();
  std::vector<int> rows;
  platform::Point from;
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo" && std::stoi(call.arguments[1]) == from.y) {
      rows.push_back(from.y);
    }
  }
  // Below the header (bottom 20): each group's header (14), two rows (18), its trailer (12); then the summary.
  const int top = instance->detail->top;
  const std::vector<int> expected{top + 13, top + 31,  top + 49,  top + 61, top + 75,
                                  top + 93, top + 111, top + 123, top + 133};
  for (const int y : expected) {
    EXPECT_NE(std::ranges::find(rows, y), rows.end()) << y;
  }
  // In print preview the grid is closed on the left and on the top of the page's margins.
  instance->state.Set(State::PrintPreview);
  instance->view.marginLeft = 30;
  instance->view.marginTop = 25;
  instance->view.pageWidth = 400;
  instance->view.pageHeight = 400;
  Paint();
  bool leftEdge = false;
  bool topEdge = false;
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo") {
      const platform::Point to{std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
      leftEdge |= from.x == 30 && to.x == 30 && from.y == 25 && to.y > 25;
      topEdge |= from.y == 25 && to.y == 25 && from.x == 30 && to.x > 30;
    }
  }
  EXPECT_TRUE(leftEdge);
  EXPECT_TRUE(topEdge);
}

constexpr std::string_view kHeadings = R"(release 11.5;
recordpane(units=1 color=16777215 processing=1 grid.lines=0)
header[1](height=10)
header[2](height=14)
header[3](height=14)
header[4](height=16)
detail(height=18)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=q1 dbname="q1")
 column=(type=long name=q2 dbname="q2") column=(type=long name=q3 dbname="q3") column=(type=long name=q4 dbname="q4"))
text(name=m1 band=header[2] x="52" y="0" width="126" height="14" text="M1")
text(name=m2 band=header[2] x="180" y="0" width="30" height="14" text="M2")
text(name=open1 band=header[3] x="52" y="0" width="62" height="14" text="Open")
text(name=shipped band=header[3] x="116" y="0" width="30" height="14" text="Shipped")
text(name=total_t band=header[3] x="148" y="0" width="30" height="14" text="Total")
text(name=open2 band=header[3] x="180" y="0" width="30" height="14" text="Open")
column(name=a band=detail id=1 x="2" y="0" width="48" height="18")
column(name=q1 band=detail id=2 x="52" y="0" width="30" height="18")
column(name=q2 band=detail id=3 x="84" y="0" width="30" height="18")
column(name=q3 band=detail id=4 x="116" y="0" width="30" height="18")
compute(name=total band=detail x="148" y="0" width="30" height="18" expression="q1 + q2 + q3")
column(name=q4 band=detail id=5 x="180" y="0" width="30" height="18")
)";

// Four header bands over a pivoted grid: a title band, two bands of headings over runs of columns, and the column
// labels. The column lines go on up through the headings only where a heading ends.
TEST_F(Painting, ColumnLinesCrossTheHeaderBandsWhereAHeadingEnds) {
  Load(kHeadings, 2);
  // The header values of the pivoted columns, outer level first.
  const std::vector<std::vector<std::u16string>> values = {
      {u"M1", u"Open"}, {u"M1", u"Open"}, {u"M1", u"Shipped"}, {u"M2", u"Open"}};
  for (std::size_t c = 0; c < values.size(); ++c) instance->table->columns[c + 2].headerValues = values[c];
  Layout(300, 200);
  Paint();
  struct Segment {
    platform::Point from, to;
  };
  std::vector<Segment> lines;
  platform::Point from;
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo") {
      lines.push_back({from, {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])}});
    }
  }
  const auto band = [&](int index) -> const RPBandRecord& {
    return *instance->headers[static_cast<std::size_t>(index)];
  };
  const auto vertical = [&](int x, int y) {
    return std::ranges::any_of(lines, [&](const Segment& s) {
      return s.from.x == x && s.to.x == x && std::min(s.from.y, s.to.y) <= y && y < std::max(s.from.y, s.to.y);
    });
  };
  const auto horizontal = [&](int y, int x) {
    return std::ranges::any_of(lines, [&](const Segment& s) {
      return s.from.y == y && s.to.y == y && std::min(s.from.x, s.to.x) <= x && x < std::max(s.from.x, s.to.x);
    });
  };
  struct Case {
    int band;
    int x;  // the column's right edge - 1
    bool ruled;
  };
  // The right edges of the columns a, q1, q2, q3, total and q4, less 1.
  const RPGridLayout& layout = *instance->gridLayout;
  ASSERT_EQ(layout.InUse(), 6u);
  std::vector<int> edge;
  for (std::size_t i = 0; i < 6; ++i) edge.push_back(layout.ColumnX(i) + layout.ColumnWidth(i) - 1);
  const Case cases[] = {
      // The title band: every column but the last.
      {0, edge[0], true},
      {0, edge[1], true},
      {0, edge[2], true},
      {0, edge[3], true},
      {0, edge[4], true},
      {0, edge[5], false},
      // The months: M1 stands over q1 .. total, M2 over q4; the computed total is ruled all the way up.
      {1, edge[0], true},
      {1, edge[1], false},
      {1, edge[2], false},
      {1, edge[3], false},
      {1, edge[4], true},
      {1, edge[5], false},
      // The states: Open over q1 and q2, Shipped over q3, then the total's label.
      {2, edge[0], true},
      {2, edge[1], false},
      {2, edge[2], true},
      {2, edge[3], true},
      {2, edge[4], true},
      {2, edge[5], false},
      // The column labels: every column.
      {3, edge[0], true},
      {3, edge[1], true},
      {3, edge[2], true},
      {3, edge[3], true},
      {3, edge[4], true},
      {3, edge[5], true},
  };
  for (const Case& c : cases) {
    const RPBandRecord& b = band(c.band);
    EXPECT_EQ(vertical(c.x, (b.top + b.bottom) / 2), c.ruled) << "band " << c.band << " x " << c.x;
  }
  // Between the header bands a segment over each column; over the computed total only where a heading of its own
  // starts (its label in the states' band), not over the labels' band that has none for it.
  struct Separator {
    int band;
    int x;
    bool ruled;
  };
  const int q1 = layout.ColumnX(1) + 5, total = layout.ColumnX(4) + 5, q4 = layout.ColumnX(5) + 5;
  for (const Separator& s : {Separator{1, q1, true}, Separator{1, total, true}, Separator{2, q1, true},
                             Separator{2, total, true}, Separator{3, q4, true}, Separator{3, total, false}}) {
    EXPECT_EQ(horizontal(band(s.band).top + 1, s.x), s.ruled) << "band " << s.band << " x " << s.x;
  }
  // An empty title band adds no second line under the top line, nor stubs of the column lines through it.
  std::string empty(kHeadings);
  empty.replace(empty.find("header[1](height=10)"), 20, "header[1](height=0)");
  Load(empty, 2);
  Layout(300, 200);
  Paint();
  lines.clear();
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo") {
      lines.push_back({from, {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])}});
    }
  }
  const int below = instance->headers[1]->top;
  for (const Segment& s : lines) {
    EXPECT_FALSE(s.from.y == s.to.y && s.from.y > 0 && s.from.y <= below + 1) << "a line at y " << s.from.y;
    EXPECT_FALSE(s.from.x == s.to.x && std::max(s.from.y, s.to.y) <= below + 1) << "a stub at x " << s.from.x;
  }
}

// On a previewed page that ends between two columns the lines end with the last column that starts on the page,
// and that column's line goes up through every header band: the page cuts the headings there.
// A preview scrolled past the last column leaves the lines' right end left of the window: no line is drawn, not
// even the left edge and the top of the page.
TEST_F(Painting, APageRightOfTheLastColumnDrawsNoLines) {
  Load(kHeadings, 2);
  instance->state.Set(State::PrintPreview);
  instance->view.pageWidth = 400;
  instance->view.pageHeight = 400;
  Layout(200, 200);
  const auto lines = [&] {
    Paint();
    return std::ranges::count_if(dc->Recorded(), [](const platform::RecordedCall& c) { return c.name == "LineTo"; });
  };
  EXPECT_GT(lines(), 0);
  instance->view.hScrollPos = 1000;
  ASSERT_LT(rpGridRightEdge(*service), 0);
  EXPECT_EQ(lines(), 0);
}

TEST_F(Painting, ThePageEndsTheLinesAtTheLastColumnThatFitsIt) {
  Load(kHeadings, 2);
  instance->state.Set(State::PrintPreview);
  instance->view.pageWidth = 400;
  instance->view.pageHeight = 400;
  const RPGridLayout& layout = *instance->gridLayout;
  ASSERT_EQ(layout.InUse(), 6u);
  // The page ends in the gap before q3.
  const int q2 = layout.ColumnX(2) + layout.ColumnWidth(2);
  Layout(layout.ColumnX(3) - 1, 200);
  Paint();
  platform::Point from;
  int rowLines = 0;
  bool crossesMonths = false;
  const RPBandRecord& months = *instance->headers[1];
  for (const platform::RecordedCall& call : dc->Recorded()) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo") {
      const platform::Point to{std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
      if (to.y == from.y && from.y > instance->detail->top) {
        EXPECT_EQ(to.x, q2) << "a line at y " << to.y;
        ++rowLines;
      }
      crossesMonths |= to.x == q2 - 1 && from.x == q2 - 1 && std::min(from.y, to.y) <= months.top + 2 &&
                       std::max(from.y, to.y) >= months.bottom;
    }
  }
  EXPECT_GE(rowLines, 1);
  EXPECT_TRUE(crossesMonths);
}

// A crosstab whose row column leaves out its repeated values: where an outer group's trailer ends, the cell of
// that column still stands over the next rows, so the trailer's line is covered, in the background's colour, under
// the inner trailer's objects in that column (and only there); white on a previewed page. Without the left-out
// values the line stays whole.
TEST_F(Painting, ACrosstabCoversTheTrailerLineUnderALeftOutRowColumn) {
  const auto definition = [](bool suppress) {
    return std::string(R"(release 11.5;
recordpane(units=1 color=14745599 processing=4 grid.lines=0)
header(height=20)
detail(height=18)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b")
 column=(type=long name=c dbname="c"))
group(level=1 header.height=0 trailer.height=10 by=("b"))
group(level=2 header.height=0 trailer.height=10 by=("c"))
)") + (suppress ? "sparse(names=\"a\")\n" : "") +
           R"(column(name=a band=detail id=1 x="0" y="0" width="100" height="18")
column(name=b band=detail id=2 x="100" y="0" width="60" height="18")
column(name=c band=detail id=3 x="160" y="0" width="60" height="18")
text(name=under_a band=trailer.2 x="0" y="0" width="100" height="10" text="")
text(name=under_b band=trailer.2 x="100" y="0" width="60" height="10" text="")
)";
  };
  for (const bool preview : {false, true}) {
    for (const bool suppress : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "suppress " << suppress << " preview " << preview);
      Load(definition(suppress), 0);
      // One value of a over every row; b breaks every four rows, c every two.
      for (int r = 0; r < 8; ++r) {
        instance->table->primary->StoreItemAt(r, 1, TextRef(u"x"));
        instance->table->primary->StoreItemAt(r, 2, std::int32_t{r / 4});
        instance->table->primary->StoreItemAt(r, 3, std::int32_t{r / 2});
      }
      rpInstanceAggregates(*instance).MarkDirty();
      instance->presentation->Rebuild();
      ASSERT_EQ(instance->sparseColumns.size(), suppress ? 1u : 0u);
      Layout(300, 300);
      if (preview) {
        instance->state.Set(State::PrintPreview);
        instance->view.pageWidth = 400;
        instance->view.pageHeight = 400;
      }
      auto raster = platform::DeviceContext::CreateRaster(300, 300);
      RPPaintContext context;
      context.dc = raster.get();
      EXPECT_EQ(instance->presentation->PaintWithContext(context), 1);
      // Row 3 ends both groups: its inner trailer, then the outer one, whose line is the one looked at.
      const RPRowPlacement row3 = rpPaintRowPlacement(*instance, 3);
      ASSERT_EQ(row3.firstTrailerGroup, 0);
      const int y = rpBandYToWindow(*instance, instance->detail.get(),
                                    static_cast<std::int32_t>(row3.trailerTop + row3.trailers), true) -
                    1;
      const platform::Colour line = rpGridLineColour(*service);
      const auto pixel = [&](int x, int at) { return raster->GetPixel({x, at}) & 0xFFFFFF; };
      const platform::Colour cover = preview ? 0xFFFFFF : rpResolveColour(14745599);
      ASSERT_NE(line, cover);
      EXPECT_EQ(pixel(50, y), suppress ? cover : line) << "under the left-out column, y " << y;
      EXPECT_EQ(pixel(130, y), line) << "under a column that shows every value";
      EXPECT_EQ(pixel(190, y), line) << "where the inner trailer has no object";
    }
  }
}

TEST_F(Painting, SeparatorsTreeLinesAndTheFocusFrame) {
  Load(kTabular, 3);
  Layout(200, 100);
  auto raster = platform::DeviceContext::CreateRaster(60, 40);
  RPPaintContext context;
  context.dc = raster.get();
  service->SetPaintContext(&context);
  using namespace platform;

  // Two lines at the top, from x 0 to the right edge, in colours chosen against the band colour.
  service->DrawPageBreakSeparator({20, 10, 50, 30}, 0xFFFFFF);
  EXPECT_EQ(raster->GetPixel({0, 10}), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(raster->GetPixel({49, 11}), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(raster->GetPixel({50, 10}), Rgb(255, 255, 255)) << "the line ends before the right edge";
  service->DrawPageBreakSeparator({0, 20, 50, 30}, GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(raster->GetPixel({5, 20}), GetSysColor(COLOR_BTNHIGHLIGHT));

  // On the screen a tree line is dotted, every second pixel from the smaller end, both ends included.
  service->DrawTreeConnectLine(4, 30, 4, 36, false);
  EXPECT_EQ(raster->GetPixel({4, 30}), Rgb(0x7A, 0x7A, 0x7A));
  EXPECT_EQ(raster->GetPixel({4, 31}), Rgb(255, 255, 255));
  EXPECT_EQ(raster->GetPixel({4, 36}), Rgb(0x7A, 0x7A, 0x7A));

  // The focus rectangle of the current row only while the control has the focus.
  rpPaintState(*instance).indicator.kind = RowIndicatorKind::FocusRect;
  instance->table->currentRow = 1;
  auto recorder = DeviceContext::CreateRecorder();
  context.dc = recorder.get();
  service->PaintFocusIndicator();
  EXPECT_TRUE(recorder->Recorded().empty());
  instance->state.Set(State::Focus);
  // A repaint whose region starts exactly at the row's top (39: the header, its separator and row 0) keeps the
  // frame's top edge inside it.
  context.updateRegion = Region(Rect{0, 39, 200, 60});
  service->PaintFocusIndicator();
  ASSERT_EQ(recorder->Recorded().size(), 1u);
  EXPECT_EQ(recorder->Recorded()[0].name, "DrawFocusRect");
  EXPECT_EQ(recorder->Recorded()[0].arguments[1], "39");
  context.updateRegion.reset();
  service->PaintFocusIndicator();
  EXPECT_EQ(recorder->Recorded().back().arguments[1], "38") << "otherwise one pixel above the row";
  instance->state.Set(State::PrintPreview);
  const std::size_t calls = recorder->Recorded().size();
  service->PaintFocusIndicator();
  EXPECT_EQ(recorder->Recorded().size(), calls) << "never in preview";
  service->SetPaintContext(nullptr);
}

TEST(StoredColours, FlagBitsNameSystemColours) {
  using namespace platform;
  const struct {
    std::uint32_t stored;
    Colour expected;
  } cases[] = {
      {0x00123456, 0x123456},
      {0x40000000, GetSysColor(COLOR_WINDOW)},
      {0x50000000, GetSysColor(COLOR_WINDOW)},  // bit 30 is tested before bit 28
      {0x10000000, GetSysColor(COLOR_APPWORKSPACE)},
      {0x04000000, GetSysColor(COLOR_BTNFACE)},
      {0x02000000, GetSysColor(COLOR_WINDOWTEXT)},
      {0x08000010, GetSysColor(16)},
      {0x08000080, 0xFF0000},
      {0x08000081, 0x0000FF},
      {0x08000083, 0x800080},
      {0x08000100, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpResolveColour(c.stored), c.expected) << std::hex << c.stored;
  }
}

TEST(ScreenRenderer, RotatedBoundsAndFractions) {
  RPRotatedText still{{}, {10, 20, 50, 30}, 0, 0};
  still.ComputeBounds();
  EXPECT_EQ(still.bounds, (Rect{10, 20, 50, 30}));
  EXPECT_EQ(still.text, (Rect{0, 0, 40, 10}));

  // A right angle about the centre: the bounds hold the wide and the tall rectangle.
  RPRotatedText turned{{}, {0, 0, 40, 10}, 90, 0x40 | 0x400};
  turned.ComputeBounds();
  EXPECT_EQ(turned.bounds, (Rect{0, -15, 40, 25}));
  EXPECT_EQ(turned.text, (Rect{0, 15, 40, 25}));

  std::u16string text = u"12:00:00";
  RPRenderingEngine::AppendFraction(text, 0, u'.');
  EXPECT_EQ(text, u"12:00:00");
  RPRenderingEngine::AppendFraction(text, 500, u',');
  EXPECT_EQ(text, u"12:00:00,0005");
}

TEST_F(Painting, ThePumpHandsWmQuitOnAndStops) {
  Load(kTabular, 0);
  platform::ResetWindowSystem();
  // The pump checks that its instance survived the messages: it must be a live one.
  const InstanceHandle handle = AdoptInstance(std::move(compiled.instance));
  instance->style.Set(InstanceStyle::Windowless);
  RPPaintContext context;
  service->SetPaintContext(&context);
  instance->evaluationRow = 4;
  EXPECT_EQ(service->PumpMessages(), 0) << "an empty queue";
  platform::PostQuitMessage(3);
  EXPECT_EQ(service->PumpMessages(), 1);
  EXPECT_EQ(instance->evaluationRow, 4);
  platform::Msg msg;
  ASSERT_TRUE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
  EXPECT_EQ(msg.message, platform::WM_QUIT) << "WM_QUIT is posted again for the host's loop";
  instance->print.flags.Set(PrintFlag::CancelRequested);
  EXPECT_EQ(service->PumpMessages(), 1);
  service->SetPaintContext(nullptr);
  rpFree(reinterpret_cast<::RPObject>(handle));
  platform::ResetWindowSystem();
}

}  // namespace
}  // namespace rp::testing
