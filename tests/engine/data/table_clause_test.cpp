/*
 * Compiles small table( definitions and checks the record that results, the text written back from
 * it, and the error when a definition is refused. WithTable wraps a clause body into a full
 * source; TableClause goes further and compiles, writes and compiles again, so tests that use it
 * also prove that the written text is stable. Later tests change a compiled instance directly:
 * they mark a column slot as free, add columns with rpAddTableColumn or attach a code table, then
 * look at the table record and at Write. Slot 0 of the column array is not a defined column, so
 * the first column of a definition is columns[1].
 */
#include "engine/data/table_clause.h"

#include <gtest/gtest.h>

#include "engine/core/compile_context.h"
#include "engine/core/syntax_output.h"
#include "engine/data/code_table.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/table.h"
#include "engine/expr/expr_context.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;
using testing::Write;

// The body goes in verbatim and only the outer parentheses are added. A body with one ")" too few
// therefore takes the closing one for itself and leaves the clause open, which the refusal test
// uses. Further clauses, such as group(...), can be appended to the result.
std::string WithTable(std::string_view body) {
  return "release 11.5;\ntable(" + std::string(body) + ")";
}

// The written "table(" clause of a definition that must compile, after checking that it compiles back the same.
std::string TableClause(std::string_view body) {
  // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded here
  // and an empty string returned. The caller's own check then fails as well, but nothing
  // dereferences a null instance.
  auto compiled = Compile(WithTable(body));
  EXPECT_TRUE(compiled.instance) << compiled.error << "\n" << body;
  if (!compiled.instance) {
    return {};
  }
  const std::string written = Write(*compiled.instance);
  auto again = Compile(written);
  // Writing must be a fixed point: the written text compiles, and writing that second instance
  // gives the same bytes. Defaults and spacing may differ from the body passed in, but not between
  // the two written texts.
  EXPECT_TRUE(again.instance) << again.error << "\n" << written;
  if (again.instance) {
    EXPECT_EQ(Write(*again.instance), written);
  }
  // The clause ends at the first line that holds only ")". Column lines also end in ")" but have
  // text before it, so they do not match. The 5 is the length of the searched text, CR LF ) CR LF,
  // which is kept in the result.
  const auto start = written.find("table(");
  return written.substr(start, written.find("\r\n)\r\n", start) + 5 - start);
}

// Settings are given in one order and come back in the writer's own: arguments go last, DISK
// becomes lower case, and the defaults updatewhere=0 and updatekeyinplace=no are spelled out. Only
// "x" is declared, so the compile also proves that :y inside quotes and :z inside a comment are
// not taken as references; an undeclared one is refused.
TEST(TableClause, RetrieveWithPlaceholdersWritesBackAfterTheSettings) {
  const std::string clause = TableClause(
      "column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t where a = :x and b = ':y' /* :z */\" "
      "arguments=((\"x\", string)) update=\"t\" data.storage=DISK");
  EXPECT_EQ(clause,
            "table(column=(type=char(10) updatewhereclause=yes name=a dbname=\"t.a\"  )\r\n"
            " retrieve=\"select a from t where a = :x and b = ':y' /* :z */\"\r\n"
            "  update=\"t\" updatewhere=0 updatekeyinplace=no\r\n"
            "  data.storage=disk\r\n"
            "  arguments=((\"x\", string))\r\n"
            ")\r\n");
  auto compiled = Compile(WithTable(
      "column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select :x, :X from t\" arguments=((\"x\", string))"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPTableRecord& table = *compiled.instance->table;
  // Each reference is replaced by the single character \x01, and its written name goes to
  // placeholders in the same order. The name keeps its colon and its case, so the second entry is
  // ":X" although the declared argument is "x".
  EXPECT_EQ(table.retrieveStatement, u"select \x01, \x01 from t");
  ASSERT_EQ(table.placeholders.size(), 2u);
  EXPECT_EQ(table.placeholders[1].name, u":X");
  EXPECT_EQ(table.sourceKind, SourceKind::Sql);
  // A cast is no reference, also right after one.
  auto cast = Compile(WithTable(
      "column=(type=long name=a dbname=\"a\") retrieve=\"select 41::int + :x::int as a\" arguments=((\"x\", number))"));
  ASSERT_TRUE(cast.instance) << cast.error;
  // Of the three colon groups only ":x" is a reference. "41::int" stays whole, and in ":x::int"
  // the name ends at the double colon, which leaves "\x01::int".
  EXPECT_EQ(cast.instance->table->retrieveStatement, u"select 41::int + \x01::int as a");
  ASSERT_EQ(cast.instance->table->placeholders.size(), 1u);
  EXPECT_EQ(cast.instance->table->placeholders[0].name, u":x");
}

// Every body must be refused as a whole: no instance comes back, even where the column itself is
// good and only a later setting is wrong.
TEST(TableClause, RefusesBadDefinitions) {
  // A column that is valid by itself, so that the refusal comes from the setting appended to it.
  const char* kColumn = "column=(type=long name=a dbname=\"a\") ";
  const std::string bad[] = {
      "column=(type=char name=a dbname=\"a\")",
      "column=(type=decimal name=a dbname=\"a\")",
      "column=(type=long name=a)",
      "column=(type=text name=a dbname=\"a\")",
      "column=(type=long name=a dbname=\"a\" colour=1)",
      "column=(type=long name=a dbname=\"a\"",
      std::string(kColumn) + "data.storage=tape",
      std::string(kColumn) + "insert.method.type=ws",
      std::string(kColumn) + "retrieve=\"select :nobody\"",
      std::string(kColumn) + "retrieve=\"select :x\" arguments=((\"x\", text))",
      std::string(kColumn) + "crosstabdata(-1)=\"x\"",
      std::string(kColumn) + "crosstabdata(70000)=\"x\"",
      std::string(kColumn) + "updatewhere=3",
      std::string(kColumn) + "select=\"x\"",
      std::string(kColumn) + "workcolumn=(type=long name=w dbname=\"w\")",
      std::string(kColumn) + "insert.method.arguments=((\"p\", COLUMN=(\"a\", LATEST, IN)))",
  };
  for (const std::string& body : bad) {
    auto compiled = Compile(WithTable(body));
    EXPECT_FALSE(compiled.instance) << body;
    // Only the end of the message is fixed; what comes before it may differ from body to body. A
    // refusal with another kind of error fails here.
    EXPECT_TRUE(compiled.error.ends_with(": incorrect syntax.")) << body << ": " << compiled.error;
  }
}

// A column needs a database name unless it is computed; one given as an empty text counts, and is written back.
TEST(TableClause, AnEmptyDatabaseNameIsOneAndIsWrittenBack) {
  // The second compile inside TableClause matters too. Were the empty dbname dropped on writing,
  // the written column would have no database name at all and be refused, as "column=(type=long
  // name=a)" is above.
  const std::string clause = TableClause("column=(type=long name=a dbname=\"\")");
  EXPECT_NE(clause.find("name=a dbname=\"\""), std::string::npos) << clause;
}

TEST(TableClause, AThousandColumnsAndNoMore) {
  auto columns = [](int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
      // The columns have no name and share one database name; neither stops the compile, so the
      // count is the only thing that can refuse the larger body.
      body += "column=(type=long dbname=\"c\") ";
    }
    return body;
  };
  auto thousand = Compile(WithTable(columns(1000)));
  ASSERT_TRUE(thousand.instance) << thousand.error;
  // ColumnCount includes slot 0, so 1000 defined columns give 1001.
  EXPECT_EQ(thousand.instance->table->ColumnCount(), 1001);
  EXPECT_FALSE(Compile(WithTable(columns(1001))).instance);
}

// In the definition text ~" stands for a quote and does not end the string. This covers names,
// database names, statements, argument notes, web service settings and update arguments.
// TableClause already checks that the whole text is stable; the pieces below check how each escape
// is written.
TEST(TableClause, QuotesInNamesAndTextsAreEscapedAndRoundTrip) {
  const std::string clause = TableClause(
      "column=(type=long name=\"Say ~\"hi~\"\" dbname=\"t.~\"q~\"\" initial=\"~~0\" values=\"a/b\") "
      "column=(type=long name=plain dbname=\"p\") "
      "procedure=\"exec p :arg ~\"x~\"\" arguments=((\"arg\", number, \"note ~\"n~\"\")) "
      "update=\"t~\"x\" language=\"q~\\l\" "
      "update.method.type=WS update.webservice=(wsdl=\"http://h/~\"w\" assembly=\"a~\"s\" method=\"m\") "
      "update.method.arguments=((\"p~\"1\", COLUMN=(\"a~\"b\", ORIG, INOUT)), (\"p2\", COMPUTE=(\"c~\"d\")), "
      "(\"p3\", EXPRESSION=(\"if(a = ~\"?~\", '~~', '!')\")), (\"p4\", UNUSED))");
  // Some pieces also show what the writer normalizes: wsdl becomes WSDL, and resultsetparm=-1
  // appears although the definition did not give it. Searching piece by piece keeps the test free
  // of the order and spacing between settings.
  for (const char* piece :
       {"name=\"Say ~\"hi~\"\" dbname=\"t.~\"q~\"\" ", "name=plain dbname=\"p\"", "initial=\"~~0\"",
        " procedure=\"exec p :arg ~\"x~\"\"", "(\"arg\", number,\"note ~\"n~\"\")", " update=\"t~\"x\" ",
        " language=\"q~\\l\"", " WSDL=\"http://h/~\"w\" assembly=\"a~\"s\"", " resultsetparm=-1)",
        "( \"p~\"1\", COLUMN=(\"a~\"b\", ORIG, INOUT))", "( \"p2\", COMPUTE=(\"c~\"d\"))",
        "( \"p3\", EXPRESSION=(\"if(a = ~\"?~\", '~~', '!')\"))", "( \"p4\", UNUSED) )"}) {
    EXPECT_NE(clause.find(piece), std::string::npos) << piece << "\n" << clause;
  }
  auto compiled = Compile(WithTable(
      "column=(type=long name=\"Say ~\"hi~\"\" dbname=\"t.~\"q~\"\") "
      "update.method.type=SP update.method=\"u\" update.method.arguments=((\"p\", COLUMN=(\"t.~\"q~\"\", NEW, OUT)))"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPTableRecord& table = *compiled.instance->table;
  // In the record the escapes are resolved: the name holds plain quotes, and they are put back
  // only on writing.
  EXPECT_EQ(table.columns[1].name, u"Say \"hi\"");
  ASSERT_TRUE(table.updateMethod);
  EXPECT_EQ(table.updateMethod->type, UpdateMethodType::Procedure);
  // The argument names its column by database name, t."q", not by the column name. Both sides are
  // compared with their escapes resolved, which gives column 1.
  EXPECT_EQ(table.updateMethod->arguments.front().column, 1);
}

TEST(TableClause, SettingsFlagsAndSources) {
  auto compiled =
      Compile(WithTable("column=(type=long key=yes name=k dbname=\"k\") column=(type=blob name=b dbname=\"b\") "
                        "crosstabdata(2)=\"two\" crosstabdata=\"zero\" insert.method.type=sp delete.method=\"ignored\" "
                        "webservice=(classname=\"c\" resultsetparm=3) unbound=\"x\" updatekeyinplace=yes"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPTableRecord& table = *compiled.instance->table;
  // An entry without an index is entry 0. Giving index 2 makes the list three long, and the gap at
  // 1 is filled with an empty text.
  EXPECT_EQ(table.crosstabData, (std::vector<std::u16string>{u"zero", u"", u"two"}));
  ASSERT_TRUE(table.insertMethod);
  EXPECT_EQ(table.insertMethod->type, UpdateMethodType::Procedure);
  // A delete.method without a delete.method.type is accepted but makes no method record, whereas
  // insert.method.type alone is enough to make one.
  EXPECT_FALSE(table.deleteMethod);
  EXPECT_EQ(table.sourceKind, SourceKind::Unbound);
  EXPECT_TRUE(table.flags.Has(TableFlag::UpdateKeyInPlace));
  EXPECT_EQ(table.keyColumns, (std::vector<std::int16_t>{1}));
  EXPECT_EQ(table.blobColumns, 1);
  // The expression context counts defined columns only, so it has 2 here, without the slot 0 that
  // ColumnCount includes.
  EXPECT_EQ(compiled.instance->exprContext->columnCount, 2);

  EXPECT_NE(TableClause("column=(type=long name=a dbname=\"a\") webservice=(method=\"m\")")
                .find(" webservice=( method=\"m\" resultsetparm=-1)\r\n"),
            std::string::npos);
}

TEST(TableClause, AddedColumnsReuseADroppedSlotAndRefuseDuplicates) {
  auto compiled = Compile(WithTable("column=(type=long name=a dbname=\"a\") column=(type=long name=b dbname=\"b\")"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  // Frees the slot of column a. The flag marks the slot and freeColumnSlots counts such slots, so
  // the two are changed together, and the expression context is rebuilt after them to match the
  // table.
  instance.table->columns[1].flagsB.Set(ColumnFlagB::FreeSlot);
  instance.table->freeColumnSlots = 1;
  rpBuildExprContext(instance);

  // Takes just the parenthesized part of a column definition and returns the code of
  // rpAddTableColumn, 0 for added and 1 for refused. Each call has its own tokenizer and context,
  // so a refused text leaves no unread input for the next call.
  auto add = [&](std::string_view text) {
    runtime::Tokenizer lexer(U(text));
    RPCompileContext context;
    context.tokenizer = &lexer;
    context.instance = &instance;
    return rpAddTableColumn(context);
  };
  // Column b is still in use, so its name is refused even though a slot is free and the database
  // name is new. The count of 3 after the next add shows that nothing was left behind.
  EXPECT_EQ(add("(type=long name=b dbname=\"b2\")"), 1);
  EXPECT_EQ(add("(type=char(5) name=c dbname=\"c\")"), 0);
  EXPECT_EQ(instance.table->ColumnCount(), 3);
  EXPECT_EQ(instance.table->columns[1].name, u"c");
  EXPECT_EQ(instance.table->freeColumnSlots, 0);
  EXPECT_EQ(add("(type=long name=d dbname=\"d\" validation=\"d > b\" validationmsg=\"'over ' + string(b)\")"), 0);
  EXPECT_EQ(instance.table->ColumnCount(), 4);
  EXPECT_EQ(add("(name=e)"), 1);
  // The added column's rules are compiled against the table; one that names no column stays a placeholder.
  const RPColumnDef& d = instance.table->columns[3];
  ASSERT_TRUE(d.validation && d.validationMessage);
  EXPECT_FALSE(d.validation->flags.Has(ExprNodeFlag::LiteralPlaceholder));
  EXPECT_EQ(d.validation->opcode, 34);
  EXPECT_TRUE(d.validation->expression);
  EXPECT_EQ(d.validationMessage->opcode, 37);
  EXPECT_TRUE(d.validationMessage->expression);
  // A rule that cannot be compiled does not refuse the column: the call returns 0 and the column
  // is added at index 4.
  EXPECT_EQ(add("(type=long name=f dbname=\"f\" validation=\"zz > 0\")"), 0);
  EXPECT_TRUE(instance.table->columns[4].validation->flags.Has(ExprNodeFlag::LiteralPlaceholder));
}

TEST(TableClause, ColumnsAddedWhileRowsExistTakeValuesAndKeepTheOthers) {
  // Column a holds 7 in every row; dropped column b held 9 and its slot is taken again.
  auto compiled = Compile(WithTable("column=(type=long name=a dbname=\"a\") column=(type=long name=b dbname=\"b\")"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPTableRecord& table = *instance.table;
  // The rows must exist before the columns change, since the test is about how existing rows take
  // on a new column layout.
  rpMakeBuffers(table);
  for (RPDataBuffer* buffer :
       {static_cast<RPDataBuffer*>(table.primary.get()), static_cast<RPDataBuffer*>(table.filter.get())}) {
    for (int r = 0; r < 2; ++r) {
      const std::int32_t row = buffer->AppendNewRow();
      ASSERT_EQ(buffer->StoreItemAt(row, 1, std::int32_t{7}), ItemAccess::Done);
      ASSERT_EQ(buffer->StoreItemAt(row, 2, std::int32_t{9}), ItemAccess::Done);
    }
  }
  // The slot is freed only after the 9s were stored, so the old values are still in the rows when
  // the slot is taken again.
  table.columns[2].flagsB.Set(ColumnFlagB::FreeSlot);
  table.freeColumnSlots = 1;
  rpBuildExprContext(instance);
  auto add = [&](std::string_view text) {
    runtime::Tokenizer lexer(U(text));
    RPCompileContext context;
    context.tokenizer = &lexer;
    context.instance = &instance;
    return rpAddTableColumn(context);
  };
  ASSERT_EQ(add("(type=long name=c dbname=\"c\")"), 0);     // into b's slot
  ASSERT_EQ(add("(type=char(5) name=d dbname=\"d\")"), 0);  // a new column
  for (RPDataBuffer* buffer :
       {static_cast<RPDataBuffer*>(table.primary.get()), static_cast<RPDataBuffer*>(table.filter.get())}) {
    for (int r = 0; r < 2; ++r) {
      RPItemValue value;
      ASSERT_EQ(buffer->GetItem(r, 1, value), ItemAccess::Done);
      EXPECT_EQ(std::get<std::int32_t>(value), 7);
      ASSERT_EQ(buffer->GetItem(r, 2, value), ItemAccess::Done);
      EXPECT_TRUE(IsNullItem(value)) << "the dropped column's value is not the new one's";
      // The rows were made when the table had two columns. Storing into column 3 and reading it
      // back shows that they were extended for it.
      EXPECT_EQ(buffer->StoreItemAt(r, 3, TextRef(u"new")), ItemAccess::Done);
      ASSERT_EQ(buffer->GetItem(r, 3, value), ItemAccess::Done);
      EXPECT_EQ(std::get<TextRef>(value).View(), u"new");
    }
  }
}

TEST(TableClause, DroppedColumnsAreSkippedAndTheRestRenumbered) {
  auto compiled =
      Compile(WithTable("column=(type=long name=a dbname=\"a\") column=(type=long name=b dbname=\"b\") "
                        "column=(type=long name=c dbname=\"c\")"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPTableRecord& table = *compiled.instance->table;
  // Only the flag is set here, which is enough for the writer to leave the column out.
  table.columns[2].flagsB.Set(ColumnFlagB::FreeSlot);
  const std::string written = Write(*compiled.instance);
  EXPECT_EQ(written.find("name=b"), std::string::npos);
  // Write renumbers the columns in the record itself. The array keeps its positions, but the
  // numbers become a = 1, b = 0 for the dropped one, and c = 2.
  EXPECT_EQ(table.columns[1].number, 1);
  EXPECT_EQ(table.columns[2].number, 0);
  EXPECT_EQ(table.columns[3].number, 2);
}

// The numbers in by=(3, 2) count the columns as defined: a, twice, b. The computed column then
// leaves the array, so 3 becomes b at its new index 2, and 2 becomes the expression "a * 2". The
// key list must follow the same shift.
TEST(TableClause, ComputedColumnsLeaveTheColumnArrayAndTheRestFollow) {
  auto compiled = Compile(WithTable("column=(type=long name=a dbname=\"a\") column=(compute=\"a * 2\" name=twice) "
                                    "column=(type=long key=yes name=b dbname=\"b\")") +
                          "\ngroup(level=1 by=(3, 2))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const RPTableRecord& table = *compiled.instance->table;
  ASSERT_EQ(table.ColumnCount(), 3);
  EXPECT_EQ(table.columns[2].name, u"b");
  EXPECT_EQ(table.columns[2].number, 2);
  EXPECT_EQ(table.keyColumns, (std::vector<std::int16_t>{2}));
  EXPECT_EQ(table.computedColumns, 0);
  const auto& by = compiled.instance->groups.front()->by;
  ASSERT_EQ(by.size(), 2u);
  EXPECT_EQ(by[0].column, 2);
  ASSERT_TRUE(by[1].expression);
  EXPECT_EQ(by[1].expression->source, u"a * 2");
  // Written groups use the name or the expression text instead of a number, so they do not depend
  // on how the columns were counted.
  EXPECT_NE(Write(*compiled.instance).find("by=(\"b\" \"a * 2\"  )"), std::string::npos);
}

TEST(TableClause, CodeTablesAreWrittenWithSlashesDoubled) {
  auto compiled = Compile(WithTable("column=(type=long name=a dbname=\"a\" values=\"x\")"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPSyntaxOutput output;
  output.instance = compiled.instance.get();
  // The text "x" in the definition gives no code table text for column 1, so the entries are set
  // by hand below.
  EXPECT_FALSE(rpSyntaxWriteCodeTable(output, 1));
  auto codes = std::make_shared<RPCodeTable>();
  codes->entries.push_back({u"a/b", u"", false});
  compiled.instance->table->columns[1].codeTable = codes;
  // Each entry is written as two texts with a tab between them and a slash at the end, so a slash
  // inside a text must be doubled. This entry has an empty second text and its last field false,
  // and its first text is written in both places.
  EXPECT_EQ(A(rpSyntaxWriteCodeTable(output, 1).value_or(u"")), "a//b\ta//b/");
  codes->entries.push_back({u"two", u"2", true});
  EXPECT_EQ(A(rpSyntaxWriteCodeTable(output, 1).value_or(u"")), "a//b\ta//b/two\t2/");
  // A column number past the end of the table gives no value.
  EXPECT_FALSE(rpSyntaxWriteCodeTable(output, 7));
  EXPECT_NE(Write(*compiled.instance).find(" values=\"a//b\ta//b/two\t2/\" "), std::string::npos);
}

}  // namespace
}  // namespace rp
