// The same suite on both drivers: SQLite in memory and PostgreSQL through ODBC.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/db/db_transaction.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/text_encoding.h"

namespace rp::runtime {
namespace {

// The parameter of the suite: the flag picks the table, the connection and the answers that
// differ, and the name ends up in the names of the tests.
struct Backend {
  const char* name;
  bool postgres;
};

// Per backend: the column declarations of the test table, so that both describe the same types.
constexpr const char* kSqliteTable =
    "create table item (id integer primary key autoincrement, name varchar(20) not null, qty integer, "
    "price double, amount decimal(12,2), born date, starts time, seen datetime, data blob, note text)";
// Must list the same columns in the same order as the SQLite table, since the tests name them
// without asking which backend runs. Only the spelling of the key, double, timestamp and blob
// types differs.
constexpr const char* kPostgresTable =
    "create table item (id serial primary key, name varchar(20) not null, qty integer, price double precision, "
    "amount decimal(12,2), born date, starts time, seen timestamp, data bytea, note text)";

// kNoTime in place of the hour marks a value without a time of day. A date read from the database
// has to carry the same mark, because SameValue compares the whole object.
DateTime Date(int y, int m, int d) {
  DateTime value;
  shDateTimeBuild(value, y, m, d, kNoTime, 0, 0, 0);
  return value;
}
// The counterpart for a time without a date: the year argument carries the no-date mark plus 1900,
// and month and day are 1.
DateTime Time(int h, int mi, int s) {
  DateTime value;
  shDateTimeBuild(value, kNoDate + 1900, 1, 1, h, mi, s, 0);
  return value;
}
DateTime Stamp(int y, int m, int d, int h, int mi, int s, std::uint32_t us) {
  DateTime value;
  shDateTimeBuild(value, y, m, d, h, mi, s, us);
  return value;
}
// Fixes the scale at 2, as the amount column declares it; SameValue compares scales too, so
// another scale would count as a difference.
Decimal Dec(std::u16string_view text) {
  Decimal value;
  shDecFromTextWithScale(value, text, 2);
  return value;
}

// Stricter than equality of numbers: both sides must hold the same alternative of the variant, so
// a 42 that comes back as a decimal does not match an integer 42.
bool SameValue(const DbValue& a, const DbValue& b) {
  if (a.index() != b.index()) {
    return false;
  }
  if (auto* x = std::get_if<double>(&a)) {
    double y = std::get<double>(b);
    // Compares the bits, so a change in the last digit or a zero that lost its sign is noticed; ==
    // would take 0.0 and -0.0 as equal.
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  if (auto* x = std::get_if<Decimal>(&a)) {
    // Comparing the decimals by value alone would let 0.5 pass for 0.50, so the scale is checked
    // beside it.
    return shDecCompare(*x, std::get<Decimal>(b)) == 0 && x->Scale() == std::get<Decimal>(b).Scale();
  }
  if (auto* x = std::get_if<DateTime>(&a)) {
    const DateTime& y = std::get<DateTime>(b);
    // Takes in every field, also the marks for a missing date or time.
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  if (auto* x = std::get_if<std::u16string>(&a)) {
    return *x == std::get<std::u16string>(b);
  }
  if (auto* x = std::get_if<std::int64_t>(&a)) {
    return *x == std::get<std::int64_t>(b);
  }
  if (auto* x = std::get_if<DbBytes>(&a)) {
    return *x == std::get<DbBytes>(b);
  }
  return true;  // both null
}

// Gives each test a new, empty item table that is already committed, and an open transaction
// object on it. What a test writes stays uncommitted unless the test commits, so a rollback brings
// back the empty table.
class DbDrivers : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().postgres) {
      std::string why;
      server_ = testing::SharedPostgres(why);
      if (!server_) {
        // Skipping leaves SetUp at once, with db_ still null. The test body is then not run, but
        // TearDown is, and it copes with the null.
        GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
      }
    }
    db_ = Open();
    ASSERT_TRUE(db_->Connected()) << Utf16ToUtf8(db_->ErrorText());
    // The server is shared between tests, so the table of the test before may still be there.
    ASSERT_TRUE(db_->ExecSql(u"drop table if exists item")) << Utf16ToUtf8(db_->ErrorText());
    ASSERT_TRUE(db_->ExecSql(Utf8ToUtf16(GetParam().postgres ? kPostgresTable : kSqliteTable)))
        << Utf16ToUtf8(db_->ErrorText());
    // Without this commit a rollback inside a test would undo the table along with the rows, and a
    // second connection would not see it.
    ASSERT_TRUE(db_->Commit());
  }

  // Opens a further connection to the same database with every call; SetUp keeps one and some
  // tests ask for another. SQLite therefore works on a file here, as a plain in-memory database
  // belongs to a single connection.
  std::unique_ptr<DbTransaction> Open() {
    if (GetParam().postgres) {
      return DbTransaction::Open(u"odbc:" + Utf8ToUtf16(server_->connectionString));
    }
    return DbTransaction::Open(Utf8ToUtf16(Path()));
  }
  // The process id keeps test processes that run side by side off each other's file, while calls
  // within one process give the same path.
  std::string Path() const { return fmt::format("{}/rp-db-{}.db", ::testing::TempDir(), getpid()); }
  void TearDown() override {
    // The connection is closed before its file is removed.
    db_.reset();
    if (!GetParam().postgres) {
      std::remove(Path().c_str());
    }
  }

  // Runs a query to its end and returns the rows. It takes the work object as a parameter, so that
  // a test can read through db_ or through another connection.
  std::vector<std::vector<DbValue>> Rows(DbWork& work, std::u16string_view sql, std::vector<DbValue> args = {}) {
    std::vector<std::vector<DbValue>> rows;
    EXPECT_TRUE(work.PrepareWithArgs(sql, std::move(args))) << Utf16ToUtf8(work.ErrorText());
    EXPECT_TRUE(work.Execute()) << Utf16ToUtf8(work.ErrorText());
    std::vector<DbValue> row;
    while (work.Fetch(row)) {
      rows.push_back(row);
    }
    // Fetch returns false at the end of the rows and on an error alike; only the code tells a
    // complete result from one that broke off.
    EXPECT_EQ(work.ErrorCode(), kDbEndOfData) << Utf16ToUtf8(work.ErrorText());
    return rows;
  }
  std::int64_t Count() {
    auto rows = Rows(*db_, u"select count(*) from item");
    // -1 equals no real count, so a result of the wrong shape fails the caller's comparison.
    return rows.size() == 1 ? Whole(rows[0][0]) : -1;
  }
  // A whole number as a database gives it: 64 bits wide (a server's count) come as a decimal of scale 0.
  static std::int64_t Whole(const DbValue& value) {
    if (const auto* decimal = std::get_if<Decimal>(&value)) {
      std::int64_t whole = 0;
      EXPECT_EQ(decimal->Scale(), 0);
      EXPECT_EQ(shDecToInt64(*decimal, whole), 0);
      return whole;
    }
    // A value that is neither a decimal nor an integer makes std::get throw, which fails the test.
    return std::get<std::int64_t>(value);
  }
  // Does not commit. The ASSERT macros leave only this function, so the calling test goes on after
  // a failed insert with the failure recorded.
  void Insert(std::u16string name, std::int64_t qty) {
    ASSERT_TRUE(db_->PrepareWithArgs(u"insert into item (name, qty) values (?, ?)", {name, qty}));
    ASSERT_TRUE(db_->Execute()) << Utf16ToUtf8(db_->ErrorText());
  }

  // Not owned. It stays null for SQLite, so only the PostgreSQL branches may follow it.
  const testing::PostgresServer* server_ = nullptr;
  std::unique_ptr<DbTransaction> db_;
};

TEST_P(DbDrivers, DescribesTypesNullabilityIdentityAndKeys) {
  Insert(u"a", 1);  // an expression's type may come from the first row
  ASSERT_TRUE(
      db_->Prepare(u"select id, name, qty, price, amount, born, starts, seen, data, note, qty * 2 as twice from item"));
  ASSERT_TRUE(db_->Describe()) << Utf16ToUtf8(db_->ErrorText());
  const auto& columns = db_->Columns();
  ASSERT_EQ(columns.size(), 11u);
  std::vector<std::string> types;
  for (const ColumnDescription& column : columns) {
    types.push_back(Utf16ToUtf8(TypeText(column)));
  }
  // In the order of the select list. The text of a decimal gives its places only, so decimal(12,2)
  // reads decimal(2), and the computed qty * 2 is a long like qty.
  std::vector<std::string> expected = {
      "long", "char(20)", "long",     "number", "decimal(2)",
      "date", "time",     "datetime", "blob",   GetParam().postgres ? "char(8190)" : "char(0)",
      "long"};
  if (GetParam().postgres) {
    // Taking over the actual text leaves this one column out of the comparison below.
    expected[9] = types[9];  // the server's own length for unbounded text
  }
  EXPECT_EQ(types, expected);
  // Column 0 is id, 1 is name, the only one here declared not null, 2 is the plain qty, and 10 the
  // computed column.
  EXPECT_EQ(Utf16ToUtf8(columns[1].table), "item");
  EXPECT_EQ(Utf16ToUtf8(columns[1].name), "name");
  EXPECT_FALSE(columns[1].nullable);
  EXPECT_TRUE(columns[2].nullable);
  EXPECT_TRUE(columns[0].identity);
  EXPECT_FALSE(columns[2].identity);
  EXPECT_FALSE(columns[2].expression);
  EXPECT_TRUE(columns[10].expression);
  EXPECT_EQ(db_->TableKeys(u"item"), std::vector<std::u16string>{u"id"});
}

// A 64-bit column is described as a decimal of scale 0, so that every value fits what is generated over it;
// SQLite's NUMERIC without places as a number, which is what it keeps; columns whose numbers the database keeps
// as doubles say so.
TEST_P(DbDrivers, WideIntegersAndFloatingNumbersAreDescribedAsTheyAreKept) {
  const bool postgres = GetParam().postgres;
  ASSERT_TRUE(db_->ExecSql(u"drop table if exists wide")) << Utf16ToUtf8(db_->ErrorText());
  ASSERT_TRUE(db_->ExecSql(postgres ? u"create table wide (\"Key\" bigint, n int8, i integer, d numeric(8,2), "
                                      u"f double precision, r real)"
                                    : u"create table wide (\"Key\" bigint, n int8, i integer, d numeric(8,2), "
                                      u"f double, r real, plain numeric, p numeric(10))"))
      << Utf16ToUtf8(db_->ErrorText());
  // The first value is the largest of 64 bits and the second lies one below the 32-bit range, so
  // reading either through a narrower integer would change it.
  ASSERT_TRUE(db_->ExecSql(postgres ? u"insert into wide values (9223372036854775807, -2147483649, 7, 3.25, 0.5, 1)"
                                    : u"insert into wide values (9223372036854775807, -2147483649, 7, 3.25, 0.5, 1, "
                                      u"3.25, 3.25)"))
      << Utf16ToUtf8(db_->ErrorText());
  // An expression beyond 32 bits, whose type SQLite's first row tells.
  ASSERT_TRUE(db_->Prepare(postgres ? u"select * from wide" : u"select *, \"Key\" - 1 as wider from wide"));
  ASSERT_TRUE(db_->Describe()) << Utf16ToUtf8(db_->ErrorText());
  std::vector<std::string> types;
  std::vector<bool> floats;
  for (const ColumnDescription& column : db_->Columns()) {
    types.push_back(Utf16ToUtf8(TypeText(column)));
    floats.push_back(column.binaryFloat);
  }
  std::vector<std::string> expected = {"decimal(0)", "decimal(0)", "long", "decimal(2)", "number", "real"};
  // SQLite keeps a numeric(8,2) as a double as well; a server keeps it exact.
  std::vector<bool> expectedFloats = {false, false, false, !postgres, true, true};
  // SQLite has three columns more: two numerics declared without places, and the expression, whose
  // value does not fit 32 bits and which is therefore a decimal like the wide columns.
  if (!postgres) {
    expected.back() = "number";  // SQLite's REAL is a double
    expected.insert(expected.end(), {"number", "number", "decimal(0)"});
    expectedFloats.insert(expectedFloats.end(), {true, true, false});
  }
  EXPECT_EQ(types, expected);
  EXPECT_EQ(floats, expectedFloats);
  ASSERT_TRUE(db_->Execute());
  std::vector<DbValue> row;
  ASSERT_TRUE(db_->Fetch(row)) << Utf16ToUtf8(db_->ErrorText());
  EXPECT_EQ(shDecToText(std::get<Decimal>(row[0])), u"9223372036854775807");
  EXPECT_EQ(shDecToText(std::get<Decimal>(row[1])), u"-2147483649");
  EXPECT_EQ(Whole(row[2]), 7);
  if (!postgres) {
    EXPECT_EQ(std::get<double>(row[6]), 3.25);
    EXPECT_EQ(std::get<double>(row[7]), 3.25);
    // One less than the largest 64-bit value. A double has no room for this difference, so the
    // exact text shows that the number did not pass through one.
    EXPECT_EQ(shDecToText(std::get<Decimal>(row[8])), u"9223372036854775806");
  }
  // Only one row was fetched, so the statement is let go before the transaction ends. The rollback
  // then takes back the table, which was never committed.
  db_->Reset();
  db_->Rollback();
}

// Every type, and the values that break careless code, go in and come back unchanged: bound and as literals.
TEST_P(DbDrivers, HostileAndExtremeValuesRoundTripBoundAndAsLiterals) {
  bool pg = GetParam().postgres;
  std::u16string longText(100000, u'x');
  // A quote deep inside a long text: the literal has to escape it there as well, and the length
  // goes far beyond a small fixed buffer.
  longText[50000] = u'\'';
  DbBytes bigBytes(70000);
  for (std::size_t i = 0; i < bigBytes.size(); ++i) {
    // The factor 7 is odd, so the low byte runs through all 256 values before it repeats, for
    // example 37 * 7 = 259 gives 3. Zeros, quotes and backslashes are thus all among the bytes.
    bigBytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  struct Case {
    const char* column;
    DbValue value;
  };
  // The doubles include the most negative finite one and the smallest above zero, the integers
  // both ends of 32 bits, and the short blob the codes of quote (39) and backslash (92) between
  // zero bytes.
  std::vector<Case> cases = {
      {"note", std::u16string(u"it's a \\'quote\\' -- /* not */ ; drop table item")},
      {"note", std::u16string(u"back\\slash\\")},
      {"note", std::u16string(u"\u00e9\u4e2d\U0001F600 \r\n\ttabs")},
      {"note", longText},
      {"name", std::u16string(u"twenty-one characters")},  // longer than declared: refused or kept, never cut
      {"qty", std::int64_t{-2147483647 - 1}},
      {"qty", std::int64_t{2147483647}},
      {"price", 0.1},
      {"price", -1.7976931348623157e308},
      {"price", 4.9406564584124654e-324},
      {"price", 123456789.12345678},
      {"amount", Dec(u"-9999999999.99")},
      {"amount", Dec(u"0.05")},
      {"born", Date(1900, 1, 1)},
      {"born", Date(2024, 2, 29)},
      {"starts", Time(23, 59, 59)},
      {"seen", Stamp(2026, 12, 28, 17, 5, 9, 120)},
      {"data", DbBytes{0, 255, 39, 92, 0, 1}},
      {"data", bigBytes},
      {"note", std::monostate{}},
  };
  // PostgreSQL text cannot hold a NUL character, so only SQLite is asked to keep one here. The
  // length 10 is given because the text would otherwise end at the NUL.
  if (!pg) {
    cases.push_back({"note", std::u16string(u"nul\0inside", 10)});
  }
  // Each value takes both ways into the database: as an argument for a placeholder, and written
  // into the SQL by Literal. The two share no escaping, so one can fail where the other holds.
  for (bool bound : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("{} {}", c.column, bound ? "bound" : "literal"));
      // Leaves exactly one row to read back after the insert.
      ASSERT_TRUE(db_->ExecSql(u"delete from item"));
      std::u16string column = Utf8ToUtf16(c.column);
      std::u16string sql;
      std::vector<DbValue> args;
      if (bound) {
        // The name column is not null, so a case for any other column fills it with 'n', while a
        // case for name itself must not list the column twice.
        sql = column == u"name" ? u"insert into item (name) values (?)"
                                : u"insert into item (name, " + column + u") values ('n', ?)";
        args = {c.value};
      } else {
        std::optional<std::u16string> literal = db_->Literal(c.value);
        ASSERT_TRUE(literal);
        sql = column == u"name" ? u"insert into item (name) values (" + *literal + u")"
                                : u"insert into item (name, " + column + u") values ('n', " + *literal + u")";
      }
      // In the literal run the argument list is empty and the statement has no placeholder.
      bool stored = db_->PrepareWithArgs(sql, args) && db_->Execute();
      if (column == u"name" && pg) {
        EXPECT_FALSE(stored) << "a text longer than declared is refused by the server";
        // PostgreSQL refuses further statements in a transaction after an error until it is rolled
        // back; without this the next case would fail at its delete.
        db_->Rollback();
        continue;
      }
      ASSERT_TRUE(stored) << Utf16ToUtf8(db_->ErrorText());
      auto rows = Rows(*db_, u"select " + column + u" from item");
      ASSERT_EQ(rows.size(), 1u);
      // SQLite does not enforce the length of varchar(20), so there the 21 characters of the name
      // case arrive here and must come back whole.
      EXPECT_TRUE(SameValue(rows[0][0], c.value));
    }
  }
}

// A server whose setting makes a backslash escape inside '...' still reads the dialect's literals unchanged.
TEST_P(DbDrivers, StringLiteralsHoldWhateverTheServerDoesWithBackslashes) {
  if (GetParam().postgres) {
    // With this setting a backslash escapes the next character in an ordinary literal. The text of
    // a single backslash, written as '\\' with only one backslash, would then swallow the closing
    // quote and leave the string open.
    ASSERT_TRUE(db_->ExecSql(u"set standard_conforming_strings = off"));
    // Backslashes in ordinary literals would otherwise draw a warning from the server.
    ASSERT_TRUE(db_->ExecSql(u"set escape_string_warning = off"));
  }
  for (const char16_t* text : {u"a\\'b", u"\\", u"\\\\'; drop table item; --", u"'"}) {
    std::optional<std::u16string> literal = db_->Literal(std::u16string(text));
    ASSERT_TRUE(literal);
    // Selecting the literal alone needs no table and shows what the server understood it to be.
    auto rows = Rows(*db_, u"select " + *literal);
    ASSERT_EQ(rows.size(), 1u) << Utf16ToUtf8(*literal);
    EXPECT_EQ(Utf16ToUtf8(std::get<std::u16string>(rows[0][0])), Utf16ToUtf8(text));
  }
}

TEST_P(DbDrivers, NulInsideTextIsKeptOrRefusedNeverCut) {
  // The length is needed: built from the pointer alone, the string would stop after "nul".
  std::u16string text(u"nul\0inside", 10);
  bool stored = db_->PrepareWithArgs(u"insert into item (name, note) values ('n', ?)", {text}) && db_->Execute();
  // Refusing is a valid outcome, but it has to be reported with a code and a text. If the insert
  // succeeds, all ten characters must come back.
  if (!stored) {
    EXPECT_NE(db_->ErrorCode(), kDbOk);
    EXPECT_FALSE(db_->ErrorText().empty());
    return;
  }
  auto rows = Rows(*db_, u"select note from item");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<std::u16string>(rows[0][0]), text);
}

TEST_P(DbDrivers, TwoCursorsAreOpenAtOnce) {
  for (int i = 1; i <= 3; ++i) {
    Insert(Utf8ToUtf16(fmt::format("r{}", i)), i);
  }
  // A second statement on the connection of db_, so both work in the same transaction and the
  // cursor sees the rows that are not committed yet.
  auto cursor = db_->OpenCursor();
  ASSERT_TRUE(cursor->Prepare(u"select qty from item order by qty") && cursor->Execute());
  std::vector<DbValue> outer;
  std::vector<std::int64_t> seen;
  while (cursor->Fetch(outer)) {
    // Runs a whole query on db_ between two fetches of the cursor. If the two shared their result,
    // the outer loop would lose its place and not reach 1, 2, 3.
    auto inner = Rows(*db_, u"select name from item where qty = ?", {outer[0]});
    ASSERT_EQ(inner.size(), 1u);
    seen.push_back(std::get<std::int64_t>(outer[0]));
  }
  EXPECT_EQ(cursor->ErrorCode(), kDbEndOfData);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_P(DbDrivers, CommitKeepsAndRollbackUndoes) {
  Insert(u"kept", 1);
  ASSERT_TRUE(db_->Commit());
  Insert(u"dropped", 2);
  EXPECT_EQ(Count(), 2);
  // Goes back to the commit above: "dropped" disappears and "kept" stays.
  ASSERT_TRUE(db_->Rollback());
  EXPECT_EQ(Count(), 1);
  // Another connection sees only what was committed.
  Insert(u"pending", 3);
  auto other = Open();
  ASSERT_TRUE(other->Connected());
  auto rows = Rows(*other, u"select count(*) from item");
  ASSERT_EQ(rows.size(), 1u);
  // Only "kept" is visible from outside, as "pending" has been written but not committed by db_.
  EXPECT_EQ(Whole(rows[0][0]), 1);
  other.reset();
  db_->Rollback();
}

TEST_P(DbDrivers, AffectedRowsAreNegativeForSeveralRows) {
  for (int i = 0; i < 3; ++i) {
    Insert(u"same", 7);
  }
  // None and one are reported as they are, several as the negated count. The last update finds its
  // rows by name, so it reaches all three, also the one whose qty the update before it changed:
  // -3.
  struct Case {
    const char16_t* sql;
    std::int64_t expected;
  };
  for (const Case& c : {Case{u"update item set qty = 8 where qty = 0", 0},
                        Case{u"update item set qty = 8 where id = (select min(id) from item)", 1},
                        Case{u"update item set qty = 9 where name = 'same'", -3}}) {
    ASSERT_TRUE(db_->ExecSql(c.sql)) << Utf16ToUtf8(db_->ErrorText());
    EXPECT_EQ(db_->RowsAffected(), c.expected) << Utf16ToUtf8(c.sql);
  }
}

TEST_P(DbDrivers, IdentityValueAfterInsert) {
  Insert(u"a", 1);
  Insert(u"b", 2);
  // Returns a value instead of a success flag, so whether it worked is asked through Ok() on the
  // next line.
  DbValue id = db_->IdentityValue(u"item", u"id");
  ASSERT_TRUE(db_->Ok()) << Utf16ToUtf8(db_->ErrorText());
  auto rows = Rows(*db_, u"select max(id) from item");
  // Compared with SameValue, so the identity must also come in the same type as a query delivers
  // it.
  EXPECT_TRUE(SameValue(id, rows.at(0).at(0)));
}

TEST_P(DbDrivers, ErrorsHaveCodesAndTextsWithoutPasswords) {
  EXPECT_FALSE(db_->ExecSql(u"select x from nowhere"));
  EXPECT_EQ(db_->ErrorCode(), kDbFailed);
  EXPECT_NE(db_->ErrorText().find(u"nowhere"), std::u16string::npos) << Utf16ToUtf8(db_->ErrorText());
  // Ends the transaction that the failed statement spoiled on PostgreSQL, so that the next ones
  // can run.
  db_->Rollback();
  std::vector<DbValue> row;
  ASSERT_TRUE(db_->Prepare(u"select 1"));
  EXPECT_FALSE(db_->Fetch(row));
  EXPECT_EQ(db_->ErrorCode(), kDbFailed) << "fetching before executing is no end of data";
  EXPECT_TRUE(db_->ExecSql(u"select 1 -- a comment after the statement"));
  // A success also clears the text left by the failure before it.
  EXPECT_TRUE(db_->ErrorText().empty());
  if (!GetParam().postgres) {  // a server takes the text as it stands
    EXPECT_FALSE(db_->ExecSql(u"delete from item; drop table item")) << "one statement at a time";
    // SQLite resolves table names while preparing, so this would fail if the second statement of
    // the refused text had run.
    EXPECT_TRUE(db_->Prepare(u"select count(*) from item")) << "the table is still there";
  }

  std::u16string target;
  // Contains a backslash and a quote, so it also shows whether hiding it from messages works when
  // the password was escaped or quoted on its way.
  std::string secret = "s3cr\\et'pw";
  if (GetParam().postgres) {
    std::string wrong = server_->connectionString;
    // Takes the connection string that works and changes only the password, so that the server
    // itself rejects the login.
    wrong.replace(wrong.find(server_->password), server_->password.size(), secret);
    target = u"odbc:" + Utf8ToUtf16(wrong);
  } else {
    // Names a driver that does not exist, so the connection fails without a server and the SQLite
    // run covers this path too.
    target = u"odbc:Driver=/nonexistent/driver.so;Uid=u;Pwd=" + Utf8ToUtf16(secret) + u";";
  }
  // A failed open still gives an object, which carries the code and the text of the failure.
  auto failed = DbTransaction::Open(target);
  DbConnectionSettings settings{u"ODBC", u"rp_test", Utf8ToUtf16(secret), u"", u"", u"", u"", u""};
  // substr(5) drops the "odbc:" in front, as the ConnectString parameter takes the bare string.
  // The password's own quote then stands inside a quoted value.
  settings.parameters = u"ConnectString='" + target.substr(5) + u"'";
  auto viaSettings = DbTransaction::Connect(settings);
  EXPECT_FALSE(viaSettings->Connected());
  EXPECT_EQ(Utf16ToUtf8(viaSettings->ErrorText()).find(secret), std::string::npos);
  EXPECT_FALSE(failed->Connected());
  EXPECT_EQ(failed->ErrorCode(), kDbNotConnected);
  EXPECT_FALSE(failed->ErrorText().empty());
  EXPECT_EQ(Utf16ToUtf8(failed->ErrorText()).find(secret), std::string::npos) << Utf16ToUtf8(failed->ErrorText());
  // A statement on an object without a connection is refused with the same code as the failed
  // open.
  EXPECT_FALSE(failed->ExecSql(u"select 1"));
  EXPECT_EQ(failed->ErrorCode(), kDbNotConnected);
}

TEST_P(DbDrivers, BatchRunsEverySetAndStopsAtTheFirstFailure) {
  ASSERT_TRUE(db_->BatchStatement(u"insert into item (name, qty) values (?, ?)"));
  ASSERT_TRUE(db_->BatchAddSet({std::u16string(u"a"), std::int64_t{1}}));
  ASSERT_TRUE(db_->BatchAddSet({std::u16string(u"b"), std::int64_t{2}}));
  ASSERT_TRUE(db_->ExecuteBatch()) << Utf16ToUtf8(db_->ErrorText());
  EXPECT_EQ(db_->BatchCounts(), (std::vector<std::int64_t>{1, 1}));
  // The statement stays set after a run, so new sets can be added at once. The sets already run
  // are gone: the counts below hold one entry, not three.
  ASSERT_TRUE(db_->BatchAddSet({std::u16string(u"c"), std::int64_t{3}}));
  ASSERT_TRUE(db_->BatchAddSet({std::monostate{}, std::int64_t{4}}));  // name is not null
  ASSERT_TRUE(db_->BatchAddSet({std::u16string(u"e"), std::int64_t{5}}));
  EXPECT_FALSE(db_->ExecuteBatch());
  EXPECT_EQ(db_->ErrorCode(), kDbFailed);
  // Only "c" was counted: the null name stopped the batch, and the set behind it did not run.
  EXPECT_EQ(db_->BatchCounts().size(), 1u);
  ASSERT_TRUE(db_->Rollback());
  // The batch commits nothing by itself, so the rollback also removes the rows of the first,
  // successful run.
  EXPECT_EQ(Count(), 0);
}

TEST_P(DbDrivers, CapabilityAnswers) {
  if (GetParam().postgres) {
    EXPECT_EQ(db_->Capability(DbCapability::ArgumentBinding), 2);
    EXPECT_EQ(db_->Capability(DbCapability::PlaceholderStyle), 1);
  } else {
    // Pairs of a capability code and the answer expected for it; the code is printed on a
    // mismatch, since all pairs pass through the same check.
    std::vector<std::pair<int, int>> expected = {{242, 0}, {223, 2}, {275, 1}, {194, 0}, {221, 0},
                                                 {249, 0}, {393, 0}, {394, 0}, {382, 1}};
    for (auto [code, answer] : expected) {
      EXPECT_EQ(db_->Capability(code), answer) << code;
    }
  }
  EXPECT_NE(db_->Capability(DbCapability::TimestampComparedByValue), 0);
  // With binding turned off, the answers for argument binding and placeholders are 0 on both
  // backends, where the bound PostgreSQL connection above gives 2 and 1.
  ConnectOptions literals;
  literals.bindValues = false;
  auto unbound = GetParam().postgres ? DbTransaction::Open(u"odbc:" + Utf8ToUtf16(server_->connectionString), literals)
                                     : DbTransaction::Open(Utf8ToUtf16(Path()), literals);
  EXPECT_EQ(unbound->Capability(DbCapability::ArgumentBinding), 0);
  EXPECT_EQ(unbound->Capability(DbCapability::PlaceholderStyle), 0);
  EXPECT_EQ(unbound->Capability(DbCapability::ResultTypesFromDefinition), 1);
}

TEST_P(DbDrivers, KfSelectRunsAsSql) {
  Insert(u"b", 2);
  Insert(u"a", 1);
  Insert(u"c", 3);
  // The condition qty > 1 leaves b and c, and ASC=no puts the larger first. The rows went in as b,
  // a, c, so an ignored order would most likely show as b before c.
  std::optional<std::u16string> sql = db_->KfSelectToSql(
      u"KFSELECT(TABLE(NAME=\"item\") COLUMN(NAME=\"item.name\") COLUMN(NAME=\"item.qty\") "
      u"WHERE(EXP1=\"item.qty\" OP=\">\" EXP2=\"1\")) ORDER(NAME=\"item.qty\" ASC=no)");
  ASSERT_TRUE(sql) << Utf16ToUtf8(db_->ErrorText());
  auto rows = Rows(*db_, *sql);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::get<std::u16string>(rows[0][0]), u"c");
  EXPECT_EQ(std::get<std::u16string>(rows[1][0]), u"b");
}

TEST_P(DbDrivers, ProceduresReturnRowsAndOutputArguments) {
  // SQLite has no stored procedures, so both ways of calling one must report a failure.
  if (!GetParam().postgres) {
    std::vector<DbArgument> arguments = {{std::int64_t{1}}};
    EXPECT_FALSE(db_->CallProcedure(u"double_it", arguments));
    EXPECT_EQ(db_->ErrorCode(), kDbFailed);
    EXPECT_FALSE(db_->PrepareProcedure(u"items(1)"));
    return;
  }
  Insert(u"a", 1);
  Insert(u"b", 5);
  ASSERT_TRUE(
      db_->ExecSql(u"create or replace function items(low integer) returns table(name varchar, qty integer) "
                   u"as $$ select name, qty from item where qty >= low order by qty $$ language sql"))
      << Utf16ToUtf8(db_->ErrorText());
  ASSERT_TRUE(db_->PrepareProcedure(u"items(?)")) << Utf16ToUtf8(db_->ErrorText());
  // The lower bound 2 leaves out a with its 1, so the one row is b with 5, and the second fetch
  // finds nothing.
  ASSERT_TRUE(db_->Bind({std::int64_t{2}}));
  ASSERT_TRUE(db_->Execute()) << Utf16ToUtf8(db_->ErrorText());
  std::vector<DbValue> row;
  ASSERT_TRUE(db_->Fetch(row)) << Utf16ToUtf8(db_->ErrorText());
  EXPECT_EQ(std::get<std::u16string>(row[0]), u"b");
  EXPECT_FALSE(db_->Fetch(row));

  ASSERT_TRUE(
      db_->ExecSql(u"create or replace function twice(inout n bigint, inout t text) "
                   u"as $$ select n * 2, case when t = 'none' then null else t || '!' end $$ language sql"));
  // Each argument holds its value, whether it is also an output, and its type. The results replace
  // the values in this same list after the call.
  std::vector<DbArgument> arguments = {{std::int64_t{21}, true, DbType::Long},
                                       {std::u16string(u"hi"), true, DbType::Char}};
  ASSERT_TRUE(db_->CallProcedure(u"twice", arguments)) << Utf16ToUtf8(db_->ErrorText());
  // The function returns a bigint, which a query would deliver as a decimal; the argument asks for
  // a Long, so an integer is expected.
  EXPECT_TRUE(SameValue(arguments[0].value, std::int64_t{42}));
  EXPECT_TRUE(SameValue(arguments[1].value, std::u16string(u"hi!")));
  arguments = {{std::int64_t{1}, true, DbType::Long}, {std::u16string(u"none"), true, DbType::Char}};
  ASSERT_TRUE(db_->CallProcedure(u"twice", arguments)) << Utf16ToUtf8(db_->ErrorText());
  EXPECT_TRUE(IsNull(arguments[1].value)) << "a null output is null, not leftover text";
}

// A call with several result sets: the one asked for is described and read, whichever it is; one that the call
// does not give fails. The server's driver runs a text of two calls as one statement with a result set each, as a
// procedure of two queries gives them.
TEST_P(DbDrivers, AProcedureReadsTheResultSetAsked) {
  if (!GetParam().postgres) {
    // The second parameter is the number of the result set to read, counted from 1.
    EXPECT_FALSE(db_->PrepareProcedure(u"names_of(0)", 2));
    EXPECT_EQ(Utf16ToUtf8(db_->ErrorText()), "This database has no stored procedures.");
    return;
  }
  Insert(u"a", 1);
  Insert(u"b", 5);
  ASSERT_TRUE(
      db_->ExecSql(u"create or replace function names_of(low integer) returns table(name varchar) as $$ "
                   u"select name from item where qty >= low order by qty $$ language sql"))
      << Utf16ToUtf8(db_->ErrorText());
  ASSERT_TRUE(
      db_->ExecSql(u"create or replace function tens_of(low integer) returns table(big integer) as $$ "
                   u"select qty * 10 from item where qty >= low order by qty $$ language sql"))
      << Utf16ToUtf8(db_->ErrorText());
  // Returns the name of the first column followed by its values as text, or nothing if the result
  // set cannot be prepared or described. The name shows that the description belongs to the set
  // asked for, not to the first one.
  const auto read = [&](int resultSet) {
    std::vector<std::string> rows;
    // The text closes the first call and opens a second, so it relies on PrepareProcedure putting
    // the outer "{call" and "}" around it.
    if (!db_->PrepareProcedure(u"names_of(0)}; {call tens_of(2)", resultSet) || !db_->Describe()) return rows;
    rows.push_back(Utf16ToUtf8(db_->Columns().front().name));
    EXPECT_TRUE(db_->Execute()) << Utf16ToUtf8(db_->ErrorText());
    std::vector<DbValue> row;
    while (db_->Fetch(row)) {
      const auto* text = std::get_if<std::u16string>(&row[0]);
      // names_of gives texts and tens_of integers, so one helper has to read both.
      rows.push_back(text != nullptr ? Utf16ToUtf8(*text) : std::to_string(std::get<std::int64_t>(row[0])));
    }
    return rows;
  };
  // The bound 2 leaves only b with its 5, and 5 * 10 = 50; the first call's rows a and b have to
  // be passed over.
  EXPECT_EQ(read(2), (std::vector<std::string>{"big", "50"}));
  EXPECT_EQ(read(1), (std::vector<std::string>{"name", "a", "b"}));
  EXPECT_EQ(read(2), (std::vector<std::string>{"big", "50"})) << "once more, run once";
  // Two calls give two sets, so there is no third. The helper returns before it executes, and the
  // error text below names the missing number.
  EXPECT_TRUE(read(3).empty());
  EXPECT_EQ(Utf16ToUtf8(db_->ErrorText()), "The procedure gives no result set 3.");
}

TEST_P(DbDrivers, AutoCommitMakesEachStatementVisible) {
  ConnectOptions options;
  options.autoCommit = true;
  auto automatic = GetParam().postgres ? DbTransaction::Open(u"odbc:" + Utf8ToUtf16(server_->connectionString), options)
                                       : DbTransaction::Open(Utf8ToUtf16(Path()), options);
  ASSERT_TRUE(automatic->Connected());
  ASSERT_TRUE(automatic->ExecSql(u"insert into item (name) values ('auto')")) << Utf16ToUtf8(automatic->ErrorText());
  // Counted through db_, which is a different connection, although nobody called Commit on the one
  // that inserted.
  EXPECT_EQ(Count(), 1);
  db_->Rollback();
}

INSTANTIATE_TEST_SUITE_P(Drivers, DbDrivers, ::testing::Values(Backend{"Sqlite", false}, Backend{"Postgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A decimal column read from a stored number is the number's text as the database writes it, parsed at the
// column's places: cases where rounding that text differs from rounding the double, exponents, whole numbers
// and texts, in a column of each affinity that keeps numbers.
TEST(SqliteNumbers, ADecimalReadsAStoredNumberAsTheDatabaseWritesItsText) {
  auto db = DbTransaction::Open(u":memory:");
  ASSERT_TRUE(db->Connected()) << Utf16ToUtf8(db->ErrorText());
  // SQLite treats the three columns differently: d prefers integers or doubles, r turns integers
  // into doubles, and u, declared without a type, keeps what it is given.
  ASSERT_TRUE(db->ExecSql(u"create table n (d decimal(18,2), r real, u)"));
  // 2.675 shows the difference that matters: the nearest double lies slightly below it and would
  // round to 2.67, while the text stands exactly on the half. The pairs 1e-4 and 1e-5, 1e14 and
  // 1e15 lie around the sizes where the text changes to an exponent.
  std::vector<DbValue> values = {0.125,
                                 2.675,
                                 -2.675,
                                 1e-7,
                                 1e20,
                                 -1e20,
                                 0.0,
                                 -0.0,
                                 1e-4,
                                 1e-5,
                                 1e14,
                                 1e15,
                                 9.995,
                                 0.005,
                                 -0.005,
                                 1.005,
                                 0.1 + 0.2,
                                 1.0 / 3,
                                 5.0,
                                 -12.0,
                                 123456789012345.0,
                                 12345678901234.5,
                                 99999999999999.99,
                                 999999999999999.9,
                                 std::int64_t{42},
                                 std::int64_t{-9223372036854775807},
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::u16string(u"abc"),
                                 std::u16string(u" 12.5"),
                                 std::u16string(u"1,5"),
                                 4.9999999999999996e-3};
  // Prices of two places as a double holds them, and doubles of every size from a fixed seed.
  for (int cents = -20000; cents <= 20000; cents += 7) {
    values.emplace_back(cents / 100.0);
  }
  // A fixed start makes the same numbers in each run, so a failure can be repeated.
  std::uint64_t seed = 0x9E3779B97F4A7C15u;
  for (int k = 0; k < 20000; ++k) {
    // Meant to wrap: unsigned arithmetic keeps the low 64 bits.
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double number = 0;
    std::uint64_t bits = seed;
    // Uses the bits themselves as a double, so every exponent can turn up. Infinities and NaNs
    // turn up as well and are left out below.
    std::memcpy(&number, &bits, sizeof number);
    if (std::isfinite(number)) {
      values.emplace_back(number);
    }
    // And numbers of few digits at every scale, where the 15th digit decides.
    values.emplace_back(static_cast<double>(seed % 1000000007u) * std::pow(10.0, static_cast<int>(seed % 37) - 22));
  }
  ASSERT_TRUE(db->Prepare(u"insert into n values (?, ?, ?)"));
  for (const DbValue& value : values) {
    // The same value goes into all three columns, so a difference between them comes from the
    // column and not from the input.
    ASSERT_TRUE(db->Bind({value, value, value}) && db->Execute()) << Utf16ToUtf8(db->ErrorText());
  }
  for (const char* column : {"d", "r", "u"}) {
    for (const int places : {0, 2, 4, 6, 8}) {
      SCOPED_TRACE(std::string(column) + " at " + std::to_string(places));
      // The cast lets SQLite write the text of the stored number itself, in the same row as the
      // value under test, so the expected result does not depend on formatting done here.
      ASSERT_TRUE(db->Prepare(Utf8ToUtf16(fmt::format("select {0}, cast({0} as text) from n order by rowid", column))));
      ASSERT_TRUE(db->Describe());
      // A changed copy of the description asks for the first column as a decimal with the places
      // of this pass and the second as text. It needs Describe before it, which fills the columns,
      // and is handed over before Execute.
      std::vector<ColumnDescription> fetch = db->Columns();
      fetch[0].type = DbType::Decimal;
      fetch[0].scale = places;
      fetch[1].type = DbType::Char;
      db->SetFetchColumns(fetch);
      ASSERT_TRUE(db->Execute());
      std::vector<DbValue> row;
      int rows = 0;
      int differ = 0;
      while (db->Fetch(row)) {
        ++rows;
        const std::u16string& text = std::get<std::u16string>(row[1]);
        Decimal expected;
        // Zero means that the text is a number. For one that is not, such as "abc", the driver has
        // to hand over the text unchanged instead of a decimal.
        const bool parses = shDecFromTextWithScale(expected, text, places) == 0;
        const bool same =
            parses ? std::holds_alternative<Decimal>(row[0]) &&
                         std::memcmp(&std::get<Decimal>(row[0]), &expected, sizeof expected) == 0  // the same bytes
                   : std::holds_alternative<std::u16string>(row[0]) && std::get<std::u16string>(row[0]) == text;
        // The count goes up only on a mismatch, and just the first five of a pass are reported, so
        // that a broken rule does not print thousands of lines.
        if (!same && ++differ <= 5) {
          ADD_FAILURE() << "stored as " << Utf16ToUtf8(text);
        }
      }
      EXPECT_EQ(db->ErrorCode(), kDbEndOfData);
      // Guards against a loop that ended early and so compared too little.
      EXPECT_EQ(rows, static_cast<int>(values.size()));
    }
  }
}

TEST(DbTargets, ScriptsRunIntoAPrivateDatabaseAndSettingsConnect) {
  std::string script = fmt::format("{}/rp-script-{}.sql", ::testing::TempDir(), getpid());
  {
    // The semicolons inside the string and inside the comment must not end a statement: cut at
    // each one, the script would break at 'x;y'.
    std::FILE* file = std::fopen(script.c_str(), "wb");
    std::fputs(
        "create table t (a integer, b varchar(5));\ninsert into t values (1, 'x;y');\n"
        "-- a comment; with a semicolon\ninsert into t values (2, 'z');\n",
        file);
    std::fclose(file);
  }
  // Round 0 opens the script by its path, round 1 through settings. Both run its "create table t",
  // which would fail the second time if the rounds shared a database.
  for (int viaSettings = 0; viaSettings < 2; ++viaSettings) {
    auto db = viaSettings ? DbTransaction::Connect({u"SQLite", u"", u"", u"", Utf8ToUtf16(script), u"", u"", u""})
                          : DbTransaction::Open(Utf8ToUtf16(script));
    ASSERT_TRUE(db->Connected()) << Utf16ToUtf8(db->ErrorText());
    ASSERT_TRUE(db->Prepare(u"select b from t order by a") && db->Execute());
    std::vector<DbValue> row;
    ASSERT_TRUE(db->Fetch(row));
    // Reading the text back whole shows that the semicolon stayed part of the value.
    EXPECT_EQ(std::get<std::u16string>(row[0]), u"x;y");
  }
  std::remove(script.c_str());
  // A script that cannot be read gives an object without a connection, not an empty database.
  auto missing = DbTransaction::Open(u"/nonexistent/dir/none.sql");
  EXPECT_FALSE(missing->Connected());
  EXPECT_EQ(missing->ErrorCode(), kDbNotConnected);
}

}  // namespace
}  // namespace rp::runtime
