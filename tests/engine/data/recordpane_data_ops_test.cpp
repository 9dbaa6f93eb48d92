// The statement operations of the presentation object: reading the retrieve statement back, and replacing it
// after the database has described it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/host_database.h"
#include "engine/data/table_record.h"
#include "runtime/db/db_transaction.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

// Reads the same property twice, and the only thing that changes in between is the table's
// transaction. Without one the structured text comes back as written, and with an open database it
// comes back as SQL.
TEST(RecordpaneStatements, AStructuredSelectDescribesAsTheSqlOfTheTransaction) {
  Compiled compiled = Compile(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") "
      "retrieve=\"KFSELECT(TABLE(NAME=~\"item~\") COLUMN(NAME=~\"item.id~\"))\")");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const auto select = [&] {
    // An absent answer becomes "(none)", which fails the checks below as an ordinary mismatch
    // instead of reading an empty optional.
    return instance.presentation->DescribeRequest(u"recordpane.table.select").value_or(u"(none)");
  };
  const std::u16string structured = select();
  EXPECT_EQ(structured.substr(0, 9), u"KFSELECT(") << "no transaction converts it";
  auto transaction = std::make_unique<RPTransaction>();
  transaction->db = runtime::DbTransaction::Open(u":memory:");
  // The table gets a plain pointer while the test keeps ownership, so the transaction must stay
  // alive as long as the pointer is set.
  instance.table->hostTransaction = transaction.get();
  std::string sql = runtime::Utf16ToUtf8(select());
  // Lowering the case leaves the keyword case of the generated SQL open. The unsigned char
  // parameter matters because std::tolower is undefined for negative values.
  std::transform(sql.begin(), sql.end(), sql.begin(), [](unsigned char c) { return std::tolower(c); });
  // Position 0 rules out the structured form, where "kfselect(" would put the match at 2.
  EXPECT_EQ(sql.find("select"), 0u) << sql;
  EXPECT_NE(sql.find("from item"), std::string::npos) << sql;
  // The transaction is declared after the compiled instance and so is destroyed first; clearing
  // the pointer keeps the table from outliving what it points to.
  instance.table->hostTransaction = nullptr;
}

TEST(RecordpaneStatements, GetAndSetTheSelect) {
  Compiled compiled = Compile(
      "release 11.5;\ntable(column=(type=long name=id dbname=\"item.id\") column=(type=char(20) name=name "
      "dbname=\"item.name\") retrieve=\"select id, name from item where id > :low\" update=\"item\" "
      "arguments=((\"low\", number)))");
  ASSERT_NE(compiled.instance, nullptr) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPRecordpane& presentation = *instance.presentation;
  std::u16string statement;
  // No transaction is set yet, so reading the statement back needs no database.
  EXPECT_EQ(presentation.GetSQLSelect(statement), 0);
  EXPECT_EQ(statement, u"select id, name from item where id > :low");

  auto transaction = std::make_unique<RPTransaction>();
  transaction->db = runtime::DbTransaction::Open(u":memory:");
  ASSERT_TRUE(transaction->db->ExecSql(u"create table item (id integer primary key, name varchar(20), born date)"));
  instance.table->hostTransaction = transaction.get();
  struct Case {
    std::u16string sql;
    int result;
    std::u16string error;  // the start of the table's last database error after a refusal
  };
  const std::u16string mismatch = u"Select Error: Column lists do not match.";
  // The accepted statement has to stay last, because the checks after the loop read back the text
  // and placeholders it leaves.
  const std::vector<Case> cases = {
      {u"select id, born from item", -1, mismatch},                         // a date where the table has a text
      {u"select id from item", -1, mismatch},                               // too few columns
      {u"select id, name, born from item", -1, mismatch},                   // too many
      {u"select nothing from nowhere", -1, u"Select Error: "},              // the database refuses it
      {u"select id, name from item where id > :nobody", -1, u"Arguments"},  // no such argument
      {u"select id, name from item where name like ':x%' and id > :LOW", 1, u""},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that an error left by an earlier refusal cannot satisfy this one.
    instance.table->lastDbErrorText.clear();
    EXPECT_EQ(presentation.SetSQLSelect(c.sql), c.result) << runtime::Utf16ToUtf8(c.sql);
    EXPECT_EQ(instance.table->lastDbErrorText.substr(0, c.error.size()), c.error) << runtime::Utf16ToUtf8(c.sql);
  }
  EXPECT_EQ(presentation.GetSQLSelect(statement), 0);
  EXPECT_EQ(statement, u"select id, name from item where name like ':x%' and id > :LOW");
  // Only :LOW counts, matching the argument "low" despite its case; the ':x%' inside quotes is
  // text, not a placeholder.
  EXPECT_EQ(instance.table->placeholders.size(), 1u);
  EXPECT_EQ(instance.table->updateTable, u"item");
  // A statement whose first column comes from another table sends updates there.
  ASSERT_TRUE(transaction->db->ExecSql(u"create table other (id integer primary key, name varchar(20))"));
  // The first column, o.id, belongs to other and the second to item, so the result shows that the
  // first one decides.
  EXPECT_EQ(presentation.SetSQLSelect(u"select o.id, i.name from other o join item i on i.id = o.id"), 1);
  EXPECT_EQ(instance.table->updateTable, u"other");
  instance.table->hostTransaction = nullptr;
}

}  // namespace
}  // namespace rp::testing
