/*
 * Checks how texts and typed values are stored in table items and read back, what codes refused
 * calls return, how item and row statuses follow a change, and what a new row starts with. The
 * parameterized tests share a fixture that builds a nine-column table with three rows of status 0,
 * and each runs once in memory and once on disk storage. A last test gives the table an instance
 * with a detail band and follows row positions through inserts and deletes. Rows are counted from
 * 1 in the item calls but from 0 in the buffer's own methods, so many lines shift by one.
 */
#include "engine/data/item_operations.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_text.h"
#include "engine/data/new_row.h"
#include "engine/data/row_removal.h"
#include "engine/data/storage_mode.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/format/display_format.h"

namespace rp {
namespace {

using runtime::DateTime;

// Columns: 1 char(10), 2 long, 3 ulong, 4 number, 5 date, 6 decimal(2), 7 timestamp, 8 blob, 9 datetime.
std::unique_ptr<RPTableRecord> MakeTable() {
  auto table = std::make_unique<RPTableRecord>();
  const ColumnType types[] = {ColumnType::Char,      ColumnType::Long, ColumnType::ULong,
                              ColumnType::Number,    ColumnType::Date, ColumnType::Decimal,
                              ColumnType::Timestamp, ColumnType::Blob, ColumnType::DateTime};
  // One extra entry, because columns[0] is the row itself; the loop below therefore fills c + 1
  // and column numbers start at 1.
  table->columns.resize(std::size(types) + 1);
  table->columns[0].type = ColumnType::Row;
  for (std::size_t c = 0; c < std::size(types); ++c) {
    table->columns[c + 1].type = types[c];
  }
  // One more than the ten characters that fit: "0123456789" is stored below, and the eleven of
  // "01234567890" are refused.
  table->columns[1].size = 11;
  table->columns[6].decimals = 2;
  // Column 2 is the only one marked as key here, and the status test relies on it to see
  // KeyChanged after a set.
  table->columns[2].flagsB.Set(ColumnFlagB::Key);
  // Last, because the table is all this call gets: types, size and decimals must be in place by
  // then.
  rpMakeBuffers(*table);
  return table;
}

class ItemOperations : public ::testing::TestWithParam<StorageMode> {
 protected:
  void SetUp() override {
    table = MakeTable();
    // The switch comes before any row is added, so the rows below are created in the storage under
    // test.
    if (GetParam() == StorageMode::Disk) {
      ASSERT_TRUE(rpSetStorageMode(*table, StorageMode::Disk));
    }
    for (int r = 0; r < 3; ++r) {
      rpAppendNewRow(*table, 0);
      // tblSetRowStatus counts rows from 1, while rpAppendNewRow and Row(r) count from 0.
      ASSERT_EQ(tblSetRowStatus(*table, 0, r + 1, 0), 0);
      table->primary->Row(r)->header.status.AssignBits(0);  // as retrieved
    }
  }
  // Row and column count from 1. The code of the read is dropped, so a test that cares about a
  // failing read has to call tblGetItemText itself.
  std::u16string Text(int row, int column) {
    std::u16string text;
    tblGetItemText(*table, 0, row, column, text, false);
    return text;
  }
  std::unique_ptr<RPTableRecord> table;
};

TEST_P(ItemOperations, TextsAreReadByTheColumnType) {
  // The column is a single digit, turned into a number by subtracting u'0'. The text 1.005 must
  // give 1.01: as a binary double it lies just below 1.005 and would round to 1.00. A datetime
  // comes back with a colon before its six fraction digits, a timestamp with a point.
  const std::u16string cases[][3] = {
      // column, text, stored text ("-5": refused)
      {u"1", u"0123456789", u"0123456789"},
      {u"1", u"01234567890", u"-5"},
      {u"2", u"2147483647", u"2147483647"},
      {u"2", u"2147483648", u"-5"},
      {u"2", u"-2147483648", u"-2147483648"},
      {u"2", u"3.5", u"-5"},
      {u"3", u"4294967295", u"4294967295"},
      {u"3", u"-2", u"-5"},
      {u"3", u"4294967296", u"-5"},
      {u"4", u"1e3", u"1000"},
      {u"4", u"abc", u"-5"},
      {u"5", u"2026-02-28", u"2026-02-28"},
      {u"5", u"2026-02-30", u"-5"},
      {u"6", u"1.005", u"1.01"},
      {u"7", u"2026-12-28 10:00:00.000001", u"2026-12-28 10:00:00.000001"},
      {u"9", u"2026-12-28 10:15:00", u"2026-12-28 10:15:00:000000"},
  };
  for (const auto& [column, text, stored] : cases) {
    const int c = column[0] - u'0';
    const int result = rpSetItemFromText(*table, 1, c, &text, 0);
    if (stored == u"-5") {
      EXPECT_EQ(result, -5) << c;
    } else {
      EXPECT_EQ(result, 0) << c;
      EXPECT_EQ(Text(1, c), stored) << c;
    }
  }
  const std::u16string any = u"x";
  EXPECT_EQ(rpSetItemFromText(*table, 1, 8, &any, 0), -4);  // blob
  EXPECT_EQ(rpSetItemFromText(*table, 1, 10, &any, 0), -2);
  // A null pointer is accepted and clears the item, which still held "0123456789" from the first
  // case.
  EXPECT_EQ(rpSetItemFromText(*table, 1, 1, nullptr, 0), 0);
  bool isNull = false;
  EXPECT_EQ(rpItemIsNull(*table, 1, 1, 0, false, isNull), 0);
  EXPECT_TRUE(isNull);
}

TEST_P(ItemOperations, EditTextsInTheUsersNotation) {
  // Comma as decimal sign, point between the thousands: "1.234" is 1234 here, and "1,234.5" is
  // refused because a point follows the decimal comma.
  const RPNotation german{false, u',', u'.'};
  const std::pair<int, std::u16string> cases[] = {
      {4, u"1.234,5"}, {2, u"1.234"}, {3, u"-2"}, {4, u"1,234.5"}, {6, u"0,125"}};
  const std::optional<std::u16string> expected[] = {u"1234.5", u"1234", std::nullopt, std::nullopt, u"0.13"};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& [column, text] = cases[k];
    const RPColumnDef& def = table->columns[static_cast<std::size_t>(column)];
    const std::optional<RPItemValue> value = rpTextToItemValue(def, text, german);
    // Must stop the test on a mismatch: the block below dereferences expected[k] on the strength
    // of value alone.
    ASSERT_EQ(value.has_value(), expected[k].has_value()) << k;
    if (value) {
      EXPECT_EQ(rpItemValueToNeutralText(*value, def.type), *expected[k]) << k;
    }
  }
}

TEST_P(ItemOperations, TypedSetsConvertAndGetsAnswerTheirCodes) {
  // The fraction is cut towards zero, not rounded down: 3.9 gives 3 and -3.9 gives -3, where a
  // floor would give -4.
  EXPECT_EQ(rpSetItemTyped(*table, 1, 2, 2, 0, 3.9), 0);
  double number = 0;
  EXPECT_EQ(tblGetItemNumber(*table, 0, 1, 2, number, false), 0);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(rpSetItemTyped(*table, 1, 2, 2, 0, -3.9), 0);
  EXPECT_EQ(tblGetItemNumber(*table, 0, 1, 2, number, false), 0);
  EXPECT_EQ(number, -3);
  // A typed -1 wraps to 4294967295 (2^32 - 1) in the ulong column, although the text "-2" is
  // refused for that same column.
  EXPECT_EQ(rpSetItemTyped(*table, 1, 3, 12, 0, std::int32_t{-1}), 0);
  EXPECT_EQ(tblGetItemNumber(*table, 0, 1, 3, number, false), 0);
  EXPECT_EQ(number, 4294967295.0);
  DateTime withTime;
  // Years count from 1900, so 126 is 2026. Month and day stay at their defaults, which read as
  // January 1, and the date column drops the hour.
  withTime.year = 126;
  withTime.hour = 10;
  EXPECT_EQ(rpSetItemTyped(*table, 1, 5, 3, 0, withTime), 0);
  EXPECT_EQ(Text(1, 5), u"2026-01-01");
  DateTime read;
  EXPECT_EQ(tblGetItemDateTime(*table, 0, 1, 5, read, false), 0);
  EXPECT_EQ(read.hour, runtime::kNoTime);

  // The codes, checked in the order column, buffer, row.
  EXPECT_EQ(rpSetItemTyped(*table, 1, 1, 2, 0, 1.0), -4);
  EXPECT_EQ(rpSetItemTyped(*table, 1, 4, 6, 0, 1.0), -4);
  // Column 0, buffer 7 and row 9 are all wrong at first, and each line mends one of them, so the
  // code moves from -2 to -5 to -1.
  EXPECT_EQ(rpSetItemTyped(*table, 9, 0, 2, 7, 1.0), -2);
  EXPECT_EQ(rpSetItemTyped(*table, 9, 4, 2, 7, 1.0), -5);
  EXPECT_EQ(rpSetItemTyped(*table, 9, 4, 2, 0, 1.0), -1);
  EXPECT_EQ(tblGetItemNumber(*table, 0, 2, 4, number, false), -6);  // null
  EXPECT_EQ(tblGetItemNumber(*table, 0, 2, 1, number, false), -4);
  // The table has nine columns, yet 1000 and 1001 answer differently: the limit on the number is
  // checked apart from whether the column exists.
  EXPECT_EQ(rpItemType(*table, 1000), kBadColumnType);
  EXPECT_EQ(rpItemType(*table, 1001), -2);
  EXPECT_EQ(rpItemType(*table, 9), 3);
  EXPECT_EQ(tblColumnType(*table, 0), kBadColumnType);
  // No set of column 4 succeeded in this test, so the 8 comes from the column's type and not from
  // a stored value.
  EXPECT_EQ(rpItemLength(*table, 1, 4, 0, false), 8);
  EXPECT_EQ(rpItemLength(*table, 2, 1, 0, false), 0);
  EXPECT_EQ(rpItemLength(*table, 1, 8, 0, false), -2);
}

TEST_P(ItemOperations, StatusesFollowTheHostRules) {
  // Column 0 asks for the status of the row instead of an item.
  EXPECT_EQ(rpItemStatus(*table, 1, 0, 0), 0);
  const std::u16string text = u"new";
  ASSERT_EQ(rpSetItemFromText(*table, 1, 2, &text, 0), -5);
  const std::u16string seven = u"7";
  ASSERT_EQ(rpSetItemFromText(*table, 1, 2, &seven, 0), 0);
  EXPECT_EQ(rpItemStatus(*table, 1, 0, 0), 1);
  EXPECT_EQ(rpItemStatus(*table, 1, 2, 0), 1);
  EXPECT_TRUE(table->primary->Row(0)->header.status.Has(RowStatus::KeyChanged));
  EXPECT_EQ(rpSetItemStatusImpl(*table, 1, 2, 0, 0), 0);  // the only modified item: the row is clean again
  EXPECT_EQ(rpItemStatus(*table, 1, 0, 0), 0);
  EXPECT_FALSE(table->primary->Row(0)->header.status.Has(RowStatus::KeyChanged));
  EXPECT_EQ(Text(1, 2), u"7");  // the value stays; only its original is gone
  EXPECT_EQ(rpSetItemStatusImpl(*table, 1, 1, 0, 1), 0);
  EXPECT_EQ(rpItemStatus(*table, 1, 1, 0), 1);
  // Status 2 belongs to rows only; an item refuses it, while the loop below gives a row each of 0
  // to 3.
  EXPECT_EQ(rpSetItemStatusImpl(*table, 1, 1, 0, 2), -5);
  for (int status = 0; status <= 3; ++status) {
    EXPECT_EQ(rpSetItemStatusImpl(*table, 2, 0, 0, status), 0);
    EXPECT_EQ(rpItemStatus(*table, 2, 0, 0), status);
  }
  EXPECT_EQ(rpSetItemStatusImpl(*table, 2, 0, 0, 4), -5);
  EXPECT_EQ(rpItemStatus(*table, 2, 0, 5), -5);
}

// An empty initial text, or "empty", is null on the insert path where the column's edit style says nil is null;
// the append path keeps the empty text.
TEST_P(ItemOperations, NilIsNullMakesAnEmptyInitialTextNullOnInsert) {
  // The bit that makes nil null depends on the style: 0x00100000 for Edit, 0x00800000 for Ddlb.
  // That is why 0x00800000 on an Edit column leaves the text empty instead of null.
  const struct {
    EditStyle style;
    std::uint32_t options;
    const char16_t* initial;
    bool insertedNull;
  } cases[] = {
      {EditStyle::Edit, 0x00100000, u"empty", true},  {EditStyle::Edit, 0x00100000, u"", true},
      {EditStyle::Edit, 0x00100000, u"x", false},     {EditStyle::Ddlb, 0x00800000, u"Set To Empty String", true},
      {EditStyle::Edit, 0x00800000, u"empty", false},  // another option of the edit style
      {EditStyle::Edit, 0, u"EMPTY", false},
  };
  for (const auto& c : cases) {
    RPObjectRecord record;
    record.kind = ObjectKind::Column;
    auto part = std::make_unique<RPColumnPart>();
    part->column = 1;
    // Style and option bits share one word.
    part->editStyle = static_cast<std::uint32_t>(c.style) | c.options;
    record.part = std::move(part);
    table->columns[1].columnObject = &record;
    table->columns[1].initial = c.initial;
    table->columns[1].hasInitial = true;
    const std::int32_t inserted = rpInsertRowAt(*table, 0, 0);
    // rpInsertRowAt returns a row counted from 1 and rpAppendNewRow one counted from 0. Position 0
    // inserts at the end, so the appended row lands behind the inserted one and both numbers stay
    // valid.
    const std::int32_t appended = rpAppendNewRow(*table, 0) + 1;
    bool isNull = false;
    ASSERT_EQ(rpItemIsNull(*table, inserted, 1, 0, false, isNull), 0);
    EXPECT_EQ(isNull, c.insertedNull) << static_cast<int>(c.style) << " " << c.options;
    ASSERT_EQ(rpItemIsNull(*table, appended, 1, 0, false, isNull), 0);
    EXPECT_FALSE(isNull);
    // The column points at a record local to this pass, so the pointer is cleared before the
    // record goes.
    table->columns[1].columnObject = nullptr;
  }
}

TEST_P(ItemOperations, NewRowsTakeInitialValuesAndCheckThePosition) {
  table->columns[1].initial = u"SPACES";
  table->columns[5].initial = u"Set To Today";
  table->columns[4].initial = u"12.5";
  table->columns[9].initial = u"not a date";
  // Wraps to -1 in the long column, whereas rpSetItemFromText refuses a text past 2147483647.
  table->columns[2].initial = u"4294967295";
  table->columns[3].initial = u"today";  // not a date column: null
  for (int c : {1, 2, 3, 4, 5, 9}) {
    table->columns[static_cast<std::size_t>(c)].hasInitial = true;
  }
  EXPECT_EQ(rpInsertRowAt(*table, -1, 0), -1);
  EXPECT_EQ(rpInsertRowAt(*table, 1, 0), 1);
  EXPECT_EQ(table->primary->RowCount(), 4);
  EXPECT_EQ(rpInsertRowAt(*table, 99, 0), 5);  // past the end: appended
  // Goes to buffer 2, which is still empty, hence row 1; the reads below look at buffer 0 and its
  // row inserted at position 1.
  EXPECT_EQ(rpInsertRowAt(*table, 0, 2), 1);
  EXPECT_EQ(Text(1, 1), u"          ");
  EXPECT_EQ(Text(1, 4), u"12.5");
  EXPECT_EQ(Text(1, 2), u"-1");
  bool isNull = false;
  rpItemIsNull(*table, 1, 3, 0, false, isNull);
  EXPECT_TRUE(isNull);
  rpItemIsNull(*table, 1, 9, 0, false, isNull);
  EXPECT_TRUE(isNull);
  DateTime today;
  ASSERT_EQ(tblGetItemDateTime(*table, 0, 1, 5, today, false), 0);
  EXPECT_TRUE(today.HasDate());
  EXPECT_FALSE(today.HasTime());
  EXPECT_EQ(rpItemStatus(*table, 1, 0, 0), 2);  // a new row has only the new mark
  EXPECT_EQ(table->primary->Row(0)->header.status.Bits(), static_cast<std::uint16_t>(RowStatus::New));
  // Three rows were made before this one, and its place at the top does not change its id.
  EXPECT_EQ(table->primary->Row(0)->header.id, 4u);
}

TEST_P(ItemOperations, DisplayTextsTakeTheWholeFormattedValue) {
  const std::u16string when = u"2026-12-28 10:15:00.000120";
  ASSERT_EQ(rpSetItemFromText(*table, 1, 9, &when, 0), 0);
  const auto format = runtime::DisplayFormat::Prepare(u"yyyy-mm-dd hh:mm", runtime::FormatKind::DateTime);
  ASSERT_TRUE(format.has_value());
  std::u16string text;
  EXPECT_EQ(rpGetItemDataEx(*table, 1, 9, 0, false, &*format, text), 0);
  EXPECT_EQ(text, u"2026-12-28 10:15");
  EXPECT_EQ(rpGetItemDataEx(*table, 1, 9, 0, false, nullptr, text), 0);
  // Without a format the fraction 000120 loses its trailing zero.
  EXPECT_TRUE(text.ends_with(u":00012")) << std::string(text.begin(), text.end());
  // A format much longer than the value's text is never cut short.
  const std::u16string digits = u"7";
  ASSERT_EQ(rpSetItemFromText(*table, 1, 4, &digits, 0), 0);
  // A quoted literal of 300 characters and one digit place, so the value 7 must come out as 301
  // characters.
  const std::u16string longFormat = u"\"" + std::u16string(300, u'x') + u"\"0";
  const auto number = runtime::DisplayFormat::Prepare(longFormat, runtime::FormatKind::Number);
  ASSERT_TRUE(number.has_value());
  EXPECT_EQ(rpGetItemDataEx(*table, 1, 4, 0, false, &*number, text), 0);
  EXPECT_EQ(text, std::u16string(300, u'x') + u"7");
  EXPECT_EQ(rpGetItemDataEx(*table, 2, 4, 0, false, nullptr, text), -6);
  EXPECT_EQ(rpGetItemDataEx(*table, 1, 8, 0, false, nullptr, text), -4);
}

INSTANTIATE_TEST_SUITE_P(Both, ItemOperations, ::testing::Values(StorageMode::Memory, StorageMode::Disk));

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(RowPositions, NewAndDeletedRowsKeepTheDetailRowsInStep) {
  RPInstance instance;
  instance.units = Units::Pixels;
  instance.detail = std::make_unique<RPBandRecord>();
  instance.detail->height = 20;
  instance.table = MakeTable();
  RPTableRecord& table = *instance.table;
  // The row calls get only the table and reach the detail height, the state flags and query mode
  // through this pointer.
  table.instance = &instance;
  table.columns[1].initial = u"x";
  table.columns[1].hasInitial = true;
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(rpAppendNewRow(table, 0), r);
  }
  auto y = [&](int row) { return table.primary->View(row, 0).y; };
  // Two rows of height 20 lie above the row with index 2.
  EXPECT_EQ(y(2), 40);
  EXPECT_EQ(table.primary->View(2, 0).height, 20);
  table.currentRow = 1;
  ASSERT_EQ(rpInsertRowAt(table, 1, 0), 1);
  EXPECT_EQ(table.currentRow, 2);  // the current row moved down with its data
  EXPECT_EQ(y(0), 0);
  EXPECT_EQ(y(1), 20);
  EXPECT_EQ(y(3), 60);
  EXPECT_TRUE(instance.state.Has(State::RecomputePending));
  ASSERT_EQ(rpDeleteRowAt(table, 2, 0), 1);
  // The row that stood at 40 has moved up into the gap.
  EXPECT_EQ(y(1), 20);
  EXPECT_EQ(y(2), 40);

  // In query mode a new row has no values at all.
  instance.state.Set(State::QueryMode);
  // Position 0 appends behind the three rows left. Column 1 still has its initial "x", so the null
  // below shows that query mode skips it.
  ASSERT_EQ(rpInsertRowAt(table, 0, 0), 4);
  bool isNull = false;
  EXPECT_EQ(rpItemIsNull(table, 4, 1, 0, false, isNull), 0);
  EXPECT_TRUE(isNull);
}

}  // namespace
}  // namespace rp
