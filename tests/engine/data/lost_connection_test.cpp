// A database that fails in the middle of a retrieve or an update: a fetch that fails after some rows, and a server
// connection that is cut from under the engine (the server ends its session) in mid-retrieve and in mid-update.
// Each ends with -1, reports through the database-error event, keeps the rows consistent, and leaves the object
// usable: attached to a new connection it retrieves again, and a retried update sends the same changes.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/table_update.h"
#include "platform/window/messages.h"
#include "runtime/db/postgres_server.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using runtime::Utf16ToUtf8;
using runtime::Utf8ToUtf16;

constexpr std::uint16_t kRowRetrieved = 770;
constexpr std::uint16_t kDatabaseError = 1536;
constexpr std::uint16_t kSqlPreview = 2319;
constexpr std::uint32_t kRowRetrievedBit = 0x2;          // first mask
constexpr std::uint32_t kDatabaseErrorBit = 0x20000000;  // first mask
constexpr std::uint32_t kSqlPreviewBit = 0x20000000;     // second mask
constexpr int kRows = 5;

struct Backend {
  const char* name;
  bool postgres;
};

// The host of the instance under test: every event goes to `onEvent`.
std::function<void(std::uint16_t event)> onEvent;
void HostCallback(std::uint64_t, unsigned message, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  if (message == platform::WM_COMMAND && onEvent) onEvent(platform::HiWord(wParam));
}

class LostConnection : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().postgres) {
      std::string why;
      server_ = runtime::testing::SharedPostgres(why);
      if (server_ == nullptr) GTEST_SKIP() << "PostgreSQL cannot be started: " << why;
    } else {
      std::remove(Path().c_str());
    }
    transaction_ = Connect();
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.ExecSql(u"drop table if exists sale"));
    ASSERT_TRUE(db.ExecSql(u"create table sale (id integer primary key, name varchar(20) not null)"));
    for (int id = 1; id <= kRows; ++id) {
      ASSERT_TRUE(db.ExecSql(Utf8ToUtf16(fmt::format("insert into sale values ({}, 'n{}')", id, id))));
    }
    ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  }
  void TearDown() override {
    onEvent = nullptr;
    if (instance_ != nullptr) RetireInstance(instance_);
    transaction_.reset();
    if (!GetParam().postgres) std::remove(Path().c_str());
  }

  static std::string Path() { return fmt::format("{}/rp-lost-{}.db", ::testing::TempDir(), getpid()); }
  std::unique_ptr<RPTransaction> Connect() {
    auto transaction =
        rpOpenHostTransaction(Utf8ToUtf16(GetParam().postgres ? "odbc:" + server_->connectionString : Path()));
    EXPECT_TRUE(transaction->Db().Connected()) << Utf16ToUtf8(transaction->Db().ErrorText());
    return transaction;
  }

  void Define(const std::string& select) {
    auto compiled = testing::Compile(
        fmt::format("release 11.5;\ntable(column=(type=long name=id dbname=\"sale.id\" key=yes) column=(type=char(20) "
                    "name=name dbname=\"sale.name\" update=yes) retrieve=\"{}\" update=\"sale\" updatewhere=0)",
                    select));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    if (instance_ != nullptr) RetireInstance(instance_);
    instance_ = ResolveInstance(AdoptInstance(std::move(compiled.instance)));
    instance_->state2.Set(State2::NoMessageBoxes);
    instance_->style.Set(InstanceStyle::Windowless);  // as a host's object without a window
    instance_->events.callback = &HostCallback;
    instance_->events.firstMask = kRowRetrievedBit | kDatabaseErrorBit;
    instance_->events.secondMask = kSqlPreviewBit;
    rpSetTableTransaction(*instance_, transaction_.get());
  }

  // Ends the server session of the engine's connection, as a server restart or a network failure would, and
  // waits until it is gone (a loaded server can take seconds to reap it).
  void CutConnection() {
    auto& db = transaction_->Db();
    ASSERT_TRUE(db.Prepare(u"select pg_backend_pid()"));
    ASSERT_TRUE(db.Execute());
    std::vector<runtime::DbValue> row;
    ASSERT_TRUE(db.Fetch(row));
    const auto pid = std::get<std::int64_t>(row[0]);
    db.Close();
    auto other = Connect();
    ASSERT_TRUE(other->Db().ExecSql(Utf8ToUtf16(fmt::format("select pg_terminate_backend({})", pid))));
    for (int i = 0; i < 1500; ++i) {
      auto& check = other->Db();
      ASSERT_TRUE(check.Prepare(
          Utf8ToUtf16(fmt::format("select cast(count(*) as integer) from pg_stat_activity where pid = {}", pid))));
      ASSERT_TRUE(check.Execute());
      ASSERT_TRUE(check.Fetch(row));
      check.Close();
      // The server shows a transaction one picture of its sessions: end it so that the next look is fresh.
      (void)rpDbCommitChanges(*other);
      if (std::get<std::int64_t>(row[0]) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the session did not end";
  }

  std::int32_t Rows() const { return instance_->table->primary ? instance_->table->primary->RowCount() : 0; }
  std::u16string Name(std::int32_t row) const {
    RPItemValue value;
    instance_->table->primary->GetItem(row, 2, value);
    return std::holds_alternative<TextRef>(value) ? std::u16string(std::get<TextRef>(value).View()) : u"<null>";
  }
  std::vector<std::string> StoredNames() {
    auto other = Connect();
    auto& db = other->Db();
    EXPECT_TRUE(db.Prepare(u"select name from sale order by id"));
    EXPECT_TRUE(db.Execute());
    std::vector<std::string> names;
    std::vector<runtime::DbValue> row;
    while (db.Fetch(row)) names.push_back(Utf16ToUtf8(std::get<std::u16string>(row[0])));
    db.Close();
    EXPECT_TRUE(rpDbCommitChanges(*other));
    return names;
  }

  const runtime::testing::PostgresServer* server_ = nullptr;
  std::unique_ptr<RPTransaction> transaction_;
  RPInstance* instance_ = nullptr;
};

// A fetch that fails at the third row: the two rows fetched before it stay where the driver fetches row by row,
// none where the server fails the statement before the first row; the error is reported and the next retrieve
// works.
TEST_P(LostConnection, AFetchFailingInMidRetrieveKeepsTheRowsBeforeItAndReports) {
  // Integer overflow (SQLite) and division by zero (PostgreSQL) at the row named "bad", the third.
  ASSERT_TRUE(transaction_->Db().ExecSql(u"update sale set name = 'bad' where id = 3"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  Define(GetParam().postgres
             ? "select id, name from sale where 1 / (case when name = 'bad' then 0 else 1 end) > 0 order by id"
             : "select id, name from sale where abs(case when name = 'bad' then -9223372036854775808 else 1 end) > 0 "
               "order by id");
  std::vector<std::uint16_t> events;
  std::string error;
  onEvent = [&](std::uint16_t event) {
    events.push_back(event);
    if (event == kDatabaseError) error = Utf16ToUtf8(reinterpret_cast<const char16_t*>(instance_->events.args[1]));
  };
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), -1);
  EXPECT_EQ(Rows(), GetParam().postgres ? 0 : 2);
  for (std::int32_t r = 0; r < Rows(); ++r) EXPECT_EQ(Name(r), Utf8ToUtf16(fmt::format("n{}", r + 1)));
  EXPECT_EQ(std::count(events.begin(), events.end(), kDatabaseError), 1);
  // The database's own reason reaches the event and the table, with the code of the failure.
  EXPECT_NE(error.find(GetParam().postgres ? "Select Error: 22012 ERROR: division by zero"
                                           : "Select Error: integer overflow"),
            std::string::npos)
      << error;
  EXPECT_EQ(Utf16ToUtf8(instance_->table->lastDbErrorText), error);
  EXPECT_EQ(instance_->table->lastDbErrorCode, runtime::kDbFailed);
  // The object is usable: once the row is mended, its retrieve fetches every row.
  ASSERT_TRUE(transaction_->Db().ExecSql(u"update sale set name = 'n3' where id = 3"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), kRows);
  EXPECT_EQ(Name(2), u"n3");
}

// The server ends the session while the rows come in: the retrieve either had them all already or ends with -1 and
// the rows it had; the retrieve after it finds no connection and reports it; on a new connection the object
// retrieves every row.
// A server's connection; an embedded database has none to lose.
class LostServerConnection : public LostConnection {};

// A server that fails the query after it gave its first portions of rows: the rows of those portions stay and the
// server's reason is reported, not a bare "Select Error:".
TEST_P(LostServerConnection, AFailurePastTheFirstPortionReportsTheServersReason) {
  Define(
      "select x as id, 'n' || x as name from generate_series(1, 25000) x where 1 / (case when x = 20000 then 0 else 1 "
      "end) > 0");
  std::string error;
  onEvent = [&](std::uint16_t event) {
    if (event == kDatabaseError) error = Utf16ToUtf8(reinterpret_cast<const char16_t*>(instance_->events.args[1]));
  };
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), -1);
  EXPECT_GE(Rows(), 10000);
  EXPECT_LT(Rows(), 20000);
  EXPECT_NE(error.find("division by zero"), std::string::npos) << error;
  EXPECT_EQ(Utf16ToUtf8(instance_->table->lastDbErrorText), error);
}

TEST_P(LostServerConnection, AConnectionCutInMidRetrieveIsReportedAndANewOneRetrieves) {
  Define("select id, name from sale order by id");
  int errors = 0;
  onEvent = [&](std::uint16_t event) {
    if (event == kRowRetrieved && instance_->events.args[0] == 2) CutConnection();
    if (event == kDatabaseError) ++errors;
  };
  const std::int32_t first = rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr));
  EXPECT_TRUE(first == kRows || (first == -1 && errors == 1 && Rows() >= 2)) << first;
  onEvent = [&](std::uint16_t event) { errors += event == kDatabaseError; };
  errors = 0;
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), -1);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Rows(), 0);
  rpDbRollbackChanges(*transaction_);  // fails on the lost connection, without harm
  transaction_ = Connect();
  rpSetTableTransaction(*instance_, transaction_.get());
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), kRows);
}

// A session ended while a long result comes in, past what the driver has read ahead: the retrieve ends with -1, the
// rows it had, and the driver's account of the lost connection.
TEST_P(LostServerConnection, AConnectionCutInALongRetrieveSaysWhatHappened) {
  Define("select x as id, 'n' || x as name from generate_series(1, 40000) x");
  std::string error;
  onEvent = [&](std::uint16_t event) {
    if (event == kRowRetrieved && instance_->events.args[0] == 2) CutConnection();
    if (event == kDatabaseError) error = Utf16ToUtf8(reinterpret_cast<const char16_t*>(instance_->events.args[1]));
  };
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, true, nullptr)), -1);
  EXPECT_GE(Rows(), 2);
  EXPECT_LT(Rows(), 40000);
  ASSERT_EQ(error.rfind("Select Error: ", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("Select Error: ").size() + 10) << error;
  EXPECT_EQ(Utf16ToUtf8(instance_->table->lastDbErrorText), error);
  rpDbRollbackChanges(*transaction_);
}

// The server ends the session between the statements of an update: the update ends with -1 and reports, nothing
// is committed, every row keeps its status, and the retry on a new connection sends the same statements.
TEST_P(LostServerConnection, AConnectionCutInMidUpdateKeepsEveryChangeForTheRetry) {
  Define("select id, name from sale order by id");
  ASSERT_EQ(rpRetrieveCode(rpTableRetrieve(*instance_, false, nullptr)), kRows);
  RPDataBuffer& primary = *instance_->table->primary;
  for (std::int32_t r = 0; r < 3; ++r) {
    ASSERT_EQ(primary.ModifyItem(r, 2, TextRef(Utf8ToUtf16(fmt::format("changed{}", r)))), ItemAccess::Done);
  }
  std::vector<std::string> sent;
  int errors = 0;
  bool cut = false;
  onEvent = [&](std::uint16_t event) {
    if (event == kSqlPreview) {
      sent.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(instance_->events.args[2])));
      if (sent.size() == 2 && !cut) {
        cut = true;
        CutConnection();
      }
    }
    errors += event == kDatabaseError;
  };
  EXPECT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), -1);
  EXPECT_EQ(errors, 1);
  for (std::int32_t r = 0; r < 3; ++r) {
    EXPECT_TRUE(primary.Row(r)->header.status.Has(RowStatus::Modified)) << r;
    EXPECT_FALSE(primary.Row(r)->header.status.Has(RowStatus::Written)) << r;
  }
  rpDbRollbackChanges(*transaction_);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"})) << "nothing committed";

  const std::vector<std::string> first = sent;
  sent.clear();
  transaction_ = Connect();
  rpSetTableTransaction(*instance_, transaction_.get());
  ASSERT_EQ(rpUpdateCode(rpTableUpdate(*instance_, false, true)), 0);
  EXPECT_EQ(sent, first) << "the same statements again";
  EXPECT_EQ(sent.size(), 3u);
  ASSERT_TRUE(rpDbCommitChanges(*transaction_));
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"changed0", "changed1", "changed2", "n4", "n5"}));
  EXPECT_FALSE(primary.Row(0)->header.status.Has(RowStatus::Modified));
}

INSTANTIATE_TEST_SUITE_P(Drivers, LostConnection,
                         ::testing::Values(Backend{"Sqlite", false}, Backend{"Postgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Drivers, LostServerConnection, ::testing::Values(Backend{"Postgres", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rp
