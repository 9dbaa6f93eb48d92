// Tracked sets, row copies, the search by row id and the procedure statement number.

#include "engine/data/row_items.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/data/delete_buffer.h"

namespace rp {
namespace {

// Columns: 1 id long (key), 2 name char, 3 stamp timestamp, 4 bill blob.
std::unique_ptr<RPInstance> MakeInstance() {
  auto instance = std::make_unique<RPInstance>();
  instance->table = std::make_unique<RPTableRecord>();
  RPTableRecord& table = *instance->table;
  // The table points back at its instance with a plain pointer. The instance lives on the heap, so
  // that address stays valid when the unique_ptr is returned.
  table.instance = instance.get();
  const std::pair<const char16_t*, ColumnType> columns[] = {{u"id", ColumnType::Long},
                                                            {u"name", ColumnType::Char},
                                                            {u"stamp", ColumnType::Timestamp},
                                                            {u"bill", ColumnType::Blob}};
  // Entry 0 is the row's own column and data columns count from 1, so four columns need five
  // entries and columns[c] lands at c + 1.
  table.columns.resize(std::size(columns) + 1);
  table.columns[0].type = ColumnType::Row;
  for (std::size_t c = 0; c < std::size(columns); ++c) {
    table.columns[c + 1].name = columns[c].first;
    table.columns[c + 1].type = columns[c].second;
  }
  // Only id is a key, which is why a set on column 1 can mark a key change below and a set on
  // column 2 cannot.
  table.columns[1].flagsB.Set(ColumnFlagB::Key);
  rpMakeBuffers(table);
  return instance;
}

// Reads the present or the original value as text. Null gives nullopt while an empty text gives an
// empty string, so callers can tell the two apart.
std::optional<std::u16string> Text(const RPDataBuffer& buffer, std::int32_t row, int column, bool original) {
  RPItemValue value;
  EXPECT_EQ(buffer.GetItemOrOriginal(row, column, original, value), ItemAccess::Done);
  const auto* text = std::get_if<TextRef>(&value);
  if (text == nullptr || text->IsNull()) return std::nullopt;
  // The view is copied because the value it came from ends with this function.
  return std::u16string(text->View());
}

TEST(RowItems, TrackedSetsKeepOriginalsOnlyForRetrievedRows) {
  auto instance = MakeInstance();
  RPTableRecord& table = *instance->table;
  RPDataBuffer& primary = *table.primary;
  // The buffer starts empty, and a store at the row just past the end creates that row: first row
  // 0, then row 1.
  ASSERT_EQ(primary.StoreItemAt(0, 2, TextRef(u"retrieved")), ItemAccess::Done);
  ASSERT_EQ(primary.StoreItemAt(1, 2, TextRef(u"new")), ItemAccess::Done);
  // The status is set by hand so that row 1 counts as new, while row 0 stands for a retrieved row.
  primary.Row(1)->header.status.Set(RowStatus::New);

  // A retrieved row keeps the present value as the original, or the one given.
  EXPECT_EQ(rpSetItemTracked(table, 0, 0, 2, TextRef(u"changed")), ItemAccess::Done);
  EXPECT_EQ(Text(primary, 0, 2, true), u"retrieved");
  const RPItemValue given = TextRef(u"given");
  EXPECT_EQ(rpSetItemTracked(table, 0, 0, 2, TextRef(u"again"), &given), ItemAccess::Done);
  // A given original replaces the one already kept: "retrieved" from the first set gives way to
  // "given".
  EXPECT_EQ(Text(primary, 0, 2, true), u"given");
  EXPECT_EQ(Text(primary, 0, 2, false), u"again");
  EXPECT_TRUE(primary.Row(0)->header.status.Has(RowStatus::Modified));
  EXPECT_FALSE(primary.Row(0)->header.status.Has(RowStatus::KeyChanged));
  // Two tracked sets make exactly 2, so the plain store that created the row must leave the
  // counter alone.
  EXPECT_EQ(primary.Row(0)->header.changeCount, 2u);
  EXPECT_EQ(rpSetItemTracked(table, 0, 0, 1, std::int32_t{9}), ItemAccess::Done);
  EXPECT_TRUE(primary.Row(0)->header.status.Has(RowStatus::KeyChanged));

  // A new row changes no originals and never marks a key change.
  EXPECT_EQ(rpSetItemTracked(table, 0, 1, 1, std::int32_t{5}, &given), ItemAccess::Done);
  EXPECT_FALSE(primary.HasOriginals(1));
  EXPECT_FALSE(primary.Row(1)->header.status.Has(RowStatus::KeyChanged));
  EXPECT_TRUE(primary.Row(1)->header.status.Has(RowStatus::Modified));

  // No such buffer, row or column; an original of the wrong type.
  const RPItemValue number = 1.5;
  const struct {
    int buffer;
    std::int32_t row;
    int column;
    const RPItemValue* original;
    ItemAccess outcome;
  } refusals[] = {{5, 0, 2, nullptr, ItemAccess::BadPosition},
                  {0, 2, 2, nullptr, ItemAccess::BadPosition},
                  {0, 0, 9, nullptr, ItemAccess::BadPosition},
                  {0, 0, 3, &number, ItemAccess::WrongType}};
  // Row 2 is just past the two rows present, so unlike a plain store a tracked set does not
  // append. In the last case the new text suits the timestamp column and only the original 1.5
  // causes the refusal.
  for (const auto& r : refusals) {
    EXPECT_EQ(rpSetItemTracked(table, r.buffer, r.row, r.column, TextRef(u"x"), r.original), r.outcome) << r.buffer;
  }
}

TEST(RowItems, CopiesValuesWholeAndLeavesBlobsOut) {
  auto instance = MakeInstance();
  RPDataBuffer& primary = *instance->table->primary;
  // A timestamp text far longer than any fixed block.
  const std::u16string stamp(300, u'7');
  ASSERT_EQ(primary.StoreItemAt(0, 1, std::int32_t{4}), ItemAccess::Done);
  primary.PutItem(0, 2, TextRef(u""));
  primary.PutItem(0, 3, TextRef(stamp));
  // The source holds a real blob value, so the null found in the target shows that the copy
  // skipped the column rather than copied a null.
  primary.PutItem(0, 4, std::make_shared<RPBlobValue>());
  // The target starts with 0 in column 1, so reading 4 afterwards can only come from the copy.
  ASSERT_EQ(primary.StoreItemAt(1, 1, std::int32_t{0}), ItemAccess::Done);
  const std::uint32_t changes = primary.Row(1)->header.changeCount;

  // The target buffer and row come first, then the source: row 0 is copied over row 1.
  EXPECT_EQ(rpCopyRowItems(primary, 1, primary, 0), ItemAccess::Done);
  RPItemValue value;
  EXPECT_EQ(primary.GetItem(1, 1, value), ItemAccess::Done);
  EXPECT_EQ(std::get<std::int32_t>(value), 4);
  EXPECT_EQ(Text(primary, 1, 2, false), u"");  // an empty text stays a text, not null
  EXPECT_EQ(Text(primary, 1, 3, false), stamp);
  EXPECT_EQ(primary.GetItem(1, 4, value), ItemAccess::Done);
  EXPECT_TRUE(IsNullItem(value));
  // The copy counts as one change for the whole row, however many columns it wrote.
  EXPECT_EQ(primary.Row(1)->header.changeCount, changes + 1);
  EXPECT_EQ(rpCopyRowItems(primary, 7, primary, 0), ItemAccess::BadPosition);
}

TEST(RowItems, FindsRowsByIdInEveryBuffer) {
  auto instance = MakeInstance();
  RPTableRecord& table = *instance->table;
  ASSERT_EQ(table.primary->StoreItemAt(0, 1, std::int32_t{1}), ItemAccess::Done);
  // A row in buffer 1 as well as in the primary lets the search be tried both across buffers and
  // within one.
  RPDataBuffer& deleted = *rpBufferByNumber(table, 1, true);
  ASSERT_GE(deleted.AppendNewRow(), 0);
  const std::uint32_t primaryId = table.primary->Row(0)->header.id;
  const std::uint32_t deletedId = deleted.Row(0)->header.id;
  const struct {
    std::uint32_t id;
    std::optional<int> only;
    std::int32_t row;
    // A miss gives row -1 and the buffer that was asked for, as with 2. When no buffer was named
    // it gives 65535, the largest value the field holds.
    std::uint16_t buffer;
  } cases[] = {{primaryId, std::nullopt, 0, 0}, {deletedId, std::nullopt, 0, 1}, {deletedId, 1, 0, 1},
               {deletedId, 2, -1, 2},           {999, std::nullopt, -1, 65535},  {primaryId, 0, 0, 0}};
  for (const auto& c : cases) {
    const RPRowLocation found = rpFindRowById(table, c.id, c.only);
    EXPECT_EQ(found.row, c.row) << c.id;
    EXPECT_EQ(found.buffer, c.buffer) << c.id;
  }
}

// At most five digits are taken as the number, so "1234567 p" splits into 12345 and "67 p". Blanks
// after the number are dropped, and a text without leading digits gets number 1 and stays whole.
TEST(RowItems, ProcedureStatementsCarryTheirNumberInFront) {
  const struct {
    const char16_t* text;
    std::int32_t number;
    const char16_t* statement;
  } cases[] = {{u"12 execute p", 12, u"execute p"},
               {u"exec p", 1, u"exec p"},
               {u"7   x", 7, u"x"},
               {u"1234567 p", 12345, u"67 p"},
               {u"3", 3, u""},
               {u"", 1, u""}};
  for (const auto& c : cases) {
    const RPProcedureStatement split = rpSplitProcedureStatement(c.text);
    // The length of the text labels a failure, since a char16_t string does not print readably in
    // a test message.
    EXPECT_EQ(split.number, c.number) << std::u16string(c.text).size();
    EXPECT_EQ(split.statement, std::u16string_view(c.statement));
  }
  // The message depends on the state bit alone: a bare instance without a table gives none until
  // the bit is set, and a null instance is accepted and gives none.
  RPInstance instance;
  EXPECT_EQ(rpGetExceedPageMessage(&instance), std::nullopt);
  instance.state2.Set(State2::BandsExceedPage);
  EXPECT_EQ(rpGetExceedPageMessage(&instance), u"Height of bands exceeds page. Increase paper size.");
  EXPECT_EQ(rpGetExceedPageMessage(nullptr), std::nullopt);
}

}  // namespace
}  // namespace rp
