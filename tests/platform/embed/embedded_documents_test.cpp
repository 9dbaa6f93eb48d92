// The container service and its built-in documents: ink and table documents read back what was written and
// refuse what is not whole, the server is chosen by the first bytes, and a foreign document is kept byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/embed/container.h"
#include "platform/embed/ink_strokes.h"
#include "platform/embed/table_document.h"

namespace rp::platform::embed {
namespace {

std::vector<InkStroke> TwoStrokes() {
  InkStroke red;
  red.colour = Rgb(255, 0, 0);
  red.width = 300;
  red.points = {{0, 0}, {2000, 1000}, {-5, 32767}};
  InkStroke dot;
  dot.colour = Rgb(0, 0, 255);
  dot.penTip = 1;
  dot.transparency = 100;
  dot.flags = ink_flag::kAntialiased | ink_flag::kIgnorePressure;
  dot.points = {{-32768, 7}};
  return {red, dot};
}

TEST(Ink, ReadsBackWhatItWroteAndRefusesWhatIsNotWhole) {
  const std::vector<std::uint8_t> bytes = WriteInk(TwoStrokes());
  ASSERT_EQ(ReadInk(bytes), TwoStrokes());
  EXPECT_EQ(ReadInk(WriteInk({})), std::vector<InkStroke>{});
  // Every cut, a byte more, another version and a point count past the end are refused.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(ReadInk(std::span(bytes).first(cut))) << cut;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(ReadInk(longer));
  std::vector<std::uint8_t> version = bytes;
  version[5] = 2;
  EXPECT_FALSE(ReadInk(version));
  std::vector<std::uint8_t> points = WriteInk({TwoStrokes()[0]});
  points[8 + 11] = 0xFF;  // the first stroke's point count
  points[8 + 12] = 0xFF;
  EXPECT_FALSE(ReadInk(points));
  // A colour is 0x00BBGGRR: one with a high byte would not be written back as it was read.
  std::vector<std::uint8_t> colour = WriteInk({TwoStrokes()[0]});
  colour[8 + 3] = 0xFF;
  EXPECT_FALSE(ReadInk(colour));
}

TEST(Ink, StrokesAreDrawnInHimetricFromTheCorner) {
  std::unique_ptr<DeviceContext> dc = DeviceContext::CreateRaster(100, 100);
  dc->FillSolidRect({0, 0, 100, 100}, Rgb(255, 255, 255));
  InkStroke line;
  line.colour = Rgb(255, 0, 0);
  line.width = 200;                              // 2 mm
  line.points = {{0, 1000}, {2000, 1000}};       // 1 cm down, 2 cm across
  DrawInk(*dc, {10, 10, 90, 90}, {line}, 10.0);  // 10 pixels to the centimetre
  const std::vector<std::uint32_t> pixels = dc->Pixels();
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 100 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(20, 20), 0xFF0000u) << std::hex << at(20, 20);
  EXPECT_EQ(at(20, 25), 0xFFFFFFu);
  EXPECT_EQ(at(35, 20), 0xFFFFFFu);  // past its end
}

TEST(TableDocument, CellsKeepTabsBreaksBackslashesAndQuotes) {
  const TableDocument table{{{u"name", u"amount"}, {u"Gr\u00fc\u00df\t&", u"12.50"}, {u"a\\b\r\nc", u"\"q\""}}};
  const std::vector<std::uint8_t> bytes = WriteTableDocument(table);
  ASSERT_EQ(ReadTableDocument(bytes), table);
  EXPECT_TRUE(IsTableDocument(bytes));
  for (const std::string bad : {"RPTABLE 2\r\n", "RPTABLE 10\r\n", "RPTABLE 1\r\nbad\\x", "RPTABLE 1\r\nend\\"}) {
    EXPECT_FALSE(ReadTableDocument(std::vector<std::uint8_t>(bad.begin(), bad.end()))) << bad;
  }
  // A transfer quotes its values and doubles the quotes inside them; a quoted tab or break stays in its cell.
  EXPECT_EQ(TableFromTransfer(u"\"say \"\"hi\"\"\"\t12\r\n\"tab\there\"\t\"line\r\nbreak\"\r\n").rows,
            (std::vector<std::vector<std::u16string>>{{u"say \"hi\"", u"12"}, {u"tab\there", u"line\r\nbreak"}}));
  EXPECT_EQ(TableFromTransfer(u"\r\n1\t2\r\n").rows, (std::vector<std::vector<std::u16string>>{{u"1", u"2"}}));
}

TEST(Container, TheServerIsChosenByTheFirstBytesAndForeignBytesAreKept) {
  std::unique_ptr<DeviceContext> canvas = DeviceContext::CreateRaster(4, 4);
  canvas->FillSolidRect({0, 0, 4, 4}, Rgb(0, 128, 0));
  const std::string png = *canvas->EncodePng();
  const std::vector<std::uint8_t> picture(png.begin(), png.end());
  const std::vector<std::uint8_t> table = WriteTableDocument({{{u"a"}}});
  const std::vector<std::uint8_t> ink = WriteInk(TwoStrokes());
  const std::vector<std::uint8_t> foreign = {0xD0, 0xCF, 0x11, 0xE0, 0, 0xFF};
  const std::vector<std::uint8_t> brokenPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2};
  const struct {
    const std::vector<std::uint8_t>& bytes;
    std::u16string_view server;  // empty: foreign
  } cases[] = {{picture, kPictureClass}, {table, kTableClass}, {ink, kInkClass},
               {foreign, u""},           {brokenPicture, u""}, {std::vector<std::uint8_t>{}, u""}};
  for (const auto& c : cases) {
    RPContainer container(u"Orders & Co");
    EXPECT_EQ(container.Load(c.bytes), !c.server.empty());
    EXPECT_EQ(container.Server() != nullptr ? container.Server()->ProgId() : u"", c.server);
    EXPECT_EQ(container.Save(), c.bytes);  // nothing is lost, whoever reads it
  }
  // The foreign box is framed and names its client.
  RPContainer container(u"Orders & Co");
  container.Load(foreign);
  std::unique_ptr<DeviceContext> dc = DeviceContext::CreateRaster(200, 60);
  dc->FillSolidRect({0, 0, 200, 60}, Rgb(255, 255, 255));
  container.Draw(*dc, {0, 0, 200, 60});
  EXPECT_EQ(dc->Pixels()[0] & 0xFFFFFF, 0x808080u);
  // A new picture document is a white PNG of the object's size.
  RPContainer blank(u"x", std::u16string(kPictureClass));
  ASSERT_TRUE(blank.CreateNew({30, 20}));
  const std::vector<std::uint8_t> made = blank.Save();
  std::shared_ptr<const Picture> loaded = Picture::LoadBytes(made.data(), made.size());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SourceSize(), (Size{30, 20}));
  EXPECT_EQ(loaded->PixelAt(0, {15, 10}) & 0xFFFFFF, 0xFFFFFFu);
  // A class nobody serves makes nothing.
  EXPECT_FALSE(RPContainer(u"x", u"No.Such.Class").CreateNew({3, 3}));
}

}  // namespace
}  // namespace rp::platform::embed
