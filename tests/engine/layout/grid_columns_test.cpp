// The grid service's column order and the columns a drawn cell range takes in a grid: shown columns before hidden
// ones, then from left to right; a range takes the leading object of every column its rectangle touches.

#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/gobs/object_record.h"
#include "engine/layout/grid_columns.h"
#include "engine/layout/grid_layout.h"
#include "recordpane/control.h"
#include "recordpane/window.h"
#include "support/host_text.h"

namespace rp::testing {
namespace {

// A grid whose columns are written out of order: b (x 10), a (x 120, 100 wide), the hidden h (x 0) and c (x 230);
// three rows 20 high under a 20 high header.
constexpr std::string_view kGrid =
    "release 11.5;\nrecordpane(units=1 processing=1)\nheader(height=20)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\") "
    "column=(type=long name=c dbname=\"t.c\") column=(type=long name=h dbname=\"t.h\"))\n"
    "column(name=a band=detail id=1 x=\"120\" y=\"0\" width=\"100\" height=\"20\")\n"
    "column(name=h band=detail id=4 x=\"0\" y=\"0\" width=\"50\" height=\"20\" visible=\"0\")\n"
    "column(name=b band=detail id=2 x=\"10\" y=\"0\" width=\"100\" height=\"20\")\n"
    "column(name=c band=detail id=3 x=\"230\" y=\"0\" width=\"100\" height=\"20\")\n"
    "data(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)\n";

class GridColumns : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(U(kGrid)), error, 256, nullptr);
    ASSERT_NE(object, nullptr) << S(error);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    instance = ResolveInstance(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 500, 200, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
  }
  std::string Order() const {
    std::string names;
    for (std::size_t i = 0; i < instance->gridLayout->EntryCount(); ++i)
      names += S(instance->gridLayout->ObjectAt(i)->name);
    return names;
  }
  std::string Selected() const {
    RPChar* answer = rpDescribe(window, R(u"recordpane.selected"));
    std::string out = S(answer);
    rpStgFree(answer);
    return out;
  }

  RPInstance* instance = nullptr;
  RPHwnd window = 0;
};

TEST_F(GridColumns, ShownColumnsComeFirstFromLeftToRight) {
  ASSERT_NE(instance->gridLayout, nullptr);
  EXPECT_EQ(Order(), "bach");
  RPChar* numbers = rpDescribe(window, R(u"recordpane.table.gridcolumns"));
  EXPECT_EQ(S(numbers), "2\t1\t3\t4") << "the leading objects' column numbers";
  rpStgFree(numbers);
  // A rebuild after a modify keeps the order the definition now gives.
  RPChar* error = rpModify(window, R(u"a.x=400"));
  EXPECT_EQ(error, nullptr) << S(error);
  rpStgFree(error);
  rpRebuildGridLayout(*instance);
  EXPECT_EQ(Order(), "bcah");
}

TEST_F(GridColumns, ADrawnRangeTakesTheColumnsItTouches) {
  const int left = instance->gridLayout->ColumnX(0), second = instance->gridLayout->ColumnX(1);
  const struct {
    int x0, y0, x1, y1;
    std::string selected;
  } cases[] = {
      {left + 5, 25, left + 6, 26, "1/1/b"},      // one cell
      {left + 5, 25, second + 5, 65, "1/3/b/a"},  // two columns, three rows
      {second + 5, 45, left + 5, 25, "2/1/b/a"},  // drawn backwards: rows as stored
  };
  for (const auto& c : cases) {
    rpwSendMessage(window, platform::WM_LBUTTONDOWN, 1, platform::MakeLParam(c.x0, c.y0));
    rpwSendMessage(window, platform::WM_MOUSEMOVE, 1, platform::MakeLParam(c.x1, c.y1));
    rpwSendMessage(window, platform::WM_LBUTTONUP, 0, platform::MakeLParam(c.x1, c.y1));
    EXPECT_EQ(Selected(), c.selected) << c.x0 << "," << c.y0;
  }
}

TEST_F(GridColumns, AColumnTheTableDropsTakesItsHeadingAlong) {
  // Headings over a and b in the header band; the table is redefined without a.
  for (const char* heading : {"text(name=a_t band=header x=\"120\" y=\"0\" width=\"100\" height=\"20\" text=\"A\")",
                              "text(name=b_t band=header x=\"10\" y=\"0\" width=\"100\" height=\"20\" text=\"B\")"}) {
    RPChar* error = rpModify(window, R(U(std::string("create ") + heading)));
    ASSERT_EQ(error, nullptr) << S(error);
  }
  instance->gridLayout->stale = true;  // every object is assigned anew, the headings too
  rpRebuildGridLayout(*instance);
  RPChar* error =
      rpModify(window, R(u"table(column=(type=long name=b dbname=\"t.b\") "
                         u"column=(type=long name=c dbname=\"t.c\") column=(type=long name=h dbname=\"t.h\"))"));
  ASSERT_EQ(error, nullptr) << S(error);
  RPChar* objects = rpDescribe(window, R(u"recordpane.objects"));
  const std::string names = S(objects);
  rpStgFree(objects);
  EXPECT_EQ(names.find("a_t"), std::string::npos) << names;
  EXPECT_NE(names.find("b_t"), std::string::npos) << names;
}

}  // namespace
}  // namespace rp::testing
