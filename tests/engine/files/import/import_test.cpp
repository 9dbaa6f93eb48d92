// Import of text, CSV, dBASE and XML rows, and rows handed over as typed values, through the control's messages.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/settings_object.h"
#include "engine/core/template_lists.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/new_row.h"
#include "engine/data/query_criteria.h"
#include "engine/data/row_sort.h"
#include "engine/data/sort_filter.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "engine/files/data/save_rows.h"
#include "engine/files/render/save_as.h"
#include "recordpane/import.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::A;
using testing::U;

// Four importable columns with a computed one between them: id long, name char(8) initial "none", price
// decimal(2), a computed field, day date.
constexpr const char* kDefinition =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
    "table(column=(type=long name=id dbname=\"id\") column=(type=char(8) name=name dbname=\"name\" initial=\"none\")"
    " column=(type=decimal(2) name=price dbname=\"price\") column=(type=date name=day dbname=\"day\"))\n";

class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = testing::Compile(kDefinition);
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    instance_ = compiled_.instance.get();
    instance_->state2.Set(State2::NoMessageBoxes);
  }

  std::int32_t Run(std::u16string source, std::uint16_t type, std::int32_t startRow = 1, std::int32_t endRow = 0,
                   std::int16_t startColumn = 1, std::int16_t endColumn = 0, std::int16_t destination = 1) {
    RPImportRequest request{
        reinterpret_cast<const RPChar*>(source.c_str()), type, startRow, endRow, startColumn, endColumn, destination};
    return RPRecordpane::ImportFile(*instance_, &request);
  }

  // Row r (0-based) as "id|name|price|day", null as "~".
  std::string Row(std::int32_t row) {
    std::string out;
    for (int c = 1; c <= 4; ++c) {
      bool isNull = false;
      tblIsItemNull(*instance_->table, 0, row + 1, c, false, isNull);
      std::u16string text;
      tblGetItemText(*instance_->table, 0, row + 1, c, text, false);
      out += (c > 1 ? "|" : "") + (isNull ? std::string("~") : runtime::Utf16ToUtf8(text));
    }
    return out;
  }

  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (std::int32_t r = 0; r < instance_->table->primary->RowCount(); ++r) rows.push_back(Row(r));
    return rows;
  }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path;
  }

  void TearDown() override {
    for (const std::string& path : files_) std::remove(path.c_str());
  }

  testing::Compiled compiled_;
  RPInstance* instance_ = nullptr;
  std::vector<std::string> files_;
};

TEST_F(Import, ReadsTextAndCsvAsTheFieldsStand) {
  struct Case {
    const char* text;
    std::uint16_t type;
    std::int32_t rows;
    std::vector<std::string> expect;
  } cases[] = {
      // An empty field keeps the initial value; nothing is trimmed.
      {"1,,2.5,2024-02-29\r\n2, b ,3,", RP_IMPORT_CSV | RP_IMPORT_TEXT, 2, {"1|none|2.50|2024-02-29", "2| b |3.00|~"}},
      // Quotes: doubled quotes, a line break inside, the rest after the closing quote dropped.
      {"1,\"x\"\"y\",1\n2,\"ab\"cd,2\n3,\"a\r\nb\",3",
       RP_IMPORT_CSV | RP_IMPORT_TEXT,
       3,
       {"1|x\"y|1.00|~", "2|ab|2.00|~", "3|a\r\nb|3.00|~"}},
      // A final line end makes no row; an empty line in the middle makes one of initial values.
      {"1\tone\r\n\r\n3\tthree\r\n", RP_IMPORT_TAB | RP_IMPORT_TEXT, 3, {"1|one|~|~", "~|none|~|~", "3|three|~|~"}},
      // Only a source bit: tab-separated text.
      {"\xef\xbb\xbf"
       "7\tseven",
       RP_IMPORT_TEXT,
       1,
       {"7|seven|~|~"}},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::u16string text = runtime::Utf8ToUtf16(c.text);
    EXPECT_EQ(Run(text, c.type), c.rows) << c.text;
    EXPECT_EQ(Rows(), c.expect) << c.text;
    for (std::int32_t r = 0; r < c.rows; ++r) {
      EXPECT_EQ(tblGetRowStatus(*instance_->table, 0, r + 1), 3);  // new and modified
    }
  }
}

// A text cut short inside a quoted field, and a file of UTF-8 with a byte that is no UTF-8, are refused with the
// line where they go wrong; a file without any UTF-8 sequence reads as code page 1252.
TEST_F(Import, RefusesDamagedTextWithItsLine) {
  EXPECT_EQ(Run(u"1,a\r\n2,\"Gr,\"\"ee", RP_IMPORT_CSV | RP_IMPORT_TEXT), -7);
  EXPECT_EQ(A(instance_->messageText), "line 2: the quoted field that begins there is not closed");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|a|~|~"}));  // the row cut short is not kept
  const struct {
    const char* what;
    std::string bytes;
    std::int32_t result;
    std::vector<std::string> rows;
    const char* reason;
  } cases[] = {
      {"UTF-8", "1,Espr\xc3\xa9\n", 1, {"1|Espr\xc3\xa9|~|~"}, ""},
      {"code page 1252", "1,Espr\xe9\n2,\x80\n", 2, {"1|Espr\xc3\xa9|~|~", "2|\xe2\x82\xac|~|~"}, ""},
      {"mixed",
       "1,Espr\xc3\xa9\r\n2,ok\r\n3,Espr\xe9\n",
       -7,
       {},
       "line 3: the byte 0xE9 is no UTF-8, though the file holds UTF-8 text"},
      {"marked UTF-8 with a bad byte",
       "\xef\xbb\xbf"
       "1,a\n2,\xff\n",
       -7,
       {},
       "line 2: the byte 0xFF is no UTF-8, though the file holds UTF-8 text"},
      {"UTF-16",
       std::string("\xff\xfe"
                   "1\0,\0\xe9\0\n\0",
                   10),
       1,
       {"1|\xc3\xa9|~|~"},
       ""},
      {"UTF-16 cut short",
       std::string("\xff\xfe"
                   "1\0,\0\xe9\0\n\0"
                   "2",
                   11),
       -7,
       {},
       "the file ends inside a character: its UTF-16 text is cut short"},
  };
  for (const auto& c : cases) {
    SetUp();
    const std::string path = File("rp-import-bytes.csv", c.bytes);
    EXPECT_EQ(Run(runtime::Utf8ToUtf16(path), RP_IMPORT_CSV | RP_IMPORT_FILE), c.result) << c.what;
    EXPECT_EQ(Rows(), c.rows) << c.what;
    EXPECT_EQ(A(instance_->messageText), c.reason) << c.what;
  }
}

TEST_F(Import, HonoursRangesAndQuotesWhileSkipping) {
  // A quoted line break in a line before the start row, and in a surplus field, is no row end.
  const std::u16string text = u"0,\"skip\r\nme\",0\r\n1,a,1,2024-01-01,\"extra\r\nfield\"\r\n2,b,2\r\n3,c,3";
  EXPECT_EQ(Run(text, RP_IMPORT_CSV | RP_IMPORT_TEXT, 2, 3), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|a|1.00|2024-01-01", "2|b|2.00|~"}));
  SetUp();
  // Start column 2, destination column 2: the first field is skipped, the rest fill from the name on.
  EXPECT_EQ(Run(u"x,y,4.5", RP_IMPORT_CSV | RP_IMPORT_TEXT, 1, 0, 2, 0, 2), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"~|y|4.50|~"}));
  SetUp();
  EXPECT_EQ(Run(u"1", RP_IMPORT_CSV | RP_IMPORT_TEXT, 3, 2), -3);  // start after end
  EXPECT_EQ(Run(u"1", 0x0000), -3);                                // no reader
  EXPECT_EQ(Run(u"data.bin", RP_IMPORT_BY_EXTENSION), -8);
}

TEST_F(Import, TheViewCountsTheImportedRowsOnScreen) {
  instance_->view.detailAreaHeight = 1000;
  EXPECT_EQ(Run(u"1\n2\n3", RP_IMPORT_TAB | RP_IMPORT_TEXT), 3);
  EXPECT_EQ(instance_->table->firstRowOnScreen, 0);
  EXPECT_EQ(instance_->table->lastRowOnScreen, 2);
}

TEST_F(Import, RefusesWhatAColumnCannotHold) {
  // Too long a text for char(8), and a text that is no number: the import stops and keeps the rows before it.
  EXPECT_EQ(Run(u"1,ok\n2,much too long\n3,c", RP_IMPORT_CSV | RP_IMPORT_TEXT), -4);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|ok|~|~", "2|none|~|~"}));
  // The refusal names the source row, the column and the value, a long one cut.
  EXPECT_EQ(instance_->messageText, u"row 2, column \"name\": the value \"much too long\" does not fit the column");
  SetUp();
  EXPECT_EQ(Run(u"x", RP_IMPORT_CSV | RP_IMPORT_TEXT), -4);
  EXPECT_EQ(instance_->messageText, u"row 1, column \"id\": the value \"x\" does not fit the column");
  SetUp();
  EXPECT_EQ(Run(u"head\n1,ok\n2," + std::u16string(50, u'\u00e9'), RP_IMPORT_CSV | RP_IMPORT_TEXT, 2), -4);
  EXPECT_EQ(instance_->messageText,
            u"row 3, column \"name\": the value \"" + std::u16string(40, u'\u00e9') + u"...\" does not fit the column");
}

TEST_F(Import, ChecksEachColumnsValidationRule) {
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"id\") "
      "column=(type=char(8) name=name dbname=\"name\" validation=\"gettext() <> 'bad'\"))\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  instance_ = compiled_.instance.get();
  instance_->state2.Set(State2::NoMessageBoxes);
  // The rule sees the imported text; the row that fails keeps the column's initial value and ends the import.
  EXPECT_EQ(Run(u"1,ok\n2,bad\n3,c", RP_IMPORT_CSV | RP_IMPORT_TEXT), -4);
  ASSERT_EQ(instance_->table->primary->RowCount(), 2);
  std::u16string text;
  tblGetItemText(*instance_->table, 0, 1, 2, text, false);
  EXPECT_EQ(text, u"ok");
  bool isNull = false;
  tblIsItemNull(*instance_->table, 0, 2, 2, false, isNull);
  EXPECT_TRUE(isNull);
  EXPECT_EQ(tblGetRowStatus(*instance_->table, 0, 2), 3) << "the stopped row is marked new and modified";
  EXPECT_EQ(instance_->messageText, u"row 2, column \"name\": the value \"bad\" fails the column's validation");
}

TEST_F(Import, AFieldRefusedAfterATextKeepsTheFieldsBeforeItInItsRow) {
  // The price is no number: the row keeps its id and name, the day its initial null, and the import stops there.
  EXPECT_EQ(Run(u"1,ok,1.5\n2,fine,x,2024-01-02\n3,c,3", RP_IMPORT_CSV | RP_IMPORT_TEXT), -4);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|ok|1.50|~", "2|fine|~|~"}));
  EXPECT_EQ(instance_->messageText, u"row 2, column \"price\": the value \"x\" does not fit the column");
}

// A rule reads the row as imported so far: the fields before its own hold their imported values.
TEST_F(Import, AValidationRuleSeesTheFieldsImportedBeforeItInItsRow) {
  struct Case {
    const char* rule;
    std::int32_t answer;
    std::vector<std::string> names;  // of the rows kept
  };
  const Case cases[] = {
      {"id <> 2", -4, {"a", "none"}},
      {"id < 3 or price > 1", 3, {"a", "b", "c"}},
      {"id < 3 or price > 5", -4, {"a", "b", "none"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.rule);
    compiled_ = testing::Compile(fmt::format(
        "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"id\") "
        "column=(type=decimal(2) name=price dbname=\"price\") "
        "column=(type=char(8) name=name dbname=\"name\" initial=\"none\" validation=\"{}\"))\n",
        each.rule));
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    instance_ = compiled_.instance.get();
    instance_->state2.Set(State2::NoMessageBoxes);
    EXPECT_EQ(Run(u"1,1.5,a\n2,2.5,b\n3,3.5,c", RP_IMPORT_CSV | RP_IMPORT_TEXT), each.answer);
    std::vector<std::string> names;
    for (std::int32_t r = 1; r <= instance_->table->primary->RowCount(); ++r) {
      std::u16string text;
      tblGetItemText(*instance_->table, 0, r, 3, text, false);
      names.push_back(runtime::Utf16ToUtf8(text));
    }
    EXPECT_EQ(names, each.names);
  }
}

// Every column type keeps the value read from its text, as stored once: a timestamp's text, a decimal rounded to
// its places, grouped numbers, whole numbers at their limits, a date-time with and without its time. Each column's
// validation rule sees its own column's text, and its code table maps its own texts.
TEST_F(Import, KeepsTheValueOfEveryColumnType) {
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=timestamp name=stamp dbname=\"s\") "
      "column=(type=decimal(2) name=price dbname=\"p\" validation=\"gettext() <> '9.99'\") "
      "column=(type=number name=amount dbname=\"a\") column=(type=real name=ratio dbname=\"r\") "
      "column=(type=ulong name=big dbname=\"b\") column=(type=long name=small dbname=\"l\" "
      "validation=\"gettext() <> '13'\") column=(type=datetime name=moment dbname=\"m\") "
      "column=(type=char(8) name=kind dbname=\"k\" values=\"Tea\tT/Rye\tR/\"))\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  instance_ = compiled_.instance.get();
  instance_->state2.Set(State2::NoMessageBoxes);
  EXPECT_EQ(Run(u"2026-12-30 10:11:12.123456,12.345,\"1,234.5\",0.1,4294967295,-2147483648,2026-12-30 10:11:12,Tea\n"
                u",-0.005,-0,3.4e38,0,2147483647,2026-12-30,Rye\n"
                u"x,1,2,3,4,13,2026-01-01,Tea",
                RP_IMPORT_CSV | RP_IMPORT_TEXT),
            -4);
  const std::vector<std::string> expect[] = {
      {"2026-12-30 10:11:12.123456", "12.35", "1234.5", "0.1", "4294967295", "-2147483648",
       "2026-12-30 10:11:12:000000", "T"},
      {"~", "-0.01", "-0", "3.4e+38", "0", "2147483647", "2026-12-30 00:00:00:000000", "R"}};
  ASSERT_EQ(instance_->table->primary->RowCount(), 3);
  for (std::int32_t r = 0; r < 2; ++r) {
    std::vector<std::string> row;
    for (int c = 1; c <= 8; ++c) {
      bool isNull = false;
      tblIsItemNull(*instance_->table, 0, r + 1, c, false, isNull);
      std::u16string text;
      tblGetItemText(*instance_->table, 0, r + 1, c, text, false);
      row.push_back(isNull ? std::string("~") : runtime::Utf16ToUtf8(text));
    }
    EXPECT_EQ(row, expect[r]) << "row " << r + 1;
  }
  // The third row passes the price's rule and fails the whole number's own.
  EXPECT_EQ(instance_->messageText, u"row 3, column \"small\": the value \"13\" fails the column's validation");
}

TEST_F(Import, SortsBeforeRegroupingAndMapsCodeTableNulls) {
  // A grouped object sorted by its group column: the imported rows join their runs in the sort order. The name's
  // code table shows "Nobody" for null.
  compiled_ = testing::Compile(
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"id\") "
      "column=(type=char(8) name=name dbname=\"name\" values=\"Tea\tT/Nobody\tnull!/\") "
      "column=(type=decimal(2) name=price dbname=\"price\") column=(type=date name=day dbname=\"day\") "
      "sort=\"id A\")\ngroup(level=1 header.height=10 trailer.height=10 by=(\"id\"))\n");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  instance_ = compiled_.instance.get();
  instance_->state2.Set(State2::NoMessageBoxes);
  EXPECT_EQ(Run(u"4,Tea\n1,Nobody\n3,Rye\n2,Tea", RP_IMPORT_CSV | RP_IMPORT_TEXT), 4);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|~|~|~", "2|T|~|~", "3|Rye|~|~", "4|T|~|~"}));
}

TEST_F(Import, FindsFilesByExtensionInAnyCase) {
  const std::string csv = File("rp-import-DATA.CSV", "1,a\n2,b\n");
  std::u16string name = runtime::Utf8ToUtf16(csv);
  RPImportRequest request{reinterpret_cast<const RPChar*>(name.c_str()), RP_IMPORT_BY_EXTENSION, 1, 0, 1, 0, 1};
  EXPECT_EQ(RPRecordpane::ImportFile(*instance_, &request), 2);
  EXPECT_EQ(request.type, 0x0808);
  EXPECT_EQ(runtime::Utf16ToUtf8(name), csv);  // the caller's name is left as it was
  // A name without an extension that does not exist is looked for with the kind's extension.
  File("rp-import-plain.csv", "5,e\n");
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(::testing::TempDir() + "rp-import-plain"), RP_IMPORT_CSV | RP_IMPORT_FILE), 1);
  // Only the last component counts: a period in a folder's name is no extension.
  std::filesystem::create_directories(::testing::TempDir() + "rp-import.d");
  File("rp-import.d/plain.csv", "6,f\n7,g\n");
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(::testing::TempDir() + "rp-import.d/plain"), RP_IMPORT_CSV | RP_IMPORT_FILE), 2);
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(::testing::TempDir() + "rp-import-missing.txt"), RP_IMPORT_BY_EXTENSION), -2);
  // A name that opens but cannot be read (a folder) is no source, never an empty one.
  for (const char* folder : {"rp-import-folder.csv", "rp-import-folder.xml"}) {
    std::filesystem::create_directories(::testing::TempDir() + folder);
    EXPECT_LT(Run(runtime::Utf8ToUtf16(::testing::TempDir() + folder), RP_IMPORT_BY_EXTENSION), -1) << folder;
  }
}

// A dBASE III file: header, descriptors, records (one deleted), and the end mark.
struct DbfField {
  const char* name;
  char type;
  unsigned char length;
};
const std::vector<DbfField> kDbfFields = {
    {"ID", 'N', 4}, {"NAME", 'C', 8}, {"PRICE", 'N', 6}, {"MEMO", 'M', 10}, {"DAY", 'D', 8}};

std::string DbfFile(const std::vector<std::string>& records, std::optional<std::uint16_t> recordLengthOverride = {},
                    std::uint16_t extraHeader = 0, const std::vector<DbfField>& fields = kDbfFields) {
  using Field = DbfField;
  std::uint16_t recordLength = 1;
  for (const Field& f : fields) recordLength += f.length;
  const std::uint16_t headerLength = static_cast<std::uint16_t>(32 + 32 * fields.size() + 1 + extraHeader);
  if (recordLengthOverride) recordLength = *recordLengthOverride;
  std::string bytes(32, '\0');
  bytes[0] = 0x03;
  bytes[8] = static_cast<char>(headerLength & 0xFF);
  bytes[9] = static_cast<char>(headerLength >> 8);
  bytes[10] = static_cast<char>(recordLength & 0xFF);
  bytes[11] = static_cast<char>(recordLength >> 8);
  for (const Field& f : fields) {
    std::string descriptor(32, '\0');
    descriptor.replace(0, std::strlen(f.name), f.name);
    descriptor[11] = f.type;
    descriptor[16] = static_cast<char>(f.length);
    bytes += descriptor;
  }
  bytes += '\x0D';
  bytes += std::string(extraHeader, 'x');
  for (const std::string& record : records) bytes += record;
  bytes += '\x1A';
  return bytes;
}

// One record: the deletion mark, then id (4), name (8), price (6), memo (10) and day (8), each padded.
std::string Record(char mark, std::string id, std::string name, std::string price, std::string day) {
  auto left = [](std::string text, std::size_t width) { return text.append(width - text.size(), ' '); };
  auto right = [](std::string text, std::size_t width) { return std::string(width - text.size(), ' ') + text; };
  return std::string(1, mark) + right(id, 4) + left(name, 8) + right(price, 6) + std::string(10, 'm') + left(day, 8);
}

TEST_F(Import, ReadsDbaseRecords) {
  const std::string dbf =
      File("rp-import.dbf",
           DbfFile({Record(' ', "1", "Tea", "3.40", "19991231"), Record('*', "2", "Gone", "0.00", "19990101"),
                    Record(' ', "3", "Rye", "1.25", "2024  02"), Record(' ', "4.00", "Blank", "0.00", "")},
                   std::nullopt, 3));
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(dbf), RP_IMPORT_BY_EXTENSION), 3);
  // The memo field gives an empty text, so the fourth column (a date) keeps its initial value. A whole number
  // padded with decimals fits the whole-number column.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|Tea|3.40|~", "3|Rye|1.25|~", "4|Blank|0.00|~"}));
  SetUp();
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(dbf), RP_IMPORT_DBF | RP_IMPORT_FILE, 2), 2);  // the deleted record is no row
  // A record length shorter than the fields, or 0, is a damaged header; a cut record ends the import.
  for (const std::uint16_t length : {std::uint16_t{10}, std::uint16_t{0}}) {
    SetUp();
    const std::string bad = File("rp-import-bad.dbf", DbfFile({Record(' ', "1", "Tea", "3.40", "19991231")}, length));
    EXPECT_EQ(Run(runtime::Utf8ToUtf16(bad), RP_IMPORT_BY_EXTENSION), -7);
  }
  SetUp();
  std::string cut = DbfFile({Record(' ', "1", "Tea", "3.40", "19991231"), " 2  Tw"});
  cut.pop_back();  // no end mark: the second record is cut short
  const std::string cutFile = File("rp-import-cut.dbf", cut);
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(cutFile), RP_IMPORT_BY_EXTENSION), -7);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(File("rp-import-v.dbf", "\x05rest")), RP_IMPORT_BY_EXTENSION), -10);
}

TEST_F(Import, ReadsDbaseDatesInTheRegionalOrder) {
  const std::vector<DbfField> fields = {{"ID", 'N', 4}, {"NAME", 'C', 8}, {"PRICE", 'N', 6}, {"DAY", 'D', 8}};
  const std::string dbf =
      File("rp-import-dates.dbf",
           DbfFile({"    1Tea       3.4019991231", "    2Rye       1.252024  02", "    3Oat       0.00        "},
                   std::nullopt, 0, fields));
  // The default order (month first), then a profile that writes the day first.
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(dbf), RP_IMPORT_BY_EXTENSION), 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|Tea|3.40|1999-12-31", "2|Rye|1.25|2024-01-02", "3|Oat|0.00|~"}));
  const std::string settings = File("rp-import-settings.ini", "[intl]\niDate=1\nsShortDate=dd/mm/yyyy\n");
  ::setenv(runtime::kSettingsFileVariable, settings.c_str(), 1);
  runtime::ReloadSettings();
  SetUp();
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(dbf), RP_IMPORT_BY_EXTENSION), 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|Tea|3.40|1999-12-31", "2|Rye|1.25|2024-01-02", "3|Oat|0.00|~"}));
  // Settings whose dates are written with another separator.
  const std::string dotted =
      File("rp-import-dotted.ini", "[intl]\niDate=1\nsDate=.\nsShortDate=dd.MM.yyyy\nsDecimal=,\nsThousand=.\n");
  ::setenv(runtime::kSettingsFileVariable, dotted.c_str(), 1);
  runtime::ReloadSettings();
  SetUp();
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(dbf), RP_IMPORT_BY_EXTENSION), 3) << runtime::Utf16ToUtf8(instance_->messageText);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|Tea|3.40|1999-12-31", "2|Rye|1.25|2024-01-02", "3|Oat|0.00|~"}));
  ::unsetenv(runtime::kSettingsFileVariable);
  runtime::ReloadSettings();
}

// Our own dBASE file reads back as it was saved: every number with the places it needs, texts of the code page,
// dates. A text outside the code page is refused with its reason, and the earlier file stays.
TEST_F(Import, OwnDbaseFilesReadBackAsSaved) {
  constexpr const char* kNumbers =
      "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"id\") column=(type=char(20) name=name dbname=\"name\") "
      "column=(type=number name=x dbname=\"x\") column=(type=date name=day dbname=\"day\"))\n";
  compiled_ = testing::Compile(std::string(kNumbers) +
                               "data(1, \"x\", 3.14159265358979, 2024-02-29, 2, null, -0.0000001, null, "
                               "3, \"x\", 123456789012, 1999-12-31)");
  ASSERT_TRUE(compiled_.instance) << compiled_.error;
  instance_ = compiled_.instance.get();
  instance_->table->primary->Attach(instance_, instance_->table.get());
  ASSERT_EQ(rpLoadStoredRows(*instance_->table), 3);
  tblSetItem(*instance_->table, 0, 1, 2, static_cast<int>(ColumnType::Char),
             RPItemValue{TextRef(u"Espr\u00e9 \u20ac")});
  const std::vector<std::string> saved = Rows();
  EXPECT_EQ(saved[0], "1|Espr\u00e9 \u20ac|3.14159265358979|2024-02-29");
  EXPECT_EQ(saved[1], "2|~|-1e-07|~");
  const std::string dbf = ::testing::TempDir() + "rp-own.dbf";
  files_.push_back(dbf);
  for (const int type : {8, 9}) {
    std::u16string why;
    ASSERT_EQ(rpSaveRows(*instance_->table, {dbf, type, false}, &why), 3) << type << runtime::Utf16ToUtf8(why);
    testing::Compiled fresh = testing::Compile(kNumbers);
    std::swap(compiled_, fresh);
    instance_ = compiled_.instance.get();
    instance_->state2.Set(State2::NoMessageBoxes);
    EXPECT_EQ(Run(runtime::Utf8ToUtf16(dbf), RP_IMPORT_DBF | RP_IMPORT_FILE), 3) << type;
    // dBASE II keeps dates as ISO text, which reads back the same.
    EXPECT_EQ(Rows(), saved) << type;
    std::swap(compiled_, fresh);
    instance_ = compiled_.instance.get();
  }
  tblSetItem(*instance_->table, 0, 3, 2, static_cast<int>(ColumnType::Char),
             RPItemValue{TextRef(u"Esp \u2713 \U0001F600")});
  RPSaveAsRequest request{runtime::Utf8ToUtf16(dbf), 9, 4};
  EXPECT_EQ(rpSaveAs(*instance_, request), -1);
  EXPECT_EQ(runtime::Utf16ToUtf8(instance_->messageText),
            "row 3, column \"name\": the character \u2713 (U+2713) is not in code page 1252, which dBASE III holds");
}

TEST_F(Import, ReadsXmlByPositionOrByTemplate) {
  const std::u16string data =
      u"<?xml version=\"1.0\"?><rows><row><a>1</a><b>Tea &amp; co</b><c>2.5</c></row>"
      u"<row><a>2</a><b/><c>3</c></row></rows>";
  EXPECT_EQ(Run(data, RP_IMPORT_XML | RP_IMPORT_TEXT), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|Tea & co|2.50|~", "2|none|3.00|~"}));
  SetUp();
  EXPECT_EQ(Run(u"<rows><row>", RP_IMPORT_XML | RP_IMPORT_TEXT), -11);
  // A template: the detail element is the row; element texts and attribute values name the columns.
  SetUp();
  RPTemplateLists& lists = rpTemplateListsOf(*instance_);
  lists.importList = rpCreateImportDataList();
  RPXMLExportTemplate entry;
  entry.name = u"t";
  entry.xml =
      u"<shop><item __kfband=\"detail\" code=\"id\"><label>name</label><cost>price</cost>"
      u"<again>name</again></item></shop>";
  lists.importList->templates.push_back(entry);
  lists.importList->useTemplate.name = u"t";
  const std::u16string shop =
      u"<shop><item code=\"7\"><label>Rye</label><cost>1.5</cost></item><item code=\"8\"><cost>2</cost></item>"
      u"</shop>";
  EXPECT_EQ(Run(shop, RP_IMPORT_XML | RP_IMPORT_TEXT), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"7|Rye|1.50|~", "8|none|2.00|~"}));
  lists.importList->useTemplate.name = u"missing";
  EXPECT_EQ(Run(shop, RP_IMPORT_XML | RP_IMPORT_TEXT), -12);
}

// The start row skips whole rows in both modes; a template ignores the requested columns, but its entries for a
// column before the destination column are dropped. White space between elements is no value; a value of blanks is.
TEST_F(Import, XmlRangesByPositionAndByTemplate) {
  const std::u16string data =
      u"<rows><row><a>1</a><b>Tea</b><c>2.5</c></row><row><a>2</a><b>Rye</b><c>3</c></row></rows>";
  const std::u16string indented = u"<rows>\n  <row>\n    <a>3</a>\n    <b>  </b>\n  </row>\n</rows>\n";
  const std::u16string shop =
      u"<shop><item code=\"7\"><label>Rye</label><cost>1.5</cost></item><item code=\"8\"><cost>2</cost></item>"
      u"</shop>";
  const struct {
    const char* what;
    const std::u16string& source;
    bool withTemplate;
    std::int32_t startRow;
    std::int16_t startColumn, endColumn, destination;
    std::int32_t result;
    std::vector<std::string> rows;
  } cases[] = {
      {"start row 2", data, false, 2, 1, 0, 1, 1, {"2|Rye|3.00|~"}},
      {"indented, a value of blanks", indented, false, 1, 1, 0, 1, 1, {"3|  |~|~"}},
      {"start row 2, template", shop, true, 2, 1, 0, 1, 1, {"8|none|2.00|~"}},
      {"requested columns ignored", shop, true, 1, 2, 2, 1, 2, {"7|Rye|1.50|~", "8|none|2.00|~"}},
      {"destination column 3", shop, true, 1, 1, 0, 3, 2, {"~|none|1.50|~", "~|none|2.00|~"}},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.withTemplate) {
      RPTemplateLists& lists = rpTemplateListsOf(*instance_);
      lists.importList = rpCreateImportDataList();
      RPXMLExportTemplate entry;
      entry.name = u"t";
      entry.xml = u"<shop><item __kfband=\"detail\" code=\"id\"><label>name</label><cost>price</cost></item></shop>";
      lists.importList->templates.push_back(entry);
      lists.importList->useTemplate.name = u"t";
    }
    EXPECT_EQ(Run(c.source, RP_IMPORT_XML | RP_IMPORT_TEXT, c.startRow, 0, c.startColumn, c.endColumn, c.destination),
              c.result)
        << c.what;
    EXPECT_EQ(Rows(), c.rows) << c.what;
  }
}

TEST_F(Import, TakesTypedValueTables) {
  const std::u16string longText = u"far too long for eight";
  const std::u16string price = u"3.75";
  const std::u16string day = u"2024-12-24";
  const std::u16string id = u"5";
  const double number = 7;
  const void* row1[] = {id.c_str(), longText.c_str(), price.c_str(), day.c_str()};
  const std::u16string bad = u"not a date";
  const void* row2[] = {id.c_str(), nullptr, price.c_str(), bad.c_str()};
  const void* const* rows[] = {row1, row2};
  RPValueDescriptor kinds[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  RPValueTable table{4, 1, rows, kinds, RP_VALUES_REPLACE | RP_VALUES_LAST | RP_VALUES_TRANSFER};
  EXPECT_EQ(RPRecordpane::LoadValueTable(*instance_, table), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5|far too |3.75|2024-12-24"}));
  // The checks run on every call and before anything is reset.
  table.columnCount = 3;
  EXPECT_EQ(RPRecordpane::LoadValueTable(*instance_, table), -11);
  table.columnCount = 4;
  kinds[0].kind = 7;  // a whole number for a long column: only number columns take them
  EXPECT_EQ(RPRecordpane::LoadValueTable(*instance_, table), -10);
  EXPECT_EQ(Rows().size(), 1u);
  (void)number;
  kinds[0].kind = 1;
  table.rowCount = 2;
  table.flags = 0;
  EXPECT_EQ(RPRecordpane::LoadValueTable(*instance_, table), -12);
  // A date record counts its years from 1900, as the engine's does, and its months from 1.
  const RPValueDateTime christmas{0, 124, 12, 24, 0, 0, 0, 0};
  const void* row3[] = {id.c_str(), id.c_str(), price.c_str(), &christmas};
  const void* const* dated[] = {row3};
  kinds[3].kind = 4;
  RPValueTable records{4, 1, dated, kinds, RP_VALUES_REPLACE | RP_VALUES_TRANSFER};
  EXPECT_EQ(RPRecordpane::LoadValueTable(*instance_, records), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5|5|3.75|2024-12-24"}));
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

// A file of many more rows than are read at a time: what a failure far in leaves stored, and a range that ends
// before a damaged row never reads it.
TEST_F(Import, AFailureFarInLeavesTheRowsBeforeIt) {
  std::string rows;
  for (int r = 1; r <= 5000; ++r)
    rows += fmt::format("{},\"n\r\n{}\",{}.5,2024-01-{:02d}\r\n", r, r % 100, r, r % 28 + 1);
  const auto withRow = [](const std::string& into, int at, const std::string& row) {
    std::size_t start = 0;
    for (int r = 1; r < at; ++r) start = into.find("\r\n", into.find("\r\n", start) + 2) + 2;
    return into.substr(0, start) + row + into.substr(start);
  };
  // A field past the last column that opens a quote no one closes, in a row whose own fields are whole.
  const std::string openPast = rows + "5001,x,5001.5,2024-01-01,\"open\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::int32_t startRow, endRow;
    std::int32_t answer, kept;
    const char* reason;
    const char* last;  // the last row kept
  } cases[] = {
      // The row cut short is not kept.
      {"a quoted field left open", rows + "5001,\"open\r\n", 1, 0, -7, 5000,
       "line 10001: the quoted field that begins there is not closed", "5000|n\r\n0|5000.50|2024-01-17"},
      // The row refused is kept with the fields before the refused one, marked new and modified.
      {"a value the column cannot hold", withRow(rows, 3000, "3000,fine,x\r\n"), 1, 0, -4, 3000,
       "row 3000, column \"price\": the value \"x\" does not fit the column", "3000|fine|~|~"},
      // The row is kept; the step past it fails.
      {"an open quote past the last column", openPast, 1, 0, -7, 5001,
       "line 10001: the quoted field that begins there is not closed", "5001|x|5001.50|2024-01-01"},
      // Read ahead already when the refusal ends the import: the refusal is what it reports.
      {"a refusal before an open quote past the last column", withRow(openPast, 2, "2,fine,x\r\n"), 1, 0, -4, 2,
       "row 2, column \"price\": the value \"x\" does not fit the column", "2|fine|~|~"},
      {"a range that ends before the open field", rows + "5001,\"open\r\n", 5, 2600, 2596, 2596, "",
       "2600|n\r\n0|2600.50|2024-01-25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string path = File("rp-import-far.csv", c.bytes);
    EXPECT_EQ(Run(runtime::Utf8ToUtf16(path), RP_IMPORT_CSV | RP_IMPORT_FILE, c.startRow, c.endRow), c.answer);
    EXPECT_EQ(A(instance_->messageText), c.reason);
    ASSERT_EQ(instance_->table->primary->RowCount(), c.kept);
    EXPECT_EQ(Row(0), fmt::format("{}|n\r\n{}|{}.50|2024-01-{:02d}", c.startRow, c.startRow % 100, c.startRow,
                                  c.startRow % 28 + 1));
    EXPECT_EQ(Row(c.kept - 1), c.last);
    EXPECT_EQ(tblGetRowStatus(*instance_->table, 0, c.kept), 3);
  }
}

// Every kind of value a saved CSV holds, for the round trip of save and import.
constexpr const char* kKinds =
    "release 11.5;\nrecordpane(units=1)\ndetail(height=20)\n"
    "table(column=(type=decimal(0) name=key dbname=\"key\") column=(type=char(2000000) name=note dbname=\"note\") "
    "column=(type=decimal(2) name=price dbname=\"price\") column=(type=number name=x dbname=\"x\") "
    "column=(type=date name=day dbname=\"day\") column=(type=time name=at dbname=\"at\") "
    "column=(type=datetime name=stamp dbname=\"stamp\"))\n";

class RoundTrip : public Import {
 protected:
  // Loads `data` into a fresh table of kKinds.
  void Load(const std::string& data) {
    compiled_ = testing::Compile(std::string(kKinds) + data);
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    instance_ = compiled_.instance.get();
    instance_->state2.Set(State2::NoMessageBoxes);
    instance_->table->primary->Attach(instance_, instance_->table.get());
    ASSERT_GE(rpLoadStoredRows(*instance_->table), 0);
  }
  // Every row as "a|b|...", null as "~".
  std::vector<std::string> AllRows() {
    std::vector<std::string> rows;
    for (std::int32_t r = 0; r < instance_->table->primary->RowCount(); ++r) {
      std::string out;
      for (int c = 1; c <= 7; ++c) {
        bool isNull = false;
        tblIsItemNull(*instance_->table, 0, r + 1, c, false, isNull);
        std::u16string text;
        tblGetItemText(*instance_->table, 0, r + 1, c, text, false);
        out += (c > 1 ? "|" : "") + (isNull ? std::string("~") : runtime::Utf16ToUtf8(text));
      }
      rows.push_back(out);
    }
    return rows;
  }
  // Saves the rows as CSV without a heading and imports the file into a fresh table: the saved bytes.
  std::string SaveAndImport(std::int32_t rows) {
    const std::string csv = ::testing::TempDir() + "rp-round-trip.csv";
    files_.push_back(csv);
    std::u16string why;
    EXPECT_EQ(rpSaveRows(*instance_->table, {csv, 3, false}, &why), rows) << runtime::Utf16ToUtf8(why);
    Load("");
    EXPECT_EQ(Run(runtime::Utf8ToUtf16(csv), RP_IMPORT_CSV | RP_IMPORT_FILE), rows) << A(instance_->messageText);
    return runtime::ReadWholeFile(csv).value_or("<missing>");
  }
};

// The values come back as they were saved, and the saved text of each stays as it is written.
TEST_F(RoundTrip, SavedCsvImportsBackToTheSameValues) {
  Load(
      "data(9223372036854775807, \"plain\", 12.50, 0.1, 2024-02-29, 13:05:00, 2004-02-09 13:05:00.120000, "
      "-9223372036854775807, \"a,~\"b~\" \", -0.05, -1e-07, 1900-01-01, 00:00:00, 1999-12-31 23:59:59, "
      "0, \"line~r~nbreak~nand more\", 0.00, 123456789012, null, 23:59:59.000001, null, "
      "null, null, null, null, null, null, null, "
      "42, \"set below\", -1234567.89, 999999999999999, 2000-01-01, 12:00:00, "
      "2000-01-01 00:00:00, "
      "7, \"~\"quoted from the start\", 3.00, 1e+16, 2020-12-31, 08:05:09, null, "
      "8, \"\", 1, -0.0, null, null, null)");
  tblSetItem(*instance_->table, 0, 5, 2, static_cast<int>(ColumnType::Char),
             RPItemValue{TextRef(u"Espr\u00e9 \u20ac \u2713 \U0001F600")});
  const std::vector<std::string> before = AllRows();
  const std::string bytes = SaveAndImport(7);
  EXPECT_EQ(bytes,
            "9223372036854775807,plain,12.50,0.1,2024-02-29,13:05:00,2004-02-09 13:05:00.12\r\n"
            "-9223372036854775807,\"a,\"\"b\"\" \",-0.05,-1e-07,1900-01-01,00:00:00,1999-12-31 23:59:59\r\n"
            "0,\"line\r\nbreak\nand more\",0.00,123456789012,,23:59:59.000001,\r\n"
            ",,,,,,\r\n"
            "42,Espr\u00e9 \u20ac \u2713 \U0001F600,-1234567.89,999999999999999,2000-01-01,12:00:00,"
            "2000-01-01 00:00:00\r\n"
            "7,\"\"\"quoted from the start\",3.00,1e+16,2020-12-31,08:05:09,\r\n"
            "8,,1.00,-0,,,\r\n");
  std::vector<std::string> expected = before;
  expected[6] = "8|~|1.00|-0|~|~|~";  // an empty text is saved as null
  EXPECT_EQ(AllRows(), expected);
}

// A file read in pieces: rows, quoted line breaks and a long text across the pieces read the same, the line of
// a failure counts the rows before it, and imported rows that share a text keep their own values when one is set.
TEST_F(RoundTrip, LargeFilesReadInPiecesAsAWhole) {
  std::string data = "data(";
  for (int r = 0; r < 20000; ++r) {
    if (r == 10000) {
      data += "10000, \"" + std::string(1200000, 'x') + "\", 1.00, 1, null, null, null, ";
      continue;
    }
    data += fmt::format("{}, \"{}\", {}.25, {}, 2024-01-{:02d}, null, null, ", r,
                        r % 3 == 0 ? "same~nline" : "set below", r, r * 0.5, r % 28 + 1);
  }
  data += "20000, null, null, null, null, null, null)";
  Load(data);
  for (std::int32_t r = 1; r < 20000; r += 3) {
    tblSetItem(*instance_->table, 0, r + 1, 2, static_cast<int>(ColumnType::Char),
               RPItemValue{TextRef(r % 2 == 0 ? u"Gr\u00fc\u00df \U0001F600" : u"Gr\u00fc\u00df")});
  }
  const std::vector<std::string> before = AllRows();
  SaveAndImport(20001);
  EXPECT_EQ(AllRows(), before);

  tblSetItem(*instance_->table, 0, 4, 2, static_cast<int>(ColumnType::Char), RPItemValue{TextRef(u"edited")});
  EXPECT_EQ(Row(3).substr(0, 9), "3|edited|");
  EXPECT_EQ(Row(6).substr(0, 12), "6|same\nline|");
  ASSERT_EQ(rpSetSort(*instance_, u"note a, key a"), 1);
  rpSortPrimary(*instance_);
  EXPECT_EQ(Row(0).substr(0, 8), "20000|~|");  // null first
  EXPECT_EQ(Row(1).substr(0, 9), "3|edited|");
  EXPECT_EQ(Row(2).substr(0, 9), "1|Gr\u00fc\u00df|");
  ASSERT_EQ(rpSetFilter(*instance_, u"note = 'same~nline'"), 0);
  rpFilter(*instance_);
  EXPECT_EQ(instance_->table->primary->RowCount(), 6666);
  EXPECT_EQ(Row(0).substr(0, 12), "0|same\nline|");

  // A quoted field left open far into the file fails with its own line.
  std::string open;
  for (int r = 0; r < 100000; ++r) open += fmt::format("{},\"two\nlines\"\r\n", r);
  open += "7,\"never closed\n";
  const std::string path = File("rp-import-open.csv", open);
  Load("");
  EXPECT_EQ(Run(runtime::Utf8ToUtf16(path), RP_IMPORT_CSV | RP_IMPORT_FILE), -7);
  EXPECT_EQ(A(instance_->messageText), "line 200001: the quoted field that begins there is not closed");
  EXPECT_EQ(instance_->table->primary->RowCount(), 100000);
}

}  // namespace
}  // namespace rp
