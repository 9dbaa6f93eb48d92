/*
 * Prints through a printer context from creation to finished output, and reads the result back as
 * PDF text or raw PostScript. A context is created from driver, device, port and optional
 * settings; a document is then started, pages are drawn through its device context, and the
 * document is ended or aborted. The fixture redirects TMPDIR to an empty directory, so that
 * leftover spool files can be detected. Tests that queue a job replace the command runner and put
 * the earlier one back.
 */
#include "platform/print/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/print/command_runner.h"
#include "platform/text/font.h"
#include "runtime/files/temp_file.h"

namespace rp::platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The text of a PDF as pdftotext reads it, pages separated by form feeds.
std::string PdfText(const std::string& pdf, const std::string& directory) {
  // The text file goes to the directory the caller names. The callers pass scratch_, not tmp_, so
  // it does not upset the checks that TMPDIR is empty.
  const std::string text = directory + "/text.txt";
  EXPECT_EQ(RunProcess({"pdftotext", "-layout", pdf, text}), 0) << pdf;
  return Read(text);
}

// Points TMPDIR at a directory of the test's own for its scope, so that the files printing makes can be seen.
class PrinterContextTest : public ::testing::Test {
 protected:
  // The scratch directory is made before TMPDIR changes, so it lies in the usual place. The old
  // value is copied into oldTmp_, since setenv may invalidate the pointer from getenv.
  PrinterContextTest() : scratch_(*runtime::TempDirectory::Create("printer-test-")) {
    if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
    tmp_ = scratch_.Path() + "/tmp";
    fs::create_directory(tmp_);
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  // This body runs before the members are destroyed, so TMPDIR no longer points into scratch_ when
  // that directory goes.
  ~PrinterContextTest() override {
    if (oldTmp_) {
      setenv("TMPDIR", oldTmp_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  bool TmpIsEmpty() const { return fs::is_empty(tmp_); }

  // Prints two pages, each with one line of text, through `context`.
  static void PrintTwoPages(PrinterContext& context) {
    DeviceContext& dc = context.Dc();
    FontDescription face;
    face.face = u"Arial";
    // Twelve points are a sixth of an inch: -300 / 6 gives -50 at 300 dots per inch, and -600 / 6
    // gives -100 on the PostScript printer.
    face.height = -context.Metrics().dpiY / 6;  // 12 points
    dc.SelectFont(Font::Create(face));
    // A fatal check in this helper returns from the helper alone. The calling test goes on with
    // its own checks.
    ASSERT_GT(context.StartPage(), 0);
    // Using the resolution as a coordinate puts the text one inch from the left and one inch from
    // the top on either printer.
    dc.TextOut({context.Metrics().dpiX, context.Metrics().dpiY}, u"Quarterly sales, Zürich");
    ASSERT_GT(context.EndPage(), 0);
    ASSERT_GT(context.StartPage(), 0);
    dc.TextOut({context.Metrics().dpiX, context.Metrics().dpiY * 2}, u"Second page total");
    ASSERT_GT(context.EndPage(), 0);
  }

  runtime::TempDirectory scratch_;
  std::string tmp_;
  std::optional<std::string> oldTmp_;
};

TEST_F(PrinterContextTest, TheDefaultPrinterIsCheapToOpenAndPrintsSelectableText) {
  const PrinterIdentity identity = shGetDefaultPrinter();
  auto context = PrinterContext::Create(identity.driver, identity.device, {}, nullptr);
  ASSERT_TRUE(context);
  EXPECT_TRUE(TmpIsEmpty());  // opening a context touches no file
  EXPECT_EQ(context->Metrics().dpiX, 300);
  EXPECT_EQ(context->Metrics().dpiY, 300);
  EXPECT_EQ(context->Metrics().physical, (Size{2550, 3300}));  // letter, 8.5 by 11 inches

  const std::string pdf = scratch_.Path() + "/report.pdf";
  ASSERT_GT(context->StartDocument(u"Report", pdf), 0);
  PrintTwoPages(*context);
  ASSERT_GT(context->EndDocument(), 0);
  EXPECT_EQ(Read(pdf).substr(0, 5), "%PDF-");
  const std::string text = PdfText(pdf, scratch_.Path());
  const auto firstPage = text.find("Quarterly sales, Zürich");
  const auto pageBreak = text.find('\f');
  const auto secondPage = text.find("Second page total");
  ASSERT_NE(firstPage, std::string::npos) << text;
  ASSERT_NE(secondPage, std::string::npos) << text;
  // The first form feed lies between the two strings, which shows that they landed on separate
  // pages in the right order.
  EXPECT_LT(firstPage, pageBreak);
  EXPECT_LT(pageBreak, secondPage);
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(PrinterContextTest, APrinterSetToMonochromeGivesATwoColourDevice) {
  auto colour = PrinterContext::Create({}, kDefaultPrinterName, {}, nullptr);
  ASSERT_TRUE(colour);
  EXPECT_FALSE(colour->Dc().IsMonochrome());
  // fields says which members count as set. Without the flag, the colour given below would not be
  // a request.
  DeviceMode mode;
  mode.fields = device_mode_field::kColour;
  mode.colour = ColourMode::Monochrome;
  auto monochrome = PrinterContext::Create({}, kDefaultPrinterName, {}, &mode);
  ASSERT_TRUE(monochrome);
  EXPECT_TRUE(monochrome->Metrics().monochrome);
  EXPECT_TRUE(monochrome->Dc().IsMonochrome());
}

TEST_F(PrinterContextTest, AJobWithoutAFileGoesToLpAndLeavesNothingBehind) {
  std::vector<std::vector<std::string>> calls;
  std::string printed;
  CommandRunner previous = SetCommandRunner([&](const std::vector<std::string>& arguments) {
    calls.push_back(arguments);
    // The document is read while the command runs, because the job removes it once lp has
    // answered.
    printed = Read(arguments.back());
    return 0;
  });
  DeviceMode mode;
  mode.fields = device_mode_field::kCopies;
  mode.copies = 2;
  auto context = PrinterContext::Create({}, kDefaultPrinterName, {}, &mode);
  ASSERT_TRUE(context);
  ASSERT_GT(context->StartDocument(u"Invoices; rm -rf ~"), 0);
  PrintTwoPages(*context);
  // The result is kept and checked after the runner is restored. The installed lambda refers to
  // locals of this test, so a fatal check must not return in between.
  const int ended = context->EndDocument();
  SetCommandRunner(std::move(previous));
  EXPECT_GT(ended, 0);
  ASSERT_EQ(calls.size(), 1u);
  // One argument per item, the title as it stands: nothing passes through a shell.
  EXPECT_EQ(calls[0][0], "lp");
  // Counting equal elements, not searching a joined string, proves that the title is one whole
  // argument.
  EXPECT_EQ(std::count(calls[0].begin(), calls[0].end(), "Invoices; rm -rf ~"), 1);
  EXPECT_EQ(std::count(calls[0].begin(), calls[0].end(), "2"), 1);
  EXPECT_EQ(printed.substr(0, 5), "%PDF-");
  EXPECT_TRUE(TmpIsEmpty());

  // An aborted document never reaches lp, and neither does one under way when its context goes.
  ASSERT_GT(context->StartDocument(u"Dropped"), 0);
  previous = SetCommandRunner([&](const std::vector<std::string>& arguments) {
    calls.push_back(arguments);
    return 0;
  });
  ASSERT_GT(context->StartPage(), 0);
  EXPECT_GT(context->AbortDocument(), 0);
  ASSERT_GT(context->StartDocument(u"Abandoned"), 0);
  context.reset();
  SetCommandRunner(std::move(previous));
  // The list keeps its entry from the first document, so a count of 1 means that neither of the
  // last two added a command.
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(PrinterContextTest, ThePostScriptPrinterWritesPostScript) {
  auto context = PrinterContext::Create({}, kPostScriptPrinterName, {}, nullptr);
  ASSERT_TRUE(context);
  EXPECT_EQ(context->Metrics().dpiX, 600);
  const std::string ps = scratch_.Path() + "/report.ps";
  ASSERT_GT(context->StartDocument(u"Report", ps), 0);
  PrintTwoPages(*context);
  ASSERT_GT(context->EndDocument(), 0);
  const std::string content = Read(ps);
  EXPECT_EQ(content.substr(0, 4), "%!PS");
  EXPECT_NE(content.find("%%Pages: 2"), std::string::npos);
}

TEST_F(PrinterContextTest, RequestsThatNameNoUsablePrinterGetNoContext) {
  DeviceMode unknownPaper;
  unknownPaper.fields = device_mode_field::kPaperSize;
  unknownPaper.paperSize = 30000;
  const struct {
    std::u16string_view driver, device, port;
    const DeviceMode* mode;
  } cases[] = {
      {{}, u"No such printer", {}, nullptr},
      {u"Another driver", kDefaultPrinterName, {}, nullptr},
      {{}, kDefaultPrinterName, u"lp:-o", nullptr},  // a queue name that lp would read as an option
      {{}, kDefaultPrinterName, {}, &unknownPaper},
  };
  for (const auto& c : cases) {
    // The device name is UTF-16, and going through a path turns it into a narrow string for the
    // message.
    EXPECT_FALSE(PrinterContext::Create(c.driver, c.device, c.port, c.mode)) << fs::path(c.device).string();
  }
  EXPECT_TRUE(TmpIsEmpty());

  // A document cannot start twice, and pages need a document.
  auto context = PrinterContext::Create({}, kDefaultPrinterName, {}, nullptr);
  ASSERT_TRUE(context);
  // Zero and negative answers both mean failure here, so the checks do not depend on which one is
  // given.
  EXPECT_LE(context->StartPage(), 0);
  EXPECT_LE(context->EndDocument(), 0);
  const std::string pdf = scratch_.Path() + "/once.pdf";
  ASSERT_GT(context->StartDocument(u"Once", pdf), 0);
  EXPECT_LE(context->StartDocument(u"Twice", scratch_.Path() + "/twice.pdf"), 0);
  // The refused second start must leave the first document under way, or there would be nothing to
  // abort.
  EXPECT_GT(context->AbortDocument(), 0);
  // An aborted document takes its named file with it, unlike a finished one, whose file stays.
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(scratch_.Path() + "/twice.pdf"));
}

}  // namespace
}  // namespace rp::platform
