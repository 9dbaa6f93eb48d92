// The pages of the screen: with groups the rows are numbered in pages one detail area high, the first row of each
// page carries the two-line separator, and a row taller than the page brings the scroll bars up to date.

#include "engine/layout/screen_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/control/shown_control_fixture.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::testing {
namespace {

// Groups of three 20-pixel rows under a 20-pixel header: a page of 100 pixels holds one group, and the next group
// goes to the next page with its header.
std::string Grouped(std::string_view extra, bool groups) {
  std::string definition = R"(release 11.5;
recordpane(units=1 color=16777215 )" +
                           std::string(extra) + R"()
detail(height=20)
table(column=(type=long name=a dbname="a"))
)";
  if (groups) definition += "group(level=1 header.height=20 trailer.height=0 by=(\"a\"))\n";
  definition += R"(column(band=detail id=1 x="0" y="0" height="20" width="100" name=a)
)";
  return definition;
}

class ScreenPages : public ShownControlFixture {
 protected:
  // Row r holds r / 3: three rows a group.
  void Open(const std::string& definition, int rows) {
    OpenShown(definition, 200, 101, rows);  // an empty header band and its separator line above the rows
    ASSERT_NE(instance, nullptr);
    for (std::int32_t row = 0; row < rows; ++row) instance->table->primary->StoreItemAt(row, 1, row / 3);
    instance->presentation->GroupCalc();
  }
  std::vector<std::int32_t> Pages() {
    std::vector<std::int32_t> pages;
    for (std::int32_t row = 0; row < instance->table->primary->RowCount(); ++row)
      pages.push_back(instance->table->primary->View(row, 0).firstPageOfGroup);
    return pages;
  }
};

TEST_F(ScreenPages, TheFirstRowOfAScreenPageCarriesTheSeparatorUnlessTheGrayLineIsHidden) {
  struct Case {
    std::string_view extra;
    bool groups;
    bool paged;
    bool separator;
  };
  const Case cases[] = {
      {"", true, true, true},
      {"hidegrayline=yes", true, true, false},  // counted, not marked: a group still repeats its header
      {"", false, false, false},                // without groups the screen has no pages
  };
  for (const Case& c : cases) {
    Open(Grouped(c.extra, c.groups), 9);
    const std::string label = std::string(c.extra) + (c.groups ? " groups" : "");
    platform::InvalidateRect(control, nullptr, true);
    platform::UpdateWindow(control);
    ASSERT_EQ(rpScreenPageHeight(*instance), 100) << label;
    ASSERT_EQ(rpUpdateScreenPages(*instance), c.paged) << label;
    if (c.paged) {
      EXPECT_EQ(Pages(), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3})) << label;
    }
    EXPECT_EQ(rpRowStartsScreenPage(*instance, 3), c.paged) << label;
    EXPECT_FALSE(rpRowStartsScreenPage(*instance, 4)) << label;
    // Row 3's header stands at 80 .. 100 in the detail area (a group header and rows 0 .. 2 before it); the
    // separator takes the two pixel rows above it.
    const int top = instance->detail->top;
    platform::DeviceContext* buffer = platform::BackBuffer(parent);
    ASSERT_NE(buffer, nullptr);
    const platform::Colour white = platform::Rgb(255, 255, 255);
    const platform::Colour first = c.separator ? platform::GetSysColor(platform::COLOR_3DLIGHT) : white;
    const platform::Colour second = c.separator ? platform::GetSysColor(platform::COLOR_BTNSHADOW) : white;
    EXPECT_EQ(buffer->GetPixel({150, top + 78}), first) << label;
    EXPECT_EQ(buffer->GetPixel({150, top + 79}), second) << label;
    EXPECT_EQ(buffer->GetPixel({150, top + 77}), white) << label;
    platform::DestroyWindow(control);
  }
}

TEST_F(ScreenPages, ARowTallerThanThePageBringsTheScrollBarsUpToDate) {
  Open(Grouped("", true), 4);
  instance->state2.Set(State2::VariableRowHeight);
  RPRowView& tall = instance->table->primary->View(1, 0);
  tall.flags.Set(RowViewFlag::FixedHeight);
  tall.fixedHeight = 150;
  instance->view.vScrollMax = 0;  // stale
  ASSERT_TRUE(rpUpdateScreenPages(*instance));
  EXPECT_GT(instance->view.vScrollMax, 0) << "the rows need scrolling now";
}

}  // namespace
}  // namespace rp::testing
