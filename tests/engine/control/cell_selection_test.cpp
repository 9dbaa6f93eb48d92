// The cell-range selection through the doors a host uses: the recordpane clause's "selected" and
// "selected.data" properties, and ranges drawn with the mouse (Ctrl adds a range, Shift moves the last corner).

#include <string>

#include "engine/api/engine_fixture.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"
#include "recordpane/control.h"
#include "recordpane/window.h"
#include "support/host_text.h"

namespace rp::testing {
namespace {

// Columns a (x 10) and b (x 120), the computed field c (x 230) and the check box d (x 340); four rows 20 high.
constexpr std::string_view kDefinition =
    "release 11.5;\nrecordpane(units=1 selected.mouse=yes)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\") "
    "column=(type=long name=d dbname=\"t.d\"))\n"
    "column(name=b band=detail id=2 x=\"120\" y=\"0\" width=\"100\" height=\"20\")\n"
    "column(name=a band=detail id=1 x=\"10\" y=\"0\" width=\"100\" height=\"20\")\n"
    "compute(name=c band=detail x=\"230\" y=\"0\" width=\"100\" height=\"20\" expression=\"a * 10\")\n"
    "column(name=d band=detail id=3 x=\"340\" y=\"0\" width=\"60\" height=\"20\" checkbox.text=\"\" "
    "checkbox.on=\"1\" checkbox.off=\"0\" checkbox.threed=yes)\n"
    "data(1, \"one\", 1, 2, \"two\", 0, 3, \"three\", 1, 4, \"four\", 0)\n";

class CellRanges : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(U(kDefinition)), error, 256, nullptr);
    ASSERT_NE(object, nullptr) << S(error);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 500, 200, H(parent), 7, nullptr, object);
    ASSERT_NE(window, 0u);
  }
  std::string Describe(const std::string& request) const {
    RPChar* answer = rpDescribe(window, R(U(request)));
    std::string out = S(answer);
    rpStgFree(answer);
    return out;
  }
  // Sets "selected": true when the text was accepted.
  bool Select(const std::string& text) const {
    RPChar* error = rpModify(window, R(U("recordpane.selected='" + text + "'")));
    const bool accepted = error == nullptr;
    rpStgFree(error);
    return accepted;
  }
  std::string Selected() const { return Describe("recordpane.selected"); }
  // Holds or lets go of a key; the key state follows once the queue has taken the input.
  static void Key(unsigned key, bool down) {
    platform::InjectKey(key, down);
    platform::PumpMessages();
  }
  void Mouse(unsigned message, int x, int y) const {
    rpwSendMessage(window, message, message == platform::WM_LBUTTONUP ? 0 : 1, platform::MakeLParam(x, y));
  }
  // A press at one point, a move and the release at another.
  void Drag(int x0, int y0, int x1, int y1) const {
    Mouse(platform::WM_LBUTTONDOWN, x0, y0);
    Mouse(platform::WM_MOUSEMOVE, x1, y1);
    Mouse(platform::WM_LBUTTONUP, x1, y1);
  }

  RPHwnd window = 0;
};

TEST_F(CellRanges, TextsAreParsedNormalisedAndWrittenBack) {
  const struct {
    std::string text;
    bool accepted;
    std::string after;  // "selected" read back
  } cases[] = {
      {"2/1/b/a", true, "2/1/a/b"},             // rows as stored, objects left to right
      {"1/3/a/b;5/5/#x", false, "2/1/a/b"},     // "#" is no letter: the old selection stays
      {"1/2/a;2/1/b", true, "1/2/a/b"},         // two ranges over the same rows become one
      {"0/1/a", false, "1/2/a/b"},              // row 0
      {"1/5/a", false, "1/2/a/b"},              // beyond the rows
      {"1/0000000000001/a", false, "1/2/a/b"},  // thirteen digits
      {" 1/2/c", true, "1/2/c"},                // a blank before the first row
      {"1/ 2/a", false, "1/2/c"},               // a blank after the first "/"
      {"3/4/a/", true, "3/4/a"},                // a separator ends the text
      {"1/2/a;3", true, "1/2/a"},               // digits alone after the last ";" are ignored
      {"1/2/nosuch", false, "1/2/a"},           // an unknown name
      {"1/1/a/a/b", true, "1/1/a/b"},           // an object once
      {"", true, ""},                           // an empty text clears
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Select(c.text), c.accepted) << c.text;
    EXPECT_EQ(Selected(), c.after) << c.text;
  }
}

TEST_F(CellRanges, SelectedDataHoldsTheCellsRowByRow) {
  ASSERT_TRUE(Select("1/3/b/c"));
  EXPECT_EQ(Describe("recordpane.selected.data"), "one\t10\r\ntwo\t20\r\nthree\t30");
  ASSERT_TRUE(Select("4/4/a;1/1/b"));
  EXPECT_EQ(Describe("recordpane.selected.data"), "4\r\none");
}

TEST_F(CellRanges, TheMouseDrawsRanges) {
  // From a's cell in row 1 to b's in row 2.
  Drag(20, 5, 130, 25);
  EXPECT_EQ(Selected(), "1/2/a/b");
  // Ctrl adds a range; rows 4 of column c.
  Key(platform::VK_CONTROL, true);
  Drag(240, 65, 250, 66);
  Key(platform::VK_CONTROL, false);
  EXPECT_EQ(Selected(), "1/2/a/b;4/4/c");
  // Shift moves the last range's free corner to row 3 of column b.
  Key(platform::VK_SHIFT, true);
  Drag(150, 45, 150, 45);
  Key(platform::VK_SHIFT, false);
  EXPECT_EQ(Selected(), "1/2/a/b;4/3/b/c");
  // A plain press on nothing selectable leaves no selection.
  Drag(450, 5, 460, 6);
  EXPECT_EQ(Selected(), "");
}

// A press without a move selects the cell under it; a key that makes another cell current ends the selection,
// which would otherwise show on the cell left behind as white on black. A key that leaves the cell keeps it.
TEST_F(CellRanges, AKeyThatMovesTheCurrentCellEndsTheSelection) {
  const struct {
    unsigned key;
    std::string after;
  } cases[] = {{platform::VK_TAB, ""}, {platform::VK_DOWN, ""}, {platform::VK_UP, "1/1/b"}};
  RPChar* error = rpModify(window, R(U("a.tabsequence=10 b.tabsequence=20")));
  ASSERT_EQ(error, nullptr) << S(error);
  for (const auto& c : cases) {
    ASSERT_EQ(rpSetCurrentRowCol(window, 1, 2), 0);
    Drag(130, 5, 130, 5);
    ASSERT_EQ(Selected(), "1/1/b");
    rpwSendMessage(window, platform::WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(Selected(), c.after) << "key " << c.key;
  }
}

TEST_F(CellRanges, SelectedCellsShowWhiteTextOnBlack) {
  ASSERT_TRUE(Select("1/2/b/c;3/3/d"));
  auto dc = platform::DeviceContext::CreateRaster(500, 200);
  platform::SendMessage(platform::Hwnd::FromParam(window), platform::WM_PRINTCLIENT,
                        reinterpret_cast<platform::WParam>(dc.get()), 0);
  // Whether the cell's area from x0 to x1 in row `row` holds a pixel of (anti-aliased) white text.
  const auto holdsWhiteText = [&](int x0, int x1, int row) {
    for (int y = row * 20 + 2; y < row * 20 + 18; ++y) {
      for (int x = x0; x < x1; ++x) {
        const platform::Colour colour = dc->GetPixel({x, y});
        if ((colour & 0xFF) >= 0xD0 && ((colour >> 8) & 0xFF) >= 0xD0 && ((colour >> 16) & 0xFF) >= 0xD0) return true;
      }
    }
    return false;
  };
  const platform::Colour black = platform::Rgb(0, 0, 0);
  const struct {
    int x0, x1, row;
    bool selected;
  } cases[] = {{122, 218, 0, true},  {122, 218, 1, true}, {232, 328, 1, true},
               {122, 218, 2, false}, {12, 108, 0, false}, {232, 328, 3, false}};
  for (const auto& c : cases) {
    const std::string where = std::to_string(c.x0) + " row " + std::to_string(c.row);
    EXPECT_EQ(dc->GetPixel({c.x1 - 2, c.row * 20 + 10}) == black, c.selected) << "background at " << where;
    if (c.selected && c.x0 < 340) {
      EXPECT_TRUE(holdsWhiteText(c.x0, c.x1, c.row)) << "text at " << where;
    }
  }
}

}  // namespace
}  // namespace rp::testing
