// The flat exports of database transactions and retrieval, as a host calls them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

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
  EXPECT_EQ(rpRetrieveRows(object, 0, both, 2), 2);
  const RPRetrieveArgument number[] = {RPRetrieveArgument{RP_ARG_NUMBER, nullptr, 6}, text(born)};
  EXPECT_EQ(rpRetrieveRows(object, 0, number, 2), 1);
  const RPRetrieveArgument unreadable[] = {text(bad), text(born)};
  EXPECT_EQ(rpRetrieveRows(object, 0, unreadable, 2), -1);
  EXPECT_EQ(rpRetrieveRows(object, 0, both, 1), -1);  // too few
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
