// The update door, as a host calls it on a transaction of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/update.h"
#include "runtime/db/db_transaction.h"

namespace {

// Widens byte by byte, which is right for ASCII only; a multi-byte UTF-8 character would become
// several wrong units.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// Reads through a transaction of its own, so it sees what was committed and not the host's pending
// changes. Any failed step answers "?", which matches neither expected name.
std::u16string NameOf(const std::u16string& target) {
  auto db = rp::runtime::DbTransaction::Open(target);
  std::vector<rp::runtime::DbValue> row;
  if (!db->Prepare(u"select name from item where id = 1") || !db->Execute() || !db->Fetch(row)) return u"?";
  return std::get<std::u16string>(row[0]);
}

TEST(UpdateExports, UpdatesOnTheHostTransactionWhichTheHostCommits) {
  const std::string path = ::testing::TempDir() + "rp-update-exports.db";
  // A database left by an earlier run would make the create table statement fail.
  std::remove(path.c_str());
  const std::u16string target = Ascii(path);
  {
    // The block ends this setup transaction before the host's is opened; its commit makes the row
    // visible there.
    auto db = rp::runtime::DbTransaction::Open(target);
    ASSERT_TRUE(db->ExecSql(u"create table item (id integer primary key, name varchar(20))"));
    ASSERT_TRUE(db->ExecSql(u"insert into item values (1, 'one')"));
    ASSERT_TRUE(db->Commit());
  }
  RPChar error[256] = {0};
  RPDbTransaction transaction =
      rpOpenTransaction(reinterpret_cast<const RPChar*>(target.c_str()), error, std::size(error));
  ASSERT_NE(transaction, nullptr);
  const std::u16string definition = Ascii(
      "release 11.5;\ntable(column=(type=long update=yes key=yes name=id dbname=\"item.id\") "
      "column=(type=char(20) update=yes name=name dbname=\"item.name\") retrieve=\"select id, name from item\" "
      "update=\"item\" updatewhere=0)");
  RPObject object = rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), error, std::size(error), nullptr);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(rpSetTransaction(object, transaction), 1);
  ASSERT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 1);
  ASSERT_EQ(rpCommitTransaction(transaction), 1);  // ends the read

  // The object handle doubles as the instance handle, which gives the test access to the primary
  // buffer.
  rp::RPInstance* instance = rp::ResolveInstance(reinterpret_cast<rp::InstanceHandle>(object));
  ASSERT_NE(instance, nullptr);
  // Rows count from 0 here and columns from 1, so this is the name in the first row.
  ASSERT_EQ(instance->table->primary->ModifyItem(0, 2, rp::TextRef(u"uno")), rp::ItemAccess::Done);
  EXPECT_EQ(rpUpdateRows(object, 0), 0);
  // The update clears the row's status although nothing is committed yet.
  EXPECT_EQ(instance->table->primary->Row(0)->header.status.Bits(), 0);
  EXPECT_EQ(rpRollbackTransaction(transaction), 1);  // the host's to decide: nothing was committed
  EXPECT_EQ(NameOf(target), u"one");
  // With the status cleared by the first update, a new change gives the second one something to
  // write.
  instance->table->primary->ModifyItem(0, 2, rp::TextRef(u"eins"));
  EXPECT_EQ(rpUpdateRows(object, 0), 0);
  EXPECT_EQ(rpCommitTransaction(transaction), 1);
  EXPECT_EQ(NameOf(target), u"eins");
  EXPECT_EQ(rpUpdateRows(nullptr, 0), -5);

  EXPECT_EQ(rpCloseTransaction(transaction), 1);
  rpFree(object);
  std::remove(path.c_str());
}

}  // namespace
