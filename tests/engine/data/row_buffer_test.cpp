#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/row_record.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/storage_mode.h"
#include "engine/data/stored_rows.h"
#include "engine/data/swap_file.h"
#include "engine/data/table_record.h"
#include "engine/data/view_metrics.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::DateTime;
using runtime::Decimal;

constexpr ColumnType kEveryType[] = {ColumnType::Char, ColumnType::Number,    ColumnType::DateTime, ColumnType::Date,
                                     ColumnType::Time, ColumnType::Timestamp, ColumnType::Decimal,  ColumnType::Real,
                                     ColumnType::Long, ColumnType::ULong,     ColumnType::Blob};

std::unique_ptr<RPTableRecord> MakeTable(std::vector<ColumnType> types, StorageMode mode = StorageMode::Memory) {
  auto table = std::make_unique<RPTableRecord>();
  table->columns.resize(types.size() + 1);
  table->columns[0].type = ColumnType::Row;
  for (std::size_t c = 0; c < types.size(); ++c) {
    table->columns[c + 1].type = types[c];
    table->columns[c + 1].name = u"c" + std::u16string(1, static_cast<char16_t>(u'a' + c));
    table->blobColumns = static_cast<std::int16_t>(table->blobColumns + (IsBlobType(types[c]) ? 1 : 0));
  }
  table->updateTable = u"t";
  table->storageMode = mode;
  rpMakeBuffers(*table);
  if (mode == StorageMode::Disk) {
    EXPECT_TRUE(rpSwapFileOpen(*table));
  }
  return table;
}

RPItemValue Text(std::u16string_view text) {
  return TextRef(text);
}

DateTime At(int year, int month, int day, int hour) {
  DateTime d;
  d.year = static_cast<std::int16_t>(year - 1900);
  d.month = static_cast<std::uint8_t>(month - 1);
  d.day = static_cast<std::uint8_t>(day);
  d.hour = static_cast<std::uint8_t>(hour);
  return d;
}

// One value per type of kEveryType, hostile where a type allows it.
std::vector<RPItemValue> HostileRow() {
  std::u16string nuls = u"a";
  nuls += u'\0';
  nuls += u"b\0c";
  nuls.push_back(u'\0');
  Decimal decimal;
  runtime::shDecFromText(decimal, u"-12345678901234567890.125");
  DateTime date = At(2026, 12, 28, runtime::kNoTime);
  DateTime time;
  time.hour = 23;
  time.minute = 59;
  time.microseconds = 999999;
  auto blob = std::make_shared<RPBlobValue>();
  blob->SetDocument({0, 1, 2, 255});
  return {Text(nuls),
          -0.0 + 1e308,
          At(1899, 1, 1, 0),
          date,
          time,
          Text(std::u16string(100000, u'\xD800')),
          decimal,
          3.5f,
          std::int32_t{-2147483647 - 1},
          std::uint32_t{4294967295u},
          blob};
}

RPItemValue Get(RPDataBuffer& buffer, int row, int column) {
  RPItemValue value;
  EXPECT_EQ(buffer.GetItem(row, column, value), ItemAccess::Done);
  return value;
}

void Fill(RPTableRecord& table, int rows) {
  for (int r = 0; r < rows; ++r) {
    ASSERT_EQ(table.primary->StoreItemAt(r, 1, Text(u"row" + std::u16string(1, static_cast<char16_t>(u'0' + r)))),
              ItemAccess::Done);
  }
}

TEST(RowBuffers, GrowInStepsOfATenthAndAtLeastAHundred) {
  auto table = MakeTable({ColumnType::Long});
  RPDataBuffer& primary = *table->primary;
  for (int r = 0; r < 99; ++r) {
    primary.StoreItemAt(r, 1, std::int32_t{r});
  }
  EXPECT_EQ(primary.Capacity(), 100u);
  primary.StoreItemAt(99, 1, std::int32_t{99});
  primary.StoreItemAt(100, 1, std::int32_t{100});
  EXPECT_EQ(primary.Capacity(), 200u);
  primary.GrowBy(1800);
  EXPECT_EQ(primary.Capacity(), 2000u);
  primary.Grow();
  EXPECT_EQ(primary.Capacity(), 2200u);

  RPDeleteBuffer deleted(nullptr, table.get());
  for (int r = 0; r < 10; ++r) {
    deleted.AppendRow(primary.Row(r));
  }
  EXPECT_EQ(deleted.Capacity(), 110u);  // the tenth row reached the capacity of 10
  deleted.Forget();
  EXPECT_EQ(primary.StoreItemAt(primary.RowCount() + 1, 1, std::int32_t{0}), ItemAccess::BadPosition);
  EXPECT_EQ(primary.StoreItemAt(0, 1, 1.5), ItemAccess::WrongType);
}

TEST(RowBuffers, IdsStatusesAndOriginalsFollowTheRows) {
  auto table = MakeTable({ColumnType::Char, ColumnType::Long});
  table->columns[2].flagsB.Set(ColumnFlagB::Key);
  Fill(*table, 3);
  RPDataBuffer& primary = *table->primary;
  EXPECT_EQ(primary.Row(0)->header.id, 1u);
  EXPECT_EQ(primary.Row(2)->header.id, 3u);
  EXPECT_EQ(primary.FindRowId(2), 1);
  EXPECT_EQ(primary.FindRowId(9), -1);
  EXPECT_EQ(primary.CountChangedRows(), 0);
  EXPECT_EQ(primary.Row(0)->header.HostStatus(), HostRowStatus::NotModified);

  // A retrieved row: the first change saves the original once; a key column marks the key changed.
  ASSERT_EQ(primary.ModifyItem(0, 1, Text(u"first")), ItemAccess::Done);
  ASSERT_EQ(primary.ModifyItem(0, 1, Text(u"second")), ItemAccess::Done);
  RPItemValue original;
  ASSERT_EQ(primary.GetItemOrOriginal(0, 1, true, original), ItemAccess::Done);
  EXPECT_TRUE(SameItemValue(original, Text(u"row0")));
  EXPECT_TRUE(SameItemValue(Get(primary, 0, 1), Text(u"second")));
  EXPECT_TRUE(primary.IsItemModified(0, 1));
  EXPECT_FALSE(primary.IsItemModified(0, 2));
  EXPECT_FALSE(primary.Row(0)->header.status.Has(RowStatus::KeyChanged));
  primary.ModifyItem(0, 2, std::int32_t{7});
  EXPECT_TRUE(primary.Row(0)->header.status.Has(RowStatus::KeyChanged));
  EXPECT_TRUE(primary.HasOriginal(0, 2));  // the null it had is its original
  EXPECT_EQ(primary.Row(0)->header.HostStatus(), HostRowStatus::DataModified);
  EXPECT_EQ(primary.Row(0)->header.changeCount, 3u);

  // A new row: no originals, no key change; its non-null items count as modified.
  primary.Row(1)->header.status.Set(RowStatus::New);
  EXPECT_EQ(primary.Row(1)->header.HostStatus(), HostRowStatus::New);
  primary.ModifyItem(1, 2, std::int32_t{5});
  EXPECT_FALSE(primary.HasOriginals(1));
  EXPECT_FALSE(primary.Row(1)->header.status.Has(RowStatus::KeyChanged));
  EXPECT_EQ(primary.Row(1)->header.HostStatus(), HostRowStatus::NewModified);
  EXPECT_TRUE(primary.IsItemModified(1, 2));
  EXPECT_EQ(primary.CountChangedRows(), 2);

  // A column added while rows exist has no item in them; the rows keep their own layout.
  table->columns.emplace_back().type = ColumnType::Number;
  RPItemValue none;
  EXPECT_EQ(primary.GetItem(0, 3, none), ItemAccess::BadPosition);
  EXPECT_TRUE(SameItemValue(Get(primary, 0, 1), Text(u"second")));
  table->columns.pop_back();

  primary.DropOriginal(0, 1);
  EXPECT_FALSE(primary.IsItemModified(0, 1));
  primary.FreeOriginals(0);
  EXPECT_FALSE(primary.HasOriginals(0));
}

TEST(RowBuffers, InsertMoveAndRemoveKeepRowsAndPositions) {
  auto table = MakeTable({ColumnType::Char});
  Fill(*table, 3);
  RPDataBuffer& primary = *table->primary;
  for (int r = 0; r < 3; ++r) {
    primary.View(r, 0).y = 10 * r;
  }
  const std::int32_t last = primary.AppendRow(primary.CreateRow(primary.RowCount()));
  EXPECT_EQ(last, 3);
  RPRowRecord* inserted = primary.Row(3);
  EXPECT_EQ(primary.MoveLastRowTo(1, inserted, 10), 0);
  EXPECT_EQ(primary.Row(0), inserted);
  EXPECT_EQ(primary.View(0, 0).y, 0);
  EXPECT_EQ(primary.View(1, 0).y, 10);
  EXPECT_EQ(primary.View(3, 0).y, 30);
  EXPECT_TRUE(SameItemValue(Get(primary, 1, 1), Text(u"row0")));
  EXPECT_EQ(primary.MoveLastRowTo(9, primary.Row(3), 10), 3);  // no such position: stays at the end

  // Removing the last slot clears it and only counts down.
  RPRowRecord* removed = primary.Row(3);
  primary.RemoveSlot(3);
  EXPECT_EQ(primary.RowCount(), 3);
  EXPECT_EQ(primary.Row(3), nullptr);
  RPDeleteBuffer holder(nullptr, table.get());
  holder.AppendRow(removed);  // freed with the holder's rows below
  holder.FreeAllRows();
}

TEST(RowBuffers, DeletingMovesRetrievedRowsAndFreesNewOnes) {
  auto table = MakeTable({ColumnType::Char, ColumnType::Blob});
  Fill(*table, 4);
  RPDataBuffer& primary = *table->primary;
  auto blob = std::make_shared<RPBlobValue>();
  ASSERT_EQ(primary.PutItem(3, 2, blob), ItemAccess::Done);
  EXPECT_EQ(blob->rowIndex, 3);
  primary.ModifyItem(0, 1, Text(u"changed"));
  primary.Row(1)->header.status.Set(RowStatus::New);
  table->currentRow = 3;

  EXPECT_EQ(rpDeleteRowAt(*table, 1, 0), 1);  // retrieved, modified: kept with its original
  ASSERT_EQ(table->deleted->RowCount(), 1);
  EXPECT_TRUE(table->deleted->Row(0)->header.status.Has(RowStatus::Deleted));
  RPItemValue original;
  table->deleted->GetItemOrOriginal(0, 1, true, original);
  EXPECT_TRUE(SameItemValue(original, Text(u"row0")));
  EXPECT_EQ(table->currentRow, 2);            // the current row stays on its data
  EXPECT_EQ(blob->rowIndex, 2);               // the blob follows its row down
  EXPECT_EQ(rpDeleteRowAt(*table, 1, 0), 1);  // the new row is freed
  EXPECT_EQ(table->deleted->RowCount(), 1);
  EXPECT_EQ(rpDeleteRowAt(*table, 0, 0), 1);  // the current, last row: the cell moves up
  EXPECT_EQ(table->currentRow, 0);
  EXPECT_EQ(table->deleted->RowCount(), 2);
  EXPECT_TRUE(IsNullItem(Get(*table->deleted, 1, 2)));  // no blob data in the Deleted buffer
  EXPECT_EQ(rpDeleteRowAt(*table, 5, 0), -1);
  EXPECT_EQ(rpRemoveRow(*table, 1, 1), -5);
  EXPECT_EQ(rpRemoveRow(*table, 1, 3), -5);
  EXPECT_EQ(rpRemoveRow(*table, 1, 2), -5);  // the Filter buffer is empty
  table->currentEntry = 0;
  EXPECT_EQ(rpDeleteRowAt(*table, 1, 0), 1);
  EXPECT_EQ(table->currentRow, -1);
  EXPECT_EQ(table->currentEntry, 65535) << "no current cell is left";
  EXPECT_EQ(primary.RowCount(), 0);

  table->updateTable.clear();  // not updatable: a retrieved row is freed too
  Fill(*table, 1);
  EXPECT_EQ(rpDeleteRowAt(*table, 1, 0), 1);
  EXPECT_EQ(table->deleted->RowCount(), 3);

  rpResetRows(*table);
  EXPECT_EQ(rpBufferRowCount(*table, 1), 0);
  Fill(*table, 1);
  EXPECT_EQ(primary.Row(0)->header.id, 1u);  // ids start again after a reset
  EXPECT_EQ(rpBufferByNumber(*table, 3), nullptr);
}

class StorageModes : public ::testing::TestWithParam<StorageMode> {};

TEST_P(StorageModes, EveryTypeAndHostileTextsRoundTrip) {
  auto table = MakeTable({std::begin(kEveryType), std::end(kEveryType)}, GetParam());
  const std::vector<RPItemValue> values = HostileRow();
  RPDataBuffer& primary = *table->primary;
  for (std::size_t c = 0; c < values.size(); ++c) {
    ASSERT_EQ(primary.StoreItemAt(0, static_cast<int>(c + 1), values[c]), ItemAccess::Done) << c;
  }
  primary.StoreItemAt(1, 1, Text(u""));
  for (std::size_t c = 0; c < values.size(); ++c) {
    EXPECT_TRUE(SameItemValue(Get(primary, 0, static_cast<int>(c + 1)), values[c])) << c;
  }
  RPItemValue empty = Get(primary, 1, 1);
  ASSERT_TRUE(std::holds_alternative<TextRef>(empty));  // an empty text is a value, not null
  EXPECT_EQ(std::get<TextRef>(empty).Length(), 0u);
  EXPECT_TRUE(IsNullItem(Get(primary, 1, 2)));
  if (GetParam() == StorageMode::Disk) {
    EXPECT_GT(table->swapFile->WritePosition(), 200000u);
  }
}

// Rows live in blocks of their table's row store. Thousands of rows over many blocks, freed and deleted in a
// mixed order, edited, moved to another buffer and back, shown by a client: every reader sees its own values, a
// new row takes the room a freed one left, and a reset gives every block back.
TEST_P(StorageModes, RowsInBlocksKeepTheirValuesThroughFreesMovesAndResets) {
  const std::vector<ColumnType> types = {ColumnType::Char, ColumnType::Long, ColumnType::Decimal, ColumnType::Blob};
  auto table = MakeTable(types, GetParam());
  auto client = MakeTable(types);
  ASSERT_EQ(rpShareRows(*table, *client), 0);
  RPDataBuffer& primary = *table->primary;
  const auto textOf = [](int r, std::u16string_view what) {
    return std::u16string(what) + u" Zürich " + std::u16string(static_cast<std::size_t>(r % 70), u'\u00e9') +
           static_cast<char16_t>(u'0' + r % 10);
  };
  const auto decimalOf = [](int r) {
    Decimal value;
    runtime::shDecFromText(value, u"-" + std::u16string(1, static_cast<char16_t>(u'1' + r % 9)) + u".25");
    return value;
  };
  constexpr int kRows = 6000;
  for (int r = 0; r < kRows; ++r) {
    ASSERT_EQ(primary.StoreItemAt(r, 1, Text(textOf(r, u"row"))), ItemAccess::Done);
    ASSERT_EQ(primary.StoreItemAt(r, 2, std::int32_t{r}), ItemAccess::Done);
    if (r % 4 != 0) {
      ASSERT_EQ(primary.StoreItemAt(r, 3, decimalOf(r)), ItemAccess::Done);
    }
    if (r % 500 == 0) {
      ASSERT_EQ(primary.StoreItemAt(r, 4, std::make_shared<RPBlobValue>()), ItemAccess::Done);
    }
  }
  ASSERT_NE(table->rowLayout.store, nullptr);
  const RPRowStore& store = *table->rowLayout.store;
  EXPECT_GT(store.BlockCount(), 4u);

  // From the end: every third row, made new, is freed; every third goes to the Deleted buffer with its original;
  // the others are edited.
  for (int r = kRows - 1; r >= 0; --r) {
    if (r % 3 == 0) {
      primary.Row(r)->header.status.Set(RowStatus::New);
      ASSERT_EQ(rpDeleteRowAt(*table, r + 1, 0), 1);
    } else if (r % 3 == 1) {
      ASSERT_EQ(primary.ModifyItem(r, 1, Text(textOf(r, u"gone"))), ItemAccess::Done);
      ASSERT_EQ(rpDeleteRowAt(*table, r + 1, 0), 1);
    } else {
      ASSERT_EQ(primary.ModifyItem(r, 1, Text(textOf(r, u"edited"))), ItemAccess::Done);
    }
  }
  const std::size_t blocks = store.BlockCount();
  const std::int32_t kept = primary.RowCount();
  ASSERT_EQ(kept, kRows / 3);
  for (int r = 0; r < kRows / 3; ++r) {
    ASSERT_EQ(primary.StoreItemAt(kept + r, 1, Text(textOf(r, u"new"))), ItemAccess::Done);
  }
  EXPECT_EQ(store.BlockCount(), blocks) << "the new rows take the room of the freed ones";

  // Half the rows go to the Filter buffer by pointer and come back at the end.
  RPDataBuffer& filtered = *table->filter;
  filtered.AllocRows();
  for (std::int32_t r = primary.RowCount() - 1; r >= 0; r -= 2) {
    filtered.AppendRow(primary.Row(r));
    primary.RemoveSlot(r);
  }
  for (std::int32_t r = 0; r < filtered.RowCount(); ++r) primary.AppendRow(filtered.Row(r));
  filtered.Forget();
  rpSyncShareClients(*table);

  std::vector<std::u16string> expected;
  for (int r = 2; r < kRows; r += 3) expected.push_back(textOf(r, u"edited"));
  for (int r = 0; r < kRows / 3; ++r) expected.push_back(textOf(r, u"new"));
  std::vector<std::u16string> seen;
  for (RPDataBuffer* rows : {&primary, client->primary.get()}) {
    seen.clear();
    for (std::int32_t r = 0; r < rows->RowCount(); ++r) {
      seen.emplace_back(std::get<TextRef>(Get(*rows, r, 1)).View());
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::u16string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(seen, sorted);
  }
  for (std::int32_t r = 0; r < primary.RowCount(); ++r) {
    if (IsNullItem(Get(primary, r, 2))) continue;  // a row added after the deletions
    const auto number = std::get<std::int32_t>(Get(primary, r, 2));
    RPItemValue original;
    ASSERT_EQ(primary.GetItemOrOriginal(r, 1, true, original), ItemAccess::Done);
    ASSERT_TRUE(SameItemValue(original, Text(textOf(number, u"row")))) << number;
    ASSERT_TRUE(number % 4 == 0 ? IsNullItem(Get(primary, r, 3))
                                : SameItemValue(Get(primary, r, 3), decimalOf(number)));
  }
  RPDataBuffer& deleted = *table->deleted;
  ASSERT_EQ(deleted.RowCount(), kRows / 3);
  for (std::int32_t r = 0; r < deleted.RowCount(); ++r) {
    const auto number = std::get<std::int32_t>(Get(deleted, r, 2));
    ASSERT_EQ(number % 3, 1);
    ASSERT_TRUE(SameItemValue(Get(deleted, r, 1), Text(textOf(number, u"gone"))));
    RPItemValue original;
    ASSERT_EQ(deleted.GetItemOrOriginal(r, 1, true, original), ItemAccess::Done);
    ASSERT_TRUE(SameItemValue(original, Text(textOf(number, u"row"))));
  }

  // A reset frees every row and every block; the rows made after it read as written.
  rpResetRows(*table);
  EXPECT_EQ(store.BlockCount(), 0u);
  EXPECT_EQ(client->primary->RowCount(), 0);
  Fill(*table, 3);
  EXPECT_TRUE(SameItemValue(Get(primary, 2, 1), Text(u"row2")));
  EXPECT_EQ(store.BlockCount(), 1u);
  rpResetRows(*table);
}

// The store can go before rows that were made in it (rows a nested report keeps outlive their child's table):
// those rows stay readable and are freed later.
TEST(RowBlocks, RowsOutliveTheirStore) {
  auto table = MakeTable({ColumnType::Char});
  Fill(*table, 3);
  RPRowLayout layout = table->rowLayout;
  std::vector<RPRowRecord*> kept;
  for (std::int32_t r = 0; r < 3; ++r) kept.push_back(table->primary->Row(r));
  table->primary->Forget();
  const std::weak_ptr<RPRowStore> store = layout.store;
  table.reset();
  layout.store.reset();
  ASSERT_TRUE(store.expired());
  for (std::size_t r = 0; r < kept.size(); ++r) {
    RPItemValue value = rpReadResidentSlot(*kept[r], layout, 1);
    EXPECT_TRUE(SameItemValue(value, Text(u"row" + std::u16string(1, static_cast<char16_t>(u'0' + r)))));
  }
  layout.store = std::make_shared<RPRowStore>();  // a row is given back to its own block, whichever store is named
  for (RPRowRecord* row : kept) rpDestroyRow(row, layout);
}

// Blocks that fall empty while rows are freed together stay the process's until the scope ends, and then every one
// of them, those that lie side by side and those that lie apart, goes back to the system; a scope inside another
// gives back what fell empty inside it.
TEST(RowBlocks, BlocksFreedTogetherGoBackAsTheScopeEnds) {
  const auto mapped = [](const RPRowRecord* row) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return ::msync(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(row) & ~(page - 1)), page, MS_ASYNC) == 0;
  };
  auto table = MakeTable({ColumnType::Char, ColumnType::Long});
  auto other = MakeTable({ColumnType::Long});
  RPDataBuffer& primary = *table->primary;
  // Enough rows for several blocks; the other table's blocks lie between some of them.
  for (std::int32_t r = 0; r < 12000; ++r) {
    ASSERT_EQ(primary.StoreItemAt(r, 1, Text(u"row")), ItemAccess::Done);
    ASSERT_EQ(other->primary->StoreItemAt(r, 1, std::int32_t{r}), ItemAccess::Done);
  }
  const RPRowLayout layout = table->rowLayout;
  std::vector<RPRowRecord*> rows(primary.Slots().begin(), primary.Slots().begin() + primary.RowCount());
  primary.Forget();
  ASSERT_GT(layout.store->BlockCount(), 4u);
  std::vector<RPRowRecord*> first(rows.begin(), rows.begin() + 6000);
  std::vector<RPRowRecord*> rest(rows.begin() + 6000, rows.end());
  {
    const RPRowStore::FreeingTogether outer;
    {
      const RPRowStore::FreeingTogether inner;
      for (RPRowRecord* row : first) rpDestroyRow(row, layout);
      EXPECT_TRUE(mapped(first.front()));
    }
    EXPECT_FALSE(mapped(first.front())) << "the inner scope gave back the blocks that fell empty in it";
    for (RPRowRecord* row : rest) rpDestroyRow(row, layout);
    EXPECT_EQ(layout.store->BlockCount(), 0u);
    EXPECT_TRUE(mapped(rest.back())) << "kept until the scope ends";
  }
  for (const std::vector<RPRowRecord*>* freed : {&first, &rest}) {
    for (const RPRowRecord* row : *freed) ASSERT_FALSE(mapped(row)) << "every block went back";
  }
  // The other table's rows, beside them, stay as they were.
  for (std::int32_t r = 0; r < 12000; r += 997) {
    EXPECT_TRUE(SameItemValue(Get(*other->primary, r, 1), RPItemValue{std::int32_t{r}}));
  }
}

// A row appended to the Primary buffer gets its layout record of view 0 only when something asks for it, at the
// position it would have had at once: one detail height below the row before it, wherever that one now stands.
TEST(RowViews, AppendedRowsTakeTheirPositionWhenFirstAsked) {
  testing::Compiled compiled = testing::Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=a dbname=\"a\"))\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  ASSERT_EQ(rpBringUpRows(instance), 0);
  RPDataBuffer& primary = *instance.table->primary;
  for (std::int32_t r = 0; r < 3; ++r) ASSERT_EQ(primary.StoreItemAt(r, 1, r), ItemAccess::Done);
  EXPECT_TRUE(primary.Row(2)->header.Views().empty()) << "no record is made before it is asked for";
  const std::int32_t height = rpDetailHeightPixels(&instance);
  ASSERT_GT(height, 0);
  EXPECT_EQ(primary.View(2, 0).y, 2 * height);
  EXPECT_EQ(primary.View(2, 0).height, height);
  primary.View(2, 0).y = 100;
  ASSERT_EQ(primary.StoreItemAt(3, 1, 3), ItemAccess::Done);
  EXPECT_EQ(primary.View(3, 0).y, 100 + height) << "placed below the row before it as that one stands";
  EXPECT_EQ(primary.View(1, 0).y, height);
  EXPECT_EQ(primary.View(0, 0).y, 0);
  EXPECT_EQ(primary.View(1, 0).instance, &instance);
}

INSTANTIATE_TEST_SUITE_P(Both, StorageModes, ::testing::Values(StorageMode::Memory, StorageMode::Disk));

// A medium in memory that fails on command.
class FailingMedium : public RPSwapMedium {
 public:
  bool failWrites = false;
  bool failReads = false;
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    if (failWrites) {
      return false;
    }
    if (bytes.size() < offset + size) {
      bytes.resize(offset + size);
    }
    std::memcpy(bytes.data() + offset, data, size);
    return true;
  }
  bool ReadAt(std::uint64_t offset, void* data, std::size_t size) override {
    if (failReads || offset + size > bytes.size()) {
      return false;
    }
    std::memcpy(data, bytes.data() + offset, size);
    return true;
  }
  bool Truncate(std::uint64_t size) override {
    bytes.resize(size);
    return true;
  }
  std::vector<std::uint8_t> bytes;
};

TEST(SwapFile, FailedWritesKeepValuesAndFailedReadsAreReported) {
  auto table = MakeTable({ColumnType::Char, ColumnType::Decimal});
  auto owned = std::make_unique<FailingMedium>();
  FailingMedium& medium = *owned;
  ASSERT_TRUE(rpSetStorageMode(*table, StorageMode::Disk, std::move(owned)));
  ASSERT_EQ(std::string(medium.bytes.begin(), medium.bytes.end()), "RPTM");
  RPDataBuffer& primary = *table->primary;
  primary.StoreItemAt(0, 1, Text(u"on disk"));
  EXPECT_EQ(table->swapFile->WritePosition(), 4u + 4u + 14u);  // the first record starts at 4

  ASSERT_TRUE(table->swapFile->Flush());
  EXPECT_EQ(medium.bytes.size(), 22u);

  // Records the medium does not take stay in memory, readable, until a flush succeeds.
  medium.failWrites = true;
  Decimal d;
  runtime::shDecFromText(d, u"1.5");
  ASSERT_EQ(primary.PutItem(0, 2, d), ItemAccess::Done);
  ASSERT_EQ(primary.ModifyItem(0, 1, Text(u"kept in memory")), ItemAccess::Done);
  EXPECT_TRUE(SameItemValue(Get(primary, 0, 2), d));
  EXPECT_TRUE(SameItemValue(Get(primary, 0, 1), Text(u"kept in memory")));
  RPItemValue original;
  primary.GetItemOrOriginal(0, 1, true, original);
  EXPECT_TRUE(SameItemValue(original, Text(u"on disk")));

  EXPECT_FALSE(table->swapFile->Flush());
  EXPECT_TRUE(SameItemValue(Get(primary, 0, 2), d));
  EXPECT_TRUE(SameItemValue(Get(primary, 0, 1), Text(u"kept in memory")));

  medium.failWrites = false;
  primary.StoreItemAt(1, 1, Text(u"second row"));
  ASSERT_TRUE(table->swapFile->Flush());
  medium.failReads = true;
  RPItemValue lost;
  EXPECT_EQ(primary.GetItem(1, 1, lost), ItemAccess::ReadFailed);
  primary.Row(1)->header.status.Clear(RowStatus::New);
  EXPECT_EQ(primary.ModifyItem(1, 1, Text(u"x")), ItemAccess::ReadFailed);  // its original cannot be saved
  EXPECT_FALSE(primary.Row(1)->header.status.Has(RowStatus::Modified));
  EXPECT_FALSE(rpSetStorageMode(*table, StorageMode::Memory));
  EXPECT_EQ(table->storageMode, StorageMode::Disk);
  medium.failReads = false;
  EXPECT_TRUE(rpSetStorageMode(*table, StorageMode::Memory));
  EXPECT_TRUE(SameItemValue(Get(primary, 1, 1), Text(u"second row")));
  EXPECT_EQ(table->swapFile, nullptr);

  // Records that point outside the file or hold a broken length are refused, never read past.
  auto file = RPSwapFile::Open(std::make_unique<FailingMedium>());
  RPItemValue value;
  EXPECT_FALSE(file->Read(ColumnType::Char, 0, value));
  EXPECT_FALSE(file->Read(ColumnType::Number, 4, value));
  const std::uint32_t at = file->Write(ColumnType::Long, std::int32_t{7});
  EXPECT_EQ(at, 4u);
  EXPECT_FALSE(file->Read(ColumnType::Char, at, value));  // 7 bytes of text do not fit
  EXPECT_TRUE(file->Read(ColumnType::Long, at, value));
  EXPECT_FALSE(file->Read(ColumnType::Number, at, value));
}

TEST(SwapFile, SwitchingStorageBothWaysKeepsRowsAndOriginals) {
  auto table = MakeTable({std::begin(kEveryType), std::end(kEveryType)});
  const std::vector<RPItemValue> values = HostileRow();
  RPDataBuffer& primary = *table->primary;
  for (std::size_t c = 0; c < values.size(); ++c) {
    primary.StoreItemAt(0, static_cast<int>(c + 1), values[c]);
    primary.StoreItemAt(1, static_cast<int>(c + 1), values[c]);
  }
  primary.ModifyItem(0, 1, Text(u"new"));
  rpRemoveRow(*table, 2, 0);  // to the Deleted buffer
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(rpSetStorageMode(*table, StorageMode::Disk));
    ASSERT_NE(table->swapFile, nullptr);
    EXPECT_TRUE(SameItemValue(Get(primary, 0, 1), Text(u"new")));
    EXPECT_TRUE(SameItemValue(Get(*table->deleted, 0, 6), values[5]));
    ASSERT_TRUE(rpSetStorageMode(*table, StorageMode::Memory));
    for (std::size_t c = 1; c < values.size(); ++c) {
      EXPECT_TRUE(SameItemValue(Get(primary, 0, static_cast<int>(c + 1)), values[c])) << c;
      if (!IsBlobType(kEveryType[c])) {  // the Deleted buffer keeps no blob data
        EXPECT_TRUE(SameItemValue(Get(*table->deleted, 0, static_cast<int>(c + 1)), values[c])) << c;
      }
    }
    RPItemValue original;
    primary.GetItemOrOriginal(0, 1, true, original);
    EXPECT_TRUE(SameItemValue(original, values[0]));
  }
}

TEST(Sharing, ClientsSeeTheMastersRowsWithViewsOfTheirOwn) {
  auto master = MakeTable({ColumnType::Char, ColumnType::DateTime});
  auto first = MakeTable({ColumnType::Char, ColumnType::Date});
  auto second = MakeTable({ColumnType::Char, ColumnType::DateTime});
  auto wrong = MakeTable({ColumnType::Number, ColumnType::DateTime});
  Fill(*master, 1000);
  Fill(*first, 2);  // a client's own rows are discarded when it joins
  EXPECT_EQ(rpShareRows(*master, *wrong), -5);
  ASSERT_EQ(rpShareRows(*master, *first), 0);
  ASSERT_EQ(rpShareRows(*master, *second), 0);
  EXPECT_EQ(master->nextViewNumber, 3);
  EXPECT_EQ(second->viewNumber, 2);
  // Each view keeps its own layout record of a row, made when first used.
  second->primary->View(999, second->viewNumber).flags.Set(RowViewFlag::Selected);
  EXPECT_FALSE(master->primary->View(999, 0).flags.Has(RowViewFlag::Selected));
  EXPECT_FALSE(first->primary->View(999, first->viewNumber).flags.Has(RowViewFlag::Selected));
  EXPECT_EQ(first->primary->RowCount(), 1000);
  EXPECT_EQ(first->primary->Row(5), master->primary->Row(5));

  // A row stored through the master is in every client at once, with a view per client.
  ASSERT_EQ(master->primary->StoreItemAt(1000, 1, Text(u"late")), ItemAccess::Done);
  EXPECT_EQ(second->primary->RowCount(), 1001);
  EXPECT_EQ(second->primary->Row(1000), master->primary->Row(1000));
  ASSERT_EQ(first->primary->StoreItemAt(1001, 1, Text(u"from a client")), ItemAccess::Done);
  EXPECT_EQ(master->primary->RowCount(), 1002);
  EXPECT_EQ(second->primary->Row(1001), first->primary->Row(1001));
  master->primary->Row(1001)->header.status.Set(RowStatus::New);
  EXPECT_EQ(rpDeleteRowAt(*master, 1002, 0), 1);  // a new row is freed
  // Changes made through a client land in the master's rows and its clients follow.
  EXPECT_EQ(rpDeleteRowAt(*second, 1, 0), 1);
  EXPECT_EQ(master->primary->RowCount(), 1000);
  EXPECT_EQ(first->primary->RowCount(), 1000);
  EXPECT_EQ(master->deleted->RowCount(), 1);
  EXPECT_EQ(first->deleted->Row(0), master->deleted->Row(0));

  rpStopSharing(*master, *first);
  EXPECT_EQ(second->viewNumber, 1);
  EXPECT_EQ(master->nextViewNumber, 2);
  EXPECT_EQ(master->primary->Row(998)->header.Views().size(), 2u);
  EXPECT_TRUE(master->primary->View(998, 1).flags.Has(RowViewFlag::Selected));  // the second client's view moved
  EXPECT_EQ(first->primary->RowCount(), 0);
  second.reset();  // a client that goes lets go of the rows
  EXPECT_EQ(master->nextViewNumber, 1);
  EXPECT_EQ(master->primary->RowCount(), 1000);
}

// A seeded run of inserts, deletes and sets against a plain model of the rows, in both storage modes.
TEST_P(StorageModes, RandomEditsAgreeWithAPlainModel) {
  auto table = MakeTable({ColumnType::Char, ColumnType::Long, ColumnType::Decimal}, GetParam());
  RPDataBuffer& primary = *table->primary;
  struct ModelRow {
    std::uint32_t id;
    std::u16string text;
    std::int32_t number;
    bool isNew;
    bool modified;
    std::u16string original;  // the text before the first change of a retrieved row
  };
  std::vector<ModelRow> model;
  std::vector<std::uint32_t> deletedIds;  // retrieved rows, in the order they were deleted
  std::mt19937 random(20261228);
  for (int step = 0; step < 3000; ++step) {
    const int action = static_cast<int>(random() % 10);
    const auto count = static_cast<std::int32_t>(model.size());
    if (action < 4 || count == 0) {
      const std::int32_t at = static_cast<std::int32_t>(random() % (count + 1));
      const std::u16string text(random() % 40, static_cast<char16_t>(u'a' + step % 26));
      ASSERT_EQ(primary.StoreItemAt(count, 1, Text(text)), ItemAccess::Done);
      primary.StoreItemAt(count, 2, std::int32_t{step});
      const bool isNew = random() % 2 == 0;
      RPRowRecord* row = primary.Row(count);
      row->header.status.Set(RowStatus::New, isNew);
      primary.MoveLastRowTo(at + 1, row, 0);
      model.insert(model.begin() + at, {row->header.id, text, step, isNew, false, text});
    } else if (action < 6) {
      const std::int32_t at = static_cast<std::int32_t>(random() % count);
      ASSERT_EQ(rpDeleteRowAt(*table, at + 1, 0), 1);
      if (!model[static_cast<std::size_t>(at)].isNew) {
        deletedIds.push_back(model[static_cast<std::size_t>(at)].id);
      }
      model.erase(model.begin() + at);
    } else {
      const std::int32_t at = static_cast<std::int32_t>(random() % count);
      const std::u16string text = u"set" + std::u16string(1, static_cast<char16_t>(u'A' + step % 26));
      ASSERT_EQ(primary.ModifyItem(at, 1, Text(text)), ItemAccess::Done);
      model[static_cast<std::size_t>(at)].text = text;
      model[static_cast<std::size_t>(at)].modified = true;
    }
  }
  ASSERT_EQ(primary.RowCount(), static_cast<std::int32_t>(model.size()));
  std::int32_t changed = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    const auto r = static_cast<std::int32_t>(i);
    const ModelRow& expected = model[i];
    ASSERT_EQ(primary.Row(r)->header.id, expected.id);
    ASSERT_TRUE(SameItemValue(Get(primary, r, 1), Text(expected.text)));
    ASSERT_TRUE(SameItemValue(Get(primary, r, 2), expected.number));
    const int status = static_cast<int>(primary.Row(r)->header.HostStatus());
    ASSERT_EQ(status, (expected.isNew ? 2 : 0) + (expected.modified ? 1 : 0));
    ASSERT_EQ(primary.IsItemModified(r, 1), expected.modified);
    RPItemValue original;
    ASSERT_EQ(primary.GetItemOrOriginal(r, 1, true, original), ItemAccess::Done);
    ASSERT_TRUE(SameItemValue(original, Text(expected.isNew ? expected.text : expected.original)));
    changed += expected.isNew || expected.modified ? 1 : 0;
  }
  EXPECT_EQ(primary.CountChangedRows(), changed);
  ASSERT_EQ(table->deleted->RowCount(), static_cast<std::int32_t>(deletedIds.size()));
  for (std::size_t i = 0; i < deletedIds.size(); ++i) {
    ASSERT_EQ(table->deleted->Row(static_cast<std::int32_t>(i))->header.id, deletedIds[i]);
  }
}

}  // namespace
}  // namespace rp
