/*
 * Runs rpUpdateTable and rpReselectRow against a live SQLite or PostgreSQL database and compares
 * the rows stored there with the rows held in the table's buffers. The fixture creates a database
 * table and a matching RPTableRecord. A test seeds rows by SQL or NewRow, loads them with Retrieve
 * where it needs originals, edits the buffers and calls Update, whose hooks record the statements,
 * failures and counts in the fixture. Stored then reads through a second connection, so it sees
 * committed work only. The derived fixture puts a mixed-case table in the same table_ member, so
 * that Update and NewRow work on that one instead.
 */
#include "engine/data/update_driver.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/row_removal.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/object_record.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

using runtime::DateTime;
using runtime::DbTransaction;
using runtime::DbValue;
using runtime::Decimal;
using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

// One database setup, handed to a test as its parameter. The name becomes the last part of the
// test's name, so it must stay unique in its suite and hold only characters that gtest accepts
// there.
struct Backend {
  const char* name;
  bool postgres;
  bool bind;  // the layer binds and batches where it can
};

// Both create statements must list the same columns in the same order, since the two databases
// share one select and one column enum. Several tests lean on "name ... not null" as the way to
// make the database refuse a row, and on varchar(20) being enforced by PostgreSQL but not by
// SQLite.
constexpr const char* kSqliteTable =
    "create table item (id integer primary key autoincrement, name varchar(20) not null, qty integer, "
    "price double, amount decimal(14,2), born date, starts time, seen datetime, note text)";
constexpr const char* kPostgresTable =
    "create table item (id serial primary key, name varchar(20) not null, qty integer, price double precision, "
    "amount decimal(14,2), born date, starts time, seen timestamp, note text)";

// Engine columns of the test table, in the select order of kSelect.
enum Col { kId = 1, kName, kQty, kPrice, kAmount, kBorn, kStarts, kSeen, kNote, kColumns };
// A fetched row counts from 0 while engine columns count from 1, so the value at index c - 1
// belongs to column c: note is the ninth value, index 8, and goes to column 9. Reordering this
// list without the enum would put values in the wrong columns.
constexpr const char16_t* kSelect = u"select id, name, qty, price, amount, born, starts, seen, note from item";

std::string Text(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

// Takes text rather than a double so that the value is exact: 0.01 and 123456789012.34 have no
// exact binary form.
Decimal Dec(std::u16string_view text) {
  Decimal d;
  runtime::shDecFromText(d, text);
  return d;
}
DateTime Stamp(int y, int m, int d, int h, int mi, int s, std::uint32_t us) {
  DateTime v;
  runtime::shDateTimeBuild(v, y, m, d, h, mi, s, us);
  return v;
}

// Holds one connection under test (db_) and one table record (table_). failures_ and sent_
// describe the latest Update alone, while ends_ grows over the whole test, which is why tests look
// at ends_.back().
class UpdateDriver : public ::testing::TestWithParam<Backend> {
 protected:
  // The fatal assertions and the skip leave this function only, so a derived fixture has to check
  // for itself whether db_ was opened.
  void SetUp() override {
    if (GetParam().postgres) {
      std::string why;
      server_ = runtime::testing::SharedPostgres(why);
      if (!server_) GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
    }
    db_ = Open();
    ASSERT_TRUE(db_->Connected()) << Text(db_->ErrorText());
    // The PostgreSQL server is shared between tests, so the table of the test before may still be
    // there.
    ASSERT_TRUE(db_->ExecSql(u"drop table if exists item"));
    ASSERT_TRUE(db_->ExecSql(Utf8ToUtf16(GetParam().postgres ? kPostgresTable : kSqliteTable)))
        << Text(db_->ErrorText());
    // The new table has to be committed before another connection can see it, and tests open such
    // connections through Stored and Open.
    ASSERT_TRUE(db_->Commit());
    table_ = MakeTable();
  }
  void TearDown() override {
    // The connection is closed before its file is deleted. After a skipped SetUp db_ is still
    // null, and resetting it does nothing.
    db_.reset();
    if (!GetParam().postgres) std::remove(Path().c_str());
  }

  // Each call makes a new, independent connection to the same database. Tests use one to play
  // another user and one to see what was really committed, so SQLite needs a file here: a plain
  // in-memory database would belong to one connection.
  std::unique_ptr<DbTransaction> Open() {
    runtime::ConnectOptions options;
    options.bindValues = GetParam().bind;
    if (GetParam().postgres) return DbTransaction::Open(u"odbc:" + Utf8ToUtf16(server_->connectionString), options);
    return DbTransaction::Open(Utf8ToUtf16(Path()), options);
  }
  // The process id keeps test programs that run side by side from sharing a file. Within one
  // process the path is the same for each test, which is why TearDown removes the file.
  std::string Path() const { return fmt::format("{}/rp-update-{}.db", ::testing::TempDir(), getpid()); }

  // Builds by hand the record that describes the item table. It is static and touches no fixture
  // state, so Stored can make a second record without disturbing the rows of table_.
  static std::unique_ptr<RPTableRecord> MakeTable() {
    auto table = std::make_unique<RPTableRecord>();
    const std::pair<const char16_t*, ColumnType> columns[] = {
        {u"id", ColumnType::Long},      {u"name", ColumnType::Char},      {u"qty", ColumnType::Long},
        {u"price", ColumnType::Number}, {u"amount", ColumnType::Decimal}, {u"born", ColumnType::Date},
        {u"starts", ColumnType::Time},  {u"seen", ColumnType::DateTime},  {u"note", ColumnType::Char}};
    table->columns.resize(kColumns);
    // Slot 0 has the type Row and holds no database column, so real columns start at 1. kColumns
    // counts that slot too: nine columns and slot 0 make 10.
    table->columns[0].type = ColumnType::Row;
    for (int c = 1; c < kColumns; ++c) {
      RPColumnDef& def = table->columns[static_cast<std::size_t>(c)];
      def.name = columns[c - 1].first;
      def.dbName = u"item." + def.name;
      def.type = columns[c - 1].second;
      // Two places match the decimal(14,2) of the database column.
      def.decimals = c == kAmount ? 2 : 0;
      def.flagsB.Set(ColumnFlagB::Updatable);
    }
    // The key is told in two places, the column's Key flag and keyColumns. A test that picks
    // another key has to change both.
    table->columns[kId].flagsB.Set(ColumnFlagB::Key);
    table->columns[kId].flagsB.Set(ColumnFlagB::Identity);
    table->keyColumns = {kId};
    table->updateTable = u"item";
    table->sourceKind = SourceKind::Sql;
    rpMakeBuffers(*table);
    return table;
  }

  // The rows of the database in the table's Primary buffer, as a retrieve leaves them: not modified.
  void Retrieve(RPTableRecord& table, DbTransaction& db) {
    // Makes a retrieve replace the rows instead of adding to them.
    // WhereModesReportARowChangedElsewhereAndLoseNothing calls this repeatedly on one table and
    // expects its row at index 0 each time.
    rpResetRows(table);
    // The order by id makes buffer row r the r-th row inserted, and tests address rows by that
    // index.
    ASSERT_TRUE(db.Prepare(std::u16string(kSelect) + u" order by id")) << Text(db.ErrorText());
    ASSERT_TRUE(db.Execute()) << Text(db.ErrorText());
    std::vector<DbValue> row;
    while (db.Fetch(row)) {
      const std::int32_t r = table.primary->AppendNewRow();
      for (int c = 1; c < kColumns; ++c) {
        auto item = rpDbValueToItem(row[static_cast<std::size_t>(c - 1)], table.columns[static_cast<std::size_t>(c)]);
        ASSERT_TRUE(item) << "column " << c;
        // Stored with PutItem, not ModifyItem: the fetched value is the starting point, and a
        // later ModifyItem keeps it as the original that the where clause compares.
        table.primary->PutItem(r, c, std::move(*item));
      }
      // With zero bits the row is neither New nor Modified, so an untouched row is not written and
      // an edited one is sent as an UPDATE, not an INSERT.
      table.primary->Row(r)->header.status.AssignBits(0);
    }
    db.Reset();
    db.Commit();  // ends the read, so that other connections may write
  }

  // The database's rows as items, read on a connection of their own.
  std::vector<std::vector<RPItemValue>> Stored() {
    // Since this connection is new, it cannot see uncommitted work of db_. An empty result after
    // an insert therefore means that the insert was not committed, as the host transaction test
    // expects.
    auto other = Open();
    auto table = MakeTable();
    Retrieve(*table, *other);
    std::vector<std::vector<RPItemValue>> rows;
    for (std::int32_t r = 0; r < table->primary->RowCount(); ++r) {
      // Sized by kColumns so that a Col constant indexes the items directly; element 0 stays at
      // its default.
      std::vector<RPItemValue> items(kColumns);
      for (int c = 1; c < kColumns; ++c) table->primary->GetItem(r, c, items[static_cast<std::size_t>(c)]);
      rows.push_back(std::move(items));
    }
    return rows;
  }

  // Rows are added behind the existing ones, and the returned index counts from 0, unlike the row
  // numbers of rpRemoveRow and rpReselectRow, which count from 1. Setting a value makes the row
  // Modified as well as New, and only then does an update insert it. Columns not listed keep what
  // a new row starts with.
  std::int32_t NewRow(std::vector<std::pair<int, RPItemValue>> values) {
    const std::int32_t r = rpNewRowInitialValues(*table_, 0);
    for (auto& [c, v] : values) EXPECT_EQ(table_->primary->ModifyItem(r, c, std::move(v)), ItemAccess::Done);
    return r;
  }

  // Another user changes a row this table holds; an update of that row then reports it as changed.
  void ExpectTheirChangeReported(std::u16string_view change, std::int32_t row) {
    // Call it with no local change pending and with an updateWhere mode that compares the column
    // they change. Their commit comes after this table read the row, so the where clause still
    // carries the old value and finds nothing. The edit of the note only makes the row Modified,
    // so that there is a statement to send.
    auto other = Open();
    ASSERT_TRUE(other->ExecSql(change)) << Text(other->ErrorText());
    ASSERT_TRUE(other->Commit());
    table_->primary->ModifyItem(row, kNote, TextRef(u"once more"));
    EXPECT_EQ(Update(), -1);
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find("Row changed between retrieve and update."), std::string::npos) << failures_[0];
  }

  std::int32_t Update(bool keep = false) {
    // failures_ and sent_ start empty on each call, so a test can compare their sizes with the
    // number of statements or failures it expects from this update alone.
    failures_.clear();
    sent_.clear();
    RPUpdateHooks hooks;
    // The statement handed over is empty when the row failed before one could be built for it.
    // failedAt_ is overwritten by each failure and not cleared between updates, so it means
    // something only after an update that failed.
    hooks.failure = [&](std::int32_t, std::u16string_view message, std::u16string_view sql, BufferId buffer,
                        std::int32_t row) {
      failures_.push_back(Text(message));
      failedAt_ = {buffer, row, Text(sql)};
    };
    // Each statement is stored with its kind in front, such as "I:INSERT INTO public.item ...", so
    // a test can check the first character or the whole beginning. The answer 0 lets the statement
    // be sent.
    hooks.preview = [&](char16_t kind, std::u16string& sql, BufferId, std::int32_t) {
      sent_.push_back(std::string(1, static_cast<char>(kind)) + ":" + Text(sql));
      return 0;
    };
    // Reports the rows inserted, updated and deleted, in that order. It is called after a failed
    // update too, with zeros, so ends_.back() can be read in either case.
    hooks.end = [&](std::int32_t i, std::int32_t u, std::int32_t d) { ends_.push_back({i, u, d}); };
    // With Own the update commits or rolls back by itself, so Stored can look at the outcome right
    // after it.
    return rpUpdateTable(*table_, *db_, UpdateTransaction::Own, keep, hooks);
  }

  std::vector<std::tuple<int, int, int>> ends_;
  std::vector<std::string> failures_;
  std::tuple<BufferId, std::int32_t, std::string> failedAt_;  // the failing row's buffer, 1-based row, statement
  std::vector<std::string> sent_;
  // Not owned: the server is shared and outlives the fixture. It stays null for SQLite.
  const runtime::testing::PostgresServer* server_ = nullptr;
  std::unique_ptr<DbTransaction> db_;
  std::unique_ptr<RPTableRecord> table_;
};

// Values chosen to break a careless writer of SQL: quotes, backslashes, comment marks, a lone
// question mark that could be taken for a parameter, and characters beyond ASCII, one of them a
// surrogate pair. The numbers sit at the ends of their ranges: -999999999999.99 fills
// decimal(14,2), 5e-324 is the smallest positive double, and -0.1 - 0.2 is -0.30000000000000004,
// which needs 17 digits. An empty text and the number 0 must not turn into null, and columns left
// out of a row must stay null.
std::vector<std::vector<std::pair<int, RPItemValue>>> HostileRows() {
  return {
      {{kName, TextRef(u"O'Brien \\' --")},
       {kQty, INT32_MIN},
       {kPrice, DBL_MAX},
       {kAmount, Dec(u"-999999999999.99")},
       {kBorn, Stamp(1, 1, 1, runtime::kNoTime, 0, 0, 0)},
       {kStarts, Stamp(runtime::kNoDate + 1900, 1, 1, 23, 59, 59, 0)},
       {kSeen, Stamp(2024, 2, 29, 13, 5, 0, 120)},
       {kNote, TextRef(u"line\nbreak\t'); drop table item; --")}},
      {{kName, TextRef(u"")},
       {kQty, INT32_MAX},
       {kPrice, -0.1 - 0.2},
       {kAmount, Dec(u"0.01")},
       {kNote, TextRef(u"\\\\x\\'' /* \u00e9\u4e2d\U0001F600")}},
      {{kName, TextRef(u"?")}, {kQty, 0}, {kPrice, 5e-324}, {kNote, TextRef(u"' or 1=1 --")}},
      {{kName, TextRef(u"\\")}, {kPrice, -1.7976931348623157e308}, {kAmount, Dec(u"123456789012.34")}},
  };
}

TEST_P(UpdateDriver, HostileValuesOfEveryTypeInsertUpdateAndDeleteUnchanged) {
  auto rows = HostileRows();
  // NewRow takes its values by value, so the ones it moves into the buffer are copies and rows
  // stays whole for the update step below.
  for (auto& values : rows) NewRow(values);
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  EXPECT_EQ(ends_.back(), std::make_tuple(4, 0, 0));
  // Identity values were fetched into the rows and the statuses reset.
  auto stored = Stored();
  ASSERT_EQ(stored.size(), 4u);
  for (std::int32_t r = 0; r < 4; ++r) {
    // The row holds the identity that the database gave it, though the test set none. Without it
    // the updates and deletes further down could not find their rows.
    RPItemValue id;
    table_->primary->GetItem(r, kId, id);
    EXPECT_TRUE(SameItemValue(id, stored[static_cast<std::size_t>(r)][kId])) << r;
    EXPECT_EQ(table_->primary->Row(r)->header.status.Bits(), 0);
    // Starts at 2 because the id has just been compared. A column that the test left out has to be
    // null on both sides.
    for (int c = 2; c < kColumns; ++c) {
      RPItemValue mine;
      table_->primary->GetItem(r, c, mine);
      EXPECT_TRUE(SameItemValue(mine, stored[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]))
          << "row " << r << " column " << c;
    }
  }
  // Every value changed in place, found by the old values (where mode 1 compares every updatable column).
  table_->updateWhere = UpdateWhere::KeyAndUpdatable;
  // Gives each row the values of its mirror, so row 0 takes those of row 3: a name, a price and an
  // amount. Columns that the mirror does not list keep their old value, so row 0 still has qty
  // INT32_MIN. The old extremes go into the where clause and the new ones into the set clause.
  for (std::int32_t r = 0; r < 4; ++r) {
    auto& other = rows[static_cast<std::size_t>(3 - r)];
    for (auto& [c, v] : other) table_->primary->ModifyItem(r, c, v);
  }
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  // Four updates counted means that each old value, however extreme, compared equal to what the
  // database had stored. A value altered on the way in or out would have been reported as a
  // changed row.
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 4, 0));
  stored = Stored();
  for (std::int32_t r = 0; r < 4; ++r) {
    for (int c = 2; c < kColumns; ++c) {
      RPItemValue mine;
      table_->primary->GetItem(r, c, mine);
      EXPECT_TRUE(SameItemValue(mine, stored[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]))
          << "row " << r << " column " << c;
    }
  }
  // Deleted through the Deleted buffer, which the update empties.
  while (table_->primary->RowCount() > 0) ASSERT_EQ(rpRemoveRow(*table_, 1, 0), 0);
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 0, 4));
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(table_->deleted->RowCount(), 0);
}

TEST_P(UpdateDriver, WhereModesReportARowChangedElsewhereAndLoseNothing) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (name, qty, price) values ('a', 1, 0.1)"));
  ASSERT_TRUE(db_->Commit());
  // One round of the game between two users: they change one column, this table changes its own,
  // and the mode decides whether the clash is noticed.
  struct Case {
    UpdateWhere mode;
    const char16_t* theirs;  // what another connection changes first
    int mine;                // the column this table changes
    bool reported;
  };
  // Their change is the same in each round: qty goes up by one. The key alone does not notice it,
  // and all updatable columns do. KeyAndModified notices it only when this table changed qty as
  // well, since an unchanged qty is not compared then.
  const Case cases[] = {
      {UpdateWhere::KeyOnly, u"update item set qty = qty + 1", kName, false},
      {UpdateWhere::KeyAndUpdatable, u"update item set qty = qty + 1", kName, true},
      {UpdateWhere::KeyAndModified, u"update item set qty = qty + 1", kQty, true},
      {UpdateWhere::KeyAndModified, u"update item set qty = qty + 1", kName, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Also drops the edit that a refused update of the round before left pending, so each round
    // starts from the stored row.
    Retrieve(*table_, *db_);
    table_->updateWhere = c.mode;
    // Their commit has to fall between the retrieve above and the update below; at any other time
    // there would be no conflict to find.
    auto other = Open();
    ASSERT_TRUE(other->ExecSql(c.theirs));
    ASSERT_TRUE(other->Commit());
    // The round number makes the value new each time, "n0", "n1" and "n3" for the name and 102 for
    // qty, so a value left by an earlier round cannot pass for this one.
    const RPItemValue mine =
        c.mine == kName ? RPItemValue(TextRef(Utf8ToUtf16(fmt::format("n{}", n)))) : RPItemValue(std::int32_t{100 + n});
    table_->primary->ModifyItem(0, c.mine, mine);
    const auto result = Update();
    if (c.reported) {
      EXPECT_EQ(result, -1);
      ASSERT_EQ(failures_.size(), 1u);
      EXPECT_NE(failures_[0].find("Row changed between retrieve and update."), std::string::npos);
      // After a refusal the row keeps both its mark and its original value, so the same edit can
      // still be sent later.
      EXPECT_TRUE(table_->primary->Row(0)->header.status.Has(RowStatus::Modified));
      EXPECT_TRUE(table_->primary->HasOriginal(0, c.mine));
    } else {
      EXPECT_EQ(result, 0) << (failures_.empty() ? "" : failures_[0]);
    }
    // Mine is stored only when it was sent; theirs is kept either way (counted below).
    const auto stored = Stored();
    if (!c.reported) {
      EXPECT_TRUE(SameItemValue(stored[0][static_cast<std::size_t>(c.mine)], mine));
    }
    ++n;
  }
  // qty starts at 1 and goes up by one in each of the four rounds. The third round tried to store
  // 102 and was refused, so 1 + 4 = 5 remains.
  EXPECT_EQ(std::get<std::int32_t>(Stored()[0][kQty]), 5);  // four changes of theirs, none lost
  // Mode 2 compares the key and the changed column with its original value only.
  Retrieve(*table_, *db_);
  table_->updateWhere = UpdateWhere::KeyAndModified;
  // This is the double that 0.1 + 0.2 gives. Cut to 0.3 it would be a different double, and the
  // last update of this test, which compares the price, would not find the row.
  table_->primary->ModifyItem(0, kPrice, 0.30000000000000004);
  ASSERT_EQ(Update(), 0);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_NE(sent_[0].find("WHERE id = "), std::string::npos) << sent_[0];
  EXPECT_NE(sent_[0].find("price = "), std::string::npos) << sent_[0];
  // The name qty must be missing from the whole statement: it was not changed, so it is neither
  // set nor compared.
  EXPECT_EQ(sent_[0].find("qty"), std::string::npos) << sent_[0];
  // The double went as its shortest exact text, so mode 1 finds the row by it again.
  Retrieve(*table_, *db_);
  table_->updateWhere = UpdateWhere::KeyAndUpdatable;
  table_->primary->ModifyItem(0, kName, TextRef(u"found"));
  EXPECT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
}

// Runs the same key change in both ways on one row, whose id goes from 1 to 11 in place and from
// 11 to 21 by a delete and an insert.
TEST_P(UpdateDriver, KeyChangesInPlaceOrAsDeleteAndInsert) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (id, name) values (1, 'one')"));
  ASSERT_TRUE(db_->Commit());
  table_->columns[kId].flagsB.Clear(ColumnFlagB::Identity);  // an identity is never inserted
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace);
    Retrieve(*table_, *db_);
    table_->flags.Set(TableFlag::UpdateKeyInPlace, inPlace);
    RPItemValue id;
    table_->primary->GetItem(0, kId, id);
    const std::int32_t next = std::get<std::int32_t>(id) + 10;
    table_->primary->ModifyItem(0, kId, next);
    ASSERT_TRUE(table_->primary->Row(0)->header.status.Has(RowStatus::KeyChanged));
    ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
    // One changed row counts as one update in both ways, even where two statements are sent for
    // it.
    EXPECT_EQ(ends_.back(), std::make_tuple(0, 1, 0));
    ASSERT_EQ(sent_.size(), inPlace ? 1u : 2u);
    // The delete has to come before the insert, or the old and the new copy of the row would stand
    // side by side for a moment and clash on any other unique column.
    EXPECT_EQ(sent_[0][0], inPlace ? 'U' : 'D');
    if (!inPlace) {
      EXPECT_EQ(sent_[1][0], 'I');
    }
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(stored[0][kId]), next);
    // The name was not edited, yet it has to survive the delete: the insert must carry the row's
    // full set of values, not just the new key.
    EXPECT_EQ(Text(std::get<TextRef>(stored[0][kName]).View()), "one");
  }
}

// The buffer holds, in this order, a retrieved row with a new qty, a good new row, a new row
// without a name, and another good one. The third fails after the first two were written, so there
// is real work to roll back.
TEST_P(UpdateDriver, FailureInMidUpdateRollsBackAndKeepsStatuses) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (name, qty) values ('kept', 1)"));
  ASSERT_TRUE(db_->Commit());
  Retrieve(*table_, *db_);
  table_->primary->ModifyItem(0, kQty, std::int32_t{2});
  NewRow({{kName, TextRef(u"first")}});
  NewRow({{kQty, std::int32_t{3}}});  // name is NOT NULL: the database refuses this row
  NewRow({{kName, TextRef(u"never sent")}});
  const auto before = Stored();
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("No changes made to database."), std::string::npos);
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 0, 0));
  // The update stops at the first row that fails, so the statement for the row behind it must not
  // even be previewed.
  for (const auto& s : sent_) EXPECT_EQ(s.find("never sent"), std::string::npos);
  const auto after = Stored();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(std::get<std::int32_t>(after[0][kQty]), 1);
  for (std::int32_t r = 0; r < 4; ++r) {
    const auto& status = table_->primary->Row(r)->header.status;
    EXPECT_TRUE(status.Has(RowStatus::Modified)) << r;
    // The first two rows were written before the failure. The rollback undid that, so neither may
    // keep the Written mark.
    EXPECT_FALSE(status.Has(RowStatus::Written)) << r;
    // Only row 0 came from the database; rows 1 to 3 have to stay New, or a second try would
    // update rows that do not exist.
    EXPECT_EQ(status.Has(RowStatus::New), r > 0) << r;
  }
  RPItemValue id;
  table_->primary->GetItem(1, kId, id);
  EXPECT_TRUE(IsNullItem(id));  // the identity fetched for the first insert was put back
  // The original qty of 1 is still what the database holds, so it has to stay available for the
  // next try.
  EXPECT_TRUE(table_->primary->HasOriginal(0, kQty));
  // Mended, the same update goes through whole.
  table_->primary->ModifyItem(2, kName, TextRef(u"second"));
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  // The second try sends all four rows again: three inserts and the update of the retrieved one.
  // Had the failed try left any status changed, a count would be short.
  EXPECT_EQ(ends_.back(), std::make_tuple(3, 1, 0));
  EXPECT_EQ(Stored().size(), 4u);
}

TEST_P(UpdateDriver, HostTransactionIsNeitherCommittedNorRolledBack) {
  NewRow({{kName, TextRef(u"pending")}});
  // The row is now sent but uncommitted, and its status is reset, so the second update below sends
  // only its own row.
  ASSERT_EQ(rpUpdateTable(*table_, *db_, UpdateTransaction::Host), 0);
  EXPECT_TRUE(Stored().empty());  // not committed
  NewRow({{kQty, std::int32_t{1}}});
  // The missing name makes the database refuse this row. In PostgreSQL an error normally makes a
  // transaction unusable until a rollback, in full or to a savepoint, so the commit and the
  // surviving first row show that only the failed part was undone.
  EXPECT_EQ(rpUpdateTable(*table_, *db_, UpdateTransaction::Host), -1);
  ASSERT_TRUE(db_->Commit()) << Text(db_->ErrorText());  // the first row survives: nothing rolled back
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(Text(std::get<TextRef>(stored[0][kName]).View()), "pending");
}

TEST_P(UpdateDriver, FailingSetOfABatchFailsTheUpdate) {
  // An identity column keeps inserts out of a batch, so the mark is taken away and the ids are
  // given by hand. Where the backend does not bind, the rows go one by one and the outcome has to
  // be the same.
  table_->columns[kId].flagsB.Clear(ColumnFlagB::Identity);
  NewRow({{kId, std::int32_t{1}}, {kName, TextRef(u"a")}});
  NewRow({{kId, std::int32_t{2}}});  // name is NOT NULL
  NewRow({{kId, std::int32_t{3}}, {kName, TextRef(u"c")}});
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 0, 0));
  // The first and third rows are valid by themselves, but none may stay behind when the second
  // fails.
  EXPECT_TRUE(Stored().empty());
  for (std::int32_t r = 0; r < 3; ++r) {
    // Rows that went through in the batch must not look written either: all three have to be sent
    // again on a next try.
    EXPECT_TRUE(table_->primary->Row(r)->header.status.HasAll(RowStatus::New, RowStatus::Modified));
  }
}

// A row can fail when the database refuses its single statement, when it refuses one set of a
// batch, or before there is a statement at all. In each case the second of three rows is the bad
// one, so naming the first or the last row would show.
TEST_P(UpdateDriver, FailureReportNamesTheFailingRowAndOnlyItsStatement) {
  struct Case {
    const char* what;
    bool identity;  // an identity column keeps inserts out of a batch
    bool badHex;    // the second row's value cannot be written (else the database refuses the row)
    const char* sql;
  };
  const Case cases[] = {
      {"database refuses a row", true, false, "INSERT INTO item"},
      {"a batched set fails", false, false, "INSERT INTO item"},
      {"a value cannot be written", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One table serves all three cases, so rows and column flags left by the case before are
    // cleared first.
    rpResetRows(*table_);
    table_->columns[kId].flagsB.Clear(ColumnFlagB::Identity);
    if (c.identity) table_->columns[kId].flagsB.Set(ColumnFlagB::Identity);
    table_->columns[kNote].flagsA.Clear(ColumnFlagA::BinaryHex);
    if (c.badHex) table_->columns[kNote].flagsA.Set(ColumnFlagA::BinaryHex);
    NewRow({{kId, std::int32_t{1}}, {kName, TextRef(u"a")}});
    if (c.badHex) {
      // The text zz has no hex digits, so it cannot be turned into bytes for a BINARYHEX column.
      NewRow({{kId, std::int32_t{2}}, {kName, TextRef(u"b")}, {kNote, TextRef(u"zz")}});
    } else {
      NewRow({{kId, std::int32_t{2}}, {kQty, std::int32_t{3}}});  // name is NOT NULL
    }
    NewRow({{kId, std::int32_t{3}}, {kName, TextRef(u"c")}});
    ASSERT_EQ(Update(), -1);
    ASSERT_EQ(failures_.size(), 1u);
    // The reported row counts from 1: the bad row has index 1 in the buffer and is reported as 2.
    const auto& [buffer, row, sql] = failedAt_;
    EXPECT_EQ(buffer, BufferId::Primary);
    EXPECT_EQ(row, 2);
    // Compares only the beginning, because the rest depends on the backend. An empty expected text
    // would match anything here, which is why that case gets the extra check below.
    EXPECT_EQ(sql.substr(0, std::string(c.sql).size()), c.sql);
    if (*c.sql == '\0') {
      EXPECT_TRUE(sql.empty()) << sql;  // not the statement of the row before
    }
    EXPECT_TRUE(Stored().empty());
  }
  table_->columns[kNote].flagsA.Clear(ColumnFlagA::BinaryHex);
}

TEST_P(UpdateDriver, SeveralRowsHitIsKeyNotUniqueAndNothingChanges) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (name, qty) values ('twin', 1)"));
  ASSERT_TRUE(db_->ExecSql(u"insert into item (name, qty) values ('twin', 2)"));
  ASSERT_TRUE(db_->Commit());
  Retrieve(*table_, *db_);
  // The table's key is the name, which the database does not keep unique.
  table_->columns[kId].flagsB.Clear(ColumnFlagB::Key);
  // The mark and keyColumns change together, and the old key mark is gone, so the where clause
  // looks for the name 'twin' and hits two rows.
  table_->columns[kName].flagsB.Set(ColumnFlagB::Key);
  table_->keyColumns = {kName};
  table_->primary->ModifyItem(0, kNote, TextRef(u"x"));
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("Key is not unique."), std::string::npos) << failures_[0];
  // The statement had already changed both rows when the count gave it away, so the empty notes
  // show that it was rolled back.
  for (const auto& row : Stored()) EXPECT_TRUE(IsNullItem(row[kNote]));
}

TEST_P(UpdateDriver, ValueWriterFailsTheRowInsteadOfSendingAnotherValue) {
  // A text longer than its declared length is sent whole: the server refuses it, SQLite keeps it.
  const std::u16string longName(25, u'x');
  NewRow({{kName, TextRef(longName)}});
  const auto result = Update();
  if (GetParam().postgres) {
    // PostgreSQL enforces varchar(20) and refuses 25 characters; a silent cut to 20 would have
    // been stored without an error.
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Stored().empty());
  } else {
    ASSERT_EQ(result, 0);
    EXPECT_EQ(std::get<TextRef>(Stored()[0][kName]).View(), longName);
  }
  // Drops the row that PostgreSQL refused, which would otherwise be sent again with the next
  // update.
  rpResetRows(*table_);
  // A BINARYHEX text that is not hex fails its row.
  table_->columns[kNote].flagsA.Set(ColumnFlagA::BinaryHex);
  NewRow({{kName, TextRef(u"hex")}, {kNote, TextRef(u"zz")}});
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  // The row fails while its values are being written, before the preview hook gets to see a
  // statement.
  EXPECT_TRUE(sent_.empty());
  table_->columns[kNote].flagsA.Clear(ColumnFlagA::BinaryHex);
  // A COMPUTE argument that names no computed field fails its row rather than send some other value.
  rpResetRows(*table_);
  table_->insertMethod = std::make_unique<RPUpdateMethod>();
  table_->insertMethod->type = UpdateMethodType::Procedure;
  table_->insertMethod->procedure = u"add_item";
  RPUpdateArg argument;
  argument.kind = UpdateArgKind::Compute;
  argument.name = u"no_such_field";
  argument.parameter = u"total";
  table_->insertMethod->arguments.push_back(argument);
  NewRow({{kName, TextRef(u"proc")}});
  EXPECT_EQ(Update(), -1);
  EXPECT_EQ(Stored().size(), GetParam().postgres ? 0u : 1u);  // only the long name SQLite kept
  table_->insertMethod.reset();
}

// The procedure gets the row's key and the result of an expression. The expression has to be
// worked out on the deleted row, although that row is no longer in the Primary buffer.
TEST_P(UpdateDriver, ProcedureExpressionArgumentsAreEvaluatedOnTheRowBeingWritten) {
  if (!GetParam().postgres) GTEST_SKIP() << "SQLite has no procedures";
  ASSERT_TRUE(db_->ExecSql(u"insert into item (id, name, qty) values (1, 'a', 10), (2, 'b', 20)"));
  // The server is shared, so the table may be left from an earlier run; the function below is
  // created with "or replace" for the same reason.
  ASSERT_TRUE(db_->ExecSql(u"drop table if exists gone"));
  ASSERT_TRUE(db_->ExecSql(u"create table gone (id integer, doubled integer)"));
  ASSERT_TRUE(
      db_->ExecSql(u"create or replace function drop_item(inout k integer, d integer) as $$ "
                   u"delete from item where id = k; insert into gone values (k, d); select k $$ language sql"))
      << Text(db_->ErrorText());
  ASSERT_TRUE(db_->Commit());
  Retrieve(*table_, *db_);
  RPExprContext compile;
  // The expression names a column, so the context has to know the table's columns before qty can
  // be compiled.
  rpFillExprContext(compile, table_->columns);
  compile.currentText = u"qty * 2";
  AttrRef doubled = rpCompileExpression(compile, 175, false);
  ASSERT_TRUE(doubled);
  table_->deleteMethod = std::make_unique<RPUpdateMethod>();
  table_->deleteMethod->type = UpdateMethodType::Procedure;
  table_->deleteMethod->procedure = u"drop_item";
  RPUpdateArg key;
  key.kind = UpdateArgKind::Column;
  key.column = kId;
  // InOut matches the "inout k" of the function, which hands the key back as its result.
  key.direction = UpdateArgDirection::InOut;
  key.version = UpdateArgVersion::Original;
  RPUpdateArg expression;
  expression.kind = UpdateArgKind::Expression;
  expression.expression = doubled;
  // The arguments carry no parameter names, so their order has to be that of the function: k
  // first, then d.
  table_->deleteMethod->arguments = {key, expression};
  ASSERT_EQ(rpRemoveRow(*table_, 1, 0), 0);  // the Primary row 0 is now the row with qty 20
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  auto cursor = db_->OpenCursor();
  ASSERT_TRUE(cursor->Prepare(u"select id, doubled from gone"));
  ASSERT_TRUE(cursor->Execute());
  std::vector<DbValue> row;
  ASSERT_TRUE(cursor->Fetch(row));
  EXPECT_EQ(std::get<std::int64_t>(row[0]), 1);
  // The removed row had qty 10, so the expression gives 10 * 2 = 20. Worked out on the row that
  // now stands first in Primary, with qty 20, it would give 40.
  EXPECT_EQ(std::get<std::int64_t>(row[1]), 20);
  table_->deleteMethod.reset();
}

// Tries three versions on one pending edit: a malformed one, an outdated one and the current one.
// Only the last may write.
TEST_P(UpdateDriver, TimestampGuardsTheRowAndIsReplacedAfterAnUpdate) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (name, note) values ('ts', '2024-01-02 03:04:05')"));
  ASSERT_TRUE(db_->Commit());
  table_->columns[kNote].type = ColumnType::Timestamp;  // the row version lives in "note"
  table_->columns[kNote].dbName = u"item.note";
  Retrieve(*table_, *db_);
  // A timestamp's text enters the statement as one literal: a hostile one finds no row and changes nothing.
  table_->primary->PutItem(0, kNote, TextRef(u"1' or '1'='1"));
  table_->primary->ModifyItem(0, kName, TextRef(u"changed"));
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(sent_.size(), 1u);
  // The quotes inside the text are doubled, so 1' or '1'='1 stays one literal and does not become
  // a condition that is true for each row. The statement shows it this way on backends that bind
  // values as well. PostgreSQL gets the E form of a literal.
  EXPECT_NE(sent_[0].find("note = " + std::string(GetParam().postgres ? "E" : "") + "'1'' or ''1''=''1' "),
            std::string::npos)
      << sent_[0];
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Text(std::get<TextRef>(Stored()[0][kName]).View()), "ts");
  // Another connection moved the version on: reported, their row kept.
  table_->primary->PutItem(0, kNote, TextRef(u"2024-01-02 03:04:05"));
  {
    auto other = Open();
    ASSERT_TRUE(other->ExecSql(u"update item set note = '2025-06-07 08:09:10'"));
    ASSERT_TRUE(other->Commit());
  }
  // No new edit is needed: the failed update left the row Modified, so the name "changed" is still
  // waiting to be written.
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("Row changed between retrieve and update."), std::string::npos);
  // With the current version the update goes through and the version is read back into a new item.
  table_->primary->PutItem(0, kNote, TextRef(u"2025-06-07 08:09:10"));
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  RPItemValue version;
  table_->primary->GetItem(0, kNote, version);
  // Nothing in the database alters note on an update, so the version read back is the text that
  // was there before.
  EXPECT_EQ(Text(std::get<TextRef>(version).View()), "2025-06-07 08:09:10");
}

// Works on a record of its own, since the key has to be a double here. Reselecting throws away
// local edits and takes the stored values, so the row must be looked up by the key it was read
// with, not by the edited one.
TEST_P(UpdateDriver, ReselectFindsTheRowByItsOriginalKey) {
  ASSERT_TRUE(db_->ExecSql(u"drop table if exists priced"));
  ASSERT_TRUE(db_->ExecSql(GetParam().postgres
                               ? u"create table priced (k double precision primary key, s text, v integer)"
                               : u"create table priced (k double primary key, s text, v integer)"));
  ASSERT_TRUE(db_->ExecSql(u"insert into priced values (1.5, 'it''s \\', 7)"));
  ASSERT_TRUE(db_->Commit());
  RPTableRecord table;
  table.columns.resize(4);
  table.columns[0].type = ColumnType::Row;
  const std::pair<const char16_t*, ColumnType> columns[] = {
      {u"k", ColumnType::Number}, {u"s", ColumnType::Char}, {u"v", ColumnType::Long}};
  for (int c = 1; c < 4; ++c) {
    table.columns[static_cast<std::size_t>(c)].name = columns[c - 1].first;
    table.columns[static_cast<std::size_t>(c)].dbName = columns[c - 1].first;
    table.columns[static_cast<std::size_t>(c)].type = columns[c - 1].second;
    table.columns[static_cast<std::size_t>(c)].flagsB.Set(ColumnFlagB::Updatable);
  }
  table.columns[1].flagsB.Set(ColumnFlagB::Key);
  table.keyColumns = {1};
  table.updateTable = u"priced";
  table.sourceKind = SourceKind::Sql;
  rpMakeBuffers(table);
  const std::int32_t r = table.primary->AppendNewRow();
  table.primary->PutItem(r, 1, 1.5);
  table.primary->PutItem(r, 2, TextRef(u"stale"));
  table.primary->Row(r)->header.status.AssignBits(0);
  table.primary->ModifyItem(r, 1, 99.0);  // looked up by the original 1.5
  table.primary->ModifyItem(r, 3, std::int32_t{0});
  std::u16string why;
  // The row number counts from 1, and 1 is the answer for success. A lookup by the edited key 99.0
  // would find nothing.
  ASSERT_EQ(rpReselectRow(table, *db_, 1, &why), 1) << Text(why);
  RPItemValue s, v;
  table.primary->GetItem(r, 2, s);
  table.primary->GetItem(r, 3, v);
  EXPECT_EQ(Text(std::get<TextRef>(s).View()), "it's \\");
  // The stored 7 replaces the local 0, just as the stored text replaced "stale".
  EXPECT_EQ(std::get<std::int32_t>(v), 7);
  // With the stored values in place there is nothing left to write, so the status is zero and no
  // originals remain.
  EXPECT_EQ(table.primary->Row(r)->header.status.Bits(), 0);
  EXPECT_FALSE(table.primary->HasOriginals(r));
  // The table has one row, so row 2 does not exist and the call answers -1.
  EXPECT_EQ(rpReselectRow(table, *db_, 2), -1);
  // A new row stays new; a row gone from the database is reported as such.
  const std::int32_t fresh = table.primary->AppendNewRow();
  table.primary->PutItem(fresh, 1, 1.5);
  table.primary->Row(fresh)->header.status.Set(RowStatus::New);
  table.primary->ModifyItem(fresh, 3, std::int32_t{1});
  ASSERT_TRUE(table.primary->Row(fresh)->header.status.Has(RowStatus::New));
  ASSERT_EQ(rpReselectRow(table, *db_, fresh + 1, &why), 1) << Text(why);
  EXPECT_TRUE(table.primary->Row(fresh)->header.status.Has(RowStatus::New));
  EXPECT_FALSE(table.primary->Row(fresh)->header.status.Has(RowStatus::Modified));
  ASSERT_TRUE(db_->ExecSql(u"delete from priced"));
  ASSERT_TRUE(db_->Commit());
  // The same row was found earlier in this test; now the lookup finds no row, and the call says so
  // instead of leaving old values unremarked.
  EXPECT_EQ(rpReselectRow(table, *db_, 1, &why), -1);
  EXPECT_EQ(Text(why), "Select Error: Row changed between retrieve and reselect.");
  rpResetRows(table);
}

TEST_P(UpdateDriver, ProcedureUpdatesStoreTheirOutputsNullIncluded) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (id, name) values (1, 'p')"));
  ASSERT_TRUE(db_->Commit());
  Retrieve(*table_, *db_);
  table_->updateMethod = std::make_unique<RPUpdateMethod>();
  table_->updateMethod->type = UpdateMethodType::Procedure;
  table_->updateMethod->procedure = u"set_note";
  // Both arguments are InOut, so what the procedure returns for id and note goes back into the
  // row.
  for (const int column : {kId, kNote}) {
    RPUpdateArg argument;
    argument.kind = UpdateArgKind::Column;
    argument.column = static_cast<std::int16_t>(column);
    argument.direction = UpdateArgDirection::InOut;
    argument.parameter = table_->columns[static_cast<std::size_t>(column)].name;
    table_->updateMethod->arguments.push_back(argument);
  }
  table_->primary->ModifyItem(0, kNote, TextRef(u"clear"));
  if (!GetParam().postgres) {
    EXPECT_EQ(Update(), -1);  // SQLite has no procedures: the row fails, nothing is sent as SQL instead
    EXPECT_TRUE(IsNullItem(Stored()[0][kNote]));
    return;
  }
  // The function stores the text it is given but returns something else: null for 'clear',
  // otherwise the text with an exclamation mark. That lets the test tell the output placed in the
  // buffer from the value kept in the database.
  ASSERT_TRUE(db_->ExecSql(
      u"create or replace function set_note(inout k integer, inout n text) as $$ "
      u"update item set note = n where id = k; select k, case when n = 'clear' then null else n || '!' end $$ "
      u"language sql"))
      << Text(db_->ErrorText());
  ASSERT_TRUE(db_->Commit());
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  RPItemValue note;
  table_->primary->GetItem(0, kNote, note);
  // The database keeps 'clear' while the buffer ends up null. If null outputs were passed over,
  // the buffer would still hold 'clear' and look as if all were well.
  EXPECT_TRUE(IsNullItem(note)) << "a null output stores null";
  EXPECT_EQ(Text(std::get<TextRef>(Stored()[0][kNote]).View()), "clear");
  EXPECT_EQ(sent_, std::vector<std::string>{"U:execute set_note "});  // previewed as the update it stands for

  // Answers to the preview: 1 stops the update, 2 skips the call, any other answer lets the call go ahead.
  for (const int answer : {1, 2, 3}) {
    // A new text in each round makes the row Modified again, also after the skipped call, which
    // counts as written.
    table_->primary->ModifyItem(0, kNote, TextRef(answer == 1 ? u"n1" : answer == 2 ? u"n2" : u"n3"));
    RPUpdateHooks hooks;
    hooks.preview = [&](char16_t, std::u16string&, BufferId, std::int32_t) { return answer; };
    EXPECT_EQ(rpUpdateTable(*table_, *db_, UpdateTransaction::Own, false, hooks), answer == 1 ? -1 : 0) << answer;
  }
  // Only the third round reached the procedure, and what it stored is the text passed in, without
  // the mark added to the output.
  EXPECT_EQ(Text(std::get<TextRef>(Stored()[0][kNote]).View()), "n3");
}

TEST_P(UpdateDriver, FilterRowsAreWrittenAndASkippedStatementCountsAsWritten) {
  ASSERT_TRUE(db_->ExecSql(u"insert into item (name) values ('hidden')"));
  ASSERT_TRUE(db_->Commit());
  Retrieve(*table_, *db_);
  // The row moves to the Filter buffer, as a filter hides it.
  RPRowRecord* row = table_->primary->Row(0);
  // The pointer was taken first, because the slot is emptied here and the count corrected by hand
  // before the Filter buffer takes the row. The row must stand in one buffer at a time, or it
  // would be written twice.
  table_->primary->RemoveSlot(0);
  table_->primary->SetRowCount(0);
  table_->filter->AppendRow(row);
  table_->filter->ModifyItem(0, kQty, std::int32_t{9});
  NewRow({{kName, TextRef(u"skipped")}});
  RPUpdateHooks hooks;
  std::vector<std::pair<char16_t, BufferId>> seen;
  hooks.preview = [&](char16_t kind, std::u16string&, BufferId buffer, std::int32_t) {
    seen.push_back({kind, buffer});
    // Skips the insert and lets the update go, so that one run shows both.
    return kind == u'I' ? 2 : 0;
  };
  RPUpdateCounts counts;
  ASSERT_EQ(rpUpdateTable(*table_, *db_, UpdateTransaction::Own, false, hooks, &counts), 0);
  ASSERT_EQ(seen.size(), 2u);
  // The Primary buffer is written before the Filter buffer.
  EXPECT_EQ(seen[0], std::make_pair(u'I', BufferId::Primary));
  EXPECT_EQ(seen[1], std::make_pair(u'U', BufferId::Filter));
  // The skipped insert is counted as if it had been sent: whoever answers 2 takes over the writing
  // of that row.
  EXPECT_EQ(counts.inserted, 1);
  EXPECT_EQ(counts.updated, 1);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);  // the skipped insert was not sent
  EXPECT_EQ(std::get<std::int32_t>(stored[0][kQty]), 9);
}

TEST_P(UpdateDriver, TableWithoutUpdateTableIsNotUpdatable) {
  table_->updateTable.clear();
  NewRow({{kName, TextRef(u"x")}});
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0], "Recordpane does not have UPDATE capability.");
  table_->updateTable = u"item";
  rpResetRows(*table_);
}

// SQLite keeps these values as the text that was written, so '08:05:09.5' and a date joined to its
// time by "T" stay in that form. The where clause has to match the moment, not the spelling, or
// rows nobody touched would be reported as changed.
TEST_P(UpdateDriver, DatesAndTimesThatAnotherProgramWroteInItsOwnFormKeepTheRowUpdatable) {
  // Forms that other programs write: a short fraction, milliseconds, the ISO "T" between date and time.
  auto other = Open();
  ASSERT_TRUE(
      other->ExecSql(u"insert into item (name, born, starts, seen) values ('short', '2024-01-31', "
                     u"'13:05:07.5', '2024-01-31 08:05:09.5'), ('iso', '2024-02-29', '23:59:59', "
                     u"'2024-02-29T23:59:59.250')"))
      << Text(other->ErrorText());
  ASSERT_TRUE(other->Commit());
  Retrieve(*table_, *db_);
  ASSERT_EQ(table_->primary->RowCount(), 2);
  // Puts born, starts and seen into the where clause; with the key alone the forms would not be
  // tested.
  table_->updateWhere = UpdateWhere::KeyAndUpdatable;
  for (std::int32_t r = 0; r < 2; ++r) table_->primary->ModifyItem(r, kNote, TextRef(u"seen again"));
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 2, 0));
  // A moment that another user changed is still a changed row.
  ExpectTheirChangeReported(u"update item set seen = '2024-01-31 08:05:10.5' where name = 'short'", 0);
}

TEST_P(UpdateDriver, ANumberColumnOverADecimalColumnKeepsTheRowUpdatable) {
  // Prices that a double cannot hold exactly, read from a decimal column into a number column.
  auto other = Open();
  ASSERT_TRUE(
      other->ExecSql(u"insert into item (name, amount) values ('tea', 3.40), ('dime', 0.10), "
                     u"('big', 123456789012.57)"))
      << Text(other->ErrorText());
  ASSERT_TRUE(other->Commit());
  // Changed before the retrieve, so that the amounts are read as doubles. The database column
  // stays decimal, and 3.40 read as a double is only close to 3.40, so the comparison has to
  // bridge the two types.
  table_->columns[kAmount].type = ColumnType::Number;
  table_->columns[kAmount].decimals = 0;
  Retrieve(*table_, *db_);
  ASSERT_EQ(table_->primary->RowCount(), 3);
  table_->updateWhere = UpdateWhere::KeyAndUpdatable;
  for (std::int32_t r = 0; r < 3; ++r) table_->primary->ModifyItem(r, kNote, TextRef(u"priced"));
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 3, 0));
  // A price that another user changed is still a changed row.
  ExpectTheirChangeReported(u"update item set amount = 3.41 where name = 'tea'", 0);
}

TEST_P(UpdateDriver, UpdateTableNamingItsOwnerIsQuotedPartByPart) {
  table_->updateTable = GetParam().postgres ? u"public.item" : u"main.item";
  NewRow({{kName, TextRef(u"owned")}});
  ASSERT_EQ(Update(), 0) << (failures_.empty() ? "" : failures_[0]);
  ASSERT_EQ(sent_.size(), 1u);
  // Each part is a plain lower-case name and needs no quotes. Quoting the whole as one name would
  // ask for a table whose name contains a dot.
  EXPECT_TRUE(sent_[0].starts_with(GetParam().postgres ? "I:INSERT INTO public.item " : "I:INSERT INTO main.item "))
      << sent_[0];
  EXPECT_EQ(Stored().size(), 1u);
}

// A table of the music store with a mixed-case name: an identity key, a REAL, a decimal(2) over a column that the
// database may keep as a binary floating value, a row version written with milliseconds (a text on SQLite, a
// timestamp on PostgreSQL), and a plain blob.
class TrackTable : public UpdateDriver {
 protected:
  enum TrackCol { kTrackId = 1, kTrackName, kRatio, kUnitPrice, kVersion, kCover, kTrackColumns };
  // Selects null in the place of the version, which keeps the value at index c - 1 in line with
  // column c without loading a version.
  static constexpr const char16_t* kTrackSelect =
      u"select \"TrackId\", \"Name\", \"Ratio\", \"UnitPrice\", null, \"Cover\" from \"Track\" order by 1";

  void SetUp() override {
    UpdateDriver::SetUp();
    // A skip in the base leaves only the base's SetUp. db_ is still null then, and going on would
    // use it.
    if (IsSkipped()) return;
    const bool pg = GetParam().postgres;
    ASSERT_TRUE(db_->ExecSql(u"drop table if exists \"Track\""));
    ASSERT_TRUE(db_->ExecSql(
        pg ? u"create table \"Track\" (\"TrackId\" serial primary key, \"Name\" varchar(40), \"Ratio\" real, "
             u"\"UnitPrice\" double precision, \"Version\" timestamp(3) default clock_timestamp(), "
             u"\"Cover\" bytea)"
           : u"create table \"Track\" (\"TrackId\" integer primary key autoincrement, \"Name\" varchar(40), "
             u"\"Ratio\" real, \"UnitPrice\" numeric(8,2), \"Version\" text default "
             u"(strftime('%Y-%m-%d %H:%M:%f', 'now')), \"Cover\" blob)"))
        << Text(db_->ErrorText());
    ASSERT_TRUE(db_->Commit());
    track_ = std::make_unique<RPTableRecord>();
    const std::tuple<const char16_t*, const char16_t*, ColumnType> columns[] = {
        {u"trackid", u"Track.TrackId", ColumnType::Long}, {u"name", u"Track.Name", ColumnType::Char},
        {u"ratio", u"Track.Ratio", ColumnType::Real},     {u"unitprice", u"Track.UnitPrice", ColumnType::Decimal},
        {u"version", u"Track.Version", ColumnType::Char}, {u"cover", u"Track.Cover", ColumnType::Blob}};
    track_->columns.resize(kTrackColumns);
    track_->columns[0].type = ColumnType::Row;
    for (int c = 1; c < kTrackColumns; ++c) {
      RPColumnDef& def = track_->columns[static_cast<std::size_t>(c)];
      std::tie(def.name, def.dbName, def.type) = columns[c - 1];
      def.decimals = c == kUnitPrice ? 2 : 0;
      // The version belongs to the database, so an update neither sets it nor compares it as an
      // ordinary column.
      if (c != kVersion) def.flagsB.Set(ColumnFlagB::Updatable);
    }
    track_->columns[kTrackId].flagsB.Set(ColumnFlagB::Key);
    track_->columns[kTrackId].flagsB.Set(ColumnFlagB::Identity);
    track_->keyColumns = {kTrackId};
    track_->updateTable = u"Track";
    track_->sourceKind = SourceKind::Sql;
    rpMakeBuffers(*track_);
    // From here on NewRow and Update work on the tracks, and track_ holds the item record.
    // Retrieve and Stored still select from item and are of no use for tracks.
    std::swap(table_, track_);  // Update() writes table_
  }

  // Does for tracks what Retrieve does for items, with one more step for decimals.
  void RetrieveTracks() {
    rpResetRows(*table_);
    ASSERT_TRUE(db_->Prepare(kTrackSelect)) << Text(db_->ErrorText());
    ASSERT_TRUE(db_->Execute()) << Text(db_->ErrorText());
    std::vector<DbValue> row;
    while (db_->Fetch(row)) {
      const std::int32_t r = table_->primary->AppendNewRow();
      for (int c = 1; c < kTrackColumns; ++c) {
        auto item = rpDbValueToItem(row[static_cast<std::size_t>(c - 1)], table_->columns[static_cast<std::size_t>(c)]);
        ASSERT_TRUE(item) << "column " << c;
        // A decimal item holds its column's places, as a retrieve reads it.
        const RPColumnDef& def = table_->columns[static_cast<std::size_t>(c)];
        // Finds nothing to round in a null item or in a column of another type, and leaves those
        // as they are.
        if (auto* decimal = std::get_if<Decimal>(&*item); decimal != nullptr && def.type == ColumnType::Decimal) {
          Decimal rounded;
          // A price kept as 3.9600000000000004 becomes 3.96 here, the value that the row then
          // shows and compares with.
          runtime::shDecRound(rounded, *decimal, def.decimals);
          *decimal = rounded;
        }
        table_->primary->PutItem(r, c, std::move(*item));
      }
      table_->primary->Row(r)->header.status.AssignBits(0);
    }
    db_->Reset();
    db_->Commit();
  }

  // Plays another user: runs one statement on a separate connection and commits it. Its fatal
  // assertions leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void Theirs(std::u16string_view sql) {
    auto other = Open();
    ASSERT_TRUE(other->ExecSql(sql)) << Text(other->ErrorText());
    ASSERT_TRUE(other->Commit());
  }

  std::string FirstFailure() const { return failures_.empty() ? "" : failures_[0]; }

  std::unique_ptr<RPTableRecord> track_;
};

TEST_P(TrackTable, MixedCaseNamesAreQuotedOnceAsTheDatabaseNeedsThem) {
  const bool pg = GetParam().postgres;
  // The name is given once bare and once already quoted. The second must not be quoted again, and
  // both must reach the same table.
  for (const char16_t* name : {u"Track", u"\"Track\""}) {
    SCOPED_TRACE(Text(name));
    table_->updateTable = name;
    const std::int32_t r = NewRow({{kTrackName, TextRef(u"Balls to the Wall")}});
    ASSERT_EQ(Update(), 0) << FirstFailure();
    ASSERT_EQ(sent_.size(), 1u);
    // PostgreSQL folds a name that is not quoted to lower case; SQLite takes it as it stands.
    const std::string table = pg || name[0] == u'"' ? "\"Track\"" : "Track";
    // Column names come from the definition without quotes, so SQLite gets them bare even in the
    // round where the table name was quoted.
    const std::string column = pg ? "\"Name\"" : "Name";
    EXPECT_TRUE(sent_[0].starts_with("I:INSERT INTO " + table + " ( " + column)) << sent_[0];
    // The identity value came back for the mixed-case table and column, so the row is found again.
    RPItemValue id;
    table_->primary->GetItem(r, kTrackId, id);
    ASSERT_FALSE(IsNullItem(id));
    table_->primary->ModifyItem(r, kTrackName, TextRef(u"Fast as a Shark"));
    ASSERT_EQ(Update(), 0) << FirstFailure();
    // The where clause uses the identity that was fetched after the insert, so this update also
    // proves that the fetch read the right table and column.
    EXPECT_TRUE(sent_[0].starts_with("U:UPDATE " + table + " SET " + column + " = ")) << sent_[0];
    ASSERT_EQ(rpRemoveRow(*table_, r + 1, 0), 0);
    ASSERT_EQ(Update(), 0) << FirstFailure();
    EXPECT_EQ(ends_.back(), std::make_tuple(0, 0, 1));
  }
}

TEST_P(TrackTable, ValuesReadBackAsTheyWereWrittenKeepTheRowUpdatable) {
  ASSERT_NO_FATAL_FAILURE(
      Theirs(u"insert into \"Track\" (\"Name\", \"Ratio\", \"UnitPrice\") values ('a', 0.1, 3.6), ('b', 0.3, 2)"));
  // The price of the first becomes 3.9600000000000004 where the column keeps a binary floating value.
  ASSERT_NO_FATAL_FAILURE(Theirs(u"update \"Track\" set \"UnitPrice\" = \"UnitPrice\" * 1.1"));
  RetrieveTracks();
  ASSERT_EQ(table_->primary->RowCount(), 2);
  // The price is shown at the two places of its column, whatever tail the stored floating value
  // has.
  EXPECT_EQ(Text(runtime::shDecToText(std::get<Decimal>([&] {
              RPItemValue v;
              table_->primary->GetItem(0, kUnitPrice, v);
              return v;
            }()))),
            "3.96");
  // Every updatable column in the where clause: the real as the real it is, the price at its places.
  table_->updateWhere = UpdateWhere::KeyAndUpdatable;
  // The where clause now holds the ratio 0.1 as well. Kept as a four-byte real and widened to a
  // double it is about 0.10000000149, so comparing it with a plain 0.1 could miss a row that
  // nobody changed.
  table_->primary->ModifyItem(0, kTrackName, TextRef(u"a2"));
  table_->primary->ModifyItem(1, kTrackName, TextRef(u"b2"));
  ASSERT_EQ(Update(), 0) << FirstFailure();
  EXPECT_EQ(ends_.back(), std::make_tuple(0, 2, 0));
  // Again after the update, from the values the rows hold now.
  table_->primary->ModifyItem(0, kRatio, 0.25f);
  // This update finds the row by its old ratio and the next one by 0.25, so the values to compare
  // with have to move on after each write.
  ASSERT_EQ(Update(), 0) << FirstFailure();
  table_->primary->ModifyItem(0, kTrackName, TextRef(u"a3"));
  ASSERT_EQ(Update(), 0) << FirstFailure();
  // A price that another user changed is still a changed row.
  ASSERT_NO_FATAL_FAILURE(Theirs(u"update \"Track\" set \"UnitPrice\" = 4.5 where \"Name\" = 'a3'"));
  table_->primary->ModifyItem(0, kTrackName, TextRef(u"a4"));
  EXPECT_EQ(Update(), -1);
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("Row changed between retrieve and update."), std::string::npos) << failures_[0];
}

TEST_P(TrackTable, DecimalTheColumnWouldRoundIsRefusedBeforeSending) {
  const std::int32_t r = NewRow({{kTrackName, TextRef(u"x")}, {kUnitPrice, Dec(u"12345678901234.5678")}});
  // Four places suit the value's own fraction. What is refused is its length: 18 significant
  // digits, where the smaller price below has 15.
  table_->columns[kUnitPrice].decimals = 4;
  EXPECT_EQ(Update(), -1);
  EXPECT_TRUE(sent_.empty());
  ASSERT_EQ(failures_.size(), 1u);
  // The message has to name both the value and the column, so that the user can find what to
  // shorten.
  EXPECT_NE(failures_[0].find("12345678901234.5678"), std::string::npos) << failures_[0];
  EXPECT_NE(failures_[0].find("unitprice"), std::string::npos) << failures_[0];
  // Fifteen significant digits are kept, and so sent.
  table_->primary->ModifyItem(r, kUnitPrice, Dec(u"1234567890123.45"));
  ASSERT_EQ(Update(), 0) << FirstFailure();
  RetrieveTracks();
  RPItemValue price;
  table_->primary->GetItem(0, kUnitPrice, price);
  // The column has four places by now, so the price is read back padded with two zeros.
  EXPECT_EQ(Text(runtime::shDecToText(std::get<Decimal>(price))), "1234567890123.4500");
}

TEST_P(TrackTable, InsertedRowTakesTheDatabasesIdentityAndVersionAndUpdatesAgain) {
  // The row version is written by the database with milliseconds; the update guards the row with it.
  table_->columns[kVersion].type = ColumnType::Timestamp;
  table_->columns[kVersion].flagsB.Clear(ColumnFlagB::Updatable);
  const std::int32_t r = NewRow({{kTrackId, std::int32_t{77}}, {kTrackName, TextRef(u"new")}});
  ASSERT_EQ(Update(), 0) << FirstFailure();
  RPItemValue id;
  table_->primary->GetItem(r, kTrackId, id);
  auto other = Open();
  ASSERT_TRUE(other->Prepare(u"select \"TrackId\", \"Version\" from \"Track\""));
  ASSERT_TRUE(other->Execute());
  std::vector<DbValue> stored;
  ASSERT_TRUE(other->Fetch(stored));
  // Ends the read on the second connection, which could otherwise stand in the way of the updates
  // that follow.
  other->Reset();
  other->Commit();
  EXPECT_EQ(std::get<std::int32_t>(id), std::get<std::int64_t>(stored[0]));  // not the 77 the user gave
  // The table is new and its numbering starts low, so 77 could only come from the value the user
  // typed.
  EXPECT_NE(std::get<std::int32_t>(id), 77);
  // The first round is guarded by the version fetched after the insert and the second by the one
  // read back after the first update. A version that lost its milliseconds on the way would match
  // no row.
  for (const char16_t* name : {u"once", u"twice"}) {
    table_->primary->ModifyItem(r, kTrackName, TextRef(name));
    ASSERT_EQ(Update(), 0) << FirstFailure();
  }
}

TEST_P(TrackTable, PlainBlobColumnsStayOutOfTheStatementsTableBlobColumnsWait) {
  table_->blobColumns = 1;  // as the definition's compile counts the cover
  const std::int32_t r = NewRow({{kTrackName, TextRef(u"with cover")}});
  ASSERT_EQ(Update(), 0) << FirstFailure();
  table_->primary->ModifyItem(r, kTrackName, TextRef(u"renamed"));
  ASSERT_EQ(Update(), 0) << FirstFailure();
  for (const std::string& sql : sent_) EXPECT_EQ(sql.find("Cover"), std::string::npos) << sql;
  // A column shown by a table-blob object is written after its row, and only when its document changed: here
  // the row alone is sent.
  RPObjectRecord blob;
  blob.kind = ObjectKind::TableBlob;
  // The column now points to the local object above, which makes the cover a table-blob column.
  table_->columns[kCover].columnObject = &blob;
  table_->primary->ModifyItem(r, kTrackName, TextRef(u"again"));
  sent_.clear();
  EXPECT_EQ(Update(), 0) << FirstFailure();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].find("Cover"), std::string::npos) << sent_[0];
  // No document was changed, so no blob is left to write and the row counts as fully written.
  EXPECT_FALSE(table_->primary->Row(r)->header.status.Has(RowStatus::Modified));
  // The column holds a plain pointer to an object on this stack, and table_ lives on until the
  // fixture is gone, so the pointer is taken back first.
  table_->columns[kCover].columnObject = nullptr;
}

TEST_P(TrackTable, StatusResetKeepsAnUntouchedNewRowNew) {
  const std::int32_t typed = NewRow({{kTrackName, TextRef(u"typed")}});
  // Starts a row and sets nothing, so it is New but not Modified, and an update passes it over.
  const std::int32_t untouched = rpNewRowInitialValues(*table_, 0);
  ASSERT_FALSE(table_->primary->Row(untouched)->header.status.Has(RowStatus::Modified));
  ASSERT_EQ(Update(), 0) << FirstFailure();
  EXPECT_EQ(ends_.back(), std::make_tuple(1, 0, 0));
  EXPECT_EQ(table_->primary->Row(typed)->header.status.Bits(), 0);
  EXPECT_TRUE(table_->primary->Row(untouched)->header.status.Has(RowStatus::New));
  // Typed into later, it is inserted, not updated as a row that was never written.
  table_->primary->ModifyItem(untouched, kTrackName, TextRef(u"later"));
  ASSERT_EQ(Update(), 0) << FirstFailure();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_TRUE(sent_[0].starts_with("I:")) << sent_[0];
  EXPECT_EQ(ends_.back(), std::make_tuple(1, 0, 0));
}

// These are the same three setups as for UpdateDriver below. The tests of the base fixture are not
// run again for this one: a suite runs only the tests written under its own name.
INSTANTIATE_TEST_SUITE_P(Drivers, TrackTable,
                         ::testing::Values(Backend{"Sqlite", false, true}, Backend{"PostgresBatched", true, true},
                                           Backend{"PostgresLiterals", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs each test three times, once for each setup, under names that end in /Sqlite,
// /PostgresBatched or /PostgresLiterals. The last two differ only in whether values are bound, so
// a test that fails in just one of them points at how values are sent.
INSTANTIATE_TEST_SUITE_P(Drivers, UpdateDriver,
                         ::testing::Values(Backend{"Sqlite", false, true}, Backend{"PostgresBatched", true, true},
                                           Backend{"PostgresLiterals", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rp
