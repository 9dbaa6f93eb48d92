// The retrieval arguments dialog, driven as a person drives it: through a retrieve that asks for the values
// (injected keys end the modal dialog), and shown without a loop of its own for the keys that scroll and for a
// picture of it.

#include "engine/dialogs/retrieve_args_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "platform/controls/button_control.h"
#include "platform/controls/controls.h"
#include "platform/draw/device_context.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_scroll_bars.h"
#include "recordpane/control.h"
#include "recordpane/database.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

const RPChar* C(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

void Key(unsigned vk, unsigned modifier = 0) {
  if (modifier) platform::InjectKey(modifier, true);
  platform::InjectKey(vk, true);
  platform::InjectKey(vk, false);
  if (modifier) platform::InjectKey(modifier, false);
}

class ArgumentsDialog : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A clock that stands still: a dialog left open with no input to end it fails at once instead of waiting.
    platform::SetClock(std::make_shared<platform::ManualClock>());
    platform::RegisterControlClasses();
    directory_ = runtime::TempDirectory::Create("argsdlg");
    ASSERT_TRUE(directory_);
    ::setenv(runtime::kSettingsFileVariable, (directory_->Path() + "/settings.ini").c_str(), 1);
    const std::string script = directory_->Path() + "/orders.sql";
    std::ofstream(script) << "create table orders (id integer primary key, customer varchar(20), placed date);\n"
                             "insert into orders values (1, 'Ann', '2024-01-05'), (2, 'Zoë', '2024-02-29'), "
                             "(3, 'Bo', '2024-03-01'), (4, 'Ann', '2024-03-02');\n";
    const std::u16string target(script.begin(), script.end());
    transaction_ = rpOpenTransaction(C(target), nullptr, 0);
    ASSERT_NE(transaction_, nullptr);
  }
  void TearDown() override {
    platform::SetPromptsEnabled(false);
    platform::SetMessageSink(nullptr);
    rpCloseTransaction(transaction_);
    ::unsetenv(runtime::kSettingsFileVariable);
    EngineFixture::TearDown();
    platform::SetClock(nullptr);
  }

  // An object whose retrieve takes `arguments` (the definition's "arguments=" list) in `where`.
  RPHwnd NewObject(const std::string& arguments, const std::string& where, const std::string& title = "") {
    const std::string text =
        "release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"orders.id\") "
        "column=(type=char(20) name=customer dbname=\"orders.customer\") "
        "retrieve=\"select id, customer from orders where " +
        where + " order by id\" arguments=(" + arguments +
        "))\n"
        "column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n" +
        (title.empty() ? "" : "recordpane(message.title=\"" + title + "\")\n");
    const std::u16string definition(text.begin(), text.end());
    RPObject object = rpCompile(C(definition), nullptr, 0, nullptr);
    EXPECT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 200, 100, H(parent), 7, nullptr, object);
    EXPECT_EQ(rpSetTrans(window, transaction_), 0);
    return window;
  }
  static RPInstance& InstanceOf(RPHwnd window) {
    return *ResolveInstance(reinterpret_cast<InstanceHandle>(rpGetProgram(window)));
  }
  std::u16string Ids(RPHwnd window) {
    std::u16string ids;
    for (int row = 1; row <= rpGetRowCount(rpGetProgram(window), 0); ++row) {
      RPChar buffer[16] = {0};
      rpGetItemString(window, row, 1, buffer, 16, 0, 0);
      ids += (ids.empty() ? u"" : u",") + std::u16string(reinterpret_cast<const char16_t*>(buffer));
    }
    return ids;
  }
  // A dialog of the object's arguments without a loop of its own: the test pumps its messages.
  Hwnd OpenModeless(RPInstance& instance) {
    block_ = rpArgsDialogBlock(instance);
    return platform::CreateDialogIndirectParam(rpArgsDialogTemplate(), parent, &rpSelectArgDlgProc,
                                               reinterpret_cast<platform::LParam>(&block_));
  }
  static void Pump(Hwnd dialog) {
    platform::Msg msg;
    while (platform::PeekMessage(msg, Hwnd(), 0, 0, platform::PM_REMOVE)) {
      if (!platform::IsDialogMessage(dialog, msg)) {
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
      }
    }
  }
  static void Snapshot(Hwnd dialog, const std::string& name) {
    platform::ShowWindow(dialog, platform::SW_SHOW);
    Pump(dialog);
    platform::UpdateWindow(dialog);
    const char* folder = std::getenv("RP_SNAPSHOT_DIR");
    if (folder == nullptr || *folder == 0) folder = std::getenv("TEST_TMPDIR");
    platform::DeviceContext* buffer = platform::BackBuffer(dialog);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->WritePng(std::string(folder != nullptr ? folder : "/tmp") + "/" + name + ".png"));
  }
  static std::u16string Text(Hwnd dialog, int id) { return platform::GetWindowText(platform::GetDlgItem(dialog, id)); }

  std::optional<runtime::TempDirectory> directory_;
  RPDbTransaction transaction_ = nullptr;
  std::vector<std::u16string> boxes_;
  RPArgsDlgBlock block_;
};

TEST_F(ArgumentsDialog, TypedArgumentsRetrieveAndCancelGivesUp) {
  const RPHwnd window = NewObject("(\"low\", number), (\"name\", string)", "id >= :low and customer <> :name");
  // With prompts off nothing opens and the retrieve fails.
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), -1);

  platform::SetPromptsEnabled(true);
  platform::InjectText(u"2");  // the first value edit has the focus
  Key(platform::VK_TAB);
  platform::InjectText(u"Zoë");
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(Ids(window), u"3,4");

  // A number that is no number keeps the dialog on it, once its box is closed; the text is selected, so typing
  // replaces it.
  platform::InjectText(u"1x");
  Key(platform::VK_TAB);
  platform::InjectText(u"Bo");
  Key(platform::VK_RETURN);
  Key(platform::VK_RETURN);
  platform::InjectText(u"1");
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 3);
  EXPECT_EQ(Ids(window), u"1,2,4");

  // Cancel and "Cancel All" both give the retrieve up; the rows stay.
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), -1);
  Key('A', platform::VK_MENU);  // no mnemonic: nothing happens
  Key(platform::VK_TAB);        // to the "Null" box of row 1 ...
  Key(platform::VK_ESCAPE);     // the edit procedure does not have the focus: the dialog cancels
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), -1);
  EXPECT_EQ(Ids(window), u"1,2,4");
}

TEST_F(ArgumentsDialog, NullBoxesAndListArguments) {
  const RPHwnd window =
      NewObject("(\"ids\", numberlist), (\"name\", string)", "id in (:ids) and (customer = :name or :name is null)");
  platform::SetPromptsEnabled(true);
  // A list argument needs a value: OK names it and stays (Enter then closes the message box).
  Key(platform::VK_RETURN);
  Key(platform::VK_RETURN);
  platform::InjectText(u"1, 2 4");
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 3);
  EXPECT_EQ(Ids(window), u"1,2,4");

  // Checking "Null" empties the edit and gives a null value; typing clears it again.
  const Hwnd dialog = OpenModeless(InstanceOf(window));
  ASSERT_TRUE(platform::IsWindow(dialog));
  // OK without a value for the list argument names it, with prompts off through the message sink, and stays.
  platform::SetPromptsEnabled(false);
  platform::SetMessageSink([this](const platform::MessageBoxRequest& box) {
    boxes_.emplace_back(box.text);
    return platform::IDOK;
  });
  platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK);
  EXPECT_EQ(boxes_, std::vector<std::u16string>{u"Please supply argument 'ids' with a value."});
  EXPECT_TRUE(platform::IsWindowVisible(dialog) || platform::IsWindow(dialog));
  EXPECT_EQ(platform::GetFocus(), platform::GetDlgItem(dialog, kArgsValueId));
  const Hwnd name = platform::GetDlgItem(dialog, kArgsValueId + kArgsRowStep);
  const Hwnd null = platform::GetDlgItem(dialog, kArgsNullId + kArgsRowStep);
  platform::SetWindowText(name, u"Ann");
  EXPECT_EQ(block_.arguments[1].text, u"Ann");
  EXPECT_EQ(platform::SendMessage(null, platform::BM_GETCHECK), platform::BST_UNCHECKED);
  platform::SendMessage(null, platform::BM_CLICK);
  EXPECT_EQ(platform::SendMessage(null, platform::BM_GETCHECK), platform::BST_CHECKED);
  EXPECT_EQ(platform::GetWindowText(name), u"");
  EXPECT_EQ(block_.arguments[1].text, std::nullopt);
  platform::SetWindowText(name, u"Bo");
  EXPECT_EQ(platform::SendMessage(null, platform::BM_GETCHECK), platform::BST_UNCHECKED);
  EXPECT_EQ(block_.arguments[1].text, u"Bo");
  platform::DestroyWindow(dialog);
}

TEST_F(ArgumentsDialog, AValueThatDoesNotReadAsItsTypeIsNamedByPosition) {
  const RPHwnd window = NewObject("(\"name\", string), (\"low\", number), (\"day\", date)",
                                  "customer <> :name and id >= :low and placed >= :day");
  const Hwnd dialog = OpenModeless(InstanceOf(window));
  ASSERT_TRUE(platform::IsWindow(dialog));
  platform::SetMessageSink([this](const platform::MessageBoxRequest& box) {
    boxes_.emplace_back(box.text);
    return platform::IDOK;
  });
  const auto value = [&](int row) { return platform::GetDlgItem(dialog, kArgsValueId + row * kArgsRowStep); };
  platform::SetWindowText(value(0), u"Bo");
  platform::SetWindowText(value(1), u"2");
  platform::SetWindowText(value(2), u"2024-02-30");
  platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK);
  platform::SetWindowText(value(1), u"two");
  platform::SetWindowText(value(2), u"2024-02-29");
  platform::SendDlgItemMessage(dialog, platform::IDOK, platform::BM_CLICK);
  EXPECT_EQ(boxes_, (std::vector<std::u16string>{u"Retrieve argument 3 does not match expected type.",
                                                 u"Retrieve argument 2 does not match expected type."}));
  ASSERT_TRUE(platform::IsWindow(dialog));
  EXPECT_EQ(platform::GetFocus(), value(1));
  platform::DestroyWindow(dialog);
}

TEST_F(ArgumentsDialog, SixArgumentsScrollFourAtATime) {
  const RPHwnd window = NewObject(
      "(\"a1\", number), (\"a2\", string), (\"a3\", date), (\"a4\", time), (\"a5\", decimal), (\"a6\", datetimelist)",
      ":a1 = 1 or :a2 = 'x' or :a3 is null or :a4 is null or :a5 = 1 or 1 in (:a6)");
  const Hwnd dialog = OpenModeless(InstanceOf(window));
  ASSERT_TRUE(platform::IsWindow(dialog));
  platform::ShowWindow(dialog, platform::SW_SHOW);
  Pump(dialog);
  const Hwnd bar = platform::GetDlgItem(dialog, kArgsScrollBarId);
  platform::ScrollInfo info;
  info.mask = platform::SIF_ALL;
  ASSERT_TRUE(platform::GetScrollInfo(bar, platform::SB_CTL, info));
  EXPECT_EQ(info.min, 0);
  EXPECT_EQ(info.max, 2);
  EXPECT_TRUE(platform::IsWindowVisible(bar));
  EXPECT_EQ(Text(dialog, kArgsTypeId), u"Number");
  EXPECT_EQ(Text(dialog, kArgsTypeId + 2 * kArgsRowStep), u"Date");

  struct Step {
    const char* name;
    unsigned key, modifier;
    std::u16string firstPosition;  // the position shown in row 0
    int focusRow;
  };
  const Step steps[] = {
      {"Ctrl+End", platform::VK_END, platform::VK_CONTROL, u"3", 3},
      {"Up inside the rows", platform::VK_UP, 0, u"3", 2},
      {"Ctrl+Home", platform::VK_HOME, platform::VK_CONTROL, u"1", 0},
      {"Up at the top", platform::VK_UP, 0, u"1", 0},
      {"Page Down", platform::VK_NEXT, 0, u"3", 0},
      {"Shift+Tab from the first row scrolls", platform::VK_TAB, platform::VK_SHIFT, u"2", 0},
      {"Down", platform::VK_DOWN, 0, u"2", 1},
  };
  for (const Step& step : steps) {
    Key(step.key, step.modifier);
    Pump(dialog);
    EXPECT_EQ(Text(dialog, kArgsPositionId), step.firstPosition) << step.name;
    EXPECT_EQ(platform::GetFocus(), platform::GetDlgItem(dialog, kArgsValueId + kArgsRowStep * step.focusRow))
        << step.name;
  }
  EXPECT_EQ(Text(dialog, kArgsNameId + 3 * kArgsRowStep), u"a5");
  // Tab from the last row scrolls while arguments follow, then goes to OK.
  platform::SetFocus(platform::GetDlgItem(dialog, kArgsValueId + 3 * kArgsRowStep));
  Key(platform::VK_TAB);
  Pump(dialog);
  EXPECT_EQ(Text(dialog, kArgsPositionId), u"3");
  EXPECT_EQ(Text(dialog, kArgsTypeId + 3 * kArgsRowStep), u"Datetime Array");
  Key(platform::VK_TAB);
  Pump(dialog);
  EXPECT_EQ(platform::GetFocus(), platform::GetDlgItem(dialog, platform::IDOK));
  // The row with the focus shows the marker; outside the preview window there is no Remember box.
  EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, kArgsRememberId)));
  EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, kArgsHelpId)));
  platform::SetFocus(platform::GetDlgItem(dialog, kArgsValueId + kArgsRowStep));
  Snapshot(dialog, "retrieve-arguments-six");
  platform::DestroyWindow(dialog);
}

TEST_F(ArgumentsDialog, ThePreviewWindowRemembersTheValuesTyped) {
  const RPHwnd window =
      NewObject("(\"low\", number), (\"name\", string)", "id >= :low and customer <> :name", "Preview - Orders");
  platform::SetPromptsEnabled(true);
  platform::InjectText(u"3");
  Key(platform::VK_TAB);
  platform::InjectText(u" Ann ");
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);  // the blanks belong to the name
  EXPECT_EQ(runtime::shReadPrivateProfileString(kRememberedArgumentsFile, u"RetrieveArg\\Preview - Orders", u"1", u""),
            u" Ann ");

  // The next time the values are there: OK alone retrieves with them.
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(Ids(window), u"3,4");

  const Hwnd dialog = OpenModeless(InstanceOf(window));
  EXPECT_EQ(Text(dialog, kArgsValueId), u"3");
  EXPECT_EQ(platform::SendDlgItemMessage(dialog, kArgsRememberId, platform::BM_GETCHECK), platform::BST_CHECKED);
  Snapshot(dialog, "retrieve-arguments-preview");
  platform::DestroyWindow(dialog);

  // Unchecked, OK forgets them.
  Key('R', platform::VK_MENU);
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(window, nullptr, 0), 2);
  EXPECT_EQ(
      runtime::shReadPrivateProfileString(kRememberedArgumentsFile, u"RetrieveArg\\Preview - Orders", u"0", u"(gone)"),
      u"(gone)");

  // The untitled preview's box is checked but cannot be changed: its values are kept.
  const RPHwnd untitled = NewObject("(\"low\", number)", "id >= :low", "Preview - (untitled)");
  const Hwnd shown = OpenModeless(InstanceOf(untitled));
  platform::ShowWindow(shown, platform::SW_SHOW);
  EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(shown, kArgsRememberId)));
  EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(shown, kArgsRememberId)));
  platform::DestroyWindow(shown);
  platform::InjectText(u"4");
  Key(platform::VK_RETURN);
  EXPECT_EQ(rpRetrieve(untitled, nullptr, 0), 1);
  EXPECT_EQ(
      runtime::shReadPrivateProfileString(kRememberedArgumentsFile, u"RetrieveArg\\Preview - (untitled)", u"0", u""),
      u"4");
}

}  // namespace
}  // namespace rp::testing
