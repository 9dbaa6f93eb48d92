// Change blobs: the bytes a row record is written as, edits that reach the database through a blob applied to
// another object, and blobs that are cut or spoiled, which are refused whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/changed_rows.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "recordpane/database.h"
#include "recordpane/recordpane.h"
#include "recordpane/update.h"
#include "runtime/db/db_transaction.h"

namespace rp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hand-written blob bytes, most significant byte first.
struct BlobBytes {
  // Builder calls return the object itself, so a blob is written as one chain. Taking `.bytes` at
  // the end of a chain on a temporary copies the vector, so the result outlives the builder.
  Bytes bytes;
  BlobBytes& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  // The high byte goes first: 0x4000 is written as 40 00. Long and Text are built on this, so the
  // byte order is decided here alone.
  BlobBytes& Short(std::uint16_t v) {
    return Byte(static_cast<std::uint8_t>(v >> 8)).Byte(static_cast<std::uint8_t>(v));
  }
  BlobBytes& Long(std::uint32_t v) {
    return Short(static_cast<std::uint16_t>(v >> 16)).Short(static_cast<std::uint16_t>(v));
  }
  // The length counts 16-bit units, not bytes, and takes in the closing zero unit. An empty text
  // is therefore length 1 followed by 00 00, and "AB" takes 4 + 3 * 2 = 10 bytes.
  BlobBytes& Text(std::u16string_view text) {
    Long(static_cast<std::uint32_t>(text.size() + 1));
    for (const char16_t unit : text) Short(unit);
    return Short(0);
  }
  // Signature, version label and the column types after column 0.
  BlobBytes& Head(std::vector<std::uint32_t> types, std::u16string_view signature = u"Glimmerstack ChangeBlob") {
    // The column count is one more than the types listed because it takes in column 0: Head({1,
    // 2}) writes 3, then 17 and 4, then 1 and 2.
    Text(signature).Text(u"Version 11.5").Long(static_cast<std::uint32_t>(types.size() + 1)).Long(17).Long(4);
    for (const std::uint32_t type : types) Long(type);
    return *this;
  }
};

// Column a is number 1 and travels as type 1, b is number 2 and travels as type 2, which is why
// the blobs for this definition start with Head({1, 2}). There is no retrieve or update, so the
// tests using it work on the row buffers alone.
constexpr char16_t kPairDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(10) name=a dbname="t.a") column=(type=number name=b dbname="t.b"))
column(name=a band=detail id=1 x="4" y="1" width="80" height="18")
)";

std::unique_ptr<RPInstance> Compiled(std::u16string_view definition) {
  std::u16string error;
  auto instance = rpCompile(definition, &error);
  EXPECT_NE(instance, nullptr) << std::string(error.begin(), error.end());
  return instance;
}

// Reduces an item to a short text for comparing. A 32-bit number keeps just its last digit (42
// gives "#2"), and other non-null items, doubles among them, all give "value". A test that cares
// about such a value has to read the item itself.
std::u16string TextOf(const RPDataBuffer& rows, std::int32_t row, int column) {
  RPItemValue value;
  if (rows.GetItem(row, column, value) != ItemAccess::Done) return u"?";
  if (const auto* text = std::get_if<TextRef>(&value)) return std::u16string(text->View());
  if (const auto* number = std::get_if<std::int32_t>(&value))
    return std::u16string(u"#") + char16_t(u'0' + *number % 10);
  return IsNullItem(value) ? u"null" : u"value";
}

// What a refused blob must leave alone: every row of the three buffers with its status and items.
std::u16string Fingerprint(RPInstance& instance) {
  std::u16string print;
  for (int b = 0; b < 3; ++b) {
    // A buffer that is absent adds nothing to the print, so a null pointer here counts the same as
    // a buffer without rows.
    const RPDataBuffer* rows = rpBufferByNumber(*instance.table, b);
    for (std::int32_t r = 0; rows != nullptr && r < rows->RowCount(); ++r) {
      print += char16_t(u'0' + b);
      // The status goes in as one raw unit. Status 0 puts a zero unit inside the string, which
      // does no harm because std::u16string compares by length and not up to a terminator.
      print += char16_t(rows->Row(r)->header.status.Bits());
      for (int c = 1; c < instance.table->ColumnCount(); ++c) print += TextOf(*rows, r, c) + u"|";
      // The mark tells whether the row keeps originals, not what they are.
      print += rows->HasOriginals(r) ? u"o;" : u";";
    }
  }
  return print;
}

// Builds the expected blob by hand next to the one GetChanges writes, so a change of field order,
// width or byte order shows up as a difference in bytes. Ids and the change count are taken from
// the row, as their values are the buffer's own business.
TEST(ChangeBlob, WritesRowRecordsByteForByte) {
  auto sender = Compiled(kPairDefinition);
  RPDataBuffer& rows = *rpBufferByNumber(*sender->table, 0);
  std::vector<std::uint8_t> blob;
  // Starts at a value that cannot be a count, to show that GetChanges sets it to 0 even when it
  // returns -1.
  std::int32_t count = -1;
  EXPECT_EQ(sender->presentation->GetChanges(blob, count), -1) << "no changed row, no blob";
  EXPECT_TRUE(blob.empty());
  EXPECT_EQ(count, 0);

  rows.AppendNewRow();  // status 0: never written, whatever its items
  const std::int32_t r = rows.AppendNewRow();
  // PutItem lays down the value that ModifyItem then keeps as the original. This is how the record
  // comes to hold "AB" as the item and "A" as its original.
  ASSERT_EQ(rows.PutItem(r, 1, TextRef(u"A")), ItemAccess::Done);
  ASSERT_EQ(rows.ModifyItem(r, 1, TextRef(u"AB")), ItemAccess::Done);
  rows.DropOriginal(r, 2);  // the null double keeps no original
  const RPRowHeader& header = rows.Row(r)->header;
  const std::int32_t length = sender->presentation->GetChanges(blob, count);

  BlobBytes expected;
  // The section count is 1 although the buffer has two rows, because the untouched row is left out
  // of the count as well as the records.
  expected.Head({1, 2}).Text(u"DATA").Long(1);
  // The row head takes 18 bytes: the status in two, then four longs. With 1 + 10 + 1 + 8 bytes for
  // the text item and its original and 2 for the null double, the record is 40 bytes long.
  expected.Short(0x4000).Long(header.id).Long(header.id).Long(header.changeCount).Long(0);
  expected.Byte(0).Text(u"AB").Byte(2).Text(u"A");  // 00, 00 00 00 03 00 41 00 42 00 00, 02, 00 00 00 02 00 41 00 00
  expected.Byte(1).Byte(4);                         // a null double with no original
  // Sections without rows are still written, as a name and a zero count.
  expected.Text(u"DELETE").Long(0).Text(u"FILTER").Long(0);
  EXPECT_EQ(blob, expected.bytes);
  EXPECT_EQ(length, static_cast<std::int32_t>(expected.bytes.size()));
  EXPECT_EQ(count, 1);
  // Writing the blob also leaves its mark on the sender's row: the id it was sent under is kept as
  // the exchanged id.
  EXPECT_EQ(header.ExchangedId(), header.id);
}

// The signature and the section names are spelled in other letter case than GetChanges writes
// them, so this also shows that they are matched without regard to case.
TEST(ChangeBlob, AppliesAHandWrittenBlobToAnEmptyTarget) {
  BlobBytes blob;
  blob.Head({1, 2}, u"GLIMMERSTACK changeblob").Text(u"data").Long(1);
  // The last two bytes of this line belong to different items: 4 closes the text, which has no
  // original, and 0 opens the number, which has a value.
  blob.Short(0x8000 | 0x4000).Long(7).Long(7).Long(3).Long(0).Byte(0).Text(u"new").Byte(4).Byte(0);
  // An IEEE double, most significant byte first: 3.125 is 1.5625 * 2, so the exponent field is
  // 0x400 and the fraction 0.5625 gives the 9 after it.
  for (const std::uint8_t b : {0x40, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) blob.Byte(b);  // 3.125
  blob.Byte(4);
  blob.Text(u"Delete").Long(1).Short(0x4000).Long(9).Long(9).Long(1).Long(0);
  blob.Byte(1).Byte(2).Text(u"was").Byte(1).Byte(3);  // a null text whose original was "was"; null original
  blob.Text(u"FILTER").Long(0);

  auto target = Compiled(kPairDefinition);
  ASSERT_EQ(target->presentation->SetChanges(blob.bytes.data(), static_cast<std::uint32_t>(blob.bytes.size())), 0);
  const RPDataBuffer& primary = *rpBufferByNumber(*target->table, 0);
  const RPDataBuffer& deleted = *rpBufferByNumber(*target->table, 1);
  ASSERT_EQ(primary.RowCount(), 1);
  ASSERT_EQ(deleted.RowCount(), 1);
  // Both status bits arrive as sent: 0x8000 | 0x4000 is 0xC000.
  EXPECT_EQ(primary.Row(0)->header.status.Bits(), 0xC000);
  EXPECT_EQ(primary.Row(0)->header.ExchangedId(), 7u);
  EXPECT_EQ(TextOf(primary, 0, 1), u"new");
  RPItemValue number;
  ASSERT_EQ(primary.GetItem(0, 2, number), ItemAccess::Done);
  EXPECT_EQ(std::get<double>(number), 3.125);
  EXPECT_FALSE(primary.HasOriginal(0, 1));
  EXPECT_EQ(TextOf(deleted, 0, 1), u"null");
  ASSERT_TRUE(deleted.HasOriginal(0, 1));
  EXPECT_EQ(std::get<TextRef>((*deleted.Row(0)->header.Originals())[1]->value).View(), u"was");
  // Marker 3 differs from marker 4: the original exists and is null, whereas 4 leaves the item
  // with no original at all.
  ASSERT_TRUE(deleted.HasOriginal(0, 2));
  EXPECT_TRUE(IsNullItem((*deleted.Row(0)->header.Originals())[2]->value));
}

// A blob whose one DATA record has the text "x" with the presence byte and original marker given, and a null
// double without original.
Bytes OneTextRecord(std::uint8_t presence, std::uint8_t marker) {
  BlobBytes blob;
  blob.Head({1, 2}).Text(u"DATA").Long(1).Short(0x4000).Long(1).Long(1).Long(0).Long(0);
  blob.Byte(presence).Text(u"x").Byte(marker).Byte(1).Byte(4);
  return blob.Text(u"DELETE").Long(0).Text(u"FILTER").Long(0).bytes;
}

// A refusal must come before the first change to the target. A blob cut in its last byte still has
// two whole DATA records in front of the cut, so applying records while reading would show in the
// fingerprint.
TEST(ChangeBlob, RefusesCutAndSpoiledBlobsWithoutChangingAnything) {
  auto sender = Compiled(kPairDefinition);
  RPDataBuffer& rows = *rpBufferByNumber(*sender->table, 0);
  for (int i = 0; i < 2; ++i) {
    const std::int32_t r = rows.AppendNewRow();
    ASSERT_EQ(rows.PutItem(r, 1, TextRef(u"kept")), ItemAccess::Done) << r;
    ASSERT_EQ(rows.ModifyItem(r, 1, TextRef(i == 0 ? u"first" : u"second")), ItemAccess::Done);
  }
  std::vector<std::uint8_t> blob;
  std::int32_t count = 0;
  ASSERT_EQ(rows.CountChangedRows(), 2);
  ASSERT_GT(sender->presentation->GetChanges(blob, count), 0);

  auto target = Compiled(kPairDefinition);
  RPDataBuffer& held = *rpBufferByNumber(*target->table, 0);
  held.PutItem(held.AppendNewRow(), 1, TextRef(u"kept"));  // the row the first record names
  const std::u16string before = Fingerprint(*target);
  // Runs over each proper prefix, the empty one included. A length of 0 with a real pointer gives
  // -1, while the null pointer below has its own code, -5.
  for (std::uint32_t cut = 0; cut < blob.size(); ++cut) {
    EXPECT_EQ(target->presentation->SetChanges(blob.data(), cut), -1) << "cut at " << cut;
    ASSERT_EQ(Fingerprint(*target), before) << "cut at " << cut;
  }
  EXPECT_EQ(target->presentation->SetChanges(nullptr, 0), -5);

  struct Spoiled {
    Bytes bytes;
    // The expected result of SetChanges: -1 for bytes that do not form a blob, -3 for columns that
    // do not match the target's, 0 for a blob that was applied.
    int code;
    const char* why;
  };
  // The two column cases end right after the head and still give -3, so the columns are judged
  // before the missing sections are noticed. The well-formed record has to stay last: it changes
  // the target, and `before` no longer describes it afterwards.
  const Spoiled cases[] = {
      {BlobBytes{}.Head({1, 2}, u"Other blob").bytes, -1, "signature"},
      {BlobBytes{}.Head({1}).bytes, -3, "fewer columns"},
      {BlobBytes{}.Head({1, 3}).bytes, -3, "a date-time for a number"},
      {BlobBytes{}.Head({1, 2}).Text(u"DELETE").Long(0).bytes, -1, "sections out of order"},
      {BlobBytes{}.Head({1, 2}).Text(u"DATA").Long(0x10000000).bytes, -1, "more rows than bytes"},
      {OneTextRecord(7, 4), -1, "a presence byte that is neither 0 nor 1"},
      {OneTextRecord(0, 9), -1, "an original marker outside 2 to 4"},
      {OneTextRecord(0, 4), 0, "the same record well formed"},
  };
  for (const Spoiled& c : cases) {
    EXPECT_EQ(target->presentation->SetChanges(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())), c.code)
        << c.why;
    if (c.code != 0) {
      EXPECT_EQ(Fingerprint(*target), before) << c.why;
    }
  }
  // The whole blob applies: the held row takes the first record, the second makes a new row.
  ASSERT_EQ(target->presentation->SetChanges(blob.data(), static_cast<std::uint32_t>(blob.size())), 0);
  ASSERT_EQ(held.RowCount(), 2);
  EXPECT_EQ(TextOf(held, 0, 1), u"first");
  EXPECT_EQ(TextOf(held, 1, 1), u"second");
}

// A destroyed column keeps its number with a cleared descriptor: it travels as type 0 without items, so only an
// object that destroyed the same column takes the blob, and the items of the other columns still line up.
TEST(ChangeBlob, ADestroyedColumnTravelsAsTypeZero) {
  // Three columns of the same type, so items shifted by one column would still read well and be
  // caught just by their values.
  constexpr char16_t kThree[] =
      uR"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(10) name=a dbname="t.a") column=(type=char(10) name=b dbname="t.b") column=(type=char(10) name=c dbname="t.c"))
)";
  const auto withoutB = [&] {
    auto instance = Compiled(kThree);
    // An empty result is what a modification that was carried out gives; a value would be its
    // error.
    EXPECT_FALSE(rpModifyInstance(instance.get(), u"destroy column b").has_value());
    return instance;
  };
  auto sender = withoutB();
  RPDataBuffer& rows = *rpBufferByNumber(*sender->table, 0);
  const std::int32_t r = rows.AppendNewRow();
  ASSERT_EQ(rows.ModifyItem(r, 1, TextRef(u"x")), ItemAccess::Done);
  // Column c is still number 3 after b is gone.
  ASSERT_EQ(rows.ModifyItem(r, 3, TextRef(u"z")), ItemAccess::Done);
  std::vector<std::uint8_t> blob;
  std::int32_t count = 0;
  ASSERT_GT(sender->presentation->GetChanges(blob, count), 0);
  const Bytes head = BlobBytes{}.Head({1, 0, 1}).Text(u"DATA").bytes;
  // Keeps the range below within the blob before its front is compared with the expected head.
  ASSERT_GE(blob.size(), head.size());
  EXPECT_EQ(Bytes(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(head.size())), head);

  auto full = Compiled(kThree);
  RPDataBuffer& held = *rpBufferByNumber(*full->table, 0);
  // Gives the fingerprint something to lose in the very column the blob lacks.
  ASSERT_EQ(held.PutItem(held.AppendNewRow(), 2, TextRef(u"kept")), ItemAccess::Done);
  const std::u16string before = Fingerprint(*full);
  EXPECT_EQ(full->presentation->SetChanges(blob.data(), static_cast<std::uint32_t>(blob.size())), -3)
      << "the column is still there";
  EXPECT_EQ(Fingerprint(*full), before);

  auto alike = withoutB();
  ASSERT_EQ(alike->presentation->SetChanges(blob.data(), static_cast<std::uint32_t>(blob.size())), 0);
  ASSERT_EQ(alike->table->primary->RowCount(), 1);
  EXPECT_EQ(TextOf(*alike->table->primary, 0, 1), u"x");
  EXPECT_EQ(TextOf(*alike->table->primary, 0, 3), u"z");
}

// Calls the record reader directly, without a compiled object. Both vectors are indexed by column
// number, so their first entry stands for column 0.
TEST(ChangeBlob, ChecksTheInnerLengthOfBlobItems) {
  const std::vector<RPChangeItemKind> kinds = {RPChangeItemKind::None, RPChangeItemKind::Blob};
  const std::vector<ColumnType> types = {ColumnType::Row, ColumnType::Blob};
  // Builds one row record with a single blob item. `length` is the outer length L, which covers
  // the four bytes of the inner length and the data, so a good record has L = 4 + data; the zero
  // byte after the data is not counted.
  const auto record = [](std::uint32_t length, std::uint32_t inner, int data, std::uint8_t presence = 0) {
    BlobBytes bytes;
    bytes.Short(0x4000).Long(1).Long(1).Long(0).Long(0).Byte(presence).Long(length);
    // 0xFFFFFFFF in place of a length means there is no data, and nothing follows it.
    if (length != 0xFFFFFFFF) {
      // Unlike the other numbers of a blob, the inner length goes least significant byte first: 3
      // is written 03 00 00 00.
      for (int i = 0; i < 4; ++i) bytes.Byte(static_cast<std::uint8_t>(inner >> (8 * i)));
      for (int i = 0; i < data; ++i) bytes.Byte(static_cast<std::uint8_t>(i + 1));
      bytes.Byte(0);
    }
    return bytes.bytes;
  };
  struct Case {
    Bytes bytes;
    bool read;
    const char* why;
  };
  // The bad lengths are chosen so that one check alone can catch them. With L = 9 the inner 5
  // agrees with L - 4, but only 8 bytes are left. With L = 3 the difference L - 4 wraps to
  // 0xFFFFFFFF in 32 bits, equal to the inner length given, so L has to be tested against 4 by
  // itself.
  const Case cases[] = {
      {record(7, 3, 3), true, "three bytes"},
      {record(4, 0, 0), true, "no bytes"},
      {record(0xFFFFFFFF, 0, 0, 1), true, "a null blob"},
      {record(7, 9, 3), false, "an inner length that is not L - 4"},
      {record(9, 5, 3), false, "L beyond the bytes left"},
      {record(3, 0xFFFFFFFF, 0), false, "L below 4"},
      {record(0xFFFFFFFF, 0, 0, 0), false, "presence 0 without data"},
      {record(7, 3, 3, 1), false, "presence 1 with data"},
  };
  for (const Case& c : cases) {
    runtime::DataBlobIterator reader(c.bytes, true, 0);
    std::vector<RPChangedRow> rows;
    EXPECT_EQ(rpReadChangedRows(kinds, types, 1, reader, rows), c.read) << c.why;
    // A null record is 2 + 16 + 1 + 4 = 23 bytes long and has no document to look at. One with
    // data adds the inner length and the closing byte, 28 in all besides the data: 31 bytes hold a
    // document of 3.
    if (c.read && c.bytes.size() > 23) {
      const auto& blob = std::get<std::shared_ptr<RPBlobValue>>(rows[0].items[1].value);
      EXPECT_EQ(blob->Document()->size(), c.bytes.size() - 28) << c.why;
    }
  }
}

// Two objects on one database: the edits of one reach the database through a blob applied to the other.
class ChangeBlobUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "rp-change-blob.db";
    // A file left by an earlier run would already have the table and make the create fail.
    std::remove(path_.c_str());
    target_ = std::u16string(path_.begin(), path_.end());
    auto db = runtime::DbTransaction::Open(target_);
    ASSERT_TRUE(db->ExecSql(u"create table item (id integer primary key, name varchar(20), qty integer)"));
    ASSERT_TRUE(db->ExecSql(u"insert into item values (1, 'one', 10), (2, 'two', 20), (3, 'three', 30)"));
    // The objects open transactions of their own, so the rows have to be committed before they can
    // retrieve them.
    ASSERT_TRUE(db->Commit());
  }
  void TearDown() override {
    for (::RPObject object : objects_) rpFree(object);
    std::remove(path_.c_str());
  }

  // Goes through the public interface, as a host would, and then resolves the handle to the
  // instance behind it. The object stays owned by `objects_`, so the reference is good until
  // TearDown frees it.
  RPInstance& Retrieved() {
    constexpr char16_t kDefinition[] =
        uR"(release 11.5;
table(column=(type=long update=yes key=yes name=id dbname="item.id") column=(type=char(20) update=yes name=name dbname="item.name") column=(type=long update=yes name=qty dbname="item.qty") retrieve="select id, name, qty from item order by id" update="item" updatewhere=0))";
    RPChar error[256] = {0};
    ::RPObject object = ::rpCompile(reinterpret_cast<const RPChar*>(kDefinition), error, std::size(error), nullptr);
    EXPECT_NE(object, nullptr);
    objects_.push_back(object);
    RPDbTransaction transaction = rpOpenTransaction(reinterpret_cast<const RPChar*>(target_.c_str()), error, 256);
    EXPECT_EQ(rpSetTransaction(object, transaction), 1);
    EXPECT_EQ(rpRetrieveRows(object, 0, nullptr, 0), 3);
    // Ends the transaction the retrieve ran in, so that it is not left open while the other object
    // writes to the same database.
    rpCommitTransaction(transaction);
    transactions_.push_back(transaction);
    return *ResolveInstance(reinterpret_cast<InstanceHandle>(object));
  }

  // Reads through a fresh connection, so it sees what was committed and not what an object still
  // has pending. A failing query gives "?", which cannot be mistaken for an empty table.
  std::vector<std::u16string> Rows() {
    auto db = runtime::DbTransaction::Open(target_);
    std::vector<std::u16string> rows;
    std::vector<runtime::DbValue> row;
    if (!db->Prepare(u"select name, qty from item order by id") || !db->Execute()) return {u"?"};
    while (db->Fetch(row)) {
      const std::string qty = std::to_string(std::get<std::int64_t>(row[1]));
      rows.push_back(std::get<std::u16string>(row[0]) + u" " + std::u16string(qty.begin(), qty.end()));
    }
    return rows;
  }

  std::string path_;
  std::u16string target_;
  // Objects and transactions are added in step by Retrieved, so the same index in both vectors
  // belongs together.
  std::vector<::RPObject> objects_;
  std::vector<RPDbTransaction> transactions_;
};

TEST_F(ChangeBlobUpdate, EditsReachTheDatabaseThroughAnotherObject) {
  RPInstance& sender = Retrieved();
  RPInstance& receiver = Retrieved();
  RPRecordpane& from = *sender.presentation;
  RPDataBuffer& rows = *sender.table->primary;
  ASSERT_EQ(rows.ModifyItem(0, 2, TextRef(u"uno")), ItemAccess::Done);
  ASSERT_EQ(rows.ModifyItem(1, 3, std::int32_t{25}), ItemAccess::Done);
  // DeleteRow and InsertRow number rows from 1, the buffer from 0: this deletes the row with id 3,
  // and the new row 3 is reached below as `added - 1`.
  ASSERT_EQ(from.DeleteRow(3, 0), 1);
  const std::int32_t added = from.InsertRow(0, 0, 0);
  ASSERT_EQ(added, 3);
  ASSERT_EQ(rows.ModifyItem(added - 1, 1, std::int32_t{4}), ItemAccess::Done);
  ASSERT_EQ(rows.ModifyItem(added - 1, 2, TextRef(u"four")), ItemAccess::Done);
  ASSERT_EQ(rows.ModifyItem(added - 1, 3, std::int32_t{40}), ItemAccess::Done);
  // The edited second row is then hidden by the sender's filter: its edit travels in the FILTER section.
  ASSERT_EQ(from.SetFilter(u"id <> 2"), 0);
  ASSERT_EQ(from.Filter(), 1);

  std::vector<std::uint8_t> blob;
  std::int32_t count = 0;
  ASSERT_GT(from.GetChanges(blob, count), 0);
  // Four changed rows over three sections: ids 1 and 4 in DATA, id 3 in DELETE, id 2 in FILTER.
  EXPECT_EQ(count, 4);
  ASSERT_EQ(receiver.presentation->SetChanges(blob.data(), static_cast<std::uint32_t>(blob.size())), 0);
  // The receiver had three rows: one moved to its deleted rows, one to its filtered rows although
  // it has no filter of its own, and the new one was added, 3 - 2 + 1 = 2.
  EXPECT_EQ(receiver.presentation->RowCount(), 2);
  EXPECT_EQ(receiver.presentation->DeletedCount(), 1);
  EXPECT_EQ(receiver.presentation->FilteredCount(), 1);

  ::RPObject object = objects_[1];
  // The update takes in the filtered and deleted rows too: id 2 gets its 25 and id 3 disappears
  // from the table.
  EXPECT_EQ(rpUpdateRows(object, 0), 0);
  EXPECT_EQ(rpCommitTransaction(transactions_[1]), 1);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"uno 10", u"two 25", u"four 40"}));
  for (RPDbTransaction transaction : transactions_) rpCloseTransaction(transaction);
}

}  // namespace
}  // namespace rp
