/*
 * Runs rpSaveRows over a small compiled table and checks both its return value and the bytes it
 * leaves. The fixture compiles the definition, attaches the primary buffer and loads the stored
 * rows before each test. The tests then choose an output by type number, going to a file in a
 * temporary directory or to a clipboard callback. Some tests alter the column records first, which
 * stays local because gtest builds a new fixture for each test.
 */
#include "engine/files/data/save_rows.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/data/data_buffer.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;

// Four exportable columns around a timestamp and a blob, two rows.
constexpr std::string_view kOrders =
    "release 11.5;\ntable(column=(type=long name=id dbname=\"emp.emp_id\") "
    "column=(type=timestamp name=ts dbname=\"ts\") column=(type=char(20) name=who dbname=\"who\") "
    "column=(type=blob name=b dbname=\"b\") column=(type=date name=day dbname=\"orders.day\") "
    "column=(type=time name=at dbname=\"at\") column=(type=decimal(2) name=price dbname=\"price\"))\n"
    "data(7, \"2024-01-02 03:04:05\", \"a,~\"b\", 2004-02-09, 13:05:00, 12.5, "
    "null, null, null, null, null, null)";

class SaveRows : public ::testing::Test {
 protected:
  // The order matters: Table() dereferences the compiled instance, so the compile is asserted
  // first, and the buffer is attached before the rows go into it. A fatal failure here keeps the
  // test body from running.
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("saverows");
    compiled_ = Compile(kOrders);
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    Table().primary->Attach(compiled_.instance.get(), &Table());
    ASSERT_EQ(rpLoadStoredRows(Table()), 2);
  }

  // The reference points into compiled_, so an edit made through it is seen by the next save.
  RPTableRecord& Table() { return *compiled_.instance->table; }
  std::string PathOf(const std::string& name) const { return directory_->Path() + "/" + name; }

  std::optional<runtime::TempDirectory> directory_;
  testing::Compiled compiled_;
};

TEST_F(SaveRows, WritesTheExportableColumnsOfEveryRow) {
  const struct {
    int type;
    bool header;
    std::string expected;
  } cases[] = {
      {3, true, "emp_id,who,day,at,price\r\n7,\"a,\"\"b\",2004-02-09,13:05:00,12.50\r\n,,,,\r\n"},
      {99, false, "7\ta,\"b\t2004-02-09\t13:05:00\t12.50\r\n\t\t\t\t\r\n"},  // an unknown type saves text
      {10, false,
       "CREATE TABLE \"out\" (\"emp_id\" DOUBLE PRECISION, \"who\" VARCHAR(20), \"day\" DATE, \"at\" TIME, "
       "\"price\" DECIMAL(31,2));\nINSERT INTO \"out\" VALUES (7, 'a,\"b', '2004-02-09', '13:05:00', 12.50);\n"
       "INSERT INTO \"out\" VALUES (NULL, NULL, NULL, NULL, NULL);\n"},
  };
  // All cases share one path, so each save must replace what the one before it wrote.
  for (const auto& c : cases) {
    const std::string path = PathOf("out.txt");
    EXPECT_EQ(rpSaveRows(Table(), {path, c.type, c.header}), 2) << c.type;
    EXPECT_EQ(runtime::ReadWholeFile(path).value_or("<missing>"), c.expected) << c.type;
  }
}

TEST_F(SaveRows, AColumnWithoutNamesIsHeadedByItsNumber) {
  Table().columns[3].name.clear();
  Table().columns[3].dbName.clear();
  std::u16string text;
  // With an empty path the text goes to the callback, which returns true to accept it.
  RPSaveRowsRequest request{"", 11, true};
  request.clipboard = [&](std::u16string t) {
    text = std::move(t);
    return true;
  };
  EXPECT_EQ(rpSaveRows(Table(), request), 2);
  // The number is the column's place in the table, not in the output. The nameless column is
  // written second, since the timestamp is left out, yet it is headed col_3.
  EXPECT_EQ(text.substr(0, text.find(u'\r')), u"emp_id\tcol_3\tday\tat\tprice");
}

TEST_F(SaveRows, WorkbookTypesWriteTheirContainers) {
  const struct {
    int type;
    std::string_view signature;
  } cases[] = {
      {15, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"}, {20, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"}, {22, "PK"}, {23, "PK"}};
  // Types 15 and 20 start with the OLE compound file signature, 22 and 23 with that of a ZIP
  // archive. Only the prefix is compared, and a missing file reads as empty, which matches
  // neither.
  for (const auto& c : cases) {
    const std::string path = PathOf("book");
    EXPECT_EQ(rpSaveRows(Table(), {path, c.type, true}), 2) << c.type;
    EXPECT_EQ(runtime::ReadWholeFile(path).value_or("").substr(0, c.signature.size()), c.signature) << c.type;
  }
}

TEST_F(SaveRows, FailuresReportMinusOneAndKeepTheEarlierFile) {
  const std::string path = PathOf("kept.csv");
  ASSERT_TRUE(runtime::WriteFileAtomically(path, "earlier"));
  EXPECT_EQ(rpSaveRows(Table(), {path, 19, false}), -1) << "PDF is not a row save";
  EXPECT_EQ(rpSaveRows(Table(), {path, 18, false}), -1) << "XSL-FO is not a row save";
  // The changes add up from here on: this one makes a single type fail, and the loop after it
  // leaves no column to write for any type.
  Table().columns[3].size = 3;  // "a,\"b" no longer fits a dBASE field of 2 characters
  EXPECT_EQ(rpSaveRows(Table(), {path, 9, false}), -1);
  for (RPColumnDef& column : Table().columns) {
    column.flagsB.Set(ColumnFlagB::FreeSlot);
  }
  EXPECT_EQ(rpSaveRows(Table(), {path, 3, false}), -1) << "no exportable column";
  // One check at the end covers all four failed saves, as any of them touching the file would have
  // lost this text.
  EXPECT_EQ(runtime::ReadWholeFile(path), "earlier");
}

}  // namespace
}  // namespace rp
