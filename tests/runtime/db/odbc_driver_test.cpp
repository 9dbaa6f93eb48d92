// Results over ODBC come a block of rows at a time into bound columns. Every value must come out as it is kept,
// across block boundaries, nulls in between, values longer than their bound room, and a failure in the middle.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/db/db_transaction.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/text_encoding.h"
#include "support/db_value_shown.h"

namespace rp::runtime {
namespace {

// More blocks than are read ahead, so that later blocks come in the buffers that earlier ones gave back, into row
// slots that held other values; the last block partly filled.
constexpr int kRows = 12000;

class OdbcBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    server_ = testing::SharedPostgres(why);
    if (!server_) {
      GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
    }
  }
  std::unique_ptr<DbTransaction> Open(std::string_view extra = "") {
    auto db = DbTransaction::Open(u"odbc:" + Utf8ToUtf16(server_->connectionString + std::string(extra)));
    EXPECT_TRUE(db->Connected()) << Utf16ToUtf8(db->ErrorText());
    return db;
  }
  const testing::PostgresServer* server_ = nullptr;
};

std::u16string Repeat(std::u16string_view piece, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// The values of row g as the query below makes them.
std::vector<DbValue> Expected(int g) {
  std::vector<DbValue> row;
  Decimal key;
  shDecFromTextWithScale(key, Utf8ToUtf16(std::to_string(9223372036854775807LL - g)), 0);
  row.push_back(key);
  row.push_back(std::int64_t{g * 7 - 5000});
  row.push_back(g % 97 == 0 ? Repeat(u"\U0001F600", 20) : u"\u00c4" + Utf8ToUtf16(std::to_string(g)) + u"\u4e2d");
  if (g % 11 == 0) {
    row.push_back(std::monostate{});
  } else if (g % 500 == 0) {
    row.push_back(Repeat(u"\u00e9", 5000 + g));
  } else {
    row.push_back(u"f" + Utf8ToUtf16(std::to_string(g)));
  }
  if (g % 13 == 0) {
    row.push_back(std::monostate{});
  } else {
    int cents = g - 1000;
    Decimal amount;
    shDecFromTextWithScale(
        amount,
        Utf8ToUtf16(fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100)), 2);
    row.push_back(amount);
  }
  row.push_back(g % 17 == 0 ? DbValue{} : DbValue{g / 7.0});
  DateTime born;
  shDateTimeBuild(born, 2000, 1, 1 + g % 28, kNoTime, 0, 0, 0);
  row.push_back(born);
  DateTime starts;
  shDateTimeBuild(starts, kNoDate + 1900, 1, 1, g * 3 / 2 / 3600, g * 3 / 2 / 60 % 60, g * 3 / 2 % 60,
                  g % 2 == 1 ? 500000 : 0);
  row.push_back(starts);
  DateTime seen;
  int micro = g * 1001;
  shDateTimeBuild(seen, 2026, 12, 28, 17, 5, micro / 1000000, static_cast<std::uint32_t>(micro % 1000000));
  row.push_back(seen);
  if (g % 250 == 0) {
    DbBytes bytes;
    for (int i = 0; i < 3000; ++i) {
      bytes.insert(bytes.end(), {0x00, 0xff});
    }
    row.push_back(bytes);
  } else {
    row.push_back(DbBytes{static_cast<std::uint8_t>(g >> 24), static_cast<std::uint8_t>(g >> 16),
                          static_cast<std::uint8_t>(g >> 8), static_cast<std::uint8_t>(g)});
  }
  row.push_back(g % 300 == 0 ? DbValue{Repeat(u"long ", 3000)} : g % 3 == 0 ? DbValue{} : DbValue{std::u16string()});
  return row;
}

using testing::Shown;

// Every type the driver binds, and the ones it reads in pieces, over several blocks: whether the driver holds the
// whole result or fetches it from the server in portions.
TEST_F(OdbcBlocks, EveryValueComesBackWholeAcrossBlocks) {
  for (std::string_view extra : {"", "UseDeclareFetch=1;Fetch=100;"}) {
    SCOPED_TRACE(extra);
    auto db = Open(extra);
    ASSERT_TRUE(db->Prepare(Utf8ToUtf16(fmt::format(
        "select 9223372036854775807 - g as key, g * 7 - 5000 as k, "
        "cast(case when g % 97 = 0 then repeat(U&'\\+01F600', 20) else U&'\\00C4' || g || U&'\\4E2D' end "
        "as varchar(20)) as name, "
        "cast(case when g % 11 = 0 then null when g % 500 = 0 then repeat(U&'\\00E9', 5000 + g) else 'f' || g end "
        "as varchar) as free, "
        "cast(case when g % 13 = 0 then null else (g - 1000) / 100.0 end as numeric(12,2)) as amount, "
        "case when g % 17 = 0 then null else g / 7.0::float8 end as price, "
        "date '2000-01-01' + g % 28 as born, time '00:00' + g * interval '1.5 second' as starts, "
        "timestamp '2026-12-28 17:05:00' + g * 1001 * interval '1 microsecond' as seen, "
        "case when g % 250 = 0 then decode(repeat('00ff', 3000), 'hex') else int4send(g) end as data, "
        "case when g % 300 = 0 then repeat('long ', 3000) when g % 3 = 0 then null else '' end as note "
        "from generate_series(1, {}) g order by g",
        kRows))))
        << Utf16ToUtf8(db->ErrorText());
    ASSERT_TRUE(db->Describe()) << Utf16ToUtf8(db->ErrorText());
    ASSERT_TRUE(db->Execute()) << Utf16ToUtf8(db->ErrorText());
    std::vector<DbValue> row;
    int g = 0;
    while (db->Fetch(row)) {
      ++g;
      std::vector<DbValue> expected = Expected(g);
      ASSERT_EQ(row.size(), expected.size());
      for (std::size_t i = 0; i < row.size(); ++i) {
        ASSERT_EQ(Shown(row[i]), Shown(expected[i])) << "row " << g << " column " << i + 1;
      }
    }
    EXPECT_EQ(db->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(db->ErrorText());
    EXPECT_EQ(g, kRows);
  }
}

// The same statement executed again, asked to describe itself in the middle of its result, reset before its end,
// and then replaced: the rows come in order and the bindings follow the result.
TEST_F(OdbcBlocks, AStatementRunAgainOrReplacedReadsItsOwnColumns) {
  auto db = Open();
  auto cursor = db->OpenCursor();
  for (int limit : {3, 3000, 1, 3000}) {
    ASSERT_TRUE(cursor->PrepareWithArgs(u"select g, 'r' || g from generate_series(1, ?) g", {std::int64_t{limit}}));
    ASSERT_TRUE(cursor->Execute()) << Utf16ToUtf8(cursor->ErrorText());
    std::vector<DbValue> row;
    int seen = 0;
    while (cursor->Fetch(row)) {
      ++seen;
      ASSERT_EQ(row.size(), 2u);
      ASSERT_EQ(std::get<std::int64_t>(row[0]), seen);
      ASSERT_EQ(std::get<std::u16string>(row[1]), u"r" + Utf8ToUtf16(std::to_string(seen)));
      if (seen == 700) {
        ASSERT_TRUE(cursor->Describe()) << Utf16ToUtf8(cursor->ErrorText());
        ASSERT_EQ(cursor->Columns().size(), 2u);
      }
    }
    EXPECT_EQ(seen, limit);
  }
  // Stopped in the middle: the next execution starts from its first row.
  ASSERT_TRUE(cursor->Execute());
  std::vector<DbValue> row;
  for (int i = 1; i <= 1500; ++i) {
    ASSERT_TRUE(cursor->Fetch(row));
  }
  cursor->Reset();
  ASSERT_TRUE(cursor->Execute());
  ASSERT_TRUE(cursor->Fetch(row));
  EXPECT_EQ(std::get<std::int64_t>(row[0]), 1);
  ASSERT_TRUE(cursor->Prepare(u"select date '2024-02-29', 2.5::float8, null::int") && cursor->Execute());
  ASSERT_TRUE(cursor->Fetch(row)) << Utf16ToUtf8(cursor->ErrorText());
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(std::get<DateTime>(row[0]).day, 29);
  EXPECT_EQ(std::get<double>(row[1]), 2.5);
  EXPECT_TRUE(IsNull(row[2]));
  EXPECT_FALSE(cursor->Fetch(row));
}

// While one long result is being read, the same connection runs other statements, commits, and opens and drops
// another long result: every row of each still comes, in order.
TEST_F(OdbcBlocks, OtherWorkOnTheConnectionDuringALongResult) {
  for (std::string_view extra : {"", "UseDeclareFetch=1;Fetch=100;"}) {
    SCOPED_TRACE(extra);
    auto db = Open(extra);
    ASSERT_TRUE(db->ExecSql(u"drop table if exists note")) << Utf16ToUtf8(db->ErrorText());
    ASSERT_TRUE(db->ExecSql(u"create table note (n integer)")) << Utf16ToUtf8(db->ErrorText());
    ASSERT_TRUE(db->Commit());
    auto outer = db->OpenCursor();
    ASSERT_TRUE(outer->Prepare(u"select g from generate_series(1, 5000) g") && outer->Execute());
    std::vector<DbValue> row;
    int seen = 0;
    while (outer->Fetch(row)) {
      ASSERT_EQ(std::get<std::int64_t>(row[0]), ++seen);
      if (seen % 700 == 0) {
        ASSERT_TRUE(db->PrepareWithArgs(u"insert into note values (?)", {std::int64_t{seen}}) && db->Execute())
            << Utf16ToUtf8(db->ErrorText());
        ASSERT_TRUE(db->Commit()) << Utf16ToUtf8(db->ErrorText());
        auto inner = db->OpenCursor();
        ASSERT_TRUE(inner->Prepare(u"select g from generate_series(1, 1000) g") && inner->Execute());
        std::vector<DbValue> innerRow;
        for (int i = 1; i <= 400; ++i) {
          ASSERT_TRUE(inner->Fetch(innerRow)) << Utf16ToUtf8(inner->ErrorText());
          ASSERT_EQ(std::get<std::int64_t>(innerRow[0]), i);
        }
      }
    }
    EXPECT_EQ(outer->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(outer->ErrorText());
    EXPECT_EQ(seen, 5000);
    ASSERT_TRUE(db->Prepare(u"select count(*) from note") && db->Execute() && db->Fetch(row));
    EXPECT_EQ(shDecToText(std::get<Decimal>(row[0])), u"7");
    db->Reset();
    ASSERT_TRUE(db->ExecSql(u"drop table note"));
    ASSERT_TRUE(db->Commit());
  }
}

// Unless the connection string says otherwise, a result comes from a server cursor in portions, and a query whose
// last line is a comment still runs.
TEST_F(OdbcBlocks, ALongResultComesFromAServerCursorUnlessTheConnectionSaysOtherwise) {
  for (auto [extra, cursors] : {std::pair{"", "1"}, std::pair{"UseDeclareFetch=0;", "0"}}) {
    SCOPED_TRACE(extra);
    auto db = Open(extra);
    auto outer = db->OpenCursor();
    ASSERT_TRUE(outer->Prepare(u"select g from generate_series(1, 3000) g -- every row") && outer->Execute())
        << Utf16ToUtf8(outer->ErrorText());
    std::vector<DbValue> row;
    ASSERT_TRUE(outer->Fetch(row)) << Utf16ToUtf8(outer->ErrorText());
    EXPECT_EQ(std::get<std::int64_t>(row[0]), 1);
    ASSERT_TRUE(db->Prepare(u"select count(*) from pg_cursors "
                            u"where position('generate_' || 'series(1, 3000)' in statement) > 0") &&
                db->Execute() && db->Fetch(row))
        << Utf16ToUtf8(db->ErrorText());
    EXPECT_EQ(Utf16ToUtf8(shDecToText(std::get<Decimal>(row[0]))), cursors);
    db->Reset();
    int seen = 1;
    while (outer->Fetch(row)) {
      ASSERT_EQ(std::get<std::int64_t>(row[0]), ++seen);
    }
    EXPECT_EQ(outer->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(outer->ErrorText());
    EXPECT_EQ(seen, 3000);
  }
}

// A rollback in the middle of a long result, which closes the server's cursors, still lets every row come, in order.
TEST_F(OdbcBlocks, ARollbackDuringALongResultKeepsEveryRow) {
  for (std::string_view extra : {"", "UseDeclareFetch=1;Fetch=100;", "UseDeclareFetch=0;"}) {
    SCOPED_TRACE(extra);
    auto db = Open(extra);
    auto outer = db->OpenCursor();
    ASSERT_TRUE(outer->Prepare(u"select g, 'r' || g from generate_series(1, 5000) g") && outer->Execute());
    std::vector<DbValue> row;
    int seen = 0;
    while (outer->Fetch(row)) {
      ++seen;
      ASSERT_EQ(std::get<std::int64_t>(row[0]), seen);
      ASSERT_EQ(std::get<std::u16string>(row[1]), u"r" + Utf8ToUtf16(std::to_string(seen)));
      if (seen == 1000 || seen == 4990) {
        ASSERT_TRUE(db->Rollback()) << Utf16ToUtf8(db->ErrorText());
      }
    }
    EXPECT_EQ(outer->ErrorCode(), kDbEndOfData) << Utf16ToUtf8(outer->ErrorText());
    EXPECT_EQ(seen, 5000);
  }
}

// A failure in the middle of a result is a failure, never a short result that looks complete.
TEST_F(OdbcBlocks, AFailureInTheMiddleOfTheResultIsReported) {
  for (std::string_view extra : {"", "UseDeclareFetch=1;Fetch=100;"}) {
    SCOPED_TRACE(extra);
    auto db = Open(extra);
    bool failed = !db->Prepare(u"select 1000 / (1500 - g) from generate_series(1, 2000) g") || !db->Execute();
    std::vector<DbValue> row;
    int rows = 0;
    while (!failed && db->Fetch(row)) {
      ++rows;
    }
    EXPECT_LT(rows, 1500);
    EXPECT_NE(db->ErrorCode(), kDbOk);
    EXPECT_NE(db->ErrorCode(), kDbEndOfData);
    EXPECT_NE(Utf16ToUtf8(db->ErrorText()).find("division by zero"), std::string::npos) << Utf16ToUtf8(db->ErrorText());
  }
}

// A decimal of more digits than a double holds arrives whole, whether the column gives its places or not.
TEST_F(OdbcBlocks, DecimalsOfMoreDigitsThanADoubleHoldsArriveWhole) {
  auto db = Open();
  ASSERT_TRUE(
      db->Prepare(u"select cast('123456789012.3456' as numeric(18,4)), cast('-98765432109876543.21' as "
                  u"numeric), cast('1234567890123456789012345678' as numeric(28,0)), 123456789012.3456"));
  ASSERT_TRUE(db->Describe()) << Utf16ToUtf8(db->ErrorText());
  ASSERT_TRUE(db->Execute()) << Utf16ToUtf8(db->ErrorText());
  std::vector<DbValue> row;
  ASSERT_TRUE(db->Fetch(row)) << Utf16ToUtf8(db->ErrorText());
  const std::u16string expected[] = {u"123456789012.3456", u"-98765432109876543.21", u"1234567890123456789012345678",
                                     u"123456789012.3456"};
  ASSERT_EQ(row.size(), std::size(expected));
  for (std::size_t i = 0; i < row.size(); ++i) {
    Decimal want;
    ASSERT_EQ(shDecFromText(want, expected[i]), 0);
    const auto* decimal = std::get_if<Decimal>(&row[i]);
    ASSERT_NE(decimal, nullptr) << i;
    EXPECT_EQ(shDecCompare(*decimal, want), 0) << Utf16ToUtf8(shDecToText(*decimal));
  }
}

}  // namespace
}  // namespace rp::runtime
