// Sharing a master's rows with a nested-report child for the parent's current row: the child shows the master's
// rows there and its own rows for every other parent row, gets its own rows back when the sharing ends, and no
// order in which master, parent and child go frees a row twice or leaves one behind (the sanitizers watch).

#include "engine/data/nested_sharing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/row_removal.h"
#include "engine/data/storage_mode.h"
#include "engine/data/stored_rows.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using IdList = std::vector<std::int32_t>;

std::unique_ptr<RPInstance> Make(const std::string& rows, const char* types = "long") {
  auto compiled = testing::Compile(std::string("release 11.5;\ndetail(height=80)\ntable(column=(type=") + types +
                                   " name=id dbname=\"t.id\"))\n"
                                   "column(band=detail id=1 x=\"0\" y=\"0\" height=\"60\" width=\"100\" name=id)\n" +
                                   rows + "\n");
  EXPECT_TRUE(compiled.instance) << compiled.error;
  if (compiled.instance != nullptr) {
    EXPECT_GE(rpBringUpRows(*compiled.instance), 0);
    rpMakeBuffers(*compiled.instance->table);
  }
  return std::move(compiled.instance);
}

IdList Ids(const RPInstance& instance) {
  IdList ids;
  const RPDataBuffer& primary = *instance.table->primary;
  for (std::int32_t r = 0; r < primary.RowCount(); ++r) {
    RPItemValue value;
    EXPECT_EQ(primary.GetItem(r, 1, value), ItemAccess::Done);
    ids.push_back(std::get<std::int32_t>(value));
  }
  return ids;
}

// A master with rows 1 and 2; a parent with two rows, whose child (owned by the parent, as a report object's is)
// holds 11 for parent row 0 and 21, 22 for parent row 1. The parent stands on row 0.
struct Trio {
  Trio() : master_(Make("data(1, 2)")), parent_(Make("data(10, 20)")) {
    parent_->nestedChildren.push_back(Make(""));
    child_ = parent_->nestedChildren.back().get();
    child_->state2.Set(State2::NestedChildInstance);
    child_->style.Set(InstanceStyle::NestedChild);
    child_->nestedLink = std::make_unique<RPNestedLink>();
    child_->nestedLink->parent = parent_.get();
    for (std::int32_t r = 0; r < 2; ++r) {
      EXPECT_NE(rpMakeNestedRowEntry(*parent_, 0, r, NestedBand::Detail, *child_), nullptr);
      EXPECT_EQ(Acquire(r), child_);
      for (std::int32_t i = 0; i <= r; ++i) {
        EXPECT_EQ(child_->table->primary->StoreItemAt(i, 1, 10 * r + 11 + i), ItemAccess::Done);
      }
      rpStoreNestedChildRow(*child_, r);
      rpReleaseNestedChild(*child_);
    }
    parent_->table->currentRow = 0;
  }

  RPInstance* Acquire(std::int32_t row) { return rpAcquireNestedChild(*parent_, 0, row, NestedBand::Detail); }
  // The ids the child shows for a parent row.
  IdList ChildIds(std::int32_t row) {
    if (Acquire(row) != child_) return {-1};
    IdList ids = Ids(*child_);
    rpReleaseNestedChild(*child_);
    return ids;
  }
  int Share() { return master_->presentation->ShareData(*child_); }
  bool Shares() const { return !master_->table->clientTables.empty(); }

  std::unique_ptr<RPInstance> master_;
  std::unique_ptr<RPInstance> parent_;
  RPInstance* child_ = nullptr;
};

class NestedSharing : public ::testing::Test, protected Trio {};

TEST_F(NestedSharing, TheChildShowsTheMastersRowsForTheCurrentParentRowOnly) {
  ASSERT_EQ(Share(), 0);
  EXPECT_EQ(Share(), 0);  // sharing again changes nothing
  EXPECT_EQ(ChildIds(0), (IdList{1, 2}));
  EXPECT_EQ(ChildIds(1), (IdList{21, 22}));
  EXPECT_TRUE(Ids(*child_).empty());  // idle, it shows nothing

  // An edit in the master shows in the child, and an edit in the child is the master's.
  ASSERT_EQ(master_->table->primary->ModifyItem(0, 1, 7), ItemAccess::Done);
  ASSERT_EQ(master_->table->primary->StoreItemAt(2, 1, 3), ItemAccess::Done);
  EXPECT_EQ(ChildIds(0), (IdList{7, 2, 3}));
  ASSERT_EQ(Acquire(0), child_);
  ASSERT_EQ(child_->table->primary->StoreItemAt(3, 1, 4), ItemAccess::Done);
  rpStoreNestedChildRow(*child_, 0);
  rpReleaseNestedChild(*child_);
  EXPECT_EQ(Ids(*master_), (IdList{7, 2, 3, 4}));
  // A new row for another parent row stays that row's.
  ASSERT_EQ(Acquire(1), child_);
  ASSERT_EQ(child_->table->primary->StoreItemAt(2, 1, 23), ItemAccess::Done);
  rpStoreNestedChildRow(*child_, 1);
  rpReleaseNestedChild(*child_);
  EXPECT_EQ(ChildIds(1), (IdList{21, 22, 23}));
  EXPECT_EQ(Ids(*master_), (IdList{7, 2, 3, 4}));

  // The master's rows are made again, also while the child shows them: it goes on sharing them.
  ASSERT_EQ(Acquire(0), child_);
  rpResetRows(*master_->table);
  EXPECT_TRUE(Ids(*child_).empty());
  ASSERT_EQ(master_->table->primary->StoreItemAt(0, 1, 6), ItemAccess::Done);
  EXPECT_EQ(Ids(*child_), (IdList{6}));
  rpReleaseNestedChild(*child_);
  rpResetRows(*master_->table);
  ASSERT_EQ(master_->table->primary->StoreItemAt(0, 1, 5), ItemAccess::Done);
  EXPECT_EQ(ChildIds(0), (IdList{5}));
  EXPECT_EQ(ChildIds(1), (IdList{21, 22, 23}));

  // Off, from either side, the row's own rows come back, also into a child installed for the row.
  for (RPInstance* side : {child_, master_.get()}) {
    ASSERT_EQ(Share(), 0);
    ASSERT_EQ(Acquire(0), child_);
    side->presentation->ShareDataOff();
    EXPECT_EQ(Ids(*child_), (IdList{11}));
    rpReleaseNestedChild(*child_);
    EXPECT_FALSE(Shares());
    EXPECT_EQ(ChildIds(0), (IdList{11}));
    EXPECT_EQ(Ids(*master_), (IdList{5}));
  }
}

TEST_F(NestedSharing, AChildThatCannotStandForTheCurrentRowIsRefused) {
  ASSERT_EQ(Acquire(1), child_);  // held for another parent row
  EXPECT_EQ(Share(), -5);
  rpReleaseNestedChild(*child_);
  parent_->table->currentRow = -1;
  EXPECT_EQ(Share(), -5);
  parent_->table->currentRow = 0;
  auto other = Make("data(\"a\")", "char(4)");
  EXPECT_EQ(other->presentation->ShareData(*child_), -5);    // the columns differ
  EXPECT_EQ(child_->presentation->ShareData(*master_), -5);  // a nested child shares nothing of its own
  EXPECT_FALSE(Shares());
  EXPECT_EQ(ChildIds(0), (IdList{11}));
}

// An entry point works on parent row 0 of a child that acquires for itself, and on the row the host holds it for
// otherwise: only when the child shares for that row does it work on the master's rows.
TEST_F(NestedSharing, EntryPointsWorkOnTheMasterOnlyForTheRowTheChildSharesFor) {
  struct Case {
    std::int32_t sharedRow;
    std::int32_t hostHolds;  // -1: the child acquires for itself
    bool onMaster;
  };
  for (const Case c : {Case{0, -1, true}, Case{1, -1, false}, Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "shared for row " << c.sharedRow << ", held for " << c.hostHolds);
    Trio setUp;
    setUp.parent_->table->currentRow = c.sharedRow;
    ASSERT_EQ(setUp.Share(), 0);
    RPInstance* child = setUp.child_;
    if (c.hostHolds >= 0) {
      child->state2.Clear(State2::NestedChildInstance);  // as the host's own acquire does
      ASSERT_EQ(setUp.Acquire(c.hostHolds), child);
    }
    {
      RPInstanceScope scope(child, true);
      EXPECT_EQ(scope.Get(), c.onMaster ? setUp.master_.get() : child);
      const IdList own = (c.hostHolds >= 0 ? c.hostHolds : 0) == 0 ? IdList{11} : IdList{21, 22};
      if (!c.onMaster && scope.Get() != nullptr) {
        EXPECT_EQ(Ids(*scope.Get()), own);
      }
    }
    if (c.hostHolds >= 0) {
      rpReleaseNestedChild(*child);
      child->state2.Set(State2::NestedChildInstance);
    }
    EXPECT_EQ(setUp.ChildIds(c.sharedRow), (IdList{1, 2}));
  }
}

// A client takes the master's storage while it shares and its own again when it leaves, from either side: the
// rows it keeps of its own, and the definition it writes, stay as they were.
TEST_F(NestedSharing, AClientThatLeavesHasItsOwnStorageModeAgain) {
  ASSERT_TRUE(rpSetStorageMode(*master_->table, StorageMode::Disk));
  auto plain = Make("data(3)");
  for (RPInstance* client : {child_, plain.get()}) {
    for (RPInstance* side : {client, master_.get()}) {
      SCOPED_TRACE(::testing::Message() << (client == child_ ? "nested child" : "plain client")
                                        << (side == client ? ", off from the client" : ", off from the master"));
      ASSERT_EQ(master_->presentation->ShareData(*client), 0);
      EXPECT_EQ(client->table->storageMode, StorageMode::Disk);
      side->presentation->ShareDataOff();
      EXPECT_EQ(client->table->storageMode, StorageMode::Memory);
      EXPECT_EQ(client->table->primary->storageMode, StorageMode::Memory);
      EXPECT_EQ(master_->table->storageMode, StorageMode::Disk);
    }
  }
  EXPECT_EQ(ChildIds(0), (IdList{11}));
  EXPECT_EQ(Ids(*master_), (IdList{1, 2}));
}

// Whatever goes first, the others stay sound: the master keeps its rows, the entries theirs.
TEST_F(NestedSharing, MasterParentAndChildMayGoInAnyOrder) {
  enum class First { Master, Parent, Child, Entry, ClearedChild };
  for (const First first : {First::Master, First::Parent, First::Child, First::Entry, First::ClearedChild}) {
    SCOPED_TRACE(static_cast<int>(first));
    Trio setUp;  // a fresh trio for every order
    auto& master = setUp.master_;
    auto& parent = setUp.parent_;
    RPInstance* child = setUp.child_;
    ASSERT_EQ(setUp.Share(), 0);
    ASSERT_EQ(setUp.Acquire(0), child);  // held while it goes
    switch (first) {
      case First::Master:
        master.reset();
        EXPECT_EQ(Ids(*child), (IdList{11}));
        rpReleaseNestedChild(*child);
        EXPECT_EQ(setUp.ChildIds(0), (IdList{11}));
        break;
      case First::Parent:
        parent.reset();  // its rows, their entries, then the child
        EXPECT_TRUE(master->table->clientTables.empty());
        EXPECT_EQ(Ids(*master), (IdList{1, 2}));
        break;
      case First::Child:
        // A report object's child goes after its entries (its destroy empties them first).
        rpReleaseNestedChild(*child);
        rpDiscardRowObjects(*parent);
        parent->nestedChildren.clear();
        EXPECT_TRUE(master->table->clientTables.empty());
        EXPECT_EQ(Ids(*master), (IdList{1, 2}));
        break;
      case First::Entry:
        rpDiscardRowObjects(*parent);  // the parent's rows move
        EXPECT_TRUE(master->table->clientTables.empty());
        EXPECT_TRUE(Ids(*child).empty());
        rpReleaseNestedChild(*child);
        EXPECT_EQ(Ids(*master), (IdList{1, 2}));
        break;
      case First::ClearedChild: {
        rpReleaseNestedChild(*child);
        RPNestedReport holder(true);
        ASSERT_EQ(holder.Attach(*parent, 0, 0, NestedBand::Detail), child);
        EXPECT_EQ(holder.ClearChildData(), 1);  // the row's own rows go, never the master's
        EXPECT_TRUE(master->table->clientTables.empty());
        EXPECT_EQ(Ids(*master), (IdList{1, 2}));
        break;
      }
    }
  }
}

}  // namespace
}  // namespace rp
