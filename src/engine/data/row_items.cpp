/*
 * Item operations that reach rows through their table's three buffers, plus two small text
 * helpers. Setting and copying both first settle which table owns the rows, since a table may show
 * rows held by another, and then leave the storing to the buffer. Failures come back as an
 * ItemAccess or a row of -1.
 */
#include "engine/data/row_items.h"

#include "engine/core/instance.h"
#include "engine/data/view_metrics.h"
#include "runtime/text/string_table.h"

namespace rp {

ItemAccess rpSetItemTracked(RPTableRecord& table, int buffer, std::int32_t row, int column, RPItemValue value,
                            const RPItemValue* original) {
  // In query mode the table's own buffers are used, even when its rows are otherwise shared.
  RPTableRecord& target = rpInQueryMode(table.instance) ? table : rpRowOwner(table);
  RPDataBuffer* rows = rpBufferByNumber(target, buffer);
  if (rows == nullptr) return ItemAccess::BadPosition;
  return rows->ModifyItem(row, column, std::move(value), original);
}

ItemAccess rpCopyRowItems(RPDataBuffer& destination, std::int32_t destinationRow, const RPDataBuffer& source,
                          std::int32_t sourceRow) {
  RPRowRecord* target = destination.Row(destinationRow);
  RPTableRecord* table = source.Table();
  if (target == nullptr || source.Row(sourceRow) == nullptr || table == nullptr) return ItemAccess::BadPosition;
  const RPTableRecord& owner = rpRowOwner(*table);
  // Column 0 holds no item. The owner's columns set the range, so the destination needs matching
  // ones.
  for (int column = 1; column < owner.ColumnCount(); ++column) {
    RPItemValue value;
    // For a blob the value stays null and is still put, so the destination's former blob does not
    // remain.
    if (!IsBlobType(owner.columns[static_cast<std::size_t>(column)].type)) {
      if (const ItemAccess read = source.GetItem(sourceRow, column, value); read != ItemAccess::Done) return read;
    }
    // A text is copied whole, however long: a timestamp's text included.
    if (const ItemAccess stored = destination.PutItem(destinationRow, column, std::move(value));
        stored != ItemAccess::Done) {
      return stored;
    }
  }
  // Reached only when every column was stored; an early return leaves the earlier columns copied
  // and the count as it was.
  ++target->header.changeCount;
  return ItemAccess::Done;
}

RPRowLocation rpFindRowById(RPTableRecord& table, std::uint32_t id, std::optional<int> onlyBuffer) {
  for (const int buffer : {0, 1, 2}) {
    if (onlyBuffer && *onlyBuffer != buffer) continue;
    const RPDataBuffer* rows = rpBufferByNumber(table, buffer);
    const std::int32_t row = rows != nullptr ? rows->FindRowId(id) : -1;
    if (row >= 0) return {row, static_cast<std::uint16_t>(buffer)};
  }
  if (onlyBuffer) return {-1, static_cast<std::uint16_t>(*onlyBuffer)};
  return {};
}

RPProcedureStatement rpSplitProcedureStatement(std::u16string_view text) {
  if (text.empty() || text.front() < u'0' || text.front() > u'9') return {1, text};
  std::int32_t number = 0;
  std::size_t at = 0;
  // The limit of five digits keeps the number within 99999, so it cannot overflow. "2  run" gives
  // number 2 and "run"; "123456" gives 12345 and "6". The statement is a view into the caller's
  // text, which must outlive it.
  for (; at < text.size() && at < 5 && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    number = number * 10 + (text[at] - u'0');
  }
  while (at < text.size() && text[at] == u' ') ++at;
  return {number, text.substr(at)};
}

std::optional<std::u16string> rpGetExceedPageMessage(const RPInstance* instance) {
  if (instance == nullptr || !instance->state2.Has(State2::BandsExceedPage)) return std::nullopt;
  const std::optional<std::u16string_view> text =
      runtime::StringTableText(runtime::string_id::kHeightOfBandsExceedsPageIncreasePaper);
  if (!text) return std::nullopt;
  return std::u16string(*text);
}

}  // namespace rp
