// The import file dialog: the request it makes, and an import without a request that asks through it.

#include "engine/dialogs/import_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/api/engine_fixture.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "platform/controls/controls.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "recordpane/control.h"
#include "recordpane/dialogs.h"
#include "recordpane/help.h"
#include "recordpane/import.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"

namespace rp::testing {
namespace {

class ImportDialog : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::SetClock(std::make_shared<platform::ManualClock>());
    platform::RegisterControlClasses();
    directory_ = runtime::TempDirectory::Create("impdlg");
    ASSERT_TRUE(directory_);
    std::ofstream(directory_->Path() + "/People.CSV") << "1,Ann\n2,Zoë Ünal\n";
    const std::u16string definition =
        u"release 11.5;\ntable(column=(type=long name=id dbname=\"t.id\") column=(type=char(20) name=name "
        u"dbname=\"t.name\"))\n";
    ::RPObject object = ::rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), nullptr, 0, nullptr);
    ASSERT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window_ = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 200, 100, H(parent), 7, nullptr, object);
  }
  void TearDown() override {
    platform::SetPromptsEnabled(false);
    EngineFixture::TearDown();
    platform::SetClock(nullptr);
  }
  RPInstance& Instance() const { return *ResolveInstance(reinterpret_cast<InstanceHandle>(rpGetProgram(window_))); }
  // Types the file's path into the name box, which has the focus, and presses Enter.
  void Choose(const std::string& name) const {
    platform::InjectText(runtime::Utf8ToUtf16(directory_->Path() + "/" + name));
    platform::InjectKey(platform::VK_RETURN, true);
    platform::InjectKey(platform::VK_RETURN, false);
  }

  std::optional<runtime::TempDirectory> directory_;
  RPHwnd window_ = 0;
};

TEST_F(ImportDialog, TheRequestOffersTheImportTypes) {
  platform::FileDialogRequest request = rpImportDialogRequest(Instance());
  ASSERT_EQ(request.filters.size(), 4u);
  EXPECT_EQ(request.filters[1].name, u"CSV(.csv)");
  EXPECT_EQ(request.filters[3].pattern, u"*.xml");
  EXPECT_EQ(request.title, u"Select Import File");
  EXPECT_EQ(request.flags, 0x1420u);  // no Help without a help file
  EXPECT_EQ(request.defaultExtension, u"*.txt");
  Instance().helpFile = u"orders.hlp";
  EXPECT_EQ(rpImportDialogRequest(Instance()).flags, 0x1430u);
}

TEST_F(ImportDialog, AnImportWithoutARequestAsksForTheFile) {
  // Prompts off: the dialog cannot run and nothing is imported.
  EXPECT_EQ(rpwSendMessage(window_, RPM_IMPORTFILE, 0, 0), 0);
  platform::SetPromptsEnabled(true);
  Choose("People.CSV");  // the kind comes from the extension, in any case
  EXPECT_EQ(rpwSendMessage(window_, RPM_IMPORTFILE, 0, 0), 2);
  RPChar buffer[32] = {0};
  ASSERT_EQ(rpGetItemString(window_, 2, 2, buffer, 32, 0, 0), 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"Zoë Ünal");

  // A file that does not exist keeps the dialog open (Escape closes the message that says so); Escape then cancels.
  Choose("missing.csv");
  for (int i = 0; i < 2; ++i) {
    platform::InjectKey(platform::VK_ESCAPE, true);
    platform::InjectKey(platform::VK_ESCAPE, false);
  }
  EXPECT_EQ(rpwSendMessage(window_, RPM_IMPORTFILE, 0, 0), 0);

  // An ask-only request receives the answer without importing.
  Choose("People.CSV");
  RPImportRequest ask{};
  ask.type = 0x8000;
  EXPECT_EQ(rpwSendMessage(window_, RPM_IMPORTFILE, 0, reinterpret_cast<RPLParam>(&ask)), 1);
  EXPECT_EQ(ask.type, RP_IMPORT_BY_EXTENSION);
  EXPECT_EQ(ask.startRow, 1);
  EXPECT_EQ(ask.destinationColumn, 1);
  ASSERT_NE(ask.source, nullptr);
  EXPECT_EQ(runtime::Utf16ToUtf8(reinterpret_cast<const char16_t*>(ask.source)), directory_->Path() + "/People.CSV");
  EXPECT_EQ(rpGetRowCount(rpGetProgram(window_), 0), 2);
}

std::u16string g_helpKeyword;
std::int32_t RecordHelp(RPHwnd, const RPChar*, std::int32_t, std::int32_t, const RPChar* keyword) {
  g_helpKeyword = reinterpret_cast<const char16_t*>(keyword);
  return 1;
}

// Help in the open-file dialog shows the import's help topic; without a help file there is no Help button.
TEST_F(ImportDialog, HelpShowsTheImportTopic) {
  const RPHelpViewerFunc previous = rpSetHelpViewer(&RecordHelp);
  platform::SetPromptsEnabled(true);
  const auto helpThenCancel = [] {
    platform::InjectKey(platform::VK_MENU, true);
    platform::InjectKey('H', true);
    platform::InjectKey('H', false);
    platform::InjectKey(platform::VK_MENU, false);
    platform::InjectKey(platform::VK_ESCAPE, true);
    platform::InjectKey(platform::VK_ESCAPE, false);
  };
  helpThenCancel();
  EXPECT_EQ(rpwSendMessage(window_, RPM_IMPORTFILE, 0, 0), 0);
  EXPECT_EQ(g_helpKeyword, u"");

  const std::u16string settings =
      u"recordpane.help.file='Lager.chm' recordpane.help.command=2 recordpane.help.typeid.importfile='Einlesen'";
  EXPECT_EQ(::rpModify(window_, reinterpret_cast<const RPChar*>(settings.c_str())), nullptr);
  helpThenCancel();
  EXPECT_EQ(rpwSendMessage(window_, RPM_IMPORTFILE, 0, 0), 0);
  rpSetHelpViewer(previous);
  EXPECT_EQ(g_helpKeyword, u"Einlesen");
}

TEST(DialogExports, TheControlStyleDoorsAndThePrintFileHookDoNothing) {
  EXPECT_EQ(rpControlInfo(), 0);
  EXPECT_EQ(rpControlStyle(1, 2, 3, 4), 0);
  EXPECT_EQ(rpControlFlags(1, 2, 3), 0);
  EXPECT_EQ(rpControlStyleDlgProc(0, 0x0110, 0, 0), 1);
  EXPECT_EQ(RP_Print_Filename_Proc(0, 0x0111, 1, 0), 0);
}

}  // namespace
}  // namespace rp::testing
