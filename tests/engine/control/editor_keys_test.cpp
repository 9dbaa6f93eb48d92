// The in-place editor's keys and looks: Up and Down inside a drop-down list, Alt+Down and F4 opening it, a
// mnemonic typed into the editor, a character typed on the control while the editor is hidden, the current
// cell's colours in the editor, and the keyboard layout each column keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "engine/api/engine_fixture.h"
#include "engine/control/child_controls.h"
#include "engine/control/edit_service.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "engine/gobs/object_record.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"

namespace rp::testing {
namespace {

// Rows of 20 pixels: a text column in red on yellow (x 0..100, accelerator "n"), a second text column
// (x 100..200) and a drop-down list of three entries (x 200..300).
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(20) name=a dbname="a") column=(type=char(20) name=b dbname="b")
 column=(type=char(4) name=c dbname="c" values="one~t1/two~t2/three~t3/"))
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a accelerator="n" color="255"
 background.mode="0" background.color="65535")
column(band=detail id=2 x="100" y="0" height="20" width="100" tabsequence=20 name=b)
column(band=detail id=3 x="200" y="0" height="20" width="100" tabsequence=30 name=c ddlb.limit=0)
)";

// Clicks are given in client pixels: x picks the column (50, 150 and 250 are columns 1 to 3) and y
// the row, with 10 inside the first and 30 inside the second. The table's currentRow counts from 0
// and currentColumn from 1, while Item takes rows from 1, so a click at y 10 is checked as
// currentRow 0 but read back as Item(1, ...).
class EditorKeys : public ShownControlFixture {
 protected:
  void Open() { OpenFocused(kDefinition, 400, 200, 3); }
  // Looks the edit record up afresh on each call, so it follows the current cell; a negative index
  // means no record is current and yields a null handle, which the IsWindow assertions then catch.
  platform::Hwnd List() const {
    const std::int16_t index = instance->edit.currentRecord;
    return index >= 0 ? instance->editRecords[static_cast<std::size_t>(index)].companion : platform::Hwnd{};
  }
  // Sends the key straight to the editor's window and returns once it is handled, so the result
  // can be checked without pumping messages.
  void Key(unsigned key) { platform::SendMessage(Editor(), platform::WM_KEYDOWN, key, 0); }
};

TEST_F(EditorKeys, UpAndDownStepThroughADropDownListAndTheCellTakesTheEntry) {
  Open();
  Click(250, 10);
  ASSERT_EQ(instance->table->currentRow, 0);
  ASSERT_TRUE(platform::IsWindow(Editor()));
  ASSERT_TRUE(platform::IsWindow(List()));
  // Fixes the starting entry at "one", since the first case expects a single Down to arrive at
  // entry 1.
  platform::SendMessage(List(), kListSelect, 0);
  const struct {
    unsigned key;
    platform::LResult entry;
    std::u16string_view shown;
  } cases[] = {
      {platform::VK_DOWN, 1, u"two"},   {platform::VK_DOWN, 2, u"three"},
      {platform::VK_DOWN, 2, u"three"},  // the last entry: Down ends
      {platform::VK_UP, 1, u"two"},     {platform::VK_UP, 0, u"one"},
      {platform::VK_UP, 0, u"one"},  // the first entry: Up ends
  };
  // Each case starts from the entry the one before it left, 0 to 1, 2, 2, 1, 0, 0, so the order of
  // the table matters.
  for (const auto& c : cases) {
    Key(c.key);
    EXPECT_EQ(platform::SendMessage(List(), kListSelection), c.entry);
    EXPECT_EQ(platform::GetWindowText(Editor()), c.shown);
  }
  EXPECT_EQ(instance->table->currentRow, 0) << "the keys stayed in the list";
  // Empties the queue before the item is read, so that anything posted by the last selection has
  // been handled.
  platform::PumpMessages();
  // The editor shows "one", but the item holds what follows the tab in the column's values,
  // "one~t1".
  EXPECT_EQ(Item(1, u"c"), u"1") << "the picked entry's data value";
}

TEST_F(EditorKeys, AltDownAndF4OpenAndCloseTheList) {
  Open();
  Click(250, 10);
  ASSERT_TRUE(platform::IsWindow(List()));
  EXPECT_TRUE(platform::IsWindowVisible(List())) << "a click on a list without allowedit opens it";
  // The click has already opened the list, so this first F4 closes it; the later Alt+Down opens it
  // again and the last F4 closes it.
  Key(platform::VK_F4);
  EXPECT_FALSE(platform::IsWindowVisible(List()));
  // The message below carries 0 as its lParam and so does not itself say that Alt is held; the key
  // is injected and pumped first to put it into the keyboard state.
  platform::InjectKey(platform::VK_MENU, true);
  platform::PumpMessages();
  platform::SendMessage(Editor(), platform::WM_SYSKEYDOWN, platform::VK_DOWN, 0);
  // Alt is released before the next key, so that the F4 below arrives as a plain one.
  platform::InjectKey(platform::VK_MENU, false);
  platform::PumpMessages();
  EXPECT_TRUE(platform::IsWindowVisible(List()));
  Key(platform::VK_F4);
  EXPECT_FALSE(platform::IsWindowVisible(List()));
}

TEST_F(EditorKeys, AMnemonicTypedIntoTheEditorMakesItsColumnCurrent) {
  Open();
  Click(150, 30);
  ASSERT_EQ(instance->table->currentColumn, 2);
  // The capital N matches the accelerator "n", so case does not count; the row stays the clicked
  // one, 1, and only the column changes.
  platform::SendMessage(Editor(), platform::WM_SYSCHAR, u'N', 0);
  EXPECT_EQ(instance->table->currentColumn, 1);
  EXPECT_EQ(instance->table->currentRow, 1);
}

TEST_F(EditorKeys, ACharacterTypedOnTheControlOpensTheEditorAndGoesIntoIt) {
  Open();
  Click(50, 30);
  ASSERT_TRUE(platform::IsWindow(Editor()));
  // The cell stays current while its editor is hidden and the state flag is set by hand, which is
  // the situation a character sent to the control itself has to deal with.
  instance->presentation->EditService()->HideEditControl();
  instance->state.Set(State::EditorHidden);
  ASSERT_EQ(platform::SendMessage(control, platform::WM_CHAR, u'x', 0), 1);
  EXPECT_EQ(platform::GetWindowText(Editor()), u"x");
  EXPECT_EQ(instance->table->currentRow, 1);
  // The text is checked right after the character, but visibility only after this forced paint.
  platform::UpdateWindow(control);
  EXPECT_TRUE(platform::IsWindowVisible(Editor()));
}

TEST_F(EditorKeys, TheEditorPaintsInTheCurrentCellsColours) {
  Open();
  // Plays the part of an edit control asking its parent for colours: the raster only carries the
  // device context, whose colours are read back after the message, and a nonzero answer stands for
  // the brush returned.
  const auto colours = [this] {
    auto dc = platform::DeviceContext::CreateRaster(10, 10);
    const platform::LResult used =
        platform::SendMessage(control, platform::WM_CTLCOLOREDIT, reinterpret_cast<platform::WParam>(dc.get()),
                              static_cast<platform::LParam>(Editor().ToParam()));
    return std::tuple{used != 0, dc->TextColour(), dc->BackgroundColour()};
  };
  Click(50, 10);
  // Colours keep red in the lowest byte: 255 is 0x0000FF, pure red, and 65535 is 0x00FFFF, red
  // plus green, which is yellow.
  EXPECT_EQ(colours(), std::tuple(true, platform::Colour{255}, platform::Colour{65535}));
  Click(150, 10);
  const auto [used, text, background] = colours();
  EXPECT_TRUE(used);
  EXPECT_EQ(text, platform::Colour{0});
  EXPECT_EQ(background, platform::GetSysColor(platform::COLOR_WINDOW)) << "the Recordpane's own background";
}

TEST_F(EditorKeys, EachColumnKeepsTheKeyboardLayoutChosenInIt) {
  Open();
  constexpr platform::KeyboardLayout kGerman = 0x04070407, kFrench = 0x040C040C;
  Click(50, 10);
  // The layout must be activated while this cell's editor has the focus, or it would not count as
  // chosen in this column.
  ASSERT_EQ(platform::GetFocus(), Editor());
  platform::ActivateKeyboardLayout(kGerman);
  Click(150, 10);
  ASSERT_EQ(platform::GetFocus(), Editor());
  platform::ActivateKeyboardLayout(kFrench);
  // From here on only clicks happen, so a change of layout can come only from what each column
  // kept.
  Click(50, 10);
  EXPECT_EQ(platform::GetKeyboardLayout(), kGerman);
  Click(150, 10);
  EXPECT_EQ(platform::GetKeyboardLayout(), kFrench);
}

TEST_F(EditorKeys, ARightToLeftColumnTakesALayoutThatReadsRightToLeft) {
  constexpr platform::KeyboardLayout kUs = 0x04090409, kHebrew = 0x040D040D, kArabic = 0x04010401;
  // Without a right-to-left layout installed the column keeps the one there is.
  Open();
  instance->presentation->LookupRecord(u"b")->flags.Set(ObjectFlag::RightToLeft);
  Click(50, 10);
  Click(150, 10);
  EXPECT_EQ(platform::GetKeyboardLayout(), kUs);

  Open();
  instance->presentation->LookupRecord(u"b")->flags.Set(ObjectFlag::RightToLeft);
  // Activating Hebrew once makes a right-to-left layout available; switching back to US lets the
  // first step start from a left-to-right one.
  platform::ActivateKeyboardLayout(kHebrew);
  platform::ActivateKeyboardLayout(kUs);
  const struct {
    int x;
    platform::KeyboardLayout chosen;  // what the user then activates in the cell; 0 none
    platform::KeyboardLayout expected;
  } steps[] = {
      {50, 0, kUs}, {150, 0, kHebrew}, {50, 0, kUs}, {150, kArabic, kHebrew}, {50, 0, kUs}, {150, 0, kArabic},
  };
  // The second column first gets Hebrew, still has it on the fourth step, where Arabic is then
  // chosen, and comes back with Arabic on the sixth; the first column returns to US each time.
  for (const auto& step : steps) {
    Click(step.x, 10);
    ASSERT_EQ(platform::GetFocus(), Editor());
    EXPECT_EQ(platform::GetKeyboardLayout(), step.expected) << step.x;
    // Activated after the check, so a step's choice shows only on the next visit to that column.
    if (step.chosen != 0) platform::ActivateKeyboardLayout(step.chosen);
  }
}

TEST_F(EditorKeys, AnItemTheHostSetsShowsInTheEditorOfItsCell) {
  Open();
  Click(50, 10);
  // The editor has to be open before the item is set, so that the test covers refreshing a live
  // editor and not filling one as it opens.
  ASSERT_TRUE(platform::IsWindow(Editor()));
  ASSERT_EQ(instance->table->currentColumn, 1);
  // The current cell's item, then another row's: only the current cell's editor takes the value.
  ASSERT_EQ(rpSetItemTyped(*instance->table, 1, 1, 1, 0, TextRef(u"set")), 0);
  EXPECT_EQ(platform::GetWindowText(Editor()), u"set");
  ASSERT_EQ(rpSetItemTyped(*instance->table, 2, 1, 1, 0, TextRef(u"other")), 0);
  EXPECT_EQ(platform::GetWindowText(Editor()), u"set");
  // Leaving the cell accepts nothing old over the value.
  Click(150, 10);
  EXPECT_EQ(Item(1, u"a"), u"set");
}

}  // namespace
}  // namespace rp::testing
