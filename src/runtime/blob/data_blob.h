#pragma once
// Blob data objects: a growable byte buffer that begins with a 10-byte header and then holds a sequence of typed
// values, every number most significant byte first (docs/report-files.md, "Blob data objects"), and an iterator
// that reads the values back one after another, checking each against the bytes left. The change blob travels
// in this container: what leaves the engine is the value sequence after the header.
//
//   header  the number 10 (16-bit), "MIBLOB", byte 8 (0), flags (bit 0: texts are UTF-16)
//
// A blob's length is the high-water mark of its write position; Rewind lets a caller overwrite the values from
// offset 10 on, and the length never shrinks.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/blob/byte_stream.h"
#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

// Results of the iterator's moves and reads.
using BlobResult = std::uint32_t;
inline constexpr BlobResult kBlobOk = 0;
inline constexpr BlobResult kBlobShort = 0x80042801;       // not enough bytes left, or an offset at or past the end
inline constexpr BlobResult kBlobNotUnicode = 0x80042802;  // a text read from a blob whose flags do not mark UTF-16

inline constexpr std::uint32_t kBlobHeaderLength = 10;
inline constexpr std::uint32_t kBlobNullText = 0xFFFFFFFF;

class DataBlobIterator;

class DataBlob {
 public:
  // A blob holding its header only: length 10, write position 10.
  DataBlob();

  std::uint32_t Length() const { return stream_.Length(); }
  // The typed writers append at the write position.
  ByteStream& Writer() { return stream_; }
  std::span<const std::uint8_t> Bytes() const { return stream_.Bytes(); }
  // The bytes after the header: what travels.
  std::span<const std::uint8_t> Values() const { return stream_.Bytes().subspan(kBlobHeaderLength); }

  // Write position back to 10 (the values are overwritten from the first on).
  void Rewind() { stream_.Seek(kBlobHeaderLength); }
  // Write position 0, header mode 1: a received blob may then be written whole, header included.
  void RewindToHeader() {
    headerMode_ = 1;
    stream_.Seek(0);
  }
  int HeaderMode() const { return headerMode_; }
  // Room for n more bytes at the write position: the length grows to cover them (new bytes are zero).
  void Reserve(std::uint32_t n);
  // Reserves n bytes and moves the write position over them.
  void Advance(std::uint32_t n);
  // The write position's address, after Reserve(n) when n is not 0; the position does not move. Valid until the
  // next write that raises the length.
  std::uint8_t* WritePointer(std::uint32_t n);
  // The write position.
  std::uint32_t Position() const { return stream_.Position(); }
  bool IsUnicode() const { return (flags_ & 1) != 0; }

  // An iterator on the header (offset 0).
  DataBlobIterator CreateIterator() const;
  // Takes the flags and byte 8 from the header as written, then an iterator on the first value (offset 10, where a
  // blob of its header only has nothing left to read).
  DataBlobIterator OpenFromHeader();

 private:
  ByteStream stream_;
  int headerMode_ = 0;
  std::uint8_t flags_ = 1;
  std::uint8_t headerByte8_ = 0;
};

// Reads a blob as it was when the iterator was made: later writes are not seen. The blob must outlive it.
class DataBlobIterator {
 public:
  // Stands at `position`, or at the end when it lies beyond: at the end no byte is left to read.
  DataBlobIterator(std::span<const std::uint8_t> bytes, bool unicode, std::uint32_t position);

  std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes_.size()); }
  std::uint32_t Position() const { return position_; }
  // Offsets below the length only; else kBlobShort and the position stays.
  BlobResult Seek(std::uint32_t offset);
  BlobResult Skip(std::uint32_t n);
  // To the first value (offset 10).
  BlobResult Reset() { return Seek(kBlobHeaderLength); }

  // Each read needs its whole size: with fewer bytes left it answers kBlobShort and does not move.
  BlobResult ReadByte(std::uint8_t& value);
  // True only for the byte 1.
  BlobResult ReadBool(bool& value);
  BlobResult ReadUShort(std::uint16_t& value);
  BlobResult ReadShort(std::int16_t& value);
  BlobResult ReadULong(std::uint32_t& value);
  BlobResult ReadLong(std::int32_t& value);
  BlobResult ReadChar(char16_t& value);
  BlobResult ReadDouble(double& value);
  BlobResult ReadDecimal(Decimal& value);
  BlobResult ReadDateTime(DateTime& value);
  // A count of units with the terminator (0xFFFFFFFF: null text, given as nothing), then the units. A count of 0,
  // a count the bytes left cannot hold, or a last unit that is not 0 is kBlobShort, the count already consumed.
  // The text is given without its terminator.
  BlobResult ReadString(std::optional<std::u16string>& text);
  // A 32-bit length, then that many bytes (kBlobShort, the length consumed, when fewer are left).
  BlobResult ReadCountedBytes(std::vector<std::uint8_t>& bytes);
  BlobResult ReadBytes(std::uint32_t n, std::vector<std::uint8_t>& bytes);

 private:
  bool HasLeft(std::uint64_t n) const { return n <= bytes_.size() - position_; }
  std::uint64_t Take(int n);

  std::span<const std::uint8_t> bytes_;
  bool unicode_;
  std::uint32_t position_ = 0;
};

}  // namespace rp::runtime
