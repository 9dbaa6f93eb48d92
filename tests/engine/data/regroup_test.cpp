// Group runs, group-break records, the group sort and the recompute drivers, over a real Primary buffer.

#include "engine/data/regroup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/group_break.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/sparse_values.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/window_system.h"

namespace rp {
namespace {

// Columns: 1 id long (the row's first position), 2 region char, 3 city char, 4 qty long.
struct Row {
  const char16_t* region;
  const char16_t* city;
  std::optional<std::int32_t> qty;
};

class Regroup : public ::testing::Test {
 protected:
  void Make(const std::vector<Row>& rows, int groups) {
    instance_ = std::make_unique<RPInstance>();
    instance_->table = std::make_unique<RPTableRecord>();
    RPTableRecord& table = *instance_->table;
    table.instance = instance_.get();
    const std::pair<const char16_t*, ColumnType> columns[] = {{u"id", ColumnType::Long},
                                                              {u"region", ColumnType::Char},
                                                              {u"city", ColumnType::Char},
                                                              {u"qty", ColumnType::Long}};
    table.columns.resize(std::size(columns) + 1);
    table.columns[0].type = ColumnType::Row;
    for (std::size_t c = 0; c < std::size(columns); ++c) {
      table.columns[c + 1].name = columns[c].first;
      table.columns[c + 1].type = columns[c].second;
      table.columns[c + 1].size = 21;
    }
    rpMakeBuffers(table);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto row = static_cast<std::int32_t>(r);
      EXPECT_EQ(table.primary->StoreItemAt(row, 1, std::int32_t{row + 1}), ItemAccess::Done);
      table.primary->PutItem(row, 2, TextRef(rows[r].region));
      table.primary->PutItem(row, 3, TextRef(rows[r].city));
      if (rows[r].qty) table.primary->PutItem(row, 4, *rows[r].qty);
    }
    // Level 0 by region, level 1 by city.
    for (int level = 0; level < groups; ++level) {
      auto group = std::make_unique<RPGroupRecord>();
      group->level = static_cast<std::int16_t>(level);
      group->by.push_back({static_cast<std::int16_t>(level + 2), nullptr});
      instance_->groups.push_back(std::move(group));
    }
    rpBuildExprContext(*instance_).groupCount = static_cast<std::int16_t>(groups);
  }

  AttrRef Holder(std::u16string_view text) {
    RPExprContext& context = *instance_->exprContext;
    context.currentText = std::u16string(text);
    AttrRef holder = rpCompileExpression(context, 175, false);
    EXPECT_NE(holder, nullptr);
    if (holder && holder->expression) {
      EXPECT_TRUE(rpExprRebind(*instance_, holder->expression));
    }
    return holder;
  }

  void SortGroup(int level, std::u16string_view key, SortDirection direction) {
    instance_->groups[static_cast<std::size_t>(level)]->sortKeys.push_back({Holder(key), direction});
    instance_->groups[static_cast<std::size_t>(level)]->hasSort = true;
  }

  std::vector<std::int32_t> Ids() const {
    std::vector<std::int32_t> ids;
    const RPDataBuffer& primary = *instance_->table->primary;
    for (std::int32_t r = 0; r < primary.RowCount(); ++r) {
      RPItemValue value;
      EXPECT_EQ(primary.GetItem(r, 1, value), ItemAccess::Done);
      ids.push_back(std::get<std::int32_t>(value));
    }
    return ids;
  }

  // Each row's (first group, ending group), or (-2, -2) for a row without a record.
  std::vector<std::pair<int, int>> Breaks() const {
    std::vector<std::pair<int, int>> breaks;
    for (std::int32_t r = 0; r < instance_->table->primary->RowCount(); ++r) {
      const RPGroupBreak* record = rpGroupBreakOf(*instance_, r);
      breaks.emplace_back(record ? record->firstGroup : -2, record ? record->endingGroup : -2);
    }
    return breaks;
  }

  std::string Value(const AttrRef& holder, std::int32_t row) {
    RPEvalContext context = rpEvalContextFor(*instance_);
    context.row = row;
    const double number = rpEvalNumber(holder->expression.get(), context);
    return number == kNullNumber ? "null" : std::to_string(static_cast<long long>(number));
  }

  std::unique_ptr<RPInstance> instance_;
};

using BreakList = std::vector<std::pair<int, int>>;
using IdList = std::vector<std::int32_t>;

TEST_F(Regroup, BreakRecordsMarkWhereRunsStartAndEnd) {
  const struct {
    std::vector<Row> rows;
    int groups;
    BreakList breaks;
  } cases[] = {
      // One row: every level has one run; the outermost group starts and ends there.
      {{{u"n", u"x", 1}}, 1, {{0, 0}}},
      // A, A, B: runs [0, 2) and [2, 3).
      {{{u"a", u"x", 1}, {u"a", u"x", 1}, {u"b", u"x", 1}}, 1, {{0, -1}, {-1, 0}, {0, 0}}},
      // The inner level breaks where the city changes; the record names the outermost level that breaks.
      {{{u"a", u"x", 1}, {u"a", u"y", 1}, {u"a", u"y", 1}, {u"b", u"y", 1}}, 2, {{0, 1}, {1, -1}, {-1, 0}, {0, 0}}},
      // Rows between breaks carry no record.
      {{{u"a", u"x", 1}, {u"a", u"x", 1}, {u"a", u"x", 1}, {u"a", u"x", 1}}, 1, {{0, -1}, {-2, -2}, {-2, -2}, {-1, 0}}},
  };
  for (const auto& c : cases) {
    Make(c.rows, c.groups);
    rpRegroupNow(*instance_);
    EXPECT_EQ(Breaks(), c.breaks) << c.rows.size();
  }
  // A group without by-expressions never breaks, while the inner one still does.
  Make({{u"a", u"x", 1}, {u"b", u"y", 1}}, 2);
  instance_->groups[0]->by.clear();
  rpRegroupNow(*instance_);
  EXPECT_EQ(Breaks(), (BreakList{{0, 1}, {1, 0}}));
  // A regroup after a change forgets the records of rows where runs no longer break.
  instance_->table->primary->PutItem(1, 3, TextRef(u"x"));
  rpRegroupNow(*instance_);
  EXPECT_EQ(Breaks(), (BreakList{{0, -1}, {-1, 0}}));
}

TEST_F(Regroup, GroupSortMovesWholeRunsByTheirKeys) {
  // Runs of regions b, a, c, a, d; their largest quantities 3, 1, 9, 7 and null.
  const std::vector<Row> rows = {{u"b", u"p", 2}, {u"b", u"q", 3}, {u"a", u"r", 1},
                                 {u"c", u"s", 9}, {u"a", u"t", 7}, {u"d", u"u", std::nullopt}};
  const struct {
    const char16_t* key;
    SortDirection direction;
    IdList ids;
    int runs;
  } cases[] = {
      // Equal keys: runs keep their starting order; the two runs of "a" now stand together.
      {u"region", SortDirection::Ascending, {3, 5, 1, 2, 4, 6}, 4},
      {u"max(qty for group 1)", SortDirection::Ascending, {6, 3, 1, 2, 5, 4}, 5},
      {u"max(qty for group 1)", SortDirection::Descending, {6, 4, 5, 1, 2, 3}, 5},  // the null run first
      {u"max(qty for group 1)", SortDirection::AscendingBinary, {6, 3, 1, 2, 5, 4}, 5},
      {u"max(qty for group 1)", SortDirection::DescendingBinary, {6, 4, 5, 1, 2, 3}, 5},  // code 3 descends too
      {u"sum(qty for group 1)", SortDirection::Descending, {4, 5, 1, 2, 3, 6}, 5},        // a sum of nulls is 0
  };
  for (const auto& c : cases) {
    Make(rows, 1);
    SortGroup(0, c.key, c.direction);
    rpRegroupNow(*instance_);
    EXPECT_EQ(Ids(), c.ids) << static_cast<int>(c.direction);
    // The records follow the new order: one run per region.
    const BreakList breaks = Breaks();
    int runs = 0;
    for (const auto& [first, ending] : breaks) runs += first == 0 ? 1 : 0;
    EXPECT_EQ(runs, c.runs);
  }
  // Texts order by code units in the group sort: "B" before "a".
  Make({{u"a", u"x", 1}, {u"B", u"x", 1}}, 1);
  SortGroup(0, u"region", SortDirection::Ascending);
  rpRegroupNow(*instance_);
  EXPECT_EQ(Ids(), (IdList{2, 1}));
}

TEST_F(Regroup, InnerRunsKeepTheirOrderWhenOnlyTheOuterGroupSorts) {
  Make({{u"b", u"y", 1}, {u"b", u"x", 1}, {u"a", u"z", 1}, {u"a", u"w", 1}}, 2);
  SortGroup(0, u"region", SortDirection::Ascending);
  rpRegroupNow(*instance_);
  EXPECT_EQ(Ids(), (IdList{3, 4, 1, 2}));
  // Sorting the inner runs moves them only within their outer run.
  SortGroup(1, u"city", SortDirection::Ascending);
  rpRegroupNow(*instance_);
  EXPECT_EQ(Ids(), (IdList{4, 3, 2, 1}));
}

TEST_F(Regroup, GroupResultsAreSharedByTheRowsOfARun) {
  Make({{u"a", u"x", 1}, {u"a", u"x", 2}, {u"b", u"x", 4}}, 1);
  const AttrRef sum = Holder(u"sum(qty for group 1)");
  const AttrRef total = Holder(u"sum(qty for all)");
  rpRegroupNow(*instance_);
  EXPECT_EQ(Value(sum, 0), "3");
  EXPECT_EQ(Value(sum, 1), "3");
  EXPECT_EQ(Value(sum, 2), "4");
  EXPECT_EQ(Value(total, 2), "7");
}

TEST_F(Regroup, DriversDeferWhileRedrawIsOffUnlessAPrintJobRuns) {
  Make({{u"a", u"x", 1}, {u"b", u"x", 2}}, 1);
  const AttrRef total = Holder(u"sum(qty for all)");
  RPAggregateCache& cache = rpInstanceAggregates(*instance_);
  cache.RecomputeNow();
  const std::int64_t before = cache.Recomputes();

  instance_->state.Set(State::RedrawOff);
  for (auto driver :
       {rpRecomputeAggregatesDeferred, rpRecomputeSelectionAggregates, rpRegroupAndRecompute, rpRecomputeAndRepaint}) {
    instance_->state.Clear(State::RecomputePending);
    driver(*instance_);
    EXPECT_TRUE(instance_->state.Has(State::RecomputePending));
    EXPECT_EQ(cache.Recomputes(), before);
  }
  EXPECT_EQ(rpGroupBreakOf(*instance_, 0), nullptr);  // rpRegroupAndRecompute did not regroup

  // While a print job runs the drivers work even with redraw off, and clear the mark.
  instance_->state.Set(State::Printing);
  rpRegroupAndRecompute(*instance_);
  EXPECT_FALSE(instance_->state.Has(State::RecomputePending));
  EXPECT_GT(cache.Recomputes(), before);
  EXPECT_NE(rpGroupBreakOf(*instance_, 0), nullptr);
  EXPECT_EQ(Value(total, 0), "3");

  // Without group aggregates rpRecomputeAndRepaint does not regroup.
  instance_->state.Clear(State::Printing);
  instance_->state.Clear(State::RedrawOff);
  instance_->table->primary->View(0, 0).groupBreak.reset();
  rpRecomputeAndRepaint(*instance_);
  EXPECT_EQ(rpGroupBreakOf(*instance_, 0), nullptr);
}

TEST_F(Regroup, RecomputeAndRepaintWaitsForAHiddenWindow) {
  Make({{u"a", u"x", 1}, {u"b", u"x", 2}}, 1);
  const AttrRef total = Holder(u"sum(qty for all)");
  platform::ResetWindowSystem();
  platform::WindowClass plain;
  plain.name = u"test.plain";
  plain.proc = [](platform::Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
  };
  ASSERT_TRUE(platform::RegisterClass(plain));
  instance_->window = platform::CreateWindowEx(0, u"test.plain", u"", platform::WS_POPUP, 0, 0, 50, 50, {});
  ASSERT_TRUE(instance_->window);
  RPAggregateCache& cache = rpInstanceAggregates(*instance_);
  cache.RecomputeNow();
  const std::int64_t before = cache.Recomputes();
  instance_->state.Set(State::RecomputePending);
  rpRecomputeAndRepaint(*instance_);
  EXPECT_EQ(cache.Recomputes(), before);  // hidden: only the mark
  EXPECT_TRUE(instance_->state.Has(State::RecomputePending));
  platform::ShowWindow(instance_->window, platform::SW_SHOW);
  rpRecomputeAndRepaint(*instance_);
  EXPECT_EQ(cache.Recomputes(), before + 1);
  EXPECT_FALSE(instance_->state.Has(State::RecomputePending));
  EXPECT_EQ(Value(total, 0), "3");
  instance_->window = {};
  platform::ResetWindowSystem();
}

TEST_F(Regroup, PageAggregatesCoverTheRowsOnScreen) {
  Make({{u"a", u"x", 1}, {u"a", u"x", 2}, {u"a", u"x", 4}, {u"a", u"x", 8}}, 0);
  const AttrRef page = Holder(u"sum(qty for page)");
  const AttrRef count = Holder(u"count(qty for page)");
  RPTableRecord& table = *instance_->table;
  const struct {
    std::int32_t first, last;
    const char* sum;
    const char* count;
  } cases[] = {{1, 2, "6", "2"}, {0, 3, "15", "4"}, {3, 9, "8", "1"}, {0, -1, "0", "0"}};
  const AttrRef total = Holder(u"sum(qty for all)");
  for (const auto& c : cases) {
    table.firstRowOnScreen = c.first;
    table.lastRowOnScreen = c.last;
    rpRecomputePageAggregates(*instance_);
    EXPECT_EQ(Value(page, 0), c.sum) << c.first << " " << c.last;
    EXPECT_EQ(Value(count, 0), c.count) << c.first << " " << c.last;
  }
  // Scrolling alone refreshes the page results on the next read, without a full recompute.
  RPAggregateCache& cache = rpInstanceAggregates(*instance_);
  EXPECT_EQ(Value(total, 0), "15");
  const std::int64_t recomputes = cache.Recomputes();
  table.firstRowOnScreen = 2;
  table.lastRowOnScreen = 3;
  EXPECT_EQ(Value(page, 0), "12");
  EXPECT_EQ(cache.Recomputes(), recomputes);
}

// Object records of the sparse list: column objects over the given columns, or a text object for 0.
std::vector<std::unique_ptr<RPObjectRecord>> SparseObjects(RPInstance& instance, std::vector<int> columns) {
  std::vector<std::unique_ptr<RPObjectRecord>> objects;
  instance.sparseColumns.clear();
  for (const int column : columns) {
    auto object = std::make_unique<RPObjectRecord>();
    if (column > 0) {
      object->kind = ObjectKind::Column;
      auto part = std::make_unique<RPColumnPart>();
      part->column = static_cast<std::int16_t>(column);
      object->part = std::move(part);
    }
    instance.sparseColumns.push_back(object.get());
    objects.push_back(std::move(object));
  }
  return objects;
}

TEST_F(Regroup, SparseValuesAreSuppressedWhileTheyAndEveryEarlierOneRepeat) {
  using Marks = std::vector<bool>;
  Make({{u"a", u"x", 1}, {u"a", u"x", 1}, {u"b", u"x", 1}, {u"b", u"x", 1}}, 0);
  const auto objects = SparseObjects(*instance_, {2, 3, 0});
  const Marks expected[] = {{false, false, false}, {true, true, true}, {false, false, false}, {true, true, true}};
  for (std::int32_t row = 0; row < 4; ++row) {
    rpComputeSuppressedValues(*instance_, row);
    EXPECT_EQ(instance_->sparseSuppressed, expected[row]) << row;  // row 2: city shows because region changed
  }
  // The first row on screen shows every value.
  instance_->table->firstRowOnScreen = 1;
  rpComputeSuppressedValues(*instance_, 1);
  EXPECT_EQ(instance_->sparseSuppressed, (Marks{false, false, false}));

  // A row where a group run starts shows every value, outside the crosstab style.
  Make({{u"a", u"x", 1}, {u"b", u"x", 1}}, 1);
  const auto cities = SparseObjects(*instance_, {3});
  rpComputeSuppressedValues(*instance_, 1);
  EXPECT_EQ(instance_->sparseSuppressed, (Marks{true}));
  rpRegroupNow(*instance_);
  rpComputeSuppressedValues(*instance_, 1);
  EXPECT_EQ(instance_->sparseSuppressed, (Marks{false}));
  instance_->presentationStyle = PresentationStyle::Crosstab;
  rpComputeSuppressedValues(*instance_, 1);
  EXPECT_EQ(instance_->sparseSuppressed, (Marks{true}));
}

}  // namespace
}  // namespace rp
