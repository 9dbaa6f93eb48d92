// Aggregates computed into the result caches and read back through the evaluators.

#include "engine/expr/aggregate_cache.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/group_record.h"
#include "engine/core/instance_flags.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/new_row.h"
#include "engine/expr/aggregate_eval.h"
#include "eval_fixture.h"
#include "runtime/text/text_order.h"

namespace rp::test {
namespace {

// Rows (name, salary, price, born, start), grouped by name:
//   a 10 0.10 2000-01-01 08:00 | a 30 0.20 1999-05-05 09:00 | b 20 null null null | b null 0.30 null 07:00
//   c 20 0.40 null null
class AggregateTest : public EvalTest {
 protected:
  AggregateTest() {
    struct Fixture {
      const char* name;
      double salary;
      const char* price;
      runtime::DateTime born, start;
    };
    const runtime::DateTime none;
    const Fixture fixture[] = {{"a", 10, "0.10", Date(2000, 1, 1), Time(8, 0, 0)},
                               {"a", 30, "0.20", Date(1999, 5, 5), Time(9, 0, 0)},
                               {"b", 20, nullptr, none, none},
                               {"b", kNullNumber, "0.30", none, Time(7, 0, 0)},
                               {"c", 20, "0.40", none, none}};
    rows_.rows.clear();
    for (const Fixture& f : fixture) {
      MemoryRows::Row row;
      row.items[1] = TextRef(U16(f.name));
      if (f.salary != kNullNumber) row.items[2] = f.salary;
      if (f.price != nullptr) row.items[3] = Dec(f.price);
      if (!f.born.IsNull()) row.items[4] = f.born;
      if (!f.start.IsNull()) row.items[6] = f.start;
      rows_.rows.push_back(std::move(row));
    }
    groupBy_ = Holder("name");
    cache_.SetGroupKeys({{groupBy_.get()}});
  }

  AttrRef Holder(const char* text) {
    compile_.currentText = U16(text);
    AttrRef holder = rpCompileExpression(compile_, 175, false);
    EXPECT_NE(holder, nullptr) << text;
    return holder;
  }

  RPEvalContext CacheContext(std::int32_t row) {
    RPEvalContext context = Context(row);
    context.aggregates = &cache_;
    return context;
  }

  // Compiles and binds a text into the instance's lists, which marks the caches stale, and renders its value.
  std::string Aggregate(std::string_view text, std::int32_t row = 0) {
    AttrRef holder = Holder(std::string(text).c_str());
    if (holder == nullptr) return "compile error";
    RPAggregateTargets targets;
    targets.table = &instance_.table->aggregates;
    targets.page = &instance_.pageAggregates;
    targets.object = &instance_.objectAggregates;
    targets.groups = &instance_.groupAggregates;
    targets.groupLevels = 2;
    if (!rpExprBindAggregates(targets, holder->expression)) return "bind failed";
    kept_.push_back(holder);
    cache_.MarkDirty();
    return Render(holder->expression.get(), CacheContext(row));
  }

  RPAggregateCache cache_{[this] {
    RPEvalContext base = Context(0);
    return base;
  }()};
  AttrRef groupBy_;
  std::vector<AttrRef> kept_;
};

struct AggregateCase {
  const char* expression;
  const char* expected;
  std::int32_t row = 0;
};

TEST_F(AggregateTest, EveryAggregateThroughTheEvaluator) {
  const AggregateCase cases[] = {
      // Table-wide: nulls are ignored; only COUNT shows them.
      {"sum(salary for all)", "80"},
      {"avg(salary for all)", "20"},
      {"count(salary for all)", "4"},
      {"count(name for all)", "5"},
      {"count(born for all)", "2"},
      {"count(start for all)", "3"},
      {"count(price for all)", "4"},
      {"first(salary for all)", "10"},
      {"last(salary for all)", "20"},
      {"first(born for all)", "2000-01-01"},
      {"last(start for all)", "07:00:00"},
      {"last(price for all)", "0.40"},
      {"first(name for all)", "a"},
      {"max(salary for all)", "30"},
      {"min(salary for all)", "10"},
      {"max(born for all)", "2000-01-01"},
      {"min(start for all)", "07:00:00"},
      {"max(name for all)", "c"},
      {"min(price for all)", "0.10"},
      {"max(price for all)", "0.40"},
      // 10, 30, 20, 20: n 4, mean 20, squares of deviations 200.
      {"var(salary for all)", "66.66666666666667"},
      {"varp(salary for all)", "50"},
      {"stdevp(salary for all)", "7.0710678118654755"},
      {"stdev(salary for all)", "8.16496580927726"},
      {"median(salary for all)", "20"},
      {"mode(salary for all)", "20"},
      {"large(name, salary, 1 for all)", "a"},
      {"large(salary, salary, 2 for all)", "20"},
      {"small(name, salary, 1 for all)", "a"},
      {"small(salary, salary, 4 for all)", "30"},
      {"small(salary, salary, 6 for all)", "null"},
      {"large(salary, salary, 0 for all)", "null"},
      // Decimals stay exact: 0.10 + 0.20 + 0.30 + 0.40 is 1.00 (a double sum would not be), the mean 0.25.
      {"sum(price for all)", "1.00"},
      {"avg(price for all)", "0.25"},
      {"median(price for all)", "0.25"},
      {"var(price for all) * 3", "0.05"},
      {"varp(price for all)", "0.0125"},
      {"mode(price for all)", "null"},
      // Distinct on the value, and on other expressions.
      {"count(salary for all distinct)", "3"},
      {"sum(salary for all distinct)", "60"},
      {"count(salary for all distinct name)", "3"},
      {"sum(salary for all distinct name)", "50"},
      // Groups: each row reads the results of its own run.
      {"sum(salary for group 1)", "40", 0},
      {"sum(salary for group 1)", "40", 1},
      {"sum(salary for group 1)", "20", 3},
      {"count(start for group 1)", "1", 2},
      {"sum(price for group 1)", "0.40", 4},
      {"max(name for group 1)", "b", 2},
      {"sum(salary for group 1)", "null", 9},
      // The running total repeats at a null and restarts in each group.
      {"cumulativesum(salary for all)", "60", 2},
      {"cumulativesum(salary for all)", "60", 3},
      {"cumulativesum(price for all)", "0.60", 3},
      {"cumulativesum(salary for group 1)", "20", 3},
      {"cumulativesum(salary for group 1)", "40", 1},
      // Aggregates mixed into expressions.
      {"'total ' + sum(salary for all)", "total 80"},
      {"string(sum(price for all) / count(price for all))", "0.25"},
      {"percent(salary for all) * 100", "12.5"},
  };
  for (const AggregateCase& c : cases) EXPECT_EQ(Aggregate(c.expression, c.row), c.expected) << c.expression;
}

TEST_F(AggregateTest, EmptyAndAllNullRanges) {
  rows_.rows.resize(1);
  rows_.rows[0].items = {{1, TextRef(u"x")}};
  const AggregateCase cases[] = {
      {"sum(salary for all)", "0"},   {"avg(salary for all)", "null"}, {"sum(price for all)", "0.00"},
      {"avg(price for all)", "null"}, {"var(salary for all)", "null"}, {"median(salary for all)", "null"},
      {"max(born for all)", "null"},  {"count(salary for all)", "0"},  {"mode(salary for all)", "null"},
      {"sum(salary for page)", "0"},
  };
  for (const AggregateCase& c : cases) EXPECT_EQ(Aggregate(c.expression, c.row), c.expected) << c.expression;
}

// Each case over salaries of its own (null where absent).
TEST_F(AggregateTest, FormulasOverSmallRanges) {
  const std::optional<double> none;
  const struct {
    std::vector<std::optional<double>> salaries;
    const char* expression;
    const char* expected;
  } cases[] = {
      {{1, 2, 3, 4}, "var(salary for all) = 5 / 3", "true"},
      {{1, 2, 3, 4}, "varp(salary for all)", "1.25"},
      {{1, 2, 3, 4}, "abs(stdev(salary for all) - 1.2909944487358056) < 1e-15", "true"},
      {{7}, "var(salary for all)", "0"},
      {{1, 3, 2}, "median(salary for all)", "2"},
      {{1, 2, 3, 4}, "median(salary for all)", "2.5"},
      {{5, none}, "median(salary for all)", "5"},
      {{1, 2, 2, 3, 3}, "mode(salary for all)", "2"},
      {{1, 2, 3}, "mode(salary for all)", "null"},
      {{10, 30, 20}, "large(salary, salary, 1 for all)", "30"},
      {{10, 30, 20}, "small(salary, salary, 2 for all)", "20"},
      {{10, 30, 20}, "large(salary, salary, 0 for all)", "null"},
      {{10, 30, 20}, "large(salary, salary, 4 for all)", "null"},
      {{1, none, 3}, "count(salary for all)", "2"},
      {{1, 1, 2, none}, "count(salary for all distinct)", "2"},
      {{1, 1, 2}, "sum(salary for all distinct)", "3"},
  };
  for (const auto& c : cases) {
    rows_.rows.clear();
    for (const std::optional<double>& salary : c.salaries) {
      MemoryRows::Row row;
      row.items[1] = TextRef(u"a");
      if (salary) row.items[2] = *salary;
      rows_.rows.push_back(std::move(row));
    }
    EXPECT_EQ(Aggregate(c.expression), c.expected) << c.expression;
  }
}

// The sample variance of many rows: n * (n - 1) does not fit 32 bits.
TEST_F(AggregateTest, VarianceOfManyRowsIsTheSampleVariance) {
  rows_.rows.clear();
  constexpr int kRows = 50000;
  for (int i = 0; i < kRows; ++i) {
    MemoryRows::Row row;
    row.items[1] = TextRef(u"a");
    row.items[2] = static_cast<double>(i % 2);
    rows_.rows.push_back(std::move(row));
  }
  // Half zeros, half ones: the sample variance is n / (4 (n - 1)).
  EXPECT_EQ(Aggregate("abs(var(salary for all) - 50000 / (4 * 49999)) < 1e-12"), "true");
}

TEST_F(AggregateTest, DistinctKeysAreTypedValuesNotJoinedTexts) {
  rows_.rows.clear();
  const char* pairs[][2] = {{"ab", "c"}, {"a", "bc"}, {"ab", "c"}};
  for (const auto& pair : pairs) {
    MemoryRows::Row row;
    row.items = {{1, TextRef(U16(pair[0]))}, {2, 1.0}, {6, Time(1, 0, 0)}};
    rows_.rows.push_back(std::move(row));
  }
  // ("ab", "c") and ("a", "bc") differ; the third row repeats the first.
  EXPECT_EQ(Aggregate("count(salary for all distinct name, if(name = 'ab', 'c', 'bc'))"), "2");
  EXPECT_EQ(Aggregate("count(salary for all distinct name + if(name = 'ab', 'c', 'bc'))"), "1");
  // A null key lets the row through however often the other values repeat.
  rows_.rows[1].items = {{1, TextRef(u"ab")}, {2, 1.0}};
  EXPECT_EQ(Aggregate("count(salary for all distinct name, string(start))"), "2");
}

TEST_F(AggregateTest, RowsOutOfAggregatesChangeNothing) {
  rows_.rows[1].status = 0x2000;
  EXPECT_EQ(Aggregate("sum(salary for all)"), "50");
  EXPECT_EQ(Aggregate("cumulativesum(salary for all)", 1), "10");
  EXPECT_EQ(Aggregate("max(salary for all)"), "20");
}

TEST_F(AggregateTest, MaxAndMinCompareCodeUnitsLargeAndSmallLinguistically) {
  rows_.rows.clear();
  for (const char* name : {"b", "B"}) {
    MemoryRows::Row row;
    row.items = {{1, TextRef(U16(name))}};
    rows_.rows.push_back(std::move(row));
  }
  EXPECT_EQ(Aggregate("max(name for all)"), "b");
  EXPECT_EQ(Aggregate("min(name for all)"), "B");
  EXPECT_EQ(runtime::CompareLinguistic(u"b", u"B") < 0, Aggregate("large(name, name, 1 for all)") == "B");
}

TEST_F(AggregateTest, GroupBreaks) {
  EXPECT_EQ(Aggregate("count(name for group 1)", 4), "1");
  // Each row keeps the outermost level that breaks at it (1, the number of levels, where none does).
  EXPECT_EQ(cache_.RunBreaks(), (std::vector<std::int32_t>{0, 1, 0, 1, 0}));
  using Run = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(cache_.RunOf(0, 1), (Run{0, 2}));
  EXPECT_EQ(cache_.RunOf(0, 3), (Run{2, 4}));
  EXPECT_EQ(cache_.RunOf(0, 4), (Run{4, 5}));
  EXPECT_EQ(cache_.RunOf(1, 3), (Run{0, 5}));  // a level the groups do not have
}

TEST_F(AggregateTest, ReadingWhilePendingRecomputesGroupAndPageResultsToo) {
  cache_.SetPageRows(0, 1);
  EXPECT_EQ(Aggregate("sum(salary for group 1)", 0), "40");
  EXPECT_EQ(Aggregate("sum(salary for page)"), "40");
  EXPECT_EQ(Aggregate("sum(salary for all)"), "80");
  rows_.rows[0].items[2] = 110.0;
  cache_.MarkDirty();
  // A table-wide read refreshes everything before the mark is cleared.
  const RPExprNode* table = kept_[2]->expression.get();
  EXPECT_EQ(Render(table, CacheContext(0)), "180");
  EXPECT_FALSE(cache_.Pending());
  EXPECT_EQ(Render(kept_[0]->expression.get(), CacheContext(0)), "140");
  EXPECT_EQ(Render(kept_[1]->expression.get(), CacheContext(0)), "140");
}

TEST_F(AggregateTest, AnAggregateAskedOnceMoreKeepsThatValue) {
  EXPECT_EQ(Aggregate("sum(salary for all)"), "80");
  RPExprNode& node = *instance_.table->aggregates->aggregates[0];
  node.flags.Set(ExprNodeFlag::EvaluateOnceMore);
  rows_.rows[0].items[2] = 110.0;
  cache_.MarkDirty();
  EXPECT_EQ(Render(kept_[0]->expression.get(), CacheContext(0)), "180");
  EXPECT_TRUE(node.flags.Has(ExprNodeFlag::AggregateEvaluated));
  rows_.rows[0].items[2] = 10.0;
  cache_.MarkDirty();
  EXPECT_EQ(Render(kept_[0]->expression.get(), CacheContext(0)), "180");
}

TEST_F(AggregateTest, ManyChangesCostOneRecompute) {
  EXPECT_EQ(Aggregate("sum(salary for all)"), "80");
  const RPExprNode* sum = kept_.back()->expression.get();
  const std::int64_t before = cache_.Recomputes();
  for (int i = 0; i < 1000; ++i) {
    rows_.rows[static_cast<std::size_t>(i % 5)].items[2] = static_cast<double>(i);
    cache_.MarkDirty();
  }
  EXPECT_EQ(cache_.Recomputes(), before);
  // The last five values set are 995 to 999.
  EXPECT_EQ(Render(sum, CacheContext(0)), "4985");
  EXPECT_EQ(Render(sum, CacheContext(3)), "4985");
  EXPECT_EQ(cache_.Recomputes(), before + 1);
}

}  // namespace
}  // namespace rp::test

namespace rp::test {
namespace {

// Without a cache in the context, references read the instance's own caches over its Primary buffer.
TEST_F(EvalTest, AggregatesReadTheInstanceCachesOverThePrimaryBuffer) {
  RPTableRecord& table = *instance_.table;
  table.instance = &instance_;
  rpMakeBuffers(table);
  // Grouped by the name column: a, a, b.
  instance_.groups.push_back(std::make_unique<RPGroupRecord>());
  instance_.groups.back()->by.push_back(RPGroupBy{1, nullptr});
  const std::pair<const char16_t*, double> rows[] = {{u"a", 10}, {u"a", 30}, {u"b", 20}};
  for (const auto& [name, salary] : rows) {
    const std::int32_t row = rpAppendNewRow(table, 0);
    ASSERT_GE(row, 0);
    ASSERT_EQ(rpSetItemTyped(table, row + 1, 1, 1, 0, RPItemValue{TextRef(name)}), 0);
    ASSERT_EQ(rpSetItemTyped(table, row + 1, 2, 2, 0, RPItemValue{salary}), 0);
  }
  compile_.currentText = u"sum(salary for all) + max(salary for all)";
  AttrRef holder = rpCompileExpression(compile_, 175, false);
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(rpExprRebind(instance_, holder->expression));
  rpMarkAggregatesDirty(instance_);
  RPEvalContext context = rpEvalContextFor(instance_);
  EXPECT_EQ(Render(holder->expression.get(), context), "90");

  // A set raises the instance's recompute-pending flag; the next read recomputes and only then clears it.
  ASSERT_EQ(rpSetItemTyped(table, 1, 2, 2, 0, RPItemValue{100.0}), 0);
  EXPECT_TRUE(instance_.state.Has(State::RecomputePending));
  EXPECT_EQ(Render(holder->expression.get(), context), "250");
  EXPECT_FALSE(instance_.state.Has(State::RecomputePending));
  ASSERT_EQ(rpSetItemNull(table, 3, 2, 2, 0), 0);
  EXPECT_EQ(Render(holder->expression.get(), context), "230");

  // The second group holds only the null salary: its sum is 0. A row outside the buffer reads null.
  compile_.currentText = u"sum(salary for group 1)";
  AttrRef group = rpCompileExpression(compile_, 175, false);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(rpExprRebind(instance_, group->expression));
  rpMarkAggregatesDirty(instance_);
  for (const auto& [row, expected] : {std::pair{0, "130"}, {1, "130"}, {2, "0"}, {3, "null"}}) {
    context.row = row;
    EXPECT_EQ(Render(group->expression.get(), context), expected) << row;
  }
  instance_.aggregateCache.reset();
}

}  // namespace
}  // namespace rp::test
