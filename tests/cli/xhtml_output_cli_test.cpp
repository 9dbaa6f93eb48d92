// The XHTML pages of the examples as the program describes them: documents an XML reader reads, nested reports
// inside their rows, and lines where the definition puts them.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;

// The page of a definition over the shop database, made in a folder of its own (its files go beside it).
ProgramRun Page(const std::string& definition, const std::string& folder) {
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  std::filesystem::create_directories(folder);
  return RunCommand("/usr/bin/env", {"-C", folder, RECORDPANE_PROGRAM, examples + definition, "--db",
                                     examples + "shop.sql", "--retrieve", "--describe", "recordpane.data.xhtml"});
}

TEST(XhtmlOutput, ANestedReportShowsInsideItsRow) {
  const ProgramRun run = Page("customer-orders.rps", ::testing::TempDir() + "xhtml_nested");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string& page = run.out;
  // Each customer's orders stand in the customer's row, between the customer and the next one.
  const std::size_t ada = page.find(">Ada Lindqvist<");
  const std::size_t tea = page.find(">Green tea<");
  const std::size_t bruno = page.find(">Bruno Keller<");
  const std::size_t espresso = page.find(">Espresso beans<");
  ASSERT_NE(ada, std::string::npos) << page;
  ASSERT_NE(tea, std::string::npos) << page;
  EXPECT_LT(ada, tea);
  EXPECT_LT(tea, bruno);
  EXPECT_LT(bruno, espresso);
  // The child's document is inside the parent's row element: the row's band division holds it.
  const std::size_t row = page.rfind("id=\"webRP_detail_0\"", tea);
  const std::size_t nextRow = page.find("id=\"webRP_detail_1\"");
  ASSERT_NE(row, std::string::npos) << page;
  EXPECT_LT(tea, nextRow);
}

TEST(XhtmlOutput, PagesOfTheExamplesAreWellFormed) {
  if (!std::filesystem::exists("/usr/bin/xmllint")) GTEST_SKIP() << "no xmllint";
  const std::string folder = ::testing::TempDir() + "xhtml_examples";
  for (const char* definition : {"tabular.rps", "form.rps", "group.rps", "grid.rps", "stock.rps", "labels.rps",
                                 "customer-orders.rps", "web/positioned.rps"}) {
    const ProgramRun run = Page(definition, folder);
    ASSERT_EQ(run.exitCode, 0) << definition << run.err;
    const std::string file = folder + "/page.xhtml";
    {
      std::FILE* out = std::fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(run.out.data(), 1, run.out.size(), out);
      std::fclose(out);
    }
    const ProgramRun lint = RunCommand("/usr/bin/xmllint", {"--noout", file});
    EXPECT_EQ(lint.exitCode, 0) << definition << "\n" << lint.err;
  }
}

TEST(XhtmlOutput, TheHeaderRuleStandsWhereTheLineIs) {
  const std::string folder = ::testing::TempDir() + "xhtml_rule";
  const ProgramRun run = Page("web/positioned.rps", folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The rule without the browser's border, in the line's colour and at its place.
  EXPECT_NE(run.out.find("<hr class=\"catalogue_hr1\" style=\"border-style:none;\" />"), std::string::npos) << run.out;
  std::string css;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".css") continue;
    std::FILE* in = std::fopen(entry.path().c_str(), "rb");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) css.append(buffer, n);
    std::fclose(in);
  }
  EXPECT_NE(css.find(".catalogue_hr1{background-color:#a0a0a0;"), std::string::npos) << css;
  EXPECT_NE(css.find(".catalogue_hr1{position:absolute;left:8px;top:33px;width:512px;height:1px;margin:0;}"),
            std::string::npos)
      << css;
}

}  // namespace
