// The flat exports on a control window, as a host calls them: retrieve, items, connection settings, the update
// with its statement preview, and sharing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine_fixture.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

// Widens each byte to one UTF-16 unit, which is right for ASCII only; a multi-byte UTF-8 character
// would come out as several wrong units.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
// The pointer reaches into the string's own storage, so the string must outlive the call that
// takes it. That is why the tests keep their texts in named locals.
const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
// Copies the text out, so the result stays valid after the engine replaces or drops its own. A
// null pointer becomes "(null)", which makes a comparison fail readably instead of crashing.
std::u16string Text(const RPChar* text) {
  return text == nullptr ? u"(null)" : std::u16string(reinterpret_cast<const char16_t*>(text));
}

// These are compared with the code that onEvent receives while a retrieve or an update is running.
constexpr unsigned kRowRetrieved = 770;
constexpr unsigned kSqlPreview = 2319;
constexpr unsigned kUpdateStart = 1024;
constexpr unsigned kUpdateEnd = 1025;

class ControlExports : public EngineFixture {
 protected:
  // The script is the database: opening a transaction on its path makes the table and both rows
  // available. The doubled quote in 'it''s' stores it's, so quoting is exercised from the first
  // read.
  void SetUp() override {
    EngineFixture::SetUp();
    // Each test has a script of its own: the tests run in parallel processes.
    script = ::testing::TempDir() + "rp-control-exports-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(::getpid()) +
             ".sql";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before rpOpenTransaction reads it.
    std::ofstream(script) << "create table item (id integer primary key, name varchar(20), price double);\n"
                             "insert into item values (1, 'it''s', 2.5), (2, 'two', 7);\n";
    const std::u16string target = Ascii(script);
    transaction = rpOpenTransaction(C(target), nullptr, 0);
    ASSERT_NE(transaction, nullptr);
  }
  // Undoes SetUp in reverse: the transaction is closed before its script is deleted, and the base
  // fixture goes last.
  void TearDown() override {
    rpCloseTransaction(transaction);
    std::remove(script.c_str());
    EngineFixture::TearDown();
  }

  // Each call compiles its own object and window over the same table, so two calls give two
  // independent controls. The checks are EXPECT because gtest's ASSERT needs a function returning
  // void; callers see a failed creation as a zero handle.
  RPHwnd NewObject() {
    const std::u16string definition = Ascii(
        "release 11.5;\ntable(column=(type=long update=yes key=yes name=id dbname=\"item.id\") "
        "column=(type=char(20) update=yes name=name dbname=\"item.name\") "
        "column=(type=number update=yes name=price dbname=\"item.price\") "
        "retrieve=\"select id, name, price from item order by id\" update=\"item\" updatewhere=0)");
    RPObject object = rpCompile(C(definition), nullptr, 0, nullptr);
    EXPECT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    return rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 200, 100, H(parent), 7, nullptr, object);
  }

  // Folds value and failure into one text, so a single comparison covers both: row 1, column 2
  // gives "it's", while a refused read gives "code -1". The buffer has to stay longer than the
  // test texts, since a text that fills it gets no terminator.
  std::u16string Item(RPHwnd window, int row, int column) {
    RPChar buffer[64] = {0};
    const int code = rpGetItemString(window, row, column, buffer, 64, RP_BUFFER_PRIMARY, 0);
    return code == 0 ? Text(buffer) : u"code " + Ascii(std::to_string(code));
  }

  std::string script;
  RPDbTransaction transaction = nullptr;
};

// Covers three kinds of bad handle: zero, a window already destroyed, and a live window that holds
// no object. Calls that return a code answer -5, those that return a pointer answer null.
TEST_F(ControlExports, DoorsRefuseHandlesWithoutAnObject) {
  const RPHwnd stale = NewObject();
  rpwDestroyWindow(stale);
  for (const RPHwnd window : {RPHwnd{0}, stale, H(parent)}) {
    // The x is a marker: finding it afterwards shows that the refused read left the caller's
    // buffer alone.
    RPChar buffer[8] = {u'x'};
    EXPECT_EQ(rpRetrieve(window, nullptr, 0), -5);
    EXPECT_EQ(rpGetItemString(window, 1, 1, buffer, 8, 0, 0), -5);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(rpGetDBparm(window, buffer, 8), -5);
    EXPECT_EQ(rpSetTrans(window, transaction), -5);
    EXPECT_EQ(rpUpdate(window, 0, 1), -5);
    EXPECT_EQ(rpSQLGetSyntax(window), nullptr);
    EXPECT_EQ(rpGetProgram(window), nullptr);
    EXPECT_EQ(rpSetCurrentRowCol(window, 1, 1), -5);
  }
}

// One pass through a row's life: retrieve, read, change, update, retrieve again. The order
// matters, because the last checks compare the database with the values set in the middle.
TEST_F(ControlExports, RetrieveReadAndSetItems) {
  const RPHwnd window = NewObject();
  ASSERT_NE(window, 0u);
  EXPECT_NE(rpGetProgram(window), nullptr);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), -1);  // no transaction yet
  EXPECT_EQ(rpSetTrans(window, transaction), 0);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(Item(window, 1, 2), u"it's");
  // Two rows were retrieved and three columns defined, so row 3 and column 9 are both out of
  // range, each with its own code.
  EXPECT_EQ(Item(window, 3, 2), u"code -1");
  EXPECT_EQ(Item(window, 1, 9), u"code -2");

  // A capacity as long as the text copies it without a terminator.
  RPChar buffer[8];
  // The filler shows exactly how far the copy went. With capacity 3, "two" fills three units and
  // the fourth is still #; the comparison passes an explicit length because there is no terminator
  // to stop at.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(rpGetItemString(window, 2, 2, buffer, 3, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer), 4), u"two#");
  EXPECT_EQ(rpGetItemLength(window, 2, 2, RP_BUFFER_PRIMARY, 0), 3);

  double price = 0;
  EXPECT_EQ(rpGetItemDouble(window, 1, 3, &price, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(price, 2.5);
  // A value this large must survive being written into the update and read back, and it is later
  // compared for exact equality.
  const double changed = 1e300;
  EXPECT_EQ(rpSetItemDouble(window, 1, 3, &changed), 0);
  EXPECT_EQ(rpGetItemDouble(window, 1, 3, &price, RP_BUFFER_PRIMARY, 1), 0);  // the original
  EXPECT_EQ(price, 2.5);
  // Column 0 asks about the row as a whole: 1 once an item has been changed, 0 again after the
  // update succeeds.
  EXPECT_EQ(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 1);
  RPDecimal decimal{};
  EXPECT_EQ(rpGetItemDecimal(window, 1, 2, &decimal, RP_BUFFER_PRIMARY, 0), -4);  // a text column
  EXPECT_EQ(rpGetItemDecimal(window, 1, 3, nullptr, RP_BUFFER_PRIMARY, 0), -5);
  // The quote would end an SQL literal early if the update did not escape it, so reading this text
  // back unchanged proves the quoting.
  const std::u16string hostile = u"a'; drop table item; --\\";
  EXPECT_EQ(rpSetItemString(window, 2, 2, C(hostile)), 0);
  EXPECT_EQ(rpSetItemString(window, 2, 3, C(hostile)), -4);  // a number column

  // The connection settings copy as the item texts do.
  const std::u16string parm = u"abc";
  EXPECT_EQ(rpSetDBparm(window, C(parm)), 0);
  EXPECT_EQ(rpGetDBparmLength(window), 3);
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(rpGetDBparm(window, buffer, 3), 0);
  EXPECT_EQ(buffer[3], u'#');
  // One unit more than the text leaves room for the terminator, which Text needs to find the end.
  EXPECT_EQ(rpGetDBparm(window, buffer, 4), 0);
  EXPECT_EQ(Text(buffer), u"abc");

  // The update writes both rows back; they read back unchanged after a fresh retrieve.
  EXPECT_EQ(rpUpdate(window, 0, 1), 0);
  EXPECT_EQ(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 0);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(rpGetItemDouble(window, 1, 3, &price, RP_BUFFER_PRIMARY, 0), 0);
  EXPECT_EQ(price, changed);
  EXPECT_EQ(Item(window, 2, 2), hostile);
}

// The messages take the same two arguments as the functions and return the same answers: the row
// count for a retrieve, 0 for an update.
TEST_F(ControlExports, TheRetrieveAndUpdateMessagesReachTheSameOperations) {
  const RPHwnd window = NewObject();
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  EXPECT_EQ(rpwSendMessage(window, RPM_RETRIEVE, 0, 0), 2);
  EXPECT_EQ(Item(window, 2, 2), u"two");
  const std::u16string name = u"changed";
  ASSERT_EQ(rpSetItemString(window, 2, 2, C(name)), 0);
  EXPECT_EQ(rpwSendMessage(window, RPM_UPDATE, 0, 1), 0);
  EXPECT_EQ(rpwSendMessage(window, RPM_RETRIEVE, 0, 0), 2);
  EXPECT_EQ(Item(window, 2, 2), name);
}

// Calls rpRetrieve from inside the row event of a running retrieve. The event comes once per row,
// so two rows give two refusals of -2 while the outer call still returns 2.
TEST_F(ControlExports, RetrieveIsNotReentrant) {
  const RPHwnd window = NewObject();
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  std::vector<int> nested;
  onEvent = [&](unsigned code) {
    if (code == kRowRetrieved) nested.push_back(rpRetrieve(window, nullptr, 0));
  };
  EXPECT_EQ(rpRetrieve(window, nullptr, 1), 2);
  EXPECT_EQ(nested, (std::vector<int>{-2, -2}));
  // The handler holds references to this test's locals, and would also add refusals to nested
  // during the next retrieve.
  onEvent = nullptr;
  EXPECT_EQ(rpRetrieve(window, nullptr, 1), 2);  // the busy mark went with the retrieve
}

// The statement can be read and replaced only while the preview event is running. A retrieve has
// no row behind its statement, so the row number is 0 there.
TEST_F(ControlExports, TheRetrievePreviewMayReplaceTheStatement) {
  const RPHwnd window = NewObject();
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  std::u16string previewed;
  const std::u16string replacement = u"select id, name, price from item where id = 2";
  onEvent = [&](unsigned code) {
    if (code != kSqlPreview) return;
    // Copied before rpSQLSetSyntax changes the statement, so the generated text can be checked
    // later.
    previewed = Text(rpSQLGetSyntax(window));
    EXPECT_EQ(rpUpdateSQLGetRow(window), 0);
    EXPECT_EQ(rpSQLSetSyntax(window, C(replacement)), 0);
  };
  // The replacement selects id 2 alone, so one row arrives and "two" becomes row 1.
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 1);
  onEvent = nullptr;
  EXPECT_EQ(previewed, u"select id, name, price from item order by id");
  EXPECT_EQ(Item(window, 1, 2), u"two");
  EXPECT_EQ(rpSQLGetSyntax(window), nullptr);  // the slot went with the preview
}

TEST_F(ControlExports, TheUpdatePreviewMayReplaceEachStatement) {
  const RPHwnd window = NewObject();
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  const std::u16string name = u"new";
  ASSERT_EQ(rpSetItemString(window, 2, 2, C(name)), 0);
  EXPECT_EQ(rpSQLSetSyntax(window, C(name)), -5);  // outside statement processing
  EXPECT_EQ(rpUpdateSQLGetRow(window), -5);

  std::vector<unsigned> seen;
  std::u16string previewed;
  // -1 is neither the buffer nor the row expected below, so a handler that did not run cannot
  // pass.
  int buffer = -1, row = -1;
  // Writes 'host' where the item holds 'new', so the next retrieve tells which of the two
  // statements ran.
  const std::u16string replacement = u"update item set name = 'host' where id = 2";
  onEvent = [&](unsigned code) {
    seen.push_back(code);
    if (code == kSqlPreview) {
      previewed = Text(rpSQLGetSyntax(window));
      buffer = rpUpdateSQLGetQ(window);
      row = rpUpdateSQLGetRow(window);
      EXPECT_EQ(rpSQLSetSyntax(window, C(replacement)), 0);
    }
  };
  EXPECT_EQ(rpUpdate(window, 0, 1), 0);
  onEvent = nullptr;
  // Only row 2 was changed, hence a single preview between start and end.
  EXPECT_EQ(seen, (std::vector<unsigned>{kUpdateStart, kSqlPreview, kUpdateEnd}));
  EXPECT_NE(previewed.find(u"'new'"), std::u16string::npos);
  EXPECT_EQ(buffer, RP_BUFFER_PRIMARY);
  EXPECT_EQ(row, 2);
  ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(Item(window, 2, 2), u"host");

  // A nonzero answer at update start refuses the update.
  ASSERT_EQ(rpSetItemString(window, 1, 2, C(name)), 0);
  onEvent = [&](unsigned code) {
    if (code == kUpdateStart) rpSetRC(window, 1, nullptr);
  };
  EXPECT_EQ(rpUpdate(window, 0, 1), -9);
  EXPECT_EQ(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 1);
}

// Row 1's statement runs as generated and row 2's is swapped for one on a table that does not
// exist, so the failure comes after a success.
TEST_F(ControlExports, AFailedUpdateReportsItsErrorAndEndsWithZeroCounts) {
  const RPHwnd window = NewObject();
  ASSERT_EQ(rpSetTrans(window, transaction), 0);
  ASSERT_EQ(rpRetrieve(window, nullptr, 0), 2);
  const std::u16string name = u"new";
  ASSERT_EQ(rpSetItemString(window, 1, 2, C(name)), 0);
  ASSERT_EQ(rpSetItemString(window, 2, 2, C(name)), 0);
  const std::u16string broken = u"update nowhere set x = 1";
  std::vector<unsigned> seen;
  std::vector<intptr_t> endCounts;
  std::u16string errorStatement;
  onEvent = [&](unsigned code) {
    seen.push_back(code);
    // The arguments belong to the event being delivered, so they are read and copied here. For
    // 1536 the third is a pointer to the failed statement; at the end event the first three are
    // counts.
    const intptr_t* args = rpGetNotifyArgs(window, nullptr);
    if (code == kSqlPreview && rpUpdateSQLGetRow(window) == 2) rpSQLSetSyntax(window, C(broken));
    if (code == 1536) errorStatement = Text(reinterpret_cast<const RPChar*>(args[2]));
    if (code == kUpdateEnd) endCounts.assign(args, args + 3);
  };
  EXPECT_EQ(rpUpdate(window, 0, 1), -1);
  onEvent = nullptr;
  EXPECT_EQ(seen, (std::vector<unsigned>{kUpdateStart, kSqlPreview, kSqlPreview, 1536, kUpdateEnd}));
  // The error carries the statement that was run, not the one first generated.
  EXPECT_EQ(errorStatement, broken);
  EXPECT_EQ(endCounts, (std::vector<intptr_t>{0, 0, 0}));
  // Nothing of the update was kept: both rows are still modified.
  EXPECT_EQ(rpGetItemStatus(window, 1, 0, RP_BUFFER_PRIMARY), 1);
  EXPECT_EQ(rpGetItemStatus(window, 2, 0, RP_BUFFER_PRIMARY), 1);
}

// Only the master gets a transaction, so the client's retrieve can succeed only through it. A
// master cannot be shared with itself or with a zero handle.
TEST_F(ControlExports, SharingShowsTheMastersRows) {
  const RPHwnd master = NewObject();
  const RPHwnd client = NewObject();
  ASSERT_EQ(rpSetTrans(master, transaction), 0);
  EXPECT_EQ(rpShareData(master, master), -5);
  EXPECT_EQ(rpShareData(master, 0), -5);
  EXPECT_EQ(rpShareData(master, client), 0);
  // The client retrieves into the master; both show the rows.
  EXPECT_EQ(rpRetrieve(client, nullptr, 0), 2);
  EXPECT_EQ(Item(master, 2, 2), u"two");
  EXPECT_EQ(Item(client, 2, 2), u"two");
  // Ending the share leaves the client without rows, so row 1 is out of range there, while the
  // master keeps its own.
  EXPECT_EQ(rpShareDataOff(client), 0);
  EXPECT_EQ(Item(client, 1, 2), u"code -1");
  EXPECT_EQ(Item(master, 1, 2), u"it's");
}

}  // namespace
}  // namespace rp::testing
