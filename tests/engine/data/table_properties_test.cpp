/*
 * Reads and changes the table's properties through text requests to an instance's presentation and
 * compares the answers as text. The TableProperties fixture compiles kDefinition afresh for each
 * test; its Describe and Modify wrap DescribeRequest and ModifyRequest and turn their optional
 * answers into plain strings. Several tests replace the whole table( clause by a modify request
 * and check what carries over to the new record, what is rebuilt from its columns, and that a
 * failing replacement changes nothing. The remaining tests compile definitions of their own for
 * sources, made names and groups.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/host_database.h"
#include "engine/data/retrieve_driver.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/expr/expr_context.h"
#include "engine/gobs/object_record.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;
using testing::Write;

// The fixture tests depend on these values: two columns, a select source, a sort, a filter, and
// crosstab entries 0 and 1. In a raw string the ~" reaches the compiler as two characters. The
// text must not contain a closing parenthesis directly followed by a quote, because that would end
// the literal.
constexpr std::string_view kDefinition = R"(release 10.5;
detail(height=60)
table(column=(type=char(10) name=a dbname="t.a") column=(type=number name=n dbname="t.n")
  retrieve="select a, n from t where n > :lim and a <> ~"x~"" arguments=(("lim", number), ("names", stringlist))
  update="t" updatewhere=1 sort="a A, n D" filter="n > 1"
  crosstabdata(0)="first" crosstabdata(1)="second")
)";

class TableProperties : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use instance_
  // without checking it.
  void SetUp() override {
    auto compiled = Compile(kDefinition);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance_ = std::move(compiled.instance);
  }
  std::string Describe(std::string_view request) {
    auto answer = instance_->presentation->DescribeRequest(U(request));
    return answer ? A(*answer) : std::string("<none>");
  }
  // The presentation returns a value only on failure, so an empty string here means that the
  // request was applied.
  std::string Modify(std::string_view request) {
    auto error = instance_->presentation->ModifyRequest(U(request));
    return error ? A(*error) : std::string();
  }

  std::unique_ptr<RPInstance> instance_;
};

// Two answers are special: "!" for a request that fails or does not apply, such as the procedure
// of a table with a select source, and "?" for a property that has no value, such as a language
// that was not given.
TEST_F(TableProperties, Describe) {
  // The plain select answer keeps quotes escaped as ~", while select.attribute gives them
  // resolved. Lists such as columns and arguments put a tab between the parts of an entry or the
  // names. For crosstabdata, a missing index means 0, and an index in range but past the last
  // entry gives "?": 32767 is still in range, 32768 is not.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"recordpane.table.select", "select a, n from t where n > :lim and a <> ~\"x~\""},
      {"recordpane.table.select.attribute", "select a, n from t where n > :lim and a <> \"x\""},
      {"recordpane.table.procedure", "!"},
      {"recordpane.table.arguments", "lim\tnumber\nnames\tstringlist"},
      {"recordpane.table.columns", "a\tn"},
      {"recordpane.table.update recordpane.table.updatetable", "t\nt"},
      {"recordpane.table.updatewhere recordpane.table.updatekeyinplace", "1\nno"},
      {"recordpane.table.delete.type recordpane.table.update.method", "SQL\n!"},
      {"recordpane.table.sort", "a A,n D"},
      {"recordpane.table.filter", "n > 1"},
      {"recordpane.table.data.storage recordpane.table.gridcolumns", "memory\n?"},
      {"recordpane.table.language recordpane.table.webservice", "?\n!"},
      {"recordpane.table.crosstabdata recordpane.table.crosstabdata(1)", "first\nsecond"},
      {"recordpane.table.crosstabdata(2) recordpane.table.crosstabdata(32767)", "?\n?"},
      // The index is checked: negative or beyond 16 bits fails.
      {"recordpane.table.crosstabdata(32768)", "!"},
      {"recordpane.table.crosstabdata(-1)", "!"},
      {"recordpane.table.crosstabdata(99999999999)", "!"},
      {"recordpane.table.crosstabdata(1", "!"},
      {"recordpane.table.workcolumn", "!"},
  };
  for (const auto& [request, answer] : cases) {
    EXPECT_EQ(Describe(request), answer) << request;
  }
}

// Each row sends one modify request, then reads a property to see the state it left. For a refused
// request the expected answer is the earlier value, which shows that a failure does not leave a
// half-made change.
TEST_F(TableProperties, Modify) {
  const struct {
    std::string_view modify;
    bool applied;
    std::string_view describe;
    std::string_view answer;
  } cases[] = {
      {"recordpane.table.select=\"select a from t where n = :lim\"", true, "recordpane.table.select",
       "select a from t where n = :lim"},
      // An undeclared placeholder fails and keeps the old statement.
      {"recordpane.table.select=\"select a from t where n = :nosuch\"", false, "recordpane.table.select",
       "select a from t where n = :lim"},
      // SELECT and PROCEDURE need a quoted text.
      {"recordpane.table.select=5", false, "recordpane.table.select", "select a from t where n = :lim"},
      {"recordpane.table.procedure=proc", false, "recordpane.table.procedure", "!"},
      {"recordpane.table.procedure=\"exec p :lim\"", true, "recordpane.table.procedure recordpane.table.select",
       "exec p :lim\n!"},
      {"recordpane.table.updatewhere=3", false, "recordpane.table.updatewhere", "1"},
      {"recordpane.table.updatewhere=2", true, "recordpane.table.updatewhere", "2"},
      {"recordpane.table.updatekeyinplace=yes", true, "recordpane.table.updatekeyinplace", "yes"},
      {"recordpane.table.update=\"u ~\"2~\"\"", true, "recordpane.table.update", "u ~\"2~\""},
      {"recordpane.table.language=\"de\"", true, "recordpane.table.language", "de"},
      {"recordpane.table.data.storage=disk", true, "recordpane.table.data.storage", "disk"},
      {"recordpane.table.data.storage=\"MEMORY\"", true, "recordpane.table.data.storage", "memory"},
      {"recordpane.table.data.storage=floppy", false, "recordpane.table.data.storage", "memory"},
      {"recordpane.table.crosstabdata(3)=\"fourth\"", true,
       "recordpane.table.crosstabdata(2) recordpane.table.crosstabdata(3)", "\nfourth"},
      {"recordpane.table.crosstabdata(-1)=\"x\"", false, "recordpane.table.crosstabdata", "first"},
      {"recordpane.table.crosstabdata(40000)=\"x\"", false, "recordpane.table.crosstabdata(40000)", "!"},
      {"recordpane.table.insert.method=\"ins\"", false, "recordpane.table.insert.method", "!"},
      {"recordpane.table.insert.type=sp recordpane.table.insert.method=\"ins\"", true,
       "recordpane.table.insert.type recordpane.table.insert.method", "SP\n\"ins\""},
      {"recordpane.table.filter=\"n > 2\"", true, "recordpane.table.filter", "n > 2"},
      // A filter that does not compile keeps the old one.
      {"recordpane.table.filter=\"n >\"", false, "recordpane.table.filter", "n > 2"},
      {"recordpane.table.filter=n", false, "recordpane.table.filter", "n > 2"},
      {"recordpane.table.filter=\"\"", true, "recordpane.table.filter", "?"},
      {"recordpane.table.sort=\"n D, a\"", true, "recordpane.table.sort", "n D,a A"},
      // An element that does not compile keeps the old keys.
      {"recordpane.table.sort=\"a A, nosuch D\"", false, "recordpane.table.sort", "n D,a A"},
      {"recordpane.table.sort=\"\"", true, "recordpane.table.sort", "?"},
      {"recordpane.table.sort=\"#2 D\"", true, "recordpane.table.sort", "#2 D"},
      {"recordpane.table.sort=n", false, "recordpane.table.sort", "#2 D"},
      {"recordpane.table.nosuch=1", false, "recordpane.table.updatewhere", "2"},
      {"recordpane.table.updatewhere 2", false, "recordpane.table.updatewhere", "2"},
  };
  // The rows run in order on one instance and build on each other. The sort "n D, a" is stored as
  // "n D,a A", and the refused sort after it must still answer that; likewise, updatewhere=2 is
  // what the last rows expect. Moving a row means checking the answers of the rows after it.
  for (const auto& c : cases) {
    // Some rows depend on order within a request or between settings. insert.method is refused
    // alone but accepted after insert.type=sp in the same request. Giving a procedure takes the
    // select away, which then answers "!". Setting crosstabdata(3) on a list of two fills entry 2
    // with an empty text.
    EXPECT_EQ(Modify(c.modify).empty(), c.applied) << c.modify;
    EXPECT_EQ(Describe(c.describe), c.answer) << c.modify;
  }
}

TEST_F(TableProperties, ReplacingTheDefinitionKeepsTheSessionAndWritesBack) {
  // Kept only for comparison; the replacement may already have destroyed the record it points to.
  RPTableRecord* before = instance_->table.get();
  // The connection is not part of the definition text, so the new record can have this value only
  // if the replacement carried it over from the old one.
  instance_->table->connection.dbms = u"SQLite";
  EXPECT_EQ(Modify("table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=long name=z dbname=\"t.z\")"
                   " retrieve=\"select a, z from t\")"),
            "");
  ASSERT_NE(instance_->table.get(), before);
  EXPECT_EQ(instance_->table->connection.dbms, u"SQLite");
  // The new record must point back to the same instance, which itself was not replaced.
  EXPECT_EQ(instance_->table->instance, instance_.get());
  EXPECT_EQ(Describe("recordpane.column.count recordpane.table.columns recordpane.table.select"),
            "2\na\tz\nselect a, z from t");
  // Expressions find columns by name through this context, so it must know the new column z and no
  // longer know n.
  EXPECT_TRUE(instance_->exprContext->columnNames.contains(u"z"));
  EXPECT_FALSE(instance_->exprContext->columnNames.contains(u"n"));
  // The replaced table must also give a text that compiles and writes back the same, just as a
  // table from a full definition does.
  auto again = Compile(Write(*instance_));
  ASSERT_TRUE(again.instance) << again.error;
  EXPECT_EQ(Write(*again.instance), Write(*instance_));
}

// A failed replacement must leave the same record object, the same column names in the expression
// context and the same written text, also when the error comes only after the clause has been
// read.
TEST_F(TableProperties, AFailingDefinitionLeavesTheOldOneInPlace) {
  const std::string_view cases[] = {
      // A placeholder without an argument fails after the clause was read.
      "table(column=(type=char(10) name=b dbname=\"t.b\") retrieve=\"select b from t where b = :undeclared\")",
      "table(column=(type=char(10) name=b dbname=\"t.b\")",  // no ")"
      "table(nosuch=1)",
      "table column=(type=char(10) name=b)",  // no "("
      "table(column=(type=char(10) name=b dbname=\"t.b\")) recordpane.nosuch=1",
  };
  // Taken before any request; comparing the whole text later catches changes that the single
  // property checks would miss.
  const std::string written = Write(*instance_);
  for (std::string_view request : cases) {
    RPTableRecord* before = instance_->table.get();
    EXPECT_NE(Modify(request), "") << request;
    // Only the last request matches both tests: "table(nosuch=1)" has the text but not the
    // beginning. Items of a request are applied one by one and an earlier one is not undone, so
    // here the table does change to the single column b. The row must stay last, because the rows
    // before it compare with the original table.
    if (request.find("nosuch=1") != std::string_view::npos && request.starts_with("table(column")) {
      // The replacement itself was applied before the failing item.
      EXPECT_EQ(Describe("recordpane.table.columns"), "b");
      continue;
    }
    EXPECT_EQ(instance_->table.get(), before) << request;
    EXPECT_EQ(Describe("recordpane.table.columns recordpane.column.count"), "a\tn\n2") << request;
    EXPECT_TRUE(instance_->exprContext->columnNames.contains(u"n")) << request;
    EXPECT_EQ(Write(*instance_), written) << request;
  }
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST_F(TableProperties, TableWordsCountColumnsThatAreNotRemoved) {
  // Counts the two defined columns, without the extra slot 0 that ColumnCount on the record
  // includes.
  EXPECT_EQ(rpTableColumnCount(*instance_), 2);
  EXPECT_EQ(Modify("destroy column a"), "");
  // A destroyed column no longer counts. The row count is 0 because nothing was retrieved or
  // inserted.
  EXPECT_EQ(rpTableColumnCount(*instance_), 1);
  EXPECT_EQ(rpTableRowCount(*instance_), 0);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST_F(TableProperties, ReplacingTheDefinitionKeepsTheObjectsOfColumnsOfTheSameName) {
  // Puts a column object into the detail band by hand. The band owns the record and the column
  // holds a plain pointer to it. Moving the unique_ptr into the list does not move the record, so
  // the pointer taken before the move stays valid.
  auto place = [&](std::u16string name, int column) {
    auto record = std::make_unique<RPObjectRecord>();
    record->name = std::move(name);
    record->kind = ObjectKind::Column;
    record->band = instance_->detail.get();
    instance_->table->columns[static_cast<std::size_t>(column)].columnObject = record.get();
    instance_->detail->objects.push_back(std::move(record));
    return instance_->detail->objects.back().get();
  };
  RPObjectRecord* a = place(u"a", 1);
  place(u"n", 2);
  // The objects were added without going through the presentation, so it is rebuilt before the
  // replacement and the lookups by name.
  instance_->presentation->Rebuild();
  ASSERT_EQ(Modify("table(column=(type=long name=z dbname=\"t.z\") column=(type=char(10) name=a dbname=\"t.a\"))"), "");
  // "a" moved to column 2 and keeps its object; "n" is gone with its object; "z" gets none.
  EXPECT_EQ(instance_->table->columns[2].columnObject, a);
  // Objects follow the column name, not the position: z now stands where a was but does not
  // inherit a's object.
  EXPECT_EQ(instance_->table->columns[1].columnObject, nullptr);
  ASSERT_EQ(instance_->detail->objects.size(), 1U);
  EXPECT_EQ(instance_->detail->objects.front().get(), a);
  EXPECT_EQ(instance_->presentation->LookupRecord(u"n"), nullptr);
  EXPECT_EQ(instance_->presentation->LookupRecord(u"a"), a);
  // The list follows the new column order and includes z, although no object is placed for it.
  EXPECT_EQ(Describe("recordpane.objects"), "z\ta");
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// Whether a host transaction is attached decides how names are compared. Without one, "t.n" finds
// column 2 but "T.N" finds nothing; with one, "T.N" finds 2 and "A" finds 1.
TEST_F(TableProperties, UpdateArgumentsFindTheirColumnsWithoutRegardToCaseOnTheHostsTransaction) {
  // The arguments belong to the insert method, so the method is made first, with its type before
  // its name.
  ASSERT_EQ(Modify("recordpane.table.insert.type=sp recordpane.table.insert.method=\"ins\""), "");
  RPTransaction host;
  const struct {
    bool attached;
    std::string_view name;
    int column;
  } cases[] = {
      {false, "t.n", 2}, {false, "T.N", 0}, {false, "A", 0}, {true, "T.N", 2}, {true, "A", 1}, {true, "nosuch", 0},
  };
  for (const auto& c : cases) {
    // The column is looked up while the arguments are being set, so the transaction must be
    // attached or removed before the request.
    instance_->table->hostTransaction = c.attached ? &host : nullptr;
    ASSERT_EQ(Modify("recordpane.table.insert.arguments=((\"p\", COLUMN=(\"" + std::string(c.name) + "\", NEW, IN)))"),
              "")
        << c.name;
    ASSERT_EQ(instance_->table->insertMethod->arguments.size(), 1U);
    // A name that matches no column does not fail the request; the argument is kept with column 0,
    // which is no defined column.
    EXPECT_EQ(instance_->table->insertMethod->arguments[0].column, c.column) << c.name << " " << c.attached;
  }
  // The host object ends with this test body, while the fixture's table lives a little longer.
  // Clearing the pointer keeps the table from holding one to a destroyed object.
  instance_->table->hostTransaction = nullptr;
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A source given by modify is retrieved by its own driver, also on a table that was defined without one.
TEST(TablePropertiesSource, AModifiedSourceGetsTheDriverOfItsKind) {
  // The process id in the name keeps test processes that run at the same time from sharing a
  // database file. A file left by an earlier run is removed first, since "create table" would fail
  // on it.
  const std::string path = fmt::format("{}/rp-table-source-{}.db", ::testing::TempDir(), getpid());
  std::remove(path.c_str());
  auto transaction = rpOpenHostTransaction(runtime::Utf8ToUtf16(path));
  ASSERT_TRUE(transaction->Db().ExecSql(u"create table t (a varchar(10))"));
  ASSERT_TRUE(transaction->Db().ExecSql(u"insert into t values ('one')"));
  ASSERT_TRUE(transaction->Db().ExecSql(u"insert into t values ('two')"));
  ASSERT_TRUE(rpDbCommitChanges(*transaction));
  auto compiled = testing::Compile("release 11.5;\ntable(column=(type=char(10) name=a dbname=\"t.a\"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // The definition names no source, so there is no driver yet; the modify request below has to
  // make one.
  EXPECT_EQ(instance.table->table->Driver(), nullptr);
  // The retrieve below reads through this transaction, so it is set first.
  rpSetTableTransaction(instance, transaction.get());
  ASSERT_FALSE(instance.presentation->ModifyRequest(u"recordpane.table.select=\"select a from t\"").has_value());
  ASSERT_NE(instance.table->table->Driver(), nullptr);
  EXPECT_EQ(instance.table->table->Driver()->GetKind(), RetrieveDriverKind::Sql);
  // The result is the number of rows, here the two inserted above.
  EXPECT_EQ(rpRetrieveCode(rpTableRetrieve(instance, false, nullptr)), 2);
  ASSERT_FALSE(instance.presentation->ModifyRequest(u"recordpane.table.procedure=\"p\"").has_value());
  // A driver of one kind is replaced when the source changes to another kind. Only the kind is
  // checked; the procedure itself is not run.
  EXPECT_EQ(instance.table->table->Driver()->GetKind(), RetrieveDriverKind::Procedure);
  // The transaction is released before the database file it opened is removed.
  transaction.reset();
  std::remove(path.c_str());
}

// A web-service source answers with its name: namespace, ".", class, a backslash and "t", and the method.
TEST(TablePropertiesSource, AWebServiceSourceAnswersItsName) {
  const struct {
    const char* settings;
    const char* answer;
  } cases[] = {
      {"webservice=(assembly=\"a.dll\" namespace=\"Shop\" classname=\"Stock\" method=\"Items\")", "Shop.Stock\\tItems"},
      {"webservice=(namespace=\"Shop\" method=\"Items\")", "!"},  // no assembly: no name
      {"retrieve=\"select a from t\"", "!"},
  };
  for (const auto& c : cases) {
    auto compiled = testing::Compile("release 11.5;\ntable(column=(type=long name=a dbname=\"t.a\") " +
                                     std::string(c.settings) + ")");
    ASSERT_TRUE(compiled.instance) << compiled.error;
    // The answer is dereferenced directly because a failing property still answers, with "!". The
    // first row gives "Shop" + "." + "Stock", then a backslash and the letter t, then "Items";
    // this is not the tab that separates the names in the columns answer. A table with a select
    // source has no such name.
    EXPECT_EQ(A(*compiled.instance->presentation->DescribeRequest(u"recordpane.table.webservice")), c.answer);
  }
}

TEST(TablePropertiesNames, AColumnWithoutANameIsListedUnderOneMadeForIt) {
  auto compiled = testing::Compile(
      "release 10.5;\ndetail(height=60)\ntable(column=(type=char(10) name=a dbname=\"t.a\") "
      "column=(type=long dbname=\"t.z\"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  const auto answer = instance.presentation->DescribeRequest(u"recordpane.table.columns");
  ASSERT_TRUE(answer);
  // Only the prefix of a made name is fixed, so the full name is read from the record and compared
  // with the answer.
  const std::u16string made = instance.table->columns[2].name;
  ASSERT_TRUE(made.starts_with(u"obj_")) << testing::A(made);
  EXPECT_EQ(*answer, u"a\t" + made);
  // The made name is also known to the expression context, where it leads to column 2.
  EXPECT_EQ(instance.exprContext->FindColumn(made), 2);
  // Asked again, the column keeps the name it was given.
  EXPECT_EQ(instance.presentation->DescribeRequest(u"recordpane.table.columns"), answer);
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A group level keeps compiled expressions that hold column numbers. After a replacement those
// numbers would refer to the old layout, so the expressions must be compiled again by name.
TEST(TablePropertiesGroups, AReplacedDefinitionRecompilesTheGroupExpressionsAgainstItsColumns) {
  auto compiled = testing::Compile(
      "release 10.5;\ndetail(height=60)\ntable(column=(type=char(10) name=a dbname=\"t.a\") "
      "column=(type=long name=n dbname=\"t.n\"))\ngroup(level=1 by=(\"n\", \"a\"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  ASSERT_EQ(instance.groups.size(), 1U);
  // Reads the group afresh on each call, so it can be used before and after the replacement. It
  // gives -1 when the entry has no expression or one that is not compiled, which cannot be
  // mistaken for a column number.
  const auto column = [&](std::size_t k) {
    const AttrRef& by = instance.groups[0]->by[k].expression;
    return by && by->expression ? by->expression->column : -1;
  };
  ASSERT_EQ(column(0), 2);
  // ModifyRequest answers only on failure, so no value means that the table was replaced.
  ASSERT_FALSE(
      instance.presentation->ModifyRequest(u"table(column=(type=long name=n dbname=\"t.n\") column=(type=char(10) "
                                           u"name=b dbname=\"t.b\"))"));
  // "n" moved to column 1; "a" is gone, and so is the expression that named it.
  ASSERT_EQ(instance.groups[0]->by.size(), 1U);
  // The same name n gave 2 before the replacement; a stale expression would still give 2.
  EXPECT_EQ(column(0), 1);
}

}  // namespace
}  // namespace rp
