// Printing to paper: the printer the settings name, the document handed to the print queue (lp) or written to the
// printer's file, the copies the queue makes, the abort dialog, and what stays the same on every page of a job.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/control/create_window.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/recordpane_ctrl.h"
#include "engine/core/host_event_state.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/paint/paint_state.h"
#include "engine/paint/print_document.h"
#include "engine/paint/windowless_rows.h"
#include "platform/controls/controls.h"
#include "platform/controls/dialog.h"
#include "platform/draw/device_context.h"
#include "platform/draw/paged_target.h"
#include "platform/print/command_runner.h"
#include "platform/print/printers.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"
#include "runtime/value/date_time.h"

namespace rp {
namespace {

namespace fs = std::filesystem;

// Each detail row prints its id and nothing else, and the only other text is the footer's time. A
// time such as 10:00:05 is one word to pdftotext, so it never adds to the count of a row number
// like 10.
constexpr char16_t kDefinition[] =
    uR"def(release 11.5;
recordpane(units=1)
header(height=20)
detail(height=20)
footer(height=20)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="80" height="18")
compute(name=stamp band=footer x="4" y="1" width="200" height="18" expression="string(now(), 'hh:mm:ss')")
)def";

// Runs the command through the shell and returns what it wrote to standard output. The exit status
// is dropped, so callers judge by the text alone: a command that cannot run and one that prints
// nothing both give an empty string.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

// Pages of a PDF, as pdfinfo counts them; -1 when it cannot be read.
int PdfPages(const std::string& pdf) {
  // The path is quoted because a shell reads the line. Errors are thrown away, so a document that
  // is not there leaves an empty string and ends in -1 below.
  const std::string info = Output("pdfinfo '" + pdf + "' 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  // Six is the length of "Pages:", and stoi skips the padding that follows it: "Pages:   4" gives
  // 4.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Every lp command is recorded, and the document it was handed is kept, in place of the print queue.
class PaperPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the tools every text and page check would fail for a reason unrelated to printing.
    // The skip leaves SetUp before any platform state is touched.
    if (Output("command -v pdftotext").empty() || Output("command -v pdfinfo").empty()) {
      GTEST_SKIP() << "poppler-utils are needed";
    }
    platform::ResetWindowSystem();
    ASSERT_TRUE(platform::RegisterControlClasses());
    platform::SetPromptsEnabled(false);
    // Tests run side by side: each keeps its documents under its own name.
    name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    kept_ = ::testing::TempDir() + name_ + "_queued.pdf";
    // A document left by an earlier run must not pass for the one this test prints.
    std::remove(kept_.c_str());
    // The last argument is the path of the document. It has to be copied during the call, because
    // the print removes its spool file before it returns. A failed copy answers 1, as a refusing
    // queue would, so the print fails too.
    previous_ = platform::SetCommandRunner([this](const std::vector<std::string>& arguments) {
      lp_.push_back(arguments);
      std::error_code error;
      fs::copy_file(arguments.back(), kept_, fs::copy_options::overwrite_existing, error);
      return error ? 1 : lpAnswer_;
    });
  }
  void TearDown() override {
    // The recording runner holds a pointer to this fixture, so it must not outlive the test.
    platform::SetCommandRunner(previous_);
    std::remove(kept_.c_str());
    platform::SetPromptsEnabled(false);
  }

  // A new instance for each call, so that print settings changed for one case cannot reach the
  // next. The checks rely on the rows being numbered from 1 to count.
  std::unique_ptr<RPInstance> Rows(int count) { return testing::WindowlessRows(kDefinition, count, 400, 300); }
  // Looks only at the first command recorded and compares whole arguments: "3" does not match
  // "30". With no command recorded the answer is false.
  bool HasArgument(const std::string& argument) const {
    if (lp_.empty()) return false;
    for (const std::string& a : lp_.front())
      if (a == argument) return true;
    return false;
  }

  std::vector<std::vector<std::string>> lp_;
  // What the recorded lp command returns once the copy has succeeded. Anything but 0 stands for a
  // queue that refuses the job.
  int lpAnswer_ = 0;
  std::string name_;
  std::string kept_;
  platform::CommandRunner previous_;
};

TEST_F(PaperPrint, TheDocumentGoesToTheQueueWithEveryRowOnce) {
  auto instance = Rows(90);
  // The flag is set by hand to look like a job under way. It must be cleared again before the real
  // print, which would otherwise be refused as well.
  instance->state.Set(State::Printing);
  EXPECT_EQ(rpPrint(*instance, false), -1) << "a print inside a running job is refused";
  EXPECT_TRUE(lp_.empty());
  instance->state.Clear(State::Printing);
  ASSERT_EQ(rpPrint(*instance, false), 0);
  ASSERT_EQ(lp_.size(), 1u) << "one document for the queue";
  EXPECT_EQ(lp_.front().front(), "lp");
  EXPECT_TRUE(HasArgument("Recordpane")) << "the document's default name is its title";
  // Words are counted as whole tokens split at white space, so the 9 in 90 is not taken for row 9.
  std::istringstream words(Output("pdftotext '" + kept_ + "' -"));
  std::map<std::string, int> seen;
  for (std::string word; words >> word;) ++seen[word];
  // A count of 0 means a row was lost at a page break, and 2 that it was printed on both sides of
  // one. Rows never seen read as 0, because the map creates the missing entry.
  for (int id = 1; id <= 90; ++id) EXPECT_EQ(seen[std::to_string(id)], 1) << "row " << id;
  EXPECT_FALSE(fs::exists(lp_.front().back())) << "the spool file is removed";
  EXPECT_FALSE(instance->state.Has(State::Printing));
}

TEST_F(PaperPrint, CopiesPrinterAndPortFollowTheSettings) {
  // The page count of a plain print is measured, not written down, so the cases hold whatever
  // paper the default printer has.
  const int sheets = [&] {
    auto one = Rows(90);
    EXPECT_EQ(rpPrint(*one, false), 0);
    return PdfPages(kept_);
  }();
  // This also stops the test when the PDF could not be read, since PdfPages then gives -1, which
  // would spoil every count derived from it.
  ASSERT_GE(sheets, 2);
  const std::string file = ::testing::TempDir() + name_ + "_port.pdf";
  struct Case {
    const char* name;
    std::function<void(RPInstance&)> set;
    int answer;
    int lpCalls;
    const char* lpArgument;  // an argument lp must get; null: none asked for
    // A negative number means the pages are not checked, either because nothing was printed or
    // because the queue refused the document.
    int pages;               // of the document printed (in the queue or in `file`)
  };
  const Case cases[] = {
      {"three copies uncollated: the queue makes them",
       [](RPInstance& i) {
         i.print.copies = 3;
         i.state2.Clear(State2::PrintCollate);
       },
       0, 1, "3", sheets},
      {"three copies collated: the pages are printed three times",
       [](RPInstance& i) {
         i.print.copies = 3;
         i.state2.Set(State2::PrintCollate);
       },
       0, 1, nullptr, 3 * sheets},
      {"two-sided on the short edge", [](RPInstance& i) { i.print.duplex = 2; }, 0, 1, "sides=two-sided-short-edge",
       sheets},
      {"a file name is the port", [&](RPInstance& i) { i.print.fileName = std::u16string(file.begin(), file.end()); },
       0, 0, nullptr, sheets},
      {"a missing printer without the default", [](RPInstance& i) { i.print.printerName = u"No Such Printer"; }, -1, 0,
       nullptr, -1},
      {"a missing printer with the default standing in",
       [](RPInstance& i) {
         i.print.printerName = u"No Such Printer";
         i.print.flags.Set(PrintFlag::CanUseDefaultPrinter);
       },
       0, 1, nullptr, sheets},
      {"a queue that refuses the job", [this](RPInstance&) { lpAnswer_ = 1; }, -1, 1, nullptr, -2},
  };
  for (const Case& c : cases) {
    lp_.clear();
    // Only the last case changes the answer, but the reset keeps the cases independent of their
    // order.
    lpAnswer_ = 0;
    // Both possible outputs go first, so a page count can only come from this case's print.
    std::remove(kept_.c_str());
    std::remove(file.c_str());
    auto instance = Rows(90);
    c.set(*instance);
    EXPECT_EQ(rpPrint(*instance, false), c.answer) << c.name;
    EXPECT_EQ(static_cast<int>(lp_.size()), c.lpCalls) << c.name;
    if (c.lpArgument != nullptr) {
      EXPECT_TRUE(HasArgument(c.lpArgument)) << c.name;
    }
    if (c.pages >= 0) {
      EXPECT_EQ(PdfPages(c.lpCalls > 0 ? kept_ : file), c.pages) << c.name;
    }
    if (c.lpCalls == 0) {
      // With no lp call the file tells success from failure: it exists for the file-name port,
      // which answers 0, and must not for the missing printer, which answers -1.
      EXPECT_EQ(fs::exists(file), c.answer == 0) << c.name;
    }
  }
  std::remove(file.c_str());
}

TEST_F(PaperPrint, AQuitDuringTheJobPrintsNothingAndReachesTheHost) {
  auto instance = Rows(90);
  // The quit is already waiting when the job starts, so the job meets it as soon as it looks at
  // the message queue.
  platform::PostQuitMessage(3);
  EXPECT_EQ(rpPrint(*instance, false), -1);
  EXPECT_TRUE(lp_.empty()) << "an abandoned document is never queued";
  platform::Msg msg;
  // The job may notice the quit but must not swallow it: the host's own message loop still has to
  // receive it in order to end.
  ASSERT_TRUE(platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
  EXPECT_EQ(msg.message, platform::WM_QUIT);
}

// The event callback is a plain function pointer and can capture nothing, so the test passes its
// instance through this global. It must be set before the print and cleared before the instance
// goes.
RPInstance* g_job = nullptr;
std::vector<std::u16string> g_dialogTexts;

// The text of the abort dialog on every page; on page 2 the user presses Cancel (Enter: the dialog's default).
void WatchAbortDialog(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  // The upper 16 bits of wParam tell the notifications apart. The callback receives others as
  // well, and they must not add an entry to the list.
  if (static_cast<int>(wParam >> 16) != 2324) return;
  const platform::Hwnd dialog = platform::GetActiveWindow();
  // Caption and message are joined by " | " so that one entry per page holds both. The tests split
  // at that mark or search the whole string.
  g_dialogTexts.push_back(platform::GetWindowText(dialog) + u" | " +
                          platform::GetWindowText(platform::GetDlgItem(dialog, 147)));
  if (g_job->events.args[0] == 2) {
    // The keys are only queued here. They take effect when the job next handles input, after this
    // callback has returned.
    platform::InjectKey(platform::VK_RETURN, true);
    platform::InjectKey(platform::VK_RETURN, false);
  }
}

TEST_F(PaperPrint, TheAbortDialogShowsThePageAndItsCancelEndsTheJob) {
  platform::SetPromptsEnabled(true);
  auto instance = Rows(200);
  g_job = instance.get();
  g_dialogTexts.clear();
  instance->events.callback = &WatchAbortDialog;
  // Collated copies are made by printing the pages again, so the dialog has a copy number to show.
  // Uncollated ones would be left to the queue.
  instance->print.copies = 2;
  instance->state2.Set(State2::PrintCollate);
  EXPECT_EQ(rpPrint(*instance, true), -1);
  EXPECT_TRUE(lp_.empty()) << "a cancelled document is never queued";
  ASSERT_EQ(g_dialogTexts.size(), 2u) << "page 1 printed, page 2 cancelled before it was drawn, no page 3";
  EXPECT_EQ(g_dialogTexts[0].substr(0, g_dialogTexts[0].find(u" | ")), u"Print: Recordpane PDF on lp:");
  // The second entry is taken when page 2 is announced, and the dialog still carries the text of
  // page 1 at that moment.
  EXPECT_NE(g_dialogTexts[1].find(u"Preparing page 1 of "), std::u16string::npos);
  EXPECT_NE(g_dialogTexts[1].find(u". Copy 1."), std::u16string::npos) << "the engine makes the copies";
  // The check holds both when no window is active and when the active one is something other than
  // the abort dialog.
  EXPECT_FALSE(platform::IsWindow(platform::GetActiveWindow()) &&
               platform::GetWindowText(platform::GetActiveWindow()).starts_with(u"Print: "))
      << "the dialog is gone";
  g_job = nullptr;
}

TEST_F(PaperPrint, NoUserPromptShowsNoAbortDialog) {
  platform::SetPromptsEnabled(true);
  auto instance = Rows(30);
  g_job = instance.get();
  g_dialogTexts.clear();
  instance->events.callback = &WatchAbortDialog;
  // The call below asks for the abort dialog with its second argument. This flag has to win over
  // that request, and the job must still run to its end.
  instance->state2.Set(State2::NoMessageBoxes);
  EXPECT_EQ(rpPrint(*instance, true), 0);
  // Proves that the callback ran. Otherwise the missing caption checked next would say nothing.
  ASSERT_FALSE(g_dialogTexts.empty());
  EXPECT_EQ(g_dialogTexts.front().find(u"Print: "), std::u16string::npos);
  g_job = nullptr;
}

TEST_F(PaperPrint, EveryPageShowsTheTimeTheJobStarted) {
  int calls = 0;
  // Each reading of this clock is a second later than the last: 10:00:01, then 10:00:02. Footers
  // that read it for themselves would differ, so equal ones show that the time was taken once for
  // the job.
  runtime::SetDateTimeSource([&calls] {
    runtime::DateTime t;
    t.year = 126;
    t.month = 11;
    t.day = 29;
    t.hour = 10;
    t.minute = 0;
    t.second = static_cast<std::uint8_t>(++calls % 60);
    return t;
  });
  auto instance = Rows(200);
  ASSERT_EQ(rpPrint(*instance, false), 0);
  // The source refers to the local counter and has to be taken away before the test returns.
  runtime::SetDateTimeSource({});
  const std::string text = Output("pdftotext '" + kept_ + "' -");
  // Eight characters cover hh:mm:ss. The first footer found is the measure for all the others.
  const std::string first = text.substr(text.find("10:00:"), 8);
  std::size_t footers = 0;
  for (std::size_t at = text.find("10:00:"); at != std::string::npos; at = text.find("10:00:", at + 1)) {
    EXPECT_EQ(text.substr(at, 8), first);
    ++footers;
  }
  // Without a minimum, the loop above would also pass with a single footer, where there is nothing
  // to compare.
  EXPECT_GE(footers, 3u) << "a footer on every page";
  EXPECT_FALSE(instance->print.jobTime) << "outside a job now() is the clock's again";
}

// Also marks whether the look has been taken: while it is empty the callback still has work to do.
std::vector<std::uint32_t> g_whilePrinting;
// Starts as true so that the test fails if the callback never looks.
bool g_enabledWhilePrinting = true;

// While a page is prepared: what the control shows, and whether it takes input.
void LookAtTheControl(std::uint64_t, unsigned, std::uintptr_t wParam, std::intptr_t, void*, std::uintptr_t) {
  // Only the first page counts. Later notifications would overwrite the picture and cost a repaint
  // each.
  if (static_cast<int>(wParam >> 16) != 2324 || !g_whilePrinting.empty()) return;
  const platform::Rect client = platform::GetClientRect(g_job->window);
  // The control paints into memory at the size of its client area, just as the test did before the
  // job, so the two pixel lists can be compared directly.
  auto raster = platform::DeviceContext::CreateRaster(client.Width(), client.Height());
  g_job->control->Paint(raster.get(), nullptr);
  g_whilePrinting = raster->Pixels();
  g_enabledWhilePrinting = platform::IsWindowEnabled(g_job->window);
}

TEST_F(PaperPrint, TheControlPrintsOnItsMessageAndShowsItsPictureMeanwhile) {
  std::unique_ptr<RPInstance> compiled = testing::WindowlessRows(kDefinition, 60, 300, 200);
  // The helper builds an instance without a window, so the flag has to go before a control window
  // is created for it.
  compiled->style.Clear(InstanceStyle::Windowless);
  // Ownership moves to the instance table here. The unique_ptr is empty afterwards, the instance
  // is reached through its handle, and the test must destroy it itself at the end.
  const InstanceHandle handle = AdoptInstance(std::move(compiled));
  RPInstance& instance = *ResolveInstance(handle);
  RPCreateWindowArgs args;
  args.style = platform::WS_POPUP | platform::WS_VISIBLE;
  args.width = 300;
  args.height = 200;
  ASSERT_TRUE(rpCreateControlWindow(instance, args));
  const platform::Rect client = platform::GetClientRect(instance.window);
  auto before = platform::DeviceContext::CreateRaster(client.Width(), client.Height());
  instance.control->Paint(before.get(), nullptr);
  g_job = &instance;
  g_whilePrinting.clear();
  instance.events.callback = &LookAtTheControl;

  EXPECT_EQ(platform::SendMessage(instance.window, RPM_PRINT, 0, 0), 0);
  EXPECT_EQ(lp_.size(), 1u);
  EXPECT_EQ(g_whilePrinting, before->Pixels()) << "the window as it was when the job started";
  EXPECT_FALSE(g_enabledWhilePrinting);
  EXPECT_TRUE(platform::IsWindowEnabled(instance.window)) << "input comes back after the job";
  // The flag alone turns the same message from a print into a refusal. It is cleared again so that
  // the teardown below works on an ordinary instance.
  instance.state2.Set(State2::NestedChildInstance);
  EXPECT_EQ(platform::SendMessage(instance.window, RPM_PRINT, 0x10, 0), -1) << "a nested report's child";
  instance.state2.Clear(State2::NestedChildInstance);
  g_job = nullptr;
  platform::DestroyWindow(instance.window);
  rpDestroyInstance(instance);
}

TEST_F(PaperPrint, TheCallersContextGetsThePagesOfItsOwnDocument) {
  const std::string pdf = ::testing::TempDir() + name_ + "_caller.pdf";
  // 816 by 1056 units at 96 to the inch is a sheet of 8.5 by 11 inches.
  auto dc = platform::CreatePagedContext(platform::PagedFormat::Pdf, 96, 96, {816, 1056});
  auto instance = Rows(90);
  EXPECT_EQ(rpPrint(*instance, false, dc.get()), -1) << "no document: the first page cannot start";
  ASSERT_GT(dc->StartDocument(u"caller", pdf), 0);
  EXPECT_EQ(rpPrint(*instance, false, dc.get()), 0);
  // The print adds pages but leaves the document open. The caller has to end it before the PDF can
  // be read.
  ASSERT_GT(dc->EndDocument(), 0);
  EXPECT_TRUE(lp_.empty()) << "the caller's document is the caller's";
  EXPECT_GE(PdfPages(pdf), 2);
  const std::string text = Output("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("90"), std::string::npos);
  auto raster = platform::DeviceContext::CreateRaster(100, 100);
  EXPECT_EQ(rpPrint(*instance, false, raster.get()), -1) << "only a paged context takes pages";
  std::remove(pdf.c_str());
}

// The sheet of every page of a PDF, as pdfinfo gives it ("612 x 792").
std::vector<std::string> PageSizes(const std::string& pdf) {
  // With a page range pdfinfo prints one size line for each page instead of a single one for the
  // document. The high upper limit covers any document made here.
  std::istringstream lines(Output("pdfinfo -f 1 -l 9999 '" + pdf + "' 2>/dev/null"));
  std::vector<std::string> sizes;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(" size: "), end = line.find(" pts");
    // The other lines pdfinfo prints are passed over. From "Page    1 size:  612 x 792 pts
    // (letter)" the part between the padding and " pts" is kept, which is "612 x 792".
    if (!line.starts_with("Page ") || at == std::string::npos || end == std::string::npos) continue;
    const std::size_t from = line.find_first_not_of(' ', at + 7);
    sizes.push_back(line.substr(from, end - from));
  }
  return sizes;
}

// "PRINT.OVERRIDEPRINTJOB": the job's pages in the caller's document take the paper of the print settings; the
// caller's later pages have the caller's sheet again. Without it the caller's sheet stands.
TEST_F(PaperPrint, OverridingThePrintJobGivesTheCallersPagesTheSettingsPaper) {
  const std::string pdf = ::testing::TempDir() + name_ + "_override.pdf";
  auto dc = platform::CreatePagedContext(platform::PagedFormat::Pdf, 96, 96, {816, 1056});
  ASSERT_GT(dc->StartDocument(u"caller", pdf), 0);
  // The first asks for landscape without the override and must leave the caller's sheet alone. The
  // second has both and turns the page. The third overrides with the orientation left as it was,
  // which gives the upright sheet.
  const char16_t* settings[] = {u"recordpane.print.orientation=1",
                                u"recordpane.print.orientation=1 recordpane.print.overrideprintjob=yes",
                                u"recordpane.print.overrideprintjob=yes"};
  for (const char16_t* s : settings) {
    // Three rows fit on one page, so each setting adds exactly one page to the document and the
    // sizes can be matched by position.
    auto instance = Rows(3);
    ASSERT_FALSE(instance->presentation->ModifyRequest(s).has_value());
    EXPECT_EQ(rpPrint(*instance, false, dc.get()), 0);
    EXPECT_EQ(dc->DeviceSize(), (platform::Size{816, 1056})) << "the caller's sheet again";
  }
  // A page of the caller's own after the jobs shows that the last override has not stuck to the
  // document.
  ASSERT_GT(dc->StartPage(), 0);
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->EndDocument(), 0);
  // Sizes are in points, 72 to the inch: 816 / 96 * 72 = 612 and 1056 / 96 * 72 = 792. Only the
  // second page, landscape with the override, has them swapped.
  EXPECT_EQ(PageSizes(pdf), (std::vector<std::string>{"612 x 792", "792 x 612", "612 x 792", "612 x 792"}));
  std::remove(pdf.c_str());
}

TEST_F(PaperPrint, ThePrintDialogChoosesQueueOrFileAndItsCancelPrintsNothing) {
  platform::SetPromptsEnabled(true);
  // The modifier goes down before the key and up after it, as on a real keyboard, so key('F',
  // VK_MENU) arrives as Alt+F.
  const auto key = [](unsigned vk, unsigned modifier = 0) {
    if (modifier) platform::InjectKey(modifier, true);
    platform::InjectKey(vk, true);
    platform::InjectKey(vk, false);
    if (modifier) platform::InjectKey(modifier, false);
  };
  const std::string chosen = ::testing::TempDir() + name_ + "_chosen";
  const std::u16string typed(chosen.begin(), chosen.end());
  struct Case {
    const char* name;
    std::function<void()> input;
    int answer;
    int lpCalls;
    std::string file;         // the document written in place of the queue; empty: none
    bool postScript = false;  // the file comes from the PostScript printer chosen in the dialog
  };
  const Case cases[] = {
      {"cancel", [&] { key(platform::VK_ESCAPE); }, -1, 0, ""},
      {"print", [&] { key(platform::VK_RETURN); }, 0, 1, ""},
      {"to file, cancelled",
       [&] {
         key('F', platform::VK_MENU);
         key(platform::VK_ESCAPE);
       },
       -1, 0, ""},
      {"to file: a print file",
       [&] {
         key('F', platform::VK_MENU);
         platform::InjectText(typed);
         key(platform::VK_RETURN);
       },
       0, 0, chosen + ".prn"},
      {"to file: all files",
       [&] {
         // The name is typed first, then Tab and Space change the file type and Shift+Tab returns
         // to the name. With all files chosen the name is used as typed, without the .prn of the
         // case before.
         key('F', platform::VK_MENU);
         platform::InjectText(typed);
         key(platform::VK_TAB);
         key(platform::VK_SPACE);
         key(platform::VK_TAB, platform::VK_SHIFT);
         key(platform::VK_RETURN);
       },
       0, 0, chosen},
      {"to file on the printer chosen",
       [&] {
         key(platform::VK_TAB);
         key(platform::VK_TAB);
         key(platform::VK_SPACE);  // the printer button turns to the next printer: the PostScript one
         key('F', platform::VK_MENU);
         platform::InjectText(typed);
         key(platform::VK_RETURN);
       },
       0, 0, chosen + ".prn", true},
  };
  for (const Case& c : cases) {
    lp_.clear();
    // The three names are all the test looks for, so each has to be absent before the case starts.
    for (const char* ending : {"", ".prn", ".pdf"}) std::remove((chosen + ending).c_str());
    auto instance = Rows(40);
    // The print does not return until its dialog is closed, so the keys must be waiting before it
    // is called.
    c.input();
    EXPECT_EQ(rpPrint(*instance, false, nullptr, true), c.answer) << c.name;
    EXPECT_EQ(static_cast<int>(lp_.size()), c.lpCalls) << c.name;
    // Checks both ways: the expected file exists and the other two names do not. For a case with
    // an empty file name no ending matches, so all three must be missing.
    for (const char* ending : {"", ".prn", ".pdf"})
      EXPECT_EQ(fs::exists(chosen + ending), c.file == chosen + ending) << c.name << ": " << ending;
    if (c.postScript) {
      std::ifstream document(c.file);
      // Filled with blanks so that a file shorter than four bytes compares as different.
      std::string head(4, ' ');
      document.read(head.data(), 4);
      EXPECT_EQ(head, "%!PS") << c.name << ": the PostScript printer's document";
      EXPECT_EQ(instance->print.printerName, platform::kPostScriptPrinterName) << c.name;
    } else if (!c.file.empty()) {
      EXPECT_GE(PdfPages(c.file), 1) << c.name << ": the default printer's document, a PDF";
    }
    // The name typed in the dialog must not stay in the settings, or the next print would go to
    // that file instead of the queue.
    EXPECT_TRUE(instance->print.fileName.empty()) << c.name << ": the file is the document's, once";
  }
  for (const char* ending : {"", ".prn", ".pdf"}) std::remove((chosen + ending).c_str());
}

// Whether a page of the PDF, rendered, has a pixel that is clearly red.
bool HasRed(const std::string& pdf) {
  const std::string ppm = Output("pdftoppm -r 30 -f 1 -l 1 '" + pdf + "' 2>/dev/null");
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Exactly one white-space byte separates the header from the pixels. Skipping white space with
  // >> would also eat pixel bytes that happen to have such a value.
  in.get();
  if (magic != "P6" || depth != 255) return false;
  for (int p = 0; p < width * height; ++p) {
    const int r = in.get(), g = in.get(), b = in.get();
    if (r > 150 && g < 100 && b < 100) return true;
  }
  return false;
}

TEST_F(PaperPrint, AMonochromePrinterPrintsColouredTextBlack) {
  // The text is large so that its strokes still fill whole pixels when the page is rendered
  // coarsely.
  constexpr char16_t kRed[] =
      uR"(release 11.5;
recordpane(units=1)
detail(height=40)
table(column=(type=long name=id dbname="t.id"))
column(name=id band=detail id=1 x="4" y="1" width="300" height="36" font.height="-24" color="255")
)";
  // A copy of the default printer with only its name and colour flag changed, so a difference
  // between the two prints can come from nothing else.
  platform::PrinterInfo grey = *platform::FindPrinter(platform::kDefaultPrinterName);
  grey.name = u"Grey";
  grey.colour = false;
  ASSERT_TRUE(platform::AddPrinter(grey));
  for (const char16_t* printer : {u"", u"Grey"}) {
    // Cleared for each printer, so that the single command expected below belongs to this print
    // and kept_ holds its document.
    lp_.clear();
    auto instance = testing::WindowlessRows(kRed, 5, 400, 300);
    instance->print.printerName = printer;
    ASSERT_EQ(rpPrint(*instance, false), 0);
    ASSERT_EQ(lp_.size(), 1u);
    EXPECT_EQ(HasRed(kept_), *printer == u'\0') << (*printer == u'\0' ? "the colour printer" : "the grey one");
  }
  // The printer was added to the platform's list and not to an instance, so it does not go away
  // with one.
  platform::RemovePrinter(u"Grey");
}

}  // namespace
}  // namespace rp
