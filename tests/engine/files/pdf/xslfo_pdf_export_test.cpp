// The PDF export through the XSL-FO formatter: its PDF, its wide font, and what a failing or missing formatter
// leaves behind.

#include "engine/files/pdf/xslfo_pdf_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/stored_rows.h"
#include "engine/files/render/save_as.h"
#include "platform/print/command_runner.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"
#include "support/external_programs.h"

namespace rp {
namespace {

// Runs the PDF export of whole objects through the fop program and checks the returned row count,
// the target file, the instance's message and what stays in the temporary folder. The formatter
// comes in three forms: the installed one, a shell script put first on the PATH, and a replaced
// command runner that starts no process. PATH and TMPDIR are changed through scoped objects, while
// a replaced runner is put back by hand before the test's fatal assertions. The definition selects
// method 1 with printing off, and the printing test rewrites that one setting.
constexpr std::string_view kDefinition =
    "release 11.5;\nrecordpane(units=2)\ndetail(height=300)\n"
    "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(40) name=name dbname=\"t.name\"))\n"
    "column(band=detail id=1 x=\"100\" y=\"0\" width=\"1000\" height=\"200\" name=id font.height=\"-10\")\n"
    "column(band=detail id=2 x=\"1200\" y=\"0\" width=\"3000\" height=\"200\" name=name font.height=\"-10\")\n"
    "export.pdf(method=1 xslfop.print=\"0\")\n";

using testing::CommandOutput;
using testing::HasProgram;

// Sets an environment variable for the life of the scope.
class Environment {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. A
  // null value removes the variable, and setenv copies the new one, so a temporary string may be
  // passed.
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was unset before is removed again, not left as an empty string.
  ~Environment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, when it may already hold something newer.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Gives each test a folder of its own and a compiled object with three rows already brought up.
class FormatterExport : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("fopexport");
    // Chinese and Cyrillic names beside a Latin one.
    std::u16string error;
    // The data line lists six values over two columns, which makes the three rows expected below.
    // The names are written as UTF-8 bytes and converted before compiling.
    compiled_.instance =
        rpCompile(runtime::Utf8ToUtf16(std::string(kDefinition) +
                                       "data(1, \"Ann\", 2, \"\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99\", 3, "
                                       "\"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\")\n"),
                  &error);
    ASSERT_TRUE(compiled_.instance) << runtime::Utf16ToUtf8(error);
    ASSERT_EQ(rpBringUpRows(*compiled_.instance), 3);
  }
  RPInstance& Instance() { return *compiled_.instance; }
  std::string Path(const std::string& name) const { return directory_->Path() + "/" + name; }

  // A formatter of its own in a folder of its own, found first on the PATH.
  std::string FakeFormatter(const std::string& script) {
    const std::string folder = Path("bin");
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/fop";
    // A nonfatal check, because the fatal ones return without a value and this function returns a
    // string. The script becomes runnable only through the chmod that follows.
    EXPECT_TRUE(runtime::WriteFileAtomically(program, "#!/bin/sh\n" + script + "\n"));
    ::chmod(program.c_str(), 0755);
    // The caller puts this folder on the PATH. Calling again replaces the script in the same
    // folder, so a PATH set earlier still finds it.
    return folder;
  }

  std::optional<runtime::TempDirectory> directory_;
  testing::Compiled compiled_;
};

// The number is read as atoi would: "  1x" skips the blanks and stops at the x, giving 1, "yes"
// has no digits and gives 0, and "-1" keeps its sign. An unset variable counts as 0.
TEST(FormatterLog, SuppressedOnlyByOne) {
  const struct {
    const char* value;
    std::int32_t number;
  } cases[] = {{"1", 1}, {"  1x", 1}, {"0", 0}, {"yes", 0}, {"-1", -1}, {nullptr, 0}};
  for (const auto& c : cases) {
    const Environment set("KF_FOP_SUPPRESSLOG", c.value);
    // A null pointer must not be streamed as text, hence the word for the unset case.
    EXPECT_EQ(rpFormatterLogSuppression(), c.number) << (c.value ? c.value : "unset");
  }
}

TEST_F(FormatterExport, MakesThePdfWithTheWideFontEmbedded) {
  if (!HasProgram("fop") || !HasProgram("pdftotext") || !HasProgram("pdffonts")) {
    GTEST_SKIP() << "fop and poppler-utils are needed";
  }
  const Environment quiet("KF_FOP_SUPPRESSLOG", "1");
  const std::string temporary = Path("tmp");
  std::filesystem::create_directories(temporary);
  // The run's scratch files go to a folder that starts empty, while the target lies outside it, so
  // the check at the end sees only leftovers.
  const Environment root("TMPDIR", temporary.c_str());
  const std::string target = Path("rows.pdf");
  // Success is the number of rows exported, not a plain 1.
  ASSERT_EQ(rpExportPdf(Instance(), target), 3);
  const std::string text = CommandOutput("pdftotext '" + target + "' -");
  for (const char* value : {"Ann", "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"}) {
    EXPECT_NE(text.find(value), std::string::npos) << value << " in " << text;
  }
  const std::string fonts = CommandOutput("pdffonts '" + target + "'");
  // The font is searched for within the listing, since an embedded subset carries a tag before its
  // name, in the form ABCDEF+Name.
  EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
  // Nothing of the run stays behind.
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

TEST_F(FormatterExport, AFailingFormatterKeepsTheEarlierPdfAndSaysWhy) {
  // The error line stands between a warning and a later line, so neither the first nor the last
  // line of the output would pass for the reason.
  const std::string folder = FakeFormatter(
      "echo '[WARN] something small' >&2\necho '[ERROR] FOUserAgent - the input is broken' >&2\n"
      "echo 'the last line' >&2\nexit 1");
  // The script's folder comes first and hides any installed fop; the rest of the PATH stays
  // usable.
  const Environment path("PATH", (folder + ":" + std::getenv("PATH")).c_str());
  const std::string target = Path("rows.pdf");
  ASSERT_TRUE(runtime::WriteFileAtomically(target, "earlier"));
  EXPECT_EQ(rpExportPdf(Instance(), target), -1);
  EXPECT_EQ(runtime::ReadWholeFile(target), "earlier");
  const std::string message = runtime::Utf16ToUtf8(Instance().messageText);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with the text. The [ERROR] mark itself is gone from it.
  EXPECT_EQ(message.rfind("FOUserAgent - the input is broken (the document stays in ", 0), 0u) << message;
  // The document it refused stays, where the message says.
  const std::size_t from = message.find(" in ") + 4;
  // The message ends in "stays in <path>)". The start lies four characters past the blank before
  // "in", and the length is one short of the rest to drop the closing bracket.
  const std::string kept = message.substr(from, message.size() - from - 1);
  EXPECT_TRUE(runtime::ReadWholeFile(kept)) << kept;
  // The kept document lies in a folder made for the run, and this test does not point TMPDIR into
  // its own folder, so it clears that folder itself.
  std::filesystem::remove_all(std::filesystem::path(kept).parent_path());

  // Without an error line the last line speaks.
  FakeFormatter("echo 'no space left' >&2\nexit 3");
  EXPECT_EQ(rpExportPdf(Instance(), target), -1);
  const std::string second = runtime::Utf16ToUtf8(Instance().messageText);
  EXPECT_EQ(second.rfind("no space left (", 0), 0u) << second;
  // The closing bracket is still on the path here, but it clings to the file name, which
  // parent_path drops.
  std::filesystem::remove_all(std::filesystem::path(second.substr(second.find(" in ") + 4)).parent_path());
}

TEST_F(FormatterExport, PrintingHandsTheFormattersPdfToTheDefaultQueue) {
  std::vector<std::vector<std::string>> runs;
  std::string queued;
  const platform::CommandRunner previous = platform::SetCommandRunner([&](const std::vector<std::string>& arguments) {
    runs.push_back(arguments);
    if (arguments.front() == "fop") {
      // Stopping one short of the end keeps arguments[i + 1] in range when "-pdf" comes last;
      // without an output path the run counts as failed.
      for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-pdf") return runtime::WriteFileAtomically(arguments[i + 1], "%PDF-1.4 made") ? 0 : 1;
      }
      return 1;
    }
    // The file is the last argument and is read during the call, so the check does not depend on
    // the file outliving the print command.
    queued = runtime::ReadWholeFile(arguments.back()).value_or("");
    return 0;
  });
  std::u16string error;
  auto printing = rpCompile(
      testing::U(std::string(kDefinition).replace(kDefinition.find("xslfop.print=\"0\""), 16, "xslfop.print=\"1\"") +
                 "data(1, \"Ann\")\n"),
      &error);
  ASSERT_TRUE(printing) << runtime::Utf16ToUtf8(error);
  ASSERT_EQ(rpBringUpRows(*printing), 1);
  const std::string target = Path("rows.pdf");
  EXPECT_EQ(rpExportPdf(*printing, target), 1);
  platform::SetCommandRunner(previous);
  // The formatter runs twice before the single print command, and the order counts as well as the
  // number.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].front(), "fop");
  EXPECT_EQ(runs[1].front(), "fop");
  EXPECT_EQ(runs[2].front(), "lp");
  EXPECT_EQ(queued, "%PDF-1.4 made") << "the queue is handed the formatter's PDF";
  EXPECT_EQ(runtime::ReadWholeFile(target), "%PDF-1.4 made");
}

TEST_F(FormatterExport, WithoutTheFormatterNothingIsLeftAndTheMessageStays) {
  const std::string empty = Path("nothing");
  std::filesystem::create_directories(empty);
  // The PATH holds nothing but an empty folder, so even an installed fop cannot be found.
  const Environment path("PATH", empty.c_str());
  const std::string temporary = Path("tmp");
  std::filesystem::create_directories(temporary);
  const Environment root("TMPDIR", temporary.c_str());
  // A failing formatter overwrites the message, a missing one must not; the text set here tells
  // the two apart, as both return -1.
  Instance().messageText = u"as it was";
  const std::string target = Path("rows.pdf");
  EXPECT_EQ(rpExportPdf(Instance(), target), -1);
  // No value means there is no file at all, which differs from an empty one.
  EXPECT_FALSE(runtime::ReadWholeFile(target));
  EXPECT_EQ(Instance().messageText, u"as it was");
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// A crosstab keeps its definition, with its PDF settings, in its source copy, and the export follows those.
TEST(FormatterExportRoute, ACrosstabTakesTheRouteOfItsSourceCopy) {
  std::u16string error;
  auto crosstab = rpCompile(testing::U("release 11.5;\nrecordpane(units=1 processing=4)\ndetail(height=20)\n"
                                       "table(column=(type=char(40) name=product dbname=\"product\") "
                                       "column=(type=number name=qty dbname=\"qty\"))\n"
                                       "crosstab(band=foreground columns=\"product\" rows=\"product\" "
                                       "values=\"sum(qty for crosstab)\")\n"),
                            &error);
  ASSERT_TRUE(crosstab) << runtime::Utf16ToUtf8(error);
  // The source copy is made to exist before the setting is changed, so the change meets a crosstab
  // that already has one.
  RPInstance* source = rpEnsureCrosstabSource(*crosstab);
  ASSERT_NE(source, nullptr);
  // An empty result means the change was accepted; otherwise it holds the text of the refusal. The
  // definition names no PDF method, so the route can come only from this change.
  const std::optional<std::u16string> refused =
      crosstab->presentation->ModifyRequest(u"recordpane.export.pdf.method=XSLFOP!");
  ASSERT_FALSE(refused) << runtime::Utf16ToUtf8(*refused);
  std::vector<std::string> programs;
  // Each command fails, which is enough: the test asks only which program is tried first.
  const platform::CommandRunner previous = platform::SetCommandRunner([&](const std::vector<std::string>& arguments) {
    programs.push_back(arguments.front());
    return 1;
  });
  const std::optional<runtime::TempDirectory> directory = runtime::TempDirectory::Create("fopcrosstab");
  ASSERT_TRUE(directory);
  // A failed run keeps its document, so the temporary folder is moved into the test's own
  // directory.
  const Environment root("TMPDIR", directory->Path().c_str());
  EXPECT_EQ(rpExportPdf(*crosstab, directory->Path() + "/crosstab.pdf"), -1);
  platform::SetCommandRunner(previous);
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(programs.empty());
  EXPECT_EQ(programs.front(), "fop");
}

}  // namespace
}  // namespace rp
