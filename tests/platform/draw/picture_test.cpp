/*
 * Decodes pictures through Picture and checks the format, size, pixels, frames and delays it
 * reports, and that damaged data is refused with a message. The input has two sources: the fixture
 * saves a small red and blue sample into its own temporary folder, and the rest is built in memory
 * byte by byte. Results are read from the picture itself or from a raster context it was drawn on.
 * The animated GIF is reused as raw material for the truncated and the mutated inputs.
 */
#include "platform/draw/picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/draw/device_context.h"

namespace rp::platform {
namespace {

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/rp-picture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A 4x2 picture: the left half red, the right half blue, saved by the picture library in `type`.
  std::string Sample(const char* type) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 4, 2);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Rows start stride bytes apart, which may be more than the 12 bytes of four RGB pixels
        // because rows can be padded. Pixel (3, 1) begins at stride + 9.
        guchar* p = pixels + y * stride + x * 3;
        p[0] = x < 2 ? 255 : 0;
        p[1] = 0;
        p[2] = x < 2 ? 0 : 255;
      }
    }
    const std::string path = folder_ + "/sample." + type;
    GError* error = nullptr;
    // The options are key and value pairs closed by nullptr. JPEG alone gets one, the highest
    // quality, to keep the loss of colour small.
    const bool saved = strcmp(type, "jpeg") == 0
                           ? gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, "quality", "100", nullptr)
                           : gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, nullptr);
    if (error) g_error_free(error);
    g_object_unref(pixbuf);
    // ASSERT_TRUE would return without a value, which a function returning a string cannot do. A
    // failed save is therefore recorded, and the path is still returned.
    EXPECT_TRUE(saved) << type;
    return path;
  }

  std::string folder_;
};

// Channels are compared separately, not summed: with tolerance 90, (200, 60, 40) still counts as
// kRed, its differences being 55, 60 and 40.
bool Near(Colour a, Colour b, int tolerance) {
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

TEST_F(Pictures, LoadsEachFormatAtItsSourceSize) {
  const struct {
    const char* type;
    PictureFormat format;
    // Largest difference allowed per channel. It is 0 where saving keeps the pixels exactly; JPEG
    // is lossy and can smear colour across the red and blue edge.
    int tolerance;
  } cases[] = {{"png", PictureFormat::Png, 0},
               {"bmp", PictureFormat::Bmp, 0},
               {"tiff", PictureFormat::Tiff, 0},
               {"ico", PictureFormat::Ico, 0},
               {"jpeg", PictureFormat::Jpeg, 90}};
  for (const auto& c : cases) {
    std::string error;
    auto picture = Picture::LoadFile(Sample(c.type), {}, &error);
    ASSERT_TRUE(picture) << c.type << ": " << error;
    EXPECT_EQ(picture->Format(), c.format) << c.type;
    if (c.format != PictureFormat::Ico) {  // icons are stored at a square size
      EXPECT_EQ(picture->SourceSize(), (Size{4, 2})) << c.type;
      // Opposite corners are sampled, so a picture that was mirrored or had its red and blue
      // channels swapped would fail.
      EXPECT_TRUE(Near(picture->PixelAt(0, {0, 0}), kRed, c.tolerance)) << c.type;
      EXPECT_TRUE(Near(picture->PixelAt(0, {3, 1}), kBlue, c.tolerance)) << c.type;
    }
    EXPECT_FALSE(picture->IsAnimated());
    EXPECT_EQ(picture->FrameDelay(0), 0);
  }
}

TEST_F(Pictures, KeepsTheSourceAndScalesWhenDrawn) {
  auto picture = Picture::LoadFile(Sample("png"), {.transparentColour = kBlue});
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->PixelAt(0, {3, 0}), kNoColour);  // the key colour became transparent
  auto dc = DeviceContext::CreateRaster(60, 30);
  // The scale is 10, so source column 0 covers x 0 to 9 and column 3 covers 30 to 39. The probes
  // at 5 and 35 hit those columns, and 45 lies outside the destination.
  dc->DrawPicture(*picture, {0, 0, 40, 20});
  EXPECT_EQ(dc->GetPixel({5, 10}), kRed);
  EXPECT_EQ(dc->GetPixel({35, 10}), Rgb(255, 255, 255));  // transparent: the white below shows
  EXPECT_EQ(dc->GetPixel({45, 10}), Rgb(255, 255, 255));
  EXPECT_EQ(picture->SourceSize(), (Size{4, 2}));

  // Under a huge clip, a huge destination still draws its visible part.
  auto opaque = Picture::LoadFile(Sample("png"));
  // The destination is 12,000,000 wide, so a source pixel spans 3,000,000 and the two red columns
  // have their centres at x = -1,500,000 and 1,500,000. Blending at x = 5 can only mix red with
  // red.
  dc->SelectClipRegion(Region(Rect{-9000000, -9000000, 9000000, 9000000}));
  dc->DrawPicture(*opaque, {-3000000, -3000000, 9000000, 9000000});
  EXPECT_EQ(dc->GetPixel({5, 5}), kRed);  // between the centres of the two red source pixels
}

// Two 2x2 frames, red then blue, shown 100 and 200 ms, looping.
const std::vector<std::uint8_t> kAnimatedGif = {
    'G',  'I',  'F', '8', '9', 'a',  2,   0,   2,   0,   0x80, 0,   0,  // screen, 2-colour table
    0xFF, 0,    0,   0,   0,   0xFF,                                    // red, blue
    0x21, 0xFF, 11,  'N', 'E', 'T',  'S', 'C', 'A', 'P', 'E',  '2', '.',  '0',  3,    1, 0, 0, 0,  // loop for ever
    0x21, 0xF9, 4,   0,   10,  0,    0,   0,                                                       // 100 ms
    0x2C, 0,    0,   0,   0,   2,    0,   2,   0,   0,   2,    3,   0x04, 0x00, 0x05, 0,           // all index 0
    0x21, 0xF9, 4,   0,   20,  0,    0,   0,                                                       // 200 ms
    0x2C, 0,    0,   0,   0,   2,    0,   2,   0,   0,   2,    3,   0x4C, 0x12, 0x05, 0,           // all index 1
    0x3B};

TEST_F(Pictures, AnimatedGifKeepsFramesAndDelays) {
  std::string error;
  auto picture = Picture::LoadBytes(kAnimatedGif.data(), kAnimatedGif.size(), {}, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->Format(), PictureFormat::Gif);
  ASSERT_EQ(picture->FrameCount(), 2);
  EXPECT_TRUE(picture->IsAnimated());
  // GIF stores delays in hundredths of a second, so the stored 10 and 20 must come back as 100 and
  // 200 milliseconds.
  EXPECT_EQ(picture->FrameDelay(0), 100);
  EXPECT_EQ(picture->FrameDelay(1), 200);
  EXPECT_EQ(picture->PixelAt(0, {1, 1}), kRed);
  EXPECT_EQ(picture->PixelAt(1, {1, 1}), kBlue);
  auto dc = DeviceContext::CreateRaster(10, 10);
  // With two frames, 3 wraps to 3 % 2 = 1, the blue one.
  dc->DrawPicture(*picture, {0, 0, 10, 10}, 3);  // frame numbers wrap
  EXPECT_EQ(dc->GetPixel({5, 5}), kBlue);
}

std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A PNG that announces width x height and then ends.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  // The signature is followed by the chunk length 13, high byte first: two 4-byte sides and five
  // single-byte fields.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height}) {
    // PNG numbers are big-endian: 100000 is 0x000186A0 and goes out as 00 01 86 A0.
    for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> s));
  }
  // Eight bits per sample, colour type 2 (RGB), then the compression, filter and interlace
  // methods.
  chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
  // The checksum covers the chunk type and data but not the length, which is why the chunk is
  // built apart from png. It has to match so that a decoder gets past the header to the announced
  // size.
  const std::uint32_t crc = Crc32(chunk.data(), chunk.size());
  png.insert(png.end(), chunk.begin(), chunk.end());
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
  return png;
}

TEST_F(Pictures, HostileDataIsRefused) {
  // Header and colour table take 19 bytes, so 30 cuts inside the loop extension, before any frame.
  std::vector<std::uint8_t> truncatedGif(kAnimatedGif.begin(), kAnimatedGif.begin() + 30);
  // A complete data chunk in outline, but its five bytes do not begin a valid zlib stream.
  const std::vector<std::uint8_t> badData = {0, 0, 0, 5, 'I', 'D', 'A', 'T', 1, 2, 3, 4, 5, 0, 0, 0, 0};
  std::vector<std::uint8_t> corruptPng = PngHeader(4, 2);
  corruptPng.insert(corruptPng.end(), badData.begin(), badData.end());
  std::vector<std::uint8_t> hugePng = PngHeader(100000, 100000);
  hugePng.insert(hugePng.end(), badData.begin(), badData.end());
  // Well-formed, so the refusal must come from the kind of file, and the message has to contain
  // "format".
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'/>";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"absurd size", hugePng, "size"},
      {"corrupt stream", corruptPng, ""},
      {"truncated gif", truncatedGif, ""},
      {"unknown format", std::vector<std::uint8_t>(svg.begin(), svg.end()), "format"},
      {"empty", {}, ""},
  };
  for (const auto& c : cases) {
    std::string error;
    // For the empty case data() may be null, so LoadBytes has to cope with a null pointer and size
    // 0.
    EXPECT_FALSE(Picture::LoadBytes(c.bytes.data(), c.bytes.size(), {}, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(Picture::LoadFile(folder_ + "/missing.png", {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(Pictures, MutatedFilesLoadOrAreRefusedButNeverCrash) {
  std::vector<std::vector<std::uint8_t>> seeds = {kAnimatedGif};
  for (const char* type : {"png", "bmp", "ico", "tiff", "jpeg"}) {
    std::ifstream in(Sample(type), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The fixed seed gives the same mutations on each run, so a failure can be repeated.
  std::mt19937 random(2024);
  for (const auto& seed : seeds) {
    for (int round = 0; round < 30; ++round) {
      std::vector<std::uint8_t> bytes = seed;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits; ++e) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0:
            bytes[at] = static_cast<std::uint8_t>(random());
            break;
          case 1:
            // Cuts the data at the chosen place but keeps one byte, since a later edit takes
            // random() % bytes.size() and would divide by zero.
            bytes.resize(std::max<size_t>(at, 1));
            break;
          default:
            bytes[at] = 0xFF;
            break;
        }
      }
      // Declared inside the loop so that a message left by an earlier round cannot satisfy the
      // check below.
      std::string error;
      auto picture = Picture::LoadBytes(bytes.data(), bytes.size(), {}, &error);
      // Either outcome passes, since an edit may hit a harmless byte. What must hold is that a
      // loaded picture has a frame and a bounded width, and that a refusal gives a reason.
      if (picture) {
        EXPECT_GE(picture->FrameCount(), 1);
        EXPECT_LE(picture->SourceSize().cx, Picture::kMaxSide);
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace
}  // namespace rp::platform
