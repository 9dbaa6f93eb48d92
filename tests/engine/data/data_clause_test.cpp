/*
 * Compiles small definitions with a data or sparse clause, then checks the stored rows and the
 * text written back from them. RoundTrip ties reading and writing together: it compiles a clause,
 * writes it, compiles the answer and writes that again. One test loads the stored rows into the
 * Primary buffer, from which the answer is then taken.
 */
#include "engine/data/data_syntax_writer.h"

#include <gtest/gtest.h>

#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/stored_rows.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::Compile;
using testing::U;

// Twelve columns, but a row of data has ten values: the blob column and the computed one take
// none.
constexpr std::string_view kEveryType =
    "column=(type=long name=l dbname=\"l\") column=(type=char(20) name=c dbname=\"c\") "
    "column=(type=number name=n dbname=\"n\") column=(type=decimal(2) name=d dbname=\"d\") "
    "column=(type=real name=r dbname=\"r\") column=(type=ulong name=u dbname=\"u\") "
    "column=(type=datetime name=dt dbname=\"dt\") column=(type=date name=da dbname=\"da\") "
    "column=(type=time name=ti dbname=\"ti\") column=(type=timestamp name=ts dbname=\"ts\") "
    "column=(type=blob name=b dbname=\"b\") column=(type=long name=k dbname=\"k\" compute=\"l + 1\")";

// The data clause has to follow the table clause, because its values are read by the table's
// column types.
std::string Definition(std::string_view columns, std::string_view data) {
  return "release 11.5;\ntable(" + std::string(columns) + ")\n" + std::string(data);
}

// The data answer of a definition that must compile.
std::string DataAnswer(RPInstance& instance) {
  RPSyntaxOutput output;
  output.instance = &instance;
  EXPECT_EQ(instance.presentation->DescribeDataSyntax(output), RPAnswer::Done);
  return A(output.text);
}

std::string RoundTrip(std::string_view columns, std::string_view data) {
  auto compiled = Compile(Definition(columns, data));
  // ASSERT_TRUE works only in functions without a result, so the failure is recorded here and the
  // next line leaves by hand.
  EXPECT_TRUE(compiled.instance) << compiled.error << "\n" << data;
  if (!compiled.instance) return {};
  const std::string answer = DataAnswer(*compiled.instance);
  auto again = Compile(Definition(columns, answer));
  EXPECT_TRUE(again.instance) << again.error << "\n" << answer;
  if (again.instance) {
    // The second writing must equal the first, even where the first differs from the input. For
    // example, 123.456 in a decimal(2) column becomes 123.46 and then stays so.
    EXPECT_EQ(DataAnswer(*again.instance), answer);
  }
  return answer;
}

TEST(DataClause, EveryColumnTypeWritesAndReadsBack) {
  // The time goes in with a dot before its microseconds and comes out with a colon, while the
  // timestamp is a quoted text and keeps its dot. Numbers are written with a space in front, and a
  // null is followed by a space instead of a comma.
  EXPECT_EQ(RoundTrip(kEveryType,
                      "data(-12, \"a ~\"q~\" ~~ ? ! \t end\", 1.5, 123.456, 0.1, 4294967295, "
                      "2024-02-29 23:59:58:000007, 1999-12-31, 08:05:09.000120, \"2024-01-02 03:04:05.000006\" "
                      "null null null null null null null null null null)"),
            "data( -12,\"a ~\"q~\" ~~ ? ! \t end\", 1.5, 123.46, 0.1, 4294967295,"
            "2024-02-29 23:59:58:000007,1999-12-31,08:05:09:000120,\"2024-01-02 03:04:05.000006\","
            "null null null null null null null null null null ) ");
}

TEST(DataClause, ValuesFillRowsOverTheDataColumnsWithOptionalCommas) {
  auto compiled =
      Compile(Definition("column=(type=long name=a dbname=\"a\") column=(type=char(5) name=b dbname=\"b\") "
                         "column=(type=number name=c dbname=\"c\")",
                         "data(1 \"x\" null, 2, \"y\" 3.5)"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const auto& rows = compiled.instance->table->storedRows;
  // Six values over three columns make two rows, whether or not commas stand between them.
  ASSERT_EQ(rows.size(), 2u);
  // Slot 0 of a stored row is not a data column, so column 1 is at index 1.
  EXPECT_EQ(std::get<std::int32_t>(rows[0][1]), 1);
  EXPECT_EQ(std::get<TextRef>(rows[0][2]).View(), u"x");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[0][3]));
  EXPECT_EQ(std::get<double>(rows[1][3]), 3.5);
  // The two spaces after null are its own closing space and the leading space of the number 2.
  EXPECT_EQ(DataAnswer(*compiled.instance), "data( 1,\"x\",null  2,\"y\", 3.5,) ");
}

TEST(DataClause, WrongValuesFailTheClauseAndKeepTheRowsRead) {
  const std::string_view columns = "column=(type=long name=a dbname=\"a\") column=(type=char(5) name=b dbname=\"b\")";
  const char* bad[] = {
      "data(1, \"x\", - y)",             // "-" before a word
      "data(\"x\")",                     // a text for a number column
      "data(1, 2)",                      // a number for a text column
      "data(1, \"x\", maybe)",           // a word other than null
      "data(2024-01-01)",                // a date for a number column
      "data(99999999999)",               // beyond 32 bits
      "data(1, \"x\", 2, \"y\", 3.5e)",  // not a number
  };
  for (const char* data : bad) {
    EXPECT_FALSE(Compile(Definition(columns, data)).instance) << data;
  }
  // A value that opens a row and stops halfway leaves the rest of the row null.
  auto compiled = Compile(Definition(columns, "data(-12, \"x\", 7)"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  EXPECT_EQ(std::get<std::int32_t>(compiled.instance->table->storedRows[0][1]), -12);
  // Three values over two columns make a second row, which the 7 opens.
  EXPECT_EQ(compiled.instance->table->storedRows.size(), 2u);
}

TEST(DataClause, HostileValuesFailCleanly) {
  // Each clause breaks a limit of its type or of the syntax: 1e999 is beyond a double, 2147483648
  // is one above the largest signed 32-bit number, and the decimal has 42 digits. The last three
  // are a text without its closing quote, a minus without a number and a control character between
  // values.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"column=(type=number name=a dbname=\"a\")", "data(1e999)"},
      {"column=(type=ulong name=a dbname=\"a\")", "data(-1)"},
      {"column=(type=long name=a dbname=\"a\")", "data(2147483648)"},
      {"column=(type=decimal(2) name=a dbname=\"a\")", "data(123456789012345678901234567890123456789012)"},
      {"column=(type=time name=a dbname=\"a\")", "data(25:00:00)"},
      {"column=(type=char(5) name=a dbname=\"a\")", "data(\"open)"},
      {"column=(type=char(5) name=a dbname=\"a\")", "data(\"a\", -)"},
      {"column=(type=char(5) name=a dbname=\"a\")", "data(\"a\" \x01)"},
  };
  for (const auto& [column, data] : cases) {
    EXPECT_FALSE(Compile(Definition(column, data)).instance) << data;
  }
  // Many rows, with escapes and bytes above ASCII in the texts.
  std::string many = "data(";
  // In the clause, ~~ is a tilde and ~" a quote, and the backslash is an ordinary character, so
  // neither the escaped quote nor the backslash ends the text. The numbers run from -2500 to 2499.
  for (int i = 0; i < 5000; ++i) many += std::to_string(i - 2500) + ", \"~~~\"\\ \xF0\x9F\x98\x80\" ";
  many += ")";
  auto compiled =
      Compile(Definition("column=(type=long name=a dbname=\"a\") column=(type=char(9) name=b dbname=\"b\")", many));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  EXPECT_EQ(compiled.instance->table->storedRows.size(), 5000u);
  EXPECT_EQ(std::get<std::int32_t>(compiled.instance->table->storedRows[0][1]), -2500);
}

TEST(DataClause, DateTimeLiteralsGoOnlyToTheirTypes) {
  const std::pair<std::string_view, bool> cases[] = {
      {"column=(type=date name=a dbname=\"a\")", true},
      {"column=(type=datetime name=a dbname=\"a\")", true},
      {"column=(type=time name=a dbname=\"a\")", false},
      {"column=(type=timestamp name=a dbname=\"a\")", false},
  };
  for (auto [column, accepted] : cases) {
    // The cast is needed because the instance pointer converts to bool only explicitly.
    EXPECT_EQ(static_cast<bool>(Compile(Definition(column, "data(2020-01-31)")).instance), accepted) << column;
  }
  // The form of the date is right, but February has no 30th day, so the calendar is checked too.
  EXPECT_FALSE(Compile(Definition("column=(type=date name=a dbname=\"a\")", "data(2020-02-30)")).instance);
  // The comma makes these two values and so two rows, one with only a date and one with only a
  // time. A joined value would be written with a space, as in the test of all types.
  EXPECT_EQ(RoundTrip("column=(type=datetime name=a dbname=\"a\")", "data(2020-01-31, 10:11:12)"),
            "data(2020-01-31,10:11:12:000000,) ");
}

TEST(DataClause, TablesWithoutDataColumnsReadNothing) {
  auto compiled = Compile(Definition(
      "column=(type=blob name=b dbname=\"b\") column=(type=long name=k dbname=\"k\" compute=\"1\")", "data()"));
  // Neither column takes data, so a row would have no values. The empty clause compiles and is
  // written back empty.
  ASSERT_TRUE(compiled.instance) << compiled.error;
  EXPECT_TRUE(compiled.instance->table->storedRows.empty());
  EXPECT_EQ(DataAnswer(*compiled.instance), "data() ");
}

TEST(DataClause, ExtremeNumbersWriteInAFormThatReadsBack) {
  // The values alternate between the double and the real column. 3.4e38 is just below the largest
  // float and 1e-40 is under the smallest normal one. The 30-digit integer comes back as the
  // shortest text that gives the same double.
  EXPECT_EQ(RoundTrip("column=(type=number name=a dbname=\"a\") column=(type=real name=b dbname=\"b\")",
                      "data(1e300, 3.4e38, -2.5e-300, 1e-40, 123456789012345678901234567890, 0)"),
            "data( 1e+300, 3.4e+38, -2.5e-300, 1e-40, 1.2345678901234568e+29, 0,) ");
}

TEST(DataClause, StoredRowsLoadIntoThePrimaryBuffer) {
  auto compiled =
      Compile(Definition("column=(type=long name=a dbname=\"a\") column=(type=char(5) name=b dbname=\"b\") "
                         "column=(type=long name=k dbname=\"k\" compute=\"a\")",
                         "data(1, \"x\", 2, null)"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPTableRecord& table = *compiled.instance->table;
  // The buffer is tied to its instance and table before the rows are loaded into it.
  table.primary->Attach(compiled.instance.get(), &table);
  ASSERT_EQ(rpLoadStoredRows(table), 2);
  ASSERT_EQ(table.primary->RowCount(), 2);
  RPItemValue value;
  // Buffer rows count from 0 but columns from 1, so this is the text of the first row.
  ASSERT_EQ(table.primary->GetItem(0, 2, value), ItemAccess::Done);
  EXPECT_EQ(std::get<TextRef>(value).View(), u"x");
  ASSERT_EQ(table.primary->GetItem(1, 2, value), ItemAccess::Done);
  EXPECT_TRUE(IsNullItem(value));
  // The answer now comes from the Primary buffer.
  table.storedRows.clear();
  // Row 1 held null here, so the "y" in the answer can come only from the buffer. The computed
  // column k is left out of the answer.
  ASSERT_EQ(table.primary->PutItem(1, 2, RPItemValue(TextRef(u"y"))), ItemAccess::Done);
  EXPECT_EQ(DataAnswer(*compiled.instance), "data( 1,\"x\", 2,\"y\",) ");
}

TEST(DataClause, NeedsATableFirst) {
  EXPECT_FALSE(Compile("release 11.5;\ndata(1)\ntable(column=(type=long name=a dbname=\"a\"))").instance);
}

TEST(SparseClause, KeepsTheLastNamesAndNeedsOne) {
  const std::string_view column = "column=(type=long name=a dbname=\"a\")";
  // The second names value replaces the first, and its ~" is read as a plain quote. Writing puts
  // the tilde back.
  auto compiled = Compile(Definition(column, "sparse(names=\"a\" names=\"1\tb~\"\")"));
  ASSERT_TRUE(compiled.instance) << compiled.error;
  EXPECT_EQ(compiled.instance->sparseNames, u"1\tb\"");
  EXPECT_NE(testing::Write(*compiled.instance).find("sparse(names=\"1\tb~\"\")"), std::string::npos);
  // The failing forms are no names at all, another keyword, a missing equals sign and a value
  // without quotes.
  for (const char* bad : {"sparse()", "sparse(other=\"a\")", "sparse(names \"a\")", "sparse(names=a)"}) {
    EXPECT_FALSE(Compile(Definition(column, bad)).instance) << bad;
  }
  // Unlike sparse, this clause may be empty.
  EXPECT_TRUE(Compile(Definition(column, "combine()")).instance);
}

}  // namespace
}  // namespace rp
