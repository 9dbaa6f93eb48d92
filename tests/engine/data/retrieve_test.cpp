// Retrieval into the Primary buffer on both drivers: SQLite and PostgreSQL through ODBC.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>

#include "engine/control/scroll/scroll_service.h"
#include "engine/core/host_call_in.h"
#include "engine/core/instance_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/item_operations.h"
#include "engine/data/nested_report.h"
#include "engine/data/own_connection.h"
#include "engine/data/query_criteria.h"
#include "engine/data/query_mode.h"
#include "engine/data/retrieve_dbi_sql.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/table_update.h"
#include "engine/data/view_metrics.h"
#include "engine/layout/page_table.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::DateTime;
using runtime::DbValue;
using runtime::Decimal;
using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

struct Backend {
  const char* name;
  bool postgres;
};

constexpr const char* kTable =
    "create table sale (id integer primary key, name varchar(60), price double precision, amount decimal(14,2), "
    "born date, starts time, seen timestamp)";

// The columns of every definition below, in the order of the select lists.
constexpr const char* kColumns =
    "column=(type=long name=id dbname=\"sale.id\") column=(type=char(60) name=name dbname=\"sale.name\") "
    "column=(type=number name=price dbname=\"sale.price\") column=(type=decimal(2) name=amount "
    "dbname=\"sale.amount\") column=(type=date name=born dbname=\"sale.born\") column=(type=time name=starts "
    "dbname=\"sale.starts\") column=(type=datetime name=seen dbname=\"sale.seen\") ";
constexpr const char* kAll = "select id, name, price, amount, born, starts, seen from sale";

DateTime Date(int y, int m, int d) {
  DateTime value;
  runtime::shDateTimeBuild(value, y, m, d, runtime::kNoTime, 0, 0, 0);
  return value;
}
DateTime Time(int h, int mi, int s) {
  DateTime value;
  runtime::shDateTimeBuild(value, runtime::kNoDate + 1900, 1, 1, h, mi, s, 0);
  return value;
}
DateTime Stamp(int y, int m, int d, int h, int mi, int s, std::uint32_t us) {
  DateTime value;
  runtime::shDateTimeBuild(value, y, m, d, h, mi, s, us);
  return value;
}
Decimal Dec(std::u16string_view text) {
  Decimal value;
  runtime::shDecFromTextWithScale(value, text, 2);
  return value;
}

// Hostile texts: quotes, backslashes, comment and statement marks, a placeholder, non-ASCII.
const std::u16string kHostile[] = {u"it's",
                                   u"back\\slash\\",
                                   u"\\'; drop table sale; --",
                                   u"/* :id */ x",
                                   u"line\nbreak\r\n",
                                   u"Gr\u00fc\u00df \u4e2d \U0001F600",
                                   u"",
                                   u"''''"};
// Extreme doubles that must come back bit for bit.
const double kExtremes[] = {1.7976931348623157e308, -2.2250738585072014e-308, 4.9e-324, 0.1, -123456789.125, 0.0};

class Retrieve : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string target;
    if (GetParam().postgres) {
      std::string why;
      const auto* server = runtime::testing::SharedPostgres(why);
      if (server == nullptr) {
        GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
      }
      target = "odbc:" + server->connectionString;
    } else {
      target = Path();
      std::remove(Path().c_str());
    }
    transaction_ = rpOpenHostTransaction(Utf8ToUtf16(target));
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.Connected()) << Utf16ToUtf8(db.ErrorText());
    // A server's functions may depend on the table: they go with it.
    ASSERT_TRUE(db.ExecSql(GetParam().postgres ? u"drop table if exists sale cascade" : u"drop table if exists sale"))
        << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.ExecSql(Utf8ToUtf16(kTable))) << Utf16ToUtf8(db.ErrorText());
    int id = 1;
    for (const auto& name : kHostile) {
      Insert(id, name, kExtremes[static_cast<std::size_t>(id) % std::size(kExtremes)], Dec(u"-0.01"));
      ++id;
    }
    for (double price : kExtremes) {
      Insert(id++, u"n", price, Dec(u"999999999999.99"));
    }
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  void TearDown() override {
    Drop();
    transaction_.reset();
    if (!GetParam().postgres) {
      std::remove(Path().c_str());
    }
  }
  static std::string Path() { return fmt::format("{}/rp-retrieve-{}.db", ::testing::TempDir(), getpid()); }

  void Insert(int id, std::u16string name, double price, Decimal amount) {
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.PrepareWithArgs(
        u"insert into sale (id, name, price, amount, born, starts, seen) values (?, ?, ?, ?, ?, ?, ?)",
        {std::int64_t{id}, std::move(name), price, amount, Date(2024, 2, 29), Time(13, 5, 7),
         Stamp(1999, 12, 31, 23, 59, 58, 120)}))
        << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.Execute()) << Utf16ToUtf8(db.ErrorText());
  }

  // Compiles a definition with the sale columns and attaches the transaction.
  RPTableRecord& Define(const std::string& rest, const std::string& bands = "") {
    return DefineTable(std::string(kColumns) + rest, bands);
  }
  // Compiles a definition whose table clause holds `table` and attaches the transaction.
  RPTableRecord& DefineTable(const std::string& table, const std::string& bands = "") {
    auto compiled = testing::Compile("release 11.5;\n" + bands + "table(" + table + ")");
    EXPECT_TRUE(compiled.instance) << compiled.error;
    Drop();
    // A live instance, as a host holds it, so that its events reach their (absent) host.
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    rpSetTableTransaction(*instance_, transaction_.get());
    return *instance_->table;
  }
  // 31 more sales (ids 100 to 130), committed: 45 rows in all.
  void AddSales() {
    auto& db = transaction_->Db();
    for (int id = 100; id < 131; ++id) {
      ASSERT_TRUE(db.ExecSql(Utf8ToUtf16(fmt::format("insert into sale (id, name) values ({}, 'more')", id))));
    }
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  std::int32_t Run(const RPRetrieveArgValues* values = nullptr) {
    return rpRetrieveCode(rpTableRetrieve(*instance_, false, values));
  }

  RPItemValue Item(std::int32_t row, int column) {
    RPItemValue value;
    EXPECT_EQ(instance_->table->primary->GetItem(row, column, value), ItemAccess::Done);
    return value;
  }
  std::u16string Text(std::int32_t row, int column) {
    const RPItemValue value = Item(row, column);
    return std::holds_alternative<TextRef>(value) ? std::u16string(std::get<TextRef>(value).View()) : u"<null>";
  }
  std::string Error() const { return Utf16ToUtf8(instance_->table->lastDbErrorText); }

  std::unique_ptr<RPTransaction> transaction_;
  void Drop() {
    if (instance_ != nullptr) {
      RetireInstance(instance_);
      instance_ = nullptr;
    }
  }
  RPInstance* instance_ = nullptr;
};

RPRetrieveArgValues One(ArgumentType type, DbValue value) {
  return {{RPArgValue{type, false, {std::move(value)}}}};
}

TEST_P(Retrieve, RetrievedRowsAreFilteredAndSorted) {
  Insert(1001, u"ann", 1.0, Dec(u"1"));
  Insert(1002, u"cid", 2.0, Dec(u"2"));
  Insert(1003, u"bob", 3.0, Dec(u"3"));
  Insert(1004, u"dan", 0.5, Dec(u"4"));
  Define(fmt::format("retrieve=\"{} where id > 1000 order by id\" sort=\"name D\" filter=\"price > 0.75\"", kAll));
  ASSERT_EQ(Run(), 3) << Error();  // the rows that pass the filter
  EXPECT_EQ(Text(0, 2), u"cid");
  EXPECT_EQ(Text(1, 2), u"bob");
  EXPECT_EQ(Text(2, 2), u"ann");
  EXPECT_EQ(instance_->table->filter->RowCount(), 1);
  EXPECT_EQ(instance_->retrievals, 1u);
}

TEST_P(Retrieve, EveryColumnTypeAndHostileTextComeBackUnchanged) {
  Define(fmt::format("retrieve=\"{} where name = :n\" arguments=((\"n\", string))", kAll));
  for (std::size_t i = 0; i < std::size(kHostile); ++i) {
    if (GetParam().postgres && kHostile[i].empty()) {
      continue;  // the same empty text is stored; the server keeps it apart from null as well
    }
    const RPRetrieveArgValues args = One(ArgumentType::String, kHostile[i]);
    ASSERT_EQ(Run(&args), 1) << i << ": " << Error();
    EXPECT_EQ(Text(0, 2), kHostile[i]);
    EXPECT_EQ(std::get<std::int32_t>(Item(0, 1)), static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(runtime::shDecCompare(std::get<Decimal>(Item(0, 4)), Dec(u"-0.01")), 0);
    const DateTime born = std::get<DateTime>(Item(0, 5));
    const DateTime starts = std::get<DateTime>(Item(0, 6));
    const DateTime seen = std::get<DateTime>(Item(0, 7));
    const DateTime wantBorn = Date(2024, 2, 29), wantStarts = Time(13, 5, 7),
                   wantSeen = Stamp(1999, 12, 31, 23, 59, 58, 120);
    EXPECT_EQ(std::memcmp(&born, &wantBorn, sizeof born), 0);
    EXPECT_EQ(std::memcmp(&starts, &wantStarts, sizeof starts), 0);
    EXPECT_EQ(std::memcmp(&seen, &wantSeen, sizeof seen), 0);
  }
}

TEST_P(Retrieve, ExtremeNumbersRoundTripAsArgumentsAndValues) {
  Define(fmt::format("retrieve=\"{} where price = :p and name = 'n'\" arguments=((\"p\", number))", kAll));
  for (double price : kExtremes) {
    const RPRetrieveArgValues args = One(ArgumentType::Number, price);
    ASSERT_EQ(Run(&args), 1) << price << ": " << Error();
    const double got = std::get<double>(Item(0, 3));
    EXPECT_EQ(std::memcmp(&got, &price, sizeof got), 0) << price;
    EXPECT_EQ(runtime::shDecCompare(std::get<Decimal>(Item(0, 4)), Dec(u"999999999999.99")), 0);
  }
}

TEST_P(Retrieve, ArgumentsOfEachType) {
  struct Case {
    const char* where;
    const char* type;
    RPArgValue value;
    std::int32_t rows;
  };
  const std::int32_t all = static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes));
  const Case cases[] = {
      {"id >= :a", "number", {ArgumentType::Number, false, {3.0}}, all - 2},
      {"amount > :a", "decimal", {ArgumentType::Decimal, false, {Dec(u"0")}}, 6},
      {"amount < :a", "number", {ArgumentType::Decimal, false, {Dec(u"0")}}, 8},  // a decimal for a number
      {"born = :a", "date", {ArgumentType::Date, false, {Date(2024, 2, 29)}}, all},
      {"born = :a", "date", {ArgumentType::Date, false, {Date(2024, 3, 1)}}, 0},
      {"starts = :a", "time", {ArgumentType::Time, false, {Time(13, 5, 7)}}, all},
      {"seen = :a", "datetime", {ArgumentType::DateTime, false, {Stamp(1999, 12, 31, 23, 59, 58, 120)}}, all},
      {"name in (:a)", "stringlist", {ArgumentType::String, true, {u"it's", u"''''", u"nobody"}}, 2},
      {"id = :a", "number", {ArgumentType::Number, false, {DbValue{}}}, 0},
  };
  for (const Case& c : cases) {
    Define(fmt::format("retrieve=\"{} where {}\" arguments=((\"a\", {}))", kAll, c.where, c.type));
    const RPRetrieveArgValues args{{c.value}};
    EXPECT_EQ(Run(&args), c.rows) << c.where << " " << c.type << ": " << Error();
  }
}

TEST_P(Retrieve, EmptyResultGivesZeroRows) {
  Define(fmt::format("retrieve=\"{} where id < 0\"", kAll));
  EXPECT_EQ(Run(), 0) << Error();
  EXPECT_EQ(instance_->table->primary->RowCount(), 0);
}

TEST_P(Retrieve, PlaceholdersInStringsAndCommentsAreNoArguments) {
  Define(fmt::format("retrieve=\"{} where name <> ':id' /* :id */ and id = :k\" arguments=((\"k\", number))", kAll));
  const RPRetrieveArgValues args = One(ArgumentType::Number, 4.0);
  ASSERT_EQ(Run(&args), 1) << Error();
  EXPECT_EQ(Text(0, 2), kHostile[3]);
}

TEST_P(Retrieve, ExpressionsReadTheLastRetrievesArguments) {
  Define(fmt::format("retrieve=\"{} where id = :p or name = :s\" arguments=((\"p\", number) (\"s\", string))", kAll));
  RPRetrieveArgValues args = One(ArgumentType::Number, 1.0);
  args.values.push_back(One(ArgumentType::String, std::u16string(u"none")).values.front());
  ASSERT_EQ(Run(&args), 1) << Error();
  const auto answer = instance_->presentation->DescribeRequest(u"evaluate('p * 10', 1) evaluate('s + \"!\"', 1)");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, u"10\nnone!");
}

TEST_P(Retrieve, ACastIsNoArgument) {
  DefineTable(
      "column=(type=long name=a dbname=\"a\") retrieve=\"select 41::int + :n::int as a\" "
      "arguments=((\"n\", number))");
  const RPRetrieveArgValues args = One(ArgumentType::Number, 1.0);
  if (!GetParam().postgres) {
    // The statement reaches the database, which has no such cast.
    EXPECT_EQ(Run(&args), -1);
    EXPECT_EQ(Error(), "Select Error: unrecognized token: \":\"");
    return;
  }
  ASSERT_EQ(Run(&args), 1) << Error();
  EXPECT_EQ(std::get<std::int32_t>(Item(0, 1)), 42);
}

TEST_P(Retrieve, NegativeLiteralDoesNotStartAComment) {
  // In the select list the argument is written as a literal: "1-:n" must not become "1--2".
  Define(
      "column=(type=long name=v dbname=\"v\") retrieve=\"select id, name, price, amount, born, starts, seen, "
      "1-:n from sale where id = 1\" arguments=((\"n\", number))");
  const RPRetrieveArgValues args = One(ArgumentType::Number, -2.0);
  ASSERT_EQ(Run(&args), 1) << Error();
  EXPECT_EQ(std::get<std::int32_t>(Item(0, 8)), 3);
}

TEST_P(Retrieve, PrintPreviewFetchesMoreRowsForThePageAfterItsLast) {
  ASSERT_NO_FATAL_FAILURE(AddSales());
  RPTableRecord& table = Define(fmt::format("retrieve=\"{} order by id\" retrieve.asneeded=yes", kAll),
                                "recordpane(units=1)\ndetail(height=80)\n");
  instance_->presentation->EnsureHelperObjects();
  instance_->presentation->PaintSetClientSize(400, 5 * rpDetailHeightPixels(instance_) + 1);
  const std::int32_t first = Run();
  ASSERT_GT(first, 0) << Error();
  ASSERT_LT(first, 45);
  ASSERT_FALSE(instance_->presentation->ModifyRequest(u"recordpane.print.preview=yes").has_value());
  ASSERT_NE(instance_->pages, nullptr);
  const auto pages = static_cast<std::int32_t>(instance_->pages->entries.size());
  RPScrollService(*instance_).Command(ScrollCommand::LastRowLastColumn);
  ASSERT_EQ(instance_->pages->current, pages - 1);
  RPScrollService(*instance_).Command(ScrollCommand::NextPage);
  EXPECT_GT(table.primary->RowCount(), first) << "more rows for the next page";
  EXPECT_EQ(instance_->pages->current, pages) << "and the next page is shown";
}

TEST_P(Retrieve, PlainSqlKeepsItsLineBreaks) {
  Define(fmt::format("retrieve=\"{} -- every sale~r~nwhere id = 2\"", kAll));
  EXPECT_EQ(Run(), 1) << Error();
}

TEST_P(Retrieve, RetrieveAsNeededFetchesAScreenfulThenTheRest) {
  // 45 rows in all; the first fetch takes one screenful.
  ASSERT_NO_FATAL_FAILURE(AddSales());
  RPTableRecord& table = Define(fmt::format("retrieve=\"{} order by id\" retrieve.asneeded=yes", kAll),
                                "recordpane(units=1)\ndetail(height=80)\n");
  // One screenful: the rows that fit the detail area, plus one.
  instance_->view.detailAreaHeight = 5 * rpDetailHeightPixels(instance_) + 1;
  const std::int32_t first = rpRowsForFirstFetch(*instance_, table);
  ASSERT_EQ(first, 6);
  EXPECT_EQ(Run(), first) << Error();
  EXPECT_TRUE(table.flags.Has(TableFlag::Retrieving));
  EXPECT_EQ(rpRetrieveFetchMore(*instance_, true), 1) << Error();
  EXPECT_EQ(table.primary->RowCount(), 45);
  EXPECT_FALSE(table.flags.Has(TableFlag::Retrieving));
  EXPECT_EQ(rpRetrieveFetchMore(*instance_, true), 0);  // nothing open any more

  // Cancelling an open retrieve closes its cursor; the rows of the first fetch stay.
  EXPECT_EQ(Run(), first) << Error();
  EXPECT_EQ(rpDbCancel(*instance_), 1);
  EXPECT_FALSE(table.flags.Has(TableFlag::Retrieving));
  EXPECT_EQ(rpRetrieveFetchMore(*instance_, true), 0);
  EXPECT_EQ(table.primary->RowCount(), first);

  // In print preview the rows of one printed page count, not the whole sheet with its margins.
  instance_->state.Set(State::PrintPreview);
  instance_->view.pageHeight = 100 * rpDetailHeightPixels(instance_);
  instance_->view.previewRowsHeight = 2 * rpDetailHeightPixels(instance_);
  EXPECT_EQ(rpRowsForFirstFetch(*instance_, table), 3);
  instance_->state.Clear(State::PrintPreview);

  // A nested child takes every row at once.
  instance_->state2.Set(State2::NestedChildInstance);
  instance_->nestedLink = std::make_unique<RPNestedLink>();
  RPInstance parent;
  instance_->nestedLink->parent = &parent;
  EXPECT_EQ(rpRowsForFirstFetch(*instance_, table), 0x7FFFFFFF);
  instance_->nestedLink.reset();
  instance_->state2.Clear(State2::NestedChildInstance);
}

// A long result, read ahead while the rows are stored: a screenful first, an edit and a commit while the cursor is
// open, then the rest; a sort, a filter and an update after it see every row with its values.
TEST_P(Retrieve, ALongResultKeepsEveryRowThroughAnEditASortAFilterAndAnUpdate) {
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.ExecSql(
      GetParam().postgres
          ? u"insert into sale (id, name, price, amount, born) select g, 'n' || g, g / 4.0, g / 100.0, "
            u"date '2024-01-01' + g % 300 from generate_series(1000, 3999) g"
          : u"with recursive n(g) as (select 1000 union all select g + 1 from n where g < 3999) insert into sale (id, "
            u"name, price, amount, born) select g, 'n' || g, g / 4.0, g / 100.0, date('2024-01-01', '+' || (g % 300) "
            u"|| ' days') from n"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  RPTableRecord& table = DefineTable(
      "column=(type=long key=yes name=id dbname=\"sale.id\") column=(type=char(60) update=yes name=name "
      "dbname=\"sale.name\") column=(type=number name=price dbname=\"sale.price\") column=(type=decimal(2) "
      "name=amount dbname=\"sale.amount\") column=(type=date name=born dbname=\"sale.born\") "
      "retrieve=\"select id, name, price, amount, born from sale where id >= 1000 order by id\" update=\"sale\" "
      "updatewhere=0 retrieve.asneeded=yes",
      "recordpane(units=1)\ndetail(height=80)\n");
  instance_->view.detailAreaHeight = 5 * rpDetailHeightPixels(instance_) + 1;
  ASSERT_EQ(Run(), 6) << Error();
  ASSERT_EQ(table.primary->ModifyItem(2, 2, TextRef(u"Zo\u00eb")), ItemAccess::Done);
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  ASSERT_EQ(rpRetrieveFetchMore(*instance_, true), 1) << Error();
  ASSERT_EQ(table.primary->RowCount(), 3000);
  for (std::int32_t row : {0, 143, 144, 145, 1168, 2999}) {
    const int id = 1000 + row;
    EXPECT_EQ(std::get<std::int32_t>(Item(row, 1)), id);
    EXPECT_EQ(Text(row, 2), row == 2 ? u"Zo\u00eb" : u"n" + Utf8ToUtf16(std::to_string(id)));
    EXPECT_EQ(std::get<double>(Item(row, 3)), id / 4.0);
    EXPECT_EQ(runtime::shDecCompare(std::get<Decimal>(Item(row, 4)),
                                    Dec(Utf8ToUtf16(fmt::format("{}.{:02}", id / 100, id % 100)))),
              0);
    DateTime born;
    runtime::shDateAddDays(born, Date(2024, 1, 1), id % 300);
    const DateTime got = std::get<DateTime>(Item(row, 5));
    EXPECT_EQ(std::memcmp(&got, &born, sizeof born), 0) << row;
  }
  ASSERT_EQ(instance_->presentation->SetSort(u"price D"), 1);
  ASSERT_EQ(instance_->presentation->Sort(), 1);
  EXPECT_EQ(std::get<std::int32_t>(Item(0, 1)), 3999);
  EXPECT_EQ(Text(2997, 2), u"Zo\u00eb");
  ASSERT_EQ(instance_->presentation->SetFilter(u"price > 999 or name = 'Zo\u00eb'"), 0);
  EXPECT_EQ(instance_->presentation->Filter(), 2996);
  EXPECT_EQ(table.primary->RowCount(), 4);
  EXPECT_EQ(Text(3, 2), u"Zo\u00eb");
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), 0) << Error();
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  instance_->view.detailAreaHeight = 0;
  ASSERT_EQ(rpRetrieveFetchMore(*instance_, true), 0);
  ASSERT_TRUE(db.Prepare(u"select name from sale where id = 1002") && db.Execute());
  std::vector<DbValue> row;
  ASSERT_TRUE(db.Fetch(row)) << Utf16ToUtf8(db.ErrorText());
  EXPECT_EQ(std::get<std::u16string>(row[0]), u"Zo\u00eb");
  db.Reset();
}

// A fetched row is stored whole with its null items left empty: the row of id 2000 + c has column c null. An edit
// of a null item and one to null, a sort after them, a filter on nulls and an update see each row's values.
TEST_P(Retrieve, TheNullsOfFetchedRowsStayNullThroughAnEditASortAFilterAndAnUpdate) {
  auto& db = transaction_->Db();
  for (int c = 2; c <= 7; ++c) {
    std::vector<DbValue> values = {
        std::int64_t{2000 + c}, u"n" + Utf8ToUtf16(std::to_string(c)), double(c), Dec(u"2.25"), Date(2024, 1, c),
        Time(1, 2, c),          Stamp(2000, 1, 1, 0, 0, c, 0)};
    values[static_cast<std::size_t>(c - 1)] = std::monostate{};
    ASSERT_TRUE(db.PrepareWithArgs(
        u"insert into sale (id, name, price, amount, born, starts, seen) values (?, ?, ?, ?, ?, ?, ?)", values))
        << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.Execute()) << Utf16ToUtf8(db.ErrorText());
  }
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  RPTableRecord& table = DefineTable(
      "column=(type=long key=yes name=id dbname=\"sale.id\") column=(type=char(60) name=name dbname=\"sale.name\") "
      "column=(type=number update=yes name=price dbname=\"sale.price\") column=(type=decimal(2) name=amount "
      "dbname=\"sale.amount\") column=(type=date name=born dbname=\"sale.born\") column=(type=time name=starts "
      "dbname=\"sale.starts\") column=(type=datetime name=seen dbname=\"sale.seen\") "
      "retrieve=\"select id, name, price, amount, born, starts, seen from sale where id > 2000 order by id\" "
      "update=\"sale\" updatewhere=0");
  ASSERT_EQ(Run(), 6) << Error();
  for (std::int32_t row = 0; row < 6; ++row) {
    for (int column = 1; column <= 7; ++column) {
      EXPECT_EQ(IsNullItem(Item(row, column)), column == row + 2) << row << ", " << column;
    }
  }
  EXPECT_EQ(Text(5, 2), u"n7");
  EXPECT_EQ(std::get<double>(Item(5, 3)), 7.0);
  ASSERT_EQ(table.primary->ModifyItem(1, 3, 9.5), ItemAccess::Done);  // price was null
  ASSERT_EQ(table.primary->ModifyItem(0, 3, RPItemValue{}), ItemAccess::Done);
  ASSERT_EQ(instance_->presentation->SetSort(u"price D"), 1);
  ASSERT_EQ(instance_->presentation->Sort(), 1);
  // The null comes first.
  const std::int32_t sorted[] = {2002, 2003, 2007, 2006, 2005, 2004};
  for (std::int32_t row = 0; row < 6; ++row) {
    EXPECT_EQ(std::get<std::int32_t>(Item(row, 1)), sorted[row]) << row;
  }
  EXPECT_EQ(std::get<double>(Item(1, 3)), 9.5);
  ASSERT_EQ(instance_->presentation->SetFilter(u"isnull(price) or isnull(amount)"), 0);
  instance_->presentation->Filter();
  ASSERT_EQ(table.primary->RowCount(), 2);
  for (std::int32_t row = 0; row < 2; ++row) {
    const std::int32_t id = std::get<std::int32_t>(Item(row, 1));
    EXPECT_TRUE(id == 2002 || id == 2004) << id;
    EXPECT_EQ(IsNullItem(Item(row, 3)), id == 2002);
    EXPECT_EQ(IsNullItem(Item(row, 4)), id == 2004);
  }
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), 0) << Error();
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  ASSERT_TRUE(db.Prepare(u"select price from sale where id in (2002, 2003) order by id") && db.Execute());
  std::vector<DbValue> row;
  ASSERT_TRUE(db.Fetch(row)) << Utf16ToUtf8(db.ErrorText());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(row[0]));
  ASSERT_TRUE(db.Fetch(row)) << Utf16ToUtf8(db.ErrorText());
  EXPECT_EQ(std::get<double>(row[0]), 9.5);
  db.Reset();
}

TEST_P(Retrieve, TheFirstFetchCountsTheRowsOfAScreenfulInEveryUnit) {
  ASSERT_NO_FATAL_FAILURE(AddSales());
  for (const char* units : {"0", "1", "2", "3"}) {
    RPTableRecord& table = Define(fmt::format("retrieve=\"{} order by id\" retrieve.asneeded=yes", kAll),
                                  fmt::format("recordpane(units={})\ndetail(height=300)\n", units));
    const std::int32_t rowHeight = rpDetailHeightPixels(instance_);
    ASSERT_GT(rowHeight, 0) << "units " << units;
    instance_->view.detailAreaHeight = 5 * rowHeight + 1;
    EXPECT_EQ(rpRowsForFirstFetch(*instance_, table), 6) << "units " << units;
  }
}

TEST_P(Retrieve, TurningRetrieveAsNeededOffFetchesThePendingRows) {
  auto& db = transaction_->Db();
  for (int id = 100; id < 131; ++id) {
    ASSERT_TRUE(db.ExecSql(Utf8ToUtf16(fmt::format("insert into sale (id, name) values ({}, 'more')", id))));
  }
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  RPTableRecord& table = Define(fmt::format("retrieve=\"{} order by id\" retrieve.asneeded=yes", kAll),
                                "recordpane(units=1)\ndetail(height=80)\n");
  instance_->view.detailAreaHeight = 5 * rpDetailHeightPixels(instance_) + 1;
  ASSERT_EQ(Run(), 6) << Error();
  EXPECT_EQ(instance_->presentation->ModifyRequest(u"recordpane.retrieve.asneeded=no"), std::nullopt);
  EXPECT_EQ(table.primary->RowCount(), 45);
  EXPECT_FALSE(table.flags.Has(TableFlag::Retrieving));
  EXPECT_FALSE(table.flags.Has(TableFlag::RetrieveAsNeeded));
}

TEST_P(Retrieve, FailuresAreReportedNotRetrieved) {
  struct Case {
    std::string rest;
    RPRetrieveArgValues args;
    const char* message;
  };
  const Case cases[] = {
      {fmt::format("retrieve=\"{} where id = :a and id = :b\" arguments=((\"a\", number) (\"b\", number))", kAll),
       One(ArgumentType::Number, 1.0), "Expecting 2 retrieval arguments but got 1."},
      {fmt::format("retrieve=\"{} where id = :a\" arguments=((\"a\", number))", kAll), One(ArgumentType::String, u"1"),
       "Retrieve argument 1 does not match expected type."},
      {"retrieve=\"select name, name, price, amount, born, starts, seen from sale\"", {}, "Select Error"},
      {"retrieve=\"select nothing from nowhere\"", {}, "Select Error"},
  };
  for (const Case& c : cases) {
    Define(c.rest);
    EXPECT_EQ(Run(c.args.empty() ? nullptr : &c.args), -1) << c.rest;
    EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    EXPECT_EQ(instance_->table->primary ? instance_->table->primary->RowCount() : 0, 0);
  }
}

RPInstance* answering = nullptr;  // the instance whose host answers 1 to every event
void AnswerOne(std::uint64_t, unsigned, std::uintptr_t, std::intptr_t, void*, std::uintptr_t) {
  answering->events.answer = 1;
}

// The user sees a failed retrieve unless the host took the database-error event (answer 1) or the object is quiet.
TEST_P(Retrieve, AFailureIsShownUnlessTheHostTookItOrTheObjectIsQuiet) {
  std::vector<std::pair<std::string, std::string>> boxes;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& box) {
    boxes.emplace_back(Utf16ToUtf8(std::u16string(box.text)), Utf16ToUtf8(std::u16string(box.caption)));
    return platform::IDOK;
  });
  const struct {
    const char* title;  // "message.title" of the definition; empty for none
    bool quiet, hostTakesIt;
    std::size_t shown;
    const char* caption;
  } cases[] = {
      {"", false, false, 1, "Recordpane Error"},
      {"Sales", false, false, 1, "Sales"},
      {"", true, false, 0, ""},
      {"", false, true, 0, ""},
  };
  for (const auto& c : cases) {
    boxes.clear();
    Define("retrieve=\"select nothing from nowhere\"",
           *c.title != 0 ? fmt::format("recordpane(message.title=\"{}\")\n", c.title) : std::string());
    instance_->state2.Set(State2::NoMessageBoxes, c.quiet);
    answering = instance_;
    instance_->events.callback = c.hostTakesIt ? &AnswerOne : nullptr;
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(boxes.size(), c.shown) << c.title << c.quiet << c.hostTakesIt;
    if (c.shown != 0) {
      EXPECT_NE(boxes[0].first.find("Select Error"), std::string::npos) << boxes[0].first;
      EXPECT_EQ(boxes[0].first, Error());
      EXPECT_EQ(boxes[0].second, c.caption);
    }
  }
  platform::SetMessageSink(nullptr);
}

TEST_P(Retrieve, StoredProcedureRowsOnAServer) {
  if (!GetParam().postgres) {
    // SQLite has no stored procedures: the retrieve fails and says so.
    Define("procedure=\"1 execute sale_of(3)\"");
    EXPECT_EQ(Run(), -1);
    EXPECT_NE(Error().find("Select Error"), std::string::npos) << Error();
    return;
  }
  auto& db = transaction_->Db();
  ASSERT_TRUE(
      db.ExecSql(u"create or replace function sale_of(low integer) returns setof sale as "
                 u"'select * from sale where id >= low order by id' language sql"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  Define("procedure=\"1 execute sale_of(:low)\" arguments=((\"low\", number))");
  const RPRetrieveArgValues args = One(ArgumentType::Number, 12.0);
  EXPECT_EQ(Run(&args), static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes)) - 11) << Error();
  EXPECT_EQ(std::get<std::int32_t>(Item(0, 1)), 12);
  // The result set that the leading number names, also one after the first: the driver runs a text of two calls
  // as one statement with a result set each. A result set that the call does not give fails, saying so.
  Define("procedure=\"2 execute sale_of(1)}; {call sale_of(:low)\" arguments=((\"low\", number))");
  EXPECT_EQ(Run(&args), static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes)) - 11) << Error();
  EXPECT_EQ(std::get<std::int32_t>(Item(0, 1)), 12);
  Define("procedure=\"3 execute sale_of(:low)\" arguments=((\"low\", number))");
  EXPECT_EQ(Run(&args), -1);
  EXPECT_EQ(Error(), "Select Error: The procedure gives no result set 3.");
}

// The host events that reached each instance, as (host object, event code).
std::vector<std::pair<std::uintptr_t, unsigned>> g_events;
RPInstance* g_cancelOnRow = nullptr;  // the instance whose host cancels at the first row event
void RecordEvent(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t hostObject) {
  const auto code = static_cast<unsigned>(wParam >> 16);
  g_events.emplace_back(hostObject, code);
  if (code == kEventRowRetrieved && g_cancelOnRow != nullptr) {
    EXPECT_EQ(rpDbCancel(*g_cancelOnRow), 1);
  }
}
std::vector<unsigned> EventsOf(std::uintptr_t host) {
  std::vector<unsigned> codes;
  for (const auto& [object, code] : g_events) {
    if (object == host) codes.push_back(code);
  }
  return codes;
}

// The rows a sharing client shows at each row-retrieved event of its master.
RPInstance* g_client = nullptr;
std::vector<std::int32_t> g_clientRows;
void CountClientRows(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if ((wParam >> 16) == kEventRowRetrieved && g_client != nullptr) {
    g_clientRows.push_back(g_client->table->primary->RowCount());
  }
}

TEST_P(Retrieve, SharingClientsSeeTheRowsTheMasterRetrieves) {
  const std::string definition = fmt::format("retrieve=\"{} order by id\"", kAll);
  Define(definition, "recordpane(units=1)\ndetail(height=80)\n");
  auto compiled = testing::Compile("release 11.5;\ntable(" + std::string(kColumns) + definition + ")");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance* client = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
  ASSERT_EQ(instance_->presentation->ShareData(*client), 0);
  const std::int32_t all = static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes));

  ASSERT_EQ(Run(), all) << Error();
  EXPECT_EQ(client->table->primary->RowCount(), all);
  EXPECT_EQ(client->table->primary->RowArrayId(), instance_->table->primary->RowArrayId());
  EXPECT_GT(client->rowChanges, 0u);  // its view notices the new rows
  // A client retrieves through its master: the rows stay the master's, and no row is held twice.
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*client, false, nullptr)), all) << Error();
  EXPECT_EQ(instance_->table->primary->RowCount(), all);
  EXPECT_EQ(client->table->primary->RowCount(), all);
  EXPECT_EQ(instance_->retrievals, 2u);
  // An interactive retrieve shows the client every row as it comes.
  instance_->style.Set(InstanceStyle::Windowless);
  instance_->events.callback = &CountClientRows;
  g_client = client;
  g_clientRows.clear();
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), all) << Error();
  std::vector<std::int32_t> growing(static_cast<std::size_t>(all));
  std::iota(growing.begin(), growing.end(), 1);
  EXPECT_EQ(g_clientRows, growing);
  g_client = nullptr;
  instance_->events.callback = nullptr;
  // Retrieve as needed: the client fetches the rest through its master too.
  instance_->table->flags.Set(TableFlag::RetrieveAsNeeded);
  instance_->view.detailAreaHeight = 2 * rpDetailHeightPixels(instance_) + 1;
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*client, false, nullptr)),
            rpRowsForFirstFetch(*instance_, *instance_->table))
      << Error();
  ASSERT_LT(client->table->primary->RowCount(), all);
  EXPECT_EQ(rpRetrieveFetchMore(*client, true), 1) << Error();
  EXPECT_EQ(client->table->primary->RowCount(), all);
  EXPECT_FALSE(instance_->table->flags.Has(TableFlag::Retrieving));
  // Sharing is dissolved on the data rows, also in query mode, which then comes back with its criteria rows.
  ASSERT_TRUE(rpToggleQueryMode(*instance_, false));
  EXPECT_EQ(instance_->table->primary->RowCount(), kCriteriaRows);
  instance_->presentation->ShareDataOff();
  EXPECT_EQ(client->table->primary->RowCount(), 0);
  EXPECT_TRUE(instance_->state.Has(State::QueryMode));
  EXPECT_EQ(instance_->table->primary->RowCount(), kCriteriaRows);
  ASSERT_TRUE(rpToggleQueryMode(*instance_, false));
  EXPECT_EQ(instance_->table->primary->RowCount(), all);
  // A client in query mode leaves it, and drops its criteria, to show the master's rows.
  ASSERT_TRUE(rpToggleQueryMode(*client, false));
  EXPECT_EQ(instance_->presentation->ShareData(*client), 0);
  EXPECT_FALSE(client->state.Has(State::QueryMode));
  EXPECT_EQ(client->table->queryCriteria, nullptr);
  EXPECT_EQ(client->table->primary->RowCount(), all);
  RetireInstance(client);
}

TEST_P(Retrieve, NestedChildRetrievesTheRowsOfItsParentRow) {
  // The parent shows sales 1 to 3; its child the sales of one id, retrieved for the parent row it is installed for.
  Define(fmt::format("retrieve=\"{} where id <= 3 order by id\"", kAll));
  ASSERT_EQ(Run(), 3) << Error();
  auto compiled = testing::Compile("release 11.5;\ntable(" + std::string(kColumns) +
                                   fmt::format("retrieve=\"{} where id = :k or id = :k + 10\" "
                                               "arguments=((\"k\", number)))",
                                               kAll));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance* child = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
  rpSetTableTransaction(*child, transaction_.get());
  child->state2.Set(State2::NestedChildInstance);
  child->style.Set(InstanceStyle::NestedChild);
  child->nestedLink = std::make_unique<RPNestedLink>();
  child->nestedLink->parent = instance_;
  for (std::int32_t row = 0; row < 3; ++row) {
    ASSERT_NE(rpMakeNestedRowEntry(*instance_, 0, row, NestedBand::Detail, *child), nullptr);
  }
  for (RPInstance* each : {instance_, child}) {
    each->style.Set(InstanceStyle::Windowless);
    each->events.callback = &RecordEvent;
  }
  instance_->events.hostObject = 1;
  child->events.hostObject = 2;
  g_events.clear();

  const auto retrieveFor = [&](std::int32_t row, double key) {
    EXPECT_EQ(rpAcquireNestedChild(*instance_, 0, row, NestedBand::Detail), child);
    const RPRetrieveArgValues args = One(ArgumentType::Number, key);
    const std::int32_t rows = rpRetrieveCode(rpTableRetrieve(*child, true, &args));
    rpReleaseNestedChild(*child);
    return rows;
  };
  const auto idsOf = [&](std::int32_t row) {
    std::vector<std::int32_t> ids;
    EXPECT_EQ(rpAcquireNestedChild(*instance_, 0, row, NestedBand::Detail), child);
    for (std::int32_t r = 0; r < child->table->primary->RowCount(); ++r) {
      RPItemValue value;
      child->table->primary->GetItem(r, 1, value);
      ids.push_back(std::get<std::int32_t>(value));
    }
    rpReleaseNestedChild(*child);
    return ids;
  };
  EXPECT_EQ(retrieveFor(1, 2.0), 2) << Error();
  EXPECT_EQ(retrieveFor(2, 3.0), 2) << Error();
  // Retrieving a row again replaces its rows; the other rows keep theirs.
  EXPECT_EQ(retrieveFor(1, 1.0), 2) << Error();
  EXPECT_EQ(idsOf(0), std::vector<std::int32_t>{});
  EXPECT_EQ(idsOf(1), (std::vector<std::int32_t>{1, 11}));
  EXPECT_EQ(idsOf(2), (std::vector<std::int32_t>{3, 13}));
  // Rows copied into the child while it is installed for no row go to the parent's current row.
  instance_->table->currentRow = 0;
  EXPECT_EQ(instance_->presentation->RowsMove(1, 1, 0, child, 1, 0, 2), 0);
  EXPECT_EQ(idsOf(0), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(child->table->primary->RowCount(), 0);
  EXPECT_EQ(child->table->primary->RowCount(), 0);  // released: the child holds no row's data
  // Each row's rows come with the arguments they were retrieved with: the child's expressions read those.
  for (const auto& [row, key] : {std::pair{1, 1.0}, std::pair{2, 3.0}, std::pair{1, 1.0}}) {
    ASSERT_EQ(rpAcquireNestedChild(*instance_, 0, row, NestedBand::Detail), child);
    const RPRetrieveArgValues& kept = child->table->table->Driver()->RetrieveArgs();
    ASSERT_EQ(kept.size(), 1u) << row;
    EXPECT_EQ(std::get<double>(kept.values[0].elements.at(0)), key) << row;
    rpReleaseNestedChild(*child);
  }
  // A row the host inserts into the child for a parent row stays with that row's rows, and so does a deletion.
  ASSERT_EQ(rpAcquireNestedChild(*instance_, 0, 2, NestedBand::Detail), child);
  EXPECT_EQ(child->presentation->InsertRow(0, 0, 0), 3);
  rpReleaseNestedChild(*child);
  ASSERT_EQ(rpAcquireNestedChild(*instance_, 0, 2, NestedBand::Detail), child);
  EXPECT_EQ(child->table->primary->RowCount(), 3);
  EXPECT_EQ(child->presentation->RowsDiscard(3, 3, 0), 0);
  rpReleaseNestedChild(*child);
  EXPECT_EQ(idsOf(2), (std::vector<std::int32_t>{3, 13}));
  // A child raises no retrieve start, end or preview; its rows are announced to the parent's host.
  EXPECT_EQ(EventsOf(2), std::vector<unsigned>{});
  EXPECT_EQ(EventsOf(1), std::vector<unsigned>(6, kEventRowRetrieved));
  g_events.clear();

  // An update of the child for a parent row leaves that row's entry with the rows as the update left them.
  child->table->updateTable = u"sale";
  child->table->columns[1].flagsB.Set(ColumnFlagB::Key);
  child->table->keyColumns = {1};
  ASSERT_EQ(rpAcquireNestedChild(*instance_, 0, 1, NestedBand::Detail), child);
  ASSERT_EQ(rpDeleteRowAt(*child->table, 1, 0), 1);
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*child, true, true)), 0) << Error();
  rpReleaseNestedChild(*child);
  EXPECT_EQ(idsOf(1), std::vector<std::int32_t>{11});
  ASSERT_EQ(rpAcquireNestedChild(*instance_, 0, 1, NestedBand::Detail), child);
  EXPECT_EQ(child->table->deleted->RowCount(), 0);  // the deleted row was written and freed
  rpReleaseNestedChild(*child);
  g_events.clear();

  // The parent's host stops the child's fetch: the relation is cancelled and the rows so far stay.
  g_cancelOnRow = instance_;
  EXPECT_EQ(retrieveFor(0, 2.0), 1) << Error();
  g_cancelOnRow = nullptr;
  EXPECT_TRUE(child->nestedLink->flags.Has(NestedLinkFlag::RootCancelled));
  ASSERT_NE(instance_->nestedLink, nullptr);
  EXPECT_TRUE(instance_->nestedLink->flags.Has(NestedLinkFlag::RootCancelled)) << "no later row retrieves its child";
  EXPECT_EQ(child->table->activeTransaction, nullptr);
  EXPECT_EQ(idsOf(0), std::vector<std::int32_t>{2});
  EXPECT_FALSE(instance_->table->flags.Has(TableFlag::CancelRequested));  // the cancel was used up
  EXPECT_EQ(rpDbCancel(*instance_), 0);                                   // nothing runs now
  Drop();  // the parent's entries go first: they hold the child's rows
  RetireInstance(child);
}

RPInstance* g_attachTo = nullptr;
RPTransaction* g_attach = nullptr;
void AttachOnNoTransaction(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if ((wParam >> 16) == kEventNoTransaction && g_attach != nullptr) {
    rpSetTableTransaction(*g_attachTo, g_attach);
  }
}

TEST_P(Retrieve, WithoutTransactionOrSettingsTheHostIsAskedForOne) {
  Define(fmt::format("retrieve=\"{}\"", kAll));
  rpSetTableTransaction(*instance_, nullptr);
  instance_->style.Set(InstanceStyle::Windowless);
  instance_->events.callback = &AttachOnNoTransaction;
  g_attachTo = instance_;
  g_attach = nullptr;  // the host attaches nothing: the retrieve fails and says why
  EXPECT_EQ(Run(), -1);
  EXPECT_NE(Error().find("Database transaction information not available."), std::string::npos) << Error();
  g_attach = transaction_.get();
  EXPECT_EQ(Run(), static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes))) << Error();
  EXPECT_EQ(instance_->table->hostTransaction, transaction_.get());
  g_attach = nullptr;
}

// A decimal item holds exactly its column's places, whatever the database keeps (SQLite a double for a NUMERIC,
// binary floats for REAL and double columns); a 64-bit key fits a decimal of scale 0; a value that its column
// cannot hold fails the retrieve with the row, the value and the column.
TEST_P(Retrieve, DecimalsHoldTheirColumnsPlacesAndAValueThatDoesNotFitIsNamed) {
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.ExecSql(u"drop table if exists wide")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(db.ExecSql(GetParam().postgres
                             ? u"create table wide (\"Key\" bigint primary key, price numeric(8,2), plain numeric, "
                               u"ratio real, twice double precision)"
                             : u"create table wide (\"Key\" bigint primary key, price numeric(8,2), plain numeric, "
                               u"ratio real, twice double)"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(db.ExecSql(u"insert into wide values (3000000000, 3.25, 3.25, 37.620000000000005, 3.9600000000000004)"));
  ASSERT_TRUE(db.ExecSql(u"insert into wide values (9223372036854775807, 3.9600000000000004, null, 0.1, -0.005)"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  const std::string columns =
      "column=(type=decimal(0) key=yes name=key dbname=\"wide.Key\") column=(type=decimal(2) name=price "
      "dbname=\"wide.price\") column=(type=decimal(2) name=plain dbname=\"wide.plain\") column=(type=decimal(2) "
      "name=ratio dbname=\"wide.ratio\") column=(type=decimal(2) name=twice dbname=\"wide.twice\") ";
  const std::string select = "retrieve=\"select ~\"Key~\", price, plain, ratio, twice from wide order by 1\"";
  DefineTable(columns + select);
  ASSERT_EQ(Run(), 2) << Error();
  const auto text = [&](std::int32_t row, int column) {
    const RPItemValue item = Item(row, column);
    if (std::holds_alternative<std::monostate>(item)) return std::string();
    return std::holds_alternative<Decimal>(item) ? Utf16ToUtf8(runtime::shDecToText(std::get<Decimal>(item)))
                                                 : std::string("<not a decimal>");
  };
  const std::vector<std::vector<std::string>> expected = {{"3000000000", "3.25", "3.25", "37.62", "3.96"},
                                                          {"9223372036854775807", "3.96", "", "0.10", "-0.01"}};
  for (std::int32_t row = 0; row < 2; ++row) {
    for (int column = 1; column <= 5; ++column) {
      EXPECT_EQ(text(row, column), expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)])
          << row << ", " << column;
    }
  }
  // A long column over the 64-bit key: the first value over 32 bits stops the retrieve, and says where.
  std::string narrow = columns;
  narrow.replace(narrow.find("decimal(0)"), 10, "long");
  DefineTable(narrow + select);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Error(), "Select Error: Row 1: the value 3000000000 does not fit column key.");
}

// Dates that a table keeps as text (SQLite's TEXT, a server's varchar and text) are read into date, date-time and
// time columns as the dates they spell, never as some other date; a text that spells none is refused with its row.
TEST_P(Retrieve, DatesKeptAsTextAreReadAsTheirDatesOrRefused) {
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.ExecSql(u"drop table if exists textdates")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(
      db.ExecSql(u"create table textdates (id integer primary key, day varchar(20), moment text, "
                 u"clock varchar(20))"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(
      db.ExecSql(u"insert into textdates values (1, '1999-12-31', '2021-02-03 04:05:06', '07:08:09'), "
                 u"(2, null, '2022-12-31', '23:59:59'), (3, '2024-02-29', null, null)"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  const std::string table =
      "column=(type=long name=id dbname=\"textdates.id\" key=yes) column=(type=date name=day "
      "dbname=\"textdates.day\") column=(type=datetime name=moment dbname=\"textdates.moment\") "
      "column=(type=time name=clock dbname=\"textdates.clock\") "
      "retrieve=\"select id, day, moment, clock from textdates order by id\"";
  DefineTable(table);
  ASSERT_EQ(Run(), 3) << Error();
  const std::optional<DateTime> expected[3][3] = {{Date(1999, 12, 31), Stamp(2021, 2, 3, 4, 5, 6, 0), Time(7, 8, 9)},
                                                  {std::nullopt, Stamp(2022, 12, 31, 0, 0, 0, 0), Time(23, 59, 59)},
                                                  {Date(2024, 2, 29), std::nullopt, std::nullopt}};
  for (std::int32_t row = 0; row < 3; ++row) {
    for (int column = 2; column <= 4; ++column) {
      const std::optional<DateTime>& want = expected[row][column - 2];
      const RPItemValue item = Item(row, column);
      if (!want) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(item)) << row << ", " << column;
        continue;
      }
      ASSERT_TRUE(std::holds_alternative<DateTime>(item)) << row << ", " << column;
      const DateTime got = std::get<DateTime>(item);
      EXPECT_EQ(std::memcmp(&got, &*want, sizeof got), 0) << row << ", " << column;
    }
  }
  ASSERT_TRUE(db.ExecSql(u"insert into textdates values (4, 'soon', null, null)")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(db.ExecSql(u"insert into textdates values (5, null, 'later', null)")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  DefineTable(table);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Error(), "Select Error: Row 4: the value soon does not fit column day.");
  ASSERT_TRUE(db.ExecSql(u"delete from textdates where id = 4")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  DefineTable(table);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Error(), "Select Error: Row 4: the value later does not fit column moment.");
  ASSERT_TRUE(db.ExecSql(u"drop table textdates")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
}

// A date that no date holds (a server's infinite dates, a text) is refused with its row, never read as another
// date; today's date, which a driver may give in place of one it cannot read, is still read as itself.
TEST_P(Retrieve, InfiniteDatesAreRefusedAndTodaysDateIsRead) {
  auto& db = transaction_->Db();
  const std::string table =
      "column=(type=long name=id dbname=\"spans.id\" key=yes) column=(type=date name=day dbname=\"spans.day\") "
      "column=(type=datetime name=moment dbname=\"spans.moment\") "
      "retrieve=\"select id, day, moment from spans order by id\"";
  const auto make = [&](const std::u16string& second) {
    ASSERT_TRUE(db.ExecSql(u"drop table if exists spans")) << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.ExecSql(u"create table spans (id integer primary key, day date, moment timestamp)"))
        << Utf16ToUtf8(db.ErrorText());
    ASSERT_TRUE(db.ExecSql(u"insert into spans values (1, current_date, current_timestamp)"))
        << Utf16ToUtf8(db.ErrorText());
    if (!second.empty()) {
      ASSERT_TRUE(db.ExecSql(u"insert into spans values " + second)) << Utf16ToUtf8(db.ErrorText());
    }
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
    DefineTable(table);
  };
  make(u"");
  ASSERT_EQ(Run(), 1) << Error();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const DateTime today = Date(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  const DateTime day = std::get<DateTime>(Item(0, 2));
  const DateTime moment = std::get<DateTime>(Item(0, 3));
  EXPECT_EQ(std::memcmp(&day, &today, sizeof day), 0) << Utf16ToUtf8(runtime::shDateTimeToText(day));
  EXPECT_TRUE(moment.HasTime());
  EXPECT_EQ(std::tie(moment.year, moment.month, moment.day), std::tie(today.year, today.month, today.day));

  const struct {
    std::u16string row;
    std::string column;
  } refused[] = {
      {u"(2, 'infinity', null)", "day"}, {u"(2, '-infinity', null)", "day"}, {u"(2, null, '-infinity')", "moment"}};
  for (const auto& c : refused) {
    make(c.row);
    EXPECT_EQ(Run(), -1) << Utf16ToUtf8(c.row);
    EXPECT_TRUE(Error().starts_with("Select Error: Row 2: the value ") &&
                Error().ends_with(" does not fit column " + c.column + "."))
        << Error();
  }
  ASSERT_TRUE(db.ExecSql(u"drop table spans")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
}

// Rows whose texts repeat share their items: each row still reads its own text, and an edit, a sort after it and
// a filter see each row's value. Texts of 2, 3 and 4 UTF-8 bytes a character, empty, long, and texts that differ
// in their last unit or their case only.
TEST_P(Retrieve, RowsThatShareATextKeepTheirOwnThroughAnEditASortAndAFilter) {
  const std::u16string texts[] = {u"Z\u00fcrich", u"\u4e2d\u6587", u"\U0001F600x", u"",    std::u16string(59, u'w'),
                                  u"abcdefgh",    u"abcdefgi",     u"Abcdefgh",    u"abcd"};
  constexpr int kRows = 3000;
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.Prepare(u"insert into sale (id, name) values (?, ?)"));
  for (int k = 0; k < kRows; ++k) {
    ASSERT_TRUE(db.Bind({std::int64_t{2000 + k}, texts[k % std::size(texts)]}) && db.Execute())
        << Utf16ToUtf8(db.ErrorText());
  }
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  RPTableRecord& table = Define(fmt::format("retrieve=\"{} where id >= 2000 order by id\"", kAll));
  ASSERT_EQ(Run(), kRows) << Error();
  const auto expected = [&](std::int32_t id) {
    return id == 2000 ? std::u16string(u"changed") : texts[static_cast<std::size_t>(id - 2000) % std::size(texts)];
  };
  for (std::int32_t row = 0; row < kRows; ++row) {
    if (GetParam().postgres && texts[static_cast<std::size_t>(row) % std::size(texts)].empty()) continue;
    ASSERT_EQ(Text(row, 2), texts[static_cast<std::size_t>(row) % std::size(texts)]) << row;
  }
  const std::u16string changed = u"changed";
  ASSERT_EQ(rpSetItemFromText(table, 1, 2, &changed, 0), 0);
  EXPECT_EQ(Text(0, 2), u"changed");
  EXPECT_EQ(Text(std::size(texts), 2), texts[0]);
  ASSERT_EQ(rpSetSort(*instance_, u"name D, id A"), 1);
  ASSERT_EQ(rpSortPrimary(*instance_), 1);
  for (std::int32_t row = 0; row < kRows; ++row) {
    const std::int32_t id = std::get<std::int32_t>(Item(row, 1));
    if (GetParam().postgres && expected(id).empty()) continue;
    ASSERT_EQ(Text(row, 2), expected(id)) << "id " << id;
  }
  ASSERT_EQ(rpSetFilter(*instance_, u"name = 'abcdefgi'"), 0);
  ASSERT_EQ(rpFilter(*instance_), kRows - kRows / static_cast<std::int32_t>(std::size(texts)));
  ASSERT_EQ(table.primary->RowCount(), kRows / static_cast<std::int32_t>(std::size(texts)));
  for (std::int32_t row = 0; row < table.primary->RowCount(); ++row) {
    EXPECT_EQ(Text(row, 2), u"abcdefgi");
  }
}

TEST_P(Retrieve, ABinaryColumnShownAsHexadecimalIsRetrievedAndWrittenBack) {
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.ExecSql(u"drop table if exists cover")) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(db.ExecSql(GetParam().postgres ? u"create table cover (id integer primary key, art bytea, name text)"
                                             : u"create table cover (id integer primary key, art blob, name text)"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(
      db.PrepareWithArgs(u"insert into cover values (1, ?, 'a'), (2, null, 'b')", {runtime::DbBytes{0x01, 0x02, 0xFF}}))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(db.Execute()) << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  // As a definition generated over the table has it: the bytes as text, compared in the where clause.
  DefineTable(
      "column=(type=long key=yes update=yes name=id dbname=\"cover.id\") column=(type=char(510) update=yes "
      "binaryhex=yes name=art dbname=\"cover.art\") column=(type=char(20) update=yes name=name "
      "dbname=\"cover.name\") retrieve=\"select id, art, name from cover order by id\" update=\"cover\" "
      "updatewhere=1");
  ASSERT_EQ(Run(), 2) << Error();
  EXPECT_EQ(Text(0, 2), u"0x0102FF");
  EXPECT_EQ(Text(1, 2), u"<null>");
  ASSERT_EQ(instance_->table->primary->ModifyItem(0, 3, TextRef(u"renamed")), ItemAccess::Done);
  ASSERT_EQ(instance_->table->primary->ModifyItem(1, 2, TextRef(u"0x0a0B")), ItemAccess::Done);
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), 0) << Error();
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  ASSERT_EQ(Run(), 2) << Error();
  EXPECT_EQ(Text(0, 2), u"0x0102FF");
  EXPECT_EQ(Text(0, 3), u"renamed");
  EXPECT_EQ(Text(1, 2), u"0x0A0B");
  // A row whose bytes another user changed is refused.
  ASSERT_TRUE(db.ExecSql(GetParam().postgres ? u"update cover set art = '\\x0102fe' where id = 1"
                                             : u"update cover set art = x'0102fe' where id = 1"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  ASSERT_EQ(instance_->table->primary->ModifyItem(0, 3, TextRef(u"again")), ItemAccess::Done);
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), -1);
  rpDbRollbackChanges(*transaction_);
}

TEST(ResultColumns, AreDescribedFromTheDefinition) {
  RPTableRecord table;
  const auto add = [&](ColumnType type, std::int32_t size = 0, std::uint8_t decimals = 0) {
    RPColumnDef& column = table.columns.emplace_back();
    column.type = type;
    column.size = size;
    column.decimals = decimals;
    return &column;
  };
  add(ColumnType::Row);
  add(ColumnType::Char, 21);
  add(ColumnType::Decimal, 16, 2);
  add(ColumnType::Blob);                                     // takes no result column
  add(ColumnType::Long)->flagsB.Set(ColumnFlagB::FreeSlot);  // dropped
  add(ColumnType::Timestamp, 64);
  const auto described = rpBindResultColumns(table, 1, table.ColumnCount());
  ASSERT_TRUE(described);
  ASSERT_EQ(described->size(), 3u);
  EXPECT_EQ((*described)[0].type, runtime::DbType::Char);
  EXPECT_EQ((*described)[0].length, 20);
  EXPECT_EQ((*described)[1].type, runtime::DbType::Decimal);
  EXPECT_EQ((*described)[1].scale, 2);
  EXPECT_EQ((*described)[2].type, runtime::DbType::Timestamp);
  EXPECT_EQ(rpBindResultColumns(table, 2, 3)->size(), 1u);  // a range of columns
  add(ColumnType::Blob2);                                   // a blob of the second kind ends the walk
  EXPECT_FALSE(rpBindResultColumns(table, 1, table.ColumnCount()));
  EXPECT_EQ(rpBindResultColumns(table, 1, table.ColumnCount() - 1)->size(), 3u);
}

TEST_P(Retrieve, ATableThatTheDefinitionCannotDescribeHasItsResultDescribedByTheDatabase) {
  // A blob of the second kind (as a stored form brings it) has no binding: the database describes the result, and
  // each described column must suit its column.
  RPTableRecord& table = Define("retrieve=\"select id, name, amount, born, starts, seen from sale order by id\"");
  table.columns[3].type = ColumnType::Blob2;
  ASSERT_EQ(Run(), static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes))) << Error();
  EXPECT_EQ(Text(0, 2), kHostile[0]);
  EXPECT_EQ(std::get<Decimal>(Item(0, 4)).Scale(), 2);
  EXPECT_EQ(std::get<DateTime>(Item(0, 7)).microseconds, 120u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Item(0, 3)));
  // A row version is described as the text or the date and time that the database keeps it as.
  for (const int version : {2, 7}) {
    RPTableRecord& versioned = Define("retrieve=\"select id, name, amount, born, starts, seen from sale order by id\"");
    versioned.columns[3].type = ColumnType::Blob2;
    versioned.columns[static_cast<std::size_t>(version)].type = ColumnType::Timestamp;
    ASSERT_EQ(Run(), static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes))) << Error();
    EXPECT_EQ(Text(0, version), version == 2 ? kHostile[0] : u"1999-12-31 23:59:58.000120");
  }
  RPTableRecord& swapped = Define("retrieve=\"select name, id, amount, born, starts, seen from sale\"");
  swapped.columns[3].type = ColumnType::Blob2;
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Error(), "Select Error: Column lists do not match.");
}

// The host answers event g_answered of g_answering with g_answer.
RPInstance* g_answering = nullptr;
unsigned g_answered = kEventDatabaseError;
std::int32_t g_answer = 0;
void AnswerEvent(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if ((wParam >> 16) == g_answered && g_answering != nullptr) g_answering->events.answer = g_answer;
}

TEST_P(Retrieve, TheOtherAnswersToADatabaseErrorAndARefusedArgumentAreShownAsWell) {
  std::vector<std::pair<std::string, std::string>> boxes;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& request) {
    boxes.emplace_back(Utf16ToUtf8(request.text), Utf16ToUtf8(request.caption));
    return platform::IDOK;
  });
  struct Case {
    const char* bands;
    std::int32_t answer;  // to event 1536
    bool quiet;           // the instance keeps its messages to itself
    const char* caption;  // of the one box; none when null
  };
  // (Answers 0 and 1 and the quiet object: AFailureIsShownUnlessTheHostTookItOrTheObjectIsQuiet.)
  const Case cases[] = {
      {"recordpane(message.title=\"Sales\")\n", 2, false, "Sales"},
      {"", 3, false, nullptr},
  };
  for (const Case& c : cases) {
    Define("retrieve=\"select nothing from nowhere\"", c.bands);
    instance_->style.Set(InstanceStyle::Windowless);
    instance_->events.callback = &AnswerEvent;
    instance_->state2.Set(State2::NoMessageBoxes, c.quiet);
    g_answering = instance_;
    g_answered = kEventDatabaseError;
    g_answer = c.answer;
    boxes.clear();
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(boxes.size(), c.caption ? 1u : 0u) << c.answer;
    if (c.caption) {
      EXPECT_EQ(boxes[0].second, c.caption);
      EXPECT_EQ(boxes[0].first, Error());
      EXPECT_NE(boxes[0].first.find("Select Error"), std::string::npos);
    }
  }
  // A refused argument is shown as well.
  Define(fmt::format("retrieve=\"{} where id = :a\" arguments=((\"a\", number))", kAll));
  instance_->state2.Clear(State2::NoMessageBoxes);
  boxes.clear();
  const RPRetrieveArgValues wrong = One(ArgumentType::String, u"1");
  EXPECT_EQ(Run(&wrong), -1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Retrieve argument 1 does not match expected type.");
  g_answering = nullptr;
  platform::SetMessageSink(nullptr);
}

TEST_P(Retrieve, TheHostsMessagesRunBetweenRowsAndAQuitStopsTheFetch) {
  Define(fmt::format("retrieve=\"{} order by id\"", kAll));
  instance_->style.Set(InstanceStyle::Windowless);
  // Not interactive: no message is taken.
  platform::PostThreadMessage(platform::WM_QUIT, 7);
  const std::int32_t all = static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes));
  EXPECT_EQ(Run(), all) << Error();
  // Interactive: the quit is seen before the first row; the retrieve succeeds without rows and the quit stays
  // queued for the host's own loop.
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), 0) << Error();
  platform::Msg msg;
  ASSERT_TRUE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
  EXPECT_EQ(msg.message, platform::WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
  EXPECT_FALSE(instance_->table->flags.Has(TableFlag::RetrievingMore));
  // With nothing queued every row comes.
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), all) << Error();
}

// The window's cancel, asked for from the host's row event: its answer at each event.
std::vector<int> g_windowCancels;
void CancelThroughWindow(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if ((wParam >> 16) == kEventRowRetrieved && g_cancelOnRow != nullptr) {
    g_windowCancels.push_back(g_cancelOnRow->presentation->DBCancel());
  }
}

TEST_P(Retrieve, TheWindowsCancelStopsTheFetchAfterTheCurrentRow) {
  Define(fmt::format("retrieve=\"{} order by id\"", kAll));
  instance_->style.Set(InstanceStyle::Windowless);
  instance_->events.callback = &CancelThroughWindow;
  g_cancelOnRow = instance_;
  g_windowCancels.clear();
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), 1) << Error();
  EXPECT_EQ(g_windowCancels, std::vector<int>{1}) << "the cancel is confirmed";
  g_cancelOnRow = nullptr;
  instance_->events.callback = nullptr;
  EXPECT_EQ(instance_->presentation->DBCancel(), -3) << "nothing runs afterwards";
  const std::int32_t all = static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes));
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), all) << "the next retrieve is not cancelled";
}

// The host cancels when the row-retrieved event tells it this many rows are in.
std::int32_t g_cancelAtRows = 0;
void CancelAtRows(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if ((wParam >> 16) == kEventRowRetrieved && g_cancelOnRow != nullptr &&
      g_cancelOnRow->table->primary->RowCount() == g_cancelAtRows) {
    EXPECT_EQ(rpDbCancel(*g_cancelOnRow), 1);
  }
}

// A long result, of which the database reads rows ahead of those stored: a cancel from the row-retrieved event
// keeps the rows up to it, a retrieve as needed with its cursor open lets an update run on the same connection and
// then fetches the rest, and each retrieve after another starts from the first row.
TEST_P(Retrieve, ALongResultStopsWhereTheHostStopsItAndLetsOtherWorkRunBeside) {
  auto& db = transaction_->Db();
  ASSERT_TRUE(db.ExecSql(
      GetParam().postgres ? u"insert into sale (id, name) select g, 'r' || g from generate_series(1000, 3999) g"
                          : u"insert into sale (id, name) with recursive s(g) as (select 1000 union all select g + 1 "
                            u"from s where g < 3999) select g, 'r' || g from s"))
      << Utf16ToUtf8(db.ErrorText());
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  const std::int32_t all = static_cast<std::int32_t>(std::size(kHostile) + std::size(kExtremes)) + 3000;
  const auto expectRowsInOrder = [&](std::int32_t count) {
    ASSERT_EQ(instance_->table->primary->RowCount(), count);
    for (std::int32_t row = 1; row < count; ++row) {
      ASSERT_LT(std::get<std::int32_t>(Item(row - 1, 1)), std::get<std::int32_t>(Item(row, 1))) << row;
    }
    if (count > 100) {
      EXPECT_EQ(Text(100, 2), u"r" + Utf8ToUtf16(std::to_string(std::get<std::int32_t>(Item(100, 1)))));
    }
  };
  RPTableRecord& table =
      Define(fmt::format("retrieve=\"{} order by id\"", kAll), "recordpane(units=1)\ndetail(height=80)\n");
  instance_->style.Set(InstanceStyle::Windowless);
  instance_->events.callback = &CancelAtRows;
  g_cancelOnRow = instance_;
  for (std::int32_t stop : {5, 1500}) {
    SCOPED_TRACE(stop);
    g_cancelAtRows = stop;
    EXPECT_GE(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), 0) << Error();
    expectRowsInOrder(stop);
  }
  g_cancelOnRow = nullptr;
  instance_->events.callback = nullptr;
  EXPECT_EQ(Run(), all) << Error();
  expectRowsInOrder(all);

  // Retrieve as needed: a first fetch of many rows, a row deleted and updated while the cursor stays open, then
  // the rest.
  table.flags.Set(TableFlag::RetrieveAsNeeded);
  table.updateTable = u"sale";
  table.columns[1].flagsB.Set(ColumnFlagB::Key);
  table.keyColumns = {1};
  instance_->view.detailAreaHeight = 300 * rpDetailHeightPixels(instance_) + 1;
  const std::int32_t first = rpRowsForFirstFetch(*instance_, table);
  ASSERT_GT(first, 300);
  ASSERT_EQ(Run(), first) << Error();
  ASSERT_TRUE(table.flags.Has(TableFlag::Retrieving));
  ASSERT_EQ(rpDeleteRowAt(table, 1, 0), 1);
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, true, true)), 0) << Error();
  EXPECT_EQ(rpRetrieveFetchMore(*instance_, true), 1) << Error();
  EXPECT_FALSE(table.flags.Has(TableFlag::Retrieving));
  expectRowsInOrder(all - 1);
  table.flags.Clear(TableFlag::RetrieveAsNeeded);
  EXPECT_EQ(Run(), all - 1) << Error();
  expectRowsInOrder(all - 1);
}

TEST_P(Retrieve, ACriteriaDialogWithoutAnswerRetrievesNothing) {
  // Nobody can give the criteria yet: the statement does not run without them.
  Define(
      fmt::format("column=(type=char(10) name=extra dbname=\"sale.extra\" criteria.dialog=yes) retrieve=\"{}\"", kAll));
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(instance_->table->primary->RowCount(), 0);
  EXPECT_EQ(instance_->table->activeTransaction, nullptr);
}

// The host's criteria callback: records the statement it is offered, and refuses it.
std::u16string g_offeredStatement;
std::int32_t RefuseCriteria(void*, const std::uint16_t* statement, std::uint16_t** replacement) {
  g_offeredStatement = reinterpret_cast<const char16_t*>(statement);
  *replacement = nullptr;
  return 0;
}

TEST_P(Retrieve, TheHostsCriteriaCallbackIsAskedInPlaceOfTheDialog) {
  Define(
      fmt::format("column=(type=char(10) name=extra dbname=\"sale.extra\" criteria.dialog=yes) retrieve=\"{}\"", kAll));
  rpHostCallIn(*instance_).criteria = &RefuseCriteria;
  g_offeredStatement.clear();
  EXPECT_EQ(Run(), -1) << "refused: nothing runs";
  EXPECT_EQ(instance_->table->primary->RowCount(), 0);
  EXPECT_NE(g_offeredStatement.find(u"from sale"), std::u16string::npos) << "the host was offered the statement";
}

// The host's criteria callback that answers with a statement of its own: the text stays the host's.
std::u16string g_criteriaReplacement;
std::int32_t ReplaceCriteria(void*, const std::uint16_t*, std::uint16_t** replacement) {
  *replacement = reinterpret_cast<std::uint16_t*>(g_criteriaReplacement.data());
  return 1;
}

TEST_P(Retrieve, TheHostsCriteriaStatementIsRetrieved) {
  // The definition's columns, the criteria column among them, and a statement that yields each of them.
  Define(fmt::format("column=(type=char(10) name=extra dbname=\"sale.extra\" criteria.dialog=yes) retrieve=\"{}\"",
                     "select id, name, price, amount, born, starts, seen, name from sale"));
  // A host's object: one set up without a window (an object with neither a window nor that setup counts as gone
  // once the host's call returns, and retrieves nothing).
  instance_->style.Set(InstanceStyle::Windowless);
  rpHostCallIn(*instance_).criteria = &ReplaceCriteria;
  g_criteriaReplacement = u"select id, name, price, amount, born, starts, seen, 'x' from sale where id = 2";
  EXPECT_EQ(Run(), 1) << Error();
  ASSERT_EQ(instance_->table->primary->RowCount(), 1);
  EXPECT_EQ(Text(0, 8), u"x");
}

TEST_P(Retrieve, UnboundSourceMakesOneNullRowOnlyInTheCompositeStyle) {
  struct Case {
    const char* bands;
    std::int32_t rows;
  };
  for (const Case& c : {Case{"", -1}, Case{"recordpane(processing=5)\n", 1}}) {
    RPTableRecord& table = Define("unbound=\"yes\"", c.bands);
    ASSERT_EQ(table.sourceKind, SourceKind::Unbound);
    EXPECT_EQ(Run(), c.rows) << c.bands;
    if (c.rows == 1) {
      EXPECT_EQ(Text(0, 2), u"<null>");
      EXPECT_TRUE(table.flags.Has(TableFlag::UnboundStartingRow));
      EXPECT_EQ(Run(), 1);  // again: still the one row
      // The host keeps the row (retrieve start answered 2): its values stay.
      ASSERT_EQ(table.primary->StoreItemAt(0, 2, RPItemValue{TextRef(u"kept")}), ItemAccess::Done);
      instance_->style.Set(InstanceStyle::Windowless);
      instance_->events.callback = &AnswerEvent;
      g_answering = instance_;
      g_answered = kEventRetrieveStart;
      g_answer = 2;
      EXPECT_EQ(Run(), 1);
      EXPECT_EQ(Text(0, 2), u"kept");
      g_answering = nullptr;
    }
  }
}

TEST(FetchedValues, BecomeItemsOfTheColumnTypeOrAreRefused) {
  struct Case {
    DbValue value;
    ColumnType type;
    bool fits;
  };
  const Case cases[] = {
      {std::int64_t{2147483647}, ColumnType::Long, true},
      {std::int64_t{2147483648}, ColumnType::Long, false},  // never cut to 32 bits
      {std::int64_t{-2147483648LL}, ColumnType::Long, true},
      {std::int64_t{4294967295}, ColumnType::ULong, true},
      {std::int64_t{-1}, ColumnType::ULong, false},
      {2.5, ColumnType::Long, false},  // a fraction is no whole number
      {3.0, ColumnType::Long, true},
      {0.25, ColumnType::Real, true},
      {std::int64_t{7}, ColumnType::Decimal, true},
      {std::u16string(u"12"), ColumnType::Number, false},
      {std::u16string(u"2024-02-29 13:05:07.000120"), ColumnType::Timestamp, true},
      {Date(2024, 2, 29), ColumnType::Char, false},
      {DbValue{}, ColumnType::DateTime, true},
  };
  for (const Case& c : cases) {
    const std::optional<RPItemValue> item = rpItemFromDbValue(c.value, c.type);
    EXPECT_EQ(item.has_value(), c.fits) << c.value.index() << " into " << static_cast<int>(c.type);
    if (item) {
      EXPECT_TRUE(ItemFitsType(*item, c.type));
    }
  }
  EXPECT_EQ(std::get<std::int32_t>(*rpItemFromDbValue(std::int64_t{-2147483648LL}, ColumnType::Long)), INT32_MIN);
  EXPECT_EQ(std::get<float>(*rpItemFromDbValue(0.25, ColumnType::Real)), 0.25f);
  EXPECT_EQ(std::get<TextRef>(*rpItemFromDbValue(std::int64_t{-12}, ColumnType::Char)).View(), u"-12");
  // A decimal takes its column's places, from any number; a whole decimal fits a long.
  EXPECT_EQ(runtime::shDecToText(std::get<Decimal>(*rpItemFromDbValue(37.620000000000005, ColumnType::Decimal, 2))),
            u"37.62");
  EXPECT_EQ(runtime::shDecToText(std::get<Decimal>(*rpItemFromDbValue(std::int64_t{3}, ColumnType::Decimal, 2))),
            u"3.00");
  EXPECT_EQ(std::get<std::int32_t>(*rpItemFromDbValue(Dec(u"12.00"), ColumnType::Long)), 12);
  EXPECT_FALSE(rpItemFromDbValue(Dec(u"12.50"), ColumnType::Long));
}

TEST(ProcedureCall, StripsTheResultSetAndTheExecuteWord) {
  const struct {
    const char16_t* statement;
    const char16_t* call;
    int resultSet;
  } cases[] = {
      {u"1 execute p(1, 'a')", u"p(1, 'a')", 1},
      {u"EXEC p", u"p", 1},
      {u"p(2)", u"p(2)", 1},
      {u"2 execute p", u"p", 2},
      {u"12345 p", u"p", 12345},
      {u"123456 p", u"6 p", 12345},  // five digits at most
  };
  for (const auto& c : cases) {
    const std::optional<RPProcedureCall> read = rpProcedureCall(c.statement);
    ASSERT_TRUE(read) << testing::A(c.statement);
    EXPECT_EQ(read->call, c.call);
    EXPECT_EQ(read->resultSet, c.resultSet);
  }
  EXPECT_FALSE(rpProcedureCall(u"1 "));
  EXPECT_FALSE(rpProcedureCall(u"0 p"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Retrieve, ::testing::Values(Backend{"Sqlite", false}, Backend{"Postgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The outcomes of a retrieve and an update reach the host as its codes, and a succeeded retrieve as its count.
TEST(TableOutcome, EachOutcomeHasItsHostCode) {
  const std::pair<RPRetrieved, std::int32_t> retrieves[] = {
      {RPRetrieved::Rows(0), 0},          {RPRetrieved::Rows(7), 7},
      {{RPRetrieveOutcome::Failed}, -1},  {{RPRetrieveOutcome::Running}, -2},
      {{RPRetrieveOutcome::Refused}, -9}, {{RPRetrieveOutcome::WebServiceFailed}, -17},
  };
  for (const auto& [answer, code] : retrieves) EXPECT_EQ(rpRetrieveCode(answer), code) << code;
  const std::pair<RPUpdateOutcome, std::int32_t> updates[] = {
      {RPUpdateOutcome::Updated, 0},
      {RPUpdateOutcome::Failed, -1},
      {RPUpdateOutcome::Refused, -9},
      {RPUpdateOutcome::WebServiceFailed, -17},
  };
  for (const auto& [outcome, code] : updates) EXPECT_EQ(rpUpdateCode(outcome), code) << code;
}

}  // namespace
}  // namespace rp
