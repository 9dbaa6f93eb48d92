// Every example over the shop database saved as an XSL-FO document by the program, as a user saves it, and read by
// the formatter: well-formed, accepted without an error, and its PDF holds the rows.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";

struct FoExample {
  std::string definition;         // below examples/
  std::vector<std::string> args;  // what retrieves its rows
  std::string shown;              // a text its PDF holds
};

TEST(XslFoExamples, EachIsADocumentTheFormatterReads) {
  if (RunCommand("fop", {"-v"}).exitCode < 0 || RunCommand("pdftotext", {"-v"}).exitCode < 0) {
    GTEST_SKIP() << "fop and poppler-utils are needed";
  }
  const std::string shop = kExamples + "shop.sql";
  const std::vector<std::string> retrieve = {"--db", shop, "--retrieve"};
  const FoExample examples[] = {
      {"tabular.rps", retrieve, "Espresso beans"}, {"form.rps", retrieve, "Ada Lindqvist"},
      {"group.rps", retrieve, "Page 1 of 1"},      {"grid.rps", retrieve, "Sourdough loaf"},
      {"labels.rps", retrieve, "Customer no. 5"},  {"crosstab-static.rps", retrieve, "Grand Total"},
      {"tree.rps", retrieve, "Avocado"},           {"customer-orders.rps", retrieve, "Ada Lindqvist"},
      {"presentation-objects.rps", {}, "Emma"},    {"web/positioned.rps", retrieve, "Whole milk"},
  };
  for (const FoExample& example : examples) {
    const std::string stem = ::testing::TempDir() + "fo_example_" + std::to_string(&example - examples);
    std::vector<std::string> args = {kExamples + example.definition};
    args.insert(args.end(), example.args.begin(), example.args.end());
    args.insert(args.end(), {"--save-as", "xslfo", stem + ".fo"});
    const ProgramRun saved = RunProgram(args);
    ASSERT_EQ(saved.exitCode, 0) << example.definition << ": " << saved.err;
    EXPECT_EQ(RunCommand("xmllint", {"--noout", stem + ".fo"}).exitCode, 0) << example.definition;
    const ProgramRun formatted = RunCommand("fop", {"-fo", stem + ".fo", "-pdf", stem + ".pdf"});
    EXPECT_EQ(formatted.exitCode, 0) << example.definition << ": " << formatted.err;
    // A picture the example names but does not have is the only error the formatter may report.
    std::string errors;
    for (std::size_t at = formatted.err.find("[ERROR]"); at != std::string::npos;
         at = formatted.err.find("[ERROR]", at + 1)) {
      const std::string line = formatted.err.substr(at, formatted.err.find('\n', at) - at);
      if (line.find("Image not found") == std::string::npos) errors += line + "\n";
    }
    EXPECT_EQ(errors, "") << example.definition;
    const ProgramRun text = RunCommand("pdftotext", {"-layout", stem + ".pdf", "-"});
    EXPECT_NE(text.out.find(example.shown), std::string::npos) << example.definition << ":\n" << text.out;
    for (const char* suffix : {".fo", ".pdf"}) std::remove((stem + suffix).c_str());
  }
}

// A definition that makes no XSL-FO document fails its save with the reason, and leaves no file; a PDF made
// through the formatter goes the same way.
TEST(XslFoExamples, ADefinitionWithoutADocumentSaysWhy) {
  struct Case {
    std::string style, objects, reason;
  };
  const std::string text = "text(name=t band=detail x=\"1\" y=\"1\" width=\"80\" height=\"16\" text=\"x\")\n";
  const Case cases[] = {
      {"3", text, "a graph presentation has no XSL-FO document"},
      {"5", text, "a composite presentation has no XSL-FO document"},
      {"6", text, "an OLE presentation has no XSL-FO document"},
      {"7", text, "a rich-text presentation has no XSL-FO document"},
      {"0", "", "the definition has no objects to write as XSL-FO"},
  };
  for (const Case& c : cases) {
    const std::string stem = ::testing::TempDir() + "fo_absent_" + c.style + (c.objects.empty() ? "_empty" : "");
    std::ofstream(stem + ".rps") << "release 11.5;\nrecordpane(units=1 processing=" << c.style
                                 << ")\ndetail(height=20)\n"
                                    "table(column=(type=char(10) name=a dbname=\"a\"))\nexport.pdf(method=1)\n"
                                 << c.objects;
    for (const char* type : {"xslfo", "pdf"}) {
      const std::string target = stem + "." + type;
      const ProgramRun saved = RunProgram({stem + ".rps", "--save-as", type, target});
      EXPECT_EQ(saved.exitCode, 1) << c.style << " " << type;
      EXPECT_NE(saved.err.find("into " + target + ": " + c.reason + "\n"), std::string::npos)
          << c.style << " " << type << ": " << saved.err;
      EXPECT_FALSE(std::filesystem::exists(target)) << target;
    }
    std::remove((stem + ".rps").c_str());
  }
}

}  // namespace
