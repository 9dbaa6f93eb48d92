/*
 * Checks which dependency lists an object joins when its expressions are registered, and how far a
 * redraw then spreads on the window. Small definitions are compiled in place, their objects are
 * looked up by name and registered, and the lists kept per instance are searched for entries that
 * point at those objects. The later tests cover the geometry: how a border widens an invalid
 * rectangle, and which rows a change invalidates. Those need the helper objects first, since the
 * paint service comes from them, and the redraw test also needs rows and a client size before the
 * visible rows can be computed.
 */
#include "engine/core/dependencies.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/object_walk.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/layout/rows_on_screen.h"
#include "engine/paint/paint_service.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

// Table column a has number 1 and b number 2, and these numbers index the per-column lists
// directly, so at least three lists must exist before list 2 can be read. The objects differ in
// what they read: a column, the same column twice, another row, the date and row number, or a
// plain sum.
constexpr std::string_view kDefinition = R"def(release 11.5;
recordpane(units=1)
header(height=20)
detail(height=20)
table(column=(type=long name=a dbname="t.a") column=(type=long name=b dbname="t.b"))
column(name=h band=header id=1 x="0" y="0" width="50" height="16")
column(name=a band=detail id=1 x="0" y="0" width="50" height="16")
compute(name=twice band=detail x="60" y="0" width="50" height="16" expression="b + b")
compute(name=shifted band=detail x="120" y="0" width="50" height="16" expression="b + b[1]")
compute(name=clock band=detail x="180" y="0" width="50" height="16" expression="string(today()) + string(currentrow())")
compute(name=one band=detail x="240" y="0" width="50" height="16" expression="a + 1")
)def";

class Dependencies : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = testing::Compile(kDefinition);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use instance_
    // without checking it.
    ASSERT_NE(compiled_.instance, nullptr) << compiled_.error;
    instance_ = compiled_.instance.get();
  }
  RPObjectRecord* Object(std::u16string_view name) { return instance_->presentation->LookupRecord(name); }
  // Counts entries instead of just looking for one, so an object listed twice is noticed.
  static int Count(const RPDependencyList& list, const RPObjectRecord* object) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& d) { return d.object == object; }));
  }
  static std::uint16_t Flags(const RPDependencyList& list, const RPObjectRecord* object) {
    for (const auto& d : list) {
      if (d.object == object) return d.flags;
    }
    // No flags are expected to have this value, so an object missing from the list cannot be
    // mistaken for one listed with flags 0.
    return 0xFFFF;
  }
  // Owns the compiled instance; instance_ is a plain pointer into it and is valid only as long as
  // this member is.
  testing::Compiled compiled_;
  RPInstance* instance_ = nullptr;
};

TEST_F(Dependencies, ObjectsJoinTheListsTheirExpressionsRead) {
  for (const char16_t* name : {u"h", u"a", u"twice", u"shifted", u"clock", u"one"}) {
    ASSERT_NE(Object(name), nullptr) << static_cast<char>(name[0]);
    rpRegisterObjectDependencies(*instance_, *Object(name));
  }
  RPDependencyLists& lists = rpDependencies(*instance_);
  ASSERT_GE(lists.columns.size(), 3u);
  // A column object is in its own column's list; in the header also in the current-row list.
  EXPECT_EQ(Count(lists.columns[1], Object(u"a")), 1);
  EXPECT_EQ(Count(lists.columns[1], Object(u"h")), 1);
  EXPECT_EQ(Count(lists.currentRow, Object(u"h")), 1);
  EXPECT_EQ(Count(lists.currentRow, Object(u"a")), 0);
  // The same column twice makes one entry; a reference to another row marks it.
  EXPECT_EQ(Count(lists.columns[2], Object(u"twice")), 1);
  EXPECT_EQ(Flags(lists.columns[2], Object(u"twice")), 0);
  // This expression reads b both in the current row and through b[1]; the mark for the other row
  // has to be set although the plain reference comes first.
  EXPECT_EQ(Flags(lists.columns[2], Object(u"shifted")), static_cast<std::uint16_t>(DependencyFlag::OtherRow));
  // One expression can put its object into several lists: today() leads to the time list and
  // currentrow() to the row number list.
  EXPECT_EQ(Count(lists.time, Object(u"clock")), 1);
  EXPECT_EQ(Count(lists.rowNumber, Object(u"clock")), 1);
  EXPECT_EQ(Count(lists.columns[1], Object(u"one")), 1);
  EXPECT_EQ(Count(lists.columns[2], Object(u"one")), 0);

  // Unregistering has to clear both lists the object joined, because an entry left behind would
  // still point at it.
  rpUnregisterObjectDependencies(*instance_, *Object(u"clock"));
  EXPECT_EQ(Count(lists.time, Object(u"clock")), 0);
  EXPECT_EQ(Count(lists.rowNumber, Object(u"clock")), 0);
}

// An object that reads a column only through its colour, its font or its tooltip is still repainted when that
// column changes.
TEST(AttributeDependencies, EveryAttributeValueOfAnObjectCounts) {
  // The text of each object is the constant "x", so its single column reference sits in an
  // attribute, in the expression that follows the default value and the "~t".
  auto compiled = testing::Compile(R"def(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="t.a") column=(type=long name=b dbname="t.b") column=(type=long name=c dbname="t.c"))
text(name=coloured band=detail text="x" x="0" y="0" width="50" height="16" color="0~tif(a > 1, 255, 0)")
text(name=bold band=detail text="x" x="60" y="0" width="50" height="16" font.weight="400~tif(b > 1, 700, 400)")
text(name=tipped band=detail text="x" x="120" y="0" width="50" height="16" tooltip.tip="tip~tstring(c)")
)def");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  struct Case {
    const char16_t* object;
    std::size_t column;
  };
  for (const Case c : {Case{u"coloured", 1}, Case{u"bold", 2}, Case{u"tipped", 3}}) {
    RPObjectRecord* object = instance.presentation->LookupRecord(c.object);
    ASSERT_NE(object, nullptr);
    rpRegisterObjectDependencies(instance, *object);
    // Fetched again after each registration, since the lists may have grown to reach a higher
    // column.
    const RPDependencyLists& lists = rpDependencies(instance);
    ASSERT_GT(lists.columns.size(), c.column);
    // All three columns are checked for each object, so a dependency on a wrong column fails as
    // well as a missing one.
    for (std::size_t column = 1; column <= 3; ++column) {
      // A column beyond the end of the lists counts as not listed. This can happen in the first
      // round, where only column 1 must have a list.
      const bool listed =
          column < lists.columns.size() && std::any_of(lists.columns[column].begin(), lists.columns[column].end(),
                                                       [&](const RPDependency& d) { return d.object == object; });
      EXPECT_EQ(listed, column == c.column) << static_cast<char>(c.object[0]) << " column " << column;
    }
  }
}

TEST_F(Dependencies, AnInvalidatedBorderGrowsAsThePainterDrawsIt) {
  const platform::Rect r{10, 10, 20, 20};
  struct Case {
    int code;
    platform::Rect grown;
  };
  // Code 1 grows by 1 at the left and top but by 4 at the right and bottom, code 2 by 1 on each
  // side, and code 4 by 1 at the bottom alone. Codes 5 to 8 grow by 2 all round, so 10 and 20
  // become 8 and 22. Codes 0, 9 and -3 leave the rectangle as it is.
  const Case cases[] = {{1, {9, 9, 24, 24}},
                        {2, {9, 9, 21, 21}},
                        {4, {10, 10, 20, 21}},
                        {5, {8, 8, 22, 22}},
                        {6, {8, 8, 22, 22}},
                        {7, {8, 8, 22, 22}},
                        {8, {8, 8, 22, 22}},
                        {0, r},
                        {9, r},
                        {-3, r}};
  // Must run before the helper objects are created, as this case is gone afterwards.
  EXPECT_EQ(rpInflateRectByBorder(*instance_, r, 5), r);  // no paint service yet: nothing was painted
  instance_->presentation->EnsureHelperObjects();
  for (const Case& c : cases) {
    EXPECT_EQ(rpInflateRectByBorder(*instance_, r, c.code), c.grown) << c.code;
  }
  instance_->zoom = 200;  // the frames follow the zoom
  // At 200 percent the 2 pixels of code 5 become 4: 10 - 4 = 6 and 20 + 4 = 24.
  EXPECT_EQ(rpInflateRectByBorder(*instance_, r, 5), (platform::Rect{6, 6, 24, 24}));
}

TEST(ColumnDependencies, AColumnObjectHearsOfWhatItsColumnsValidationReads) {
  auto compiled = testing::Compile(R"def(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=a dbname="t.a" validation="a < b") column=(type=long name=b dbname="t.b"))
column(name=a band=detail id=1 x="0" y="0" width="50" height="16")
)def");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPObjectRecord* a = instance.presentation->LookupRecord(u"a");
  rpRegisterObjectDependencies(instance, *a);
  const RPDependencyLists& lists = rpDependencies(instance);
  // The validation "a < b" belongs to the table column, not to the object. The object joins list 1
  // for its own column and list 2 for b, and it has one entry in list 1 although a is also named
  // in the validation.
  for (const std::size_t column : {1u, 2u}) {
    ASSERT_GT(lists.columns.size(), column);
    EXPECT_EQ(std::count_if(lists.columns[column].begin(), lists.columns[column].end(),
                            [&](const auto& d) { return d.object == a; }),
              1)
        << column;
  }
}

TEST(RedrawObject, InvalidatesTheRowsAndAreasTheChangeCanReach) {
  // Starts from an empty window system, so that a class or window left by another test cannot get
  // in the way; the end of the test clears it again.
  platform::ResetWindowSystem();
  platform::WindowClass host;
  host.name = u"redraw.host";
  host.proc = platform::DefWindowProc;
  ASSERT_TRUE(platform::RegisterClass(host));
  auto compiled = testing::Compile(R"def(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=long name=b dbname="t.b"))
compute(name=twice band=detail x="0" y="2" width="50" height="16" expression="b + b")
compute(name=share band=detail x="60" y="2" width="50" height="16" expression="b / sum(b for all)")
text(name=shade band=detail x="120" y="2" width="50" height="16" text="x" background.gradient.spread="50")
)def");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  instance.window =
      platform::CreateWindowEx(0, u"redraw.host", u"", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 300, 200, {});
  rpMakeBuffers(*instance.table);
  // Rows count from 0 here and columns from 1, so b holds 1, 2 and 3.
  for (std::int32_t row = 0; row < 3; ++row) instance.table->primary->StoreItemAt(row, 1, std::int32_t{row + 1});
  instance.presentation->EnsureHelperObjects();
  // The client size has to be known before the visible rows are computed. At 20 units a row there
  // is room for ten rows in 200, so the three stored rows all fit and the last one on screen is
  // row 2.
  instance.presentation->PaintService()->SetClientSize(300, 200);
  rpComputeVisibleRows(instance);
  ASSERT_EQ(instance.table->lastRowOnScreen, 2);
  const auto invalidated = [&](std::u16string_view name, std::int32_t row) {
    // Validating the whole window first leaves just the area of this one redraw in the update
    // rectangle.
    platform::ValidateRect(instance.window, nullptr);
    rpRedrawObject(instance, instance.presentation->LookupRecord(name), row, false);
    platform::Rect rect;
    platform::GetUpdateRect(instance.window, rect);
    return rect;
  };
  // A plain computed field: its box in that row only.
  const platform::Rect one = invalidated(u"twice", 1);
  EXPECT_EQ(one.Width(), 50);
  EXPECT_EQ(one.Height(), 16);
  // Over an aggregate: its box in every row on screen, whatever the row.
  const platform::Rect all = invalidated(u"share", 1);
  EXPECT_EQ(all.Width(), 50);
  // The update rectangle spans from the top of the box in row 0 to its bottom in row 2: two row
  // heights of 20 plus the box's own 16, which is 56.
  EXPECT_EQ(all.Height(), 2 * 20 + 16);
  // The single box was taken in row 1, at 20 + 2 = 22, so the box in row 0 starts 20 higher, at 2.
  EXPECT_EQ(all.top, one.top - 20);
  // A gradient spread over the neighbours: the whole window.
  EXPECT_EQ(invalidated(u"shade", 1), (platform::Rect{0, 0, 300, 200}));

  // A nested child, which has no window, invalidates its parent's.
  auto child = testing::Compile("release 11.5;\ndetail(height=10)\ntable(column=(type=long name=z dbname=\"z\"))\n");
  ASSERT_NE(child.instance, nullptr) << child.error;
  // The child is tied to its parent by hand, with the state flag and a link that points at the
  // outer instance. The child is declared later and so destroyed first, which keeps that pointer
  // valid for its whole life.
  child.instance->state2.Set(State2::NestedChildInstance);
  child.instance->nestedLink = std::make_unique<RPNestedLink>();
  child.instance->nestedLink->parent = &instance;
  platform::ValidateRect(instance.window, nullptr);
  const platform::Rect area{5, 6, 25, 26};
  rpInvalidate(*child.instance, &area, true);
  platform::Rect rect;
  platform::GetUpdateRect(instance.window, rect);
  // The area reaches the parent's window unshifted, because the link was given nothing but a
  // parent.
  EXPECT_EQ(rect, area);
  platform::ResetWindowSystem();
}

}  // namespace
}  // namespace rp
