// The HTML table and page saves and the laid-out text of the program, read back by a spreadsheet program we did
// not write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HasProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    if (std::filesystem::exists(std::string(dir) + name)) return true;
  }
  return false;
}

// Splits a line of quoted or plain fields separated by commas; quotes are taken off and doubled ones kept once.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::vector<std::vector<std::string>> Rows(const std::string& text, bool dropEmpty) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = Fields(line);
    if (dropEmpty) std::erase(fields, std::string());
    rows.push_back(std::move(fields));
  }
  return rows;
}

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

// A cell as the spreadsheet program shows it: numbers without trailing zeros, dates with "/" or "-".
std::string Normalized(std::string cell) {
  char* end = nullptr;
  const double number = std::strtod(cell.c_str(), &end);
  if (!cell.empty() && end == cell.c_str() + cell.size()) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", number);
    return text;
  }
  std::replace(cell.begin(), cell.end(), '/', '-');
  return cell;
}

// Whether the sheet row holds the laid-out row's texts in their order; a text the sheet shows as a control (a
// check box holds no text) may be missing, once.
bool HoldsInOrder(const std::vector<std::string>& sheet, const std::vector<std::string>& texts) {
  if (sheet.empty()) return false;
  std::size_t t = 0;
  int skipped = 0;
  for (const std::string& cell : sheet) {
    while (t < texts.size() && Normalized(texts[t]) != Normalized(cell)) {
      ++t;
      ++skipped;
    }
    if (t == texts.size()) return false;
    ++t;
  }
  return skipped + static_cast<int>(texts.size() - t) <= 1;
}

// Each data row of the HTML table holds the row's display texts in column order: the laid-out text gives the
// texts of every row, and each of its lines must stand as a row of the sheet.
TEST(WebOutput, ASpreadsheetProgramReadsTheHtmlTableOfTableAndGridDefinitions) {
  if (!HasProgram("ssconvert")) GTEST_SKIP() << "ssconvert is not installed (package gnumeric)";
  const std::string dir = ::testing::TempDir();
  for (const char* definition : {"tabular.rps", "grid.rps"}) {
    SCOPED_TRACE(definition);
    const std::string html = dir + "web_output.htm", text = dir + "web_output.txt", csv = dir + "web_output.csv";
    std::remove(html.c_str());
    const ProgramRun run =
        RunProgram({kExamples + definition, "--db", kExamples + "shop.sql", "--retrieve", "--save-as", "htmltable",
                    html, "--save-text", text, ",", "\"", "\\n", "no", "--count"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = ReadFile(html);
    ASSERT_NE(page.find("<TABLE"), std::string::npos) << page.substr(0, 400);
    EXPECT_EQ(page.find("<HTML>"), std::string::npos) << "a table, not a page";
    ASSERT_EQ(RunCommand("ssconvert", {"--import-type=Gnumeric_html:html", html, csv}).exitCode, 0);
    const auto sheet = Rows(ReadFile(csv), true);
    const auto laidOut = Rows(ReadFile(text), true);
    const int primary = std::stoi(run.out.substr(0, run.out.find(' ')));
    ASSERT_GT(primary, 2);
    int matched = 0;
    for (const auto& line : laidOut) {
      for (const auto& row : sheet) {
        if (HoldsInOrder(row, line)) {
          ++matched;
          break;
        }
      }
    }
    // The heading and every data row, at least.
    EXPECT_GE(matched, primary + 1) << ReadFile(csv) << ReadFile(text);
  }
}

TEST(WebOutput, TheHtmlPageIsADocumentAndTheTextExportFailsIntoAMissingFolder) {
  const std::string dir = ::testing::TempDir();
  const std::string html = dir + "web_output_page.html";
  const ProgramRun run =
      RunProgram({kExamples + "tabular.rps", "--db", kExamples + "shop.sql", "--retrieve", "--save-as", "html", html});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string page = ReadFile(html);
  EXPECT_NE(page.find("<HTML>\n<BODY>\n"), std::string::npos);
  EXPECT_NE(page.find("\n</BODY>\n</HTML>\n"), std::string::npos);

  for (const char* type : {"html", "htmltable"}) {
    const ProgramRun refused = RunProgram({kExamples + "tabular.rps", "--db", kExamples + "shop.sql", "--retrieve",
                                           "--save-as", type, "/no/such/folder/x.html"});
    EXPECT_EQ(refused.exitCode, 1) << type;
  }
  const ProgramRun refused =
      RunProgram({kExamples + "tabular.rps", "--save-text", "/no/such/folder/x.txt", ",", "\"", "\\n", "no"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("laid-out text"), std::string::npos) << refused.err;
}

}  // namespace
