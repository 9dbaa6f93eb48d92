// Rich-text columns through the program: drawn formatted on screen and on paper, written as HTML, read as plain
// text by striprtf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "program_run.h"

namespace {

using rp::test::ProgramRun;
using rp::test::RunCommand;
using rp::test::RunProgram;

const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
const std::string kNotes = kExamples + "product-notes.rps";
const std::string kShop = kExamples + "shop.sql";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How many pixels of the rectangle are near the colour (0x00BBGGRR).
int PixelsNear(const std::string& png, rp::platform::Rect area, std::uint32_t colour) {
  auto picture = rp::platform::Picture::LoadFile(png);
  if (picture == nullptr) return -1;
  const rp::platform::Size size = picture->SourceSize();
  auto dc = rp::platform::DeviceContext::CreateRaster(size.cx, size.cy);
  dc->DrawPicture(*picture, rp::platform::Rect{0, 0, size.cx, size.cy});
  const std::vector<std::uint32_t> pixels = dc->Pixels();
  auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int count = 0;
  for (int y = area.top; y < area.bottom && y < size.cy; ++y) {
    for (int x = area.left; x < area.right && x < size.cx; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * size.cx + x];  // 0x00RRGGBB
      const bool near = std::abs(channel(p, 16) - channel(colour, 0)) < 40 &&
                        std::abs(channel(p, 8) - channel(colour, 8)) < 40 &&
                        std::abs(channel(p, 0) - channel(colour, 16)) < 40;
      count += near;
    }
  }
  return count;
}

TEST(RichTextColumns, DrawEachRunInItsOwnColourWithinTheCell) {
  const std::string png = ::testing::TempDir() + "rich_notes.png";
  const ProgramRun run = RunProgram({kNotes, "--db", kShop, "--retrieve", "--snapshot", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Row 1's note has a green run, row 2's a red one; the plain text of row 4 has neither.
  const rp::platform::Rect note1{178, 25, 476, 64}, note2{178, 65, 476, 104}, note4{178, 145, 476, 184};
  EXPECT_GT(PixelsNear(png, note1, 0x008000), 10);
  EXPECT_EQ(PixelsNear(png, note1, 0x0000C0), 0);
  EXPECT_GT(PixelsNear(png, note2, 0x0000C0), 10);
  EXPECT_EQ(PixelsNear(png, note4, 0x008000) + PixelsNear(png, note4, 0x0000C0), 0);
}

// A folder with a definition that shows one long note in a small cell, with the objects given beside it, and the
// scripts of tables that hold one note each.
class LongNote {
 public:
  explicit LongNote(const std::string& name, const std::string& objects = "")
      : dir_(::testing::TempDir() + name + "/") {
    std::filesystem::create_directories(dir_);
    std::ofstream(Definition())
        << "release 11.5;\nrecordpane(units=1)\ndetail(height=40)\n"
           "table(column=(type=long name=id dbname=\"n.id\") column=(type=char(8000000) name=note "
           "dbname=\"n.note\") retrieve=\"select id, note from n\")\n"
           "column(name=note band=detail id=2 x=\"4\" y=\"3\" width=\"296\" height=\"34\" "
           "richedit.autoselect=no font.face=\"Liberation Sans\" font.height=\"-10\" background.mode=\"1\")\n"
        << objects;
  }
  std::string Dir() const { return dir_; }
  std::string Definition() const { return dir_ + "note.rps"; }
  // The script of a table whose one note is the SQL expression given. hex(zeroblob(n)) is 2n zeros: each pair
  // becomes the text given.
  std::string Script(const std::string& name, const std::string& note) const {
    const std::string path = dir_ + name + ".sql";
    std::ofstream(path) << "create table n (id integer, note text);\ninsert into n values (1, " << note << ");\n";
    return path;
  }
  std::string ShortNote() const { return Script("short", "'{\\rtf1\\ansi Some words of a note.\\par}'"); }

 private:
  std::string dir_;
};

// A cell shows the top of its note: a long note, well formed, a run of groups that never close or one paragraph
// without an end, costs memory in proportion to its text, not to the document a reader would make of it. Each note is
// measured against a short one in the same cell.
TEST(RichTextColumns, ALongNoteInASmallCellCostsMemoryInProportionToItsText) {
  const LongNote folder("rich_long_note");
  const std::string dir = folder.Dir();
  const std::string definition = folder.Definition();
  const auto script = [&](const std::string& name, const std::string& note) { return folder.Script(name, note); };
  const std::string shortNote = folder.ShortNote();
  const struct {
    const char* name;
    std::string note;  // two to six million characters
    bool drawn;
  } cases[] = {
      {"well formed", "'{\\rtf1\\ansi ' || replace(hex(zeroblob(80000)), '00', 'Some words of a note.\\par ') || '}'",
       true},
      {"never closed", "'{\\rtf1 ' || replace(hex(zeroblob(2000000)), '00', '{')", false},
      {"one paragraph", "'{\\rtf1\\ansi ' || replace(hex(zeroblob(270000)), '00', 'Some words of a note. ') || '}'",
       true},
  };
  const std::string png = dir + "note.png";
  const rp::test::FreeingAtOnce measured;
  const ProgramRun base = RunProgram({definition, "--db", shortNote, "--retrieve", "--snapshot", png});
  ASSERT_EQ(base.exitCode, 0) << base.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunProgram({definition, "--db", script("long", c.note), "--retrieve", "--snapshot", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The note's text is held a few times over, as UTF-8 and UTF-16: some 30 bytes a character at most.
    EXPECT_LT(run.peakKb - base.peakKb, 60 * 1024) << run.peakKb << " against " << base.peakKb;
    // The first lines of the note are drawn in the cell; groups that never close hold no text.
    EXPECT_EQ(PixelsNear(png, rp::platform::Rect{4, 3, 300, 37}, 0x000000) > 40, c.drawn);
  }
}

// striprtf reads a long note for its plain text alone: memory in proportion to the text, whether a compute asks
// (--get) or an expression (describe), never the document of a paragraph a line, and the text is made where the
// value keeps it. A note of 20 MB is measured against a short note read the same way.
TEST(RichTextColumns, StripRtfOfALongNoteCostsMemoryInProportionToItsText) {
  const LongNote folder("rich_long_strip",
                        "compute(name=plain band=detail x=\"304\" y=\"3\" width=\"100\" "
                        "height=\"34\" expression=\"striprtf(note)\")\n");
  // Each note in a database file, as a user keeps it (a script's database would be held in memory beside it): 800,000
  // paragraphs in 20,800,000 characters, and the short one.
  const auto database = [&](const std::string& name, const std::string& script) {
    const std::string path = folder.Dir() + name + ".db";
    std::remove(path.c_str());
    const ProgramRun made = RunCommand("sqlite3", {path, ".read " + script});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return path;
  };
  const std::string longNote =
      database("long", folder.Script("long",
                                     "'{\\rtf1\\ansi ' || replace(hex(zeroblob(800000)), '00', "
                                     "'Some words of a note.\\par ') || '}'"));
  const std::string shortNote = database("short", folder.ShortNote());
  const struct {
    const char* door;
    std::vector<std::string> asks;
  } cases[] = {
      {"a compute", {"--get", "1", "plain"}},
      {"an expression", {"--describe", "evaluate('striprtf(note)', 1)"}},
  };
  // The paragraphs joined by CR LF, the empty one after the last left out.
  std::string expected;
  expected.reserve(18400000);
  for (int i = 0; i < 800000; ++i) expected += i == 0 ? "Some words of a note." : "\r\nSome words of a note.";
  expected += "\n";
  const rp::test::FreeingAtOnce measured;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.door);
    std::vector<std::string> args{folder.Definition(), "--db", shortNote, "--retrieve"};
    args.insert(args.end(), c.asks.begin(), c.asks.end());
    const ProgramRun base = RunProgram(args);
    ASSERT_EQ(base.exitCode, 0) << base.err;
    EXPECT_EQ(base.out, "Some words of a note.\n");
    args[2] = longNote;
    const ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out == expected) << run.out.size() << " characters";
    // The note, as the database gives it and as the row holds it, and its plain text, as the value holds it and as
    // the program prints it: a 20 MB note keeps the program under 200 MB, of which the program itself takes some
    // 40, so 160 beyond the short note's run. The document of its paragraphs would take some 400 bytes each.
    EXPECT_LT(run.peakKb - base.peakKb, 160 * 1024) << run.peakKb << " against " << base.peakKb;
  }
}

TEST(RichTextColumns, PrintShowsTheTextAndStripRtfReadsIt) {
  const std::string pdf = ::testing::TempDir() + "rich_notes.pdf";
  const ProgramRun run = RunProgram({kNotes, "--db", kShop, "--retrieve", "--describe",
                                     "evaluate('striprtf(note)', 2) evaluate('striprtf(note)', 4)", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Dark roast \u2013 grind fresh & keep dry.\nAged 18 months. Contains milk.\n");
  const ProgramRun text = RunCommand("/usr/bin/pdftotext", {"-layout", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const char* words : {"Organic sencha, first flush.", "grind fresh & keep dry.", "Baked daily; caf\u00e9"}) {
    EXPECT_NE(text.out.find(words), std::string::npos) << words << "\n" << text.out;
  }
  EXPECT_EQ(text.out.find("rtf1"), std::string::npos);
}

TEST(RichTextColumns, AWebPageShowsACellFormatted) {
  const std::string page = ::testing::TempDir() + "rich_notes.html";
  const ProgramRun run = RunProgram({kNotes, "--db", kShop, "--retrieve", "--modify",
                                     "recordpane.htmlgen.htmlversion='4.0'", "--save-as", "html", page});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string markup = ReadFile(page);
  EXPECT_EQ(markup.find("rtf1"), std::string::npos);
  EXPECT_NE(markup.find("<div >\n<p style=\"margin:0pt\"><span style=\"white-space:pre-wrap;font-family:'Liberation "
                        "Sans';font-size:9pt;font-weight:bold\">Organic</span>"),
            std::string::npos)
      << markup;
  EXPECT_NE(markup.find("color:#c00000\">keep dry</span>"), std::string::npos);
  EXPECT_NE(markup.find(" &amp; </span>"), std::string::npos);
  if (std::filesystem::exists("/usr/bin/xmllint")) {
    const ProgramRun lint = RunCommand("/usr/bin/xmllint", {"--html", "--noout", page});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_EQ(lint.err, "");
  }
}

// An output that cannot carry rich text carries a rich-text cell's readable text, as striprtf gives it.
TEST(RichTextColumns, OutputsWithoutRichTextCarryTheReadableText) {
  const std::string dir = ::testing::TempDir();
  const struct {
    std::vector<std::string> step;
    std::string file;
  } cases[] = {
      {{"--save-text", dir + "rich_notes.txt", "\\t", "", "\\n", "no"}, dir + "rich_notes.txt"},
      {{"--save-as", "html", dir + "rich_notes32.html"}, dir + "rich_notes32.html"},
      {{"--save-as", "xslfo", dir + "rich_notes.fo"}, dir + "rich_notes.fo"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {kNotes, "--db", kShop, "--retrieve"};
    args.insert(args.end(), c.step.begin(), c.step.end());
    const ProgramRun run = RunProgram(args);
    ASSERT_EQ(run.exitCode, 0) << c.file << ": " << run.err;
    std::string written = ReadFile(c.file);
    // The XSL-FO document is UTF-16: its ASCII reads without the high bytes.
    if (written.starts_with("\xFF\xFE")) std::erase(written, '\0');
    EXPECT_EQ(written.find("rtf1"), std::string::npos) << c.file;
    EXPECT_NE(written.find("Organic sencha, first flush."), std::string::npos) << written.substr(0, 3000);
  }
}

}  // namespace

namespace {

// The pages of a PDF as text, split at form feeds.
std::vector<std::string> PdfPages(const std::string& pdf) {
  const ProgramRun text = RunCommand("/usr/bin/pdftotext", {pdf, "-"});
  std::vector<std::string> pages;
  std::string page;
  for (const char c : text.out) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

const std::string kLetter = kExamples + "form-letter.rps";

TEST(RichTextPresentation, PrintsOneLetterPerRowWithItsValuesAndPageNumbers) {
  const std::string pdf = ::testing::TempDir() + "rich_letters.pdf";
  const ProgramRun run = RunProgram({kLetter, "--db", kShop, "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  // sqlite3: the customers' order counts and totals, by id.
  const struct {
    const char *name, *city, *orders, *total;
  } letters[] = {{"Ada Lindqvist", "Uppsala", "3", "16.40"},
                 {"Bruno Keller", "Basel", "3", "25.85"},
                 {"Chiara Rossi", "Torino", "2", "10.88"},
                 {"Dmitri Orlov", "Riga", "2", "22.50"},
                 {"Elif Yilmaz", "Izmir", "2", "5.07"}};
  ASSERT_EQ(pages.size(), std::size(letters));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string& page = pages[i];
    EXPECT_NE(page.find(std::string("Dear ") + letters[i].name + ","), std::string::npos) << page;
    EXPECT_NE(page.find(std::string("with us in ") + letters[i].city), std::string::npos) << page;
    EXPECT_NE(page.find(std::string("You placed ") + letters[i].orders + " orders"), std::string::npos) << page;
    EXPECT_NE(page.find(letters[i].total), std::string::npos) << page;
    EXPECT_NE(page.find("Page " + std::to_string(i + 1) + " of 5"), std::string::npos) << page;
    EXPECT_NE(page.find("The Corner Shop \u2013 4 Market Street"), std::string::npos) << page;
  }
}

// A changed computed field is printed as it now reads, and a destroyed one no longer shows its value: the
// document's window takes its fields' texts from the object each time the definition changes.
TEST(RichTextPresentation, ALetterShowsItsComputedFieldAsTheDefinitionNowReads) {
  const std::string pdf = ::testing::TempDir() + "rich_letters_changed.pdf";
  const struct {
    std::string modify, shown, gone;
  } cases[] = {
      {"page_no.expression=\"'Sheet ' + page() + '/' + pagecount() + ' (' + string(orders * 10) + ')'\"",
       "Sheet 1/5 (30)", "Page 1 of 5"},
      {"page_no.format=\"0.00\" page_no.expression=\"total * 2\"", "32.80", "Page 1 of 5"},
      {"destroy page_no", "page_no", "Page 1 of 5"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram({kLetter, "--db", kShop, "--retrieve", "--modify", c.modify, "--print", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 5u) << c.modify;
    EXPECT_NE(pages[0].find(c.shown), std::string::npos) << c.modify << "\n" << pages[0];
    EXPECT_EQ(pages[0].find(c.gone), std::string::npos) << c.modify << "\n" << pages[0];
  }
}

// Print preview shows the pages at its zoom: at 50 percent a whole letter stands centred in the window, the desk
// beside it, and the next letter's page begins under it.
TEST(RichTextPresentation, PrintPreviewShowsThePagesAtItsZoom) {
  const std::string png = ::testing::TempDir() + "rich_letters_preview.png";
  const ProgramRun run =
      RunProgram({kLetter, "--db", kShop, "--retrieve", "--modify",
                  "recordpane.print.preview=yes recordpane.print.preview.zoom=50", "--snapshot", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The window is 800 pixels wide: the half-size sheet (397 wide) from x 201, the gap to the next one at y 536.
  const rp::platform::Rect desk{20, 100, 180, 300}, sheet{210, 15, 590, 35}, gap{250, 538, 550, 542};
  const auto area = [](rp::platform::Rect r) { return r.Width() * r.Height(); };
  EXPECT_EQ(PixelsNear(png, desk, 0xC0C0C0), area(desk));
  EXPECT_EQ(PixelsNear(png, sheet, 0xFFFFFF), area(sheet));
  EXPECT_EQ(PixelsNear(png, gap, 0xC0C0C0), area(gap));
  const ProgramRun plain = RunProgram({kLetter, "--db", kShop, "--retrieve", "--snapshot", png});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_LT(PixelsNear(png, desk, 0xC0C0C0), area(desk) / 4);  // at full size the page covers it
}

TEST(RichTextPresentation, PrintsOnPaperThroughThePrinterOfTheSettings) {
  const std::string file = ::testing::TempDir() + "rich_letters_paper.out";
  std::remove(file.c_str());
  const ProgramRun run = RunProgram(
      {kLetter, "--db", kShop, "--retrieve", "--modify", "recordpane.print.filename='" + file + "'", "--print-paper"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(file);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_NE(pages[1].find("Dear Bruno Keller,"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("Page 2 of 5"), std::string::npos) << pages[1];
  std::remove(file.c_str());
}

// The edit text of the current field (the document's window types into it) and of a rich-text cell: a field's text
// is read as a value of its column, a cell's stored value is kept as it was typed.
TEST(RichTextPresentation, TypedTextReachesFieldsAndRichTextCells) {
  const ProgramRun letter =
      RunProgram({kLetter, "--db", kShop, "--retrieve", "--type", "2", "name", "Bruno & Co", "--get", "2", "name"});
  ASSERT_EQ(letter.exitCode, 0) << letter.err;
  EXPECT_EQ(letter.out, "Bruno & Co\n");
  const std::string rich = "{\\rtf1\\ansi {\\b Big} cheese\\par}";
  const ProgramRun notes =
      RunProgram({kNotes, "--db", kShop, "--retrieve", "--type", "4", "note", rich, "--get", "4", "note"});
  ASSERT_EQ(notes.exitCode, 0) << notes.err;
  EXPECT_EQ(notes.out, rich + "\n");
}

TEST(RichTextPresentation, TheWrittenDefinitionReadsBackAndShowsTheSameDocument) {
  const ProgramRun first = RunProgram({kLetter, "--describe", "recordpane.syntax"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  for (const char* clause : {"column(name=total id=5 width=\"1000\" format=\"#,##0.00\" tabsequence=0 ",
                             "column(name=name id=2 width=\"2000\" format=\"[general]\" tabsequence=10 ",
                             "compute(band=detail name=page_no lineremove=no multiline=no width.autosize=no "}) {
    EXPECT_NE(first.out.find(clause), std::string::npos) << clause << "\n" << first.out;
  }
  const std::string copy = ::testing::TempDir() + "rich_letter_copy.rps";
  {
    std::ofstream out(copy, std::ios::binary);
    out << first.out;
  }
  const ProgramRun again = RunProgram({copy, "--describe", "recordpane.syntax"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  const std::string pdf = ::testing::TempDir() + "rich_letter_copy.pdf";
  ASSERT_EQ(RunProgram({copy, "--db", kShop, "--retrieve", "--print", pdf}).exitCode, 0);
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_NE(pages[4].find("Dear Elif Yilmaz,"), std::string::npos);
}

}  // namespace

namespace {

TEST(RichTextPresentation, PropertiesAreDescribedModifiedAndWrittenBack) {
  const std::string modify =
      "recordpane.richtext.wordwrap=no recordpane.richtext.toolbar=yes recordpane.richtext.displayonly=yes "
      "recordpane.richtext.inputfieldbackcolor=255 recordpane.richtext.statusbar=yes";
  const ProgramRun run = RunProgram({kLetter, "--modify", modify, "--describe",
                                     "recordpane.richtext.wordwrap recordpane.richtext.toolbar "
                                     "recordpane.richtext.readonly recordpane.richtext.inputfieldbackcolor "
                                     "recordpane.richtext.statusbar recordpane.richtext.headerfooter",
                                     "--describe", "recordpane.syntax"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("release")), "no\nyes\nyes\n255\nno\nyes\n");
  EXPECT_NE(run.out.find("richtext.inputfieldbackcolor=255 richtext.backcolor=1073741824  richtext.wordwrap=no "
                         "richtext.toolbar=yes richtext.displayonly=yes)"),
            std::string::npos)
      << run.out;
  // The window shows the first row's page first.
  const std::string png = ::testing::TempDir() + "rich_letter_rows.png";
  const ProgramRun shown = RunProgram({kLetter, "--db", kShop, "--retrieve", "--snapshot", png, "--describe",
                                       "recordpane.firstrowonpage recordpane.lastrowonpage"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, "1\n1\n");
  // Not for another style, and never the initial file.
  EXPECT_EQ(RunProgram({kNotes, "--describe", "recordpane.richtext.toolbar"}).exitCode, 1);
  EXPECT_EQ(RunProgram({kNotes, "--modify", "recordpane.richtext.toolbar=yes"}).exitCode, 1);
  EXPECT_EQ(RunProgram({kLetter, "--describe", "recordpane.richtext.initialfile"}).exitCode, 1);
  // Whether the header and footer stand on each page is read from the definition alone.
  EXPECT_EQ(RunProgram({kLetter, "--modify", "recordpane.richtext.headerfooter=no"}).exitCode, 1);
}

}  // namespace

namespace {

TEST(RichTextPresentation, AGeneratedDefinitionShowsOneFieldPerColumn) {
  const std::string pdf = ::testing::TempDir() + "rich_generated.pdf";
  const ProgramRun run = RunProgram({"--db", kShop, "--from-sql", "select id, name, city from customer order by id",
                                     "style(type=richtext)", "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_NE(pages[1].find("Id: 2\nName: Bruno Keller\nCity: Basel"), std::string::npos) << pages[1];
}

// A column's label from the database's column attributes stands as it is written, its own colon included; a
// column without one is named by its name and a colon.
TEST(RichTextPresentation, AGeneratedDocumentLabelsAColumnByItsLabelText) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "rich_labels.sql";
  std::ofstream(script) << "create table customer (id integer primary key, name varchar(20), city varchar(20));\n"
                           "insert into customer values (1, 'Ada Lindqvist', 'Oslo');\n"
                           "create table rp_column_attributes (table_name text, column_name text, label text, "
                           "heading text, format text, validation text, edit_style text, initial_value text, "
                           "label_position integer);\n"
                           "insert into rp_column_attributes (table_name, column_name, label) "
                           "values ('customer', 'name', 'Surname:');\n";
  const std::string pdf = dir + "rich_labels.pdf";
  const ProgramRun run = RunProgram({"--db", script, "--from-sql", "select id, name, city from customer",
                                     "style(type=richtext)", "--retrieve", "--print", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Id: 1\nSurname: Ada Lindqvist\nCity: Oslo"), std::string::npos) << pages[0];
}

}  // namespace

namespace {

// A stored rich text as another program reads it: its text, with bold runs and colours, comes through.
TEST(RichTextStoredForm, OtherReadersTakeItsText) {
  namespace richtext = rp::platform::richtext;
  const std::u16string stored = richtext::WriteRtf(
      richtext::ReadRtf(u"{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}Plain {\\b bold} "
                        u"{\\cf1 red} caf\u00e9 \u20ac 5 & \\{tabs\\}\\tab end\\par Second line\\par}"));
  const std::string path = ::testing::TempDir() + "rich_stored.rtf";
  {
    std::ofstream out(path, std::ios::binary);
    for (const char16_t c : stored) out << static_cast<char>(c);  // the stored form is 7-bit
  }
  const std::string expected = "Plain bold red caf\u00e9 \u20ac 5 & {tabs}\tend";
  if (std::filesystem::exists("/usr/bin/unrtf")) {
    const ProgramRun text = RunCommand("/usr/bin/unrtf", {"--text", path});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Plain bold red caf"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Second line"), std::string::npos) << text.out;
  }
  if (std::filesystem::exists("/usr/bin/soffice")) {
    const std::string dir = ::testing::TempDir() + "rich_stored_out";
    std::filesystem::create_directories(dir);
    const ProgramRun converted =
        RunCommand("/usr/bin/soffice", {"--headless", "-env:UserInstallation=file://" + dir + "/profile",
                                        "--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir, path});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const std::string text = ReadFile(dir + "/rich_stored.txt");
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("Second line"), std::string::npos) << text;
  }
}

TEST(RichTextColumns, ARichTextLongerThanItsColumnIsRefusedWithItsSize) {
  // The note column holds 40 characters here; the plain value fits, its rich text does not.
  std::string definition = ReadFile(kNotes);
  const std::string wide = "type=char(4000) name=note";
  ASSERT_NE(definition.find(wide), std::string::npos);
  definition.replace(definition.find(wide), wide.size(), "type=char(40) name=note");
  const std::string path = ::testing::TempDir() + "rich_notes_40.rps";
  std::ofstream(path) << definition;
  const std::string rich = "{\\rtf1\\ansi {\\b Aged} 18 months. Contains milk.\\par}";
  const ProgramRun run =
      RunProgram({path, "--db", kShop, "--retrieve", "--type", "4", "note", rich, "--get", "4", "note"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Rich Text entered requires 52 of storage. This exceeds the size of the column (40)."),
            std::string::npos)
      << run.err;
  const ProgramRun fits = RunProgram({path, "--db", kShop, "--retrieve", "--type", "4", "note",
                                      "{\\rtf1 {\\b Aged} 18 months.\\par}", "--get", "4", "note"});
  EXPECT_EQ(fits.exitCode, 0) << fits.err;
  EXPECT_EQ(fits.out, "{\\rtf1 {\\b Aged} 18 months.\\par}\n");
  std::remove(path.c_str());
}

}  // namespace
