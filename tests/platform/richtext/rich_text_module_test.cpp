// The rich-text module as the engine finds it: by file name in the module table, its exports by name, and the
// converter window that measures, draws and converts texts.
#include "platform/richtext/rich_text_module.h"

#include <memory>

#include "../controls/control_test_fixture.h"
#include "platform/module/module_table.h"
#include "platform/richtext/rich_edit_control.h"

namespace rp::platform::testing {
namespace {

namespace rt = platform::richtext;

// Fixture for the module's tests. A window becomes a converter by being created with an
// RtcCreateInfo whose converter is 1; the same class made through MakeControl serves below as an
// ordinary editor.
class RichTextModule : public ControlTest {
 protected:
  Hwnd MakeConverter() {
    // Loading has to come first, since it registers the class that CreateWindowEx then looks up by
    // name.
    const ModuleHandle module = LoadModule(u"KFRTC115.DLL");
    EXPECT_NE(module, nullptr);
    rt::RtcCreateInfo info;
    info.converter = 1;
    // info is a local whose address travels as the creation parameter, so the window has to take
    // what it needs from it before this call returns.
    return CreateWindowEx(0, rt::kRichEditClassName, u"", 0, 0, 0, 0, 0, Hwnd(), 0, reinterpret_cast<LParam>(&info));
  }
  // Sends the width in twips and a pointer to the terminated text, and answers the height in
  // twips. The tests pass width 0 to get the height without wrapping.
  static LResult Measure(Hwnd converter, int widthTwips, const std::u16string& text) {
    return SendMessage(converter, rt::kRtcMeasureText, static_cast<WParam>(widthTwips),
                       reinterpret_cast<LParam>(text.c_str()));
  }
};

TEST_F(RichTextModule, IsFoundByFileNameAndAnswersItsExportsByName) {
  EXPECT_TRUE(ModulePresent(u"kfrtc115.dll"));
  EXPECT_TRUE(ModulePresent(u"C:\\Programs\\KfRtc115.Dll"));
  EXPECT_FALSE(ModulePresent(u"kfrtc116.dll"));
  // The whole name must match: one that lacks the last digit is not taken as a prefix.
  EXPECT_EQ(LoadModule(u"kfrtc11.dll"), nullptr);
  const ModuleHandle module = LoadModule(u"kfrtc115.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadModule(u"kfrtc115.dll"), module);
  EXPECT_EQ(ModuleProc(module, "RTC_WndProc"), reinterpret_cast<ModuleProcAddress>(&rt::RTC_WndProc));
  EXPECT_EQ(ModuleProc(module, "RTC_SaveToMemory"), reinterpret_cast<ModuleProcAddress>(&rt::RTC_SaveToMemory));
  // Export names are matched by case, unlike file names.
  EXPECT_EQ(ModuleProc(module, "rtc_wndproc"), nullptr);
  EXPECT_EQ(ModuleProc(nullptr, "RTC_WndProc"), nullptr);
  // Loading registers the class, whose procedure is the exported one.
  const auto info = GetClassInfo(rt::kRichEditClassName);
  ASSERT_TRUE(info);
  // target gives null unless the stored callable has exactly this function pointer type, so the
  // null check must stand before *proc is compared.
  const auto* proc = info->proc.target<LResult (*)(Hwnd, unsigned, WParam, LParam)>();
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(*proc, &rt::RTC_WndProc);
}

TEST_F(RichTextModule, MeasuresInTwipsAtTheResolutionGiven) {
  const Hwnd converter = MakeConverter();
  ASSERT_TRUE(converter);
  EXPECT_FALSE(IsWindowVisible(converter));
  const std::u16string words =
      u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one two three four five six seven eight nine ten\\par}";
  const LResult oneLine = Measure(converter, 0, words);
  // With a height of zero the comparisons below would prove little: twice zero is easily exceeded,
  // and a tolerance of 20 percent of zero is none.
  ASSERT_GT(oneLine, 0);
  // Narrow, the words wrap onto more lines.
  EXPECT_GT(Measure(converter, 1440, words), 2 * oneLine);
  // Bigger type is taller; the height in twips barely depends on the resolution measured for.
  EXPECT_GT(Measure(converter, 0, u"{\\rtf1\\fs48 one\\par}"), Measure(converter, 0, u"{\\rtf1\\fs20 one\\par}"));
  // The converter keeps the resolution for later measurements, so oneLine had to be taken before
  // this message.
  SendMessage(converter, rt::kRtcSetResolution, 300, 300);
  const LResult printer = Measure(converter, 0, words);
  EXPECT_NEAR(static_cast<double>(printer), static_cast<double>(oneLine), oneLine * 0.2);
  EXPECT_EQ(Measure(converter, 0, u""), 0);
  // A null text pointer is answered with 0, like an empty text.
  EXPECT_EQ(SendMessage(converter, rt::kRtcMeasureText, 0, 0), 0);
}

TEST_F(RichTextModule, AnswersPlainTextAndSavesHtmlOfTheLoadedText) {
  const Hwnd converter = MakeConverter();
  ASSERT_TRUE(converter);
  const std::u16string rich = u"{\\rtf1 Fish {\\b & chips}\\par <two>\\par}";
  EXPECT_EQ(SendMessage(converter, rt::kRtcLoadText, 0, reinterpret_cast<LParam>(rich.c_str())), 1);
  const std::u16string plain = u"Fish & chips\r\n<two>";
  // The length leaves out the terminator: 12 for the first line, 2 for CR LF and 5 for the second
  // make 19. The closing \par adds no line end.
  ASSERT_EQ(SendMessage(converter, rt::kRtcPlainTextLength), static_cast<LResult>(plain.size()));
  char16_t buffer[32] = {};
  // WParam is the buffer's size in characters with the terminator counted, while the answer counts
  // the text alone: 32 gives 19 here, and 5 gives 4 below.
  EXPECT_EQ(SendMessage(converter, rt::kRtcPlainText, 32, reinterpret_cast<LParam>(buffer)),
            static_cast<LResult>(plain.size()));
  EXPECT_EQ(std::u16string(buffer), plain);
  // A short buffer takes what fits, terminated.
  EXPECT_EQ(SendMessage(converter, rt::kRtcPlainText, 5, reinterpret_cast<LParam>(buffer)), 4);
  EXPECT_EQ(std::u16string(buffer), u"Fish");

  // The caller owns the returned array; the array form of unique_ptr releases it with delete[].
  const std::unique_ptr<char16_t[]> html(rt::RTC_SaveToMemory(converter, rt::kRtcSaveHtml));
  ASSERT_NE(html, nullptr);
  const std::u16string page(html.get());
  EXPECT_NE(page.find(u"<body"), std::u16string::npos);
  EXPECT_NE(page.find(u"&amp; chips"), std::u16string::npos);
  EXPECT_NE(page.find(u"&lt;two&gt;"), std::u16string::npos);
  // The text itself does not contain the word, so finding it shows that the run's weight was
  // written out.
  EXPECT_NE(page.find(u"bold"), std::u16string::npos);
  // Another format, or a window that is no converter, saves nothing.
  EXPECT_EQ(rt::RTC_SaveToMemory(converter, 2), nullptr);
  const Hwnd editor = MakeControl(rt::kRichEditClassName, 0, {0, 0, 100, 20}, u"x");
  EXPECT_EQ(rt::RTC_SaveToMemory(editor, rt::kRtcSaveHtml), nullptr);
  EXPECT_EQ(GetWindowText(editor), u"x");
}

TEST_F(RichTextModule, DrawsACellInsideItsRectangleAtTheZoom) {
  const Hwnd converter = MakeConverter();
  ASSERT_TRUE(converter);
  const std::u16string text = u"{\\rtf1\\fs24 WWWW WWWW\\par}";
  // The black pixels drawn for a cell at (20, 10) 200 wide, at a zoom.
  const auto inked = [&](int zoom) {
    auto dc = DeviceContext::CreateRaster(300, 100);
    dc->FillSolidRect(Rect{0, 0, 300, 100}, 0xFFFFFF);
    rt::RtcPaintRequest request;
    request.dc = dc.get();
    request.text = text.c_str();
    // Dividing by the zoom keeps the cell at the same device pixels: top is 165 twips at zoom 100
    // and 82 at zoom 200, and at 15 twips a pixel both land at about pixel 11.
    request.topTwips = 11 * 15 * 100 / zoom;
    request.leftTwips = 21 * 15 * 100 / zoom;
    request.rightTwips = request.leftTwips + 200 * 15 * 100 / zoom;
    request.twipsPerPixelY = 15;
    request.zoom = static_cast<std::int16_t>(zoom);
    SendMessage(converter, rt::kRtcPaintCell, 0, reinterpret_cast<LParam>(&request));
    // The box starts inside out so that the first inked pixel sets its four edges through min and
    // max. With nothing drawn it stays that way, which is why the count is asserted before
    // normalBox is used.
    Rect box{300, 100, 0, 0};
    int count = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 300; ++x) {
        // Whatever is not pure white counts as ink, so the grey edges of smoothed glyphs are
        // included; the mask drops the top byte.
        if ((dc->GetPixel(Point{x, y}) & 0xFFFFFF) == 0xFFFFFF) continue;
        ++count;
        box =
            Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    }
    return std::pair(count, box);
  };
  const auto [normal, normalBox] = inked(100);
  ASSERT_GT(normal, 0);
  EXPECT_GE(normalBox.left, 21);
  EXPECT_GE(normalBox.top, 11);
  const auto [double_, doubleBox] = inked(200);
  // Twice the size in both directions gives about four times the ink; asking for three leaves room
  // for the edges.
  EXPECT_GT(double_, normal * 3);
  EXPECT_GE(doubleBox.left, 21);
  EXPECT_GT(doubleBox.Height(), normalBox.Height() * 3 / 2);
}

}  // namespace
}  // namespace rp::platform::testing
