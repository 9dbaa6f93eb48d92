#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/gobs/column_gob.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/objects/shape_painters.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/row_placement.h"
#include "platform/draw/device_context.h"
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
  EXPECT_EQ(service.ToggleCheckBox(-1, -1), 0);
  EXPECT_EQ(item(0, 4), u"Y") << "the current cell is no check box";
  table.currentEntry = entryOf(4);
  EXPECT_EQ(service.ToggleCheckBox(5, 5), 0);
  EXPECT_EQ(item(0, 4), u"Y") << "a click outside the cell";
  const struct {
    int x, y;
    std::u16string expected;
  } toggles[] = {{-1, -1, u"N"}, {-1, -1, u"Y"}, {190, 10, u"N"}};
  for (const auto& t : toggles) {
    EXPECT_EQ(service.ToggleCheckBox(t.x, t.y), 0);
    EXPECT_EQ(item(0, 4), t.expected);
  }
  table.currentEntry = entryOf(5);
  const struct {
    int x, y;
    std::u16string expected;
  } choices[] = {{-1, -1, u"G"}, {-1, -1, u"G"}, {-2, -2, u"S"}, {-3, 0, u"G"}, {300 + 20, 10, u"S"}};
  for (const auto& c : choices) {
    EXPECT_EQ(service.SelectRadioButton(c.x, c.y), 0);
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
