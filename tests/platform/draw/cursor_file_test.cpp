/*
 * Feeds cursor files, built in memory or written to a temporary file, to the loaders and checks
 * the image, its size and its hot spot. Malformed input must give a null pointer. The tables name
 * each case, and that name is printed when a check fails.
 */
#include "platform/draw/cursor_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/draw/device_context.h"
#include "support/cursor_samples.h"

namespace rp::platform {
namespace {

using testing::AnimatedCursorBytes;
using testing::CursorFileBytes;

std::shared_ptr<const CursorImage> Load(const std::string& bytes) {
  return LoadCursorBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(CursorFiles, EachFormatGivesItsImageAndHotSpot) {
  // The directory type is at offset 2 and the first entry starts at 6, so its planes are at 10 and
  // its bit count at 12, where a cursor keeps its hot spot.
  std::string icon = CursorFileBytes(0, 0);
  icon[2] = 1;  // an icon directory: its entry holds planes and bit count, no hot spot
  icon[10] = 1;
  icon[12] = 32;
  // Each row takes one byte with the lowest bit leftmost, so 0x01 sets the first pixel, which
  // comes out opaque black.
  const std::string bitmap =
      "#define c_width 2\n#define c_height 3\n#define c_x_hot 1\n#define c_y_hot 2\n"
      "static unsigned char c_bits[] = {\n   0x01, 0x02, 0x03 };\n";
  const struct {
    const char* what;
    std::string bytes;
    Size size;
    Point hotSpot;
    std::uint32_t firstPixel;
  } cases[] = {
      {"cursor", CursorFileBytes(1, 0), {2, 2}, {1, 0}, 0xFFFF0000},
      {"hot spot outside the image", CursorFileBytes(5, 1), {2, 2}, {0, 0}, 0xFFFF0000},
      {"icon", icon, {2, 2}, {0, 0}, 0xFFFF0000},
      {"animated cursor: its first frame", AnimatedCursorBytes(CursorFileBytes(1, 1)), {2, 2}, {1, 1}, 0xFFFF0000},
      {"X bitmap", bitmap, {2, 3}, {1, 2}, 0xFF000000},
  };
  for (const auto& c : cases) {
    const auto image = Load(c.bytes);
    ASSERT_NE(image, nullptr) << c.what;
    EXPECT_EQ(image->size, c.size) << c.what;
    EXPECT_EQ(image->hotSpot, c.hotSpot) << c.what;
    ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(c.size.cx * c.size.cy)) << c.what;
    EXPECT_EQ(image->pixels[0], c.firstPixel) << c.what;
  }
}

TEST(CursorFiles, APngPointsWithItsCorner) {
  auto raster = DeviceContext::CreateRaster(3, 2);
  raster->FillSolidRect({0, 0, 3, 2}, Rgb(0, 0, 255));
  char pattern[] = "/tmp/rp-cursor-XXXXXX.png";
  // The 4 is the length of ".png", which mkstemps must leave alone while it replaces the X
  // characters before it.
  const int fd = ::mkstemps(pattern, 4);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(raster->WritePng(pattern));
  const auto image = LoadCursorFile(pattern);
  std::remove(pattern);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size, (Size{3, 2}));
  EXPECT_EQ(image->hotSpot, (Point{0, 0}));
  EXPECT_EQ(image->pixels[0], 0xFF0000FFu);
}

TEST(CursorFiles, MalformedFilesGiveNoCursor) {
  std::string frame = CursorFileBytes(0, 0);
  std::string cutAnimation = AnimatedCursorBytes(frame);
  cutAnimation.resize(cutAnimation.size() - 20);
  std::string longChunk = AnimatedCursorBytes(frame);
  // Offset 16 follows the 12-byte RIFF header and the chunk's 4-byte name, so this is the low byte
  // of the chunk's length.
  longChunk[16] = '\x7f';  // the first chunk claims more than the file holds
  std::string large = CursorFileBytes(0, 0);
  // The added zero bytes follow a complete cursor, so its size is what sets this case apart.
  large.resize(CursorImage::kMaxFileBytes + 1);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"unknown format", "GIF89a......"},
      {"cut short", frame.substr(0, 30)},
      {"animation cut in its frames", cutAnimation},
      {"chunk longer than the file", longChunk},
      {"animation without frames", AnimatedCursorBytes("").substr(0, 56)},
      {"animation inside an animation", AnimatedCursorBytes(AnimatedCursorBytes(frame))},
      {"larger than a cursor file may be", large},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
  EXPECT_EQ(LoadCursorFile("/nowhere/pointer.cur"), nullptr);
}

}  // namespace
}  // namespace rp::platform
