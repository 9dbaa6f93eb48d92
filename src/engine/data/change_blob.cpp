// The change blob of the presentation object: its envelope (signature, version label, column layout and the three
// sections), and how a blob read whole is applied to the rows (docs/change-blob.md).

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/blob_statements.h"
#include "engine/data/changed_rows.h"
#include "engine/data/data_buffer.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table_record.h"
#include "engine/data/table_retrieve.h"
#include "engine/data/view_catch_up.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/ole_gob.h"
#include "platform/window/window_system.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

constexpr char16_t kSignature[] = u"Glimmerstack ChangeBlob";
constexpr char16_t kVersionLabel[] = u"Version 11.5";
constexpr std::array<const char16_t*, 3> kSectionTags = {u"DATA", u"DELETE", u"FILTER"};
constexpr std::uint32_t kRowColumnType = 17;
constexpr std::uint32_t kRowColumnSize = 4;
constexpr std::uint16_t kWritten = static_cast<std::uint16_t>(RowStatus::Written);

constexpr int kNoBlob = -5;
constexpr int kOtherColumns = -3;
constexpr int kFormatError = -1;

// A blob read whole: per section its row records.
struct ParsedBlob {
  std::array<std::vector<RPChangedRow>, 3> sections;
  bool anyWritten = false;
};

// The type code a column has in a blob: a destroyed column's descriptor is cleared, so its code is 0 (and it
// carries no items).
std::uint32_t BlobTypeCode(const RPColumnDef& column) {
  return column.IsDropped() ? 0 : static_cast<std::uint32_t>(column.type);
}

bool SameLayoutType(const RPColumnDef& mine, std::uint32_t theirs) {
  const auto fold = [](std::uint32_t type) {
    return type == static_cast<std::uint32_t>(ColumnType::Date) ? static_cast<std::uint32_t>(ColumnType::DateTime)
                                                                : type;
  };
  return fold(BlobTypeCode(mine)) == fold(theirs);
}

// Reads the envelope and every row record; nothing is applied. 0, or the refusal code.
int ParseBlob(const RPTableRecord& table, std::span<const std::uint8_t> bytes, ParsedBlob& parsed) {
  runtime::DataBlobIterator reader(bytes, true, 0);
  std::optional<std::u16string> text;
  if (reader.ReadString(text) != runtime::kBlobOk || !text || !runtime::shEqualsExprName(*text, kSignature))
    return kFormatError;
  // Any version label is taken; it does not change the reading.
  if (reader.ReadString(text) != runtime::kBlobOk) return kFormatError;
  std::uint32_t count = 0;
  if (reader.ReadULong(count) != runtime::kBlobOk) return kFormatError;
  if (count != table.columns.size()) return kOtherColumns;
  std::uint32_t type = 0, size = 0;
  if (reader.ReadULong(type) != runtime::kBlobOk || reader.ReadULong(size) != runtime::kBlobOk) return kFormatError;
  if (type != kRowColumnType || size != kRowColumnSize) return kOtherColumns;
  std::vector<ColumnType> types{ColumnType::Row};
  for (std::size_t column = 1; column < count; ++column) {
    if (reader.ReadULong(type) != runtime::kBlobOk) return kFormatError;
    if (!SameLayoutType(table.columns[column], type)) return kOtherColumns;
    types.push_back(table.columns[column].type);
  }
  const std::vector<RPChangeItemKind> kinds = rpChangeItemKinds(table);
  for (std::size_t section = 0; section < kSectionTags.size(); ++section) {
    std::int32_t rows = 0;
    if (reader.ReadString(text) != runtime::kBlobOk || !text ||
        !runtime::shEqualsExprName(*text, kSectionTags[section]) || reader.ReadLong(rows) != runtime::kBlobOk) {
      return kFormatError;
    }
    // A count of 0 or less has no records.
    if (rows > 0 &&
        !rpReadChangedRows(kinds, types, static_cast<std::uint32_t>(rows), reader, parsed.sections[section])) {
      return kFormatError;
    }
    for (const RPChangedRow& row : parsed.sections[section]) parsed.anyWritten |= row.Written();
  }
  return 0;
}

// Where a row stands while a blob is applied: its buffer and index as they were before any move, and the buffer
// it belongs to once the moves are made.
struct RowPlace {
  int buffer = 0;
  std::int32_t index = -1;
  int section = 0;
};

// Stores a record's items into a row: the values unless `valuesToo` is false, and always the originals.
void StoreItems(RPDataBuffer& rows, std::int32_t index, const RPChangedRow& record, bool valuesToo) {
  if (record.Written()) return;
  rows.AllocOriginals(index);
  auto& originals = *rows.Row(index)->header.Originals();
  for (std::size_t column = 1; column < record.items.size() && column < originals.size(); ++column) {
    const RPChangedItem& item = record.items[column];
    const int c = static_cast<int>(column);
    const RPColumnDef& def = rows.Table()->columns[column];
    const ColumnType type = def.type;
    if (def.IsDropped() || type == ColumnType::Timestamp || (IsBlobType(type) && IsNullItem(item.value))) continue;
    if (valuesToo && (!IsBlobType(type) || !IsNullItem(item.value))) {
      // A document is kept where the column's retrieve keeps it.
      if (const auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&item.value); blob != nullptr && *blob) {
        (*blob)->KeepAs(rpBlobKeeping(def));
      }
      rows.PutItem(index, c, item.value);
    }
    if (IsBlobType(type)) continue;
    switch (item.original) {
      case RPChangeOriginal::Value:
        originals[column] = std::make_unique<RPOriginalValue>(RPOriginalValue{item.originalValue});
        break;
      case RPChangeOriginal::Null:
        originals[column] = std::make_unique<RPOriginalValue>();
        break;
      case RPChangeOriginal::None:
        // The row holds what the sender's holds: no original for an item the sender did not change.
        rows.DropOriginal(index, c);
        break;
    }
  }
  ++rows.Row(index)->header.changeCount;
}

// Moves rows to the buffers of their sections in one pass: every buffer keeps its other rows in their order, and
// the rows that arrive follow them in the order of the blob.
void MoveToSections(RPTableRecord& table, const std::vector<std::pair<RPRowRecord*, RowPlace>>& moves) {
  if (moves.empty()) return;
  std::array<std::vector<RPRowRecord*>, 3> leaving, arriving;
  for (const auto& [row, place] : moves) {
    leaving[static_cast<std::size_t>(place.buffer)].push_back(row);
    arriving[static_cast<std::size_t>(place.section)].push_back(row);
  }
  for (int b = 0; b < 3; ++b) {
    auto& gone = leaving[static_cast<std::size_t>(b)];
    if (gone.empty()) continue;
    std::sort(gone.begin(), gone.end());
    RPDataBuffer& rows = *rpBufferByNumber(table, b, true);
    const std::span<RPRowRecord*> slots = rows.Slots();
    const auto end = std::stable_partition(slots.begin(), slots.begin() + rows.RowCount(), [&](RPRowRecord* row) {
      return !std::binary_search(gone.begin(), gone.end(), row);
    });
    std::fill(end, slots.begin() + rows.RowCount(), nullptr);
    rows.SetRowCount(static_cast<std::int32_t>(end - slots.begin()));
  }
  for (int b = 0; b < 3; ++b) {
    RPDataBuffer& rows = *rpBufferByNumber(table, b, true);
    for (RPRowRecord* row : arriving[static_cast<std::size_t>(b)]) {
      if (rows.Capacity() == 0) rows.AllocRows();
      rows.AppendRow(row);
    }
    rows.RowsReordered();
  }
}

}  // namespace

std::int32_t RPRecordpane::GetChanges(std::vector<std::uint8_t>& blob, std::int32_t& rowCount) {
  blob.clear();
  rowCount = 0;
  if (!instance_.table) return kFormatError;
  RPTableRecord& table = rpRowOwner(*instance_.table);
  std::array<std::int32_t, 3> counts{};
  for (int b = 0; b < 3; ++b) {
    const RPDataBuffer* rows = rpBufferByNumber(table, b);
    counts[static_cast<std::size_t>(b)] = rows != nullptr ? rows->CountChangedRows() : 0;
  }
  if (counts[0] + counts[1] + counts[2] == 0) return kFormatError;

  runtime::ByteStream stream;
  stream.PutString(kSignature);
  stream.PutString(kVersionLabel);
  stream.PutLong(static_cast<std::uint32_t>(table.columns.size()));
  stream.PutLong(kRowColumnType);
  stream.PutLong(kRowColumnSize);
  for (std::size_t column = 1; column < table.columns.size(); ++column) {
    stream.PutLong(BlobTypeCode(table.columns[column]));
  }
  for (int b = 0; b < 3; ++b) {
    stream.PutString(kSectionTags[static_cast<std::size_t>(b)]);
    stream.PutLong(static_cast<std::uint32_t>(counts[static_cast<std::size_t>(b)]));
    if (counts[static_cast<std::size_t>(b)] != 0 && rpWriteChangedRows(table, b, stream) < 0) return kFormatError;
  }
  blob.assign(stream.Bytes().begin(), stream.Bytes().end());
  rowCount = counts[0] + counts[1] + counts[2];

  // Deleted rows that the last update sent are done with once they have left in a blob.
  bool anyWritten = false;
  if (RPDataBuffer* deleted = rpBufferByNumber(table, 1)) {
    for (std::int32_t r = 0; r < deleted->RowCount(); ++r) {
      RPRowHeader& header = deleted->Row(r)->header;
      anyWritten |= header.status.Has(RowStatus::Written);
      header.status.Clear(RowStatus::Written);
    }
  }
  if (anyWritten) ClearOriginalValues();
  return static_cast<std::int32_t>(blob.size());
}

int RPRecordpane::SetChanges(const std::uint8_t* blob, std::uint32_t length) {
  if (blob == nullptr || !instance_.table) return kNoBlob;
  if (RPInstance* master = instance_.table->shareMaster; master != nullptr && master->presentation) {
    return master->presentation->SetChanges(blob, length);
  }
  RPTableRecord& table = *instance_.table;
  ParsedBlob parsed;
  if (const int refused = ParseBlob(table, {blob, length}, parsed); refused != 0) return refused;

  rpMakeBuffers(table);
  bool empty = true;
  // Rows by id, first in Primary, then Deleted, then Filter.
  std::unordered_map<std::uint32_t, RowPlace> places;
  for (int b = 0; b < 3; ++b) {
    const RPDataBuffer& rows = *rpBufferByNumber(table, b);
    empty = empty && rows.RowCount() == 0;
    for (std::int32_t r = 0; r < rows.RowCount(); ++r) places.emplace(rows.Row(r)->header.id, RowPlace{b, r, b});
  }
  RPDataBuffer& primary = *table.primary;
  RPRowRecord* current = primary.Row(table.currentRow);
  std::vector<std::pair<RPRowRecord*, RowPlace>> moves;
  std::unordered_map<RPRowRecord*, std::size_t> moveOf;
  const auto moveTo = [&](RPRowRecord* row, RowPlace& place, int section) {
    if (place.section == section) return;
    place.section = section;
    if (const auto known = moveOf.find(row); known != moveOf.end()) {
      moves[known->second].second.section = section;
    } else {
      moveOf.emplace(row, moves.size());
      moves.emplace_back(row, place);
    }
  };

  for (int section = 0; section < 3; ++section) {
    for (const RPChangedRow& record : parsed.sections[static_cast<std::size_t>(section)]) {
      auto found = empty ? places.end() : places.find(record.keyId);
      // A row sent by the last update is looked for in its own section only.
      if (found != places.end() && record.Written() && found->second.section != section) found = places.end();
      RPRowRecord* row = nullptr;
      if (found == places.end()) {
        const std::int32_t index = primary.AppendNewRow();
        if (index < 0) return kFormatError;
        row = primary.Row(index);
        row->header.SetExchangedId(record.keyId);
        row->header.changeCount = 0;
        StoreItems(primary, index, record, true);
        found = places.insert_or_assign(record.keyId, RowPlace{0, index, 0}).first;
      } else {
        RowPlace& place = found->second;
        RPDataBuffer& rows = *rpBufferByNumber(table, place.buffer);
        row = rows.Row(place.index);
        // A row that another buffer holds takes the values too, unless it is being deleted: the sender's edit of a
        // row that its filter then hid must not be lost.
        StoreItems(rows, place.index, record, place.section == section || section != 1);
      }
      moveTo(row, found->second, section);
      row->header.status.AssignBits(static_cast<std::uint16_t>(record.status & ~kWritten));
    }
  }
  MoveToSections(table, moves);
  if (parsed.anyWritten) ClearOriginalValues();

  // The current row follows its record, or keeps its number within the rows there are.
  const std::span<RPRowRecord*> slots = primary.Slots().first(static_cast<std::size_t>(primary.RowCount()));
  const auto at = current != nullptr ? std::find(slots.begin(), slots.end(), current) : slots.end();
  table.currentRow = at != slots.end() ? static_cast<std::int32_t>(at - slots.begin())
                                       : std::min(table.currentRow, primary.RowCount() - 1);
  table.flags.Set(TableFlag::RowStatesChanged);
  rpArrangeRetrievedRows(instance_, table);
  rpRefreshShareClients(table);
  rpViewFollowsRows(&instance_, false);
  rpDestroyGraphs(instance_);
  rpOleRefreshObjects(instance_, false);
  return 0;
}

}  // namespace rp
