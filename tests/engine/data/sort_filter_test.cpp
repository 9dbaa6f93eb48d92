/*
 * Sorts and filters tables built directly in code, then compares the resulting row order with
 * hand-written lists or with a simple model. MakeInstance stores each row's 1-based starting
 * position in column 1 and Ids reads that column back, so a list of ids shows where every original
 * row ended up. A sort takes two steps: rpSetSort turns a text into the table's sortKeys, whose
 * directions a test may overwrite, and a later sort call moves the rows. A filter works alike:
 * rpSetFilter leaves the rows where they are, and rpFilter then moves failing rows from Primary to
 * Filter and returns the number of rows Filter holds. The random tests use fixed seeds, so a
 * failing round can be repeated.
 */
#include "engine/data/sort_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/new_row.h"
#include "engine/data/row_sharing.h"
#include "engine/data/row_sort.h"
#include "engine/data/storage_mode.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_context.h"
#include "runtime/text/text_order.h"
#include "runtime/value/decimal.h"

namespace rp {
namespace {

// Columns: 1 id long, 2 name char(20), 3 qty long, 4 price number, 5 bill blob, 6 stamp timestamp, 7 amt decimal.
struct Row {
  // An empty optional makes MakeInstance skip the store, and the sort tests rely on the untouched
  // item being null. The price has no such form: it is stored for every row, so a null price has
  // to be given as kNullNumber.
  std::optional<std::u16string> name;
  std::optional<std::int32_t> qty;
  double price = 0;
  std::optional<runtime::Decimal> amt;
};

// Builds a table in dependency order: columns first, then the buffers made from them, then the
// storage mode, and the rows last. The returned instance owns the table, while the table points
// back to it with a plain pointer, so the instance must outlive every reference a test takes into
// the table.
std::unique_ptr<RPInstance> MakeInstance(const std::vector<Row>& rows, StorageMode mode = StorageMode::Memory) {
  auto instance = std::make_unique<RPInstance>();
  instance->table = std::make_unique<RPTableRecord>();
  RPTableRecord& table = *instance->table;
  table.instance = instance.get();
  const struct {
    const char16_t* name;
    ColumnType type;
  } columns[] = {{u"id", ColumnType::Long},      {u"name", ColumnType::Char}, {u"qty", ColumnType::Long},
                 {u"price", ColumnType::Number}, {u"bill", ColumnType::Blob}, {u"stamp", ColumnType::Timestamp},
                 {u"amt", ColumnType::Decimal}};
  // Entry 0 is the row column, so the seven data columns take indexes 1 to 7. That keeps an index
  // equal to the column number used in texts and calls: "3d" in a sort text means qty, which is
  // columns[3].
  table.columns.resize(std::size(columns) + 1);
  table.columns[0].type = ColumnType::Row;
  for (std::size_t c = 0; c < std::size(columns); ++c) {
    table.columns[c + 1].name = columns[c].name;
    table.columns[c + 1].type = columns[c].type;
  }
  table.columns[2].size = 21;
  rpMakeBuffers(table);
  // Switched while the buffers are still empty, so every row below is stored under the chosen
  // mode.
  if (mode == StorageMode::Disk) {
    EXPECT_TRUE(rpSetStorageMode(table, StorageMode::Disk));
  }
  // The id goes in first because StoreItemAt at the row just past the end is what adds the row;
  // the PutItem calls then fill a row that exists. Row 0 gets id 1, row 1 gets id 2, and so on.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto row = static_cast<std::int32_t>(r);
    EXPECT_EQ(table.primary->StoreItemAt(row, 1, std::int32_t{row + 1}), ItemAccess::Done);
    if (rows[r].name) table.primary->PutItem(row, 2, TextRef(*rows[r].name));
    if (rows[r].qty) table.primary->PutItem(row, 3, *rows[r].qty);
    table.primary->PutItem(row, 4, rows[r].price);
    if (rows[r].amt) table.primary->PutItem(row, 7, *rows[r].amt);
  }
  return instance;
}

// The ids (1-based original positions) of a buffer's rows, in order.
std::vector<std::int32_t> Ids(const RPDataBuffer& buffer) {
  // Every row needs a non-null long in column 1, since std::get accepts no other alternative.
  // MakeInstance guarantees that for its own rows; rows added another way need an id before this
  // is called.
  std::vector<std::int32_t> ids;
  for (std::int32_t r = 0; r < buffer.RowCount(); ++r) {
    RPItemValue value;
    EXPECT_EQ(buffer.GetItem(r, 1, value), ItemAccess::Done);
    ids.push_back(std::get<std::int32_t>(value));
  }
  return ids;
}

using IdList = std::vector<std::int32_t>;

TEST(RowSort, EqualTextKeysFallBackOnTheNextKey) {
  using D = SortDirection;
  // In the first case the null names come first with qty 5 before 2 (ids 5, 6), then the a rows
  // with 2 before 1 (ids 2, 4), then the b rows with 3 before 1 (ids 3, 1). Within each name the
  // original order differs from the wanted one in at least one case, so ignoring the second key
  // would show.
  const std::vector<Row> rows = {{u"b", 1}, {u"a", 2}, {u"b", 3}, {u"a", 1}, {std::nullopt, 5}, {std::nullopt, 2}};
  const struct {
    std::vector<D> directions;
    IdList order;
  } cases[] = {
      {{D::Ascending, D::Descending}, {5, 6, 2, 4, 3, 1}},
      {{D::Descending, D::Ascending}, {6, 5, 1, 3, 4, 2}},
      {{D::AscendingBinary, D::Ascending}, {6, 5, 4, 2, 1, 3}},
  };
  for (const auto& c : cases) {
    auto instance = MakeInstance(rows);
    ASSERT_EQ(rpSetSort(*instance, u"name, qty"), 1);
    // The text names no direction, so the parsed keys are changed in place; the binary directions
    // are reached this way too.
    for (std::size_t k = 0; k < c.directions.size(); ++k) instance->table->sortKeys[k].direction = c.directions[k];
    EXPECT_EQ(rpSortPrimaryAndRedraw(*instance), 1);
    EXPECT_EQ(Ids(*instance->table->primary), c.order);
  }
}

TEST(RowSort, OrdersByKeysAndDirectionsWithNullsFirst) {
  using D = SortDirection;
  // Traced for qty descending, then name ascending: row 2 has a null qty and leads; rows 1 and 4
  // share qty 2 and b sorts before B, giving 4, 1; rows 5 and 3 share qty 1 and the null name
  // leads, giving 5, 3. For the expression key, rows 1 and 4 both give "B2" and keep their order.
  const std::vector<Row> rows = {{u"B", 2}, {u"a", std::nullopt}, {u"A", 1}, {u"b", 2}, {std::nullopt, 1}};
  const struct {
    const char16_t* sort;
    std::vector<D> directions;
    IdList order;
  } cases[] = {
      // linguistic: a < A < b < B; binary: A < B < a < b; a null name or qty first in every direction
      {u"name", {D::Ascending}, {5, 2, 3, 4, 1}},
      {u"name", {D::Descending}, {5, 1, 4, 3, 2}},
      {u"name", {D::AscendingBinary}, {5, 3, 1, 2, 4}},
      {u"name", {D::DescendingBinary}, {5, 4, 2, 1, 3}},
      {u"qty", {D::Ascending}, {2, 3, 5, 1, 4}},  // stable: equal keys keep their order
      {u"qty", {D::Descending}, {2, 1, 4, 3, 5}},
      {u"qty, name", {D::Descending, D::Ascending}, {2, 4, 1, 5, 3}},
      {u"qty, name", {D::Ascending, D::DescendingBinary}, {2, 5, 3, 4, 1}},
      {u"upper(name) + string(qty)", {D::Ascending}, {2, 5, 3, 1, 4}},  // an expression key; null + x is null
  };
  for (const auto& c : cases) {
    auto instance = MakeInstance(rows);
    ASSERT_EQ(rpSetSort(*instance, std::u16string_view(c.sort)), 1);
    // Checked before the loop below, which indexes the keys by the number of directions: a text
    // parsed into fewer keys would make it run past the end.
    ASSERT_EQ(instance->table->sortKeys.size(), c.directions.size());
    for (std::size_t k = 0; k < c.directions.size(); ++k) instance->table->sortKeys[k].direction = c.directions[k];
    EXPECT_EQ(rpSortPrimaryAndRedraw(*instance), 1);
    EXPECT_EQ(Ids(*instance->table->primary), c.order) << static_cast<int>(c.directions[0]);
  }
}

TEST(RowSort, SimpleColumnListsAndTheKeysKeptOnFailure) {
  auto instance = MakeInstance({{u"x", 2}, {u"y", 1}, {u"x", 1}});
  RPTableRecord& table = *instance->table;
  // Covers both short forms at once: a column name in any case with its letter, and a column
  // number with the letter attached. The x rows come first with qty 2 before 1, then y, hence 1,
  // 3, 2.
  EXPECT_EQ(rpSetSort(*instance, u"NAME a, 3d"), 1);
  ASSERT_EQ(table.sortKeys.size(), 2u);
  EXPECT_EQ(table.sortKeys[1].direction, SortDirection::Descending);
  EXPECT_TRUE(instance->state.Has(State::SyntaxModified));
  EXPECT_EQ(rpSortPrimary(*instance), 1);
  EXPECT_EQ(Ids(*table.primary), (IdList{1, 3, 2}));

  // Refused texts keep the keys: an element of an unusable kind, one that does not compile, no text at all.
  const AttrRef first = table.sortKeys[0].key;
  // The first two texts begin with an element that is fine by itself. A list is taken whole or not
  // at all, so that good start must not replace a key either; the size and the first key checked
  // below show it.
  for (const char16_t* text : {u"name, bitmap('x')", u"name a, nosuch(1)", u"name ; qty"}) {
    EXPECT_EQ(rpSetSort(*instance, std::u16string_view(text)), -1);
  }
  EXPECT_EQ(rpSetSort(*instance, std::nullopt), -1);
  RPSortList scratch;
  EXPECT_EQ(rpParseColumnList(*instance, *instance->exprContext, u"qty", scratch, false), -1);  // only checked
  ASSERT_EQ(table.sortKeys.size(), 2u);
  EXPECT_EQ(table.sortKeys[0].key, first);

  // A blob column is no simple form, and does not compile as a key either.
  EXPECT_EQ(rpSetSort(*instance, u"bill a"), -1);
  // A timestamp column gives an entry without a key, which the sort passes over.
  EXPECT_EQ(rpSetSort(*instance, u"stamp a, 3d"), 1);
  ASSERT_EQ(table.sortKeys.size(), 2u);
  EXPECT_EQ(table.sortKeys[0].key, nullptr);
  // The rows stand as 1, 3, 2 from the sort above, and that is the order the equal rows 3 and 2
  // keep. Sorting from the original order would have given 1, 2, 3.
  EXPECT_EQ(rpSortPrimary(*instance), 1);
  EXPECT_EQ(Ids(*table.primary), (IdList{1, 3, 2}));  // qty 2, 1, 1; the equal rows keep their order

  // A blank between a number and its letter is no simple form but compiles as an expression list.
  EXPECT_EQ(rpSetSort(*instance, u"3 d"), 1);
  EXPECT_EQ(table.sortKeys.size(), 1u);
  EXPECT_EQ(table.sortKeys[0].direction, SortDirection::Descending);

  // An empty list is a valid request, unlike the missing text refused above: it returns 1 and
  // clears the keys. Sorting without keys then returns 0 instead of 1.
  for (const char16_t* empty : {u"", u" , ,"}) {
    EXPECT_EQ(rpSetSort(*instance, std::u16string_view(empty)), 1);
    EXPECT_TRUE(table.sortKeys.empty());
    EXPECT_EQ(rpSortPrimaryAndRedraw(*instance), 0);
  }
}

// The model sorts row indexes with rpTableSortCmp, the compare that looks at two rows directly, so
// whatever faster route the sort takes must end in the same order. With few distinct values per
// column, ties are frequent and stability is tested as well.
TEST(RowSort, AgreesWithAPlainStableSortOnTheRowCompare) {
  std::mt19937 random(20261228);
  const char16_t* names[] = {u"a", u"A", u"b", u"B", u"ab", u"\u00e9", u"e", u"E"};
  for (int round = 0; round < 20; ++round) {
    std::vector<Row> rows(300);
    for (Row& row : rows) {
      if (random() % 8 != 0) row.name = names[random() % std::size(names)];
      if (random() % 8 != 0) row.qty = static_cast<std::int32_t>(random() % 5);
      row.price = static_cast<double>(random() % 4) / 2;
    }
    auto instance = MakeInstance(rows, round % 2 == 0 ? StorageMode::Memory : StorageMode::Disk);
    RPTableRecord& table = *instance->table;
    ASSERT_EQ(rpSetSort(*instance, u"name, qty, price, len(name) + qty"), 1);
    ASSERT_EQ(table.sortKeys.size(), 4u);
    for (RPSortKey& key : table.sortKeys) key.direction = static_cast<SortDirection>(random() % 4);
    const std::size_t used = 1 + random() % 4;
    // Keeps the first one to four keys, so some rounds sort by name alone and leave many ties,
    // while others reach the computed key at the end.
    table.sortKeys.resize(used);

    RPEvalContext context;
    context.instance = instance.get();
    context.table = &table;
    // The model has to be ready before rpSortPrimary runs, because the compare reads rows by their
    // present index. At this point index i holds id i + 1, which is why adding 1 afterwards turns
    // the sorted indexes into ids.
    std::vector<std::int32_t> model(rows.size());
    for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<std::int32_t>(i);
    std::stable_sort(model.begin(), model.end(),
                     [&](std::int32_t a, std::int32_t b) { return rpTableSortCmp(context, table.sortKeys, a, b) < 0; });
    for (std::int32_t& id : model) ++id;
    ASSERT_EQ(rpSortPrimary(*instance), 1);
    EXPECT_EQ(Ids(*table.primary), model) << "round " << round;
  }
}

// Numbers and decimals order as the row compare orders them when the sort reads them as integers: -0 beside 0, NaN
// after every number, the null number and decimal first in both directions, decimals of different scales by value,
// and a decimal too large for an integer, or of a scale no decimal has, through the row compare itself. Runs of rows
// equal on a text are long and short.
TEST(RowSort, NumbersAndDecimalsOrderAsTheRowCompareDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  // 5e-324 is the smallest positive double, so with its negative it gives the zeros their closest
  // possible neighbours. An integer reading of the bits must keep these four in the order the row
  // compare gives them.
  const double prices[] = {-0.0, 0.0, std::nan(""), inf, -inf, kNullNumber, -kNullNumber, 1.5, -1.5, 5e-324, -5e-324};
  auto decimal = [](const char16_t* text) {
    runtime::Decimal value;
    EXPECT_EQ(runtime::shDecFromText(value, text), 0) << testing::PrintToString(std::u16string(text));
    return value;
  };
  // The pairs 1.5 and 1.50, and 0 and 0.000, are equal in value but differ in scale. They must
  // count as ties and leave the decision to the next key or to the original order.
  const std::vector<runtime::Decimal> amounts = {
      decimal(u"1.5"),         decimal(u"1.50"),  decimal(u"-1.5"),
      decimal(u"0"),           decimal(u"0.000"), decimal(u"-0.25"),
      decimal(u"2"),           decimal(u"-2"),    decimal(u"1234567890123.456789"),
      runtime::Decimal::Null()};
  // The scale is overwritten after parsing, to get a decimal whose scale lies outside the normal
  // range; the row compare alone decides where it goes.
  runtime::Decimal unreadable = decimal(u"7");
  unreadable.scale = 31;
  const struct {
    const char16_t* sort;
    std::vector<runtime::Decimal> extra;  // amounts beside the common ones
  } cases[] = {
      {u"name, amt", {}},
      {u"amt, name", {}},
      {u"name, price, amt", {}},
      {u"price, qty", {}},
      {u"amt, price", {decimal(u"12345678901234567890123.5")}},  // no integer holds it
      {u"name, amt, qty", {unreadable}},
  };
  std::mt19937 random(20270102);
  const char16_t* names[] = {u"a", u"b", u"B"};
  for (const auto& c : cases) {
    // The extra amounts join only the pool of their own case, so the other cases run on amounts
    // without such values.
    std::vector<runtime::Decimal> pool = amounts;
    pool.insert(pool.end(), c.extra.begin(), c.extra.end());
    for (int round = 0; round < 8; ++round) {
      // Row count and name count vary separately over the rounds. Round 0 spreads 40 rows over
      // three names and null, giving short runs of equal text; round 3 gives 400 rows the single
      // name a or null, so about 350 rows tie on the name and the later keys order one long run.
      std::vector<Row> rows(round % 2 == 0 ? 40 : 400);
      for (Row& row : rows) {
        if (random() % 8 != 0) row.name = names[random() % (round % 4 < 2 ? 3 : 1)];
        row.qty = static_cast<std::int32_t>(random() % 3);
        row.price = prices[random() % std::size(prices)];
        row.amt = pool[random() % pool.size()];
      }
      auto instance = MakeInstance(rows);
      RPTableRecord& table = *instance->table;
      ASSERT_EQ(rpSetSort(*instance, std::u16string_view(c.sort)), 1);
      for (RPSortKey& key : table.sortKeys) key.direction = static_cast<SortDirection>(random() % 4);
      RPEvalContext context;
      context.instance = instance.get();
      context.table = &table;
      std::vector<std::int32_t> model(rows.size());
      for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<std::int32_t>(i);
      std::stable_sort(model.begin(), model.end(), [&](std::int32_t a, std::int32_t b) {
        return rpTableSortCmp(context, table.sortKeys, a, b) < 0;
      });
      for (std::int32_t& id : model) ++id;
      ASSERT_EQ(rpSortPrimary(*instance), 1);
      EXPECT_EQ(Ids(*table.primary), model) << testing::PrintToString(std::u16string(c.sort)) << " round " << round;
    }
  }
}

// The name is the same in every row and the price stays 0, so only qty can tell rows apart. When
// the list counts up from 1, a row's qty equals its id.
std::vector<Row> Quantities(std::initializer_list<std::int32_t> quantities) {
  std::vector<Row> rows;
  for (std::int32_t q : quantities) rows.push_back({u"n", q});
  return rows;
}

TEST(Filter, MovesFailingRowsLastFirstAndBringsThemBackReversed) {
  // The scan starts at the last row: 5, 4 and 3 pass, then 2 fails and then 1, so Filter receives
  // 2 before 1. Rows that come back are appended in Filter order, which is how 3, 4, 5, 2, 1
  // arises below.
  auto instance = MakeInstance(Quantities({1, 2, 3, 4, 5}));
  RPTableRecord& table = *instance->table;
  ASSERT_EQ(rpSetFilter(*instance, u"qty > 2"), 0);
  EXPECT_EQ(table.primary->RowCount(), 5);  // setting does not apply
  EXPECT_EQ(rpFilter(*instance), 2);
  EXPECT_EQ(Ids(*table.primary), (IdList{3, 4, 5}));
  EXPECT_EQ(Ids(*table.filter), (IdList{2, 1}));
  EXPECT_EQ(rpFilter(*instance), 2);  // no new text: the filtered rows stay where they are
  EXPECT_EQ(Ids(*table.filter), (IdList{2, 1}));

  // An empty text takes the filter away. It counts as a new text, so the next rpFilter brings the
  // rows back, and the emptied Filter buffer then has no row array.
  ASSERT_EQ(rpSetFilter(*instance, u""), 0);
  EXPECT_EQ(rpFilter(*instance), 0);
  EXPECT_EQ(Ids(*table.primary), (IdList{3, 4, 5, 2, 1}));
  EXPECT_EQ(table.filter->RowArrayId(), nullptr);

  // With sort keys the returning rows are sorted into place.
  ASSERT_EQ(rpSetFilter(*instance, u"qty <> 4"), 0);
  EXPECT_EQ(rpFilter(*instance), 1);
  // Setting the key moves nothing yet. Row 4 is in Filter here, and it is its return that makes
  // the next rpFilter sort the whole Primary buffer.
  ASSERT_EQ(rpSetSort(*instance, u"qty d"), 1);
  ASSERT_EQ(rpSetFilter(*instance, u"qty < 10"), 0);
  EXPECT_EQ(rpFilter(*instance), 0);
  EXPECT_EQ(Ids(*table.primary), (IdList{5, 4, 3, 2, 1}));
}

// A tree presentation's nodes stand for rows in their old order: a sort drops them, to be laid out again.
TEST(RowSort, ATreeOfTypeOneIsResetBySorting) {
  // Type 0 is the control: its node survives the same sort, so the loss of the node for type 1 is
  // due to the tree's type and not to sorting as such.
  for (const int type : {0, 1}) {
    auto instance = MakeInstance(Quantities({3, 1, 2}));
    instance->tree = std::make_unique<RPTreeSettings>();
    instance->tree->type = type;
    instance->treeNodes = std::make_unique<RPTree>(instance->tree.get(), 0);
    ASSERT_NE(instance->treeNodes->Add(0, 0, 0, 10), nullptr);
    ASSERT_EQ(rpSetSort(*instance, u"qty a"), 1);
    EXPECT_EQ(rpSortPrimary(*instance), 1);
    EXPECT_EQ(instance->treeNodes->RowCount(), type == 1 ? 0 : 1) << type;
  }
}

// Master and clients keep results of their own over the same rows: a change made through any of them leaves
// every one stale, to be recomputed when next read.
TEST(Sharing, AChangeThroughOneViewMakesEveryViewsAggregatesStale) {
  auto master = MakeInstance(Quantities({1, 2, 3}));
  auto client = MakeInstance({});
  ASSERT_EQ(rpShareRows(*master->table, *client->table), 0);
  // Brings both views up to date and checks that they are. Without this before each change,
  // results still stale from the previous step would let expectStale pass even if the new change
  // had marked nothing.
  const auto settle = [&] {
    for (RPInstance* view : {master.get(), client.get()}) {
      rpInstanceAggregates(*view).RecomputeNow();
      ASSERT_FALSE(rpInstanceAggregates(*view).Pending());
    }
  };
  const auto expectStale = [&](const char* step) {
    EXPECT_TRUE(rpInstanceAggregates(*master).Pending()) << step;
    EXPECT_TRUE(rpInstanceAggregates(*client).Pending()) << step;
  };
  settle();
  // The changes come from each side in turn, client first, because a change must reach the other
  // view whichever one it was made through.
  ASSERT_EQ(tblSetItem(*client->table, 0, 1, 3, 12, RPItemValue{std::int32_t{9}}), 0);
  expectStale("set through the client");
  settle();
  ASSERT_EQ(tblSetItem(*master->table, 0, 2, 3, 12, RPItemValue{std::int32_t{8}}), 0);
  expectStale("set through the master");
  settle();
  ASSERT_EQ(rpInsertRowAt(*master->table, 1, 0), 1);
  expectStale("inserted");
}

// A client holds the master's row arrays with counts of its own: it follows every filter of the master, rows
// leaving and rows coming back (the array then grows) alike.
TEST(Filter, SharingClientsFollowTheMastersFilter) {
  std::vector<Row> rows;
  // 150 rows over seven quantities give 22 rows each for 0, 1 and 2 and 21 rows for each of 3 to
  // 6. So qty < 2 keeps 44 and filters 106, and qty = 3 keeps 21 and filters 129.
  for (std::int32_t q = 0; q < 150; ++q) rows.push_back({u"n", q % 7});
  auto master = MakeInstance(rows);
  auto client = MakeInstance({});
  ASSERT_EQ(rpShareRows(*master->table, *client->table), 0);
  // Compares the row pointers, not the items: both views must hold the very same rows in the same
  // order. The count is compared first, since the loop reads the client's buffer up to the
  // master's count.
  const auto expectSame = [&](const char* step) {
    for (const auto number : {0, 2}) {
      const RPDataBuffer* own = rpBufferByNumber(*master->table, number);
      const RPDataBuffer* shown = rpBufferByNumber(*client->table, number);
      ASSERT_NE(shown, nullptr) << step;
      ASSERT_EQ(shown->RowCount(), own->RowCount()) << step << " buffer " << number;
      for (std::int32_t r = 0; r < own->RowCount(); ++r) ASSERT_EQ(shown->Row(r), own->Row(r)) << step << r;
    }
  };
  ASSERT_EQ(rpSetFilter(*master, u"qty < 2"), 0);
  EXPECT_EQ(rpFilter(*master), 106);
  expectSame("filtered");
  ASSERT_EQ(rpSetFilter(*master, u"qty >= 0"), 0);
  EXPECT_EQ(rpFilter(*master), 0);
  expectSame("back");
  EXPECT_EQ(client->table->primary->RowCount(), 150);
  // Applied through a client, the master's filter moves the master's rows.
  ASSERT_EQ(rpSetFilter(*master, u"qty = 3"), 0);
  // The filter was set on the master only, yet the call through the client uses it and returns the
  // master's Filter count.
  EXPECT_EQ(rpFilter(*client), 129);
  expectSame("through the client");
  EXPECT_EQ(master->table->primary->RowCount(), 21);
}

TEST(Filter, EachRowSeesTheBufferAsRemovalOneByOneLeavesIt) {
  // Rows are judged from the last to the first, each against what the earlier removals left. For
  // rowcount() <= 3, row 5 sees five rows and goes, row 4 sees four and goes, and row 3 sees three
  // and stays. For getrow() = rowcount(), row 3 passes, row 2 fails against 3, and row 1 then
  // fails against 2.
  const struct {
    const char16_t* filter;
    std::vector<Row> rows;
    IdList kept, filtered;
  } cases[] = {
      {u"rowcount() <= 3", Quantities({1, 2, 3, 4, 5}), {1, 2, 3}, {5, 4}},
      {u"getrow() = rowcount()", Quantities({1, 2, 3}), {3}, {2, 1}},
      {u"isnull(qty[1]) or qty[1] <> 5", Quantities({5, 7, 5}), {3}, {2, 1}},  // row 1 sees row 3 after it
      {u"qty = 9", Quantities({1, 2}), {}, {2, 1}},
  };
  for (const auto& c : cases) {
    auto instance = MakeInstance(c.rows);
    ASSERT_EQ(rpSetFilter(*instance, std::u16string_view(c.filter)), 0);
    EXPECT_EQ(rpFilter(*instance), static_cast<std::int32_t>(c.filtered.size()));
    EXPECT_EQ(Ids(*instance->table->primary), c.kept);
    EXPECT_EQ(Ids(*instance->table->filter), c.filtered);
  }
}

TEST(Filter, RefusedTextsKeepTheOldFilterAndTheMarkerComparesCodeUnits) {
  auto instance = MakeInstance({{u"a", 1}, {u"B", 2}});
  RPTableRecord& table = *instance->table;
  // Keeps the refused texts below from raising message boxes during the run.
  instance->state2.Set(State2::NoMessageBoxes);
  ASSERT_EQ(rpSetFilter(*instance, u"name < 'B'"), 0);
  const AttrRef kept = table.filter->filter;
  for (std::optional<std::u16string_view> refused :
       {std::optional<std::u16string_view>(u"qty >"), std::optional<std::u16string_view>(u"nosuch = 1"),
        std::optional<std::u16string_view>()}) {
    EXPECT_EQ(rpSetFilter(*instance, refused), -1);
    EXPECT_EQ(table.filter->filter, kept);
    // The accepted text is still waiting to be applied, and a refusal must not cancel that: the
    // rpFilter after the loop applies name < 'B'.
    EXPECT_TRUE(table.filter->filterPending);
  }
  EXPECT_EQ(rpFilter(*instance), 1);  // linguistic: a < B
  EXPECT_EQ(Ids(*table.primary), (IdList{1}));

  // The marker ends the text, and blanks after it are allowed. Being a new text, it first brings
  // row 2 back, so both rows are judged again: a passes as the larger code unit, while B is not
  // greater than itself.
  ASSERT_EQ(rpSetFilter(*instance, u"name > 'B' \\s  "), 0);
  EXPECT_TRUE(table.filter->suffix);
  EXPECT_EQ(rpFilter(*instance), 1);  // code units: a > B (in linguistic order neither row would pass)
  EXPECT_EQ(Ids(*table.primary), (IdList{1}));
  // The same condition without the marker goes back to linguistic order, where a comes before B,
  // so neither row passes and both are filtered.
  ASSERT_EQ(rpSetFilter(*instance, u"name > 'B'"), 0);
  EXPECT_FALSE(table.filter->suffix);
  EXPECT_EQ(rpFilter(*instance), 2);
}

TEST(Filter, AgreesWithRemovingRowsOneByOne) {
  std::mt19937 random(6);
  const char16_t* filters[] = {u"qty > 2",
                               u"isnull(qty[1]) or qty[1] <> qty",
                               u"qty[-1] < qty",
                               u"mod(getrow() + qty, 3) <> 0",
                               u"rowcount() > 40 or qty = 1",
                               u"name > 'b'"};
  const char16_t* names[] = {u"a", u"B", u"c", u"b"};
  for (int round = 0; round < 24; ++round) {
    std::vector<Row> rows(60);
    for (Row& row : rows) {
      row.name = names[random() % std::size(names)];
      if (random() % 6 != 0) row.qty = static_cast<std::int32_t>(random() % 5);
    }
    const StorageMode mode = round % 2 == 0 ? StorageMode::Memory : StorageMode::Disk;
    const char16_t* filter = filters[static_cast<std::size_t>(round) % std::size(filters)];
    auto instance = MakeInstance(rows, mode);
    auto model = MakeInstance(rows, mode);
    ASSERT_EQ(rpSetFilter(*instance, std::u16string_view(filter)), 0);
    // The model gets the text only for its compiled expression; rpFilter is not called on it, and
    // the loop below moves its rows by hand.
    ASSERT_EQ(rpSetFilter(*model, std::u16string_view(filter)), 0);

    RPDataBuffer& primary = *model->table->primary;
    RPEvalContext context;
    context.instance = model.get();
    context.table = model->table.get();
    IdList removed;
    // Counting down keeps the indexes of rows not yet judged valid when a slot is removed, and
    // lets each row see the buffer without the failing rows after it.
    for (std::int32_t i = primary.RowCount() - 1; i >= 0; --i) {
      context.row = i;
      // Only a result of 1 keeps a row; any other result sends it to Filter.
      if (rpEvalBool(model->table->filter->filter.get(), context) != 1) {
        // The id is read and the row appended to Filter before its slot goes. Afterwards index i
        // would name the following row or lie past the end.
        removed.push_back(Ids(primary)[static_cast<std::size_t>(i)]);
        model->table->filter->AppendRow(primary.Row(i));
        primary.RemoveSlot(i);
      }
    }
    EXPECT_EQ(rpFilter(*instance), static_cast<std::int32_t>(removed.size()));
    EXPECT_EQ(Ids(*instance->table->primary), Ids(primary)) << "round " << round;
    EXPECT_EQ(Ids(*instance->table->filter), removed) << "round " << round;
  }
}

// Sorts, filters and sets in a seeded random order against plain vectors of rows.
TEST(SortFilter, ARandomRunAgreesWithAPlainModel) {
  // The name is never null here, unlike qty, so the model's name compare needs no null case.
  struct ModelRow {
    std::int32_t id;
    std::u16string name;
    std::optional<std::int32_t> qty;
  };
  const struct {
    const char16_t* text;
    int column;  // 2 name, 3 qty
    bool descending;
  } sorts[] = {{u"qty a", 3, false}, {u"qty d", 3, true}, {u"name a", 2, false}, {u"name d", 2, true}};
  const char16_t* names[] = {u"a", u"A", u"b", u"B", u"c"};
  for (StorageMode mode : {StorageMode::Memory, StorageMode::Disk}) {
    std::mt19937 random(mode == StorageMode::Memory ? 11 : 12);
    std::vector<Row> rows(80);
    std::vector<ModelRow> primary, filtered;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      rows[r].name = names[random() % std::size(names)];
      if (random() % 5 != 0) rows[r].qty = static_cast<std::int32_t>(random() % 10);
      primary.push_back({static_cast<std::int32_t>(r + 1), *rows[r].name, rows[r].qty});
    }
    auto instance = MakeInstance(rows, mode);
    RPTableRecord& table = *instance->table;
    // These three values are the model's whole state beside its rows: the last sort chosen (-1
    // before the first), the last filter limit, and whether a filter text was set since the last
    // apply.
    int sortIndex = -1;
    std::int32_t limit = -1;  // the filter "qty > limit"; -1 none set
    bool pending = false;
    const auto sortModel = [&] {
      const auto& sort = sorts[sortIndex];
      std::stable_sort(primary.begin(), primary.end(), [&](const ModelRow& a, const ModelRow& b) {
        if (sort.column == 3) {
          // Null quantities lead in both directions. Two nulls give false both ways, so they count
          // as equal and stay in order, as std::stable_sort requires of its compare.
          if (!a.qty || !b.qty) return !a.qty && b.qty.has_value();
          return sort.descending ? *a.qty > *b.qty : *a.qty < *b.qty;
        }
        const int order = runtime::CompareLinguistic(a.name, b.name);
        return sort.descending ? order > 0 : order < 0;
      });
    };
    for (int step = 0; step < 200; ++step) {
      switch (random() % 4) {
        case 0:  // sort
          sortIndex = static_cast<int>(random() % std::size(sorts));
          ASSERT_EQ(rpSetSort(*instance, std::u16string_view(sorts[sortIndex].text)), 1);
          ASSERT_EQ(rpSortPrimary(*instance), primary.empty() ? 0 : 1);
          sortModel();
          break;
        case 1: {  // set a new filter text
          limit = static_cast<std::int32_t>(random() % 10);
          // A limit of 0 to 9 is a single digit, so one character is enough: 7 gives "qty > 7".
          const std::u16string text = u"qty > " + std::u16string(1, static_cast<char16_t>(u'0' + limit));
          ASSERT_EQ(rpSetFilter(*instance, std::u16string_view(text)), 0);
          pending = true;
          break;
        }
        case 2: {  // apply
          bool returned = false;
          // Filtered rows come back only when a new text was set since the last apply. Otherwise
          // they stay in Filter, even though the rows in Primary are judged again.
          if (pending && !filtered.empty()) {
            primary.insert(primary.end(), filtered.begin(), filtered.end());
            filtered.clear();
            returned = true;
          }
          if (limit >= 0) {
            for (std::size_t i = primary.size(); i-- > 0;) {
              // A null quantity fails, since null > limit is not true.
              if (!primary[i].qty || *primary[i].qty <= limit) {
                filtered.push_back(primary[i]);
                primary.erase(primary.begin() + static_cast<std::ptrdiff_t>(i));
              }
            }
          }
          // Sorting comes after filtering, and only if rows came back. The order matters for
          // Filter: failing rows are collected from the still unsorted buffer, so sorting first
          // would list them differently.
          if (returned && sortIndex >= 0 && !primary.empty()) sortModel();
          pending = false;
          ASSERT_EQ(rpReapplyFilterSortGroup(*instance, false, false), static_cast<std::int32_t>(filtered.size()));
          break;
        }
        default: {  // set a quantity
          // A new quantity moves nothing by itself: a row that now fails stays in Primary until
          // the next apply, and a sorted buffer may be out of order until the next sort.
          if (primary.empty()) break;
          const std::size_t r = random() % primary.size();
          const auto qty = static_cast<std::int32_t>(random() % 10);
          ASSERT_EQ(table.primary->ModifyItem(static_cast<std::int32_t>(r), 3, qty), ItemAccess::Done);
          primary[r].qty = qty;
          break;
        }
      }
      IdList want, wantFiltered;
      for (const ModelRow& row : primary) want.push_back(row.id);
      for (const ModelRow& row : filtered) wantFiltered.push_back(row.id);
      ASSERT_EQ(Ids(*table.primary), want) << "step " << step;
      ASSERT_EQ(Ids(*table.filter), wantFiltered) << "step " << step;
    }
  }
}

// A table that goes frees its rows in the order of their addresses, however sort and filter left the slots: a
// shuffled Primary buffer and a Filter buffer large enough for the linear-time ordering, each row freed once
// (the sanitizers catch a row freed twice or left behind).
TEST(SortFilter, ATableGoesWithEveryRowFreedOnceAfterASortAndAFilter) {
  // About nine rows in ten have a qty below 900, so roughly 81,000 stay in Primary and 9,000 go to
  // Filter; the exact split is counted from the input rows.
  constexpr int kRows = 90000;
  std::mt19937 random(7);
  std::vector<Row> rows(kRows);
  for (Row& row : rows) {
    row.name = u"n" + std::u16string(1, static_cast<char16_t>(u'a' + random() % 26));
    row.qty = static_cast<std::int32_t>(random() % 1000);
  }
  auto instance = MakeInstance(rows);
  ASSERT_EQ(rpSetSort(*instance, u"qty d"), 1);
  ASSERT_EQ(rpSortPrimaryAndRedraw(*instance), 1);
  ASSERT_EQ(rpSetFilter(*instance, u"qty < 900"), 0);
  const auto kept = std::count_if(rows.begin(), rows.end(), [](const Row& row) { return *row.qty < 900; });
  EXPECT_EQ(rpFilter(*instance), kRows - kept);
  EXPECT_EQ(instance->table->primary->RowCount(), kept);
  EXPECT_EQ(instance->table->filter->RowCount(), kRows - kept);
  instance.reset();
}

}  // namespace
}  // namespace rp
