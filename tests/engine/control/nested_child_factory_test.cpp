// The making of a nested report's child for a parent row, loaded from the parent's library and retrieved on the
// root's transaction.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/core/band_record.h"
#include "engine/core/host_events.h"
#include "engine/core/instance_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/nested_report.h"
#include "engine/data/new_row.h"
#include "engine/data/own_connection.h"
#include "engine/data/row_removal.h"
#include "engine/data/table_retrieve.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/nested_entry_placement.h"
#include "engine/layout/object_geometry.h"
#include "engine/paint/nested_report_painter.h"
#include "engine/paint/paint_context.h"
#include "platform/draw/device_context.h"
#include "platform/window/messages.h"
#include "recordpane/callin.h"
#include "recordpane/recordpane.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

constexpr const char* kParent =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=40)\n"
    "table(column=(type=long name=id dbname=\"id\"))\n"
    "report(name=lines band=detail x=\"0\" y=\"20\" width=\"200\" height=\"20\" dataobject=\"lines\" "
    "nest_arguments=((\"id\")))\n"
    "report(name=kept band=detail x=\"200\" y=\"20\" width=\"200\" height=\"20\" dataobject=\"kept\")\n";

constexpr const char* kChild =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
    "table(column=(type=char(20) name=item dbname=\"item\") "
    "retrieve=\"select item from line where customer = :c order by item\" arguments=((\"c\", number)))\n"
    "column(name=item band=detail id=1 x=\"0\" y=\"0\" width=\"200\" height=\"18\")\n";

// A definition that comes with rows of its own.
constexpr const char* kKept =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
    "table(column=(type=char(20) name=item dbname=\"item\"))\n"
    "column(name=item band=detail id=1 x=\"0\" y=\"0\" width=\"200\" height=\"18\")\n"
    "data(\"kept alpha\" \"kept beta\")\n";

// A composite of one unbound row whose nested report lists every line.
constexpr const char* kComposite =
    "release 11.5;\nrecordpane(units=1 processing=5)\ndetail(height=40)\n"
    "table(column=(type=long name=id dbname=\"id\") unbound=\"yes\")\n"
    "report(name=all band=detail x=\"0\" y=\"0\" width=\"200\" height=\"40\" dataobject=\"all\")\n";

constexpr const char* kAllLines =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
    "table(column=(type=char(20) name=item dbname=\"item\") retrieve=\"select item from line order by item\")\n"
    "column(name=item band=detail id=1 x=\"0\" y=\"0\" width=\"200\" height=\"18\")\n";

// A grid of two columns of 100 pixels, with rows of its own.
constexpr const char* kNarrowGrid =
    "release 11.5;\nrecordpane(units=1 processing=1)\nheader(height=20)\ndetail(height=20)\n"
    "table(column=(type=char(20) name=a dbname=\"a\") column=(type=char(20) name=b dbname=\"b\"))\n"
    "column(name=a band=detail id=1 x=\"0\" y=\"0\" width=\"100\" height=\"18\")\n"
    "column(name=b band=detail id=2 x=\"100\" y=\"0\" width=\"100\" height=\"18\")\n"
    "data(\"x\" \"y\")\n";

// What the host does on being told that the root's table has no transaction.
struct Host {
  RPInstance* root = nullptr;
  RPTransaction* attach = nullptr;  // attached to the root's table when told, or none
  int told = 0;
};
Host g_host;

void OnEvent(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (message != platform::WM_COMMAND || platform::HiWord(wParam) != kEventNoTransaction) return;
  ++g_host.told;
  if (g_host.attach != nullptr) rpSetTableTransaction(*g_host.root, g_host.attach);
}

class NestedChildFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fmt::format("{}/rp-nested-factory-{}", ::testing::TempDir(), getpid());
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ + "/lines.rps") << kChild;
    std::ofstream(folder_ + "/kept.rps") << kKept;
    std::ofstream(folder_ + "/all.rps") << kAllLines;
    std::ofstream(folder_ + "/narrow.rps") << kNarrowGrid;
    std::remove(Database().c_str());
    transaction_ = rpOpenHostTransaction(runtime::Utf8ToUtf16(Database()));
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.Connected());
    ASSERT_TRUE(db.ExecSql(u"create table line (customer integer, item varchar(20))"));
    ASSERT_TRUE(db.ExecSql(u"insert into line values (1, 'tea'), (1, 'bread'), (2, 'milk')"));

    auto compiled = testing::Compile(kParent);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    parent_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    parent_->style.Set(InstanceStyle::Windowless);
    parent_->libraryList = runtime::Utf8ToUtf16(folder_);
    parent_->events.callback = &OnEvent;
    for (const int id : {1, 2}) {
      const std::int32_t row = rpAppendNewRow(*parent_->table, 0);
      parent_->table->primary->StoreItemAt(row, 1, id);
    }
    g_host = {parent_, nullptr, 0};
  }
  void TearDown() override {
    if (parent_ != nullptr) RetireInstance(parent_);
    transaction_.reset();
    std::remove(Database().c_str());
    std::filesystem::remove_all(folder_);
    g_host = {};
  }
  std::string Database() const { return folder_ + ".db"; }

  RPObjectRecord& Report(std::u16string_view name) {
    auto& objects = parent_->detail->objects;
    const auto found = std::find_if(objects.begin(), objects.end(), [name](const auto& each) {
      return each->kind == ObjectKind::Report && each->name == name;
    });
    EXPECT_NE(found, objects.end());
    return **found;
  }
  // The rows the child of report `name` holds for parent row `row`, made now; -1 when the row has no child.
  std::int32_t ChildRows(std::int32_t row, std::u16string_view name = u"lines") {
    RPObjectRecord& report = Report(name);
    if (!parent_->presentation->CreateNestedChildren(report, row, true)) return -1;
    RPNestedReport held(true);
    RPInstance* child =
        held.Attach(*parent_, report.KindPart<RPReportPart>().nestedNumber - 1, row, NestedBand::Detail);
    return child != nullptr ? child->table->primary->RowCount() : -1;
  }

  std::string folder_;
  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* parent_ = nullptr;
};

TEST_F(NestedChildFactory, EachRowRetrievesItsChildRowsOnTheRootsTransaction) {
  rpSetTableTransaction(*parent_, transaction_.get());
  EXPECT_EQ(ChildRows(0), 2);
  EXPECT_EQ(ChildRows(1), 1);
  EXPECT_EQ(g_host.told, 0);
}

// A nested report's objects take no tab stops: a child's column answers the tab sequence 0, whatever its
// definition gave it.
TEST_F(NestedChildFactory, AChildsColumnsTakeNoTabStops) {
  std::string tabbed = kChild;
  tabbed.insert(tabbed.rfind(")"), " tabsequence=10");
  std::ofstream(folder_ + "/lines.rps") << tabbed;
  rpSetTableTransaction(*parent_, transaction_.get());
  ASSERT_EQ(ChildRows(0), 2);
  RPObjectRecord& report = Report(u"lines");
  RPNestedReport held(true);
  RPInstance* child = held.Attach(*parent_, report.KindPart<RPReportPart>().nestedNumber - 1, 0, NestedBand::Detail);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->table->tabOrderedCount, 0);
  EXPECT_EQ(testing::A(child->presentation->DescribeRequest(u"item.tabsequence").value_or(u"<none>")), "0");
}

// The host takes a row's child through the external table, made for the row when it has none yet, and holds it
// until it releases it; a released child answers as one until it is taken again.
TEST_F(NestedChildFactory, TheHostTakesARowsChildByNameAndReleasesIt) {
  rpSetTableTransaction(*parent_, transaction_.get());
  IKF_RP_ExternalFunctions* x = CreateExternalFunctions();
  ASSERT_NE(x, nullptr);
  const IKF_RP_ExternalFunctionsTable& t = *x->table;
  const auto parent = reinterpret_cast<::RPObject>(HandleOfInstance(parent_));
  const auto name = [](const char16_t* text) { return reinterpret_cast<const RPChar*>(text); };
  const struct {
    const char16_t* name;
    std::int32_t row;
    std::int32_t answer;
    std::int32_t rows;  // of the child, -1 for none
  } cases[] = {{u"LINES", 1, 1, 2}, {u"lines", 2, 1, 1}, {u"kept", 1, 1, 2}, {u"nosuch", 1, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::A(c.name));
    ::RPObject child = reinterpret_cast<::RPObject>(&g_host);
    RPHwnd window = 77;
    EXPECT_EQ(t.AcquireNestedChild(x, parent, name(c.name), c.row, &child, &window), c.answer);
    if (c.rows < 0) {
      EXPECT_EQ(child, reinterpret_cast<::RPObject>(&g_host)) << "nothing written";
      continue;
    }
    RPInstance* made = ResolveInstance(reinterpret_cast<InstanceHandle>(child));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->table->primary->RowCount(), c.rows);
    std::int32_t kind = -1;
    EXPECT_EQ(t.GetChildKind(x, child, &kind), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(::rpFree(child), 0) << "the parent's own";
    EXPECT_EQ(ResolveInstance(reinterpret_cast<InstanceHandle>(child)), made);
    EXPECT_EQ(t.ReleaseNestedChild(x, 0, child, c.row), 1);
    EXPECT_EQ(t.GetChildKind(x, child, &kind), 1);
    EXPECT_EQ(kind, 2) << "released";
    EXPECT_EQ(t.AcquireNestedChild(x, parent, name(c.name), c.row, &child, &window), 1);
    EXPECT_EQ(t.GetChildKind(x, child, &kind), 1);
    EXPECT_EQ(kind, 0) << "taken again";
    EXPECT_EQ(t.ReleaseNestedChild(x, 0, child, c.row), 1);
  }
  ::RPObject child = nullptr;
  RPHwnd window = 0;
  EXPECT_EQ(t.AcquireNestedChild(x, nullptr, name(u"lines"), 1, &child, &window), 0);
  t.Release(x);
}

TEST_F(NestedChildFactory, WithoutATransactionTheHostIsAskedForOne) {
  g_host.attach = transaction_.get();
  EXPECT_EQ(ChildRows(0), 2);
  EXPECT_EQ(g_host.told, 1);
  EXPECT_EQ(ChildRows(1), 1) << "the transaction attached then serves the later rows";
  EXPECT_EQ(g_host.told, 1);
}

TEST_F(NestedChildFactory, AHostThatAttachesNoTransactionGetsAChildWithoutRows) {
  EXPECT_EQ(ChildRows(0), 0);
  EXPECT_EQ(g_host.told, 1);
}

// A composite with connection settings of its own and no host transaction connects for its nested reports: they
// retrieve on that transaction while the composite retrieves, and keep nothing of it once it is released.
TEST_F(NestedChildFactory, ACompositeConnectsForItsNestedReports) {
  const struct {
    const char* database;  // empty: the test's database
    std::int32_t rows;     // the composite's retrieve
    std::int32_t childRows;
  } cases[] = {{"", 1, 3}, {"/nonexistent/folder/lines.db", -1, -1}};
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));  // the lines are seen from another connection
  for (const auto& c : cases) {
    SCOPED_TRACE(c.database);
    auto compiled = testing::Compile(kComposite);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPInstance* composite = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    composite->style.Set(InstanceStyle::Windowless);
    composite->state2.Set(State2::NoMessageBoxes);
    composite->libraryList = runtime::Utf8ToUtf16(folder_);
    composite->events.callback = &OnEvent;
    g_host = {composite, nullptr, 0};
    composite->table->connection.dbms = u"SQLite";
    composite->table->connection.database = runtime::Utf8ToUtf16(*c.database != 0 ? c.database : Database());

    EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*composite, false, nullptr)), c.rows);
    EXPECT_EQ(composite->table->activeTransaction, nullptr) << "released at the end";
    EXPECT_EQ(g_host.told, 0) << "no host transaction was asked for";
    RPNestedReport held(true);
    RPInstance* child = held.Attach(*composite, 0, 0, NestedBand::Detail);
    EXPECT_EQ(child != nullptr ? child->table->primary->RowCount() : -1, c.childRows);
    if (child != nullptr) {
      EXPECT_EQ(child->table->hostTransaction, nullptr);
      EXPECT_EQ(child->table->activeTransaction, nullptr);
    }
    held.Detach();
    RetireInstance(composite);
  }
}

// The rows a definition came with serve every parent row, also after the parent's rows moved and took the entries
// that kept them.
TEST_F(NestedChildFactory, ADefinitionsOwnRowsOutliveTheEntriesThatKeptThem) {
  for (const std::int32_t row : {0, 1}) EXPECT_EQ(ChildRows(row, u"kept"), 2) << "row " << row;
  rpDiscardRowObjects(*parent_);
  for (const std::int32_t row : {1, 0}) EXPECT_EQ(ChildRows(row, u"kept"), 2) << "row " << row << " again";
}

// The height of a report object follows its row's child: 2 and 1 lines of 20 pixels (and one pixel below them).
// Once the retrieval of the nesting was cancelled, no child is retrieved and every report takes no room, until the
// parent's rows are reset.
TEST_F(NestedChildFactory, AReportTakesNoHeightAfterACancelledRetrievalUntilTheRowsAreReset) {
  rpSetTableTransaction(*parent_, transaction_.get());
  RPObjectRecord& report = Report(u"lines");
  const auto heights = [&] {
    return std::vector<std::int32_t>{rpNestedReportAutoHeight(*parent_, report, 0),
                                     rpNestedReportAutoHeight(*parent_, report, 1)};
  };
  EXPECT_EQ(heights(), (std::vector<std::int32_t>{41, 21}));
  ASSERT_NE(parent_->nestedLink, nullptr);
  parent_->nestedLink->flags.Set(NestedLinkFlag::RootCancelled);  // what a cancel during a child's fetch leaves
  EXPECT_EQ(heights(), (std::vector<std::int32_t>{0, 0}));
  rpResetRows(*parent_->table);
  for (const int id : {2, 1}) parent_->table->primary->StoreItemAt(rpAppendNewRow(*parent_->table, 0), 1, id);
  EXPECT_EQ(heights(), (std::vector<std::int32_t>{21, 41})) << "the new rows retrieve their children";
}

// A child's summary follows its last row: a child without rows keeps no room for it, as it is not shown.
TEST_F(NestedChildFactory, AChildWithoutRowsKeepsNoRoomForItsSummary) {
  std::string child = kChild;
  child.insert(child.find("table("), "summary(height=30)\n");
  child += "text(name=end band=summary x=\"0\" y=\"0\" width=\"100\" height=\"18\" text=\"End\")\n";
  std::ofstream(folder_ + "/lines.rps") << child;
  rpSetTableTransaction(*parent_, transaction_.get());
  parent_->table->primary->StoreItemAt(rpAppendNewRow(*parent_->table, 0), 1, 3);
  RPObjectRecord& report = Report(u"lines");
  std::vector<std::int32_t> heights;
  for (const std::int32_t row : {0, 1, 2}) heights.push_back(rpNestedReportAutoHeight(*parent_, report, row));
  EXPECT_EQ(heights, (std::vector<std::int32_t>{71, 51, 1})) << "two lines, one, none";
}

// Within one slide pass a report is measured once for its row, unless its child's rows changed meanwhile.
TEST_F(NestedChildFactory, WithinOnePassAChangedChildIsMeasuredAgain) {
  rpSetTableTransaction(*parent_, transaction_.get());
  RPObjectRecord& report = Report(u"lines");
  const RPSlidingObject pass;
  EXPECT_EQ(rpNestedReportAutoHeight(*parent_, report, 0), 41);
  EXPECT_EQ(rpPassHeight(report, 0), 41);
  {
    RPNestedReport held(true);
    RPInstance* child = held.Attach(*parent_, 0, 0, NestedBand::Detail);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->presentation->InsertRow(0, 0, 0), 3);
  }
  EXPECT_EQ(rpNestedReportAutoHeight(*parent_, report, 0), 61);
  EXPECT_EQ(rpNestedReportAutoHeight(*parent_, report, 1), 21);
}

// Each measure places the row's child where its report object stands; the root's index tells which report
// objects of the same band stand above another's.
TEST_F(NestedChildFactory, AMeasuredChildStandsWhereItsReportObjectDoesAndKnowsTheSiblingsAbove) {
  rpSetTableTransaction(*parent_, transaction_.get());
  RPObjectRecord& lines = Report(u"lines");
  RPObjectRecord& kept = Report(u"kept");
  const auto place = [&](RPObjectRecord& report) {
    EXPECT_GT(rpNestedReportAutoHeight(*parent_, report, 1), 0);
    RPNestedReport held(true);
    RPInstance* child = held.AttachOrCreate(*parent_, report, 1);
    EXPECT_NE(child, nullptr);
    const RPNestedRowEntry* entry = child != nullptr ? rpInstalledNestedEntry(*child) : nullptr;
    EXPECT_NE(entry, nullptr);
    return std::make_tuple(child, entry != nullptr ? entry->x : -1, entry != nullptr ? entry->y : -1);
  };
  auto [linesChild, linesX, linesY] = place(lines);
  auto [keptChild, keptX, keptY] = place(kept);
  EXPECT_EQ(std::make_pair(linesX, linesY), std::make_pair(0, 20));
  EXPECT_EQ(std::make_pair(keptX, keptY), std::make_pair(200, 20));
  ASSERT_NE(linesChild, nullptr);
  ASSERT_NE(keptChild, nullptr);
  EXPECT_FALSE(rpHasNestedSiblingAbove(*linesChild)) << "side by side, neither stands above";
  EXPECT_FALSE(rpHasNestedSiblingAbove(*keptChild));
  ASSERT_FALSE(parent_->presentation->ModifyRequest(u"kept.y=5").has_value());
  std::tie(keptChild, keptX, keptY) = place(kept);
  EXPECT_EQ(keptY, 5);
  EXPECT_TRUE(rpHasNestedSiblingAbove(*linesChild));
  EXPECT_FALSE(rpHasNestedSiblingAbove(*keptChild));
}

// Printed or previewed, a child is painted only on the sheets across that it reaches into: a sheet holds the
// usable display width from its horizontal position on (the print's scroll position, the preview's page offset).
// Elsewhere the painter answers 0, so no border is drawn for it either.
TEST_F(NestedChildFactory, APrintedChildIsPaintedOnlyOnTheSheetsItReaches) {
  rpSetTableTransaction(*parent_, transaction_.get());
  auto dc = platform::DeviceContext::CreateRecorder();
  RPPaintContext context;
  context.dc = dc.get();
  ASSERT_FALSE(parent_->presentation->ModifyRequest(u"kept.x=600").has_value());
  RPViewOffsets& view = parent_->view;
  const auto painted = [&](State output, std::u16string_view name, std::int32_t sheetX) {
    parent_->state.Clear(State::Printing);
    parent_->state.Clear(State::PrintPreview);
    parent_->state.Set(output);
    view.marginLeft = 20;
    view.marginRight = 20;
    view.clientWidth = 300;  // printing: 280 pixels a sheet
    view.pageWidth = 320;    // preview: 280 too
    view.clientHeight = 1000;
    view.pageHeight = 1000;
    if (parent_->footer != nullptr) parent_->footer->top = 1000;  // the rows' area ends where a page layout puts it
    (output == State::Printing ? view.hScrollPos : view.previewScrollX) = sheetX;
    RPObjectRecord& report = Report(name);
    const std::int32_t x = rpGeometryValue(*parent_, report, GobGeometry::X);
    const platform::Rect rect{x - sheetX + 20, 20, x - sheetX + 220, 40};
    RPNestedReportPainter painter;
    const int answer = painter.Paint(*parent_, report, 0, rect, context);
    view.hScrollPos = view.previewScrollX = 0;
    return answer;
  };
  for (const State output : {State::Printing, State::PrintPreview}) {
    const char* label = output == State::Printing ? "printing" : "preview";
    EXPECT_EQ(painted(output, u"lines", 0), 1) << label;
    EXPECT_EQ(painted(output, u"kept", 0), 0) << label << ": starts past the first sheet";
    EXPECT_EQ(painted(output, u"lines", 280), 0) << label << ": ends before the second sheet";
    EXPECT_EQ(painted(output, u"kept", 560), 1) << label << ": on the third sheet";
    EXPECT_EQ(painted(output, u"kept", 420), 1) << label << ": reaching into the second";
  }
}

// An object that slides left closes up to a report that slides left as far as the report's grid child reaches for
// the row, not as far as the report's own width: the grid's two columns end 200 pixels in, 200 short of the
// report's 400. A report that does not slide left keeps its width.
TEST_F(NestedChildFactory, AnObjectSlidesUpToTheGridChildOfAReportThatSlidesLeft) {
  ASSERT_FALSE(parent_->presentation
                   ->ModifyRequest(u"create report(name=grid band=detail x=\"0\" y=\"0\" width=\"400\" "
                                   u"height=\"20\" dataobject=\"narrow\" slideleft=yes)")
                   .has_value());
  ASSERT_FALSE(parent_->presentation
                   ->ModifyRequest(u"create text(name=after band=detail x=\"410\" y=\"0\" width=\"50\" "
                                   u"height=\"18\" text=\"after\" slideleft=yes)")
                   .has_value());
  RPObjectRecord& grid = Report(u"grid");
  ASSERT_TRUE(parent_->presentation->CreateNestedChildren(grid, 0, true));
  auto& objects = parent_->detail->objects;
  const auto after = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o->name == u"after"; });
  ASSERT_NE(after, objects.end());
  const std::int64_t slid = rpObjectBox(*parent_, **after, 0).x;
  EXPECT_LT(slid, 410 - 150) << "closes up to the grid's columns";
  EXPECT_GE(slid, 200);
  EXPECT_LT(rpNestedReportAutoWidth(*parent_, grid, 0), 300);
  ASSERT_FALSE(parent_->presentation->ModifyRequest(u"grid.slideleft=no").has_value());
  EXPECT_EQ(rpNestedReportAutoWidth(*parent_, grid, 0), 400);
  EXPECT_EQ(rpObjectBox(*parent_, **after, 0).x, 410);
}

}  // namespace
}  // namespace rp
