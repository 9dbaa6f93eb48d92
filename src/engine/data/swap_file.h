#pragma once
// The item swap file of a table under disk storage: a private temporary file that starts with the four bytes
// "RPTM" and then holds value records appended one after another (docs/swap-file.md). A slot keeps the 32-bit
// offset of its record; no record starts at 0. Records are never rewritten: storing again appends.
//
// Record forms (little-endian): a text (types 1 and 6) is a 32-bit byte count L and L bytes of UTF-16 units,
// without a terminator; a number 8 bytes, a date-time record 12, a decimal 16, a real, long or ulong 4. Blobs never
// go into the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/item_value.h"

namespace rp {

// Where the records go: positioned reads and writes and a cut. Tests put a medium of their own in.
class RPSwapMedium {
 public:
  virtual ~RPSwapMedium() = default;
  // Whether all `size` bytes were written at / read from `offset`.
  virtual bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
  virtual bool ReadAt(std::uint64_t offset, void* data, std::size_t size) = 0;
  virtual bool Truncate(std::uint64_t size) = 0;
};

// A private temporary file (mode 0600, removed when closed, including when the process ends); null when none can
// be made.
std::unique_ptr<RPSwapMedium> rpMakeTemporarySwapMedium();

class RPSwapFile {
 public:
  static constexpr std::uint32_t kFirstRecord = 4;

  // Writes the magic; null when the medium cannot take it.
  static std::unique_ptr<RPSwapFile> Open(std::unique_ptr<RPSwapMedium> medium);

  // Appends a record for a value of the type (never null, never a blob). The record's offset, or 0 when the
  // file would pass 4 GiB; the write position then stays where it was. Records are gathered in memory and written
  // in blocks; a block the medium does not take stays in memory (Flush).
  std::uint32_t Write(ColumnType type, const RPItemValue& value);
  // Reads the record at `offset` as a value of the type. False when the offset names no record inside the file or
  // the medium fails.
  bool Read(ColumnType type, std::uint32_t offset, RPItemValue& value);
  // Drops every record: the write position goes back to just after the magic.
  bool Truncate();
  // Writes the records still held in memory to the medium. False when it fails; they then stay in memory, where
  // reads find them, and the next flush tries again.
  bool Flush();

  std::uint32_t WritePosition() const { return writeAt_; }
  RPSwapMedium& Medium() { return *medium_; }

 private:
  explicit RPSwapFile(std::unique_ptr<RPSwapMedium> medium) : medium_(std::move(medium)) {}
  bool Append(const void* data, std::size_t size, std::uint64_t& at);
  bool ReadBytes(std::uint64_t offset, void* data, std::size_t size);

  std::unique_ptr<RPSwapMedium> medium_;
  std::uint32_t writeAt_ = kFirstRecord;
  // Records not yet on the medium: they start at tailAt_ and are written in blocks of kTailBytes.
  static constexpr std::size_t kTailBytes = 64 * 1024;
  std::vector<std::uint8_t> tail_;
  std::uint32_t tailAt_ = kFirstRecord;
};

}  // namespace rp
