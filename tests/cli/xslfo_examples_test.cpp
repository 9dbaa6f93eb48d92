// Every example over the shop database saved as an XSL-FO document by the program, as a user saves it, and read by
// the formatter: well-formed, accepted without an error, and its PDF holds the rows.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// The dark pixels of a gray picture (a binary PGM, as pdftoppm -gray writes it) in the box from (left, top) to
// (right, bottom); -1 when the file is no such picture.
int DarkPixels(const std::string& pgm, int left, int top, int right, int bottom) {
  std::ifstream in(pgm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, most = 0;
  if (!(in >> magic >> width >> height >> most) || magic != "P5" || most != 255) return -1;
  in.get();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return -1;
  int dark = 0;
  for (int y = top; y < std::min(bottom, height); ++y) {
    for (int x = left; x < std::min(right, width); ++x) {
      dark += pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] < 128;
    }
  }
  return dark;
}

// In the formatter's PDF every field keeps to its box, as on the printed page: a value of 10,000 characters does
// not run over the next fields and off the page, and one that wraps does not cover the rows below.
TEST(XslFoExamples, FieldsKeepToTheirBoxesInTheFormattersPdf) {
  if (RunCommand("fop", {"-v"}).exitCode < 0 || RunCommand("pdftoppm", {"-v"}).exitCode < 0) {
    GTEST_SKIP() << "fop and poppler-utils are needed";
  }
  const std::string stem = ::testing::TempDir() + "fo_boxes";
  std::ofstream(stem + ".sql") << "create table t(id integer, note text, city varchar(20));\n"
                                  "insert into t values (1, replace(hex(zeroblob(5000)), '0', 'x'), 'Oslo');\n"
                                  "insert into t values (2, trim(replace(hex(zeroblob(60)), '00', 'word ')), "
                                  "'Bergen');\n"
                                  "insert into t values (3, 'short', 'Tromso');\n";
  std::ofstream(stem + ".rps")
      << "release 11.5;\nrecordpane(units=1 color=16777215)\ndetail(height=24)\n"
         "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10000) name=note dbname=\"t.note\") "
         "column=(type=char(20) name=city dbname=\"t.city\") retrieve=\"select id, note, city from t order by id\")\n"
         "export.pdf(method=1)\n"
         "column(name=note band=detail id=2 x=\"56\" y=\"4\" width=\"200\" height=\"17\" font.height=\"-10\" "
         "background.mode=\"1\")\n"
         "column(name=city band=detail id=3 x=\"264\" y=\"4\" width=\"100\" height=\"17\" font.height=\"-10\" "
         "background.mode=\"1\")\n";
  const ProgramRun saved =
      RunProgram({stem + ".rps", "--db", stem + ".sql", "--retrieve", "--save-as", "pdf", stem + ".pdf"});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  ASSERT_EQ(RunCommand("pdftoppm", {"-gray", "-r", "72", "-f", "1", "-l", "1", stem + ".pdf", stem}).exitCode, 0);
  // In points from the page's corner: the rows begin below its margin of 18; the notes stand from 60 to 210.
  EXPECT_GT(DarkPixels(stem + "-1.pgm", 60, 21, 200, 34), 0) << "the first note shows in its box";
  EXPECT_GT(DarkPixels(stem + "-1.pgm", 216, 21, 240, 34), 0) << "the first city shows";
  EXPECT_EQ(DarkPixels(stem + "-1.pgm", 250, 21, 612, 34), 0) << "nothing right of the first city";
  EXPECT_EQ(DarkPixels(stem + "-1.pgm", 40, 76, 612, 792), 0) << "nothing below the last row";
  for (const char* suffix : {".sql", ".rps", ".pdf", "-1.pgm"}) std::remove((stem + suffix).c_str());
}

// The formatter's route says why it failed: a print queue that refuses the copy for paper leaves the PDF written,
// and a formatter that is not there is named.
TEST(XslFoExamples, TheFormattersRouteSaysWhyItFailed) {
  if (RunCommand("fop", {"-v"}).exitCode < 0) GTEST_SKIP() << "fop is needed";
  const std::string dir = ::testing::TempDir() + "fo_route/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "bin");
  // An lp that refuses every job, ahead of the system's on the PATH.
  std::ofstream(dir + "bin/lp") << "#!/bin/sh\nexit 1\n";
  std::filesystem::permissions(dir + "bin/lp", std::filesystem::perms::owner_all);
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string run = "exec \"$0\" \"$@\"";
  const struct {
    std::string path, setting, said;
    bool written;
  } cases[] = {
      {dir + "bin:" + std::getenv("PATH"),
       "recordpane.export.pdf.method=xslfop! recordpane.export.pdf.xslfop.print='1'",
       "the PDF was written, but its copy for the printer was refused", true},
      {dir + "bin", "recordpane.export.pdf.method=xslfop!", "the formatter \"fop\" is not on the PATH", false},
  };
  for (const auto& c : cases) {
    const std::string pdf = dir + "out.pdf";
    std::filesystem::remove(pdf);
    const ProgramRun saved =
        RunCommand("sh", {"-c", "PATH=\"$1\"; shift; " + run, RECORDPANE_PROGRAM, c.path, examples + "tabular.rps",
                          "--db", examples + "shop.sql", "--retrieve", "--modify", c.setting, "--save-as", "pdf", pdf});
    EXPECT_EQ(saved.exitCode, 1) << c.said;
    EXPECT_NE(saved.err.find("cannot save the rows as pdf into " + pdf + ": " + c.said), std::string::npos)
        << saved.err;
    EXPECT_EQ(std::filesystem::exists(pdf), c.written) << c.said;
  }
}

// The most memory (kilobytes) that the program took for the steps; -1 when it failed. The sanitizers keep no freed
// memory aside for it, so that what it holds is what it uses.
long PeakKilobytes(const std::vector<std::string>& args) {
  const char* kept = std::getenv("ASAN_OPTIONS");
  const std::string before = kept != nullptr ? kept : "";
  ::setenv("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0", 1);
  const rp::test::SpawnedProgram run = rp::test::SpawnCommand(RECORDPANE_PROGRAM, args);
  if (kept != nullptr) {
    ::setenv("ASAN_OPTIONS", before.c_str(), 1);
  } else {
    ::unsetenv("ASAN_OPTIONS");
  }
  if (run.pid < 0) return -1;
  rp::test::ReadAll(run.out);
  rp::test::ReadAll(run.err);
  ::close(run.out);
  ::close(run.err);
  int status = 0;
  struct rusage usage {};
  if (::wait4(run.pid, &status, 0, &usage) != run.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// A long document is written out as it is made: saving it takes little more memory than the rows do, far less
// than the document would.
TEST(XslFoExamples, ALongDocumentIsNeverHeldWhole) {
  const std::string stem = ::testing::TempDir() + "fo_long";
  std::ofstream(stem + ".sql")
      << "create table product(id integer primary key, name varchar(30), unit varchar(16), price decimal(10,2), "
         "stock integer);\n"
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)\n"
         "insert into product select i, 'Product ' || i, 'piece', i % 1000, i % 97 from n;\n";
  const std::vector<std::string> rows = {kExamples + "tabular.rps", "--db", stem + ".sql", "--retrieve"};
  std::vector<std::string> count = rows, save = rows;
  count.push_back("--count");
  save.insert(save.end(), {"--save-as", "xslfo", stem + ".fo"});
  const long held = PeakKilobytes(count);
  const long saving = PeakKilobytes(save);
  ASSERT_GT(held, 0);
  ASSERT_GT(saving, 0);
  const auto document = static_cast<long>(std::filesystem::file_size(stem + ".fo") / 1024);
  EXPECT_GT(document, 50000) << "a document of some 70 MB";
  EXPECT_LT(saving - held, document / 4) << "rows " << held << " KB, saving " << saving << " KB, document " << document
                                         << " KB";
  for (const char* suffix : {".sql", ".fo"}) std::remove((stem + suffix).c_str());
}

// Rows and a summary each taller than any page: each row starts a page of its own, and the heights of the bands
// that follow one another are added without overflowing.
TEST(XslFoExamples, BandsTallerThanAPageStartAPageEach) {
  const std::string stem = ::testing::TempDir() + "fo_tall";
  std::ofstream(stem + ".sql") << "create table t(id integer primary key, m integer);\n"
                                  "insert into t values (1, 10), (2, 20), (3, 30);\n";
  std::ofstream(stem + ".rps") << "release 11.5;\nrecordpane(units=1)\nheader(height=20)\n"
                                  "detail(height=2147483647)\nsummary(height=2147483647)\n"
                                  "table(column=(type=long name=id dbname=\"t.id\") column=(type=long name=m "
                                  "dbname=\"t.m\") retrieve=\"select id, m from t\")\n"
                                  "column(name=id band=detail id=1 x=\"0\" y=\"0\" width=\"40\" height=\"16\")\n"
                                  "compute(name=total band=summary x=\"0\" y=\"0\" width=\"80\" height=\"16\" "
                                  "expression=\"sum(m for all)\")\n";
  const ProgramRun run =
      RunProgram({stem + ".rps", "--db", stem + ".sql", "--retrieve", "--save-as", "xslfo", stem + ".fo"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(stem + ".fo", std::ios::binary);
  std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::erase(document, '\0');  // the document's text is ASCII in UTF-16
  auto count = [&](const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = document.find(text); at != std::string::npos; at = document.find(text, at + 1)) ++found;
    return found;
  };
  EXPECT_EQ(count("break-before=\"page\""), 2u);
  EXPECT_EQ(count("top=\"0.208in\""), 3u);
  // The summary follows the last row on its page: the bands are held at the largest window coordinate (32,767
  // pixels, 341.322 in), as on screen and in print, so nothing is placed beyond what they hold.
  double lowest = 0;
  for (std::size_t at = document.find("top=\""); at != std::string::npos; at = document.find("top=\"", at + 1)) {
    lowest = std::max(lowest, std::stod(document.substr(at + 5)));
  }
  EXPECT_LE(lowest, 341.322 + 0.208) << document;
  for (const char* suffix : {".sql", ".rps", ".fo"}) std::remove((stem + suffix).c_str());
}

}  // namespace
