// Printing into a PDF: refusals, and pages broken as the page height and the groups ask.

#include "engine/paint/print_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/host_event_state.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/settings_object.h"
#include "engine/core/template_lists.h"
#include "engine/data/data_buffer.h"
#include "engine/data/new_row.h"
#include "engine/data/row.h"
#include "engine/data/table_record.h"
#include "engine/files/render/save_as.h"
#include "engine/layout/layout_state.h"
#include "engine/layout/page_table.h"
#include "engine/layout/paginator.h"
#include "engine/paint/windowless_rows.h"
#include "platform/print/printers.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

// The ids are the only text on a page, so the tests below can find rows in a PDF by their numbers.
constexpr char16_t kDefinition[] =
    uR"(release 11.5;
recordpane(units=1)
header(height=20)
detail(height=20)
footer(height=20)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";

// The ids run from 1 to count, so the last row of Rows(40) prints as 40.
std::unique_ptr<RPInstance> Rows(int count) {
  return testing::WindowlessRows(kDefinition, count, 400, 300);
}

TEST(PrintDocument, RefusesANestedJobAndAFileThatCannotBeWritten) {
  auto instance = Rows(3);
  const std::string pdf = ::testing::TempDir() + "print_document_nested.pdf";
  // Setting the flag by hand puts the instance in the state of a running job without needing a
  // callback.
  instance->state.Set(State::Printing);
  EXPECT_EQ(rpPrintToPdf(*instance, pdf), -1) << "a print inside a running job is refused";
  EXPECT_FALSE(std::ifstream(pdf).good());
  // The flag has to go before the next calls, or they would be refused for the nesting and say
  // nothing about their paths.
  instance->state.Clear(State::Printing);
  EXPECT_EQ(rpPrintToPdf(*instance, "/no/such/folder/x.pdf"), -1);
  EXPECT_EQ(rpPrintToPdf(*instance, ""), -1);
  // The same instance prints normally after three refusals, so a refusal must leave nothing behind
  // that blocks a later job.
  EXPECT_EQ(rpPrintToPdf(*instance, pdf), 1);
  EXPECT_TRUE(std::ifstream(pdf).good());
  std::remove(pdf.c_str());
  EXPECT_FALSE(instance->state.Has(State::Printing)) << "the job's state is switched back";
}

// The search goes on one character after the start of each match, so overlapping matches count
// too: "aa" occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// The standard output of a shell command.
std::string Output(const std::string& command) {
  // The exit status is dropped and a failed popen gives an empty string, so callers can judge a
  // command only by what it wrote. Error output is not captured.
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    // Lines longer than the buffer arrive in pieces and are joined again by the appending.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(PrintDocument, ThePdfSavePrintsThroughPostScriptWithRealText) {
  // "command -v" prints something for a tool that exists and nothing for one that doesn't, so
  // empty output means the tool is missing and the test is skipped.
  if (Output("command -v gs").empty() || Output("command -v pdftotext").empty()) {
    GTEST_SKIP() << "ghostscript and poppler-utils are needed";
  }
  auto instance = Rows(40);
  const std::string pdf = ::testing::TempDir() + "print_document_save.pdf";
  // A successful export answers with the number of rows, unlike rpPrintToPdf, which answers 1.
  ASSERT_EQ(rpExportPdf(*instance, pdf), 40) << "the rows saved";
  const std::string text = Output("pdftotext -layout '" + pdf + "' -");
  for (const char* row : {"1", "17", "39", "40"}) {
    // The newline ties the number to the start of a line, so the 9 inside 39 could not pass for a
    // row of its own.
    EXPECT_NE(text.find(std::string("\n") + row), std::string::npos) << row << " in:\n" << text;
  }
  EXPECT_FALSE(instance->state.Has(State::Printing));
  std::remove(pdf.c_str());
}

// A document of more pages than the conversion takes at a time is converted part by part while it prints: the PDF
// has every page of the print, in order.
TEST(PrintDocument, ALongPdfSaveHasEveryPageOfThePrintInOrder) {
  if (Output("command -v gs").empty() || Output("command -v pdftotext").empty() ||
      Output("command -v pdfinfo").empty()) {
    GTEST_SKIP() << "ghostscript and poppler-utils are needed";
  }
  // A letter sheet is 1056 pixels high at 96 to the inch and holds at most 52 rows of 20 pixels,
  // so 6000 rows need at least 116 pages, enough for the check against 100.
  constexpr int kRows = 6000;
  auto instance = Rows(kRows);
  const std::string saved = ::testing::TempDir() + "print_document_long_save.pdf";
  const std::string printed = ::testing::TempDir() + "print_document_long_print.pdf";
  ASSERT_EQ(rpExportPdf(*instance, saved), kRows);
  ASSERT_EQ(rpPrintToPdf(*instance, printed), 1);
  // "Pages:" is six characters long, and stoi skips the blanks after it. Without that line the
  // result is 0, which fails the comparison with 100 instead of throwing.
  const auto pages = [](const std::string& pdf) {
    const std::string info = Output("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
  };
  EXPECT_GT(pages(saved), 100);
  EXPECT_EQ(pages(saved), pages(printed));
  // Every line of the text that holds a number only: the rows, as the pages show them.
  std::istringstream text(Output("pdftotext -layout '" + saved + "' -"));
  std::vector<int> shown;
  for (std::string line; std::getline(text, line);) {
    // pdftotext puts a form feed before the first line of a following page. If it stayed, that
    // line would not count as digits only and its row would be lost.
    const std::size_t first = line.find_first_not_of(" \f");
    // A blank line has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) continue;
    // For a form feed, two blanks, "57" and a blank, first is 3 and the last kept position is 4,
    // so the length is 4 - 3 + 1 = 2 and "57" remains.
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    if (line.find_first_not_of("0123456789") == std::string::npos) shown.push_back(std::stoi(line));
  }
  std::vector<int> expected(kRows);
  for (int row = 0; row < kRows; ++row) expected[row] = row + 1;
  // Comparing the whole list catches a row that is missing, doubled or out of order where two
  // converted parts meet.
  EXPECT_EQ(shown, expected);
  std::remove(saved.c_str());
  std::remove(printed.c_str());
}

// With "distill.customPostScript" on, the export prints through the object's own printer, which must be a
// PostScript printer; its print-to-file name is its own again afterwards, and a refused printer keeps the earlier file.
TEST(PrintDocument, ThePdfSaveThroughTheObjectsOwnPostScriptPrinter) {
  if (Output("command -v gs").empty() || Output("command -v pdftotext").empty()) {
    GTEST_SKIP() << "ghostscript and poppler-utils are needed";
  }
  const std::string pdf = ::testing::TempDir() + "print_document_own_printer.pdf";
  // The result is the row count for the PostScript printer and -1 for a printer of another kind or
  // an unknown name.
  const struct {
    std::u16string_view printer;
    std::int32_t result;
  } cases[] = {
      {platform::kPostScriptPrinterName, 5},
      {platform::kDefaultPrinterName, -1},  // a PDF printer
      {u"No Such Printer", -1},
  };
  for (const auto& c : cases) {
    auto instance = Rows(5);
    rpExportChainOf(*instance).Ensure<RPPDFSettings>(TemplateListKind::PDF).customPostScript.number = 1;
    instance->print.printerName = c.printer;
    // This name differs from the export's target, so the check afterwards shows that the setting
    // survives both a finished and a refused export.
    instance->print.fileName = u"/elsewhere/own.prn";
    {
      // The inner block closes the stream, so the text is on disk before the export starts.
      std::ofstream earlier(pdf, std::ios::trunc);
      earlier << "earlier";
    }
    EXPECT_EQ(rpExportPdf(*instance, pdf), c.result) << runtime::Utf16ToUtf8(c.printer);
    EXPECT_EQ(instance->print.fileName, u"/elsewhere/own.prn");
    EXPECT_EQ(instance->print.printerName, c.printer);
    // After a refusal the file still holds plain text and not a PDF, so the complaints of
    // pdftotext are discarded.
    const std::string text = Output("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    if (c.result >= 0) {
      EXPECT_NE(text.find("\n5"), std::string::npos) << text;
    } else {
      std::ifstream kept(pdf);
      // The whole content is compared, so a file that was emptied or partly overwritten before the
      // refusal would fail as well.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
    }
  }
  std::remove(pdf.c_str());
}

// The defaulted comparison lets a test check a whole sequence of events, order included, with one
// EXPECT_EQ.
struct PrintEvent {
  int code;
  std::intptr_t first, second;
  friend bool operator==(const PrintEvent&, const PrintEvent&) = default;
};
// The callbacks are plain functions and reach the instance through this pointer. It must be set
// before a print that calls them, and each test resets it at its end because the instance dies
// with the test.
RPInstance* g_printing = nullptr;
// The list outlives a test, so a test that compares it has to clear it before printing.
std::vector<PrintEvent> g_events;
int g_nestedAnswer = 0;
// The start value of -1 differs from both 0 and 1, so a start event that never came can't be
// mistaken for an answer.
std::int32_t g_jobWord = -1;

// Records the print events (and whether the job counts as printing its pages), leaves page 2 out, and tries to
// print again from inside the job.
void RecordPrintEvent(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  // The event code sits above the low 16 bits of wParam; its arguments are read from the instance.
  const int code = static_cast<int>(wParam >> 16);
  const RPEventArgs& args = g_printing->events.args;
  // The second argument is kept for 2324 only, where it is the copy. Other codes store 0, so the
  // expected list doesn't depend on what their second slot holds.
  g_events.push_back({code, args[0], code == 2324 ? args[1] : 0});
  if (code == 2323) g_jobWord = g_printing->printJobActive;
  // An answer of 1 leaves the page out. The event comes once per copy, so page 2 is refused in
  // both copies.
  if (code == 2324 && args[0] == 2) g_printing->events.answer = 1;
  if (code == 2324 && args[0] == 1)
    g_nestedAnswer = rpPrintToPdf(*g_printing, ::testing::TempDir() + "print_document_inner.pdf");
}

// With 3 pages and 2 copies the events are 2323 with 3, six of 2324 and 2325 with 4: a refused
// page is still announced but not counted as printed. The inner print attempts add no events to
// the list.
TEST(PrintDocument, TellsTheHostAboutThePagesAndSkipsThoseItRefuses) {
  auto instance = Rows(120);
  g_printing = instance.get();
  g_events.clear();
  instance->events.callback = &RecordPrintEvent;
  instance->print.copies = 2;
  // Collated copies run through all the pages before the next copy starts, which is the order the
  // nested loops below build.
  instance->state2.Set(State2::PrintCollate);
  const std::string pdf = ::testing::TempDir() + "print_document_events.pdf";
  ASSERT_EQ(rpPrintToPdf(*instance, pdf), 1);
  std::vector<PrintEvent> print;
  for (const PrintEvent& e : g_events)
    if (e.code >= 2323 && e.code <= 2325) print.push_back(e);
  ASSERT_FALSE(print.empty());
  // The page count is taken from the job's own first event, so the test holds however many rows
  // fit on a sheet.
  const auto pages = static_cast<int>(print.front().first);
  // Three pages are needed so that a page follows the refused one and the job is seen to go on.
  ASSERT_GE(pages, 3) << "120 rows of 20 pixels on letter paper";
  std::vector<PrintEvent> expected{{2323, pages, 0}};
  for (int copy = 1; copy <= 2; ++copy)
    for (int page = 1; page <= pages; ++page) expected.push_back({2324, page, copy});
  expected.push_back({2325, 2 * (pages - 1), 0});
  EXPECT_EQ(print, expected);
  EXPECT_EQ(g_jobWord, 1) << "the job prints its pages";
  EXPECT_EQ(instance->printJobActive, 0) << "and no longer after it";
  EXPECT_EQ(g_nestedAnswer, -1) << "a print from inside the job is refused";
  EXPECT_FALSE(std::ifstream(::testing::TempDir() + "print_document_inner.pdf").good());
  std::remove(pdf.c_str());
  g_printing = nullptr;
}

// Records the pages the job prints (those of the page range).
void RecordPrintedPage(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  const int code = static_cast<int>(wParam >> 16);
  // Arguments are the page and the copy; the test that uses this callback looks at the page alone.
  if (code == 2324) g_events.push_back({code, g_printing->events.args[0], g_printing->events.args[1]});
}

// The engine prints the spans of a page range read before a fault (a host's own front end may refuse the range).
TEST(PrintDocument, AMalformedPageRangePrintsTheSpansReadBeforeItsFault) {
  auto instance = Rows(120);
  g_printing = instance.get();
  instance->events.callback = &RecordPrintedPage;
  const std::string pdf = ::testing::TempDir() + "print_document_range.pdf";
  // In "2,3-" the second span has no end, so page 2 alone is printed. "3, 1" is well formed
  // despite its blank, and its pages come out in document order, 1 before 3.
  for (const auto& [range, printed] :
       std::vector<std::pair<std::u16string, std::vector<std::intptr_t>>>{{u"2,3-", {2}}, {u"3, 1", {1, 3}}}) {
    // Both ranges go through the same instance and list, so the first range's pages must not
    // remain for the second.
    g_events.clear();
    instance->print.pageRange = range;
    ASSERT_EQ(rpPrintToPdf(*instance, pdf), 1);
    std::vector<std::intptr_t> pages;
    for (const PrintEvent& e : g_events) pages.push_back(e.first);
    EXPECT_EQ(pages, printed);
  }
  std::remove(pdf.c_str());
  g_printing = nullptr;
}

// Cancels the job while page 2 is prepared.
void CancelOnPageTwo(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  const int code = static_cast<int>(wParam >> 16);
  const RPEventArgs& args = g_printing->events.args;
  // The event is recorded before the cancel, so page 2 itself appears in the expected list.
  if (code == 2324) g_events.push_back({code, args[0], args[1]});
  // Inside a job the cancel answers 1; the test also calls it with nothing printing and expects
  // -1.
  if (code == 2324 && args[0] == 2) g_nestedAnswer = rpCancelPrint(*g_printing);
}

TEST(PrintDocument, CancelStopsTheJobAfterThePageAndLeavesNoDocument) {
  auto instance = Rows(120);
  g_printing = instance.get();
  g_events.clear();
  g_nestedAnswer = 0;
  instance->events.callback = &CancelOnPageTwo;
  EXPECT_EQ(rpCancelPrint(*instance), -1) << "nothing is printing";
  const std::string pdf = ::testing::TempDir() + "print_document_cancel.pdf";
  EXPECT_EQ(rpPrintToDocument(*instance, pdf, platform::PagedFormat::Pdf), -1);
  EXPECT_FALSE(std::ifstream(pdf).good());
  EXPECT_EQ(g_events, (std::vector<PrintEvent>{{2324, 1, 1}, {2324, 2, 1}})) << "no page after the cancel";
  EXPECT_EQ(g_nestedAnswer, 1);
  EXPECT_FALSE(instance->print.flags.Has(PrintFlag::CancelRequested)) << "the next job starts afresh";
  // With the callback still in place the next print would cancel itself at page 2 again.
  instance->events.callback = nullptr;
  // The flag is set by hand to act as a leftover request: a job has to drop it at its start, or
  // this print would stop too.
  instance->print.flags.Set(PrintFlag::CancelRequested);
  EXPECT_EQ(rpPrintToDocument(*instance, pdf, platform::PagedFormat::Pdf), 1) << "a cancel from before the job";
  std::remove(pdf.c_str());
  g_printing = nullptr;
}

// Takes the document's folder away while page 1 is prepared: the document cannot be completed.
std::string g_vanishingFolder;
void RemoveFolderOnPageOne(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  const int code = static_cast<int>(wParam >> 16);
  // The event comes after the job has started, so the print begins with a valid folder and fails
  // only later, unlike the path in the first test that is bad from the outset.
  if (code == 2324 && g_printing->events.args[0] == 1) std::filesystem::remove_all(g_vanishingFolder);
}

TEST(PrintDocument, ADocumentThatCannotBeCompletedFailsTheJob) {
  auto instance = Rows(60);
  g_printing = instance.get();
  g_vanishingFolder = ::testing::TempDir() + "print_document_vanishing";
  std::filesystem::create_directories(g_vanishingFolder);
  instance->events.callback = &RemoveFolderOnPageOne;
  EXPECT_EQ(rpPrintToPdf(*instance, g_vanishingFolder + "/out.pdf"), -1);
  EXPECT_FALSE(std::filesystem::exists(g_vanishingFolder + "/out.pdf"));
  // A job that fails midway must give up the printing state as well, or later prints on the
  // instance would be refused as nested.
  EXPECT_FALSE(instance->state.Has(State::Printing));
  g_printing = nullptr;
}

// The sheet is the paper asked for, custom sizes included, and the margins are measured from its edges: the
// printers draw up to the edges, so no unprintable border is added to them.
TEST(PrintDocument, TheSheetIsThePaperAskedForWithTheMarginsFromItsEdges) {
  if (Output("command -v pdftotext").empty() || Output("command -v pdfinfo").empty()) {
    GTEST_SKIP() << "poppler-utils are needed";
  }
  // These units are thousandths of an inch: the margins of 500 are half an inch, and the text at x
  // 0 starts exactly on the left margin.
  constexpr char16_t kEdge[] =
      uR"(release 11.5;
recordpane(units=2 print.margin.left=500 print.margin.top=500 print.margin.right=500 print.margin.bottom=500)
detail(height=250)
table(column=(type=long name=id dbname="t.id"))
text(name=edge band=detail x="0" y="0" width="2000" height="200" text="Edge")
)";
  struct Case {
    const char16_t* settings;
    const char* pageSize;  // as pdfinfo shows it, points
  };
  // Size 256 takes the custom sides in millimetres: 150 is 566.9 pixels at 96 to the inch, rounded
  // to 567, or 425.25 points. Size 255 takes them in the object's units, so 5000 is 5 inches, or
  // 360 points. With a side missing, the default sheet is used.
  const Case cases[] = {
      {u"", "612 x 792 pts"},
      {u"recordpane.print.orientation=1", "792 x 612 pts"},
      {u"recordpane.print.paper.size=9", "595.5 x 842.25 pts"},
      {u"recordpane.print.paper.size=256 recordpane.print.custompage.width=150 recordpane.print.custompage.length=200",
       "425.25 x 567 pts"},
      {u"recordpane.print.paper.size=255 recordpane.print.custompage.width=5000 "
       u"recordpane.print.custompage.length=7000",
       "360 x 504 pts"},
      {u"recordpane.print.paper.size=256 recordpane.print.custompage.width=150", "612 x 792 pts"},  // no length
  };
  const std::string pdf = ::testing::TempDir() + "print_document_sheet.pdf";
  for (const Case& c : cases) {
    const std::string name = runtime::Utf16ToUtf8(c.settings);
    auto instance = testing::WindowlessRows(kEdge, 3, 400, 300);
    ASSERT_FALSE(instance->presentation->ModifyRequest(c.settings).has_value()) << name;
    // The file of the case before is removed, so the checks can't read an old sheet.
    std::remove(pdf.c_str());
    ASSERT_EQ(rpPrintToPdf(*instance, pdf), 1) << name;
    EXPECT_NE(Output("pdfinfo '" + pdf + "'").find(std::string("Page size:       ") + c.pageSize), std::string::npos)
        << name;
    // Half an inch from the left and top edges of the sheet: 36 points.
    const std::string words = Output("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    const std::size_t at = words.find("<word xMin=\"");
    ASSERT_NE(at, std::string::npos) << name;
    // The prefix searched for is 12 characters long, so the number starts right after it, and stod
    // stops at the closing quote. The text object is the only one in the definition, so the first
    // word is "Edge".
    EXPECT_NEAR(std::stod(words.substr(at + 12)), 36.0, 0.01) << name;
  }
  std::remove(pdf.c_str());
}

// A print started while the preview shows the object (zoomed, with rulers, scrolled down its page) draws the same
// sheets as one started from the window: the preview's margins and offsets stay the preview's.
TEST(PrintDocument, PrintingFromThePreviewDrawsTheSameSheets) {
  if (Output("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils are needed";
  // The heading is marked hidesnaked and the two columns share a sheet, so one heading per sheet
  // is right, and a second would mean it was repeated in the other column.
  constexpr char16_t kSnaking[] =
      uR"(release 11.5;
recordpane(units=1 print.margin.left=48 print.margin.top=48 print.margin.right=48 print.margin.bottom=48
 print.columns=2)
header(height=30)
detail(height=20)
table(column=(type=long name=id dbname="t.id"))
text(name=title band=header x="4" y="4" width="200" height="18" text="Snaked" hidesnaked=1)
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
)";
  const std::string pdf = ::testing::TempDir() + "print_document_from_preview.pdf";
  const auto print = [&](const char16_t* before) {
    auto instance = testing::WindowlessRows(kSnaking, 120, 400, 300);
    EXPECT_FALSE(instance->presentation->ModifyRequest(before).has_value());
    // The preview is scrolled to the bottom of its page, or stays at 0 when the page fits the
    // window. An offset that leaked into the print would move the words and their boxes.
    instance->view.previewScrollY = std::max(instance->view.pageHeight - instance->view.clientHeight, 0);
    std::remove(pdf.c_str());
    EXPECT_EQ(rpPrintToPdf(*instance, pdf), 1);
    // The pages and the words with their boxes, not the document's creation time.
    std::istringstream lines(Output("pdftotext -bbox '" + pdf + "' -"));
    std::string sheets;
    for (std::string line; std::getline(lines, line);)
      if (line.find("<page ") != std::string::npos || line.find("<word ") != std::string::npos) sheets += line + "\n";
    return sheets;
  };
  const std::string fromWindow = print(u"");
  const std::size_t pages = Occurrences(fromWindow, "<page ");
  ASSERT_GE(pages, 2u);
  EXPECT_EQ(Occurrences(fromWindow, ">Snaked<"), pages) << "hidesnaked: in the first column of each sheet only";
  // The margin of 48 pixels is 36 points and the object's x of 4 pixels is 3 more, which gives 39.
  EXPECT_NE(fromWindow.find("<word xMin=\"39.000000\""), std::string::npos) << "half an inch and the object's x";
  EXPECT_EQ(print(u"recordpane.print.preview=yes recordpane.print.preview.zoom=50 recordpane.print.preview.rulers=yes"),
            fromWindow);
  std::remove(pdf.c_str());
}

// Every sheet's page aggregates count the rows of its own page: printed from the window, to paper, in newspaper
// columns and from the preview. The footers' ranges, read back from the PDF, cover the rows once, in order, and
// every row is printed once: recomputing a page's aggregates leaves the grouped rows where the pages put them.
TEST(PrintDocument, PageAggregatesCountTheRowsOfEachPage) {
  if (Output("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils are needed";
  // The raw string needs its own delimiter because the group expression contains a parenthesis
  // followed by a quote, which would end a plain one. The expression puts ids 1 to 20 in the first
  // group, 21 to 40 in the next, and so on, so 150 rows make eight groups.
  constexpr char16_t kPageTotals[] =
      uR"def(release 11.5;
recordpane(units=1)
header(height=20)
detail(height=20)
footer(height=20)
table(column=(type=long name=id dbname="t.id"))
group(level=1 header.height=16 trailer.height=16 by=("int((id - 1) / 20)"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
compute(name=totals band=footer x="4" y="1" width="300" height="18"
 expression="'rows ' + string(first(id for page)) + '-' + string(last(id for page)) + ' n' + string(count(id for page)) + ' s' + string(sum(id for page))")
)def";
  constexpr int kRows = 150;
  const std::string pdf = ::testing::TempDir() + "print_document_page_totals.pdf";
  struct Case {
    const char* name;
    const char16_t* modify;
    bool paper;
  };
  const Case cases[] = {
      {"from the window", u"", false},
      {"to paper", u"", true},
      {"in newspaper columns", u"recordpane.print.columns=2 recordpane.print.columns.width=300", false},
      {"from the preview", u"recordpane.print.preview=yes recordpane.print.preview.zoom=75", false},
      {"from the preview in columns",
       u"recordpane.print.preview=yes recordpane.print.columns=2 recordpane.print.columns.width=300", false},
  };
  for (const Case& c : cases) {
    auto instance = testing::WindowlessRows(kPageTotals, kRows, 400, 300);
    ASSERT_FALSE(instance->presentation->ModifyRequest(c.modify).has_value()) << c.name;
    std::remove(pdf.c_str());
    if (c.paper) {
      instance->print.fileName = std::u16string(pdf.begin(), pdf.end());
      // rpPrint takes its target from the print settings and answers 0 on success, where
      // rpPrintToPdf gets the path as an argument and answers 1.
      ASSERT_EQ(rpPrint(*instance, false), 0) << c.name;
    } else {
      ASSERT_EQ(rpPrintToPdf(*instance, pdf), 1) << c.name;
    }
    std::istringstream words(Output("pdftotext '" + pdf + "' -"));
    int next = 1, footers = 0;
    std::map<std::string, int> shown;
    // A footer for rows 1 to 40 arrives as the words "rows", "1-40", "n40" and "s820". The three
    // after "rows" are read here and so don't enter the tally of shown words.
    for (std::string word; words >> word;) {
      ++shown[word];
      if (word != "rows") continue;
      int first = 0, last = 0, count = 0;
      long sum = 0;
      std::string range, n, total;
      words >> range >> n >> total;
      ASSERT_EQ(std::sscanf(range.c_str(), "%d-%d", &first, &last), 2) << c.name << ": " << range;
      ASSERT_EQ(std::sscanf(n.c_str(), "n%d", &count), 1) << c.name;
      ASSERT_EQ(std::sscanf(total.c_str(), "s%ld", &sum), 1) << c.name;
      ++footers;
      // Each range must start right after the one before, so a gap or an overlap between pages
      // fails at the footer where it occurs.
      EXPECT_EQ(first, next) << c.name << ", footer " << footers;
      EXPECT_EQ(count, last - first + 1) << c.name << ", footer " << footers;
      // The ids are consecutive, so their sum follows from the range: for 1 to 40 it is 41 * 40 /
      // 2 = 820.
      EXPECT_EQ(sum, (long{first} + last) * (last - first + 1) / 2) << c.name << ", footer " << footers;
      next = last + 1;
    }
    EXPECT_GE(footers, 2) << c.name;
    EXPECT_EQ(next, kRows + 1) << c.name << ": every row is counted on its page";
    // The map gives 0 for an id that was not printed, so a missing row fails as 0 and a doubled
    // one as 2.
    for (int id = 1; id <= kRows; ++id) EXPECT_EQ(shown[std::to_string(id)], 1) << c.name << ": row " << id;
  }
  std::remove(pdf.c_str());
}

TEST(Pagination, BreaksByPageHeightAndNeverAtTheTopOfAPage) {
  struct Case {
    int rows, pageHeight, pages, lastRowPage;
  };
  // Rows are 20 pixels high (a slot holds the row alone here). A row taller than its page goes on over the next.
  const Case cases[] = {{10, 0, 1, 1}, {10, 100, 2, 2}, {10, 99, 3, 3}, {10, 10, 20, 19}, {0, 100, 1, 1}};
  for (const Case& c : cases) {
    auto instance = Rows(c.rows);
    // Pagination is called directly here, so the printing state and the page height that a job
    // would otherwise bring are set by hand first.
    instance->state.Set(State::Printing);
    instance->view.pageHeight = c.pageHeight;
    rpPaginate(*instance);
    // Without rows there is no last row to look up; the case only checks that paginating an empty
    // table returns.
    if (c.rows == 0) continue;
    ASSERT_NE(instance->pages, nullptr);
    EXPECT_EQ(instance->pages->pageCount, c.pages);
    const std::int32_t last = c.rows - 1;
    const RPPageEntry* page = instance->pages->FindPageOfRow(last);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pagesBefore + page->pageCount, c.pages) << "the entry of the last row ends the last page";
    EXPECT_EQ(instance->table->primary->View(last, 0).pageNumber, c.lastRowPage) << "the page the row starts on";
  }
}

}  // namespace
}  // namespace rp
