// The save-rows-as dialog, asked for by RPM_SAVEAS without a file name and driven by injected keys while it runs:
// the file, the type and the encoding chosen in it are what the rows are saved with.

#include "engine/dialogs/save_as_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Ahead of the engine's internal headers: the fixture's handles are the public interface's RPObject, which an
// internal class of that name would hide.
#include "engine/dialogs/modal_input_fixture.h"

#include "engine/control/button_actions.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/stored_rows.h"
#include "engine/files/render/save_as.h"
#include "engine/gobs/object_record.h"
#include "platform/controls/combo_box_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/file_dialog.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"
#include "recordpane/help.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::Hwnd;

constexpr std::string_view kDefinition = R"(release 11.5;
header(height=20)
detail(height=20)
table(column=(type=long name=id dbname="t.id") column=(type=char(30) name=name dbname="t.name"))
text(name=name_t band=header x="40" y="2" width="200" height="16" text="Name")
column(band=detail id=1 x="0" y="2" height="16" width="40" name=id)
column(band=detail id=2 x="40" y="2" height="16" width="200" name=name)
data(1, "Crème brûlée", 2, "Smørrebrød")
)";

class SaveAsDialog : public ModalInputFixture {
 protected:
  void SetUp() override {
    ModalInputFixture::SetUp();
    if (HasFatalFailure()) return;
    directory_ = runtime::TempDirectory::Create("saveasdialog");
    ASSERT_TRUE(directory_);
    std::u16string error;
    std::unique_ptr<RPInstance> compiled = rpCompile(runtime::Utf8ToUtf16(kDefinition), &error);
    ASSERT_TRUE(compiled) << A(error);
    ASSERT_EQ(rpBringUpRows(*compiled), 2);
    instance_ = compiled.get();
    handles.push_back(AdoptInstance(std::move(compiled)));
    platform::ShowWindow(parent, platform::SW_SHOW);
    control_ = NewControl(*instance_, platform::WS_CHILD | platform::WS_VISIBLE);
    ASSERT_TRUE(control_);
  }

  std::u16string Path(std::string_view name) const {
    return runtime::Utf8ToUtf16(directory_->Path() + "/" + std::string(name));
  }

  static void ClickAt(platform::Point screen) {
    platform::InjectMouseMove(screen);
    platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
    platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
  }
  // The file dialog and the encoding combo of its hook's part, while it runs.
  static Hwnd FileDialog() { return platform::GetActiveWindow(); }
  static Hwnd EncodingCombo() {
    for (Hwnd child = platform::GetWindow(FileDialog(), platform::GW_CHILD); child;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
      if (const Hwnd combo = platform::GetDlgItem(child, kSaveAsEncodingComboId)) return combo;
    }
    return {};
  }
  // The encoding offered: the selected item's text, or "disabled" with no items.
  static std::u16string Offered() {
    const Hwnd combo = EncodingCombo();
    if (!combo) return u"no combo";
    if (!platform::IsWindowEnabled(combo)) {
      return platform::SendMessage(combo, platform::CB_GETCOUNT) == 0 ? u"disabled" : u"disabled with items";
    }
    const auto selected = static_cast<int>(platform::SendMessage(combo, platform::CB_GETCURSEL));
    return platform::ComboBoxText(combo, selected);
  }
  static std::u16string TypeShown() {
    const Hwnd types = platform::GetDlgItem(FileDialog(), platform::kFileTypeId);
    return platform::ComboBoxText(types, static_cast<int>(platform::SendMessage(types, platform::CB_GETCURSEL)));
  }

  // RPM_SAVEAS with a block of an empty name (a choice only with `onlyAsk`).
  std::int32_t SaveAs(RPSaveAsBlock& block, std::int32_t type, std::int32_t encoding, bool onlyAsk) {
    block = {};
    block.type = type;
    block.encoding = encoding | (onlyAsk ? RP_SAVEAS_ONLY_ASK : 0);
    return static_cast<std::int32_t>(
        platform::SendMessage(control_, RPM_SAVEAS, 0, reinterpret_cast<platform::LParam>(&block)));
  }
  static std::u16string NameOf(const RPSaveAsBlock& block) {
    return std::u16string(reinterpret_cast<const char16_t*>(block.fileName));
  }

  std::optional<runtime::TempDirectory> directory_;
  RPInstance* instance_ = nullptr;
  Hwnd control_;
};

TEST_F(SaveAsDialog, TheChosenFileTypeAndEncodingAreSavedWith) {
  const std::u16string file = Path("Nachspeisen");  // the type's extension is added
  std::u16string opened, offered;
  Then([&] {
    opened = TypeShown();
    offered = Offered();
    platform::InjectText(file);  // over the proposed name, selected
    Press(platform::VK_TAB);     // to the type box
    Press(platform::VK_HOME);    // CSV
    Press(platform::VK_DOWN);    // CSV with headers
    Press(platform::VK_TAB, 3);  // past Save and Cancel to the encoding
    Press(platform::VK_HOME);
    Press(platform::VK_DOWN, 2);  // Unicode BE
    Then([] {
      Snapshot(FileDialog(), "save_rows_as_dialog");
      Press(platform::VK_RETURN);  // Save
    });
  });
  RPSaveAsBlock block;
  EXPECT_EQ(SaveAs(block, 0, 4, false), 2) << "both rows saved";
  EXPECT_EQ(opened, u"Text with headers") << "a request without a type starts on text with headers";
  EXPECT_EQ(offered, u"UTF8") << "the request's encoding is selected";
  const std::optional<std::string> saved = runtime::ReadWholeFile(runtime::Utf16ToUtf8(file + u".csv"));
  ASSERT_TRUE(saved) << "no file with the CSV ending";
  const std::u16string text = u"id,name\r\n1,Crème brûlée\r\n2,Smørrebrød\r\n";
  std::string bigEndian = "\xFE\xFF";
  for (char16_t c : text) {
    bigEndian += static_cast<char>(c >> 8);
    bigEndian += static_cast<char>(c & 0xFF);
  }
  EXPECT_EQ(*saved, bigEndian);
}

TEST_F(SaveAsDialog, TheEncodingIsOfferedOnlyForTheTextTypes) {
  // Excel8 with headers opens on its entry; the entry above is Excel8 without headers.
  std::u16string opened, offered;
  Then([&] {
    opened = TypeShown();
    offered = Offered();
    platform::InjectText(Path("Jahr"));
    Press(platform::VK_TAB);
    Press(platform::VK_UP);
    Press(platform::VK_RETURN);
  });
  RPSaveAsBlock block;
  ASSERT_EQ(SaveAs(block, -20, 8, true), 1);
  EXPECT_EQ(opened, u"Excel8 (97 / 2000 / XP / 2003) with headers");
  EXPECT_EQ(offered, u"disabled");
  EXPECT_EQ(block.type, 20) << "Excel8 without a header row";
  EXPECT_EQ(block.encoding, 8) << "a type without an encoding keeps the request's";
  EXPECT_EQ(NameOf(block), Path("Jahr.xls"));

  // PDF disables the combo; back on Text it offers the encodings again, the request's selected.
  std::u16string onPdf, onText;
  Then([&] {
    platform::InjectText(Path("Liste"));
    Press(platform::VK_TAB);
    Press(platform::VK_HOME);
    Press(platform::VK_DOWN, 13);  // PDF
    Then([&] {
      onPdf = Offered();
      Press(platform::VK_DOWN, 5);  // Text
      Then([&] {
        onText = Offered();
        Press(platform::VK_TAB, 3);
        Press(platform::VK_END);  // UTF8
        Press(platform::VK_RETURN);
      });
    });
  });
  ASSERT_EQ(SaveAs(block, 3, 9, true), 1);
  EXPECT_EQ(onPdf, u"disabled");
  EXPECT_EQ(onText, u"Unicode BE");
  EXPECT_EQ(block.type, 2) << "text without a header row";
  EXPECT_EQ(block.encoding, 4);
  EXPECT_FALSE(runtime::ReadWholeFile(runtime::Utf16ToUtf8(NameOf(block)))) << "a choice only writes nothing";
}

TEST_F(SaveAsDialog, TheShortListAndACancelledDialog) {
  std::u16string opened;
  Then([&] {
    opened = TypeShown();
    platform::InjectText(Path("Liste"));
    Press(platform::VK_TAB);
    Press(platform::VK_END);  // XML, the short list's last entry
    Press(platform::VK_RETURN);
  });
  RPSaveAsBlock block;
  ASSERT_EQ(SaveAs(block, 999, 8, true), 1);
  EXPECT_EQ(opened, u"Text with headers");
  EXPECT_EQ(block.type, 17);
  EXPECT_EQ(NameOf(block), Path("Liste.xml")) << "the type's extension is added";

  Then([] { Press(platform::VK_ESCAPE); });
  EXPECT_EQ(SaveAs(block, 3, 8, false), -2) << "cancelled: no file chosen";
  platform::SetPromptsEnabled(false);
  EXPECT_EQ(SaveAs(block, 3, 8, false), -2) << "nothing can be asked while prompts are off";
}

TEST_F(SaveAsDialog, AProposedNameOpensItsFolderAndTheMousePicksAnEncoding) {
  const std::u16string proposed = Path("Vorschläge.csv");
  std::u16string folder, name;
  Then([&] {
    folder = platform::GetWindowText(platform::GetDlgItem(FileDialog(), platform::kFileFolderPathId));
    name = platform::GetWindowText(platform::GetDlgItem(FileDialog(), platform::kFileNameId));
    // The mouse drops the encoding list down and picks its last line, UTF8.
    const platform::Rect field = platform::GetWindowRect(EncodingCombo());
    ClickAt({field.left + 8, field.top + field.Height() / 2});
    Then([this, field] {
      const auto line = static_cast<int>(platform::SendMessage(EncodingCombo(), platform::CB_GETITEMHEIGHT));
      ClickAt({field.left + 8, field.bottom + 1 + 3 * line + line / 2});
      Then([] { Press(platform::VK_RETURN); });
    });
  });
  RPSaveAsChoice choice;
  choice.fileName = proposed;
  choice.type = 10;  // SQL
  choice.encoding = 2;
  ASSERT_TRUE(instance_->presentation->SaveAsDialog(choice));
  EXPECT_EQ(folder, runtime::Utf8ToUtf16(directory_->Path())) << "the folder of the proposed name";
  EXPECT_EQ(name, proposed);
  EXPECT_EQ(choice.fileName, proposed);
  EXPECT_EQ(choice.type, 10);
  EXPECT_EQ(choice.encoding, 4) << "UTF8, picked from the list";
}

// The SaveRowsAs button asks for the file, then saves; a save that fails says which file it was and why, in its box.
TEST_F(SaveAsDialog, AFailedSaveRowsAsNamesItsFileAndItsCause) {
  std::u16string said;
  platform::SetMessageSink([&said](const platform::MessageBoxRequest& box) {
    said = std::u16string(box.text);
    return platform::IDOK;
  });
  const std::u16string file = u"/proc/recordpane-rows";  // no file can be made there
  Then([&] {
    platform::InjectText(file);
    // The box after the save is taken by the sink.
    Then([] {
      platform::SetPromptsEnabled(false);
      Press(platform::VK_RETURN);
    });
  });
  RPObjectRecord button;
  button.kind = ObjectKind::Button;
  button.name = u"b_save";
  EXPECT_EQ(instance_->control->PerformButtonAction(button, static_cast<std::int32_t>(ButtonAction::SaveRowsAs), 0,
                                                    false, true),
            -1);
  platform::SetMessageSink(nullptr);
  EXPECT_TRUE(said.starts_with(u"Save Rows As failed.\n\n/proc/recordpane-rows.txt\n")) << A(said);
  EXPECT_GT(said.size(), std::u16string(u"Save Rows As failed.\n\n/proc/recordpane-rows.txt\n").size() + 5)
      << "the system's reason follows: " << A(said);
}

struct HelpAsked {
  std::u16string file;
  std::int32_t kind = -1;
  std::u16string keyword;
};
HelpAsked g_help;

std::int32_t RecordHelp(RPHwnd, const RPChar* file, std::int32_t kind, std::int32_t, const RPChar* keyword) {
  g_help = {reinterpret_cast<const char16_t*>(file), kind, reinterpret_cast<const char16_t*>(keyword)};
  return 1;
}

TEST_F(SaveAsDialog, HelpAsksTheHostsViewerForTheSaveTopic) {
  // Without a help file the dialog has no Help button: Alt+H does nothing there.
  g_help = {};
  const RPHelpViewerFunc previous = rpSetHelpViewer(&RecordHelp);
  Then([] {
    platform::InjectKey(platform::VK_MENU, true);
    Press('H');
    platform::InjectKey(platform::VK_MENU, false);
    Press(platform::VK_ESCAPE);
  });
  RPSaveAsBlock block;
  EXPECT_EQ(SaveAs(block, 3, 8, true), -2);
  EXPECT_EQ(g_help.kind, -1) << "help without a help file";

  const auto* settings =
      u"recordpane.help.file='Lager.chm' recordpane.help.command=2 "
      u"recordpane.help.typeid.saveas='Zeilen speichern'";
  RPChar* failed = ::rpModify(static_cast<RPHwnd>(control_.ToParam()), reinterpret_cast<const RPChar*>(settings));
  EXPECT_EQ(failed, nullptr);
  Then([] {
    platform::InjectKey(platform::VK_MENU, true);
    Press('H');
    platform::InjectKey(platform::VK_MENU, false);
    Press(platform::VK_ESCAPE);
  });
  EXPECT_EQ(SaveAs(block, 3, 8, true), -2);
  rpSetHelpViewer(previous);
  EXPECT_EQ(g_help.file, u"Lager.chm");
  EXPECT_EQ(g_help.kind, RP_HELP_KEYWORD);
  EXPECT_EQ(g_help.keyword, u"Zeilen speichern");
}

}  // namespace
}  // namespace rp::testing
