/*
 * Turns changed rows into the byte records of a change blob and back. One set of field templates,
 * led by RowRecord, describes the layout and runs with either a writer or a reader, which keeps
 * the field order the same in both directions. Records carry no column numbers, so both sides must
 * work from matching kinds and types, as rpChangeItemKinds derives them from the table. Reading
 * only fills RPChangedRow records; storing them into buffers is left to the caller.
 */
#include "engine/data/changed_rows.h"

#include <bit>
#include <optional>
#include <string>
#include <utility>

#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"

namespace rp {

namespace {

using runtime::BlobResult;
using runtime::kBlobOk;

// Zero means that a value follows, not that it is missing.
constexpr std::uint8_t kPresent = 0;
constexpr std::uint8_t kNull = 1;
// Doubles as the "no document" length, so a present document may not have it.
constexpr std::uint32_t kNullBlob = 0xFFFFFFFF;
constexpr std::uint8_t kWrittenMarker = 5;
// An item's outer length also counts the inner length field: 10 data bytes are announced as 14.
constexpr std::uint32_t kLengthBytes = 4;
// Status, three ids and the reserved word: the least a row record takes.
constexpr std::uint32_t kSmallestRecord = 18;

// The writing side of the one field list below.
class RecordWriter {
 public:
  // Selects the half of a field function that applies: filling the local before the archive call,
  // or storing it afterwards.
  static constexpr bool kReading = false;
  explicit RecordWriter(runtime::ByteStream& stream) : stream_(stream) {}
  void Byte(std::uint8_t& v) { stream_.PutByte(v); }
  void Short(std::uint16_t& v) { stream_.PutShort(v); }
  void Long(std::uint32_t& v) { stream_.PutLong(v); }
  // Shifting puts the lowest byte first whatever the machine's own order: 10 is written as 0A 00
  // 00 00.
  void LittleLong(std::uint32_t& v) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    stream_.PutBytes(bytes);
  }
  void Text(std::optional<std::u16string>& v) { stream_.PutString(v); }
  void Double(double& v) { stream_.PutDouble(v); }
  void Decimal(runtime::Decimal& v) { stream_.PutDecimal(v); }
  void DateTime(runtime::DateTime& v) { stream_.PutDateTime(v); }
  // The count matters to the reader alone; the writer puts out the whole vector.
  void Bytes(std::uint32_t /*n*/, std::vector<std::uint8_t>& v) { stream_.PutBytes(v); }
  // The writer only writes what holds.
  bool Check(bool /*holds*/) { return true; }
  bool Ok() const { return true; }

 private:
  runtime::ByteStream& stream_;
};

// The checked reading side: a read that does not fit, or a check that fails, stops every later read.
class RecordReader {
 public:
  static constexpr bool kReading = true;
  explicit RecordReader(runtime::DataBlobIterator& reader) : reader_(reader) {}
  void Byte(std::uint8_t& v) { Take(reader_.ReadByte(v)); }
  void Short(std::uint16_t& v) { Take(reader_.ReadUShort(v)); }
  void Long(std::uint32_t& v) { Take(reader_.ReadULong(v)); }
  void LittleLong(std::uint32_t& v) {
    std::vector<std::uint8_t> bytes;
    Take(reader_.ReadBytes(4, bytes));
    // The vector is indexed only after a successful read, since otherwise it need not hold four
    // bytes. The top byte is widened to unsigned first because shifting it as an int could reach
    // the sign bit.
    if (ok_) v = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  }
  void Text(std::optional<std::u16string>& v) { Take(reader_.ReadString(v)); }
  void Double(double& v) { Take(reader_.ReadDouble(v)); }
  void Decimal(runtime::Decimal& v) { Take(reader_.ReadDecimal(v)); }
  void DateTime(runtime::DateTime& v) { Take(reader_.ReadDateTime(v)); }
  void Bytes(std::uint32_t n, std::vector<std::uint8_t>& v) { Take(reader_.ReadBytes(n, v)); }
  // Also returns false when an earlier read failed, so a single test covers both the bytes and
  // their meaning.
  bool Check(bool holds) {
    ok_ = ok_ && holds;
    return ok_;
  }
  bool Ok() const { return ok_; }

 private:
  // The first failure sticks: nothing sets ok_ back to true, and the one reader serves all rows of
  // a section.
  void Take(BlobResult result) {
    if (ok_ && result != kBlobOk) ok_ = false;
  }
  runtime::DataBlobIterator& reader_;
  bool ok_ = true;
};

// A value of the column's type in its blob encoding (the caller knows it is not null).
template <class Archive>
void ValueField(Archive& a, ColumnType type, RPItemValue& value) {
  // When writing, the item must hold the alternative that belongs to `type`; std::get throws on
  // any other.
  switch (type) {
    case ColumnType::Char: {
      std::optional<std::u16string> text;
      if constexpr (!Archive::kReading) text = std::u16string(std::get<TextRef>(value).View());
      a.Text(text);
      // A present text is never the missing text.
      if (Archive::kReading && a.Check(text.has_value())) value = TextRef(*text);
      return;
    }
    case ColumnType::Number: {
      double number = 0;
      if constexpr (!Archive::kReading) number = std::get<double>(value);
      a.Double(number);
      if (Archive::kReading) value = number;
      return;
    }
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
      runtime::DateTime moment;
      if constexpr (!Archive::kReading) moment = std::get<runtime::DateTime>(value);
      a.DateTime(moment);
      // The three types share one encoding, and the envelope check lets Date and DateTime stand
      // for each other, so the moment is fitted to the receiving column's type.
      if (Archive::kReading) value = rpFitDateTime(moment, type);
      return;
    }
    case ColumnType::Decimal: {
      runtime::Decimal decimal{};
      if constexpr (!Archive::kReading) decimal = std::get<runtime::Decimal>(value);
      a.Decimal(decimal);
      if (Archive::kReading) value = decimal;
      return;
    }
    case ColumnType::Real:
    case ColumnType::Long:
    case ColumnType::ULong: {
      std::uint32_t bits = 0;
      if constexpr (!Archive::kReading) {
        // A Real travels as its bit pattern, not as a converted number: 1.0f is sent as
        // 0x3F800000. A Long of -1 is sent as 0xFFFFFFFF and comes back as -1.
        if (type == ColumnType::Real) bits = std::bit_cast<std::uint32_t>(std::get<float>(value));
        if (type == ColumnType::Long) bits = static_cast<std::uint32_t>(std::get<std::int32_t>(value));
        if (type == ColumnType::ULong) bits = std::get<std::uint32_t>(value);
      }
      a.Long(bits);
      if constexpr (Archive::kReading) {
        if (type == ColumnType::Real) value = std::bit_cast<float>(bits);
        if (type == ColumnType::Long) value = static_cast<std::int32_t>(bits);
        if (type == ColumnType::ULong) value = bits;
      }
      return;
    }
    default:
      a.Check(false);  // no encoding: such columns have no item record
      return;
  }
}

// Presence byte and value, then the original marker and the original value.
template <class Archive>
void ValueItem(Archive& a, ColumnType type, RPChangedItem& item) {
  // A null takes no value bytes. A Long of 7 whose original was null takes 1 + 4 + 1 = 6 bytes:
  // presence, value and marker.
  std::uint8_t presence = IsNullItem(item.value) ? kNull : kPresent;
  a.Byte(presence);
  if (!a.Check(presence == kPresent || presence == kNull)) return;
  if (presence == kPresent) ValueField(a, type, item.value);
  auto marker = static_cast<std::uint8_t>(item.original);
  a.Byte(marker);
  // The range is tested before the cast, so no undefined marker gets into the record. The test
  // relies on Value being the lowest enumerator and None the highest.
  if (!a.Check(marker >= static_cast<std::uint8_t>(RPChangeOriginal::Value) &&
               marker <= static_cast<std::uint8_t>(RPChangeOriginal::None))) {
    return;
  }
  item.original = static_cast<RPChangeOriginal>(marker);
  // For a null original the marker says it all, and no value follows.
  if (item.original == RPChangeOriginal::Value) ValueField(a, type, item.originalValue);
}

// Presence byte and the length L (data length + 4, or 0xFFFFFFFF for none); with a value, the data length again
// as a little-endian number, the data and a trailing 0. No original.
template <class Archive>
void BlobItem(Archive& a, RPChangedItem& item) {
  // A document of 3 bytes gives presence 0, length 7, the little-endian 3, the data and the
  // closing 0: 1 + 4 + 4 + 3 + 1 = 13 bytes.
  std::vector<std::uint8_t> data;
  std::uint8_t presence = kNull;
  std::uint32_t length = kNullBlob;
  if constexpr (!Archive::kReading) {
    if (const auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&item.value); blob != nullptr && *blob) {
      data = (*blob)->Document().value_or(std::vector<std::uint8_t>());  // in memory: see rpWriteChangedRows
      presence = kPresent;
      length = static_cast<std::uint32_t>(data.size()) + kLengthBytes;
    }
  }
  a.Byte(presence);
  a.Long(length);
  // Requiring at least 4 keeps the subtraction below from wrapping around to a huge length.
  if (!a.Check(presence == kPresent ? length != kNullBlob && length >= kLengthBytes : presence == kNull) ||
      presence == kNull) {
    // Also reached when the check above has failed, which does no harm because a later check
    // cannot lift a failure.
    a.Check(length == kNullBlob);
    return;
  }
  std::uint32_t dataLength = length - kLengthBytes;
  a.LittleLong(dataLength);
  // On reading, the inner number has just replaced dataLength, and it must agree with the outer
  // length before that many bytes are read.
  if (!a.Check(dataLength == length - kLengthBytes)) return;
  a.Bytes(dataLength, data);
  std::uint8_t trailing = 0;
  a.Byte(trailing);
  // Tested after the last byte, so an item receives a document only when every part of it was
  // read.
  if (Archive::kReading && a.Ok()) {
    auto blob = std::make_shared<RPBlobValue>();
    blob->SetDocument(std::move(data));
    item.value = std::move(blob);
  }
}

// The fixed fields take 2 + 4 * 4 = 18 bytes; items then follow in column order, and a column of
// kind None takes no bytes at all.
template <class Archive>
void RowRecord(Archive& a, const std::vector<RPChangeItemKind>& kinds, const std::vector<ColumnType>& types,
               RPChangedRow& row) {
  a.Short(row.status);
  a.Long(row.rowId);
  a.Long(row.keyId);
  a.Long(row.changeCount);
  std::uint32_t reserved = 0;
  a.Long(reserved);
  // Works in both directions because the status is the first field and has been read by now. Such
  // a row ends after the marker, without items.
  if (row.Written()) {
    std::uint8_t marker = kWrittenMarker;
    a.Byte(marker);  // its value is not significant
    return;
  }
  // The items are indexed by column number, so they must exist before the loop; slot 0 stays
  // unused.
  if (Archive::kReading) row.items.resize(kinds.size());
  for (std::size_t column = 1; column < kinds.size() && a.Ok(); ++column) {
    if (kinds[column] == RPChangeItemKind::Value) ValueItem(a, types[column], row.items[column]);
    if (kinds[column] == RPChangeItemKind::Blob) BlobItem(a, row.items[column]);
  }
}

}  // namespace

// The result is indexed by column number, with slot 0 left at None. Blob columns count only when a
// table blob or an ink picture shows them.
std::vector<RPChangeItemKind> rpChangeItemKinds(const RPTableRecord& table) {
  std::vector<RPChangeItemKind> kinds(table.columns.size(), RPChangeItemKind::None);
  for (std::size_t column = 1; column < kinds.size(); ++column) {
    const RPColumnDef& def = table.columns[column];
    if (def.IsDropped()) continue;
    if (IsBlobType(def.type)) {
      const RPObjectRecord* object = def.columnObject;
      if (object != nullptr && (object->kind == ObjectKind::TableBlob || object->kind == ObjectKind::InkPicture)) {
        kinds[column] = RPChangeItemKind::Blob;
      }
      continue;
    }
    // A type listed here also needs a case in ValueField, whose default fails the read.
    switch (def.type) {
      case ColumnType::Char:
      case ColumnType::Number:
      case ColumnType::DateTime:
      case ColumnType::Date:
      case ColumnType::Time:
      case ColumnType::Decimal:
      case ColumnType::Real:
      case ColumnType::Long:
      case ColumnType::ULong:
        kinds[column] = RPChangeItemKind::Value;
        break;
      default:
        break;
    }
  }
  return kinds;
}

// Returns the number of records written, 0 when the buffer does not exist, or -1 on a failure.
// After -1 the stream may hold some of the records, so the caller must not use it.
std::int32_t rpWriteChangedRows(RPTableRecord& table, int section, runtime::ByteStream& stream) {
  // Rows, kinds and types all come from the owner, so that column numbers mean the same in each.
  RPTableRecord& owner = rpRowOwner(table);
  RPDataBuffer* rows = rpBufferByNumber(owner, section);
  if (rows == nullptr) return 0;
  const std::vector<RPChangeItemKind> kinds = rpChangeItemKinds(owner);
  std::vector<ColumnType> types;
  for (const RPColumnDef& def : owner.columns) types.push_back(def.type);
  RecordWriter writer(stream);
  std::int32_t written = 0;
  for (std::int32_t r = 0; r < rows->RowCount(); ++r) {
    RPRowHeader& header = rows->Row(r)->header;
    // GetChanges writes the section's count from CountChangedRows before calling this, so both
    // must select the same rows.
    if (header.status.Bits() == 0) continue;
    // Must come before the record is built, which reads the exchanged id into keyId, the id by
    // which SetChanges looks the row up.
    header.SetExchangedId(header.id);
    RPChangedRow record{header.status.Bits(), header.id, header.ExchangedId(), header.changeCount, {}};
    if (!record.Written()) {
      record.items.resize(kinds.size());
      for (std::size_t column = 1; column < kinds.size(); ++column) {
        if (kinds[column] == RPChangeItemKind::None) continue;
        const int c = static_cast<int>(column);
        RPChangedItem& item = record.items[column];
        if (rows->GetItem(r, c, item.value) != ItemAccess::Done) return -1;
        // Null text becomes the empty alternative, so that it is written as a null without a
        // value.
        if (const auto* text = std::get_if<TextRef>(&item.value); text != nullptr && text->IsNull()) {
          item.value = std::monostate{};
        }
        // A document is written from what its item holds now: one whose file cannot be read fails the write.
        if (const auto* blob = std::get_if<std::shared_ptr<RPBlobValue>>(&item.value); blob != nullptr && *blob) {
          std::optional<std::vector<std::uint8_t>> document = (*blob)->Document();
          if (!document) return -1;
          // The record gets its own in-memory copy because RecordWriter cannot report a failure
          // once BlobItem is running.
          auto copy = std::make_shared<RPBlobValue>();
          copy->SetDocument(std::move(*document));
          item.value = std::move(copy);
        }
        // Blobs carry no original, and Originals() is read only where HasOriginal has confirmed an
        // entry.
        if (kinds[column] == RPChangeItemKind::Blob || !rows->HasOriginal(r, c)) continue;
        item.originalValue = (*header.Originals())[column]->value;
        // Keeps "was null" apart from "not changed": a value that went from null to 5 is sent with
        // the Null marker.
        item.original = IsNullItem(item.originalValue) ? RPChangeOriginal::Null : RPChangeOriginal::Value;
      }
    }
    RowRecord(writer, kinds, types, record);
    ++written;
  }
  return written;
}

// Appends to `rows`. With 1000 bytes left, a count above 1000 / 18 = 55 is refused at once, which
// also bounds the reserve. After false, `rows` may end in a partly read record, so the caller has
// to drop the result.
bool rpReadChangedRows(const std::vector<RPChangeItemKind>& kinds, const std::vector<ColumnType>& types,
                       std::uint32_t count, runtime::DataBlobIterator& reader, std::vector<RPChangedRow>& rows) {
  // A count that the bytes left cannot hold is refused before anything is made for it.
  if (count > (reader.Length() - reader.Position()) / kSmallestRecord) return false;
  rows.reserve(rows.size() + count);
  RecordReader archive(reader);
  for (std::uint32_t i = 0; i < count; ++i) {
    RPChangedRow& row = rows.emplace_back();
    RowRecord(archive, kinds, types, row);
    if (!archive.Ok()) return false;
  }
  return true;
}

}  // namespace rp
