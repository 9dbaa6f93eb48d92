// The flat exports of database transactions and retrieval, as a host calls them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "recordpane/database.h"
#include "recordpane/recordpane.h"

namespace {

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

namespace {

// The flat exports: a host opens a transaction on a script, attaches it and retrieves with text arguments.
TEST(RetrieveExports, HostRetrievesThroughTheCInterface) {
  const std::string script = ::testing::TempDir() + "rp-retrieve-exports.sql";
  std::ofstream(script) << "create table item (id integer primary key, name varchar(20), born date);\n"
                           "insert into item values (5, 'it''s', '2024-02-29'), (6, 'six', '2024-03-01');\n";
  const std::u16string target = Ascii(script);
  const auto* units = reinterpret_cast<const RPChar*>(target.c_str());
  RPChar error[256] = {0};
  RPDbTransaction transaction = rpOpenTransaction(units, error, std::size(error));
  ASSERT_NE(transaction, nullptr);
  const std::u16string definition = Ascii(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") column=(type=char(20) name=name "
      "dbname=\"item.name\") retrieve=\"select id, name from item where id >= :low and born <= :born\" "
      "arguments=((\"low\", number) (\"born\", date)))");
  RPObject object = rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), error, std::size(error), nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), -1);  // no transaction attached
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);

  const std::u16string low = u"5", born = u"2024-03-01", bad = u"5x";
  auto text = [](const std::u16string& value) {
    return RPRetrieveArgument{RP_ARG_TEXT, reinterpret_cast<const RPChar*>(value.c_str()), 0};
  };
  const RPRetrieveArgument both[] = {text(low), text(born)};
  EXPECT_EQ(rpGetRowCount(object, RP_BUFFER_PRIMARY), 0);
  EXPECT_EQ(rpRetrieveRows(object, 0, both, 2), 2);
  EXPECT_EQ(rpGetRowCount(object, RP_BUFFER_PRIMARY), 2);
  EXPECT_EQ(rpGetRowCount(object, RP_BUFFER_DELETED), 0);
  EXPECT_EQ(rpGetRowCount(object, RP_BUFFER_FILTERED), 0);
  for (const int unknown : {-1, 3}) {
    EXPECT_EQ(rpGetRowCount(object, unknown), -1);
  }
  EXPECT_EQ(rpGetRowCount(nullptr, RP_BUFFER_PRIMARY), -5);
  const RPRetrieveArgument number[] = {RPRetrieveArgument{RP_ARG_NUMBER, nullptr, 6}, text(born)};
  EXPECT_EQ(rpRetrieveRows(object, 0, number, 2), 1);
  const RPRetrieveArgument unreadable[] = {text(bad), text(born)};
  EXPECT_EQ(rpRetrieveRows(object, 0, unreadable, 2), -1);
  EXPECT_EQ(rpRetrieveRows(object, 0, both, 1), -1);     // too few
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), -1);  // none: there is no one to ask for them
  EXPECT_EQ(rpRetrieveRows(nullptr, 0, nullptr, 0), -5);

  EXPECT_EQ(rpCommitTransaction(transaction), 1);
  EXPECT_EQ(rpCloseTransaction(transaction), 1);
  EXPECT_EQ(rpCloseTransaction(transaction), -1);
  EXPECT_EQ(rpRetrieveRows(object, 0, both, 2), -1);  // closing detached it
  EXPECT_EQ(rpSetTransaction(object, transaction), -1);
  rpFree(object);
  std::remove(script.c_str());
}

}  // namespace

namespace {

// What the notification function saw, and the answers it gives.
struct EventLog {
  RPObject object = nullptr;
  std::vector<int> events;
  std::u16string preview;      // the statement of the last statement-preview event
  int32_t answerStart = 0;     // to retrieve start
  int32_t answerPreview = 0;   // to statement preview
  intptr_t stopAtRow = 0;      // row-retrieved answers 1 at this row count
  intptr_t cancelAtRow = 0;    // row-retrieved cancels the retrieve at this row count
  intptr_t retrieveAtRow = 0;  // row-retrieved starts another retrieve at this row count
  int32_t nestedAnswer = 0;    // what that retrieve answered
};
EventLog* log_ = nullptr;

void Notify(RPHwnd /*window*/, unsigned /*message*/, RPWParam wParam, RPLParam /*lParam*/, void* /*script*/,
            uintptr_t /*host*/) {
  const int event = static_cast<int>((wParam >> 16) & 0xFFFF);
  log_->events.push_back(event);
  const intptr_t* args = rpGetNotifyArgs(0, log_->object);
  if (event == 768) {
    rpSetRC(0, log_->answerStart, log_->object);
  } else if (event == 2319) {
    log_->preview = reinterpret_cast<const char16_t*>(args[2]);
    rpSetRC(0, log_->answerPreview, log_->object);
  } else if (event == 770 && args[0] == log_->stopAtRow) {
    rpSetRC(0, 1, log_->object);
  } else if (event == 770 && args[0] == log_->cancelAtRow) {
    EXPECT_EQ(rpDbCancel(log_->object), 1);
  } else if (event == 770 && args[0] == log_->retrieveAtRow) {
    log_->nestedAnswer = rpRetrieveRows(log_->object, 0, nullptr, 0);
  }
}

TEST(RetrieveExports, RetrievalRaisesItsEventsAndHonoursTheAnswers) {
  const std::string script = ::testing::TempDir() + "rp-retrieve-events.sql";
  {
    std::ofstream file(script);
    file << "create table item (id integer primary key);\n";
    for (int id = 1; id <= 6; ++id) {
      file << "insert into item values (" << id << ");\n";
    }
  }
  const std::u16string target = Ascii(script);
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  const std::u16string definition =
      Ascii("release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") retrieve=\"select id from item\")");
  RPObject object = rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), nullptr, 0, nullptr);
  ASSERT_NE(object, nullptr);
  // A window-less object, as a host without a window holds one.
  rpCreateWindow(nullptr, nullptr, RP_STYLE_WINDOWLESS, 0, 0, 0, 0, 0, 0, nullptr, object);
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);
  EventLog log;
  log.object = object;
  log_ = &log;
  ASSERT_EQ(DS_SetNotifyFunc(object, &Notify), 0);

  // Not redrawing: no row events.
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 6);
  EXPECT_EQ(log.events, (std::vector<int>{768, 2319, 769}));
  EXPECT_EQ(log.preview, u"select id from item");

  // Redrawing: a row event per row; the answer 1 at the third row stops the retrieve, which still succeeds.
  log.events.clear();
  log.stopAtRow = 3;
  EXPECT_EQ(rpRetrieveRows(object, 1, nullptr, 0), 3);
  EXPECT_EQ(log.events, (std::vector<int>{768, 2319, 770, 770, 770, 769}));

  // Cancelling from the second row's event keeps two rows; with nothing running there is nothing to cancel.
  log.stopAtRow = 0;
  log.cancelAtRow = 2;
  EXPECT_EQ(rpRetrieveRows(object, 1, nullptr, 0), 2);
  log.cancelAtRow = 0;
  EXPECT_EQ(rpDbCancel(object), 0);
  EXPECT_EQ(rpDbCancel(nullptr), -5);

  // Retrieve start answering 1 refuses the retrieve; 2 keeps the rows and appends.
  log.events.clear();
  log.answerStart = 1;
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), -9);
  EXPECT_EQ(log.events, (std::vector<int>{768}));
  log.answerStart = 2;
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 8);
  log.answerStart = 0;

  // A nonzero preview answer skips the statement; the preview is in the second mask's bit 29.
  log.answerPreview = 1;
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 0);
  log.events.clear();
  ASSERT_EQ(rpSetEventFlags(0, 0xFFFFFFFFu, ~0x20000000u, object), 0);
  EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 6);
  EXPECT_EQ(log.events, (std::vector<int>{768, 769}));

  // A retrieve started from an event of the running one is refused with -2; the running one goes on.
  log.retrieveAtRow = 2;
  EXPECT_EQ(rpRetrieveRows(object, 1, nullptr, 0), 6);
  EXPECT_EQ(log.nestedAnswer, -2);
  log.retrieveAtRow = 0;

  log_ = nullptr;
  rpFree(object);
  rpCloseTransaction(transaction);
  std::remove(script.c_str());
}

int CollectRow(void* context, int count, const RPChar* const* values) {
  auto& rows = *static_cast<std::vector<std::u16string>*>(context);
  for (int i = 0; i < count; ++i) {
    rows.emplace_back(values[i] != nullptr ? reinterpret_cast<const char16_t*>(values[i]) : u"null!");
  }
  return 0;
}

// A query hands dates and times over in ISO form, a fraction of a second after a full stop.
TEST(RetrieveExports, AQueryGivesDatesAndTimesInIsoForm) {
  const std::string script = ::testing::TempDir() + "rp-query-moments.sql";
  std::ofstream(script) << "create table moment (at datetime, day date, clock time);\n"
                           "insert into moment values ('2024-01-31 08:05:09.5', '2024-02-29', '23:59:59.25'),"
                           " ('2024-01-31 08:05:09', null, '00:00:00');\n";
  const std::u16string target = Ascii(script);
  RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), nullptr, 0);
  ASSERT_NE(transaction, nullptr);
  std::vector<std::u16string> values;
  const std::u16string sql = u"select at, day, clock from moment order by at desc";
  EXPECT_EQ(
      rpQueryTransaction(transaction, reinterpret_cast<const RPChar*>(sql.c_str()), &CollectRow, &values, nullptr, 0),
      2);
  EXPECT_EQ(values, (std::vector<std::u16string>{u"2024-01-31 08:05:09.500000", u"2024-02-29", u"23:59:59.250000",
                                                 u"2024-01-31 08:05:09", u"null!", u"00:00:00"}));
  EXPECT_EQ(rpCloseTransaction(transaction), 1);
  std::remove(script.c_str());
}

}  // namespace
