// The "recordpane(" clause read and written back through the doors a host uses: compile, a control window and
// describe of the definition.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/engine_fixture.h"
#include "platform/window/message_box.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"

namespace rp::testing {
namespace {

std::u16string U16(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}
const RPChar* R(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
std::string Ascii(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}

class RecordpaneClause : public EngineFixture {
 protected:
  // The definition as the control writes it back; empty when it does not compile.
  std::string WrittenBack(std::string_view definition) {
    const std::u16string text = U16(definition);
    RPChar error[256] = {0};
    ::RPObject object = rpCompile(R(text), error, 256, nullptr);
    if (object == nullptr) {
      ADD_FAILURE() << definition;
      return {};
    }
    handles.push_back(reinterpret_cast<InstanceHandle>(object));
    const RPHwnd window = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 400, 300, H(parent), 7, nullptr, object);
    EXPECT_NE(window, 0u);
    RPChar* syntax = rpDescribe(window, R(std::u16string(u"recordpane.syntax")));
    std::string written;
    for (const RPChar* c = syntax; c != nullptr && *c != 0; ++c) written.push_back(static_cast<char>(*c));
    rpStgFree(syntax);
    return written;
  }
};

std::string Crosstab(std::string_view settings) {
  return "release 11.5;\nrecordpane(processing=4 " + std::string(settings) +
         ")\ntable(column=(type=char(10) name=region dbname=\"t.region\") "
         "column=(type=long name=qty dbname=\"t.qty\") retrieve=\"select region, qty from t\")\n"
         "crosstab(band=foreground columns=\"region\" rows=\"region\" values=\"sum(qty for crosstab)\" "
         "sourcenames=\"region, qty\")\n";
}

// A dynamic crosstab says so in its clause, and stays dynamic through the text written back; the last of the two
// words that set the mark wins.
TEST_F(RecordpaneClause, ADynamicCrosstabIsWrittenBackDynamic) {
  const std::pair<std::string_view, bool> cases[] = {
      {"crosstab.dynamic=yes", true},
      {"crosstab.ignorenew=no", true},
      {"crosstab.dynamic=yes crosstab.ignorenew=yes", false},
      {"crosstab.dynamic=no", false},
      {"", false},
  };
  for (const auto& [settings, dynamic] : cases) {
    const std::string written = WrittenBack(Crosstab(settings));
    EXPECT_EQ(written.find(" crosstab.dynamic=yes") != std::string::npos, dynamic) << settings << "\n" << written;
    if (dynamic) {
      const std::string again = WrittenBack(written);
      EXPECT_EQ(again, written) << "the written text compiles to the same definition";
    }
  }
  // Only the crosstab style writes the word.
  const std::string tabular = WrittenBack(
      "release 11.5;\nrecordpane(processing=0 crosstab.dynamic=yes)\n"
      "table(column=(type=long name=qty dbname=\"t.qty\"))\n");
  EXPECT_EQ(tabular.find("crosstab.dynamic"), std::string::npos) << tabular;
}

// A host that gives no buffer for the error text sees it in a message box, unless the definition asks for quiet; with
// a buffer no box is shown.
TEST_F(RecordpaneClause, AFailedCompileWithoutABufferShowsItsMessage) {
  std::vector<std::pair<std::string, std::string>> shown;
  platform::SetMessageSink([&](const platform::MessageBoxRequest& box) {
    EXPECT_EQ(box.type, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
    shown.emplace_back(Ascii(box.caption), Ascii(box.text));
    return platform::IDOK;
  });
  const std::u16string wrongRelease = u"release 12;\ntable(column=(type=long name=a dbname=\"a\"))\n";
  const std::u16string badClause = u"release 11.5;\ndetail(height=4 colour=3)\n";
  const std::u16string quiet = u"release 11.5;\nrecordpane(nouserprompt=yes)\ndetail(colour=3)\n";
  RPChar error[256] = {0};
  EXPECT_EQ(rpCompile(R(wrongRelease), error, 256, nullptr), nullptr);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(rpCompile(R(wrongRelease), nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(rpCompile(R(badClause), nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(rpCompile(R(quiet), nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(rpCompile(R(std::u16string()), nullptr, 0, nullptr), nullptr);
  platform::SetMessageSink(nullptr);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Recordpane Error", "Recordpane syntax has incorrect release number."},
      {"Recordpane Error", "Line 2  Column 23: incorrect syntax."},
  };
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace rp::testing
