#pragma once
// The two archives of the compiled form. A record's layout is one function, `Fields(archive, record)`, that both
// the writer and the checked reader walk: each call names a field's byte offset in the record's block, and the
// writer stores the field there while the reader takes it back. Pointers are block numbers (0 for none); the
// writer numbers blocks from 1 in the order it registers them and stores an object that several pointers share
// once; the reader checks every number against the block table, every offset against the block's length and every
// count against what the block holds, and refuses the form (RPFormError) at the first that does not fit.

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/flag_word.h"
#include "engine/expr/expr_node.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPBandRecord;

// A compiled form that does not fit its layouts.
struct RPFormError {};

// How deep the reader follows references inside references (expression trees, chains) before it refuses the form.
inline constexpr int kDeepestReference = 400;

class RPBinWriter {
 public:
  // The number of the block stored for `address`, or 0.
  std::uint32_t Find(const void* address) const;
  // A new zeroed block of `size` bytes for `address` (null: a block of its own); its number.
  std::uint32_t Register(const void* address, std::size_t size);
  std::string& Bytes(std::uint32_t number) { return blocks_[number - 1]; }
  // A new text block: the UTF-16 units and a terminator.
  std::uint32_t Text(std::u16string_view text);
  std::vector<std::string> TakeBlocks();

  // The instance being written: its presentation tells the label copies and the own visibility of their sources.
  const RPInstance* instance = nullptr;

 private:
  std::deque<std::string> blocks_;
  std::unordered_map<const void*, std::uint32_t> numbers_;
};

class RPBinReader {
 public:
  RPBinReader(std::vector<std::string> blocks, bool swap)
      : blocks_(std::move(blocks)), seen_(blocks_.size()), swap_(swap) {}

  bool Swap() const { return swap_; }
  std::size_t Count() const { return blocks_.size(); }
  // The bytes of block `number`, which must exist and hold at least `least` bytes.
  std::string_view Block(std::uint32_t number, std::size_t least) const;
  // Marks a block as converted: false when it was converted before. A block that one owner holds may be converted
  // only once; the reader refuses a second owner.
  bool Take(std::uint32_t number);
  void TakeOnce(std::uint32_t number) {
    if (!Take(number)) throw RPFormError{};
  }
  // A text block: an even length ending in a terminator; the text up to its first terminator.
  std::u16string Text(std::uint32_t number) const;

  // What was converted before, by block number.
  std::unordered_map<std::uint32_t, AttrRef> holders;
  std::unordered_map<std::uint32_t, std::shared_ptr<void>> shared;
  std::unordered_map<std::uint32_t, RPObjectRecord*> records;
  std::unordered_map<std::uint32_t, RPBandRecord*> bands;
  RPInstance* instance = nullptr;
  std::string companion;  // the data blocks that travel beside the form (OLE data)
  // The column count of the form's table (column 0 included), known before any record that names a column is
  // read; -1 without a table.
  int columnCount = -1;
  // Whether `column` may name a column of the table: 0 to count - 1 (`first` the least a record may name).
  void CheckColumn(int column, int first = 0) const {
    if (columnCount >= 0 && (column < first || column >= columnCount)) throw RPFormError{};
  }

  // Counts the depth of nested references while it lives.
  class Deeper {
   public:
    explicit Deeper(RPBinReader& reader) : reader_(reader) {
      if (++reader_.depth_ > kDeepestReference) throw RPFormError{};
    }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
    ~Deeper() { --reader_.depth_; }

   private:
    RPBinReader& reader_;
  };

 private:
  std::vector<std::string> blocks_;
  std::vector<bool> seen_;
  bool swap_ = false;
  int depth_ = 0;
};

// Stores one block. Offsets are relative to the archive's base, so that an entry of a list block is walked with
// the entry's own layout.
class RPFieldWriter {
 public:
  static constexpr bool kReading = false;
  RPFieldWriter(RPBinWriter& writer, std::uint32_t number, std::size_t base = 0)
      : writer_(&writer), number_(number), base_(base) {}
  RPFieldWriter At(std::size_t offset) const { return RPFieldWriter(*writer_, number_, base_ + offset); }
  RPBinWriter& Writer() const { return *writer_; }
  std::uint32_t Number() const { return number_; }

  void Put(std::size_t at, const void* data, std::size_t size) {
    std::string& bytes = writer_->Bytes(number_);
    if (base_ + at + size > bytes.size()) throw RPFormError{};
    std::memcpy(bytes.data() + base_ + at, data, size);
  }
  template <class T>
  void Int16(std::size_t at, T& value) {
    const auto v = static_cast<std::int16_t>(value);
    Put(at, &v, 2);
  }
  template <class T>
  void Int32(std::size_t at, T& value) {
    const auto v = static_cast<std::int32_t>(value);
    Put(at, &v, 4);
  }
  template <class T>
  void Byte(std::size_t at, T& value) {
    const auto v = static_cast<std::uint8_t>(value);
    Put(at, &v, 1);
  }
  void Bool16(std::size_t at, bool& value) {
    const std::int16_t v = value ? 1 : 0;
    Put(at, &v, 2);
  }
  template <class Flag, class Word>
  void Flags(std::size_t at, FlagWord<Flag, Word>& word) {
    const Word bits = word.Bits();
    Put(at, &bits, sizeof(Word));
  }
  // A bit of a 16-bit word at `at` (the word is written whole by the first call that sets a bit).
  void Bit16(std::size_t at, std::uint16_t bit, bool& value);
  void Double(std::size_t at, double& value) { Put(at, &value, 8); }
  void DateTime(std::size_t at, runtime::DateTime& value);
  void Decimal(std::size_t at, runtime::Decimal& value) { Put(at, &value, 16); }
  void Number(std::size_t at, std::uint32_t number) { Put(at, &number, 4); }
  // An empty text is stored as 0.
  void Text(std::size_t at, std::u16string& text) { Number(at, text.empty() ? 0 : writer_->Text(text)); }
  void OptText(std::size_t at, std::optional<std::u16string>& text) { Number(at, text ? writer_->Text(*text) : 0); }
  void Attr(std::size_t at, AttrRef& value);
  void Expr(std::size_t at, ExprPtr& node);

 private:
  RPBinWriter* writer_;
  std::uint32_t number_;
  std::size_t base_;
};

// Takes one block back, checking every offset against the block's length.
class RPFieldReader {
 public:
  static constexpr bool kReading = true;
  RPFieldReader(RPBinReader& reader, std::uint32_t number, std::size_t least, std::size_t base = 0)
      : reader_(&reader), number_(number), bytes_(reader.Block(number, least)), base_(base) {}
  RPFieldReader At(std::size_t offset) const {
    RPFieldReader shifted(*this);
    shifted.base_ += offset;
    return shifted;
  }
  RPBinReader& Reader() const { return *reader_; }
  std::uint32_t Number() const { return number_; }
  std::size_t Size() const { return bytes_.size() - base_; }

  void Get(std::size_t at, void* data, std::size_t size) const {
    if (base_ + at + size > bytes_.size()) throw RPFormError{};
    std::memcpy(data, bytes_.data() + base_ + at, size);
    if (reader_->Swap() && size > 1 && size <= 8) {
      auto* b = static_cast<unsigned char*>(data);
      for (std::size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
    }
  }
  std::int16_t Get16(std::size_t at) const {
    std::int16_t v = 0;
    Get(at, &v, 2);
    return v;
  }
  std::int32_t Get32(std::size_t at) const {
    std::int32_t v = 0;
    Get(at, &v, 4);
    return v;
  }
  template <class T>
  void Int16(std::size_t at, T& value) {
    value = static_cast<T>(Get16(at));
  }
  template <class T>
  void Int32(std::size_t at, T& value) {
    value = static_cast<T>(Get32(at));
  }
  template <class T>
  void Byte(std::size_t at, T& value) {
    std::uint8_t v = 0;
    Get(at, &v, 1);
    value = static_cast<T>(v);
  }
  void Bool16(std::size_t at, bool& value) { value = Get16(at) != 0; }
  template <class Flag, class Word>
  void Flags(std::size_t at, FlagWord<Flag, Word>& word) {
    Word bits = 0;
    Get(at, &bits, sizeof(Word));
    word.AssignBits(bits);
  }
  void Bit16(std::size_t at, std::uint16_t bit, bool& value) {
    value = (static_cast<std::uint16_t>(Get16(at)) & bit) != 0;
  }
  void Double(std::size_t at, double& value) { Get(at, &value, 8); }
  void DateTime(std::size_t at, runtime::DateTime& value);
  void Decimal(std::size_t at, runtime::Decimal& value);
  // A block number: 0, or the number of a block of the form.
  std::uint32_t Number(std::size_t at) const {
    const auto number = static_cast<std::uint32_t>(Get32(at));
    if (number > reader_->Count()) throw RPFormError{};
    return number;
  }
  void Number(std::size_t at, std::uint32_t& number) const { number = Number(at); }
  void Text(std::size_t at, std::u16string& text) { text = reader_->Text(Number(at)); }
  void OptText(std::size_t at, std::optional<std::u16string>& text) {
    const std::uint32_t number = Number(at);
    if (number == 0) {
      text.reset();
    } else {
      text = reader_->Text(number);
    }
  }
  void Attr(std::size_t at, AttrRef& value);
  void Expr(std::size_t at, ExprPtr& node);

 private:
  RPBinReader* reader_;
  std::uint32_t number_;
  std::string_view bytes_;
  std::size_t base_;
};

// A list block: a 16-bit count at 0 and `entrySize`-byte entries from `head` on, each walked by `each(archive,
// item)` with the archive based at the entry. 0 for an empty list when `emptyIsNull`.
template <class Archive, class Item, class Each>
void rpListField(Archive& a, std::size_t at, std::vector<Item>& items, std::size_t head, std::size_t entrySize,
                 Each each, bool emptyIsNull = true) {
  if constexpr (Archive::kReading) {
    const std::uint32_t number = a.Number(at);
    items.clear();
    if (number == 0) return;
    RPBinReader& reader = a.Reader();
    reader.TakeOnce(number);
    RPFieldReader list(reader, number, head);
    const std::int16_t count = list.Get16(0);
    if (count < 0 || list.Size() < head + static_cast<std::size_t>(count) * entrySize) throw RPFormError{};
    items.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < items.size(); ++i) {
      RPFieldReader entry = list.At(head + i * entrySize);
      each(entry, items[i]);
    }
  } else {
    if (items.empty() && emptyIsNull) {
      a.Number(at, 0);
      return;
    }
    if (items.size() > 32767) throw RPFormError{};
    RPBinWriter& writer = a.Writer();
    const std::uint32_t number = writer.Register(nullptr, head + items.size() * entrySize);
    RPFieldWriter list(writer, number);
    auto count = static_cast<std::int16_t>(items.size());
    list.Int16(0, count);
    for (std::size_t i = 0; i < items.size(); ++i) {
      RPFieldWriter entry = list.At(head + i * entrySize);
      each(entry, items[i]);
    }
    a.Number(at, number);
  }
}

// A record that one pointer owns, stored as its own block of `size` bytes and walked by `fields(archive, record)`.
template <class Archive, class Record, class Walk>
void rpOwnedField(Archive& a, std::size_t at, std::unique_ptr<Record>& record, std::size_t size, Walk fields) {
  if constexpr (Archive::kReading) {
    const std::uint32_t number = a.Number(at);
    record.reset();
    if (number == 0) return;
    RPBinReader& reader = a.Reader();
    const RPBinReader::Deeper deeper(reader);
    reader.TakeOnce(number);
    RPFieldReader block(reader, number, size);
    record = std::make_unique<Record>();
    fields(block, *record);
  } else {
    if (record == nullptr) {
      a.Number(at, 0);
      return;
    }
    RPBinWriter& writer = a.Writer();
    const std::uint32_t number = writer.Register(record.get(), size);
    RPFieldWriter block(writer, number);
    fields(block, *record);
    a.Number(at, number);
  }
}

}  // namespace rp
