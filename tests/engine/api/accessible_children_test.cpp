// The children of a control's accessible object through the public slot tables: group header and trailer
// children per row, rows being deleted, where header and group objects stand, what the header and footer hide,
// drop-down lists with their entries, and a button pressed by its default action.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/rows_on_screen.h"
#include "recordpane/accessible.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

std::u16string U(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

RPVariant Id(std::int32_t id) {
  RPVariant v{};
  v.vt = RP_VT_I4;
  v.value.lVal = id;
  return v;
}

std::string Take(RPChar* text) {
  std::string out;
  for (const RPChar* c = text; c != nullptr && *c != 0; ++c) {
    out.push_back(static_cast<char>(*c));
  }
  rpStgFree(text);
  return out;
}

struct Place {
  std::int32_t left = -1, top = -1, width = -1, height = -1;
};

class AccessibleChildren : public EngineFixture {
 protected:
  void TearDown() override {
    if (accessible != nullptr) {
      accessible->lpVtbl->Release(accessible);
    }
    EngineFixture::TearDown();
  }

  void Open(const std::string& definition, int height = 300) {
    const std::u16string text = U(definition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(reinterpret_cast<const RPChar*>(text.c_str()), error, 256, nullptr);
    ASSERT_NE(object, nullptr) << definition;
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    platform::ShowWindow(parent, platform::SW_SHOW);
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD | RP_WS_VISIBLE, 10, 20, 360, height, parent.ToParam(), 7,
                            nullptr, object);
    ASSERT_NE(window, 0u);
    instance = rpWindowInstance(platform::Hwnd::FromParam(window));
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(KF_CreateRecordpaneAccessible(window, &accessible), RP_S_OK);
    ASSERT_NE(accessible, nullptr);
    // The host's block lets the children out.
    data.hostObject = 1;
    ASSERT_EQ(rpwSetProp(window, reinterpret_cast<const RPChar*>(u"CTLDATA"), reinterpret_cast<intptr_t>(&data)), 1);
  }

  std::int32_t Count() const {
    std::int32_t count = -1;
    EXPECT_EQ(accessible->lpVtbl->get_accChildCount(accessible, &count), RP_S_OK);
    return count;
  }
  std::string Name(std::int32_t id, std::int32_t item = 0) const {
    IKF_RP_ChildAccessible* child = Child(id);
    RPChar* text = nullptr;
    if (child != nullptr) {
      child->lpVtbl->get_accName(child, Id(item), &text);
      child->lpVtbl->Release(child);
    }
    return Take(text);
  }
  std::string Value(std::int32_t id) const {
    RPChar* text = nullptr;
    accessible->lpVtbl->get_accValue(accessible, Id(id), &text);
    return Take(text);
  }
  std::string Action(std::int32_t id, std::int32_t item = 0) const {
    IKF_RP_ChildAccessible* child = Child(id);
    RPChar* text = nullptr;
    if (child != nullptr) {
      child->lpVtbl->get_accDefaultAction(child, Id(item), &text);
      child->lpVtbl->Release(child);
    }
    return Take(text);
  }
  std::int32_t State(std::int32_t id, std::int32_t item = 0) const {
    IKF_RP_ChildAccessible* child = Child(id);
    RPVariant out{};
    if (child != nullptr) {
      EXPECT_EQ(child->lpVtbl->get_accState(child, Id(item), &out), RP_S_OK);
      child->lpVtbl->Release(child);
    }
    return out.value.lVal;
  }
  std::int32_t Row(std::int32_t id) const {
    IKF_RP_ChildAccessible* child = Child(id);
    std::int32_t row = -1;
    if (child != nullptr) {
      child->lpVtbl->GetRow(child, &row);
      child->lpVtbl->Release(child);
    }
    return row;
  }
  Place Location(std::int32_t id) const {
    Place place;
    EXPECT_EQ(accessible->lpVtbl->accLocation(accessible, &place.left, &place.top, &place.width, &place.height, Id(id)),
              RP_S_OK)
        << id;
    return place;
  }
  IKF_RP_ChildAccessible* Child(std::int32_t id) const {
    void* any = nullptr;
    accessible->lpVtbl->get_accChild(accessible, Id(id), &any);
    return static_cast<IKF_RP_ChildAccessible*>(any);
  }

  RPHwnd window = 0;
  RPInstance* instance = nullptr;
  IKF_RP_Accessible* accessible = nullptr;
  RPControlData data{};
};

// Two group levels over three rows: (North, Oslo) (North, Bergen) (South, Rome). The outer level has a header and
// a trailer object, the inner one a header object.
constexpr char kGroups[] = R"rps(release 11.5;
recordpane(units=1 color=16777215 processing=0)
header(height=24)
detail(height=20)
summary(height=0)
footer(height=0)
table(column=(type=char(10) name=region dbname="t.region") column=(type=char(10) name=city dbname="t.city")
 column=(type=long name=amount dbname="t.amount"))
group(level=1 header.height=22 trailer.height=18 by=("region"))
group(level=2 header.height=16 trailer.height=0 by=("city"))
text(name=title_t band=header x="4" y="2" width="200" height="16" text="Sales")
compute(name=region_h band=header.1 x="8" y="3" width="100" height="16" expression="region")
compute(name=city_h band=header.2 x="12" y="0" width="100" height="14" expression="city")
column(name=amount band=detail id=3 x="20" y="2" width="60" height="16" tabsequence=10 edit.limit=0)
compute(name=total_t band=trailer.1 x="20" y="1" width="60" height="16" expression="sum(amount for group 1)")
data("North", "Oslo", 1, "North", "Bergen", 2, "South", "Rome", 5)
)rps";

TEST_F(AccessibleChildren, EachRowHasTheGroupsItOpensOutermostFirstAndClosesInnermostFirst) {
  ASSERT_NO_FATAL_FAILURE(Open(kGroups));
  ASSERT_EQ(Count(), 11);
  // id: name, row, value.
  const struct {
    std::int32_t id;
    const char* name;
    std::int32_t row;
    const char* value;
  } expected[] = {
      {1, "title_t", 0, "Sales"}, {2, "region_h", 0, "North"}, {3, "city_h", 0, "Oslo"}, {4, "amount", 0, "1"},
      {5, "city_h", 1, "Bergen"}, {6, "amount", 1, "2"},       {7, "total_t", 1, "3"},   {8, "region_h", 2, "South"},
      {9, "city_h", 2, "Rome"},   {10, "amount", 2, "5"},      {11, "total_t", 2, "5"},
  };
  for (const auto& child : expected) {
    SCOPED_TRACE(child.id);
    EXPECT_EQ(Name(child.id), child.name);
    EXPECT_EQ(Row(child.id), child.row);
    EXPECT_EQ(Value(child.id), child.value);
  }
  EXPECT_EQ(Child(12), nullptr);

  // Each stands where it is painted: the window at (10, 20) on the host at (0, 0), the header band 24 high with
  // its separator; a row's headers right above its detail row and its trailers right below it.
  const Place title = Location(1);
  EXPECT_EQ(title.left, 10 + 4);
  EXPECT_EQ(title.top, 20 + 2);
  EXPECT_EQ(title.width, 200);
  const Place region = Location(2), city = Location(3), amount = Location(4);
  EXPECT_EQ(region.left, 10 + 8);
  EXPECT_EQ(city.top - 0, region.top - 3 + 22);
  EXPECT_EQ(amount.top - 2, city.top + 16);
  EXPECT_EQ(region.top - 3, 20 + 24 + 1);
  const Place second = Location(6), total = Location(7);
  EXPECT_EQ(total.top - 1, second.top - 2 + 20);
  const Place south = Location(8);
  EXPECT_EQ(south.top - 3, total.top - 1 + 18);

  // Navigation keeps to the rows' detail columns, over the group children between them.
  RPVariant out{};
  ASSERT_EQ(accessible->lpVtbl->accNavigate(accessible, RP_NAVDIR_NEXT, Id(6), &out), RP_S_OK);
  auto* next = static_cast<IKF_RP_ChildAccessible*>(out.value.pdispVal);
  std::int32_t id = 0;
  next->lpVtbl->GetChildId(next, &id);
  next->lpVtbl->Release(next);
  EXPECT_EQ(id, 10);
}

TEST_F(AccessibleChildren, ARowBeingDeletedHasNoDetailChildren) {
  ASSERT_NO_FATAL_FAILURE(Open(kGroups));
  ASSERT_EQ(Count(), 11);
  instance->table->primary->Row(1)->header.status.Set(RowStatus::Deleted);
  instance->table->flags.Set(TableFlag::RowStatesChanged);
  // Row 1 keeps its group children; its amount goes.
  ASSERT_EQ(Count(), 10);
  EXPECT_EQ(Name(5), "city_h");
  EXPECT_EQ(Name(6), "total_t");
  EXPECT_EQ(Row(6), 1);
  EXPECT_EQ(Name(9), "amount");
  EXPECT_EQ(Row(9), 2);
  RPVariant out{};
  ASSERT_EQ(accessible->lpVtbl->accNavigate(accessible, RP_NAVDIR_NEXT, Id(4), &out), RP_S_OK);
  auto* next = static_cast<IKF_RP_ChildAccessible*>(out.value.pdispVal);
  std::int32_t id = 0;
  next->lpVtbl->GetChildId(next, &id);
  next->lpVtbl->Release(next);
  EXPECT_EQ(id, 9);
}

// One row between a header and a footer; the summary band below the row reaches under the footer.
constexpr char kHeaderAndFooter[] = R"rps(release 11.5;
recordpane(units=1 color=16777215 processing=0)
header(height=40)
detail(height=20)
summary(height=30)
footer(height=30)
table(column=(type=long name=id dbname="t.id"))
text(name=title_t band=header x="4" y="2" width="200" height="16" text="Head")
column(name=id band=detail id=1 x="4" y="2" width="60" height="16" tabsequence=10 edit.limit=0)
text(name=top_t band=summary x="4" y="0" width="200" height="8" text="Shown")
text(name=under_t band=summary x="4" y="12" width="200" height="16" text="Under the footer")
text(name=foot_t band=footer x="4" y="2" width="200" height="16" text="Foot")
text(name=over_t band=foreground x="4" y="2" width="200" height="16" text="Over the header")
data(1)
)rps";

TEST_F(AccessibleChildren, ObjectsUnderTheHeaderOrFooterAreOffscreen) {
  // 100 high: the header and its separator take 41, the footer the last 30, the row 41 to 61 and the summary
  // below it.
  ASSERT_NO_FATAL_FAILURE(Open(kHeaderAndFooter, 100));
  ASSERT_EQ(Count(), 6);
  constexpr std::int32_t kHidden = RP_STATE_SYSTEM_INVISIBLE | RP_STATE_SYSTEM_OFFSCREEN;
  const struct {
    std::int32_t id;
    const char* name;
    std::int32_t state;
  } expected[] = {{1, "over_t", kHidden}, {2, "title_t", 0},       {3, "id", 0},
                  {4, "top_t", 0},        {5, "under_t", kHidden}, {6, "foot_t", 0}};
  for (const auto& child : expected) {
    SCOPED_TRACE(child.name);
    EXPECT_EQ(Name(child.id), child.name);
    EXPECT_EQ(State(child.id), child.state);
  }
  EXPECT_EQ(Location(3).top, 20 + 41 + 2);
  EXPECT_EQ(Location(4).top, 20 + 61);
}

// A drop-down list of three colours, a drop-down list with no entries, and a button that deletes its row.
constexpr char kDropDowns[] = R"rps(release 11.5;
recordpane(units=1 color=16777215 processing=1)
detail(height=24)
summary(height=0)
footer(height=0)
table(column=(type=char(1) name=colour dbname="t.colour" values="Red	R/Green	G/Blue	B/")
 column=(type=char(4) name=note dbname="t.note"))
column(name=colour band=detail id=1 x="4" y="2" width="100" height="18" tabsequence=10 ddlb.limit=0)
column(name=note band=detail id=2 x="110" y="2" width="100" height="18" tabsequence=20 ddlb.limit=0)
button(name=drop_b band=detail x="220" y="2" width="60" height="20" text="&Drop" action="10")
data("G", "a", "B", "b")
)rps";

TEST_F(AccessibleChildren, ADropDownListHasItsEntriesAsSubItems) {
  ASSERT_NO_FATAL_FAILURE(Open(kDropDowns));
  ASSERT_EQ(Count(), 6);
  IKF_RP_ChildAccessible* colour = Child(1);
  ASSERT_NE(colour, nullptr);
  std::int32_t entries = -1;
  EXPECT_EQ(colour->lpVtbl->get_accChildCount(colour, &entries), RP_S_OK);
  EXPECT_EQ(entries, 3);
  RPVariant role{};
  EXPECT_EQ(colour->lpVtbl->get_accRole(colour, Id(2), &role), RP_S_OK);
  EXPECT_EQ(role.value.lVal, RP_ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(colour->lpVtbl->get_accRole(colour, Id(0), &role), RP_S_OK);
  EXPECT_EQ(role.value.lVal, RP_ROLE_SYSTEM_COMBOBOX);
  // Beyond the entries, and the shortcut, are the column's own.
  RPChar* text = nullptr;
  EXPECT_EQ(colour->lpVtbl->get_accName(colour, Id(4), &text), RP_E_INVALIDARG);
  EXPECT_EQ(colour->lpVtbl->get_accKeyboardShortcut(colour, Id(1), &text), RP_E_INVALIDARG);
  colour->lpVtbl->Release(colour);
  EXPECT_EQ(Name(1, 1), "Red");
  EXPECT_EQ(Name(1, 3), "Blue");
  EXPECT_EQ(Action(1, 2), "Select");
  // A closed list shows no entry.
  EXPECT_EQ(Action(1), "Open");
  for (std::int32_t item = 1; item <= 3; ++item) {
    EXPECT_EQ(State(1, item) & RP_STATE_SYSTEM_INVISIBLE, RP_STATE_SYSTEM_INVISIBLE) << item;
  }
  // A list without entries has no sub-items.
  IKF_RP_ChildAccessible* note = Child(2);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->lpVtbl->get_accChildCount(note, &entries), RP_S_FALSE);
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(note->lpVtbl->get_accName(note, Id(1), &text), RP_E_INVALIDARG);
  note->lpVtbl->Release(note);

  // Opening it: the second row's list opens on its cell, and its entry "Blue" is the selected one.
  ASSERT_EQ(accessible->lpVtbl->accDoDefaultAction(accessible, Id(4)), RP_S_OK);
  EXPECT_EQ(instance->table->currentRow, 1);
  EXPECT_EQ(Action(4), "Close");
  EXPECT_EQ(State(4, 3), RP_STATE_SYSTEM_SELECTED);
  EXPECT_EQ(State(4, 1), 0);
  // Choosing an entry of the open list selects it there.
  IKF_RP_ChildAccessible* open = Child(4);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->lpVtbl->accDoDefaultAction(open, Id(1)), RP_S_OK);
  open->lpVtbl->Release(open);
  EXPECT_EQ(State(4, 1), RP_STATE_SYSTEM_SELECTED);
  // The first row's list is closed: its entries cannot be chosen.
  IKF_RP_ChildAccessible* closed = Child(1);
  EXPECT_EQ(closed->lpVtbl->accDoDefaultAction(closed, Id(1)), RP_S_FALSE);
  closed->lpVtbl->Release(closed);
}

TEST_F(AccessibleChildren, AButtonsDefaultActionRunsItsActionForItsRow) {
  ASSERT_NO_FATAL_FAILURE(Open(kDropDowns));
  EXPECT_EQ(Name(3), "Drop");
  EXPECT_EQ(Action(3), "Press");
  // Action 10 deletes the row the button stands in: the first.
  ASSERT_EQ(accessible->lpVtbl->accDoDefaultAction(accessible, Id(3)), RP_S_OK);
  ASSERT_EQ(instance->table->primary->RowCount(), 1);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Name(1, 0), "colour");
}

// A drop-down child of three colours, whose definition stands in the library.
constexpr char kDropDownChild[] = R"rps(release 11.5;
recordpane(units=1 color=16777215 processing=0)
detail(height=24)
summary(height=0)
footer(height=0)
table(column=(type=char(1) name=colour dbname="t.colour"))
column(name=colour band=detail id=1 x="4" y="2" width="100" height="18" tabsequence=10
 ddrp.name=dd_colour ddrp.displaycolumn=name ddrp.datacolumn=code)
data("G")
)rps";

TEST_F(AccessibleChildren, ADropDownChildHasItsRowsAsSubItems) {
  const std::filesystem::path library =
      std::filesystem::path(::testing::TempDir()) / ("rp-accessible-dropdown-" + std::to_string(::getpid()));
  std::filesystem::create_directories(library);
  std::ofstream(library / "dd_colour.rps") << "release 11.5;\nrecordpane(units=1)\ndetail(height=18)\n"
                                              "table(column=(type=char(1) name=code dbname=\"code\") "
                                              "column=(type=char(20) name=name dbname=\"name\"))\n"
                                              "column(name=name band=detail id=2 x=\"0\" y=\"1\" width=\"150\" "
                                              "height=\"16\")\n"
                                              "data(\"R\", \"Red\", \"G\", \"Green\", \"B\", \"Blue\")\n";
  ASSERT_NO_FATAL_FAILURE(Open(kDropDownChild));
  instance->libraryList = library.u16string();
  IKF_RP_ChildAccessible* colour = Child(1);
  ASSERT_NE(colour, nullptr);
  std::int32_t rows = -1;
  EXPECT_EQ(colour->lpVtbl->get_accChildCount(colour, &rows), RP_S_OK);
  EXPECT_EQ(rows, 3);
  RPVariant role{};
  EXPECT_EQ(colour->lpVtbl->get_accRole(colour, Id(3), &role), RP_S_OK);
  EXPECT_EQ(role.value.lVal, RP_ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(colour->lpVtbl->get_accRole(colour, Id(0), &role), RP_S_OK);
  EXPECT_EQ(role.value.lVal, RP_ROLE_SYSTEM_DROPLIST);
  // Its default action opens nothing by itself: S_FALSE, for the child and its rows.
  EXPECT_EQ(colour->lpVtbl->accDoDefaultAction(colour, Id(0)), RP_S_FALSE);
  EXPECT_EQ(colour->lpVtbl->accDoDefaultAction(colour, Id(1)), RP_S_FALSE);
  colour->lpVtbl->Release(colour);
  EXPECT_EQ(Name(1, 1), "Red");
  EXPECT_EQ(Name(1, 3), "Blue");
  EXPECT_EQ(Name(1, 4), "");
  EXPECT_EQ(Action(1), "Open");
  EXPECT_EQ(Action(1, 2), "Select");
  EXPECT_EQ(State(1, 2) & RP_STATE_SYSTEM_INVISIBLE, RP_STATE_SYSTEM_INVISIBLE);
  std::filesystem::remove_all(library);
}

// Three radio buttons side by side over two rows.
constexpr char kRadioButtons[] = R"rps(release 11.5;
recordpane(units=1 color=16777215 processing=0)
detail(height=24)
summary(height=0)
footer(height=0)
table(column=(type=char(1) name=tier dbname="t.tier" values="Low	L/Mid	M/High	H/"))
column(name=tier band=detail id=1 x="4" y="2" width="180" height="18" tabsequence=10 radiobuttons.columns=3)
data("L", "M")
)rps";

std::vector<std::pair<std::uint32_t, std::int32_t>> heard;
void Heard(void*, std::uint32_t event, RPHwnd, std::int32_t, std::int32_t child) {
  heard.emplace_back(event, child);
}

// Choosing a radio button, by a click on it or by its default action, sets its row's item and says which child's
// state changed.
TEST_F(AccessibleChildren, ARadioButtonChosenSaysWhichChildChanged) {
  ASSERT_NO_FATAL_FAILURE(Open(kRadioButtons));
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(Name(6), "High");
  const Place control = Location(0), high = Location(6);
  EXPECT_EQ(high.width, Location(4).width);  // a grid of three columns
  EXPECT_GT(high.left, Location(5).left);
  const intptr_t hook = rpwSetWinEventHook(RP_EVENT_OBJECT_STATECHANGE, RP_EVENT_OBJECT_STATECHANGE, Heard, nullptr);
  heard.clear();
  const auto point = platform::MakeLParam(high.left - control.left + 4, high.top - control.top + 4);
  platform::SendMessage(platform::Hwnd::FromParam(window), platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point);
  platform::SendMessage(platform::Hwnd::FromParam(window), platform::WM_LBUTTONUP, 0, point);
  EXPECT_EQ(rpItemEditText(*instance, 1, 1), u"H");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().second, 6);
  heard.clear();
  ASSERT_EQ(accessible->lpVtbl->accDoDefaultAction(accessible, Id(2)), RP_S_OK);
  EXPECT_EQ(rpItemEditText(*instance, 0, 1), u"M");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().second, 2);
  rpwUnhookWinEvent(hook);
}

// The host's block names the control's accessible object until that object goes: when its last reference is let
// go after the control was freed, with its window still there, the block no longer points at it.
TEST_F(AccessibleChildren, TheHostsBlockLetsGoOfTheObjectAlsoAfterTheControlWasFreed) {
  ASSERT_NO_FATAL_FAILURE(Open(kGroups));
  data.accessible = accessible;
  rpFree(reinterpret_cast<::RPObject>(handles.back()));
  ASSERT_TRUE(platform::IsWindow(platform::Hwnd::FromParam(window)));
  EXPECT_EQ(accessible->lpVtbl->Release(accessible), 0u);
  accessible = nullptr;
  EXPECT_EQ(data.accessible, nullptr);
}

}  // namespace
}  // namespace rp::testing
