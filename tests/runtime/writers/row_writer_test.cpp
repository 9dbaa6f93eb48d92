/*
 * Saves small tables in the file formats of the row writers and checks the bytes, the refusals
 * and, where the programs are installed, what other software reads back. A save goes through
 * BeginRowWriter, one DefineColumn per column, one PutValue per cell in row order, and End; the
 * numbers of rows and columns are announced before the first call. The fixture wraps that sequence
 * and keeps the reason of a failure. A rule that runs through the tests is that a failed or
 * abandoned save leaves the earlier file as it was, or no file where there was none.
 */
#include "runtime/writers/row_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"

namespace rp::runtime {
namespace {

// Years are stored from 1900 and months from 0, so 9 February 2004 becomes 104, 1, 9. The time of
// day stays null, and a date-time column then shows the date alone.
DateTime MakeDate(int year, int month, int day) {
  DateTime value;
  value.year = static_cast<std::int16_t>(year - 1900);
  value.month = static_cast<std::uint8_t>(month - 1);
  value.day = static_cast<std::uint8_t>(day);
  return value;
}

// Leaves the date at its default, so the value is a time of day without a date.
DateTime MakeTime(int hour, int minute, int second, std::uint32_t microseconds = 0) {
  DateTime value;
  value.hour = static_cast<std::uint8_t>(hour);
  value.minute = static_cast<std::uint8_t>(minute);
  value.second = static_cast<std::uint8_t>(second);
  value.microseconds = microseconds;
  return value;
}

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  DateTime value = MakeDate(year, month, day);
  const DateTime time = MakeTime(hour, minute, second);
  value.hour = time.hour;
  value.minute = time.minute;
  value.second = time.second;
  return value;
}

// The number of places in the text becomes the scale: "12.50" keeps two places, and the text
// formats write it as 12.50 and not 12.5.
Decimal MakeDecimal(std::u16string_view text) {
  Decimal value;
  shDecFromText(value, text);
  return value;
}

// A text cell holds a view, not a copy, so the characters behind it must outlive the table. A row
// needs exactly one cell per column, because Save passes the cells on in sequence without marking
// where a row ends.
struct Table {
  std::vector<WriterColumn> columns;
  std::vector<std::vector<CellValue>> rows;
};

// Five columns of every kind but datetime, two rows, a null in each kind.
Table Mixed() {
  // The number beside a heading is the width in characters for a text column; dBASE, for one,
  // makes a field of that size. std::monostate is the null cell.
  return {{{u"name", 10, ColumnKind::String},
           {u"qty", 8, ColumnKind::Number},
           {u"price", 2, ColumnKind::Decimal},
           {u"sold", 0, ColumnKind::Date},
           {u"at", 0, ColumnKind::Time}},
          {{std::u16string_view(u"Ann"), 3.0, MakeDecimal(u"12.50"), MakeDate(2004, 2, 9), MakeTime(13, 5, 0)},
           {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}}}};
}

// Base of the save tests. Each test gets a fixture object and a directory of its own, so files of
// the same name in different tests do not meet.
class RowWriters : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = TempDirectory::Create("rowwriters"); }

  // Needs the directory that SetUp makes. The name may contain further directories, which are not
  // created here.
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }

  // Saves `table` in `format`; the result of End, false when Begin, a definition or a value failed.
  bool Save(DataFormat format, const std::string& path, const Table& table, std::uint32_t options = 0,
            TextEncoding encoding = TextEncoding::Utf8) {
    WriterSetup setup;
    setup.fileName = path;
    // The counts come from the table itself, so a save through this helper keeps to what it
    // announced. Tests of wrong counts call the writer directly.
    setup.rowCount = static_cast<std::int64_t>(table.rows.size());
    setup.columnCount = static_cast<int>(table.columns.size());
    setup.options = options;
    setup.encoding = encoding;
    setup.textSink = [this](std::u16string text) {
      clipboard_ = std::move(text);
      return true;
    };
    // A save refused at this point has no writer to ask, so failure_ keeps the value it had
    // before.
    std::unique_ptr<RowWriter> writer = BeginRowWriter(format, std::move(setup));
    if (!writer) {
      return false;
    }
    // Once a call fails, the short circuit skips the remaining definitions and values, so the
    // first failure is the one whose reason is kept.
    bool ok = true;
    for (const WriterColumn& column : table.columns) {
      ok = ok && writer->DefineColumn(column);
    }
    for (const auto& row : table.rows) {
      for (const CellValue& value : row) {
        ok = ok && writer->PutValue(value);
      }
    }
    // End is called even after a failure. Its result is joined with ok, since some errors, such as
    // a file that cannot grow, may show up only here; the reason is read afterwards for the same
    // purpose.
    const bool ended = writer->End();
    failure_ = writer->FailureReason();
    return ok && ended;
  }

  // The target is named "out" for every format, so the format comes from the argument and not from
  // an extension. A failed save is recorded, and the comparison that follows then works on the old
  // bytes or on "<missing>".
  std::string SaveToBytes(DataFormat format, const Table& table, std::uint32_t options = 0,
                          TextEncoding encoding = TextEncoding::Utf8) {
    const std::string path = PathOf("out");
    EXPECT_TRUE(Save(format, path, table, options, encoding));
    return ReadWholeFile(path).value_or("<missing>");
  }

  std::optional<TempDirectory> directory_;
  std::u16string clipboard_;
  // Reason given by the writer of the last Save that got one.
  std::u16string failure_;
};

constexpr std::uint32_t kHeader = static_cast<std::uint32_t>(WriterOption::HeaderRow);

// Element names must be valid XML. "2nd col" may not start with a digit or hold a blank, names
// beginning with "xml" in any case are reserved, and an empty heading takes its position, column3.
// A null becomes an empty element.
TEST_F(RowWriters, XmlNamesItsElementsByTheHeadingsAndKeepsEveryText) {
  const Table table{
      {{u"2nd col", 20, ColumnKind::String},
       {u"XMLish", 8, ColumnKind::Number},
       {u"", 0, ColumnKind::DateTime},
       {u"pr\u00eas", 20, ColumnKind::String}},
      {{std::u16string_view(u"<&>\r\n\u03a9"), 2.5, MakeDateTime(2004, 2, 9, 13, 5, 0), std::monostate{}}}};
  // The omega is not in code page 1252 and becomes a character reference. The carriage return is
  // one too, because an XML parser would otherwise turn the raw pair CR LF into a single LF.
  EXPECT_EQ(SaveToBytes(DataFormat::Xml, table, 0, TextEncoding::Ansi),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<graphdata>\n  <row>\n"
            "    <_2nd_col>&lt;&amp;&gt;&#13;\n&#x3A9;</_2nd_col>\n    <_XMLish>2.5</_XMLish>\n"
            "    <column3>2004-02-09 13:05:00</column3>\n    <pr\xeas/>\n  </row>\n</graphdata>\n");
  // A control character that XML cannot hold refuses the save; the earlier file stays.
  const std::string path = PathOf("kept.xml");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the save begins.
  std::ofstream(path) << "earlier";
  EXPECT_FALSE(Save(DataFormat::Xml, path, {{{u"t", 9, ColumnKind::String}}, {{std::u16string_view(u"a\x01")}}}));
  EXPECT_EQ(ReadWholeFile(path).value_or(""), "earlier");
  EXPECT_NE(Utf16ToUtf8(failure_).find("U+0001"), std::string::npos) << Utf16ToUtf8(failure_);
}

TEST_F(RowWriters, DelimitedTextQuotesOnlyWhatNeedsIt) {
  const Table texts{{{u"a,b", 20, ColumnKind::String}, {u"t", 20, ColumnKind::String}},
                    {{std::u16string_view(u"\"a\"b"), std::u16string_view(u"a\"b")},
                     {std::u16string_view(u"x\ty"), std::u16string_view(u"line\r\nbreak")},
                     {std::u16string_view(u"1,5"), std::monostate{}}}};
  // In CSV a comma, a quote or a line break calls for quotes, and inner quotes are doubled. The
  // tab in the second row is ordinary here, and the null at the end leaves nothing after the
  // comma.
  EXPECT_EQ(SaveToBytes(DataFormat::Csv, texts, kHeader),
            "\"a,b\",t\r\n\"\"\"a\"\"b\",\"a\"\"b\"\r\nx\ty,\"line\r\nbreak\"\r\n\"1,5\",\r\n");
  // With tabs as separators the rule shifts: the tab now needs quotes and the comma does not. A
  // quote inside a"b stays as it is, while the text that begins with a quote is wrapped.
  EXPECT_EQ(SaveToBytes(DataFormat::Text, texts, kHeader),
            "a,b\tt\r\n\"\"\"a\"\"b\"\ta\"b\r\n\"x\ty\"\t\"line\r\nbreak\"\r\n1,5\t\r\n");
  // The null row is four separators, one fewer than the five columns.
  EXPECT_EQ(SaveToBytes(DataFormat::Csv, Mixed(), kHeader),
            "name,qty,price,sold,at\r\nAnn,3,12.50,2004-02-09,13:05:00\r\n,,,,\r\n");
  // Without the header option and without rows the file is empty.
  EXPECT_EQ(SaveToBytes(DataFormat::Text, Table{Mixed().columns, {}}), "");
}

// Fractions of a second lose their trailing zeros, so 120000 microseconds give .12, while 1
// microsecond needs all six places. A plain double is accepted in a decimal column and is written
// as 2.5, not filled up to the column's three places.
TEST_F(RowWriters, DatesTimesAndNumbersHaveOneExactForm) {
  const Table table{{{u"when", 0, ColumnKind::DateTime},
                     {u"t", 0, ColumnKind::Time},
                     {u"n", 8, ColumnKind::Number},
                     {u"d", 3, ColumnKind::Decimal}},
                    {{MakeDateTime(1999, 12, 31, 23, 59, 58), MakeTime(0, 0, 1, 120000), 0.1, 2.5},
                     {MakeDate(2020, 1, 2), MakeTime(1, 2, 3, 1), -1e21, MakeDecimal(u"-0.001")}}};
  EXPECT_EQ(SaveToBytes(DataFormat::Text, table),
            "1999-12-31 23:59:58\t00:00:01.12\t0.1\t2.5\r\n2020-01-02\t01:02:03.000001\t-1e+21\t-0.001\r\n");
}

// The text is e-acute and the euro sign. UTF-8 is written without a byte order mark and takes 2
// and 3 bytes; code page 1252 takes one byte for each.
TEST_F(RowWriters, EncodingsOfTextFiles) {
  const Table table{{{u"t", 5, ColumnKind::String}}, {{std::u16string_view(u"\u00e9\u20ac")}}};
  EXPECT_EQ(SaveToBytes(DataFormat::Csv, table, 0, TextEncoding::Utf8), "\xc3\xa9\xe2\x82\xac\r\n");
  EXPECT_EQ(SaveToBytes(DataFormat::Csv, table, 0, TextEncoding::Ansi), "\xe9\x80\r\n");
  // The length is given because the literal contains zero bytes: 2 for the byte order mark, 4 for
  // the two characters and 4 for CR LF make 10.
  EXPECT_EQ(SaveToBytes(DataFormat::Csv, table, 0, TextEncoding::Utf16LE),
            std::string("\xff\xfe\xe9\x00\xac\x20\r\x00\n\x00", 10));
}

TEST_F(RowWriters, ClipboardGetsTabSeparatedTextWithoutAFile) {
  WriterSetup setup;
  setup.rowCount = 1;
  setup.columnCount = 2;
  std::u16string received;
  // The sink writes to a local variable, which must stay alive until End has run. Each call
  // replaces the text, so the check below also shows that the last call carries the whole table.
  setup.textSink = [&](std::u16string text) {
    received = std::move(text);
    return true;
  };
  auto writer = BeginRowWriter(DataFormat::Clipboard, std::move(setup));
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->DefineColumn({u"a", 3, ColumnKind::String}));
  ASSERT_TRUE(writer->DefineColumn({u"b", 8, ColumnKind::Number}));
  ASSERT_TRUE(writer->PutValue(std::u16string_view(u"x")));
  ASSERT_TRUE(writer->PutValue(4.25));
  EXPECT_TRUE(writer->End());
  EXPECT_EQ(received, u"x\t4.25\r\n");
  EXPECT_FALSE(BeginRowWriter(DataFormat::Clipboard, WriterSetup{})) << "a clipboard save needs its sink";
}

TEST_F(RowWriters, SylkAndDifLayouts) {
  // The B record announces 3 rows and 5 columns, with the heading counted as row 1. Numbers stand
  // bare and dates and times are quoted texts. The null row leaves no C records, yet it is
  // included in Y3.
  EXPECT_EQ(SaveToBytes(DataFormat::Sylk, Mixed(), kHeader),
            "ID;PRECORDPANE;N;E\r\nB;Y3;X5\r\n"
            "C;Y1;X1;K\"name\"\r\nC;Y1;X2;K\"qty\"\r\nC;Y1;X3;K\"price\"\r\nC;Y1;X4;K\"sold\"\r\nC;Y1;X5;K\"at\"\r\n"
            "C;Y2;X1;K\"Ann\"\r\nC;Y2;X2;K3\r\nC;Y2;X3;K12.50\r\nC;Y2;X4;K\"2004-02-09\"\r\nC;Y2;X5;K\"13:05:00\"\r\n"
            "E\r\n");
  const Table quoted{{{u"t", 9, ColumnKind::String}, {u"n", 8, ColumnKind::Number}},
                     {{std::u16string_view(u"a;\"b"), std::monostate{}}}};
  // The semicolon separates the fields of a SYLK record, so one inside a text is doubled; the
  // quote is left single.
  EXPECT_EQ(SaveToBytes(DataFormat::Sylk, quoted), "ID;PRECORDPANE;N;E\r\nB;Y1;X2\r\nC;Y1;X1;K\"a;;\"b\"\r\nE\r\n");
  // DIF does the reverse of SYLK: quotes are doubled and semicolons stay. VECTORS gives the 2
  // columns and TUPLES the 1 row. A null must still take its place in the row and is written as an
  // empty text.
  EXPECT_EQ(
      SaveToBytes(DataFormat::Dif, quoted),
      "TABLE\r\n0,1\r\n\"RECORDPANE\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
      "-1,0\r\nBOT\r\n1,0\r\n\"a;\"\"b\"\r\n1,0\r\n\"\"\r\n-1,0\r\nEOD\r\n");
}

// Reads the records of a Lotus or BIFF2 `bytes`: opcode and body, checked against the lengths.
std::vector<std::pair<int, std::string>> Records(const std::string& bytes) {
  std::vector<std::pair<int, std::string>> records;
  std::size_t at = 0;
  // A record starts with 4 bytes, two for the opcode and two for the length of the body, both with
  // the low byte first.
  while (at + 4 <= bytes.size()) {
    // The cast to unsigned char matters where char is signed: a byte such as 0xFF would otherwise
    // widen to -1 and spoil the combined number.
    const int opcode = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    const std::size_t length = static_cast<unsigned char>(bytes[at + 2]) | static_cast<unsigned char>(bytes[at + 3])
                                                                               << 8;
    // A length that reaches past the end stops the walk and leaves `at` short of the size, so the
    // check after the loop reports it.
    if (at + 4 + length > bytes.size()) {
      break;
    }
    records.emplace_back(opcode, bytes.substr(at + 4, length));
    at += 4 + length;
  }
  EXPECT_EQ(at, bytes.size()) << "trailing bytes";
  return records;
}

TEST_F(RowWriters, LotusWorksheetRecords) {
  const std::string bytes = SaveToBytes(DataFormat::Wk1, Mixed(), kHeader);
  const auto records = Records(bytes);
  // Stops the test before the records are indexed if there are too few of them.
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records.front(), std::make_pair(0x0000, std::string("\x06\x04", 2)));
  // The range of used cells, column before row: from column 0, row 0 to column 4, row 2. The ends
  // are inclusive, so this is 5 columns and 3 rows, the heading among them.
  EXPECT_EQ(records[1], std::make_pair(0x0006, std::string("\0\0\0\0\x04\0\x02\0", 8)));
  EXPECT_EQ(records.back(), std::make_pair(0x0001, std::string()));
  // 5 heading labels and the 5 cells of the first row; the null row has no cells.
  ASSERT_EQ(records.size(), 2u + 10u + 1u);
  // Index 7 follows the 2 opening records and the 5 headings. The body holds column 0 and row 1
  // after its first byte, then an apostrophe, which is the Lotus mark for left-aligned text, the
  // text and a closing zero.
  EXPECT_EQ(records[7], std::make_pair(0x000F, std::string("\xff\0\0\x01\0'Ann\0", 10)));
  double three = 3;
  std::string number("\xff\x01\0\x01\0", 5);
  // Appends the 8 bytes of the double as this machine stores them, so the comparison expects a
  // little-endian host.
  number.append(reinterpret_cast<const char*>(&three), sizeof three);
  EXPECT_EQ(records[8], std::make_pair(0x000E, number));
  // The two Lotus releases differ in the version number of the first record, 0x0406 for Wk1 and
  // 0x0404 for Wks.
  EXPECT_EQ(Records(SaveToBytes(DataFormat::Wks, Mixed())).front().second, std::string("\x04\x04", 2));
}

// Reads an unsigned number of up to 4 bytes, low byte first, by going from the highest byte down.
// The bytes 02 00 give 2. at() throws when the file is too short instead of reading beyond it.
std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

TEST_F(RowWriters, DBaseThreeTableIsConsistent) {
  Table table = Mixed();
  table.columns.push_back({u"name", 4, ColumnKind::String});  // a second "name" becomes NAME_2
  table.columns.push_back({u"a very long heading", 4, ColumnKind::String});
  // Both rows must grow with the two new columns, the null row included, or the cells would no
  // longer line up.
  for (auto& row : table.rows) {
    row.push_back(std::u16string_view(u"\u00e9"));
    row.push_back(std::monostate{});
  }
  const std::string bytes = SaveToBytes(DataFormat::DBase3, table);
  const std::uint32_t fields = 7;
  // One byte for the deletion mark, then the field widths: text as declared, 20 for numbers and
  // decimals, 8 for a date and 15 for a time, 82 in all.
  const std::uint32_t recordLength = 1 + 10 + 20 + 20 + 8 + 15 + 4 + 4;
  // A 32-byte header, 32 bytes per field, a terminator, the records and an end mark: 257 + 2 * 82
  // + 1 = 422 bytes.
  ASSERT_EQ(bytes.size(), 32 + 32 * fields + 1 + 2 * recordLength + 1);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(Le(bytes, 4, 4), 2u);
  EXPECT_EQ(Le(bytes, 8, 2), 32 + 32 * fields + 1);
  EXPECT_EQ(Le(bytes, 10, 2), recordLength);
  // Names are upper case with blanks as underscores. They are cut to 10 characters, because a
  // descriptor has 11 bytes for the name and its closing zero.
  const char* names[] = {"NAME", "QTY", "PRICE", "SOLD", "AT", "NAME_2", "A_VERY_LON"};
  const char types[] = "CNNDCCC";
  for (std::uint32_t f = 0; f < fields; ++f) {
    const std::string descriptor = bytes.substr(32 + 32 * f, 32);
    EXPECT_STREQ(descriptor.c_str(), names[f]);
    // The type letter follows the 11 bytes of the name. The time column is a C field, since dBASE
    // III has no type for a time of day.
    EXPECT_EQ(descriptor[11], types[f]);
  }
  const std::string first = bytes.substr(32 + 32 * fields + 1, recordLength);
  // The leading blank means that the record is not deleted. Texts are filled with blanks on the
  // right and numbers on the left, a date is eight digits, and the accented letter takes a single
  // byte.
  EXPECT_EQ(first, std::string(" Ann       ") + "            3.000000" + "               12.50" + "20040209" +
                       "13:05:00       " + "\xe9   " + "    ");
  EXPECT_EQ(bytes.back(), '\x1a');
}

TEST_F(RowWriters, DBaseTwoHeaderIsFixedSize) {
  const std::string bytes = SaveToBytes(DataFormat::DBase2, Mixed());
  // The date field is 10 wide here against 8 in dBASE III, so a record has 76 bytes.
  const std::uint32_t recordLength = 1 + 10 + 20 + 20 + 10 + 15;
  // 521 is 8 bytes, room for 32 descriptors of 16 bytes, and 1 more byte, however many fields are
  // used.
  ASSERT_EQ(bytes.size(), 521 + 2 * recordLength + 1);
  EXPECT_EQ(bytes[0], 0x02);
  EXPECT_EQ(Le(bytes, 1, 2), 2u);
  EXPECT_EQ(Le(bytes, 6, 2), recordLength);
  // The five descriptors in use end at byte 88, and the terminator stands right after them, inside
  // the fixed area.
  EXPECT_EQ(bytes[8 + 5 * 16], 0x0D);
  // Skips the header, the deletion mark and the first three fields, 10 + 20 + 20 = 50 bytes.
  EXPECT_EQ(bytes.substr(521 + 1 + 50, 10), "2004-02-09") << "dBASE II keeps dates as text";
}

TEST_F(RowWriters, ExcelTwoWorksheetRecords) {
  // A label of this format holds at most 255 characters. The heading is cut to that length,
  // whereas a value that is too long makes a save fail.
  const std::u16string longHeading(300, u'h');
  const Table table{{{longHeading, 4, ColumnKind::String}, {u"n", 8, ColumnKind::Decimal}, {u"d", 0, ColumnKind::Date}},
                    {{std::monostate{}, MakeDecimal(u"2.5"), MakeDate(2004, 2, 9)}}};
  const auto records = Records(SaveToBytes(DataFormat::Excel2, table, kHeader));
  std::vector<int> types;
  for (const auto& record : records) {
    types.push_back(record.first);
  }
  // BOF, the FONT and XF every cell refers to, DIMENSIONS, COLWIDTH and heading LABEL per column, the row's NUMBER
  // and LABEL (no record for the null), EOF.
  EXPECT_EQ(types, (std::vector<int>{0x09, 0x31, 0x43, 0x00, 0x24, 0x04, 0x24, 0x04, 0x24, 0x04, 0x03, 0x04, 0x0A}));
  EXPECT_EQ(records[0].second, std::string("\x02\0\x10\0", 4));
  EXPECT_EQ(records[1].second, std::string("\xc8\0\0\0\x05", 5) + "Arial");
  EXPECT_EQ(records[2].second, std::string("\0\0\x40\0", 4));
  // Rows 0 to 2 and columns 0 to 3, with the upper ends exclusive: a heading and one data row,
  // three columns. The Lotus range counts its ends inclusively.
  EXPECT_EQ(records[3].second, std::string("\0\0\x02\0\0\0\x03\0", 8));
  EXPECT_EQ(records[4].second, std::string("\0\0\0\xff", 4)) << "width 255 x 256";
  // The last byte before the text is its length, 0xFF for the 255 letters that are left of 300.
  EXPECT_EQ(records[5].second, std::string("\0\0\0\0\0\0\x7a\xff", 8) + std::string(255, 'h'));
  double two = 2.5;
  // Row 1 and column 1, then three more bytes and the double itself.
  std::string number("\x01\0\x01\0\0\0\0", 7);
  number.append(reinterpret_cast<const char*>(&two), sizeof two);
  EXPECT_EQ(records[10].second, number);
  // The date is stored as a label of 10 characters (0x0a), not as a number.
  EXPECT_EQ(records[11].second, std::string("\x01\0\x02\0\0\0\0\x0a", 8) + "2004-02-09");
}

// The heading row takes up one of the rows a format holds. Wk1 holds 8192, so 8191 rows fit with a
// heading and 8192 do not. Most formats are tried on both sides of a limit.
TEST_F(RowWriters, WorksheetSizeLimits) {
  const struct {
    DataFormat format;
    std::int64_t rows;
    int columns;
    std::uint32_t options;
    bool fits;
  } cases[] = {
      {DataFormat::Excel2, 65535, 256, 0, true},
      {DataFormat::Excel2, 65535, 1, kHeader, false},
      {DataFormat::Excel2, 65536, 1, 0, false},
      {DataFormat::Excel2, 1, 257, 0, false},
      {DataFormat::Wk1, 8191, 256, kHeader, true},
      {DataFormat::Wk1, 8192, 1, kHeader, false},
      {DataFormat::Wks, 2048, 1, 0, true},
      {DataFormat::Wks, 1, 257, 0, false},
      {DataFormat::DBase2, 65535, 32, 0, true},
      {DataFormat::DBase2, 65536, 1, 0, false},
      {DataFormat::DBase3, 1, 128, 0, true},
      {DataFormat::DBase3, 1, 129, 0, false},
      {DataFormat::Excel5, 16383, 256, kHeader, true},
      {DataFormat::Excel5, 16384, 1, kHeader, false},
      {DataFormat::Excel8, 65536, 256, 0, true},
      {DataFormat::Excel8, 65536, 1, kHeader, false},
      {DataFormat::Excel8, 1, 257, 0, false},
      {DataFormat::Xlsb, 1048575, 16384, kHeader, true},
      {DataFormat::Xlsb, 1048576, 16385, 0, false},
      {DataFormat::Xlsx, 1048575, 16384, kHeader, true},
      {DataFormat::Xlsx, 1048576, 1, kHeader, false},
  };
  for (const auto& c : cases) {
    WriterSetup setup;
    setup.fileName = PathOf("limits");
    setup.rowCount = c.rows;
    setup.columnCount = c.columns;
    setup.options = c.options;
    // A new string for each case, so that a message from an earlier refusal cannot be mistaken for
    // one of this case.
    std::u16string refusal;
    EXPECT_EQ(BeginRowWriter(c.format, std::move(setup), &refusal) != nullptr, c.fits)
        << static_cast<int>(c.format) << " " << c.rows << "x" << c.columns;
    // A refusal says what the format holds.
    EXPECT_EQ(refusal.find(u" holds at most ") != std::u16string::npos, !c.fits) << static_cast<int>(c.format);
  }
  // The message counts the heading too: 8192 data rows and the heading make 8,193.
  std::u16string refusal;
  WriterSetup setup;
  setup.fileName = PathOf("limits");
  setup.rowCount = 8192;
  setup.columnCount = 1;
  setup.options = kHeader;
  EXPECT_FALSE(BeginRowWriter(DataFormat::Wk1, std::move(setup), &refusal));
  EXPECT_EQ(refusal,
            u"a Lotus 1-2-3 release 2 worksheet holds at most 8,192 rows (the heading row among them), and there are "
            u"8,193");
  EXPECT_FALSE(ReadWholeFile(PathOf("limits"))) << "a refused or abandoned save leaves no file";
}

// What a format cannot hold fails, and the target keeps what it held before.
TEST_F(RowWriters, DataAFormatCannotHoldFailsAndKeepsTheEarlierFile) {
  // Declared before the table that views it, so that the text outlives the table.
  const std::u16string longText(300, u'x');
  const Table tooLongText{{{u"t", 5, ColumnKind::String}}, {{std::u16string_view(u"123456")}}};
  const Table lineBreak{{{u"t", 5, ColumnKind::String}}, {{std::u16string_view(u"a\nb")}}};
  const Table longLabel{{{u"t", 300, ColumnKind::String}}, {{std::u16string_view(longText)}}};
  const Table wideNumber{{{u"n", 8, ColumnKind::Number}}, {{1e300}}};
  const Table wrongKind{{{u"n", 8, ColumnKind::Number}}, {{std::u16string_view(u"3")}}};
  const Table notANumber{{{u"n", 8, ColumnKind::Number}}, {{std::numeric_limits<double>::quiet_NaN()}}};
  // The length is given because a view made from the bare literal would end at the zero character,
  // and the case would lose its point.
  const Table nulInSql{{{u"t", 5, ColumnKind::String}}, {{std::u16string_view(u"a\0b", 3)}}};
  // One character more than the 32767 an Excel cell can hold.
  const std::u16string workbookText(32768, u'x');
  const Table tooLongForAWorkbook{{{u"t", 5, ColumnKind::String}}, {{std::u16string_view(workbookText)}}};
  const Table notInCodePage{{{u"t", 5, ColumnKind::String}}, {{std::u16string_view(u"\u4e2d")}}};
  // One column more than the 32 of dBASE II, and no rows: the number of columns alone is enough
  // for a refusal.
  Table manyColumns;
  for (int c = 0; c < 33; ++c) {
    manyColumns.columns.push_back({u"c", 1, ColumnKind::String});
  }
  // 2048 rows fit a Wks sheet by themselves. Saved with a heading they make 2049, one too many.
  const Table manyRows{{{u"n", 8, ColumnKind::Number}},
                       std::vector<std::vector<CellValue>>(2048, std::vector<CellValue>{1.0})};
  const struct {
    DataFormat format;
    const Table& table;
    std::uint32_t options;
  } cases[] = {
      {DataFormat::DBase3, tooLongText, 0},
      {DataFormat::DBase3, wideNumber, 0},
      {DataFormat::DBase2, manyColumns, 0},
      {DataFormat::Sylk, lineBreak, 0},
      {DataFormat::Dif, lineBreak, 0},
      {DataFormat::Wk1, lineBreak, 0},
      {DataFormat::Wk1, longLabel, 0},
      {DataFormat::Wks, manyRows, kHeader},
      {DataFormat::Csv, wrongKind, 0},
      {DataFormat::Text, notANumber, 0},
      {DataFormat::Sql, nulInSql, 0},
      {DataFormat::Excel8, tooLongForAWorkbook, 0},
      {DataFormat::Excel5, notInCodePage, 0},
      {DataFormat::Excel5, longLabel, 0},
      {DataFormat::Xlsb, tooLongForAWorkbook, 0},
  };
  const std::string path = PathOf("kept.dat");
  for (const auto& c : cases) {
    // Written anew for each case, so that the check after the save compares against a known
    // content.
    ASSERT_TRUE(WriteFileAtomically(path, "earlier"));
    EXPECT_FALSE(Save(c.format, path, c.table, c.options)) << static_cast<int>(c.format);
    EXPECT_EQ(ReadWholeFile(path), "earlier") << static_cast<int>(c.format);
  }
  EXPECT_TRUE(Save(DataFormat::Wks, path,
                   Table{manyRows.columns, std::vector<std::vector<CellValue>>(2047, std::vector<CellValue>{1.0})},
                   kHeader))
      << "2,048 rows fit";
  // A number that is not finite, or a value of another kind, is refused with its row, column and reason.
  const Table infinite{{{u"Qty", 8, ColumnKind::Number}}, {{1.0}, {std::numeric_limits<double>::infinity()}}};
  EXPECT_FALSE(Save(DataFormat::Csv, path, infinite));
  EXPECT_EQ(Utf16ToUtf8(failure_),
            "row 2, column \"Qty\": an infinite or undefined number has no form in a saved file");
  // Row numbers in a reason count data rows from 1, as in this case, where the first row holds a
  // text in a number column.
  EXPECT_FALSE(Save(DataFormat::Xlsx, path, wrongKind));
  EXPECT_EQ(Utf16ToUtf8(failure_), "row 1, column \"n\": the value is not of the column's type");
}

// Every format of code page 1252 refuses a character outside it, and every one-line format a line break, naming
// the row, the column and the character; the Unicode formats keep both.
TEST_F(RowWriters, TextAFormatCannotHoldIsRefusedWithItsReason) {
  // The first row contains an accented letter that code page 1252 has, so it passes, and the
  // refusal must name row 2.
  const Table outside{{{u"qty", 8, ColumnKind::Number}, {u"name", 20, ColumnKind::String}},
                      {{1.0, std::u16string_view(u"Espé")}, {2.0, std::u16string_view(u"Esp \u2713 \U0001F600")}}};
  // This character takes two UTF-16 units. The reason has to name the whole code point, U+1F600,
  // and not one of the halves.
  const Table emoji{{{u"name", 20, ColumnKind::String}}, {{std::u16string_view(u"\U0001F600")}}};
  const Table lineBreak{{{u"note", 20, ColumnKind::String}}, {{std::u16string_view(u"a\r\nb")}}};
  const Table heading{{{u"pri\u2713", 20, ColumnKind::String}}, {{std::u16string_view(u"a")}}};
  // A text column wider than a dBASE field holds what fits the widest field and refuses only a longer value.
  const std::u16string longText(300, u'x');
  const Table wideText{{{u"note", 300, ColumnKind::String}}, {{std::u16string_view(u"short")}}};
  const Table wideTextLongValue{{{u"note", 300, ColumnKind::String}}, {{std::u16string_view(longText)}}};
  Table wideRecord;
  // Four fields of 254 and the deletion mark make 1017 bytes. Three make 763, which is within the
  // 1000 of dBASE II, so the refusal falls on the column named "last".
  for (int c = 0; c < 4; ++c) {
    wideRecord.columns.push_back({c < 3 ? u"t" : u"last", 254, ColumnKind::String});
  }
  wideRecord.rows.push_back(std::vector<CellValue>(4, std::u16string_view(u"a")));
  // A 64-bit key that no double gives back, after one that a double holds.
  const Table bigKey{{{u"id", 0, ColumnKind::Decimal}},
                     {{MakeDecimal(u"4294967296")}, {MakeDecimal(u"9223372036854775807")}}};
  const std::string path = PathOf("refused.dat");
  // The large key is 2^63 - 1, whose nearest double is 2^63, so formats that store a number cell
  // as a double refuse it. 4294967296 is 2^32 and exact, which puts the failure in row 2. CSV,
  // dBASE III, SYLK and DIF write digits and keep the key.
  const struct {
    DataFormat format;
    const Table& table;
    TextEncoding encoding;
    std::uint32_t options;
    const char* reason;  // empty: saved
  } cases[] = {
      {DataFormat::DBase2, outside, TextEncoding::Utf8, 0,
       "row 2, column \"name\": the character \u2713 (U+2713) is not in code page 1252, which dBASE II holds"},
      {DataFormat::DBase3, emoji, TextEncoding::Utf8, 0,
       "row 1, column \"name\": the character \U0001F600 (U+1F600) is not in code page 1252, which dBASE III holds"},
      {DataFormat::Sylk, outside, TextEncoding::Utf8, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Dif, outside, TextEncoding::Utf8, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Wks, outside, TextEncoding::Utf8, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Wk1, outside, TextEncoding::Utf8, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Excel2, outside, TextEncoding::Utf8, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Excel5, outside, TextEncoding::Utf8, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Csv, outside, TextEncoding::Ansi, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Sql, outside, TextEncoding::Ansi, 0, "row 2, column \"name\": the character \u2713"},
      {DataFormat::Excel2, heading, TextEncoding::Utf8, kHeader, "the heading of column \"pri\u2713\": the character"},
      {DataFormat::Sylk, lineBreak, TextEncoding::Utf8, 0,
       "row 1, column \"note\": a line break (U+000D) cannot stand in a one-line cell of SYLK"},
      {DataFormat::Dif, lineBreak, TextEncoding::Utf8, 0, "row 1, column \"note\": a line break (U+000D)"},
      {DataFormat::Wks, lineBreak, TextEncoding::Utf8, 0, "row 1, column \"note\": a line break (U+000D)"},
      {DataFormat::Wk1, lineBreak, TextEncoding::Utf8, 0, "row 1, column \"note\": a line break (U+000D)"},
      {DataFormat::DBase3, lineBreak, TextEncoding::Utf8, 0, ""},
      {DataFormat::DBase3, wideText, TextEncoding::Utf8, 0, ""},
      {DataFormat::DBase3, wideTextLongValue, TextEncoding::Utf8, 0,
       "row 1, column \"note\": a text of 300 characters is longer than its field of 254"},
      {DataFormat::DBase2, wideRecord, TextEncoding::Utf8, 0,
       "the heading of column \"last\": with it a record takes 1017 bytes, more than the 1000 of dBASE II"},
      {DataFormat::Excel8, outside, TextEncoding::Utf8, 0, ""},
      {DataFormat::Xlsx, outside, TextEncoding::Utf8, 0, ""},
      {DataFormat::Csv, outside, TextEncoding::Utf8, 0, ""},
      {DataFormat::Xlsx, bigKey, TextEncoding::Utf8, 0,
       "row 2, column \"id\": the number 9223372036854775807 has more digits than a number cell of an Excel 2007 "
       "workbook keeps"},
      {DataFormat::Xlsb, bigKey, TextEncoding::Utf8, 0, "row 2, column \"id\": the number 9223372036854775807"},
      {DataFormat::Excel8, bigKey, TextEncoding::Utf8, 0, "row 2, column \"id\": the number 9223372036854775807"},
      {DataFormat::Excel5, bigKey, TextEncoding::Utf8, 0, "row 2, column \"id\": the number 9223372036854775807"},
      {DataFormat::Excel2, bigKey, TextEncoding::Utf8, 0, "row 2, column \"id\": the number 9223372036854775807"},
      {DataFormat::Wk1, bigKey, TextEncoding::Utf8, 0, "row 2, column \"id\": the number 9223372036854775807"},
      {DataFormat::Wks, bigKey, TextEncoding::Utf8, 0, "row 2, column \"id\": the number 9223372036854775807"},
      {DataFormat::Csv, bigKey, TextEncoding::Utf8, 0, ""},
      {DataFormat::DBase3, bigKey, TextEncoding::Utf8, 0, ""},
      {DataFormat::Sylk, bigKey, TextEncoding::Utf8, 0, ""},
      {DataFormat::Dif, bigKey, TextEncoding::Utf8, 0, ""},
  };
  for (const auto& c : cases) {
    const bool saved = Save(c.format, path, c.table, c.options, c.encoding);
    const std::string reason = Utf16ToUtf8(failure_);
    // An empty reason in the table stands for a save that must succeed.
    EXPECT_EQ(saved, *c.reason == 0) << static_cast<int>(c.format) << " " << reason;
    // Compares only as many bytes as the table gives, so an entry may hold just the beginning of a
    // reason.
    EXPECT_EQ(reason.substr(0, std::strlen(c.reason)), c.reason) << static_cast<int>(c.format);
  }
}

// SIGXFSZ ends a process by default when a file outgrows its limit. With the signal ignored the
// write fails with an error instead, which the writer has to report.
TEST_F(RowWriters, AFileThatCannotGrowFailsAtTheEndAndKeepsTheEarlierFile) {
  // About 20 KB of letters that do not compress, which every format gathers or writes whole only at End; files
  // may grow to 4 KB.
  std::vector<std::u16string> texts(100);
  // A fixed seed gives the same letters on each run. A random letter out of 26 carries about 4.7
  // bits, so the 20,000 letters need over 11 KB even when compressed, well above the limit of 4
  // KB.
  std::uint32_t seed = 1;
  for (std::u16string& text : texts) {
    for (int i = 0; i < 200; ++i) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(static_cast<char16_t>(u'a' + (seed >> 16) % 26));
    }
  }
  Table big{{{u"t", 200, ColumnKind::String}, {u"n", 8, ColumnKind::Number}}, {}};
  // The cells view the strings in `texts`, which must not change or go away while the table is in
  // use.
  for (const std::u16string& text : texts) big.rows.push_back({std::u16string_view(text), 1.5});
  const std::string path = PathOf("kept.dat");
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  for (DataFormat format :
       {DataFormat::Text, DataFormat::Csv, DataFormat::Sql, DataFormat::Sylk, DataFormat::Dif, DataFormat::DBase3,
        DataFormat::Wk1, DataFormat::Excel2, DataFormat::Excel8, DataFormat::Xlsx, DataFormat::Xlsb}) {
    // The earlier file is written while the normal limit still holds.
    ASSERT_TRUE(WriteFileAtomically(path, "earlier"));
    rlimit small = saved;
    // Only the soft limit goes down. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Save(format, path, big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Checked after the limit is back, because it applies to the whole process, including any file
    // the test output goes to.
    EXPECT_FALSE(written) << static_cast<int>(format);
    EXPECT_EQ(ReadWholeFile(path), "earlier") << static_cast<int>(format);
  }
}

TEST_F(RowWriters, CallsOutOfOrderFail) {
  WriterSetup setup;
  setup.fileName = PathOf("order.csv");
  setup.rowCount = 1;
  setup.columnCount = 1;
  // The setup is passed as a copy here and not moved, since the later steps use it again.
  auto writer = BeginRowWriter(DataFormat::Csv, setup);
  ASSERT_TRUE(writer);
  EXPECT_FALSE(writer->PutValue(1.0)) << "a value before the columns";
  EXPECT_FALSE(writer->End());
  // A writer that has failed is not used further; the new one takes its place and starts from the
  // beginning.
  writer = BeginRowWriter(DataFormat::Csv, setup);
  ASSERT_TRUE(writer->DefineColumn({u"a", 1, ColumnKind::Number}));
  EXPECT_FALSE(writer->DefineColumn({u"b", 1, ColumnKind::Number})) << "more columns than announced";
  writer = BeginRowWriter(DataFormat::Csv, setup);
  ASSERT_TRUE(writer->DefineColumn({u"a", 1, ColumnKind::Number}));
  EXPECT_FALSE(writer->End()) << "fewer values than announced";
  // None of the writers so far finished with success, so the target must not exist.
  EXPECT_FALSE(ReadWholeFile(setup.fileName));
  ASSERT_TRUE(writer = BeginRowWriter(DataFormat::Csv, setup));
  ASSERT_TRUE(writer->DefineColumn({u"a", 1, ColumnKind::Number}));
  ASSERT_TRUE(writer->PutValue(1.0));
  EXPECT_FALSE(writer->PutValue(2.0)) << "more values than announced";
  setup.fileName = PathOf("missing/dir/x.csv");
  EXPECT_FALSE(BeginRowWriter(DataFormat::Csv, setup)) << "a file that cannot be made";
  setup.rowCount = -1;
  EXPECT_FALSE(BeginRowWriter(DataFormat::Csv, setup));
}

// Runs a program by argument vector with `input` on its standard input; its standard output, or nothing when it
// cannot be started or fails.
std::optional<std::string> RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  // Input and output go through files, not pipes, so neither side can block on a full pipe while
  // the other waits.
  TempFile in = *TempFile::Create("in");
  TempFile out = *TempFile::Create("out");
  if (!WriteFileAtomically(in.Path(), input)) {
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child == 0) {
    // This runs in the child alone: the standard streams are redirected first, and the program
    // started below inherits them.
    std::freopen(in.Path().c_str(), "r", stdin);
    std::freopen(out.Path().c_str(), "w", stdout);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
      // execvp wants pointers to non-const characters. They point into argv, which the child has
      // in its own copy of the memory.
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument list must end with a null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if the program could not be started. _exit leaves without running the exit
    // handlers or flushing the stream buffers copied from the parent, and the non-zero status
    // makes the parent return nothing.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return ReadWholeFile(out.Path());
}

bool HasProgram(const std::string& name) {
  // "command -v" is built into the shell and succeeds if the name can be run. The name goes into
  // the command line unquoted, so it has to be a plain program name.
  return RunProgram({"sh", "-c", "command -v " + name}, "").has_value();
}

TEST_F(RowWriters, SqliteRunsTheSqlScript) {
  if (!HasProgram("sqlite3")) {
    GTEST_SKIP() << "sqlite3 is not installed (package sqlite3)";
  }
  // The heading holds a double quote and the text a single one followed by SQL. Both must come
  // back as plain data, so the script has to escape them.
  const Table table{{{u"na\"me", 40, ColumnKind::String},
                     {u"qty", 8, ColumnKind::Number},
                     {u"price", 2, ColumnKind::Decimal},
                     {u"sold", 0, ColumnKind::Date},
                     {u"at", 0, ColumnKind::Time}},
                    {{std::u16string_view(u"O'Brien'); DROP TABLE x; --"), 2.5, MakeDecimal(u"12.50"),
                      MakeDate(2004, 2, 9), MakeTime(13, 5, 0)},
                     {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}}}};
  // The file name without its extension becomes the name of the table, blank included, which the
  // queries below rely on.
  const std::string path = PathOf("my sales.sql");
  ASSERT_TRUE(Save(DataFormat::Sql, path, table));
  const std::string script = *ReadWholeFile(path) +
                             ".mode list\nselect \"na\"\"me\", qty, sold, at, typeof(price) from \"my sales\";\n"
                             "select count(*) from \"my sales\" where qty is null;\n";
  // With -bail the first SQL error ends sqlite3 with a failure status, and "<failed>" is compared.
  // In the null row the four columns print as nothing and typeof gives "null".
  EXPECT_EQ(RunProgram({"sqlite3", "-bail", ":memory:"}, script).value_or("<failed>"),
            "O'Brien'); DROP TABLE x; --|2.5|2004-02-09|13:05:00|real\n||||null\n1\n");
}

TEST_F(RowWriters, XlsxWorkbookHoldsTypedCells) {
  if (!HasProgram("python3")) {
    GTEST_SKIP() << "python3 is not installed";
  }
  Table table = Mixed();
  // Adds a text with markup characters and a date from before 1900, which has no serial number in
  // a workbook and is expected as text.
  table.rows.push_back({std::u16string_view(u"<&>"), 1.0, MakeDecimal(u"1"), MakeDate(1850, 1, 1), MakeTime(0, 0, 0)});
  const std::string path = PathOf("book.xlsx");
  ASSERT_TRUE(Save(DataFormat::Xlsx, path, table, kHeader));
  const std::optional<std::string> sheet = RunProgram(
      {"python3", "-c",
       "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())",
       path},
      "");
  ASSERT_TRUE(sheet);
  // 38026 is the serial day number of 9 February 2004. 13:05 is minute 785 of 1440, or
  // 0.545138..., and that entry has no closing tag because more digits follow. The decimal 12.50
  // becomes the number 12.5.
  for (const char* cell : {"<t>name</t>", "<t>Ann</t>", "<v>3</v>", "<v>12.5</v>", "<v>38026</v>",
                           "<v>0.54513888888888", "&lt;&amp;&gt;", "<t>1850-01-01</t>"}) {
    EXPECT_NE(sheet->find(cell), std::string::npos) << cell;
  }
}

TEST_F(RowWriters, SpreadsheetProgramReadsEveryFormat) {
  if (!HasProgram("ssconvert")) {
    GTEST_SKIP() << "ssconvert is not installed (package gnumeric)";
  }
  const Table table{{{u"name", 10, ColumnKind::String}, {u"qty", 8, ColumnKind::Number}},
                    {{std::u16string_view(u"Ann"), 3.5}, {std::u16string_view(u"Bob"), -2.0}}};
  const struct {
    DataFormat format;
    const char* extension;
  } cases[] = {{DataFormat::Csv, "csv"},    {DataFormat::Sylk, "slk"},  {DataFormat::Dif, "dif"},
               {DataFormat::Wk1, "wk1"},    {DataFormat::Wks, "wks"},   {DataFormat::DBase3, "dbf"},
               {DataFormat::Excel2, "xls"}, {DataFormat::Xlsx, "xlsx"}, {DataFormat::Excel5, "xls"},
               {DataFormat::Excel8, "xls"}};
  for (const auto& c : cases) {
    const std::string path = PathOf(std::string("sheet.") + c.extension);
    // dBASE keeps its headings in the field descriptors, so it is saved without the heading row
    // option.
    ASSERT_TRUE(Save(c.format, path, table, c.format == DataFormat::DBase3 ? 0 : kHeader)) << c.extension;
    const std::string csv = PathOf("back.csv");
    ASSERT_TRUE(RunProgram({"ssconvert", path, csv}, "")) << c.extension;
    std::string back = ReadWholeFile(csv).value_or("");
    // Carriage returns and quotes are removed, so the check does not depend on how the converter
    // ends lines or quotes cells.
    std::erase(back, '\r');
    std::erase(back, '"');
    for (const char* cell : {"Ann", "3.5", "Bob", "-2"}) {
      EXPECT_NE(back.find(cell), std::string::npos) << c.extension << ": " << back;
    }
  }
}

}  // namespace
}  // namespace rp::runtime

namespace rp::runtime {
namespace {

// Workbooks read back by spreadsheet programs: typed cells in their formats, a shared string long enough to go on
// in a continuation record, the same text twice, a date before 1900 as text, and null cells kept empty.
class Workbooks : public RowWriters {
 protected:
  Table Cells() const {
    Table table = Mixed();
    table.columns[0].heading = u"na\u00efve";
    table.rows.push_back(
        {std::u16string_view(long_), 1.0, MakeDecimal(u"-0.25"), MakeDate(1850, 1, 1), MakeTime(23, 59, 59)});
    // 1 March 1900 is serial day 61. Excel counts a 29 February 1900 that did not exist, so this
    // is the first date after that gap.
    table.rows.push_back({std::u16string_view(u"Ann"), 2.0, std::monostate{}, MakeDate(1900, 3, 1), std::monostate{}});
    return table;
  }

  // The CSV text that `program` converts `path` into, without quotes and carriage returns; its cells as shown.
  std::string Converted(const std::string& program, const std::string& path) {
    const std::string csv = PathOf("back.csv");
    // Removes the result of an earlier conversion, which could otherwise pass for the new one when
    // the program writes nothing.
    std::remove(csv.c_str());
    if (program == "ssconvert") {
      EXPECT_TRUE(RunProgram({"ssconvert", path, csv}, "")) << path;
    } else {
      // A home directory inside the test's own directory gives soffice a fresh profile there,
      // apart from that of the user.
      const std::string home = "HOME=" + directory_->Path();
      // Comma, double quote, UTF-8, cells as shown.
      const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true";
      EXPECT_TRUE(RunProgram(
          {"env", home, "soffice", "--headless", "--convert-to", filter, "--outdir", directory_->Path() + "/lo", path},
          ""))
          << path;
      // The file name without directory and extension: "book" for a path ending in /book.xlsb.
      // soffice names its result after it, and the rename brings it to the path used for
      // ssconvert.
      const std::string stem = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
      std::rename((directory_->Path() + "/lo/" + stem + ".csv").c_str(), csv.c_str());
    }
    std::string back = ReadWholeFile(csv).value_or("<nothing>");
    std::erase(back, '\r');
    std::erase(back, '"');
    std::replace(back.begin(), back.end(), '/', '-');  // one program shows its dates with slashes
    return back;
  }

  // 9001 characters need more than the 8224 bytes a BIFF8 record holds, even at one byte each. The
  // final "!" shows that the end of the text arrived as well.
  std::u16string long_ = std::u16string(9000, u'\u00e9') + u"!";
};

TEST_F(Workbooks, SpreadsheetProgramsReadTypedCells) {
  const struct {
    DataFormat format;
    const char* file;
    const char* program;
  } cases[] = {{DataFormat::Excel8, "book8.xls", "ssconvert"},
               {DataFormat::Excel5, "book5.xls", "ssconvert"},
               {DataFormat::Xlsb, "book.xlsb", "soffice"}};
  for (const auto& c : cases) {
    if (!HasProgram(c.program)) {
      // The skip leaves the whole test, so the formats after this one are not tried either.
      GTEST_SKIP() << c.program << " is not installed (packages gnumeric, libreoffice-calc-nogui)";
    }
    Table table = Cells();
    if (c.format == DataFormat::Excel5) {
      table.rows[2][0] = std::u16string_view(u"long");  // code page 1252 labels of at most 255
    }
    const std::string path = PathOf(c.file);
    ASSERT_TRUE(Save(c.format, path, table, kHeader)) << c.file;
    const std::string text = Converted(c.program, path);
    const std::string longText = c.format == DataFormat::Excel5 ? "long" : Utf16ToUtf8(long_);
    // The null row comes back as four commas, and the last row keeps empty places for its missing
    // price and time, so null cells shift nothing.
    EXPECT_EQ(text, "na\xc3\xafve,qty,price,sold,at\nAnn,3,12.5,2004-02-09,13:05:00\n,,,,\n" + longText +
                        ",1,-0.25,1850-01-01,23:59:59\nAnn,2,,1900-03-01,\n")
        << c.file;
  }
}

}  // namespace
}  // namespace rp::runtime
