// The automation hook, as a test tool drives it: settings written into "tnqarpi.ini" beside the settings file,
// RPM_QAHOOK sent to the control, the answer read from the output file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/api/engine_fixture.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"

namespace rp::testing {
namespace {

class QAHook : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    directory_ = runtime::TempDirectory::Create("qahook");
    ASSERT_TRUE(directory_);
    ::setenv(runtime::kSettingsFileVariable, Path("settings.ini").c_str(), 1);
    const std::u16string definition =
        u"release 11.5;\ndetail(height=80)\ntable(column=(type=long name=id dbname=\"t.id\") "
        u"column=(type=char(20) name=name dbname=\"t.name\"))\n"
        u"column(band=detail id=1 x=\"0\" y=\"4\" height=\"64\" width=\"100\" name=id)\n"
        u"column(band=detail id=2 x=\"100\" y=\"4\" height=\"64\" width=\"200\" name=name)\n"
        u"data(1, \"Ann\", 2, \"Zoë Ünal\")\n";
    RPObject object = rpCompile(reinterpret_cast<const RPChar*>(definition.c_str()), nullptr, 0, nullptr);
    ASSERT_NE(object, nullptr);
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    window_ = rpCreateWindow(nullptr, nullptr, 0x40000000u, 0, 0, 200, 100, H(parent), 7, nullptr, object);
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override {
    ::unsetenv(runtime::kSettingsFileVariable);
    EngineFixture::TearDown();
  }
  std::string Path(const std::string& name) const { return directory_->Path() + "/" + name; }
  void Settings(const std::string& text) const { std::ofstream(Path("tnqarpi.ini")) << text; }
  std::string OutputSection() const { return "[Output]\nFilename=" + Path("out.txt") + "\n"; }
  RPLResult Hook(int action) const { return rpwSendMessage(window_, RPM_QAHOOK, action, 0); }
  // The output file's text behind its byte-order mark; nothing when there is no file or no mark.
  std::optional<std::u16string> Output() const {
    const std::optional<std::string> bytes = runtime::ReadWholeFile(Path("out.txt"));
    if (!bytes || bytes->size() < 2 || bytes->substr(0, 2) != "\xFF\xFE" || bytes->size() % 2 != 0) {
      return std::nullopt;
    }
    std::u16string text;
    for (std::size_t i = 2; i < bytes->size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>((*bytes)[i]) |
                                           static_cast<unsigned char>((*bytes)[i + 1]) << 8));
    }
    return text;
  }

  std::optional<runtime::TempDirectory> directory_;
  RPHwnd window_ = 0;
};

TEST_F(QAHook, ActionsAnswerThroughTheOutputFile) {
  struct Case {
    const char* name;
    std::string settings;  // besides the output section
    int action;
    RPLResult result;
    std::optional<std::u16string> output;  // nothing: no output file
  };
  const Case cases[] = {
      {"describe", "[Describe]\nCommand=name.dbname id.type\n", 1, 0, u"t.name\ncolumn"},
      {"describe with an empty answer", "[Describe]\nCommand=nosuch.x\n", 1, 0, u"!"},
      {"describe without a command", "", 1, -5, std::nullopt},
      {"item, not ASCII", "[Item]\nRow=2\nColumn=2\n", 2, 0, u"Zoë Ünal"},
      {"item row 0", "[Item]\nRow=0\nColumn=2\n", 2, -5, std::nullopt},
      {"item beyond the rows", "[Item]\nRow=9\nColumn=1\n", 2, -1, std::nullopt},
      {"item of a bad column", "[Item]\nRow=1\nColumn=9\n", 2, -2, std::nullopt},
      {"save without a name", "[Save]\nType=1\n", 3, -1, std::nullopt},
      {"action 0", "", 0, 0, u""},
      {"action 4", "", 4, 0, u""},
  };
  for (const Case& c : cases) {
    std::remove(Path("out.txt").c_str());
    Settings(c.settings + OutputSection());
    EXPECT_EQ(Hook(c.action), c.result) << c.name;
    EXPECT_EQ(Output(), c.output) << c.name;
  }
  // Without an output name nothing is written; an output that cannot be made fails.
  Settings("[Describe]\nCommand=id.type\n");
  EXPECT_EQ(Hook(1), -1);
  Settings("[Describe]\nCommand=id.type\n[Output]\nFilename=" + Path("missing/out.txt") + "\n");
  EXPECT_EQ(Hook(1), -1);
}

TEST_F(QAHook, SaveWritesUnicodeTextWithHeadingsAndTheSettingsAreReadAfresh) {
  Settings("[Save]\nFilename=" + Path("rows.txt") + "\nType=1\nHeadings=1\n" + OutputSection());
  EXPECT_EQ(Hook(3), 0);
  EXPECT_EQ(Output(), u"");  // only the byte-order mark
  const std::optional<std::string> rows = runtime::ReadWholeFile(Path("rows.txt"));
  ASSERT_TRUE(rows);
  // Type 1 + 1 = 2 (text), negated for the header row, in Unicode little-endian.
  EXPECT_EQ(runtime::DecodeTextFile(*rows, runtime::TextEncoding::Utf16LE), u"id\tname\r\n1\tAnn\r\n2\tZoë Ünal\r\n");

  // The next message reads the file as it is then.
  Settings("[Item]\nRow=1\nColumn=2\n" + OutputSection());
  EXPECT_EQ(Hook(2), 0);
  EXPECT_EQ(Output(), u"Ann");
  // A save name that does not fit the save request is refused.
  Settings("[Save]\nFilename=" + Path(std::string(260, 'x')) + "\n" + OutputSection());
  EXPECT_EQ(Hook(3), -1);
}

}  // namespace
}  // namespace rp::testing
