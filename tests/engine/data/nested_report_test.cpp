// The nested-report runtime: acquire, release and store of a shared child per parent row, and the instance scope.

#include "engine/data/nested_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/row_removal.h"

namespace rp {
namespace {

std::unique_ptr<RPInstance> MakeInstance() {
  auto instance = std::make_unique<RPInstance>();
  instance->table = std::make_unique<RPTableRecord>();
  RPTableRecord& table = *instance->table;
  table.instance = instance.get();
  table.columns.resize(2);
  table.columns[0].type = ColumnType::Row;
  table.columns[1].name = u"id";
  table.columns[1].type = ColumnType::Long;
  rpMakeBuffers(table);
  return instance;
}

void MakeChildOf(RPInstance& child, RPInstance& parent, std::uint16_t number) {
  child.state2.Set(State2::NestedChildInstance);
  child.style.Set(InstanceStyle::NestedChild);
  child.nestedLink = std::make_unique<RPNestedLink>();
  child.nestedLink->parent = &parent;
  child.nestedLink->nestedNumber = number;
  child.nestedLink->band = static_cast<std::uint16_t>(NestedBand::Detail);
}

std::vector<std::int32_t> Ids(const RPInstance& instance) {
  std::vector<std::int32_t> ids;
  const RPDataBuffer& primary = *instance.table->primary;
  for (std::int32_t r = 0; r < primary.RowCount(); ++r) {
    RPItemValue value;
    EXPECT_EQ(primary.GetItem(r, 1, value), ItemAccess::Done);
    ids.push_back(std::get<std::int32_t>(value));
  }
  return ids;
}

// A parent with three rows; parent row r holds child rows with ids 10r + 1 .. 10r + r + 1. The child is declared
// first, so that it outlives the entries that own its rows.
class NestedReport : public ::testing::Test {
 protected:
  NestedReport() : child_(MakeInstance()), parent_(MakeInstance()) {
    MakeChildOf(*child_, *parent_, 1);
    for (std::int32_t r = 0; r < 3; ++r) {
      EXPECT_EQ(parent_->table->primary->StoreItemAt(r, 1, r), ItemAccess::Done);
      EXPECT_NE(rpMakeNestedRowEntry(*parent_, 0, r, NestedBand::Detail, *child_), nullptr);
      EXPECT_EQ(rpAcquireNestedChild(*parent_, 0, r, NestedBand::Detail), child_.get());
      for (std::int32_t i = 0; i <= r; ++i) {
        EXPECT_EQ(child_->table->primary->StoreItemAt(i, 1, 10 * r + i + 1), ItemAccess::Done);
      }
      rpStoreNestedChildRow(*child_, r);
      rpReleaseNestedChild(*child_);
    }
  }

  std::uint16_t UseCount() const { return child_->nestedLink->useCount; }
  RPInstance* Acquire(std::int32_t row, bool* counted = nullptr) {
    return rpAcquireNestedChild(*parent_, 0, row, NestedBand::Detail, counted);
  }

  std::unique_ptr<RPInstance> child_;
  std::unique_ptr<RPInstance> parent_;
};

using IdList = std::vector<std::int32_t>;

TEST_F(NestedReport, AChildHeldForOneRowRefusesAnother) {
  EXPECT_EQ(UseCount(), 0);
  EXPECT_TRUE(Ids(*child_).empty());  // an idle child shows no row's data
  ASSERT_EQ(Acquire(1), child_.get());
  EXPECT_EQ(Ids(*child_), (IdList{11, 12}));
  EXPECT_EQ(Acquire(2), nullptr);
  rpReleaseNestedChild(*child_);
  ASSERT_EQ(Acquire(2), child_.get());
  EXPECT_EQ(Ids(*child_), (IdList{21, 22, 23}));
  EXPECT_EQ(child_->nestedLink->parentRow, 2);
  rpReleaseNestedChild(*child_);

  // Nested acquires for the same row count: the row stays until the last release.
  ASSERT_EQ(Acquire(0), child_.get());
  ASSERT_EQ(Acquire(0), child_.get());
  rpReleaseNestedChild(*child_);
  EXPECT_EQ(Ids(*child_), (IdList{1}));
  rpReleaseNestedChild(*child_);
  EXPECT_TRUE(Ids(*child_).empty());
  rpReleaseNestedChild(*child_);  // nothing is held: the count stays at 0
  EXPECT_EQ(UseCount(), 0);
}

TEST_F(NestedReport, EntriesThatDoNotExistGiveNoChild) {
  EXPECT_EQ(rpGetNestedRowEntry(*parent_, 2, 0, NestedBand::Detail), nullptr);  // the list has one entry
  EXPECT_EQ(rpAcquireNestedChild(*parent_, 2, 0, NestedBand::Detail), nullptr);
  EXPECT_EQ(Acquire(-1), nullptr);
  EXPECT_EQ(Acquire(3), nullptr);
  EXPECT_EQ(rpAcquireNestedChild(*parent_, 0, 0, NestedBand::Summary), nullptr);
  EXPECT_EQ(UseCount(), 0);
}

TEST_F(NestedReport, AnAcquireDuringTheFetchLoopIsNeitherCountedNorReleased) {
  ASSERT_EQ(Acquire(1), child_.get());  // held by a painter for row 1
  child_->table->flags.Set(TableFlag::RetrievingMore);
  bool counted = true;
  EXPECT_EQ(Acquire(0, &counted), child_.get());
  EXPECT_FALSE(counted);
  {
    // An entry point re-entered from the fetch loop works on the child as it stands.
    RPInstanceScope scope(child_.get(), true);
    EXPECT_EQ(scope.Get(), child_.get());
    EXPECT_EQ(UseCount(), 1);
  }
  // The scope released nothing it did not count: the painter's hold and its rows are intact.
  EXPECT_EQ(UseCount(), 1);
  EXPECT_EQ(Ids(*child_), (IdList{11, 12}));
  {
    RPNestedReport report(true);
    EXPECT_EQ(report.Attach(*parent_, 0, 1, NestedBand::Detail), child_.get());
  }
  EXPECT_EQ(UseCount(), 1);
  child_->table->flags.Clear(TableFlag::RetrievingMore);
  rpReleaseNestedChild(*child_);
  EXPECT_EQ(UseCount(), 0);
}

TEST_F(NestedReport, EntryPointsWorkOnParentRowZeroUnlessTheHostHoldsTheChild) {
  RPNestedRowEntry* other = rpGetNestedRowEntry(*parent_, 0, 2, NestedBand::Detail);
  other->flags.Clear(NestedEntryFlag::Stale);
  {
    RPInstanceScope scope(child_.get(), true);
    ASSERT_EQ(scope.Get(), child_.get());
    EXPECT_EQ(Ids(*child_), (IdList{1}));
    // A change stored through the scope lands in row 0's entry.
    ASSERT_EQ(child_->table->primary->StoreItemAt(1, 1, 7), ItemAccess::Done);
    scope.StoreNested();
  }
  EXPECT_TRUE(other->flags.Has(NestedEntryFlag::Stale));  // a store makes every entry of the root measure again
  EXPECT_EQ(UseCount(), 0);
  ASSERT_EQ(Acquire(0), child_.get());
  EXPECT_EQ(Ids(*child_), (IdList{1, 7}));
  {
    // Busy with row 0 through another holder: a scope for row 0 still shares it.
    RPInstanceScope scope(child_.get(), false);
    EXPECT_EQ(scope.Get(), child_.get());
  }
  rpReleaseNestedChild(*child_);

  // The host's own acquire clears the auto-acquire flag, so entry points keep its row.
  child_->state2.Clear(State2::NestedChildInstance);
  ASSERT_EQ(Acquire(2), child_.get());
  {
    RPInstanceScope scope(child_.get(), true);
    EXPECT_EQ(scope.Get(), child_.get());
    EXPECT_EQ(Ids(*child_), (IdList{21, 22, 23}));
  }
  EXPECT_EQ(UseCount(), 1);
  child_->state2.Set(State2::NestedChildInstance);
  {
    // Held for row 2: an auto-acquiring entry point finds the child busy.
    RPInstanceScope scope(child_.get(), true);
    EXPECT_EQ(scope.Get(), nullptr);
  }
  rpReleaseNestedChild(*child_);
}

TEST_F(NestedReport, ClearingTheChildDataFreesTheRowsOfTheInstalledRow) {
  RPNestedReport report(true);
  ASSERT_EQ(report.Attach(*parent_, 0, 2, NestedBand::Detail), child_.get());
  EXPECT_EQ(report.ClearChildData(), 1);
  EXPECT_TRUE(Ids(*child_).empty());
  report.Detach();
  ASSERT_EQ(Acquire(2), child_.get());
  EXPECT_TRUE(Ids(*child_).empty());
  rpReleaseNestedChild(*child_);
  RPNestedReport empty(false);
  EXPECT_EQ(empty.ClearChildData(), 0);
}

TEST_F(NestedReport, DiscardingTheEntriesTakesTheirRowsFromAChildShowingThem) {
  ASSERT_EQ(Acquire(1), child_.get());
  EXPECT_EQ(Ids(*child_), (IdList{11, 12}));
  rpDiscardRowObjects(*parent_);
  EXPECT_TRUE(Ids(*child_).empty());
  EXPECT_EQ(Acquire(2), nullptr);  // the entries are gone
  rpReleaseNestedChild(*child_);
  EXPECT_EQ(UseCount(), 0);
}

// The entries name their parent rows by position: deleting or inserting a parent row discards them all (the
// layout makes them again), so that no child stores its rows back into the entry of another row.
TEST_F(NestedReport, DeletingOrInsertingAParentRowDiscardsTheEntries) {
  parent_->state2.Set(State2::HasNestedReports);
  for (const bool insert : {false, true}) {
    for (std::int32_t r = 0; r < 2; ++r) {
      ASSERT_NE(rpMakeNestedRowEntry(*parent_, 0, r, NestedBand::Detail, *child_), nullptr);
    }
    if (insert) {
      ASSERT_EQ(rpInsertRowAt(*parent_->table, 1, 0), 1);
    } else {
      ASSERT_EQ(rpDeleteRowAt(*parent_->table, 1, 0), 1);
    }
    for (std::int32_t r = 0; r < parent_->table->primary->RowCount(); ++r) {
      EXPECT_EQ(Acquire(r), nullptr) << insert << r;
    }
  }
}

TEST(NestedReportPaths, KeysReadFromTheInnermostLevelOutward) {
  auto root = MakeInstance();
  auto middle = MakeInstance();
  auto inner = MakeInstance();
  MakeChildOf(*middle, *root, 1);
  middle->nestedLink->parentRow = 3;
  MakeChildOf(*inner, *middle, 2);
  inner->nestedLink->parentRow = 5;

  EXPECT_EQ(rpMakeNestedIndexPath(*inner, std::nullopt), u"2_1");
  EXPECT_EQ(rpMakeNestedRowPath(*inner, std::nullopt), u"6_4");
  EXPECT_EQ(rpMakeNestedIndexPath(*inner, u"k"), u"k_2_1");
  EXPECT_EQ(rpMakeNestedIndexPath(*root, std::nullopt), std::nullopt);
  EXPECT_EQ(rpMakeNestedRowPath(*root, u"key"), u"key");
  EXPECT_EQ(rpNestedDepth(*inner, 0), 2);
  EXPECT_EQ(rpNestedDepth(*root, 4), 4);

  auto sibling = MakeInstance();
  MakeChildOf(*sibling, *middle, 3);
  auto other = MakeInstance();
  MakeChildOf(*other, *root, 2);
  EXPECT_TRUE(rpNestedSharesAncestor(*inner, *sibling));
  EXPECT_FALSE(rpNestedSharesAncestor(*inner, *other));  // only the root in common
}

}  // namespace
}  // namespace rp
