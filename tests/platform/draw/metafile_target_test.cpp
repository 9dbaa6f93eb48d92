// The metafile target: drawing calls arrive as enhanced metafile records with the state they draw with, and the
// Windows metafile converted from them plays the same records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/wmf_conversion.h"
#include "platform/text/font.h"

namespace rp::platform {
namespace {

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}
std::uint16_t U16At(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

struct EmfRecord {
  std::uint32_t type;
  std::string body;  // after type and size
  std::int32_t Int(std::size_t field) const { return static_cast<std::int32_t>(U32At(body, field * 4)); }
};

// Walks the records, checking that each size stays inside the file.
std::vector<EmfRecord> Records(const std::string& emf) {
  std::vector<EmfRecord> out;
  std::size_t at = 0;
  while (at + 8 <= emf.size()) {
    const std::uint32_t size = U32At(emf, at + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u);
    EXPECT_LE(at + size, emf.size());
    if (size < 8 || at + size > emf.size()) break;
    out.push_back({U32At(emf, at), emf.substr(at + 8, size - 8)});
    at += size;
  }
  EXPECT_EQ(at, emf.size());
  return out;
}

std::vector<const EmfRecord*> OfType(const std::vector<EmfRecord>& records, std::uint32_t type) {
  std::vector<const EmfRecord*> out;
  for (const EmfRecord& r : records) {
    if (r.type == type) out.push_back(&r);
  }
  return out;
}

constexpr std::uint32_t kHeader = 1, kEof = 14, kSelectClip = 75, kCreatePen = 38, kCreateBrush = 39, kRectangle = 43,
                        kPolygon = 3, kText = 84, kFont = 82, kStretchDiBits = 81;

FontDescription SampleFont() {
  FontDescription font;
  font.face = u"Liberation Serif";
  font.height = -16;
  font.weight = 700;
  return font;
}

// A small picture drawn with the calls a report makes: a framed rectangle, a hatched polygon, clipped text in a
// font, and a block transfer of pixels.
std::string DrawSample() {
  auto dc = DeviceContext::CreateMetafile(200, 100, 96, u"Test\0\0\0");
  dc->SelectPen(Pen{PenStyle::Dash, 1, Rgb(0, 0, 255)});
  dc->SelectBrush(Brush{BrushStyle::Solid, Rgb(255, 255, 0)});
  dc->Rectangle({10, 10, 50, 30});
  dc->SelectBrush(Brush{BrushStyle::Hatched, Rgb(255, 0, 0), Hatch::Cross});
  dc->Polygon({{60, 10}, {90, 10}, {75, 40}}, true);
  dc->SelectFont(Font::Create(SampleFont()));
  dc->SetTextColour(Rgb(0, 128, 0));
  dc->IntersectClipRect({0, 50, 120, 100});
  dc->TextOut({5, 60}, u"Grüße 1.35");
  auto raster = DeviceContext::CreateRaster(4, 4);
  raster->FillSolidRect({0, 0, 4, 4}, Rgb(10, 20, 30));
  dc->BitBlt({150, 60, 154, 64}, *raster, {0, 0});
  std::optional<std::string> bytes = dc->FinishMetafile();
  EXPECT_TRUE(bytes);
  EXPECT_FALSE(dc->FinishMetafile()) << "a finished picture is not answered twice";
  return bytes.value_or("");
}

TEST(MetafileTarget, WritesEachCallWithTheStateItDrawsWith) {
  const std::string emf = DrawSample();
  const std::vector<EmfRecord> records = Records(emf);
  ASSERT_GE(records.size(), 3u);
  // The header counts the file's bytes and records; the picture's bounds are its pixels, its frame 0.01 mm.
  EXPECT_EQ(records.front().type, kHeader);
  EXPECT_EQ(U32At(emf, 40), 0x464D4520u);
  EXPECT_EQ(U32At(emf, 48), emf.size());
  EXPECT_EQ(U32At(emf, 52), records.size());
  EXPECT_EQ(records.front().Int(2), 199);
  EXPECT_EQ(records.front().Int(6), 5292 - 1);  // 200 pixels at 96 per inch
  EXPECT_EQ(records.back().type, kEof);

  // The dashed pen and both brushes, made as the shapes needed them.
  const auto pens = OfType(records, kCreatePen);
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_EQ(pens[0]->Int(1), 1);  // dash
  EXPECT_EQ(static_cast<std::uint32_t>(pens[0]->Int(4)), Rgb(0, 0, 255));
  const auto brushes = OfType(records, kCreateBrush);
  ASSERT_EQ(brushes.size(), 3u);
  EXPECT_EQ(brushes[1]->Int(1), 2);  // hatched
  EXPECT_EQ(static_cast<std::uint32_t>(brushes[1]->Int(2)), Rgb(255, 0, 0));
  EXPECT_EQ(brushes[1]->Int(3), 4);  // cross
  // In opaque mode the text's cells are filled with the background colour first.
  EXPECT_EQ(brushes[2]->Int(1), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(brushes[2]->Int(2)), Rgb(255, 255, 255));
  // A framed rectangle names its last pixels.
  const auto rectangles = OfType(records, kRectangle);
  ASSERT_EQ(rectangles.size(), 2u) << "the shape and the text's cells";
  EXPECT_EQ(
      (std::vector<int>{rectangles[0]->Int(0), rectangles[0]->Int(1), rectangles[0]->Int(2), rectangles[0]->Int(3)}),
      (std::vector<int>{10, 10, 49, 29}));
  const auto polygons = OfType(records, kPolygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0]->Int(4), 3);  // points

  // The text keeps its characters, its font and its clip.
  const auto fonts = OfType(records, kFont);
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0]->Int(1), -16);
  EXPECT_EQ(fonts[0]->Int(5), 700);
  std::u16string face;
  for (std::size_t i = 0; i < 32 && U16At(fonts[0]->body, 32 + 2 * i) != 0; ++i) {
    face.push_back(static_cast<char16_t>(U16At(fonts[0]->body, 32 + 2 * i)));
  }
  EXPECT_EQ(face, u"Liberation Serif");
  const auto texts = OfType(records, kText);
  ASSERT_EQ(texts.size(), 1u);
  const EmfRecord& text = *texts[0];
  const std::uint32_t chars = static_cast<std::uint32_t>(text.Int(9));
  ASSERT_EQ(chars, 10u);
  std::u16string written;
  for (std::uint32_t i = 0; i < chars; ++i) {
    written.push_back(static_cast<char16_t>(U16At(text.body, static_cast<std::size_t>(text.Int(10)) - 8 + 2 * i)));
  }
  EXPECT_EQ(written, u"Grüße 1.35");
  EXPECT_EQ(text.Int(7), 5);  // on the baseline, the top left at (5, 60)
  EXPECT_GT(text.Int(8), 60);
  int advance = 0;
  for (std::uint32_t i = 0; i < chars; ++i) {
    advance += static_cast<std::int32_t>(U32At(text.body, static_cast<std::size_t>(text.Int(16)) - 8 + 4 * i));
  }
  auto measure = DeviceContext::CreateMeasure(96);
  measure->SelectFont(Font::Create(SampleFont()));
  EXPECT_NEAR(advance, measure->GetTextExtent(u"Grüße 1.35").cx, 1) << "the advances add up to the text's width";
  const auto clips = OfType(records, kSelectClip);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(clips.back()->Int(2), 32);  // a region of rectangles
  EXPECT_EQ(clips.back()->Int(7), 50);  // its top

  // The pixels of the block transfer, four by four from the bottom row up.
  const auto bitmaps = OfType(records, kStretchDiBits);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0]->Int(4), 150);
  EXPECT_EQ(bitmaps[0]->Int(8), 4);
  const std::size_t bits = static_cast<std::size_t>(bitmaps[0]->Int(12)) - 8;
  EXPECT_EQ(static_cast<unsigned char>(bitmaps[0]->body[bits]), 30);  // blue first
  EXPECT_EQ(static_cast<unsigned char>(bitmaps[0]->body[bits + 2]), 10);
}

TEST(MetafileTarget, RefusesPicturesBeyondItsLimit) {
  EXPECT_FALSE(DeviceContext::CreateMetafile(32768, 10)->FinishMetafile());
  EXPECT_FALSE(DeviceContext::CreateMetafile(0, 10)->FinishMetafile());
  EXPECT_TRUE(DeviceContext::CreateMetafile(32767, 1)->FinishMetafile());
  EXPECT_FALSE(DeviceContext::CreateRaster(10, 10)->FinishMetafile());
}

TEST(MetafileTarget, TwoColourDevicesAreClaimed) {
  auto dc = DeviceContext::CreateMetafile(10, 10);
  EXPECT_FALSE(dc->IsMonochrome());
  dc->SetMonochrome(true);
  EXPECT_TRUE(dc->IsMonochrome());
}

// Function codes of the Windows metafile's records, from the header on.
std::vector<std::uint16_t> WmfFunctions(const std::string& wmf) {
  std::vector<std::uint16_t> out;
  EXPECT_EQ(U16At(wmf, 0), 1);
  EXPECT_EQ(U16At(wmf, 2), 9);
  EXPECT_EQ(U32At(wmf, 6) * 2, wmf.size()) << "the header counts the words";
  std::size_t at = 18;
  while (at + 6 <= wmf.size()) {
    const std::uint32_t words = U32At(wmf, at);
    EXPECT_GE(words, 3u);
    if (words < 3 || at + words * 2 > wmf.size()) break;
    out.push_back(U16At(wmf, at + 4));
    at += words * 2;
  }
  EXPECT_EQ(at, wmf.size());
  return out;
}

TEST(WindowsMetafile, PlaysTheSameRecords) {
  const std::optional<std::string> wmf = ConvertToWindowsMetafile(DrawSample());
  ASSERT_TRUE(wmf);
  const std::vector<std::uint16_t> functions = WmfFunctions(*wmf);
  auto count = [&](std::uint16_t f) { return std::count(functions.begin(), functions.end(), f); };
  EXPECT_EQ(count(0x041B), 2);  // rectangles: the shape and the text's cells
  EXPECT_EQ(count(0x0324), 1);  // polygon
  EXPECT_EQ(count(0x0A32), 1);  // text
  EXPECT_EQ(count(0x02FB), 1);  // font
  EXPECT_EQ(count(0x0F43), 1);  // bitmap
  EXPECT_EQ(count(0x0416), 1);  // the clip
  EXPECT_EQ(functions.back(), 0x0000);
  // The text in code page 1252.
  EXPECT_NE(wmf->find("Gr\xFC\xDF"
                      "e 1.35"),
            std::string::npos);
}

TEST(WindowsMetafile, RefusesWhatIsNoEnhancedMetafileOfOurs) {
  const std::string emf = DrawSample();
  EXPECT_FALSE(ConvertToWindowsMetafile(""));
  EXPECT_FALSE(ConvertToWindowsMetafile(emf.substr(0, 50)));
  EXPECT_FALSE(ConvertToWindowsMetafile(emf.substr(0, emf.size() - 20))) << "no end record";
  std::string oversized = emf;
  oversized[U32At(emf, 4) + 7] = '\x7F';  // the first record's size runs past the end
  EXPECT_FALSE(ConvertToWindowsMetafile(oversized));
  std::string wrongSignature = emf;
  wrongSignature[40] = 'X';
  EXPECT_FALSE(ConvertToWindowsMetafile(wrongSignature));
}

TEST(WindowsMetafile, PlaceableHeaderHoldsItsChecksum) {
  const std::string header = PlaceableHeader({0, 0, 10583, 7938}, 1000);
  ASSERT_EQ(header.size(), 22u);
  EXPECT_EQ(U32At(header, 0), 0x9AC6CDD7u);
  EXPECT_EQ(U16At(header, 10), 10583);
  EXPECT_EQ(U16At(header, 14), 1000);
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < 20; i += 2) sum ^= U16At(header, i);
  EXPECT_EQ(U16At(header, 20), sum);
}

}  // namespace
}  // namespace rp::platform
