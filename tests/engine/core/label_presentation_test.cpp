/*
 * Compiles small label definitions and checks how the label presentation lays several labels on
 * one sheet. SetupLabels turns the detail band into that sheet and adds flagged copies of its
 * objects, one per cell, behind the source objects in the band's list. RemoveLabelCopies takes
 * them out again, and the tests look at the band, the tab order, the column bindings and the
 * computed fields to see that only sources remain. Describe and modify requests are sent while
 * copies exist, and the outlines are drawn on a recording device so that the calls can be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "engine/core/band_record.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane_variants.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/text_gob.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/device_context.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

// The sheet attributes are spliced into the recordpane clause, so each test picks its own grid.
// The header, summary, footer and group bands all start with a height above zero, which lets a
// test see that SetupLabels has cleared them. The detail height of 90 matches none of the expected
// sheet heights, so an unchanged band is noticed too.
std::string LabelDefinition(const std::string& sheet) {
  return "release 11.5;\nrecordpane(processing=2 " + sheet +
         ")\nheader(height=40)\nsummary(height=20)\nfooter(height=8)\ndetail(height=90)\n"
         "table(column=(type=long name=a dbname=\"t.a\"))\n"
         "group(level=1 header.height=10 trailer.height=5 by=(\"a\"))\n"
         "text(band=detail text=\"A\" x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=t_1)\n";
}

// A sheet is as tall as its rows with their spacing: 2 * (50 + 10) = 120 for the first case and 4
// * 50 = 200 for the last. Labels per sheet are rows times columns, 2 * 3 = 6, but a count of zero
// on either side gives 1. The other bands must shrink to zero because the detail band alone stands
// for the sheet.
TEST(LabelPresentation, SetupMakesTheDetailBandOneSheet) {
  struct Case {
    const char* sheet;
    int perSheet;
    std::int32_t detailHeight;
  };
  const Case cases[] = {
      {"label.width=100 label.height=50 label.rows=2 label.rows.spacing=10 label.columns=3", 6, 120},
      // No rows: one label per sheet, on a sheet one row tall (with no height it would print nothing).
      {"label.width=100 label.height=50 label.rows=0 label.columns=3", 1, 50},
      {"label.width=100 label.height=50 label.rows=4 label.columns=0 label.topdown=yes", 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    auto compiled = Compile(LabelDefinition(c.sheet));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    auto* labels = dynamic_cast<RPLabelRP*>(instance.presentation.get());
    // The cast yields null unless processing=2 built the label presentation, so the test has to
    // stop here before labels is used.
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->SetupLabels(), c.perSheet);
    EXPECT_TRUE(instance.state.Has(State::PrintPreview));
    EXPECT_EQ(instance.detail->height, c.detailHeight);
    EXPECT_EQ(instance.summary->height, 0);
    EXPECT_EQ(instance.footer->height, 0);
    for (const auto& header : instance.headers) {
      EXPECT_EQ(header->height, 0);
    }
    ASSERT_EQ(instance.groups.size(), 1u);
    EXPECT_EQ(instance.groups[0]->header->height, 0);
    EXPECT_EQ(instance.groups[0]->trailer->height, 0);
  }
}

TEST(LabelPresentation, EachObjectIsCopiedIntoEveryCellAndCutToIt) {
  struct Case {
    const char* sheet;
    const char* place;  // the source text's geometry
    int cell;
    std::int32_t x, y, width;
  };
  const std::string grid = "label.width=100 label.height=50 label.rows=2 label.rows.spacing=10 label.columns=3 ";
  // In the first case cell 4 of three columns is row 4 / 3 = 1 and column 4 % 3 = 1, so x is 1 *
  // 100 + 1 = 101 and y is 1 * (50 + 10) + 1 = 61. In the last case the text starts at 200 + 90 =
  // 290, and the cell's right edge is 200 + 100 + 1 = 301, which leaves a width of 11.
  const Case cases[] = {
      // Along the rows: cell 4 is row 1, column 1.
      {"", "x=\"1\" y=\"1\" width=\"20\"", 4, 101, 61, 20},
      // Down the columns: cell 3 is column 1, row 1; cell 1 is column 0, row 1.
      {"label.topdown=yes", "x=\"1\" y=\"1\" width=\"20\"", 3, 101, 61, 20},
      {"label.topdown=yes", "x=\"1\" y=\"1\" width=\"20\"", 1, 1, 61, 20},
      // Wider than the rest of its cell: cut at the cell's right edge.
      {"", "x=\"90\" y=\"1\" width=\"20\"", 2, 290, 1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sheet << " " << c.place << " cell " << c.cell);
    auto compiled = Compile("release 11.5;\nrecordpane(units=1 processing=2 " + grid + c.sheet +
                            ")\ndetail(height=90)\ntable(column=(type=long name=a dbname=\"t.a\"))\n"
                            "text(band=detail text=\"A\" height=\"10\" name=t_1 " +
                            c.place + ")\n");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    auto* labels = dynamic_cast<RPLabelRP*>(instance.presentation.get());
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->SetupLabels(), 6);
    auto& objects = instance.detail->objects;
    ASSERT_EQ(objects.size(), 7u);  // the source, then one copy per cell
    // The source stays at index 0, so the copy for cell n is at 1 + n. This holds because the band
    // has a single source object; with two, the copies would start at index 2.
    RPObjectRecord& copy = *objects[static_cast<std::size_t>(1 + c.cell)];
    EXPECT_TRUE(copy.flags.Has(ObjectFlag::LabelCopy));
    const auto& part = copy.KindPart<RPTextPart>();
    EXPECT_EQ(part.x->constantLong, c.x);
    EXPECT_EQ(part.y->constantLong, c.y);
    EXPECT_EQ(part.width->constantLong, c.width);
    // The source hides while the copies show, and shows again without them.
    ASSERT_NE(objects.front()->visible, nullptr);
    EXPECT_EQ(objects.front()->visible->source, u"0");
    labels->RemoveLabelCopies();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front()->visible, nullptr);
  }
}

// The copies are made by hand and SetupLabels is never called, which shows that removal goes by
// the LabelCopy flag alone. The returned pointer is the source object that is left, or null once
// the band is empty.
TEST(LabelPresentation, RemovingCopiesKeepsTheSourceObjects) {
  auto compiled = Compile(LabelDefinition("label.width=100 label.height=50 label.rows=2 label.columns=2"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  auto* labels = dynamic_cast<RPLabelRP*>(instance.presentation.get());
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(instance.detail->objects.size(), 1u);
  // This plain pointer outlasts the growth of the list, since the list owns each record through
  // its own pointer and only those pointers move. It dangles once the list is cleared further
  // down, so it must not be used after that.
  RPObjectRecord* source = instance.detail->objects.front().get();
  for (int i = 0; i < 3; ++i) {
    auto copy = std::make_unique<RPObjectRecord>();
    copy->band = instance.detail.get();
    copy->flags.Set(ObjectFlag::LabelCopy);
    instance.detail->objects.push_back(std::move(copy));
  }
  EXPECT_EQ(labels->RemoveLabelCopies(), source);
  ASSERT_EQ(instance.detail->objects.size(), 1u);
  EXPECT_EQ(labels->RemoveLabelCopies(), source);  // nothing more to remove
  instance.detail->objects.clear();
  EXPECT_EQ(labels->RemoveLabelCopies(), nullptr);
}

// Removing the copies leaves nothing that points at them: the tab order, the table's column bindings and the
// computed-field ids hold the sources only, however often the sheet is made again.
TEST(LabelPresentation, RemovedCopiesLeaveNoReferences) {
  auto compiled = Compile(
      "release 11.5;\nrecordpane(processing=2 label.width=100 label.height=50 label.rows=2 label.columns=2)\n"
      "detail(height=50)\ntable(column=(type=long name=a dbname=\"t.a\"))\n"
      "column(band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"20\" name=a tabsequence=10)\n"
      "compute(band=detail expression=\"a + 1\" x=\"1\" y=\"20\" height=\"10\" width=\"20\" name=c)\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  auto* labels = dynamic_cast<RPLabelRP*>(instance.presentation.get());
  ASSERT_NE(labels, nullptr);
  // Only addresses are compared and the record is never read, so the check is sound even for a
  // pointer whose record has been destroyed. Null passes because it refers to nothing.
  const auto held = [&](const RPObjectRecord* record) {
    return record == nullptr || std::any_of(instance.detail->objects.begin(), instance.detail->objects.end(),
                                            [&](const auto& each) { return each.get() == record; });
  };
  // The second round starts from what the first one left, so references that pile up or sources
  // that get lost would show. Each round has 2 * 2 = 4 cells and two source objects, giving 2 + 2
  // * 4 = 10 objects.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(labels->SetupLabels(), 4);
    ASSERT_EQ(instance.detail->objects.size(), 10u);
    labels->RemoveLabelCopies();
    ASSERT_EQ(instance.detail->objects.size(), 2u);
    for (const RPObjectRecord* record : instance.table->tabOrder) EXPECT_TRUE(held(record)) << "tab order";
    for (const RPColumnDef& column : instance.table->columns) EXPECT_TRUE(held(column.columnObject)) << "column";
    for (const RPObjectRecord* record : instance.computedFields) EXPECT_TRUE(held(record)) << "computed field";
  }
}

// A source hidden behind its copies answers and takes its own visibility; the copies follow it.
TEST(LabelPresentation, ASourceKeepsItsOwnVisibility) {
  auto compiled = Compile(LabelDefinition("label.width=100 label.height=50 label.rows=1 label.columns=2"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  auto* labels = dynamic_cast<RPLabelRP*>(instance.presentation.get());
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->SetupLabels(), 2);
  const auto describe = [&](std::u16string_view request) {
    return testing::A(labels->DescribeRequest(request).value_or(u"<none>"));
  };
  // The source record itself holds "0" at this point because the sheet hides it, yet the answer
  // has to be its own visibility, "1".
  EXPECT_EQ(describe(u"t_1.visible"), "1");
  // ModifyRequest returns an error text on failure, so no value means that the change was
  // accepted.
  EXPECT_FALSE(labels->ModifyRequest(u"t_1.visible=\"0\"").has_value());
  EXPECT_EQ(describe(u"t_1.visible"), "0");
  auto& objects = instance.detail->objects;
  ASSERT_EQ(objects.size(), 3u);  // still the source and one copy per cell
  for (std::size_t i = 1; i < objects.size(); ++i) {
    ASSERT_TRUE(objects[i]->flags.Has(ObjectFlag::LabelCopy));
    ASSERT_NE(objects[i]->visible, nullptr);
    // A copy wraps the source's own expression in parentheses as the last argument of an if, so a
    // new value of 0 appears as ",(0)".
    EXPECT_NE(objects[i]->visible->source.find(u",(0)"), std::u16string::npos)
        << testing::A(objects[i]->visible->source);
  }
  // Once the copies are gone the source keeps the "0" set by the request. A source that had no
  // visibility of its own goes back to null instead, as the cell copy test expects.
  labels->RemoveLabelCopies();
  ASSERT_NE(objects.front()->visible, nullptr);
  EXPECT_EQ(objects.front()->visible->source, u"0");
}

// Names must match exactly, so "RoundRect" is not counted as "Rectangle" and other drawing calls
// don't disturb the result.
int CountCalls(const platform::DeviceContext& dc, const std::string& name) {
  int count = 0;
  for (const platform::RecordedCall& call : dc.Recorded()) {
    count += call.name == name ? 1 : 0;
  }
  return count;
}

// Two rows of three columns give six cells, so six calls of the shape's own drawing function are
// expected when nothing is skipped. The last two cases share one clip and differ only in
// OwnResolution, which shows that this state bit alone turns the skipping off.
TEST(LabelPresentation, OutlinesOneShapePerCell) {
  struct Case {
    const char* shape;
    const char* call;
    bool clipAway, ownResolution;
    int drawn;
  };
  const Case cases[] = {
      {"label.shape=rectangle", "Rectangle", false, false, 6},
      {"label.shape=oval", "Ellipse", false, false, 6},
      {"label.shape=roundrectangle", "RoundRect", false, false, 6},
      // Cells outside the clip are skipped, except when drawing at the instance's own resolution.
      {"label.shape=rectangle", "Rectangle", true, false, 0},
      {"label.shape=rectangle", "Rectangle", true, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape << " clip " << c.clipAway << " own " << c.ownResolution);
    auto compiled = Compile(LabelDefinition(std::string("label.width=100 label.height=50 label.rows=2 "
                                                        "label.columns=3 ") +
                                            c.shape));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance& instance = *compiled.instance;
    auto* labels = dynamic_cast<RPLabelRP*>(instance.presentation.get());
    ASSERT_NE(labels, nullptr);
    labels->SetupLabels();
    if (c.ownResolution) {
      instance.state2.Set(State2::OwnResolution);
    }
    auto dc = platform::DeviceContext::CreateRecorder();
    RPPaintContext context;
    context.dc = dc.get();
    context.currentBand = instance.detail.get();
    if (c.clipAway) {
      // The region lies wholly at negative coordinates, while the cells start at 0,0 and run right
      // and down, so it meets none of them.
      context.clipRegion = platform::Region(platform::Rect{.left = -500, .top = -500, .right = -400, .bottom = -400});
    }
    // The pen is read before the outlines are drawn, so a pen left selected in the device
    // afterwards would differ from it.
    const platform::Pen pen = dc->CurrentPen();
    labels->DrawLabelOutlines(context);
    EXPECT_EQ(CountCalls(*dc, c.call), c.drawn);
    EXPECT_EQ(dc->CurrentPen(), pen);  // the caller's pen is back
  }
}

}  // namespace
}  // namespace rp
