// Ink-edit columns share one editor in an ink-edit container: typing reaches the item, each column's settings
// (limit, display only, alignment) are applied as it becomes current, and the stroke and recognition
// notifications of a pen-input control keep the edit open and bring recognised text in, cut to the limit.

#include <gtest/gtest.h>

#include <string>

#include "engine/control/ink_edit_service.h"
#include "engine/control/shown_control_fixture.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "platform/controls/edit_messages.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"

namespace rp::testing {
namespace {

// Rows of 20 pixels: ink-edit column a (x 0..100, right-aligned, at most 5 characters), ink-edit column b shown
// only (x 100..200), and a plain column c (x 200..300).
constexpr std::string_view kDefinition = R"(release 11.5;
recordpane(units=1)
detail(height=20)
table(column=(type=char(20) name=a dbname="a") column=(type=char(20) name=b dbname="b")
 column=(type=char(20) name=c dbname="c"))
column(band=detail id=1 x="0" y="0" height="20" width="100" tabsequence=10 name=a alignment="1" inkedit.limit=5)
column(band=detail id=2 x="100" y="0" height="20" width="100" tabsequence=20 name=b inkedit.displayonly=yes
 inkedit.factoid="EMAIL+URL")
column(band=detail id=3 x="200" y="0" height="20" width="100" tabsequence=30 name=c)
)";

class InkEdit : public ShownControlFixture {
 protected:
  void Open() { OpenFocused(kDefinition, 400, 200, 2); }
  void Type(std::u16string_view text) {
    for (const char16_t c : text) platform::SendMessage(Editor(), platform::WM_CHAR, c, 0);
  }
  void Notify(unsigned code) {
    platform::NMHDR header;
    header.hwndFrom = Editor();
    header.code = static_cast<int>(code);
    platform::SendMessage(Editor(), kReflectedNotify, 0, reinterpret_cast<platform::LParam>(&header));
  }
  std::uint32_t Style() const {
    return static_cast<std::uint32_t>(platform::GetWindowLongPtr(Editor(), platform::GWL_STYLE));
  }
};

TEST_F(InkEdit, TypedTextReachesTheItemAndEachColumnTakesItsSettingsInTheSharedEditor) {
  Open();
  Click(50, 10);
  ASSERT_TRUE(platform::IsWindow(Editor()));
  const platform::Hwnd container = platform::GetParent(Editor());
  EXPECT_EQ(platform::GetClassName(container), kInkEditContainerClass);
  EXPECT_EQ(platform::GetParent(container), control);
  EXPECT_TRUE(platform::IsWindowVisible(container));
  EXPECT_NE(Style() & platform::ES_RIGHT, 0u);
  EXPECT_EQ(Style() & platform::ES_READONLY, 0u);
  const std::int16_t shared = instance->edit.currentRecord;
  ASSERT_GE(shared, 0);
  EXPECT_TRUE(instance->editRecords[static_cast<std::size_t>(shared)].ink);

  // The limit holds what is typed; a Tab stores the text and goes on to b.
  Type(u"Z\u00fcrich & Co");
  EXPECT_EQ(platform::GetWindowText(Editor()), u"Z\u00fcric");
  platform::SendMessage(Editor(), platform::WM_KEYDOWN, platform::VK_TAB, 0);
  EXPECT_EQ(Item(1, u"a"), u"Z\u00fcric");
  // b shares the record; its editor shows only and is left-aligned.
  EXPECT_EQ(instance->edit.currentRecord, shared);
  ASSERT_TRUE(platform::IsWindow(Editor()));
  EXPECT_NE(Style() & platform::ES_READONLY, 0u);
  EXPECT_EQ(Style() & platform::ES_RIGHT, 0u);
  Type(u"x");
  EXPECT_EQ(platform::GetWindowText(Editor()), u"");
  // The plain column gets an editor of its own, outside any container; back in a the ink editor types again.
  platform::SendMessage(Editor(), platform::WM_KEYDOWN, platform::VK_TAB, 0);
  EXPECT_NE(instance->edit.currentRecord, shared);
  EXPECT_EQ(platform::GetParent(Editor()), control);
  Click(50, 30);
  EXPECT_EQ(instance->edit.currentRecord, shared);
  EXPECT_EQ(Style() & platform::ES_READONLY, 0u);
  Type(u"Oslo");
  platform::SendMessage(Editor(), platform::WM_KEYDOWN, platform::VK_TAB, 0);
  EXPECT_EQ(Item(2, u"a"), u"Oslo");
  EXPECT_EQ(Item(1, u"b"), u"");
}

TEST_F(InkEdit, AStrokeKeepsTheEditOpenAndARecognitionResultComesInCutToTheLimit) {
  Open();
  Click(50, 10);
  ASSERT_TRUE(platform::IsWindow(Editor()));
  const platform::Hwnd editor = Editor();
  // Focus leaving in the middle of a stroke does not end the edit.
  Notify(kInkStrokeStarted);
  platform::SendMessage(editor, platform::WM_KILLFOCUS, 0, 0);
  EXPECT_TRUE(instance->state.Has(State::Focus));
  // A result that leaves the text as it was says nothing to the control.
  Notify(kInkRecognitionResult);
  platform::SendMessage(
      platform::GetParent(editor), platform::WM_COMMAND,
      platform::MakeWParam(static_cast<unsigned>(platform::GetDlgCtrlID(editor)), platform::EN_CHANGE),
      static_cast<platform::LParam>(editor.ToParam()));
  EXPECT_FALSE(instance->state.Has(State::EditTextModified));
  // A result that brings text: cut to the limit, and the cell takes it.
  Notify(kInkRecognitionResult);
  platform::SetWindowText(editor, u"Bergen-Nord");
  EXPECT_EQ(platform::GetWindowText(editor), u"Berge");
  EXPECT_TRUE(instance->state.Has(State::EditTextModified));
  platform::SendMessage(editor, platform::WM_KEYDOWN, platform::VK_TAB, 0);
  EXPECT_EQ(Item(1, u"a"), u"Berge");
}

}  // namespace
}  // namespace rp::testing
