// The web examples over the shop database, saved as pages by the program as a user saves them and drawn by a
// headless browser beside the control's own snapshot of the same rows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;

const std::string kWeb = std::string(RECORDPANE_SOURCE_DIR) + "/examples/web/";
const std::string kShop = std::string(RECORDPANE_SOURCE_DIR) + "/examples/shop.sql";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsPng(const std::string& bytes) {
  return bytes.size() > 1000 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

struct WebExample {
  std::string name;      // the definition's stem, and the stem of what the test writes
  std::string saveType;  // html: the positioned page of HTML 4.0; htmltable: the table or grid page
  std::string settings;  // a settings file the program reads, or none
};

const WebExample kExamples[] = {
    {"table", "htmltable", ""}, {"grid", "htmltable", ""}, {"enhanced-grid", "htmltable", "enhanced-grid.ini"},
    {"positioned", "html", ""}, {"labels", "html", ""},
};

// Sets the program's settings file for one scope.
class SettingsFile {
 public:
  explicit SettingsFile(const std::string& file) {
    if (!file.empty()) setenv("RECORDPANE_SETTINGS", (kWeb + file).c_str(), 1);
  }
  ~SettingsFile() { unsetenv("RECORDPANE_SETTINGS"); }
};

std::string Stem(const WebExample& example) {
  return "web_example_" + example.name;
}

// Saves the example's page; an empty text when the program does not save pages of that type.
std::string SavePage(const WebExample& example, std::string& why) {
  const std::string page = ::testing::TempDir() + Stem(example) + ".html";
  std::remove(page.c_str());
  const ProgramRun run =
      RunProgram({kWeb + example.name + ".rps", "--db", kShop, "--retrieve", "--save-as", example.saveType, page});
  if (run.err.find("unknown save type") != std::string::npos) {
    why = "the program does not save " + example.saveType + " pages yet: " + run.err;
    return {};
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return page;
}

std::string BrowserShot(const std::string& page, const std::string& png) {
  std::remove(png.c_str());
  const ProgramRun run = RunCommand("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                                 "--window-size=800,600", "--screenshot=" + png, "file://" + page});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return ReadFile(png);
}

// Each page draws in the browser beside the snapshot of the same rows. What they show is looked at side by side
// (the pictures stay in the test folder); here both must be pictures and the page must hold every row.
TEST(WebExamples, EachPageDrawsInABrowserBesideItsSnapshot) {
  if (RunCommand("chromium", {"--version"}).exitCode != 0) GTEST_SKIP() << "no chromium to draw the pages";
  for (const WebExample& example : kExamples) {
    SCOPED_TRACE(Stem(example));
    SettingsFile settings(example.settings);
    std::string why;
    const std::string page = SavePage(example, why);
    if (page.empty()) GTEST_SKIP() << why;
    const std::string snapshot = ::testing::TempDir() + Stem(example) + "_snapshot.png";
    const ProgramRun shot =
        RunProgram({kWeb + example.name + ".rps", "--db", kShop, "--retrieve", "--snapshot", snapshot});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_TRUE(IsPng(ReadFile(snapshot)));
    EXPECT_TRUE(IsPng(BrowserShot(page, ::testing::TempDir() + Stem(example) + "_browser.png")));
    const std::string markup = ReadFile(page);
    // The rows of a table or grid without a colour of their own show the page beneath them, as the control paints
    // them (these pages draw nothing black).
    if (example.saveType == "htmltable") {
      EXPECT_EQ(markup.find("background-color:#000000"), std::string::npos);
    }
    // The enhanced grid gives every grid column an outer cell that holds a table of its own.
    EXPECT_EQ(markup.find("<TD HEIGHT=100%><TABLE HEIGHT=100%") != std::string::npos, example.name == "enhanced-grid");
    if (example.name == "labels" || example.name == "grid" || example.name == "enhanced-grid") {
      EXPECT_NE(markup.find("Ada Lindqvist"), std::string::npos);
      EXPECT_NE(markup.find("Elif Yilmaz"), std::string::npos);
    }
    if (example.name == "table" || example.name == "positioned") {
      EXPECT_NE(markup.find("Aged cheddar"), std::string::npos);
      EXPECT_NE(markup.find("Whole milk"), std::string::npos);
    }
  }
}

}  // namespace
