/*
 * Calls the pane interface of compiled definitions and checks return codes, text lengths and
 * buffer contents. Definition supplies a table with a long column and a char column, Compile turns
 * it into an instance, and its presentation is the pane under test. Tests that need data put rows
 * straight into Primary through AddRows, and others set table fields by hand to reach a state,
 * such as a current entry or a database error. Most texts are read through a pair of calls, one
 * for the length and one that copies into a buffer of a given size. Refusals are negative codes
 * that differ by cause, such as -2 for a column number that does not exist; the last tests check
 * the item and compute functions directly.
 */
#include <gtest/gtest.h>

#include "engine/core/group_record.h"
#include "engine/core/recordpane.h"
#include "engine/data/code_table.h"
#include "engine/data/compute_fields.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/regroup.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;
using testing::U;

// The source lands inside the parentheses of the table, after its two columns. Anything a test
// appends to the result therefore stands after the table, which is how groups and column objects
// are added.
std::string Definition(std::string_view source) {
  return "release 11.5;\ntable(column=(type=long name=Amount dbname=\"a\" validation=\"amount > 0\") "
         "column=(type=char(9) name=b dbname=\"b\") " +
         std::string(source) + ")";
}

TEST(TableApi, ConnectionSettingsOnlyForSqlAndProcedureSources) {
  const std::pair<std::string_view, bool> cases[] = {
      {"retrieve=\"select a, b from t\"", true},
      {"procedure=\"1 execute p\"", true},
      {"", false},
      {"unbound=\"yes\"", false},
      {"webservice=(method=\"m\")", false},
  };
  for (const auto& [source, usable] : cases) {
    auto compiled = Compile(Definition(source));
    ASSERT_TRUE(compiled.instance) << compiled.error;
    RPRecordpane& pane = *compiled.instance->presentation;
    for (int s = 0; s < 8; ++s) {
      // Goes through the settings by number and gives each its own value, "value 0" to "value 7",
      // so two settings that shared a field would be noticed. Each value is 7 units long, the
      // length expected below.
      const auto setting = static_cast<ConnectionSetting>(s);
      const std::u16string value = u"value " + std::u16string(1, static_cast<char16_t>(u'0' + s));
      if (!usable) {
        EXPECT_EQ(pane.SetConnectionSetting(setting, value), -5) << source;
        EXPECT_EQ(pane.GetConnectionSettingLength(setting), -5) << source;
        continue;
      }
      EXPECT_EQ(pane.GetConnectionSettingLength(setting), 0);
      EXPECT_EQ(pane.SetConnectionSetting(setting, value), 0);
      char16_t buffer[16];
      EXPECT_EQ(pane.GetConnectionSetting(setting, buffer, 16), 0);
      EXPECT_EQ(std::u16string(buffer), value);
      EXPECT_EQ(pane.GetConnectionSettingLength(setting), 7);
      // A buffer as long as the text is filled without a terminator; nothing past it is touched.
      char16_t exact[8];
      // The guard unit sits right behind the 7 units the call may write. It must still be there
      // afterwards, which also shows that no terminator was added.
      exact[7] = u'#';
      EXPECT_EQ(pane.GetConnectionSetting(setting, exact, 7), 0);
      EXPECT_EQ(std::u16string(exact, 8), value + u"#");
      EXPECT_EQ(pane.GetConnectionSetting(setting, nullptr, 7), -5);
    }
    if (usable) {
      // Ties two of the numbers to their fields: setting 4 ends up in database and setting 7 in
      // dbParameter, so renumbering the settings fails here.
      EXPECT_EQ(compiled.instance->table->connection.database, u"value 4");
      EXPECT_EQ(compiled.instance->table->connection.dbParameter, u"value 7");
    }
  }
}

TEST(TableApi, CodeTableEntriesAreAsLongAsTheirTexts) {
  // The display text is far longer than the char(9) column, to show that neither the length nor
  // the copy is cut to the column's size.
  const std::string longDisplay(1000, 'd');
  auto compiled =
      Compile("release 11.5;\ntable(column=(type=char(9) name=a dbname=\"a\") column=(type=long name=b dbname=\"b\"))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  auto codes = std::make_shared<RPCodeTable>();
  codes->entries = {{U(longDisplay), u"v", true}, {u"Two", u"2", true}};
  compiled.instance->table->columns[1].codeTable = codes;
  RPRecordpane& pane = *compiled.instance->presentation;
  // Display text, tab and data value are counted without a terminator: 1000 + 1 + 1 = 1002.
  EXPECT_EQ(pane.GetColumnValueLength(1, 1), 1002);
  std::u16string buffer(1100, u'#');
  EXPECT_EQ(pane.GetColumnValue(1, buffer.data(), 1100, 1), 0);
  EXPECT_EQ(std::u16string(buffer.c_str()), U(longDisplay) + u"\tv");
  EXPECT_EQ(pane.GetColumnValue(1, buffer.data(), 1100, 2), 0);
  EXPECT_EQ(std::u16string(buffer.c_str()), u"Two\t2");
  // Entries count from 1, so entries 0 and 3 of a two-entry table give -15. Column 2 exists but
  // has no code table and gives -4, while columns 0 and 3 do not exist and give -2.
  const std::tuple<int, int, int> failures[] = {{1, 3, -15}, {1, 0, -15}, {2, 1, -4}, {3, 1, -2}, {0, 1, -2}};
  for (auto [column, entry, code] : failures) {
    EXPECT_EQ(pane.GetColumnValue(column, buffer.data(), 10, entry), code) << column << " " << entry;
    EXPECT_EQ(pane.GetColumnValueLength(column, entry), code) << column << " " << entry;
  }
  // Starts at a value that is neither answer, so the call has to write it. The return code only
  // tells whether the question was valid; a column without a code table returns 0 and sets this to
  // 0.
  int has = -1;
  EXPECT_EQ(pane.HasCodeTable(1, has), 0);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(pane.HasCodeTable(2, has), 0);
  EXPECT_EQ(has, 0);
  EXPECT_EQ(pane.HasCodeTable(9, has), -2);
  // The presentation style is checked for every call: column 1 still has its code table, yet both
  // calls now refuse.
  compiled.instance->presentationStyle = PresentationStyle::RichText;
  EXPECT_EQ(pane.HasCodeTable(1, has), -5);
  EXPECT_EQ(pane.GetColumnValue(1, buffer.data(), 10, 1), -5);
}

TEST(TableApi, ColumnNumbersAndValidationRules) {
  auto compiled = Compile(Definition("retrieve=\"select a, b from t\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& pane = *compiled.instance->presentation;
  // Names are found whatever their case, and a tab ends the name. An unknown name gives 0, which
  // no column has as its number, while a null name is an error.
  EXPECT_EQ(pane.GetColumnNumber(u"AMOUNT"), 1);
  EXPECT_EQ(pane.GetColumnNumber(u"b\tignored"), 2);
  EXPECT_EQ(pane.GetColumnNumber(u"nothing"), 0);
  EXPECT_EQ(pane.GetColumnNumber(nullptr), -5);

  EXPECT_EQ(pane.GetColumnValidationLength(1), 10);
  char16_t rule[32];
  EXPECT_EQ(pane.GetColumnValidation(1, rule, 32), 0);
  EXPECT_EQ(std::u16string(rule), u"amount > 0");
  EXPECT_EQ(pane.GetColumnValidation(3, rule, 32), -2);
  compiled.instance->state2.Set(State2::NoMessageBoxes);
  // A rule that does not compile is refused with -7 and nothing of it is kept, so the length stays
  // 0. The accepted rule after it is 10 units long.
  EXPECT_EQ(pane.SetColumnValidation(2, u"len(b) > "), -7);
  EXPECT_EQ(pane.GetColumnValidationLength(2), 0);
  EXPECT_EQ(pane.SetColumnValidation(2, u"len(b) > 2"), 0);
  EXPECT_EQ(pane.GetColumnValidationLength(2), 10);
  // An empty text removes the rule of column 1, which came from the definition.
  EXPECT_EQ(pane.SetColumnValidation(1, u""), 0);
  EXPECT_EQ(pane.GetColumnValidationLength(1), 0);
  EXPECT_EQ(pane.SetColumnValidation(0, u"1 = 1"), -2);
}

TEST(TableApi, FindKeepsTheCompiledExpressionForTheSameText) {
  auto compiled = Compile(Definition("retrieve=\"select a, b from t\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  compiled.instance->state2.Set(State2::NoMessageBoxes);
  RPRecordpane& pane = *compiled.instance->presentation;
  RPTableRecord& table = *compiled.instance->table;
  // The table has no rows, so nothing is found, but the expression is compiled and kept all the
  // same.
  EXPECT_EQ(pane.Find(u"amount > 1", 5, 2), 0);
  const RPAttrValue* first = table.findExpression.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pane.Find(u"amount > 1", 1, 1), 0);
  // The same address means the kept expression was used again, even though the start and end rows
  // differ. The next search differs only in case and is compiled anew, so the texts are compared
  // exactly.
  EXPECT_EQ(table.findExpression.get(), first);
  EXPECT_EQ(pane.Find(u"AMOUNT > 1", 1, 1), 0);
  EXPECT_NE(table.findExpression.get(), first);
  EXPECT_EQ(pane.Find(u"amount >", 1, 1), -5);
  EXPECT_EQ(pane.Find(nullptr, 1, 1), -5);
}

TEST(TableApi, CancelAndResetNeedATransaction) {
  auto compiled = Compile(Definition("retrieve=\"select a, b from t\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& pane = *compiled.instance->presentation;
  RPTableRecord& table = *compiled.instance->table;
  // With no transaction set the call returns -3. It does so again with the flag set, but the flag
  // is cleared on the way.
  EXPECT_EQ(pane.DBCancel(), -3);
  table.flags.Set(TableFlag::Retrieving);
  EXPECT_EQ(pane.DBCancel(), -3);
  EXPECT_FALSE(table.flags.Has(TableFlag::Retrieving));          // the running retrieval was ended first
  auto* transaction = reinterpret_cast<RPTransaction*>(&table);  // any non-null work record
  table.hostTransaction = transaction;
  table.activeTransaction = transaction;
  pane.ResetTrans();
  // Both pointers are cleared. The record they hold is really the table, so this works only as
  // long as ResetTrans does not read a transaction through them.
  EXPECT_EQ(table.hostTransaction, nullptr);
  EXPECT_EQ(table.activeTransaction, nullptr);

  table.lastDbErrorCode = 1205;
  table.lastDbErrorText = u"deadlock";
  char16_t text[4];
  // The return value is the error code, not a copy status. The text is cut to the 4 units given
  // and has no terminator, so the string is built from an explicit length.
  EXPECT_EQ(pane.GetDBError(text, 4), 1205);
  EXPECT_EQ(std::u16string(text, 4), u"dead");
  EXPECT_EQ(pane.GetDBErrorLength(), 8);
}

// Rows (amount, b) in the Primary buffer of a compiled definition.
void AddRows(RPInstance& instance, const std::vector<std::pair<std::int32_t, const char16_t*>>& rows) {
  // Makes the buffers itself, so nothing has to prepare them. The row count is the index just past
  // the end: storing the amount there adds the row, and b can then be put into it. A failed ASSERT
  // leaves only this function, and the calling test goes on.
  RPTableRecord& table = *instance.table;
  rpMakeBuffers(table);
  for (const auto& [amount, b] : rows) {
    const std::int32_t row = table.primary->RowCount();
    ASSERT_EQ(table.primary->StoreItemAt(row, 1, amount), ItemAccess::Done);
    table.primary->PutItem(row, 2, TextRef(b));
  }
}

TEST(TableApi, FindSearchesFromStartTowardsEnd) {
  auto compiled = Compile(Definition("retrieve=\"select a, b from t\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  compiled.instance->state2.Set(State2::NoMessageBoxes);
  RPRecordpane& pane = *compiled.instance->presentation;
  AddRows(*compiled.instance, {{1, u"x"}, {5, u"y"}, {5, u"x"}, {2, u"y"}, {5, u"z"}});
  // A start above the end searches backwards, and both ends are included: from 5 down to 2 the
  // first hit is row 5 itself, and from 4 down to 1 it is row 3. Start 9 becomes 5, so the search
  // for y going down finds row 4; start -3 becomes the first row. The result is a 1-based row, or
  // 0 for none.
  const struct {
    const char16_t* expression;
    int start, end, found;
  } cases[] = {
      {u"amount = 5", 1, 5, 2}, {u"amount = 5", 5, 2, 5},  {u"amount = 5", 4, 1, 3},
      {u"amount = 5", 4, 4, 0}, {u"b = 'y'", 9, 1, 4},  // a start beyond the end is the last row
      {u"b = 'y'", 9, 7, 0},                            // both beyond the end
      {u"b = 'q'", 1, 5, 0},    {u"amount > 0", -3, 3, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pane.Find(c.expression, c.start, c.end), c.found) << c.start << " " << c.end;
  }
}

TEST(TableApi, ModifiedRowsSelectionAndTheCurrentItem) {
  auto compiled = Compile(Definition("retrieve=\"select a, b from t\""));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPRecordpane& pane = *instance.presentation;
  AddRows(instance, {{1, u"x"}, {2, u"y"}, {3, u"z"}});
  RPDataBuffer& primary = *instance.table->primary;
  // Buffer rows count from 0 and the pane's rows from 1, so these are rows 2 and 3 below.
  primary.Row(1)->header.status.Set(RowStatus::Modified);
  primary.Row(2)->header.status.Set(RowStatus::Modified);
  // The values are start, buffer and expected row. The search begins after the start row: 0 finds
  // row 2, 2 finds row 3, and 3 finds nothing. Buffer 1 has no modified rows and gives 0, while a
  // negative start or an unknown buffer number is refused.
  const std::tuple<int, int, int> modified[] = {{0, 0, 2}, {2, 0, 3}, {3, 0, 0}, {0, 1, 0}, {-1, 0, -5}, {0, 7, -5}};
  for (auto [start, buffer, row] : modified) EXPECT_EQ(pane.GetNextModifiedRow(start, buffer), row) << start;
  instance.state.Set(State::QueryMode);
  EXPECT_EQ(pane.GetNextModifiedRow(0, 0), -5);
  instance.state.Clear(State::QueryMode);

  const auto selected = [&] {
    std::vector<int> rows;
    for (std::int32_t r = 0; r < primary.RowCount(); ++r)
      if (primary.View(r, 0).flags.Has(RowViewFlag::Selected)) rows.push_back(r + 1);
    return rows;
  };
  EXPECT_EQ(pane.SelectRow(2, true, false), 0);
  EXPECT_TRUE(instance.table->flags.Has(TableFlag::RowSelected));
  // Row 0 addresses all rows at once; the next call takes only row 3 out again.
  EXPECT_EQ(pane.SelectRow(0, true, true), 0);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pane.SelectRow(3, false, false), 0);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
  EXPECT_EQ(pane.SelectRow(4, true, false), -1);
  // In a nested child the same calls are refused, selection with -5 and the current item with -3.
  // The flag is cleared again for the steps that follow.
  instance.state2.Set(State2::NestedChildInstance);
  EXPECT_EQ(pane.SelectRow(1, true, false), -5);
  int row = 0, column = 0;
  EXPECT_EQ(pane.GetCurrentRowCol(row, column), -3);
  EXPECT_EQ(pane.SetCurrentText(u"t"), -3);
  instance.state2.Clear(State2::NestedChildInstance);

  // Without objects in tab order there is no current item.
  EXPECT_EQ(pane.GetCurrentRowCol(row, column), -3);
  RPObjectRecord other;
  // The table receives the address of a local, so its tab order must not own its entries.
  instance.table->tabOrder.push_back(&other);
  instance.table->currentRow = 1;
  EXPECT_EQ(pane.GetCurrentRowCol(row, column), 0);
  // The current row 1 counts from 0 and is reported as row 2. The object in tab order is not a
  // column, so the column is 0.
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(2, 0));
  EXPECT_EQ(pane.GetCurrentTextLength(), -3);
  EXPECT_EQ(pane.SetCurrentText(u"typed"), -3);
  // Text calls also need a current entry, which is why they gave -3 just before. Once there is
  // one, reading gives -6 until a text has been set.
  instance.table->currentEntry = 0;
  char16_t text[8];
  EXPECT_EQ(pane.GetCurrentText(text, 8), -6);
  EXPECT_EQ(pane.SetCurrentText(u"typed"), 0);
  EXPECT_EQ(pane.GetCurrentTextLength(), 5);
  EXPECT_EQ(pane.GetCurrentText(text, 8), 0);
  EXPECT_EQ(std::u16string(text), u"typed");
  instance.presentationStyle = PresentationStyle::Crosstab;
  EXPECT_EQ(pane.SetCurrentText(u"other"), -3);

  pane.SetEventFlags(0x5, 0x80000000u);
  EXPECT_EQ(instance.events.firstMask, 0x5u);
  EXPECT_EQ(instance.events.secondMask, 0x80000000u);
}

TEST(TableApi, GroupChangesAndGroupCalc) {
  auto compiled =
      Compile(Definition("retrieve=\"select a, b from t\"") + "\ngroup(level=1 by=(2)) group(level=2 by=(1))");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  ASSERT_EQ(instance.groups.size(), 2u);
  RPRecordpane& pane = *instance.presentation;
  // Level 1 groups by b and level 2 by amount, so level 1 groups start at rows 1 and 4, and amount
  // changes at row 3. The search includes the start row: level 1 from row 1 gives 1 and from row 2
  // gives 4, level 2 from row 2 gives 3, and from row 5 nothing more begins.
  AddRows(instance, {{1, u"x"}, {1, u"x"}, {2, u"x"}, {2, u"y"}, {2, u"y"}});
  // The rows were put into the buffer directly, so the groups have to be calculated before changes
  // can be looked up.
  EXPECT_EQ(pane.GroupCalc(), 0);
  const std::tuple<int, int, int> cases[] = {
      {1, 1, 1}, {2, 1, 4}, {2, 2, 3}, {0, 2, 1}, {4, 0, 4}, {5, 2, 0}, {9, 1, 0},
  };
  for (auto [row, level, found] : cases) EXPECT_EQ(pane.FindGroupChange(row, level), found) << row << " " << level;
  instance.presentationStyle = PresentationStyle::RichText;
  EXPECT_EQ(pane.GroupCalc(), -5);
}

TEST(TableApi, ColumnFormatsAndEditSettingsComeFromTheColumnObject) {
  auto compiled = Compile(Definition("retrieve=\"select a, b from t\"") +
                          "\ncolumn(band=detail id=1 x=\"1\" y=\"2\" height=\"3\" width=\"4\" name=amount "
                          "format=\"#,##0.00\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPRecordpane& pane = *compiled.instance->presentation;
  // The format "#,##0.00" has 8 units and comes from the column object with id 1. A null buffer or
  // a size of 0 is refused even though the format exists.
  EXPECT_EQ(pane.GetColumnFormatLength(1), 8);
  char16_t format[16];
  EXPECT_EQ(pane.GetColumnFormat(1, format, 16), 0);
  EXPECT_EQ(std::u16string(format), u"#,##0.00");
  EXPECT_EQ(pane.GetColumnFormat(1, format, 0), -5);
  EXPECT_EQ(pane.GetColumnFormat(1, nullptr, 16), -5);
  EXPECT_EQ(pane.GetColumnEditStyleCode(1), 1);  // the plain edit style
  // Column 2 has no column object; column 3 does not exist.
  const std::pair<int, int> codes[] = {{2, -4}, {3, -2}, {0, -2}};
  for (auto [column, code] : codes) {
    EXPECT_EQ(pane.GetColumnFormat(column, format, 16), code) << column;
    EXPECT_EQ(pane.GetColumnFormatLength(column), code) << column;
    EXPECT_EQ(pane.GetColumnEditStyleCode(column), code) << column;
  }
}

TEST(TableApi, ComputedFieldsAnswerThroughTheIdTheHostAskedFor) {
  auto compiled = Compile(
      "release 11.5;\ntable(column=(type=long name=amount dbname=\"a\") column=(type=char(9) name=b "
      "dbname=\"b\") retrieve=\"select a, b from t\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"3\" width=\"4\" name=twice "
      "expression=\"amount * 2\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"3\" width=\"4\" name=label "
      "expression=\"b + '!'\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPRecordpane& pane = *instance.presentation;
  AddRows(instance, {{4, u"x"}});
  RPTableRecord& table = *instance.table;
  // Makes b null in the only row, so label evaluates to null while twice is still 4 * 2.
  instance.table->primary->FreeItem(0, 2);
  EXPECT_EQ(rpItemType(table, 1002), 1);  // ids answer from the compile on, in the order of making
  const int label = pane.GetColumnNumber(u"LABEL");
  const int twice = pane.GetColumnNumber(u"twice");
  ASSERT_GE(twice, 1001);
  ASSERT_GE(label, 1001);
  EXPECT_NE(twice, label);
  EXPECT_EQ(rpItemType(table, twice), 2);
  EXPECT_EQ(rpItemType(table, label), 1);
  std::u16string text;
  EXPECT_EQ(rpItemString(table, 1, twice, 0, false, text), 0);
  EXPECT_EQ(text, u"8");
  EXPECT_EQ(rpItemLength(table, 1, twice, 0, false), 1);
  bool isNull = false;
  EXPECT_EQ(rpItemIsNull(table, 1, label, 0, false, isNull), 0);
  EXPECT_TRUE(isNull);  // null + '!' is null
  EXPECT_EQ(rpItemIsNull(table, 1, twice, 0, false, isNull), 0);
  EXPECT_FALSE(isNull);
  RPItemValue value;
  // The fourth argument is the type asked for, in the codes rpItemType returns: 2 for a number, 1
  // for text. A long column can be read as a number and gives 4.0, but text cannot and gives -4.
  EXPECT_EQ(rpGetItemValue(table, 1, twice, 2, 0, false, value), 0);
  EXPECT_EQ(std::get<double>(value), 8.0);
  EXPECT_EQ(rpGetItemValue(table, 1, twice, 3, 0, false, value), -4);  // a number is no date
  EXPECT_EQ(rpGetItemValue(table, 1, label, 2, 0, false, value), -4);
  EXPECT_EQ(rpGetItemValue(table, 1, 1, 2, 0, false, value), 0);  // a table column
  EXPECT_EQ(std::get<double>(value), 4.0);
  EXPECT_EQ(rpGetItemValue(table, 1, 2, 2, 0, false, value), -4);
  // Rows count from 1 here, so row 2 of a one-row table gives -1. An id that belongs to no
  // computed field gives -2.
  EXPECT_EQ(rpItemString(table, 2, twice, 0, false, text), -1);
  EXPECT_EQ(rpItemString(table, 1, 1999, 0, false, text), -2);
}

TEST(TableApi, ComputeIdFunctionsAnswerForTheCurrentRow) {
  auto compiled = Compile(
      "release 11.5;\ntable(column=(type=long name=amount dbname=\"a\") column=(type=char(9) name=b dbname=\"b\") "
      "retrieve=\"select a, b from t\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"3\" width=\"4\" name=twice expression=\"amount * 2\")\n"
      "compute(band=detail x=\"1\" y=\"2\" height=\"3\" width=\"4\" name=label expression=\"b + '!'\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  AddRows(instance, {{4, u"x"}, {5, u"y"}});
  // Two computed fields take ids 1001 and 1002, so 1003 is one too many, and 17 lies below the
  // range of such ids.
  EXPECT_NE(rpComputeObject(instance, 1001), nullptr);
  EXPECT_EQ(rpComputeObject(instance, 1003), nullptr);
  EXPECT_EQ(rpComputeObject(instance, 17), nullptr);
  const std::pair<int, int> types[] = {{1001, 2}, {1002, 1}, {1003, -2}, {1000, -2}};
  for (const auto& [id, type] : types) {
    EXPECT_EQ(rpComputeType(instance, id), type) << id;
  }
  RPItemValue value;
  // The two rows are set apart on purpose: the current row has amount 5 and gives 10, while the
  // evaluation row has amount 4 and would give 8.
  instance.table->currentRow = 1;
  instance.evaluationRow = 0;
  ASSERT_EQ(rpComputeValue(instance, 1001, value), 0);
  EXPECT_EQ(std::get<double>(value), 10.0) << "the current row, not the evaluation row";
  EXPECT_EQ(instance.evaluationRow, 0) << "the evaluation row is put back";
  EXPECT_EQ(rpComputeValue(instance, 1003, value), -2);
  std::u16string text;
  // Rows count from 0 here, unlike in rpItemString, so row 2 is the first one missing. That
  // failure must also clear the text, which still holds "10" from the step before.
  const std::tuple<std::int32_t, int, std::u16string> texts[] = {{0, 0, u"8"}, {1, 0, u"10"}, {2, -1, u""}};
  for (const auto& [row, code, expected] : texts) {
    EXPECT_EQ(rpComputeText(instance, 1001, row, text), code) << row;
    EXPECT_EQ(text, expected) << row;
  }
}

}  // namespace
}  // namespace rp
