// Blob data objects: the header, the typed values most significant byte first, and reads that never pass the end.

#include "runtime/blob/data_blob.h"

#include <gtest/gtest.h>

namespace rp::runtime {
namespace {

TEST(DataBlob, ANewBlobHoldsItsHeaderOnly) {
  DataBlob blob;
  // Two bytes of length and eight of signature; the length counts itself, so the field reads 10 as
  // well.
  EXPECT_EQ(blob.Length(), 10u);
  DataBlobIterator header = blob.CreateIterator();
  std::uint16_t length = 0;
  EXPECT_EQ(header.ReadUShort(length), kBlobOk);
  EXPECT_EQ(length, 10);
  std::string letters;
  for (int i = 0; i < 8; ++i) {
    std::uint8_t byte = 0;
    EXPECT_EQ(header.ReadByte(byte), kBlobOk);
    letters.push_back(static_cast<char>(byte));
  }
  // The size is passed because the signature holds a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(letters, std::string("MIBLOB\0\1", 8));
  std::uint8_t byte = 0;
  EXPECT_EQ(header.ReadByte(byte), kBlobShort);
  // CreateIterator starts at offset 0, on the header. Reset aims at the first value, and when
  // there is none it fails and leaves the position where it was.
  DataBlobIterator values = blob.CreateIterator();
  EXPECT_EQ(values.Reset(), kBlobShort);  // offset 10 is not below the length
  EXPECT_EQ(values.Position(), 0u);
}

TEST(DataBlob, OpenedFromTheHeaderABlobWithoutValuesHasNothingToRead) {
  DataBlob blob;
  DataBlobIterator in = blob.OpenFromHeader();
  EXPECT_EQ(in.Position(), 10u);
  std::uint8_t byte = 0;
  EXPECT_EQ(in.ReadByte(byte), kBlobShort) << "the header is not a value";
}

TEST(DataBlob, ValuesReadBackInTheirOrder) {
  DataBlob blob;
  ByteStream& out = blob.Writer();
  out.PutByte(7);
  out.PutBool(true);
  out.PutShort(0xBEEF);
  out.PutLong(0x01020304);
  out.PutDouble(-2.5);
  // The microseconds come first in the initialiser and the year, 104, second; the reads below
  // check that both return to their own fields.
  runtime::DateTime moment{123456, 104, 1, 9, 13, 5, 0};
  out.PutDateTime(moment);
  out.PutString(u"h\u00E9");
  out.PutString(std::nullopt);
  out.PutString(u"");
  out.PutCountedBytes(std::vector<std::uint8_t>{1, 2, 3});
  // Values() begins behind the header. Offset 0 is the byte and offset 1 the bool, so 2 to 8
  // covers the short and the long, with no padding between them.
  EXPECT_EQ(std::vector<std::uint8_t>(blob.Values().begin() + 2, blob.Values().begin() + 8),
            (std::vector<std::uint8_t>{0xBE, 0xEF, 1, 2, 3, 4}));

  DataBlobIterator in = blob.OpenFromHeader();
  std::uint8_t byte = 0;
  bool flag = false;
  std::uint16_t word = 0;
  std::uint32_t number = 0;
  double real = 0;
  runtime::DateTime read;
  std::optional<std::u16string> text;
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(in.ReadByte(byte), kBlobOk);
  EXPECT_EQ(byte, 7);
  EXPECT_EQ(in.ReadBool(flag), kBlobOk);
  EXPECT_TRUE(flag);
  EXPECT_EQ(in.ReadUShort(word), kBlobOk);
  EXPECT_EQ(word, 0xBEEF);
  EXPECT_EQ(in.ReadULong(number), kBlobOk);
  EXPECT_EQ(number, 0x01020304u);
  EXPECT_EQ(in.ReadDouble(real), kBlobOk);
  EXPECT_EQ(real, -2.5);
  EXPECT_EQ(in.ReadDateTime(read), kBlobOk);
  EXPECT_EQ(read.microseconds, 123456u);
  EXPECT_EQ(read.year, 104);
  EXPECT_EQ(read.second, 0);
  EXPECT_EQ(in.ReadString(text), kBlobOk);
  EXPECT_EQ(text, u"h\u00E9");
  // The same variable takes all three texts, so a read has to clear the earlier content for null
  // and set an empty text, not null, for the last one.
  EXPECT_EQ(in.ReadString(text), kBlobOk);
  EXPECT_FALSE(text.has_value());
  EXPECT_EQ(in.ReadString(text), kBlobOk);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(in.ReadCountedBytes(bytes), kBlobOk);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  // The values were used up to the last byte; a reader taking a different width than its writer
  // would show here or earlier.
  EXPECT_EQ(in.ReadByte(byte), kBlobShort);
}

// Builds a blob whose values are the given bytes.
DataBlob BlobOf(std::vector<std::uint8_t> values) {
  DataBlob blob;
  // PutBytes adds no count of its own, so the given bytes are the first thing a reader meets
  // behind the header.
  blob.Writer().PutBytes(values);
  return blob;
}

TEST(DataBlob, ShortAndDamagedValuesAreRefusedWithoutMoving) {
  // The overflow case doubles 0x80000001, which in 32 bits wraps to 2 and would seem to fit the
  // four bytes that follow. A count of zero is refused because even an empty text counts its
  // terminator.
  const struct {
    const char* what;
    std::vector<std::uint8_t> values;
  } cases[] = {
      {"three bytes for a long", {0, 0, 1}},
      {"count past the end", {0, 0, 0, 5, 0, 'a', 0, 0}},
      {"count whose double overflows 32 bits", {0x80, 0, 0, 1, 0, 'a', 0, 0}},
      {"count of zero", {0, 0, 0, 0}},
      {"text without terminator", {0, 0, 0, 2, 0, 'a', 0, 'b'}},
  };
  for (const auto& c : cases) {
    DataBlob blob = BlobOf(c.values);
    DataBlobIterator in = blob.OpenFromHeader();
    std::optional<std::u16string> text = u"kept";
    // Three bytes cannot hold a count, so this case is read as a plain long.
    if (c.values.size() < 4) {
      std::uint32_t number = 0;
      EXPECT_EQ(in.ReadULong(number), kBlobShort) << c.what;
      EXPECT_EQ(in.Position(), 10u) << c.what;
      continue;
    }
    EXPECT_EQ(in.ReadString(text), kBlobShort) << c.what;
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(text, u"kept") << c.what;
  }
  DataBlob two = BlobOf({2, 1});
  DataBlobIterator in = two.OpenFromHeader();
  // Starts as true so that the false below can only come from the read.
  bool flag = true;
  EXPECT_EQ(in.ReadBool(flag), kBlobOk);
  EXPECT_FALSE(flag);  // only the byte 1 is true
  // A position must lie below the length, so seeking to the very end is refused as well.
  EXPECT_EQ(in.Seek(two.Length()), kBlobShort);
}

TEST(DataBlob, RewindOverwritesAndTheLengthStays) {
  DataBlob blob;
  blob.Writer().PutLong(1);
  blob.Writer().PutLong(2);
  // Rewind returns to the first value, not to the header: the 9 replaces the 1, and the length
  // stays 10 + 4 + 4 = 18.
  blob.Rewind();
  blob.Writer().PutLong(9);
  EXPECT_EQ(blob.Length(), 18u);
  blob.Rewind();
  // From offset 10, twelve bytes reach 22, four beyond the old end at 18. The bytes passed over
  // keep their content, so the 9 is still read below.
  blob.Advance(12);
  EXPECT_EQ(blob.Length(), 22u);  // reserving raised the length; the new bytes are zero
  EXPECT_EQ(blob.Bytes()[21], 0);
  DataBlobIterator in = blob.OpenFromHeader();
  std::uint32_t value = 0;
  EXPECT_EQ(in.ReadULong(value), kBlobOk);
  EXPECT_EQ(value, 9u);
}

TEST(DataBlob, TextsNeedTheUnicodeFlag) {
  DataBlob blob;
  blob.Writer().PutString(u"x");
  // Back to offset 0, so that the next two writes replace the header itself: the same length and
  // letters, but a last byte of 0 in place of 1.
  blob.RewindToHeader();
  blob.Writer().PutShort(10);
  blob.Writer().PutBytes(std::vector<std::uint8_t>{'M', 'I', 'B', 'L', 'O', 'B', 0, 0});
  EXPECT_EQ(blob.HeaderMode(), 1);
  DataBlobIterator in = blob.OpenFromHeader();
  EXPECT_FALSE(blob.IsUnicode());
  std::optional<std::u16string> text;
  EXPECT_EQ(in.ReadString(text), kBlobNotUnicode);
  // The refusal comes before anything is consumed, so the position is still on the text's count.
  EXPECT_EQ(in.Position(), 10u);
}

}  // namespace
}  // namespace rp::runtime
