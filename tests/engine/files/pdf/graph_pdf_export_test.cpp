// One graph of an object saved alone as a PDF, through the host's door.

#include "engine/files/pdf/graph_pdf_export.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recordpane/graph.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "runtime/files/temp_file.h"

// Compiles a small object, shows it in a window with one row, has a single graph of it written as
// a PDF and reads the page back through pdftotext. The object and the control window are two
// handles on the same work: the rows go in through the control, the export is asked of the object.
// Outcomes are read from return codes, 1 for a PDF, -1 for a refused name and -5 once the object
// is freed. The print's notifications gather in a global list, which the first test empties after
// each successful export.
extern char** environ;

namespace rp {
namespace {

// Views the text as the library's character type without copying it, so the pointer lasts only as
// long as the string. A temporary, as in Units(u"Zoë"), lives to the end of the full expression
// and so outlasts the call it is passed to.
const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

// A file that cannot be opened reads as an empty string, so a missing PDF fails the comparison
// that follows.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two columns and a graph named gr_1 over them.
const std::u16string kDefinition =
    u"release 11.5;\nrecordpane(units=1)\ndetail(height=120)\n"
    u"table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\"))\n"
    u"column(band=detail id=1 x=\"0\" y=\"0\" width=\"40\" height=\"16\" name=id)\n"
    u"column(band=detail id=2 x=\"50\" y=\"0\" width=\"80\" height=\"16\" name=name)\n"
    u"graph(name=gr_1 band=detail x=\"140\" y=\"0\" width=\"200\" height=\"110\" graphtype=\"2\" category=\"'Alle'\" "
    u"values=\"sum(id for graph)\" series=\"'ids'\" "
    u"title=\"Ids by name\" backcolor=\"16777215\")\n";

// Runs a program by argument vector and waits for it: its exit status, or -1.
int RunToFile(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn; the cast is there because
  // posix_spawnp takes non-const char pointers.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument array must end in a null pointer, or the spawn would read past it.
  args.push_back(nullptr);
  pid_t pid = 0;
  // Failure comes back as a nonzero error number, and then there is no child to wait for.
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1 as well.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The events the copy's print raises, by code.
std::vector<unsigned> gEvents;
// The event code sits in bits 16 to 31 of wParam: 0x09130001 gives 0x0913, which is 2323.
void RecordEvent(RPHwnd, unsigned, RPWParam wParam, RPLParam, void*, uintptr_t) {
  gEvents.push_back(static_cast<unsigned>(wParam >> 16) & 0xFFFFu);
}

TEST(GraphPdfExport, GivesTheGraphAloneAndLeavesTheTargetUntouchedWhenNoPdfCanBeMade) {
  const auto directory = runtime::TempDirectory::Create("graphpdf");
  ASSERT_TRUE(directory);
  const std::string target = directory->Path() + "/graph.pdf";
  RPChar message[256] = {0};
  RPObject object = rpCompile(Units(kDefinition), message, 256, nullptr);
  ASSERT_NE(object, nullptr);
  constexpr RPChar kHostClass[] = {'g', 'r', 'a', 'p', 'h', '.', 'h', 'o', 's', 't', 0};
  rpwRegisterClass(kHostClass, &rpwDefWindowProc);
  const RPHwnd parent = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 640, 480, 0, 0, 0);
  const RPHwnd control = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 640, 480, parent, 1, nullptr, object);
  ASSERT_NE(control, 0u);
  ASSERT_EQ(rpwSendMessage(control, RPM_INSERTROW, 0, 0), 1);
  const double id = 7;
  // Rows and columns count from 1 here, so this fills id, and the next call fills name with text
  // that must not turn up in the graph's PDF.
  ASSERT_GE(rpSetItemDouble(control, 1, 1, &id), 0);
  ASSERT_GE(rpSetItemString(control, 1, 2, Units(u"Zoë")), 0);
  RPChar* before = rpDescribe(control, Units(u"recordpane.syntax"));
  // A name that is no graph's is refused, and the earlier file stays whole.
  for (const std::u16string name : {u"id", u"nothing"}) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the export runs.
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "earlier";
    // One name belongs to a column and the other to nothing in the definition; both get the same
    // answer.
    EXPECT_EQ(rpGraphSaveAsPdf(object, Units(name), target.c_str()), -1);
    EXPECT_EQ(ReadFile(target), "earlier");
  }
  // The host's callback hears the print of the copy.
  ASSERT_EQ(DS_SetNotifyFunc(object, &RecordEvent), 0);
  // The graph alone, whatever the case of its name: its title is on the page, the column's text is not.
  for (const std::u16string name : {u"gr_1", u"GR_1"}) {
    // Without the removal, the second round could pass on the PDF left by the first.
    std::remove(target.c_str());
    EXPECT_EQ(rpGraphSaveAsPdf(object, Units(name), target.c_str()), 1);
    // On an empty file substr(0, 5) gives an empty string and does not throw, so a missing PDF
    // fails here without ending the test.
    EXPECT_EQ(ReadFile(target).substr(0, 5), "%PDF-");
    const std::string text = directory->Path() + "/graph.txt";
    ASSERT_EQ(RunToFile({"pdftotext", target, text}), 0);
    const std::string words = ReadFile(text);
    EXPECT_NE(words.find("Ids by name"), std::string::npos) << words;
    EXPECT_EQ(words.find("Zoë"), std::string::npos) << words;
    constexpr unsigned kPrintStarted = 2323;
    EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), kPrintStarted), gEvents.end()) << "the print started";
    // Emptied so that the next round has to raise its own event.
    gEvents.clear();
  }
  // Taken after both exports, to be compared with the syntax read before the first: printing one
  // graph alone must leave no trace in the source object.
  RPChar* after = rpDescribe(control, Units(u"recordpane.syntax"));
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(before)),
            std::u16string(reinterpret_cast<const char16_t*>(after)))
      << "the source keeps every object visible";
  // The caller releases the strings rpDescribe hands out, here only after the comparison has
  // copied them.
  rpStgFree(before);
  rpStgFree(after);
  EXPECT_EQ(rpGraphSaveAsPdf(object, nullptr, target.c_str()), -1);
  EXPECT_EQ(rpFree(object), 1);
  // The freed handle is still recognised as such and answers with a code of its own, apart from
  // the -1 for a bad name.
  EXPECT_EQ(rpGraphSaveAsPdf(object, Units(u"gr_1"), target.c_str()), -5);
  rpwDestroyWindow(parent);
}

TEST(GraphPdfExport, AnObjectThatExportsThroughTheFormatterStillShowsItsGraph) {
  // The XSL-FO document holds no graphs: the graph's PDF is printed whatever the object's own method.
  const auto directory = runtime::TempDirectory::Create("graphpdf");
  ASSERT_TRUE(directory);
  const std::string target = directory->Path() + "/graph.pdf";
  RPChar message[256] = {0};
  // The added line sets the object's own PDF method to 1; the graph export must give the same kind
  // of page as it does without it.
  RPObject object = rpCompile(Units(kDefinition + u"export.pdf(method=1)\n"), message, 256, nullptr);
  ASSERT_NE(object, nullptr);
  constexpr RPChar kHostClass[] = {'g', 'r', 'a', 'p', 'h', '.', 'f', 'o', 0};
  rpwRegisterClass(kHostClass, &rpwDefWindowProc);
  const RPHwnd parent = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 640, 480, 0, 0, 0);
  const RPHwnd control = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 640, 480, parent, 1, nullptr, object);
  ASSERT_NE(control, 0u);
  ASSERT_EQ(rpwSendMessage(control, RPM_INSERTROW, 0, 0), 1);
  const double id = 7;
  ASSERT_GE(rpSetItemDouble(control, 1, 1, &id), 0);
  EXPECT_EQ(rpGraphSaveAsPdf(object, Units(u"gr_1"), target.c_str()), 1);
  const std::string text = directory->Path() + "/graph.txt";
  ASSERT_EQ(RunToFile({"pdftotext", target, text}), 0);
  EXPECT_NE(ReadFile(text).find("Ids by name"), std::string::npos) << ReadFile(text);
  EXPECT_EQ(rpFree(object), 1);
  rpwDestroyWindow(parent);
}

}  // namespace
}  // namespace rp
