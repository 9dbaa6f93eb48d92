/*
 * Drives rpExportPdfThroughPostScript with print callbacks that succeed, refuse, write no file or
 * write broken PostScript, and checks both the result code and what is left on disk. The callback
 * gets the path to print to, and the export then converts that file into the target. Each test
 * works in a TempDirectory of its own, so no target is shared. The converting test is skipped
 * where gs or pdftotext is not installed; the failure test runs without that check.
 */
#include "engine/files/pdf/postscript_pdf_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"

namespace rp {
namespace {

constexpr std::string_view kPage =
    "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont 72 720 moveto (Quarterly sales) show showpage\n";

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool HasProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(PostScriptPdfExport, PrintsIntoAPrivateFileAndConverts) {
  if (!HasProgram("gs") || !HasProgram("pdftotext")) {
    GTEST_SKIP() << "ghostscript and poppler-utils are needed";
  }
  auto directory = runtime::TempDirectory::Create("pdfexport");
  const std::string target = directory->Path() + "/report.pdf";
  std::string printedTo;
  // Keeps the path the export chose, since the test can look for the file and its directory only
  // after the export has returned.
  const auto printPage = [&](const std::string& path) {
    printedTo = path;
    return runtime::WriteFileAtomically(path, kPage) ? 1 : -1;
  };
  ASSERT_EQ(rpExportPdfThroughPostScript(target, printPage), 0);
  EXPECT_FALSE(Exists(printedTo)) << "the PostScript file is removed";
  EXPECT_FALSE(Exists(printedTo.substr(0, printedTo.rfind('/')))) << "and its directory";
  const std::string text = directory->Path() + "/report.txt";
  ASSERT_EQ(std::system(("pdftotext '" + target + "' '" + text + "'").c_str()), 0);
  EXPECT_NE(runtime::ReadWholeFile(text).value_or("").find("Quarterly sales"), std::string::npos);
}

TEST(PostScriptPdfExport, AFailedPrintOrConversionKeepsTheEarlierFile) {
  auto directory = runtime::TempDirectory::Create("pdfexport");
  const std::string target = directory->Path() + "/report.pdf";
  ASSERT_TRUE(runtime::WriteFileAtomically(target, "earlier"));
  // The second callback reports success without writing, so its result alone must not count as a
  // finished print.
  const struct {
    const char* what;
    RPPostScriptPrint print;
  } cases[] = {
      {"a refused print", [](const std::string&) { return -1; }},
      {"a print that makes no file", [](const std::string&) { return 0; }},
      {"PostScript that is no page",
       [](const std::string& path) { return runtime::WriteFileAtomically(path, "%!PS\n(unclosed") ? 0 : -1; }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpExportPdfThroughPostScript(target, c.print), -1) << c.what;
    // ReadWholeFile gives an optional: a deleted target would compare unequal too, not just an
    // overwritten one.
    EXPECT_EQ(runtime::ReadWholeFile(target), "earlier") << c.what;
  }
  EXPECT_EQ(rpExportPdfThroughPostScript(target, nullptr), -1);
}

}  // namespace
}  // namespace rp
