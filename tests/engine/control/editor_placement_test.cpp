// The editor after each paint and the current cell's focus frame, through the control's messages: the frame of
// each edit style, a drop-down's text beside its button with the list placed under the cell, the mouse opening a
// drop-down only where the style allows, the calendar of a masked date opened from its button, and the text, border
// and editor after a zoom.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/api/engine_fixture.h"
#include "engine/control/child_controls.h"
#include "engine/control/edit_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/table_record.h"
#include "platform/controls/calendar_popup.h"
#include "platform/controls/control_font.h"
#include "platform/controls/mask_edit_control.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/rows.h"

namespace rp::testing {
namespace {

using platform::Rect;

// Rows of 24 pixels: a text column (x 0..100), a check box with a label (100..200), a drop-down list (200..300)
// and a masked date with the calendar (300..400).
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=24)
table(column=(type=char(20) name=a dbname="a") column=(type=long name=b dbname="b")
 column=(type=long name=c dbname="c" values="one~t1/two~t2/three~t3/") column=(type=date name=d dbname="d")
 retrieve="select a, b, c, d from t")
column(band=detail id=1 x="0" y="2" height="20" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="2" height="20" width="100" tabsequence=20 name=b
 checkbox.text="Done" checkbox.on="1" checkbox.off="0")
column(band=detail id=3 x="200" y="2" height="20" width="100" tabsequence=30 name=c ddlb.limit=0)
column(band=detail id=4 x="300" y="2" height="20" width="100" tabsequence=40 name=d
 editmask.mask="yyyy-mm-dd" editmask.ddcalendar=yes)
)";

class EditorPlacement : public ShownControlFixture {
 protected:
  void Open() {
    OpenShown(kDefinition, 500, 200, 3);
    ASSERT_NE(instance, nullptr);
    platform::SetFocus(control);
    platform::UpdateWindow(control);
  }
  void Current(int column) {
    ASSERT_EQ(instance->presentation->SetCurrentRowCol(1, column), 0);
    platform::InvalidateRect(control, nullptr, true);
    platform::UpdateWindow(control);
  }
  void Click(int x, int y) {
    platform::SendMessage(control, platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(x, y));
    platform::SendMessage(control, platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
    platform::UpdateWindow(control);
  }
  RPEditRecord& Record() { return instance->editRecords.at(static_cast<std::size_t>(instance->edit.currentRecord)); }
  // The pixels of a horizontal line that are not white, after the control printed itself into a raster.
  int DarkPixelsOn(int y, int left, int right) {
    auto dc = platform::DeviceContext::CreateRaster(500, 200);
    platform::SendMessage(control, platform::WM_PRINTCLIENT, reinterpret_cast<platform::WParam>(dc.get()), 0);
    int dark = 0;
    for (int x = left; x < right; ++x) dark += dc->GetPixel({x, y}) != platform::Rgb(255, 255, 255) ? 1 : 0;
    return dark;
  }
};

TEST_F(EditorPlacement, TheCurrentCellShowsItsFocusFrameWhileTheControlHasTheFocus) {
  Open();
  const struct {
    int column;
    const char* style;
  } cases[] = {{1, "edit"}, {2, "check box"}, {3, "drop-down list"}};
  for (const auto& c : cases) {
    Current(c.column);
    Rect frame;
    ASSERT_EQ(instance->presentation->GetCurrentCellFocusRect(frame), 1) << c.style;
    Rect cell;
    ASSERT_TRUE(rpGetEditCellRect(*instance, cell, 0, static_cast<std::int16_t>(instance->table->currentEntry), true));
    if (c.column == 1) {
      EXPECT_EQ(frame, cell.Inflate(1, 1)) << "a plain edit's frame lies just outside its cell";
    } else if (c.column == 2) {
      EXPECT_GT(frame.left, cell.left + 10) << "the frame stands around the label, right of the box";
      EXPECT_LT(frame.right, cell.right);
    } else {
      EXPECT_LT(frame.right, cell.right - 10) << "the frame lines the text part, left of the button";
    }
    // Drawn dotted on the screen image; a control without the focus shows none.
    EXPECT_GT(DarkPixelsOn(frame.top, frame.left + 2, frame.right - 2), frame.Width() / 3) << c.style;
    instance->state.Clear(State::Focus);
    EXPECT_EQ(instance->presentation->GetCurrentCellFocusRect(frame), 0) << c.style;
    EXPECT_EQ(DarkPixelsOn(cell.top - 1, cell.left + 2, cell.right - 2), 0) << c.style;
    instance->state.Set(State::Focus);
  }
}

TEST_F(EditorPlacement, ACheckBoxWithoutTextShowsItsFocusAroundTheBox) {
  Open();
  const struct {
    const char* alignment;
    bool centred;
  } cases[] = {{"0", false}, {"2", true}};
  for (const auto& c : cases) {
    const std::string request = std::string("b.checkbox.text=\"\" b.alignment=\"") + c.alignment + "\"";
    ASSERT_EQ(instance->presentation->ModifyRequest(std::u16string(request.begin(), request.end())), std::nullopt);
    Current(2);
    Rect frame;
    ASSERT_EQ(instance->presentation->GetCurrentCellFocusRect(frame), 1) << c.alignment;
    Rect cell;
    ASSERT_TRUE(rpGetEditCellRect(*instance, cell, 0, static_cast<std::int16_t>(instance->table->currentEntry), true));
    EXPECT_TRUE(cell.Inflate(1, 1).Contains({frame.left, frame.top})) << c.alignment;
    EXPECT_LT(frame.Width(), 30) << "the frame stands around the box";
    if (c.centred) {
      EXPECT_NEAR((frame.left + frame.right) / 2, (cell.left + cell.right) / 2, 2) << "around the centred box";
    } else {
      EXPECT_LE(frame.left, cell.left + 1);
    }
    EXPECT_GT(DarkPixelsOn(frame.top, frame.left + 1, frame.right - 1), frame.Width() / 3) << c.alignment;
  }
}

TEST_F(EditorPlacement, ADropDownListsTextStandsBesideItsButtonAndItsListUnderTheCell) {
  Open();
  Current(3);
  const RPEditRecord& record = Record();
  ASSERT_TRUE(platform::IsWindow(record.editor));
  ASSERT_TRUE(platform::IsWindow(record.companion));
  Rect cell;
  ASSERT_TRUE(rpGetEditCellRect(*instance, cell, 0, static_cast<std::int16_t>(instance->table->currentEntry), true));
  const Rect text = platform::MapWindowRect(record.editor, control, platform::GetClientRect(record.editor));
  EXPECT_EQ(text.left, cell.left + 1);
  EXPECT_LT(text.right, cell.right - 10) << "the button keeps the right part of the cell";
  // The list was placed by the paint: three lines of the column's font under the cell, as wide as the cell.
  const Rect list = platform::GetWindowRect(record.companion);
  const Rect onScreen = platform::MapWindowRect(control, {}, cell);
  int line = 0;
  instance->presentation->EditService()->ColumnFont(*instance->table->tabOrder[instance->table->currentEntry], line);
  ASSERT_GT(line, 8);
  EXPECT_EQ(list.top, onScreen.bottom);
  EXPECT_EQ(list.Height(), (line + 1) * 3 + 1 + 1) << "with the line it shares with the cell";
  EXPECT_EQ(list.Width(), cell.Width() + 2);
}

TEST_F(EditorPlacement, TheMouseOpensADropDownWhereItsStyleAllows) {
  Open();
  const int y = 14;
  const struct {
    const char* allowEdit;
    int x;
    bool opens;
  } cases[] = {{"no", 220, true}, {"no", 295, true}, {"yes", 220, false}, {"yes", 295, true}};
  for (const auto& c : cases) {
    const std::string request = std::string("c.ddlb.allowedit=") + c.allowEdit;
    ASSERT_EQ(instance->presentation->ModifyRequest(std::u16string(request.begin(), request.end())), std::nullopt);
    Current(1);
    Click(c.x, y);
    ASSERT_EQ(instance->table->currentColumn, 3);
    const RPEditRecord& record = Record();
    EXPECT_EQ(platform::IsWindowVisible(record.companion), c.opens) << c.allowEdit << " at " << c.x;
    if (platform::IsWindowVisible(record.companion)) {
      Click(295, y);
      EXPECT_FALSE(platform::IsWindowVisible(record.companion)) << "a click on the button closes the open list";
    }
  }
  // An open list closes when a click moves to another cell.
  const platform::Hwnd list = Record().companion;
  Click(295, y);
  ASSERT_TRUE(platform::IsWindowVisible(list));
  Click(50, y);
  EXPECT_EQ(instance->table->currentColumn, 1);
  EXPECT_FALSE(platform::IsWindowVisible(list));
}

TEST_F(EditorPlacement, TheCalendarButtonOfAMaskedDateOpensItsCalendar) {
  Open();
  Current(4);
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_EQ(platform::GetClassName(editor), platform::kMaskEditClassName);
  const int button = platform::MaskEditButtonWidth(editor);
  ASSERT_GT(button, 0);
  Click(330, 14);
  EXPECT_FALSE(platform::MaskEditCalendar(editor)) << "the text part opens nothing";
  Click(399 - button / 2, 14);
  const platform::Hwnd calendar = platform::MaskEditCalendar(editor);
  ASSERT_TRUE(platform::IsWindow(calendar));
  EXPECT_EQ(platform::GetFocus(), editor) << "the field keeps the focus";
  // The calendar of an empty field starts on today's date; Right and Down move it by a day and a week, Enter picks it.
  const runtime::DateTime start = platform::CalendarPopupSelection(calendar);
  ASSERT_TRUE(start.HasDate());
  EXPECT_EQ(runtime::shDaysBetween(start, runtime::shCurrentDateTime()), 0);
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_RIGHT, 0);
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_DOWN, 0);
  runtime::DateTime expected;
  runtime::shDateAddDays(expected, start, 8);
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
  EXPECT_FALSE(platform::IsWindow(calendar)) << "a pick closes the calendar";
  ASSERT_EQ(platform::SendMessage(control, RPM_ACCEPTTEXT), 1);
  EXPECT_EQ(instance->presentation->DescribeRequest(u"evaluate('string(d, \"yyyy-mm-dd\")', 1)"),
            runtime::shDateTimeToText(expected, runtime::DateTimeKind::Date));
  // The control's teardown closes a calendar that is still open.
  Click(399 - button / 2, 14);
  const platform::Hwnd open = platform::MaskEditCalendar(editor);
  ASSERT_TRUE(platform::IsWindow(open));
  platform::DestroyWindow(control);
  EXPECT_FALSE(platform::IsWindow(open));
}

// The close mode decides whether an open calendar outlives the focus leaving the control for another window of the
// host: modes 0 and 1 close it for any window; mode 2 keeps it while the focus is with a host's tool bar or text
// window (or a child of one).
TEST_F(EditorPlacement, TheCloseModeDecidesWhetherACalendarOutlivesTheFocus) {
  Open();
  for (const char16_t* name : {u"KFTxButtonBarNonStatic", u"KFTxTextControl", u"test.other"}) {
    platform::WindowClass host{.name = name, .proc = &platform::DefWindowProc};
    ASSERT_TRUE(platform::RegisterClass(host));
  }
  const platform::Hwnd toolbar =
      platform::CreateWindowEx(0, u"KFTxButtonBarNonStatic", u"", platform::WS_CHILD, 0, 0, 50, 20, parent);
  const platform::Hwnd button =
      platform::CreateWindowEx(0, u"test.other", u"", platform::WS_CHILD, 0, 0, 10, 10, toolbar);
  const platform::Hwnd text =
      platform::CreateWindowEx(0, u"KFTxTextControl", u"", platform::WS_CHILD, 0, 0, 50, 20, parent);
  const platform::Hwnd other =
      platform::CreateWindowEx(0, u"test.other", u"", platform::WS_CHILD, 0, 0, 50, 20, parent);
  ASSERT_TRUE(toolbar && button && text && other);
  const struct {
    std::int32_t mode;
    platform::Hwnd gaining;
    bool keeps;
    const char* to;
  } cases[] = {{0, button, false, "a tool bar's button"}, {1, text, false, "a text window"},
               {2, button, true, "a tool bar's button"},  {2, toolbar, true, "a tool bar"},
               {2, text, true, "a text window"},          {2, other, false, "another window"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + ", focus to " + c.to);
    instance->control->SetCloseMode(c.mode);
    platform::SetFocus(control);
    Current(4);
    const platform::Hwnd editor = instance->edit.currentEditor;
    ASSERT_TRUE(platform::OpenMaskEditCalendar(editor));
    ASSERT_EQ(platform::GetFocus(), editor);
    platform::SetFocus(c.gaining);
    EXPECT_EQ(platform::IsWindow(platform::MaskEditCalendar(editor)), c.keeps);
    platform::SendMessage(editor, platform::kMaskEditClosePopup);
  }
  for (const platform::Hwnd window : {text, other, toolbar}) platform::DestroyWindow(window);
}

TEST_F(EditorPlacement, QueryModeTypesAMaskedColumnsCriteriaWithoutItsButtons) {
  Open();
  const int button = 14 + 24;  // the calendar button of row 2, x 385 to 400
  EXPECT_GT(DarkPixelsOn(button, 388, 398), 5) << "a masked date shows its calendar button";
  ASSERT_EQ(instance->presentation->ModifyRequest(u"recordpane.querymode=yes"), std::nullopt);
  EXPECT_EQ(DarkPixelsOn(button, 388, 398), 0) << "its criteria cells show none";
}

TEST_F(EditorPlacement, AHostFontSetsTheCharacterCell) {
  Open();
  const auto font = platform::DefaultControlFont();
  platform::SendMessage(control, RPM_SETCHARSIZE, 0, reinterpret_cast<platform::LParam>(font.get()));
  EXPECT_EQ(instance->charCellWidth, font->Metrics().averageCharWidth + 1);
  EXPECT_EQ(instance->charCellHeight, font->Metrics().height + 1);
}

TEST_F(EditorPlacement, ModifiedEditSettingsReachTheColumnsEditor) {
  Open();
  Current(3);
  platform::Hwnd list = Record().companion;
  EXPECT_EQ(platform::SendMessage(list, kListCount), 3);
  EXPECT_EQ(instance->presentation->ModifyRequest(u"c.values=\"one~t1/two~t2/\""), std::nullopt);
  Current(3);
  list = Record().companion;
  EXPECT_EQ(platform::SendMessage(list, kListCount), 2) << "the list is filled from the new values";
  // A constant mask the date cannot take is refused and the old one stays.
  EXPECT_NE(instance->presentation->ModifyRequest(u"d.editmask.mask=\"###-###-###-###\""), std::nullopt);
  EXPECT_EQ(instance->presentation->DescribeRequest(u"d.editmask.mask"), u"yyyy-mm-dd");
  // A new table definition takes the old editors down.
  const platform::Hwnd editor = Record().editor;
  ASSERT_TRUE(platform::IsWindow(editor));
  EXPECT_EQ(instance->presentation->ModifyRequest(
                u"table(column=(type=char(20) name=a dbname=\"a\") column=(type=long name=b dbname=\"b\") "
                u"column=(type=long name=c dbname=\"c\" values=\"x~t1/\") column=(type=date name=d dbname=\"d\"))"),
            std::nullopt);
  EXPECT_FALSE(platform::IsWindow(editor));
}

// Rows of 24 pixels: a text column (x 0..100) and a number typed through a spin mask (100..200).
constexpr std::string_view kSpinDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=24)
table(column=(type=char(20) name=a dbname="a") column=(type=long name=n dbname="n"))
column(band=detail id=1 x="0" y="2" height="20" width="100" tabsequence=10 name=a)
column(band=detail id=2 x="100" y="2" height="20" width="100" tabsequence=20 name=n
 editmask.mask="###" editmask.spin=yes editmask.spinincr=5 editmask.spinrange="0~~100")
)";

TEST_F(EditorPlacement, TheSpinButtonsOfAMaskStayOnTheCurrentCellAndSpinIt) {
  OpenShown(kSpinDefinition, 300, 120, 2);
  ASSERT_NE(instance, nullptr);
  platform::SetFocus(control);
  for (std::int32_t row : {1, 2}) {
    ASSERT_EQ(rpSetItemFromText(H(control), row, 2, reinterpret_cast<const RPChar*>(u"10"), 0), 0);
  }
  ASSERT_EQ(instance->presentation->SetCurrentRowCol(1, 2), 0);
  platform::InvalidateRect(control, nullptr, true);
  platform::UpdateWindow(control);
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_EQ(platform::GetClassName(editor), platform::kMaskEditClassName);
  ASSERT_TRUE(platform::IsWindowVisible(editor));
  // On the screen the current cell shows its buttons where the cell of the row below shows them.
  platform::DeviceContext* screen = platform::BackBuffer(parent);
  ASSERT_NE(screen, nullptr);
  const platform::Colour face = platform::GetSysColor(platform::COLOR_BTNFACE);
  const int x = 200 - 4;
  EXPECT_EQ(screen->GetPixel({x, 24 + 8}), face) << "the painted cell's button";
  EXPECT_EQ(screen->GetPixel({x, 8}), face) << "the editor's button";
  EXPECT_EQ(screen->GetPixel({x, 18}), face);
  // A press on the upper button counts up by the increment, on the lower one down.
  const auto press = [&](int y) {
    const platform::Point at = platform::ClientToScreen(control, {x, y});
    for (bool down : {true, false}) {
      platform::InjectMouseButton(platform::MouseButton::Left, down, at);
      platform::PumpMessages();
    }
  };
  press(6);
  EXPECT_EQ(platform::GetWindowText(editor), u"15");
  press(19);
  press(19);
  EXPECT_EQ(platform::GetWindowText(editor), u"5");
  ASSERT_EQ(platform::SendMessage(control, RPM_ACCEPTTEXT), 1);
  EXPECT_EQ(instance->presentation->DescribeRequest(u"evaluate('n', 1)"), u"5");
}

// Rows of 24 pixels with a 10-point text column (x 0..100), boxed, and a second column to make current.
constexpr std::string_view kZoomDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=24)
table(column=(type=char(20) name=a dbname="a") column=(type=char(20) name=b dbname="b"))
column(band=detail id=1 x="4" y="2" height="20" width="96" tabsequence=10 name=a border="2"
 font.face="Liberation Sans" font.height="-10")
column(band=detail id=2 x="110" y="2" height="20" width="96" tabsequence=20 name=b
 font.face="Liberation Sans" font.height="-10")
)";

TEST_F(EditorPlacement, AZoomAfterAPaintScalesTheTextTheBorderAndTheEditor) {
  OpenShown(kZoomDefinition, 500, 200, 1);
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(rpSetItemFromText(H(control), 1, 1, reinterpret_cast<const RPChar*>(u"HHHH"), 0), 0);
  ASSERT_EQ(rpSetItemFromText(H(control), 1, 2, reinterpret_cast<const RPChar*>(u"x"), 0), 0);
  ASSERT_EQ(instance->presentation->SetCurrentRowCol(1, 2), 0);
  platform::SetFocus(control);
  // The extent of the ink in the first cell (border and text), left of the second one, as the control paints itself.
  const auto ink = [&](int right) {
    auto dc = platform::DeviceContext::CreateRaster(500, 200);
    platform::SendMessage(control, platform::WM_PRINTCLIENT, reinterpret_cast<platform::WParam>(dc.get()), 0);
    Rect box{1000, 1000, -1, -1}, text = box;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < right; ++x) {
        if (dc->GetPixel({x, y}) != platform::Rgb(0, 0, 0)) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      }
    }
    // The text: the dark pixels strictly inside the box.
    for (int y = box.top + 2; y < box.bottom - 1; ++y) {
      for (int x = box.left + 2; x < box.right - 1; ++x) {
        if (dc->GetPixel({x, y}) == platform::Rgb(255, 255, 255)) continue;
        text = {std::min(text.left, x), std::min(text.top, y), std::max(text.right, x), std::max(text.bottom, y)};
      }
    }
    return std::pair{box, text};
  };
  platform::UpdateWindow(control);
  const auto [box100, text100] = ink(108);
  ASSERT_GT(text100.Height(), 4);
  // Through the host's door, after the control has painted at 100 percent.
  const std::u16string zoom = u"recordpane.zoom=150";
  RPChar* error = ::rpModify(H(control), reinterpret_cast<const RPChar*>(zoom.c_str()));
  EXPECT_EQ(error, nullptr);
  rpStgFree(error);
  platform::UpdateWindow(control);
  const auto [box150, text150] = ink(162);
  // The cell grows by half; the glyphs with it, as a font of 15 points would draw them.
  EXPECT_NEAR(box150.Width(), box100.Width() * 3 / 2, 2);
  EXPECT_NEAR(box150.Height(), box100.Height() * 3 / 2, 2);
  EXPECT_NEAR(text150.Height(), text100.Height() * 3 / 2, 2) << "the text keeps its unzoomed font";
  EXPECT_NEAR(text150.Width(), text100.Width() * 3 / 2, 3);
  // The editor of the current cell stands on the zoomed cell, in the zoomed font: -13 * 150 / 100 = -19.
  const platform::Hwnd editor = instance->edit.currentEditor;
  ASSERT_TRUE(platform::IsWindowVisible(editor));
  Rect cell;
  ASSERT_TRUE(rpGetEditCellRect(*instance, cell, 0, static_cast<std::int16_t>(instance->table->currentEntry), true));
  EXPECT_EQ(cell.left, rpUnitsToPixelsX(*instance, 110));
  EXPECT_EQ(cell.Width(), rpUnitsToPixelsX(*instance, 96));
  EXPECT_EQ(platform::MapWindowRect(editor, control, platform::GetClientRect(editor)), cell);
  const auto* font = reinterpret_cast<const platform::Font*>(platform::SendMessage(editor, platform::WM_GETFONT));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Description().height, -19);
}

}  // namespace
}  // namespace rp::testing
