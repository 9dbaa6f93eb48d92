// Where a row lies among the rows that share its line, and the line's drawn position with groups.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/instance_flags.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/layout/row_position.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

class RowPosition : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = testing::Compile(
        "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=a dbname=\"a\"))\n"
        "");
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    while (Instance().table->primary->RowCount() < 6) ASSERT_GT(Instance().presentation->InsertRow(0, 0, 0), 0);
  }
  RPInstance& Instance() { return *compiled_.instance; }
  // Gives the rows these y values, heights and layout keys.
  void Lay(const std::vector<int>& ys, const std::vector<int>& heights, const std::vector<int>& keys = {}) {
    RPTableRecord& table = *Instance().table;
    for (std::size_t i = 0; i < ys.size(); ++i) {
      RPRowView& view = table.primary->View(static_cast<std::int32_t>(i), table.viewNumber);
      view.y = ys[i];
      view.height = heights[i];
      view.layoutKey = keys.empty() ? 0 : keys[i];
    }
  }

  testing::Compiled compiled_;
};

TEST_F(RowPosition, TheRunOfRowsSharingAYFramesTheLine) {
  Lay({0, 20, 20, 40, 40, 40}, {20, 20, 0, 20, 20, 0});
  const struct {
    std::int32_t row, answer, lineStart, lineEnd, visibleBefore, visibleAfter;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},       {2, 20, 1, 2, 1, -1},  // a row without height is part of the run, never its visible row
      {4, 40, 3, 5, 3, 4},      {6, -1, -1, -1, -1, -1},  // outside the rows
      {-1, -1, -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    RPRowPosition position;
    EXPECT_EQ(rpGetRowLayoutInfo(Instance(), c.row, &position), c.answer) << c.row;
    EXPECT_EQ(position.row, c.row);
    EXPECT_EQ(position.lineStart, c.lineStart) << c.row;
    EXPECT_EQ(position.lineEnd, c.lineEnd) << c.row;
    EXPECT_EQ(position.visibleBefore, c.visibleBefore) << c.row;
    EXPECT_EQ(position.visibleAfter, c.visibleAfter) << c.row;
    EXPECT_EQ(rpGetRowLayoutInfo(Instance(), c.row, nullptr), c.answer) << "without a record: " << c.row;
  }
}

TEST_F(RowPosition, AWindowlessInstanceEndsARunAtARowWithoutHeight) {
  Lay({0, 20, 20, 20, 20, 40}, {20, 20, 0, 20, 20, 20});
  RPRowPosition position;
  rpGetRowLayoutInfo(Instance(), 3, &position);
  EXPECT_EQ(position.lineStart, 1);
  Instance().style.Set(InstanceStyle::Windowless);
  rpGetRowLayoutInfo(Instance(), 3, &position);
  EXPECT_EQ(position.lineStart, 2);
  EXPECT_EQ(position.visibleBefore, 3);
  Instance().state.Set(State::PrintPreview);
  rpGetRowLayoutInfo(Instance(), 3, &position);
  EXPECT_EQ(position.lineStart, 1) << "a preview lays every row out";
}

TEST_F(RowPosition, GroupsDrawALineAtItsRegroupedPositionOrAboveANewKey) {
  Lay({0, 20, 40, 40, 60, 80}, {20, 20, 20, 20, 20, 20}, {0, 0, 1, 1, 1, 1});
  RPRowPosition position;
  EXPECT_EQ(rpGetRowLayoutInfo(Instance(), 3, &position), 40) << "without groups a row is drawn at its y";
  EXPECT_TRUE(position.newKey) << "the line start's key differs from the row's before it";
  EXPECT_FALSE(position.movedUp);
  Instance().groups.push_back(std::make_unique<RPGroupRecord>());
  EXPECT_EQ(rpGetRowLayoutInfo(Instance(), 3, &position), 20) << "a new key is drawn one row higher";
  EXPECT_TRUE(position.movedUp);
  EXPECT_EQ(rpGetRowLayoutInfo(Instance(), 4, &position), 60);
  EXPECT_FALSE(position.newKey);
  RPRowView& start = Instance().table->primary->View(2, 0);
  start.hasGroupY = true;
  start.groupY = 44;
  EXPECT_EQ(rpGetRowLayoutInfo(Instance(), 3, &position), 44);
  EXPECT_TRUE(position.groupPlaced);
  EXPECT_FALSE(position.movedUp);
}

}  // namespace
}  // namespace rp
