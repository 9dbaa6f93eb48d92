// Data blocks and original-values blocks: hand-made blocks read as their layout says, round trips, the other byte
// order, the older 8-bit form, and the checks that refuse a damaged block without storing any of it.

#include "engine/files/report/data_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/item_primitives.h"
#include "engine/data/stored_rows.h"
#include "engine/files/report/tqr_file.h"
#include "runtime/storage/storage_files.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Compiles to columns[1] to columns[3]; slot 0 is the table's own, which is why the hand-made
// blocks below describe four columns for these three.
constexpr std::string_view kThree =
    "release 11.5;\ntable(column=(type=long name=id dbname=\"t.id\") column=(type=char(9) name=nm dbname=\"t.nm\") "
    "column=(type=number name=x dbname=\"t.x\"))\n";

// A block built by hand from the layout; `big` writes the numbers that follow the byte order most significant first.
struct Block {
  Bytes bytes;
  bool big = false;
  Block& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // Writes the low `size` bytes of v. Only an `ordered` number follows the block's byte order: 7
  // in four bytes is 00 00 00 07 in a big block and 07 00 00 00 otherwise. Lengths, name units and
  // text units are passed with `ordered` false and stay least significant first in both.
  Block& N(std::uint64_t v, int size, bool ordered) {
    for (int i = 0; i < size; ++i) {
      const int shift = ordered && big ? 8 * (size - 1 - i) : 8 * i;
      bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return *this;
  }
  Block& Raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // Takes 12 bytes with a three-digit version: tag 3, version 3, order flag 1, a zero, and the
  // count 4. The damage offsets further down count on that size, and on the column count starting
  // at byte 8.
  Block& Header(std::string_view version, std::uint32_t columns) {
    Raw("DAT").Raw(version).U8(big ? 1 : 0).U8(0);
    return N(columns, 4, true);
  }
  // A current-form description: 262 units of name, length, type, decimals.
  Block& Description(std::u16string_view name, std::uint32_t length, std::uint8_t type) {
    // The name field is zero-filled to 524 bytes, so a shorter name is terminated by its padding.
    // With length, type and decimals a description takes 524 + 4 + 1 + 1 = 530 bytes.
    for (std::size_t i = 0; i < 262; ++i) N(i < name.size() ? name[i] : 0, 2, false);
    return N(length, 4, false).U8(type).U8(0);
  }
  // A row state is 2 + 4 * 4 = 18 bytes; only the status and the id vary in these tests.
  Block& State(std::uint16_t status, std::uint32_t id) {
    return N(status, 2, true).N(id, 4, true).N(0, 4, true).N(0, 4, true).N(1, 4, true);
  }
  // A length of all ones marks a null and no value bytes follow it. It reads the same in either
  // byte order.
  Block& Null() { return N(0xFFFFFFFF, 4, false); }
  Block& Long(std::int32_t v) { return N(4, 4, false).N(static_cast<std::uint32_t>(v), 4, true); }
  // The length counts bytes and includes the two-byte terminator: "ab" is written with length 6,
  // then a, b and a zero unit.
  Block& Text(std::u16string_view text) {
    N(2 * text.size() + 2, 4, false);
    for (char16_t c : text) N(c, 2, false);
    return N(0, 2, false);
  }
};

class DataBlock : public ::testing::Test {
 protected:
  void SetUp() override { instance_ = Fresh(); }

  // The buffer is attached with raw pointers to the instance and its table. Returning the
  // unique_ptr hands over ownership without moving the instance, so the pointer to it stays good
  // in the caller.
  std::unique_ptr<RPInstance> Fresh() {
    testing::Compiled compiled = testing::Compile(kThree);
    EXPECT_TRUE(compiled.instance) << compiled.error;
    RPTableRecord& table = *compiled.instance->table;
    rpMakeBuffers(table);
    table.primary->Attach(compiled.instance.get(), &table);
    return std::move(compiled.instance);
  }

  RPTableRecord& Table() { return *instance_->table; }

  // The Primary block of rows (7, "ab", null) and (9, null, null), with row states.
  Block Sample(bool big = false) {
    // Column sizes are taken from the compiled table, so the descriptions match it whatever size
    // the compiler gives a type. The first Null of each row is the value of column 0, which must
    // be null.
    Block block;
    block.big = big;
    block.Header("110", 4).Description(u"", 26, 17);
    block.Description(u"id", Table().columns[1].size, 12).Description(u"nm", Table().columns[2].size, 1);
    block.Description(u"x", Table().columns[3].size, 2);
    block.N(2, 4, false);
    block.State(0x4000, 7).Null().Long(7).Text(u"ab").Null();
    block.State(0, 9).Null().Long(9).Null().Null();
    return block;
  }

  // Wraps the bytes in a new stream for each call, so no read position or content carries over
  // from an earlier read.
  std::int16_t Read(const Bytes& bytes, BufferId kind = BufferId::Primary, bool rowState = true,
                    TQRTextForm form = TQRTextForm::Unicode) {
    runtime::RPStream stream(u"data");
    stream.Assign(bytes);
    return rpReadDataBlock(stream, *instance_, kind, rowState, form);
  }

  // Null is tested before the kinds of value. A double comes out as "?", so column 3 can be
  // compared through this helper only while it is null.
  std::string Item(std::int32_t row, int column) {
    RPItemValue value;
    Table().primary->GetItem(row, column, value);
    if (IsNullItem(value)) return "null";
    if (const auto* text = std::get_if<TextRef>(&value)) return testing::A(text->View());
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return "?";
  }

  std::unique_ptr<RPInstance> instance_;
};

TEST_F(DataBlock, AHandMadeBlockIsReadWithItsRowStates) {
  // Both byte orders must give identical rows. The instance is renewed for the second pass so that
  // its rows cannot be those of the first.
  for (const bool big : {false, true}) {
    instance_ = Fresh();
    ASSERT_EQ(Read(Sample(big).bytes), kReportOk) << big;
    ASSERT_EQ(Table().primary->RowCount(), 2);
    EXPECT_EQ(Item(0, 1) + " " + Item(0, 2) + " " + Item(0, 3), "7 ab null") << big;
    EXPECT_EQ(Item(1, 1) + " " + Item(1, 2), "9 null") << big;
    EXPECT_EQ(Table().primary->Row(0)->header.status.Bits(), 0x4000) << big;
    EXPECT_EQ(Table().primary->Row(1)->header.id, 9u) << big;
    EXPECT_GE(Table().nextRowId, 9u);  // new rows get ids above the ones read
  }
}

TEST_F(DataBlock, EveryTruncationIsRefusedAndStoresNothing) {
  const Bytes whole = Sample().bytes;
  // Cuts the 2218-byte block at every length from 0 to 2217, through header, descriptions, row
  // states and values alike. One instance serves all the reads because each refused read must
  // leave it empty, which the second check confirms before the next cut.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    ASSERT_EQ(Read(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))), kReportFailed) << length;
    ASSERT_EQ(Table().primary->RowCount(), 0) << length;
  }
}

TEST_F(DataBlock, BlocksThatDoNotFitTheTableAreRefused) {
  const auto changed = [&](auto change) {
    Bytes bytes = Sample().bytes;
    change(bytes);
    return bytes;
  };
  // Gives 2136: header, four descriptions and the four-byte row count.
  const std::size_t rows = 12 + 4 * 530 + 4;  // the first row state
  // Gives 2158, the length field of the first row's long: past the 18-byte state and the four-byte
  // null of column 0. The long takes 8 bytes with its length, so the length of "ab" is at
  // firstLong + 8 and its terminator at firstLong + 8 + 4 + 4.
  const std::size_t firstLong = rows + 18 + 4;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"column count", changed([](Bytes& b) { b[8] = 5; })},
      {"a column's type", changed([](Bytes& b) { b[12 + 530 + 524 + 4] = 2; })},
      {"a name without terminator", changed([](Bytes& b) { std::memset(b.data() + 12 + 530, 'a', 524); })},
      {"a long of the wrong size", changed([&](Bytes& b) { b[firstLong] = 3; })},
      {"a value in column 0", changed([&](Bytes& b) { b[rows + 18] = 0; })},
      {"a row count beyond the bytes", changed([&](Bytes& b) { b[rows - 4 + 3] = 0x40; })},
      {"a row id twice", changed([&](Bytes& b) { b[rows + 2] = 9; })},
      {"a text without terminator", changed([&](Bytes& b) { b[firstLong + 8 + 4 + 4] = 'z'; })},
  };
  // Each case spoils one field of an otherwise good block. For example, 0x40 in the top byte of
  // the row count turns 2 into 1073741826 rows, far more than the bytes can hold, and 9 in the
  // first row's id makes it equal to the second row's.
  for (const auto& c : cases) {
    instance_ = Fresh();
    EXPECT_EQ(Read(c.bytes), kReportFailed) << c.what;
    EXPECT_EQ(Table().primary->RowCount(), 0) << c.what;
  }
}

TEST_F(DataBlock, TheOlderEightBitFormIsRead) {
  // Version 80: 47-byte descriptions (41 bytes of name) and 8-bit texts.
  Block block;
  // The block has no row states, matching the `false` passed to Read below; with states expected,
  // the first null would be taken for part of one.
  block.Header("080", 4);
  const auto description = [&](std::string_view name, std::uint32_t length, std::uint8_t type) {
    std::string field(name);
    field.resize(41, '\0');
    block.Raw(field).N(length, 4, false).U8(type).U8(0);
  };
  description("", 26, 17);
  description("id", Table().columns[1].size, 12);
  description("nm", Table().columns[2].size, 1);
  description("x", Table().columns[3].size, 2);
  // The text length 4 counts d, E9, j and the terminator, one byte each. The string is built with
  // an explicit length because the literal alone would end at its zero and lose the terminator.
  block.N(1, 4, false).Null().Long(5).N(4, 4, false).Raw(std::string("d\xE9j\0", 4)).Null();
  ASSERT_EQ(Read(block.bytes, BufferId::Primary, false, TQRTextForm::Ansi), kReportOk);
  RPItemValue value;
  Table().primary->GetItem(0, 2, value);
  EXPECT_EQ(std::get<TextRef>(value).View(), u"d\u00E9j");
}

TEST_F(DataBlock, RowsStatesAndOriginalsMakeTheRoundTrip) {
  RPDataBuffer& primary = *Table().primary;
  // Makes ids 10, 11 and 12 with the names "n", null and "nxx", so that the round trip meets a
  // null as well as texts of different lengths.
  for (int r = 0; r < 3; ++r) {
    const std::int32_t row = primary.AppendNewRow();
    primary.PutItem(row, 1, std::int32_t{10 + r});
    if (r != 1) primary.PutItem(row, 2, TextRef(u"n" + std::u16string(r, u'x')));
  }
  // ModifyItem, in contrast to filling a new row with PutItem, leaves the earlier value behind as
  // the item's original: "nxx" here and null for the next one.
  ASSERT_EQ(primary.ModifyItem(2, 2, TextRef(u"changed")), ItemAccess::Done);
  ASSERT_EQ(primary.ModifyItem(0, 3, 1.5), ItemAccess::Done);
  runtime::RPStream data(u"data"), originals(u"original_data");
  ASSERT_EQ(rpWriteDataBlock(data, *instance_, BufferId::Primary, true), kReportOk);
  ASSERT_EQ(rpWriteOriginalValues(originals, *instance_, BufferId::Primary), kReportOk);
  EXPECT_EQ(std::string(data.Bytes().begin(), data.Bytes().begin() + 8), std::string("DAT110\0\0", 8));

  // The first instance has to live on to the end of the comparison, because `primary` still refers
  // to its buffer.
  std::unique_ptr<RPInstance> written = std::move(instance_);
  instance_ = Fresh();
  // The rows go in before the originals, since an original-values block refers to rows the buffer
  // must already hold.
  ASSERT_EQ(rpReadDataBlock(data, *instance_, BufferId::Primary, true, TQRTextForm::Unicode), kReportOk);
  ASSERT_EQ(rpReadOriginalValues(originals, *instance_, BufferId::Primary, TQRTextForm::Unicode), kReportOk);
  RPDataBuffer& read = *Table().primary;
  ASSERT_EQ(read.RowCount(), 3);
  for (std::int32_t r = 0; r < 3; ++r) {
    const RPRowHeader& a = primary.Row(r)->header;
    const RPRowHeader& b = read.Row(r)->header;
    EXPECT_EQ(a.status.Bits(), b.status.Bits()) << r;
    EXPECT_EQ(a.id, b.id) << r;
    EXPECT_EQ(a.changeCount, b.changeCount) << r;
    for (int c = 1; c < 4; ++c) {
      RPItemValue x, y;
      primary.GetItem(r, c, x);
      read.GetItem(r, c, y);
      EXPECT_TRUE(SameItemValue(x, y)) << r << "," << c;
      EXPECT_EQ(primary.HasOriginal(r, c), read.HasOriginal(r, c)) << r << "," << c;
    }
  }
  RPItemValue original;
  ASSERT_EQ(read.GetItemOrOriginal(2, 2, true, original), ItemAccess::Done);
  EXPECT_EQ(std::get<TextRef>(original).View(), u"nxx");
  ASSERT_EQ(read.GetItemOrOriginal(0, 3, true, original), ItemAccess::Done);
  EXPECT_TRUE(IsNullItem(original));  // the original was null

  // An original-values block with more rows than the buffer has is refused whole.
  instance_ = Fresh();
  // The block covers three rows and the buffer has one. Row 0 does exist, so its lack of originals
  // shows that nothing was stored before the refusal.
  Table().primary->AppendNewRow();
  EXPECT_EQ(rpReadOriginalValues(originals, *instance_, BufferId::Primary, TQRTextForm::Unicode), kReportFailed);
  EXPECT_FALSE(Table().primary->HasOriginals(0));
}

// A table column destroyed by a modify leaves a free slot that the saved definition does not hold: the blocks
// saved beside it leave the slot out, so that the file loads with its rows and their originals.
TEST_F(DataBlock, AFreeColumnSlotIsLeftOutOfTheBlocks) {
  RPDataBuffer& primary = *Table().primary;
  for (const std::int32_t id : {7, 8}) {
    const std::int32_t row = primary.AppendNewRow();
    primary.PutItem(row, 1, std::int32_t{id});
    primary.PutItem(row, 2, TextRef(u"gone"));
    primary.PutItem(row, 3, 2.5);
  }
  ASSERT_EQ(primary.ModifyItem(1, 3, 4.0), ItemAccess::Done);
  ASSERT_FALSE(rpModifyInstance(instance_.get(), u"destroy column nm").has_value());
  ASSERT_TRUE(Table().columns[2].IsDropped());
  std::shared_ptr<runtime::RPStorage> file = runtime::rpNewTempStorage();
  // The result is the number of rows saved.
  ASSERT_EQ(RPTQRFile::SaveToStorage(*file, *instance_, true), 2);

  RPTQRFile reader(TQRTextForm::Unicode);
  std::unique_ptr<RPInstance> loaded = reader.LoadObject(file, nullptr);
  ASSERT_NE(loaded, nullptr);
  // Counts slot 0, id and x. The free slot is gone from the saved definition, so x moves from
  // column 3 to column 2 in the loaded object.
  ASSERT_EQ(loaded->table->ColumnCount(), 3);
  ASSERT_EQ(reader.LoadData(*file, *loaded, true), kReportOk);
  RPDataBuffer& read = *loaded->table->primary;
  ASSERT_EQ(read.RowCount(), 2);
  RPItemValue x;
  ASSERT_EQ(read.GetItemOrOriginal(1, 2, true, x), ItemAccess::Done);
  EXPECT_EQ(std::get<double>(x), 2.5) << "the original of x, now column 2";
  ASSERT_EQ(read.GetItem(1, 2, x), ItemAccess::Done);
  EXPECT_EQ(std::get<double>(x), 4.0);
  // The object with the free slot reads its own blocks back.
  ASSERT_EQ(reader.LoadData(*file, *instance_, true), kReportOk);
  EXPECT_EQ(Item(0, 1), "7");
  // Column 2 is the free slot of this object: no value in the file belongs to it, and x must not
  // slide into it.
  EXPECT_EQ(Item(0, 2), "null");
}

// Rows enough for their items to be made in several stretches: each row arrives in its place with its state, and a
// damaged value in the last row still stores none of them.
TEST_F(DataBlock, ManyRowsArriveInOrderWithTheirStates) {
  constexpr std::int32_t kRows = 5000;
  RPDataBuffer& primary = *Table().primary;
  for (std::int32_t r = 0; r < kRows; ++r) {
    const std::int32_t row = primary.AppendNewRow();
    primary.PutItem(row, 1, std::int32_t{r});
    // Rows divisible by 3 keep a null name and the others get 1 to 8 characters; row 4 gets four,
    // for instance. Together with the null x in rows divisible by 5, the rows differ in byte
    // length, so a value read from the wrong offset shows up.
    if (r % 3 != 0) primary.PutItem(row, 2, TextRef(std::u16string(static_cast<std::size_t>(r % 9), u'\u00E9')));
    if (r % 5 != 0) primary.PutItem(row, 3, -0.5 * r);
  }
  // The first and last rows and the two on either side of 2048 get a changed state, so a state
  // attached to a neighbouring row is noticed. The last row also ends with a non-null x, which the
  // damage below relies on.
  for (const std::int32_t r : {0, 2047, 2048, 4999}) ASSERT_EQ(primary.ModifyItem(r, 3, 1.0), ItemAccess::Done);
  runtime::RPStream data(u"data");
  ASSERT_EQ(rpWriteDataBlock(data, *instance_, BufferId::Primary, true), kReportOk);

  // Keeps the source rows alive for the comparison through `primary`.
  std::unique_ptr<RPInstance> written = std::move(instance_);
  instance_ = Fresh();
  ASSERT_EQ(rpReadDataBlock(data, *instance_, BufferId::Primary, true, TQRTextForm::Unicode), kReportOk);
  RPDataBuffer& read = *Table().primary;
  ASSERT_EQ(read.RowCount(), kRows);
  for (std::int32_t r = 0; r < kRows; ++r) {
    ASSERT_EQ(primary.Row(r)->header.id, read.Row(r)->header.id) << r;
    ASSERT_EQ(primary.Row(r)->header.status.Bits(), read.Row(r)->header.status.Bits()) << r;
    for (int c = 1; c < 4; ++c) {
      RPItemValue x, y;
      primary.GetItem(r, c, x);
      read.GetItem(r, c, y);
      ASSERT_TRUE(SameItemValue(x, y)) << r << "," << c;
    }
  }

  Bytes damaged(data.Bytes().begin(), data.Bytes().end());
  // The block ends with a four-byte length and the eight bytes of the double, so the twelfth byte
  // from the end is the low byte of that length and goes from 8 to 7.
  damaged[damaged.size() - 12] = 7;  // the last row's x holds 7 bytes, no number
  instance_ = Fresh();
  EXPECT_EQ(Read(damaged), kReportFailed);
  EXPECT_EQ(Table().primary->RowCount(), 0);
}

TEST(DataBlockVersion, IsTheDigitsAfterTheTag) {
  // The digits are read as decimal, so "080" is 80, and they end at the first byte that is no
  // digit or at the end of the header. A header with no digits gives 0, and the tag itself need
  // not be DAT.
  const struct {
    std::string header;
    int version;
  } cases[] = {{std::string("DAT110\0\0", 8), 110}, {std::string("DAT080\0", 7), 80}, {"KRP1150", 1150}, {"DAT", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(
        rpDataVersionFromHeader(std::span(reinterpret_cast<const std::uint8_t*>(c.header.data()), c.header.size())),
        c.version)
        << c.header;
  }
}

}  // namespace
}  // namespace rp
