// A long SQLite result is read ahead, a block of rows at a time, while the rows of earlier blocks are taken. Every
// value must come out as the database keeps it, across blocks whose buffers are reused, while the same connection
// does other work, and a failure in the middle comes after the rows before it.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/db/db_transaction.h"
#include "runtime/files/text_encoding.h"
#include "support/db_value_shown.h"

namespace rp::runtime {
namespace {

// Many more blocks than are read ahead, so that later blocks come in the buffers that earlier ones gave back.
constexpr int kRows = 20000;

class SqliteReadAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = DbTransaction::Open(Utf8ToUtf16(Path()));
    ASSERT_TRUE(db_->Connected()) << Utf16ToUtf8(db_->ErrorText());
    ASSERT_TRUE(
        db_->ExecSql(u"create table sale (id integer primary key, k bigint, name varchar(20), note text, "
                     u"amount decimal(12,2), price double, born date, data blob)"))
        << Utf16ToUtf8(db_->ErrorText());
    ASSERT_TRUE(db_->ExecSql(Utf8ToUtf16(fmt::format(
        "insert into sale with recursive s(g) as (select 1 union all select g + 1 from s where g < {}) "
        "select g, 9223372036854775807 - g, "
        "case g % 5 when 0 then null when 1 then '' else '\u00c4' || g || '\u4e2d\U0001F600' end, "
        "case when g % 1000 = 0 then replace(hex(zeroblob(1500)), '0', '\u00e9') when g % 3 = 0 then null "
        "else 'n' || g end, "
        "case when g % 7 = 0 then null else (g - 10000) / 100.0 end, g / 7.0, "
        "date('2000-01-01', '+' || (g % 28) || ' days'), case when g % 9 = 0 then zeroblob(g % 50) end from s",
        kRows))))
        << Utf16ToUtf8(db_->ErrorText());
    ASSERT_TRUE(db_->Commit()) << Utf16ToUtf8(db_->ErrorText());
  }
  void TearDown() override {
    db_.reset();
    std::remove(Path().c_str());
  }
  static std::string Path() { return fmt::format("{}/rp-read-ahead-{}.db", ::testing::TempDir(), getpid()); }

  std::unique_ptr<DbTransaction> db_;
};

// The values of row g as the table above keeps them.
std::vector<DbValue> Expected(int g) {
  std::vector<DbValue> row;
  row.push_back(std::int64_t{g});
  Decimal key;  // a BIGINT holds more than a long: a decimal of no places
  shDecFromTextWithScale(key, Utf8ToUtf16(std::to_string(9223372036854775807LL - g)), 0);
  row.push_back(key);
  switch (g % 5) {
    case 0:
      row.push_back(std::monostate{});
      break;
    case 1:
      row.push_back(std::u16string());
      break;
    default:
      row.push_back(u"\u00c4" + Utf8ToUtf16(std::to_string(g)) + u"\u4e2d\U0001F600");
  }
  if (g % 1000 == 0) {
    row.push_back(std::u16string(3000, u'\u00e9'));
  } else if (g % 3 == 0) {
    row.push_back(std::monostate{});
  } else {
    row.push_back(u"n" + Utf8ToUtf16(std::to_string(g)));
  }
  if (g % 7 == 0) {
    row.push_back(std::monostate{});
  } else {
    const int cents = g - 10000;
    Decimal amount;
    shDecFromTextWithScale(
        amount,
        Utf8ToUtf16(fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100)), 2);
    row.push_back(amount);
  }
  row.push_back(g / 7.0);
  DateTime born;
  shDateTimeBuild(born, 2000, 1, 1 + g % 28, kNoTime, 0, 0, 0);
  row.push_back(born);
  row.push_back(g % 9 == 0 ? DbValue{DbBytes(static_cast<std::size_t>(g % 50))} : DbValue{});
  return row;
}

using testing::Shown;

// Takes the rows of an executed cursor from row `from` on, checking each against Expected; calls `between` after
// each row with its number. Gives the number of the last row taken.
template <class Between>
int TakeRows(DbWork& cursor, int from, Between between) {
  std::vector<DbValue> row;
  int g = from - 1;
  while (cursor.Fetch(row)) {
    ++g;
    const std::vector<DbValue> expected = Expected(g);
    EXPECT_EQ(row.size(), expected.size());
    for (std::size_t i = 0; i < expected.size() && i < row.size(); ++i) {
      if (Shown(row[i]) != Shown(expected[i])) {
        ADD_FAILURE() << "row " << g << " column " << i << ": " << Shown(row[i]) << ", not " << Shown(expected[i]);
        return g;
      }
    }
    if (!between(g)) {
      break;
    }
  }
  return g;
}

TEST_F(SqliteReadAhead, EveryValueComesBackAsKeptAcrossBlocks) {
  auto cursor = db_->OpenCursor();
  ASSERT_TRUE(cursor->Prepare(u"select * from sale order by id") && cursor->Execute())
      << Utf16ToUtf8(cursor->ErrorText());
  EXPECT_EQ(TakeRows(*cursor, 1, [](int) { return true; }), kRows);
  EXPECT_EQ(cursor->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(cursor->ErrorText());
  // Run again, and stopped part way and run again: each run starts from the first row.
  for (int stop : {kRows, 37, 5000}) {
    SCOPED_TRACE(stop);
    ASSERT_TRUE(cursor->Execute()) << Utf16ToUtf8(cursor->ErrorText());
    EXPECT_EQ(TakeRows(*cursor, 1, [&](int g) { return g < stop; }), stop);
  }
  ASSERT_TRUE(cursor->Reset());
  ASSERT_TRUE(cursor->Execute()) << Utf16ToUtf8(cursor->ErrorText());
  EXPECT_EQ(TakeRows(*cursor, 1, [](int) { return true; }), kRows);
}

// While one long result is open, the same connection runs other statements (a second long result taken in part,
// a blob read per row, an insert, an update of a row already taken, questions about its tables) and commits:
// every row of the open result still comes, in order, and the changes are kept.
TEST_F(SqliteReadAhead, OtherWorkOnTheConnectionDuringALongResult) {
  ASSERT_TRUE(db_->ExecSql(u"create table note (n integer)")) << Utf16ToUtf8(db_->ErrorText());
  auto outer = db_->OpenCursor();
  ASSERT_TRUE(outer->Prepare(u"select * from sale order by id") && outer->Execute());
  int notes = 0;
  const int seen = TakeRows(*outer, 1, [&](int g) {
    std::optional<DbBytes> bytes;
    EXPECT_EQ(db_->SelectBlob(u"data", u"sale", Utf8ToUtf16(fmt::format(" FROM sale WHERE id = {}", g)), bytes), kDbOk);
    EXPECT_EQ(bytes.has_value(), g % 9 == 0) << g;
    if (g % 2500 != 0) {
      return true;
    }
    ++notes;
    EXPECT_TRUE(db_->PrepareWithArgs(u"insert into note values (?)", {std::int64_t{g}}) && db_->Execute())
        << Utf16ToUtf8(db_->ErrorText());
    EXPECT_TRUE(db_->PrepareWithArgs(u"update sale set note = note || '' where id = ?", {std::int64_t{g}}) &&
                db_->Execute())
        << Utf16ToUtf8(db_->ErrorText());
    EXPECT_EQ(db_->RowsAffected(), 1);
    EXPECT_TRUE(db_->HasTable(u"note"));
    EXPECT_EQ(db_->TableKeys(u"sale"), std::vector<std::u16string>{u"id"});
    EXPECT_TRUE(db_->Commit()) << Utf16ToUtf8(db_->ErrorText());
    auto inner = db_->OpenCursor();
    EXPECT_TRUE(inner->Prepare(u"select * from sale order by id") && inner->Execute());
    EXPECT_EQ(TakeRows(*inner, 1, [](int k) { return k < 400; }), 400);
    return true;
  });
  EXPECT_EQ(seen, kRows);
  EXPECT_EQ(outer->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(outer->ErrorText());
  std::vector<DbValue> row;
  ASSERT_TRUE(db_->Prepare(u"select count(*) from note") && db_->Execute() && db_->Fetch(row))
      << Utf16ToUtf8(db_->ErrorText());
  EXPECT_EQ(Shown(row[0]), fmt::format("int {}", notes));
  db_->Reset();
  // A connection closed while a result is read ahead.
  ASSERT_TRUE(outer->Execute());
  EXPECT_EQ(TakeRows(*outer, 1, [](int g) { return g < 3000; }), 3000);
  outer.reset();
  db_.reset();
}

// A step that fails in the middle of a result gives the rows before it, then the failure, then no more rows: in
// the first block, in the blocks read before the reader starts, and in those it reads.
TEST_F(SqliteReadAhead, AFailureInTheMiddleComesAfterTheRowsBeforeIt) {
  for (int failing : {3, 100, 15000}) {
    SCOPED_TRACE(failing);
    auto cursor = db_->OpenCursor();
    ASSERT_TRUE(cursor->Prepare(Utf8ToUtf16(fmt::format(
                    "select *, abs(case when id = {} then -9223372036854775808 else id end) from sale order by id",
                    failing))) &&
                cursor->Execute())
        << Utf16ToUtf8(cursor->ErrorText());
    std::vector<DbValue> row;
    int rows = 0;
    while (cursor->Fetch(row)) {
      ++rows;
      ASSERT_EQ(Shown(row.back()), fmt::format("int {}", rows));
    }
    EXPECT_EQ(rows, failing - 1);
    EXPECT_NE(cursor->ErrorCode(), kDbOk);
    EXPECT_NE(cursor->ErrorCode(), kDbEndOfData);
    EXPECT_NE(Utf16ToUtf8(cursor->ErrorText()).find("integer overflow"), std::string::npos)
        << Utf16ToUtf8(cursor->ErrorText());
    EXPECT_FALSE(cursor->Fetch(row));
    EXPECT_EQ(cursor->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(cursor->ErrorText());
  }
}

}  // namespace
}  // namespace rp::runtime
