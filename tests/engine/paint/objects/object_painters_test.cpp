#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/row_record.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/objects/column_painter.h"
#include "engine/paint/objects/object_visit.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/objects/shape_painters.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/row_placement.h"
#include "platform/draw/device_context.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/temp_file.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::Rect;

// One detail row of 20 pixels: a plain column, a password, a drop-down list over a code table, a check box and
// radio buttons, then a computed field, a text, shapes and a group box.
constexpr std::string_view kObjects = R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=20)
table(column=(type=char(10) name=name dbname="name") column=(type=char(10) name=secret dbname="secret")
 column=(type=char(2) name=size dbname="size" values="Small	S/Large	L/")
 column=(type=char(1) name=active dbname="active")
 column=(type=char(1) name=tier dbname="tier" values="Gold	G/Silver	S/"))
column(name=name band=detail id=1 x="0" y="0" width="60" height="20" font.face="Liberation Sans" font.height="-10")
column(name=secret band=detail id=2 x="60" y="0" width="60" height="20" edit.password=yes font.face="Liberation Sans" font.height="-10")
column(name=size band=detail id=3 x="120" y="0" width="60" height="20" ddlb.limit=0 font.face="Liberation Sans" font.height="-10")
column(name=active band=detail id=4 x="180" y="0" width="60" height="20" checkbox.text="On" checkbox.on="Y" checkbox.off="N" font.face="Liberation Sans" font.height="-10")
column(name=tier band=detail id=5 x="240" y="0" width="120" height="20" radiobuttons.columns=2 font.face="Liberation Sans" font.height="-10")
compute(name=twice band=detail x="360" y="0" width="60" height="20" expression="name + '!'" font.face="Liberation Sans" font.height="-10")
text(name=label band=detail x="420" y="0" width="40" height="20" text="Tag" alignment="1" font.face="Liberation Sans" font.height="-10")
rectangle(name=box band=detail x="460" y="2" width="10" height="10" pen.style="0" pen.width="1" pen.color="255" brush.hatch="6" brush.color="65280")
ellipse(name=dot band=detail x="472" y="2" width="10" height="10" pen.style="0" pen.width="1" pen.color="0" brush.hatch="7" brush.color="0")
line(name=rule band=detail x1="484" y1="19" x2="499" y2="19" pen.style="0" pen.width="1" pen.color="16711680")
)";

class ObjectPainters : public ::testing::Test {
 protected:
  // Compiles `definition`; with `sampleRows` the two rows of kObjects' columns.
  void Load(std::string_view definition, bool sampleRows = true) {
    compiled = Compile(definition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    rpMakeBuffers(*instance->table);
    const std::u16string rows[][5] = {{u"Ann", u"secret", u"L", u"Y", u"S"}, {u"Bob", u"pw", u"S", u"N", u"G"}};
    for (int r = 0; sampleRows && r < 2; ++r) {
      for (int c = 0; c < 5; ++c) {
        instance->table->primary->StoreItemAt(r, c + 1, TextRef(rows[r][c]));
      }
    }
    instance->presentation->EnsureHelperObjects();
    instance->presentation->PaintService()->SetClientSize(520, 60);
    rpPaintUpdateVisibleRows(*instance);
  }
  std::vector<platform::RecordedCall> PaintRecorded() {
    auto dc = platform::DeviceContext::CreateRecorder();
    RPPaintContext context;
    context.dc = dc.get();
    EXPECT_EQ(instance->presentation->PaintWithContext(context), 1);
    return dc->Recorded();
  }
  std::unique_ptr<platform::DeviceContext> PaintRaster() {
    auto dc = platform::DeviceContext::CreateRaster(520, 60);
    RPPaintContext context;
    context.dc = dc.get();
    EXPECT_EQ(instance->presentation->PaintWithContext(context), 1);
    return dc;
  }
  static std::vector<std::string> Texts(const std::vector<platform::RecordedCall>& calls) {
    std::vector<std::string> texts;
    for (const auto& call : calls) {
      if (call.name == "DrawText" && !call.arguments.back().empty()) {
        texts.push_back(call.arguments.back());
      }
    }
    return texts;
  }
  static int Count(const std::vector<platform::RecordedCall>& calls, std::string_view name) {
    return static_cast<int>(std::ranges::count_if(calls, [name](const auto& c) { return c.name == name; }));
  }

  Compiled compiled;
  RPInstance* instance = nullptr;
};

TEST_F(ObjectPainters, EveryKindDrawsItsRowsText) {
  Load(kObjects);
  const auto calls = PaintRecorded();
  const auto texts = Texts(calls);
  const auto has = [&texts](std::string_view text) { return std::ranges::find(texts, text) != texts.end(); };
  EXPECT_TRUE(has("Ann"));
  EXPECT_TRUE(has("Bob"));
  EXPECT_TRUE(has("******"));  // a password shows one mask per character, never the secret
  EXPECT_TRUE(has("**"));
  EXPECT_FALSE(has("secret"));
  EXPECT_TRUE(has("Large"));  // the drop-down list shows the code table's display text
  EXPECT_TRUE(has("Small"));
  EXPECT_TRUE(has("On"));    // the check box's label
  EXPECT_TRUE(has("Gold"));  // radio buttons, one text per entry
  EXPECT_TRUE(has("Silver"));
  EXPECT_TRUE(has("Ann!"));  // the computed field, evaluated per row
  EXPECT_TRUE(has("Bob!"));
  EXPECT_TRUE(has("Tag"));
  // In query mode a column shows its criteria, none yet, and no data.
  instance->state.Set(State::QueryMode);
  const auto query = Texts(PaintRecorded());
  EXPECT_EQ(std::ranges::find(query, "Ann"), query.end());
  instance->state.Clear(State::QueryMode);
  EXPECT_GE(Count(calls, "Rectangle"), 2);        // one box per row
  EXPECT_GE(Count(calls, "Ellipse"), 2 + 2 * 2);  // the shape, and two radio buttons per row
  EXPECT_GE(Count(calls, "LineTo"), 2);
}

TEST_F(ObjectPainters, PixelsOfGlyphsAndShapes) {
  Load(kObjects);
  const auto dc = PaintRaster();
  // The rows start below the (empty) header band's separator.
  const int y0 = instance->detail->top;
  ASSERT_EQ(y0, 1);
  // The green-brushed rectangle with its red pen in both rows.
  for (const int top : {y0, y0 + 20}) {
    EXPECT_EQ(dc->GetPixel({460, top + 2}), platform::Rgb(255, 0, 0)) << top;
    EXPECT_EQ(dc->GetPixel({465, top + 7}), platform::Rgb(0, 255, 0)) << top;
    EXPECT_EQ(dc->GetPixel({490, top + 19}), platform::Rgb(0, 0, 255)) << top;
  }
  // A check box scaled to the text height (the clause's default) is the classic box with an X when on: row 1
  // ("Y") shows the cross's diagonal, row 2 ("N") an empty box.
  EXPECT_EQ(dc->GetPixel({180 + 5, y0 + 5}), platform::Rgb(0, 0, 0));
  EXPECT_EQ(dc->GetPixel({180 + 5, y0 + 20 + 5}), platform::Rgb(255, 255, 255));
  EXPECT_EQ(dc->GetPixel({180, y0 + 20 + 5}), platform::Rgb(0, 0, 0));
}

TEST_F(ObjectPainters, AnAnimatedPictureEntryGoesWithItsObject) {
  Load(kObjects);
  RPObjectRecord* record = instance->detail->objects.front().get();
  RPPictureStore& store = rpPictureStore(*instance);
  const int index = store.AddAnimatedPicture(record, 0, nullptr, u"a.gif");
  ASSERT_GE(index, 0);
  rpDropObjectPictures(*instance, record);
  EXPECT_EQ(store.OnTimer({}, kAnimationTimerBase + static_cast<std::uintptr_t>(index)), nullptr);
}

TEST_F(ObjectPainters, EditStyleRectanglesOfTheCurrentCell) {
  Load(kObjects);
  RPPaintService& service = *instance->presentation->PaintService();
  Rect rect;
  // Row 1 holds "S" (Silver), the second button: the right grid column of the 120-pixel cell at x 240.
  ASSERT_EQ(service.GetRadioButtonRect(0, 5, rect), 1);
  EXPECT_GE(rect.left, 300 + 13);
  EXPECT_LE(rect.right, 360);
  EXPECT_GT(rect.Height(), 0);
  ASSERT_EQ(service.GetCheckBoxTextRect(0, 4, rect), 1);
  EXPECT_GT(rect.left, 180);
  EXPECT_LT(rect.right, 240);
  EXPECT_EQ(service.GetRadioButtonRect(0, 1, rect), 0);  // not a radio-button column
  EXPECT_EQ(service.GetRadioButtonRect(0, 99, rect), 0);
  ASSERT_EQ(service.GetDropDownTextRect(0, 3, rect, 0), 0);
  EXPECT_EQ(rect.right, 180 - 16);  // the cell less the button
}

TEST_F(ObjectPainters, ClicksAndKeysChangeCheckBoxesAndRadioButtonsThroughTheAccept) {
  Load(kObjects);
  // The tab order is made when the object is set up for its window.
  instance->presentation->Rebuild();
  rpPaintUpdateVisibleRows(*instance);
  RPPaintService& service = *instance->presentation->PaintService();
  RPTableRecord& table = *instance->table;
  const auto entryOf = [&](int column) {
    const auto at = std::find_if(table.tabOrder.begin(), table.tabOrder.end(),
                                 [&](RPObjectRecord* o) { return o->KindPart<RPColumnPart>().column == column; });
    return static_cast<std::uint16_t>(at - table.tabOrder.begin());
  };
  const auto item = [&](std::int32_t row, int column) {
    RPItemValue value;
    table.primary->GetItem(row, column, value);
    return std::u16string(std::get<TextRef>(value).View());
  };
  table.currentRow = 0;
  table.currentEntry = entryOf(1);
  service.ToggleCheckBox(-1, -1);
  EXPECT_EQ(item(0, 4), u"Y") << "the current cell is no check box";
  table.currentEntry = entryOf(4);
  service.ToggleCheckBox(5, 5);
  EXPECT_EQ(item(0, 4), u"Y") << "a click outside the cell";
  const struct {
    int x, y;
    std::u16string expected;
  } toggles[] = {{-1, -1, u"N"}, {-1, -1, u"Y"}, {190, 10, u"N"}};
  for (const auto& t : toggles) {
    service.ToggleCheckBox(t.x, t.y);
    EXPECT_EQ(item(0, 4), t.expected);
  }
  table.currentEntry = entryOf(5);
  const struct {
    int x, y;
    std::u16string expected;
  } choices[] = {{-1, -1, u"G"}, {-1, -1, u"G"}, {-2, -2, u"S"}, {-3, 0, u"G"}, {300 + 20, 10, u"S"}};
  for (const auto& c : choices) {
    service.SelectRadioButton(c.x, c.y);
    EXPECT_EQ(item(0, 5), c.expected) << c.x;
  }
  EXPECT_NE(table.primary->Row(0)->header.status.Bits(), 0) << "the row counts as modified";
}

TEST_F(ObjectPainters, EditMasksShowTheirMaskOrTheirFormat) {
  Load(R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=20)
table(column=(type=char(10) name=phone dbname="phone") column=(type=long name=amount dbname="amount")
 column=(type=long name=general dbname="general"))
column(name=phone band=detail id=1 x="0" y="0" width="80" height="20" editmask.mask="###-###")
column(name=amount band=detail id=2 x="80" y="0" width="80" height="20" format="#,##0" editmask.mask="#####" editmask.useformat=yes)
column(name=general band=detail id=3 x="160" y="0" width="80" height="20" format="[GENERAL]" editmask.mask="###" editmask.useformat=yes)
)",
       false);
  RPDataBuffer& rows = *instance->table->primary;
  rows.StoreItemAt(0, 1, TextRef(u"123456"));
  rows.StoreItemAt(0, 2, std::int32_t{12345});
  rows.StoreItemAt(0, 3, std::int32_t{42});
  rpPaintUpdateVisibleRows(*instance);
  const auto texts = Texts(PaintRecorded());
  const auto has = [&texts](std::string_view text) { return std::ranges::find(texts, text) != texts.end(); };
  EXPECT_TRUE(has("123-456"));  // through the mask
  EXPECT_TRUE(has("12,345"));   // through the display format it uses
  EXPECT_TRUE(has("42"));       // "[GENERAL]" counts as no format: the mask formats it
}

TEST_F(ObjectPainters, FramedTextKeepsOffItsFrame) {
  // The same column and text under each border: inside a box or a 3-D frame the text keeps two pixels to the
  // left and right and one above and below; without a frame, or over an underline, the text object fills its
  // box and the column's text keeps its two-pixel margin on the side it is aligned to (left).
  const struct {
    int border;
    Rect inset;
    Rect columnInset;
  } cases[] = {{0, {0, 0, 0, 0}, {2, 0, 0, 0}},
               {4, {0, 0, 0, 0}, {2, 0, 0, 0}},
               {2, {2, 1, 2, 1}, {2, 1, 2, 1}},
               {5, {2, 1, 2, 1}, {2, 1, 2, 1}},
               {1, {2, 1, 2, 1}, {2, 1, 2, 1}}};
  for (const auto& [border, inset, columnInset] : cases) {
    Load(fmt::format(R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=30)
table(column=(type=char(10) name=name dbname="name"))
column(name=name band=detail id=1 x="10" y="4" width="80" height="20" border="{0}" font.face="Liberation Sans" font.height="-10")
text(name=label band=detail x="100" y="4" width="60" height="20" border="{0}" text="Tag" font.face="Liberation Sans" font.height="-10")
)",
                     border),
         false);
    instance->table->primary->StoreItemAt(0, 1, TextRef(u"Ann"));
    rpPaintUpdateVisibleRows(*instance);
    const int top = instance->detail->top + 4;
    std::vector<std::array<int, 4>> boxes;
    for (const auto& call : PaintRecorded()) {
      if (call.name == "DrawText" && (call.arguments.back() == "Ann" || call.arguments.back() == "Tag")) {
        boxes.push_back({std::stoi(call.arguments[0]), std::stoi(call.arguments[1]), std::stoi(call.arguments[2]),
                         std::stoi(call.arguments[3])});
      }
    }
    ASSERT_EQ(boxes.size(), 2u) << border;
    EXPECT_EQ(boxes[0], (std::array{10 + columnInset.left, top + columnInset.top, 90 - columnInset.right,
                                    top + 20 - columnInset.bottom}))
        << border;
    EXPECT_EQ(boxes[1], (std::array{100 + inset.left, top + inset.top, 160 - inset.right, top + 20 - inset.bottom}))
        << border;
  }
}

// With two rows across, an auto-sized column of the second slot is as tall as its own row's text: the text of
// row 2 is not cut to the height of row 3's, and the last row, in the second slot of the last line, is drawn.
TEST_F(ObjectPainters, AutoSizedCellsOfRowsAcrossTakeTheirOwnRowsHeight) {
  Load(R"(release 11.5;
recordpane(units=1 color=16777215 rows_per_detail=2)
detail(height=20 height.autosize=yes)
table(column=(type=char(200) name=name dbname="name"))
column(name=left band=detail id=1 x="0" y="0" width="90" height="18" row_in_detail=1 height.autosize=yes font.face="Liberation Sans" font.height="-10")
column(name=right band=detail id=1 x="100" y="0" width="90" height="18" row_in_detail=2 height.autosize=yes font.face="Liberation Sans" font.height="-10")
)",
       false);
  const std::u16string texts[] = {u"One",
                                  u"Two is long enough to wrap over four or five lines of this column",
                                  u"Three wraps to two lines",
                                  u"Four",
                                  u"Five",
                                  u"Six wraps onto a second line"};
  for (int r = 0; r < 6; ++r) instance->table->primary->StoreItemAt(r, 1, TextRef(texts[r]));
  instance->presentation->PaintService()->SetClientSize(520, 400);
  rpPaintUpdateVisibleRows(*instance);
  std::map<std::string, int> heights;
  for (const auto& call : PaintRecorded()) {
    if (call.name == "DrawText" && !call.arguments.back().empty())
      heights[call.arguments.back()] = std::stoi(call.arguments[3]) - std::stoi(call.arguments[1]);
  }
  RPObjectRecord* left = instance->presentation->LookupRecord(u"left");
  ASSERT_NE(left, nullptr);
  for (int r = 0; r < 6; ++r) {
    const std::string text(texts[r].begin(), texts[r].end());
    ASSERT_TRUE(heights.contains(text)) << text;
    // The text measured in a cell of its own row (the left slot shows row r for line r).
    EXPECT_EQ(heights[text], rpObjectHeightInRow(*instance, *left, r)) << text;
  }
  EXPECT_GT(heights["Two is long enough to wrap over four or five lines of this column"], 3 * heights["One"]);
}

TEST_F(ObjectPainters, EditMaskButtonsTakeTheRightEdgeOfTheCell) {
  Load(R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=20)
table(column=(type=char(10) name=phone dbname="phone") column=(type=char(10) name=due dbname="due"))
column(name=phone band=detail id=1 x="0" y="0" width="80" height="20" editmask.mask="###-###" editmask.spin=yes)
column(name=due band=detail id=2 x="80" y="0" width="80" height="20" editmask.mask="####-##-##" editmask.ddcalendar=yes)
)",
       false);
  RPDataBuffer& rows = *instance->table->primary;
  rows.StoreItemAt(0, 1, TextRef(u"123456"));
  rows.StoreItemAt(0, 2, TextRef(u"20261228"));
  rpPaintUpdateVisibleRows(*instance);
  const int button = platform::GetSystemMetrics(platform::SM_CXVSCROLL);
  // The text ends left of the buttons: the spin buttons and two more pixels, the calendar button alone.
  std::map<std::string, int> rightEdges;
  for (const auto& call : PaintRecorded()) {
    if (call.name == "DrawText" && !call.arguments.back().empty()) {
      rightEdges[call.arguments.back()] = std::stoi(call.arguments[2]);
    }
  }
  EXPECT_EQ(rightEdges["123-456"], 80 - button - 2);
  EXPECT_EQ(rightEdges["2026-12-28"], 160 - button);
  // Pixels: the spin's up arrow points up in the upper half, its down arrow down in the lower half; the calendar
  // button shows a downward arrow on a button face.
  const auto dc = PaintRaster();
  const int top = instance->detail->top;
  const platform::Colour ink = platform::GetSysColor(platform::COLOR_BTNTEXT);
  const platform::Colour face = platform::GetSysColor(platform::COLOR_BTNFACE);
  const int middle = 80 - button / 2;
  int upTip = -1, downTip = -1;
  for (int y = top; y < top + 20 && (upTip < 0 || downTip < 0); ++y) {
    if (dc->GetPixel({middle, y}) == ink && dc->GetPixel({middle - 3, y}) != ink) {
      (y < top + 10 ? upTip : downTip) = y - top;
    }
  }
  EXPECT_GE(upTip, 0);
  EXPECT_LT(upTip, 10);  // the tip of the up arrow stands alone at its top row
  EXPECT_GE(downTip, 10);
  EXPECT_EQ(dc->GetPixel({80 - button + 3, top + 3}), face);
  EXPECT_EQ(dc->GetPixel({160 - button / 2, top + 10}), ink);
  EXPECT_EQ(dc->GetPixel({160 - button + 3, top + 3}), face);
}

TEST_F(ObjectPainters, FittedTextsLayTabsOutAsBlanksWhenAsked) {
  Load(R"(release 11.5;
recordpane(units=1 color=16777215)
detail(height=20)
table(column=(type=char(20) name=note dbname="note"))
column(name=note band=detail id=1 x="0" y="0" width="200" height="20" height.autosize=yes font.face="Liberation Sans" font.height="-10")
)",
       false);
  instance->table->primary->StoreItemAt(0, 1, TextRef(u"a\tb"));
  rpPaintUpdateVisibleRows(*instance);
  const auto shown = [&] { return Texts(PaintRecorded()); };
  EXPECT_EQ(shown(), std::vector<std::string>{"a\tb"});
  instance->state3.Set(State3::ReplaceTabWithSpace);
  EXPECT_EQ(shown(), std::vector<std::string>{"a    b"});
}

TEST_F(ObjectPainters, RepeatedValuesOfTheSparseColumnsAreLeftOut) {
  Load(R"(release 11.5;
recordpane(units=1 color=16777215 processing=1 grid.lines=0)
header(height=20)
detail(height=20)
table(column=(type=char(10) name=a dbname="a") column=(type=long name=b dbname="b"))
sparse(names="a")
column(name=a band=detail id=1 x="0" y="0" width="100" height="20" font.face="Liberation Sans" font.height="-10")
column(name=b band=detail id=2 x="100" y="0" width="60" height="20" font.face="Liberation Sans" font.height="-10")
)",
       false);
  for (int r = 0; r < 4; ++r) {
    instance->table->primary->StoreItemAt(r, 1, TextRef(r < 2 ? u"x" : u"y"));
    instance->table->primary->StoreItemAt(r, 2, std::int32_t{r});
  }
  instance->presentation->Rebuild();  // as the instance is made ready, the sparse names find their objects
  ASSERT_EQ(instance->sparseColumns.size(), 1u);
  instance->presentation->PaintService()->SetClientSize(520, 200);
  rpPaintUpdateVisibleRows(*instance);
  const auto calls = PaintRecorded();
  const auto texts = Texts(calls);
  EXPECT_EQ(std::ranges::count(texts, "x"), 1);
  EXPECT_EQ(std::ranges::count(texts, "y"), 1);
  EXPECT_EQ(std::ranges::count(texts, "1"), 1);  // the other column shows every row
  // Under row 0 the line leaves out the sparse column, whose value stands over both rows; under row 1 it does not.
  const int top = instance->detail->top;
  std::vector<std::pair<int, int>> under0, under1;
  platform::Point from;
  for (const auto& call : calls) {
    if (call.name == "MoveTo") {
      from = {std::stoi(call.arguments[0]), std::stoi(call.arguments[1])};
    } else if (call.name == "LineTo" && std::stoi(call.arguments[1]) == from.y) {
      if (from.y == top + 19) under0.emplace_back(from.x, std::stoi(call.arguments[0]));
      if (from.y == top + 39) under1.emplace_back(from.x, std::stoi(call.arguments[0]));
    }
  }
  ASSERT_FALSE(under0.empty());
  for (const auto& [x1, x2] : under0) {
    EXPECT_GE(x1, 99) << x1 << ".." << x2;
  }
  EXPECT_TRUE(
      std::ranges::any_of(under1, [](const auto& segment) { return segment.first <= 50 && segment.second > 50; }));
  instance->state.Set(State::QueryMode);  // query mode shows every cell (criteria, none here), no suppression
  EXPECT_FALSE(rpIsSuppressedOnRow(*instance, *instance->detail->objects.front(), 1));
}

TEST(DropDownChildText, LooksTheItemUpInTheChildsDataColumn) {
  Compiled child = Compile(R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(20) name=label dbname="label") column=(type=char(4) name=code dbname="code"))
)");
  ASSERT_TRUE(child.instance) << child.error;
  rpMakeBuffers(*child.instance->table);
  RPDataBuffer& childRows = *child.instance->table->primary;
  const std::u16string pairs[][2] = {{u"Red", u"R"}, {u"Green", u"G"}, {u"Also red", u"R"}};
  for (int r = 0; r < 3; ++r) {
    childRows.StoreItemAt(r, 1, TextRef(pairs[r][0]));
    childRows.StoreItemAt(r, 2, TextRef(pairs[r][1]));
  }
  Compiled parent = Compile(R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(4) name=colour dbname="colour"))
column(name=colour band=detail id=1 x="0" y="0" width="80" height="20" ddrp.name=d_colours ddrp.displaycolumn=label ddrp.datacolumn=code)
)");
  ASSERT_TRUE(parent.instance) << parent.error;
  RPInstance& instance = *parent.instance;
  rpMakeBuffers(*instance.table);
  for (const auto* code : {u"G", u"R", u"X"}) {
    instance.table->primary->StoreItemAt(instance.table->primary->RowCount(), 1, TextRef(code));
  }
  auto& part = instance.detail->objects.front()->KindPart<RPColumnPart>();
  const auto shown = [&](std::int32_t row, RPInstance* from) {
    return rpDropDownChildDisplayText(instance, part, row, from).text;
  };
  EXPECT_EQ(shown(0, child.instance.get()), u"Green");
  EXPECT_EQ(shown(1, child.instance.get()), u"Red");  // the first child row of a data text
  EXPECT_EQ(shown(2, child.instance.get()), u"X");    // no child row: the item itself
  EXPECT_EQ(shown(0, nullptr), u"G");                 // no child loaded
  // The index follows the child: a changed item and an added row are seen by the next lookup.
  childRows.StoreItemAt(1, 1, TextRef(u"Lime"));
  EXPECT_EQ(shown(0, child.instance.get()), u"Lime");
  childRows.StoreItemAt(0, 2, TextRef(u"Q"));
  EXPECT_EQ(shown(1, child.instance.get()), u"Also red");
  childRows.StoreItemAt(childRows.RowCount(), 2, TextRef(u"X"));
  childRows.StoreItemAt(childRows.RowCount() - 1, 1, TextRef(u"Extra"));
  EXPECT_EQ(shown(2, child.instance.get()), u"Extra");
}

TEST(LineEnds, SlidingMovesTheLineAsAWhole) {
  // From (100, 50) to (20, 10): the left end (x 20) slides to 5, the other keeps the length.
  const int slidX = 5;
  const int slidY = 0;
  EXPECT_EQ(rpSlideLineEnds({100, 50, 20, 10}, &slidX, nullptr).x1, 85);
  EXPECT_EQ(rpSlideLineEnds({100, 50, 20, 10}, &slidX, nullptr).x2, 5);
  const RPLineEnds both = rpSlideLineEnds({100, 50, 20, 10}, &slidX, &slidY);
  EXPECT_EQ((std::array{both.x1, both.y1, both.x2, both.y2}), (std::array{85, 40, 5, 0}));
}

}  // namespace
}  // namespace rp::testing
