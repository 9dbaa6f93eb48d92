/*
 * Pins down the byte layout and the position and length rules of the stream by filling a fresh
 * stream in each test and comparing the buffer, which a helper copies into a vector, with the
 * expected bytes.
 */
#include "runtime/blob/byte_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace rp::runtime {
namespace {

std::vector<std::uint8_t> BytesOf(const ByteStream& stream) {
  return {stream.Bytes().begin(), stream.Bytes().end()};
}

TEST(ByteStream, WritesBigEndianValues) {
  ByteStream stream;
  // The result is a running total, not the size of this write: 4, then 4 + 4 = 8, then 8 + 2 = 10.
  EXPECT_EQ(stream.PutLong(1), 4u);
  EXPECT_EQ(stream.PutLong(static_cast<std::uint32_t>(-2)), 8u);
  EXPECT_EQ(stream.PutShort(0x1234), 10u);
  EXPECT_EQ(BytesOf(stream), (std::vector<std::uint8_t>{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0x12, 0x34}));
}

TEST(ByteStream, WritesCountedTexts) {
  // The count is in UTF-16 units and includes the terminator: "AB" counts 3 and takes 4 + 3 * 2 =
  // 10 bytes. A null text is the count FFFFFFFF alone, which keeps it apart from an empty one.
  const struct {
    std::optional<std::u16string_view> text;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {std::nullopt, {0xFF, 0xFF, 0xFF, 0xFF}},
      {u"", {0, 0, 0, 1, 0, 0}},
      {u"AB", {0, 0, 0, 3, 0, 0x41, 0, 0x42, 0, 0}},
      {u"\u20ac", {0, 0, 0, 2, 0x20, 0xAC, 0, 0}},
  };
  for (const auto& c : cases) {
    ByteStream stream;
    EXPECT_EQ(stream.PutString(c.text), c.bytes.size());
    EXPECT_EQ(BytesOf(stream), c.bytes);
  }
}

TEST(ByteStream, StartsBehindAHeadAndOverwritesWithoutShrinking) {
  ByteStream stream(10);
  stream.PutLong(0xA1B2C3D4);
  const std::uint8_t raw[] = {9, 8, 7};
  stream.PutBytes(raw);
  stream.PutBytes({});
  // Head 10 + long 4 + raw 3 = 17; the empty write adds nothing.
  EXPECT_EQ(stream.Length(), 17u);
  EXPECT_EQ(stream.Bytes()[0], 0);
  stream.Seek(10);
  stream.PutShort(0xFFFF);
  EXPECT_EQ(stream.Position(), 12u);
  EXPECT_EQ(stream.Length(), 17u);  // the length keeps the high-water mark
  EXPECT_EQ(BytesOf(stream),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xC3, 0xD4, 9, 8, 7}));
  // Position 20 lies past the end at 17, so bytes 17 to 19 become a gap and the short ends at 22.
  stream.Seek(20);
  stream.PutShort(1);
  EXPECT_EQ(stream.Length(), 22u);
  EXPECT_EQ(stream.Bytes()[18], 0);  // the gap is zeroed
}

}  // namespace
}  // namespace rp::runtime
