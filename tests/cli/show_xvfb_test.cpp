// A person's session with `recordpane --show` on a private X server, played by xdotool: a name and a stock are
// typed into their cells, a category is picked from its drop-down list, the Update button is pressed, and the
// change is read back from the database file with sqlite3. A request to quit then closes the window.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/picture.h"
#include "support/virtual_screen.h"

namespace rp::testing {
namespace {

// Waits up to `timeout` for the process: the signal that ended it, 0 when it exited by itself, -1 when it did not
// end in time (it is killed then).
int EndedBy(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// What the database holds for product 1, as "name|stock|category"; empty when it cannot be read.
std::string ProductOne(const std::string& database, const std::string& scratch) {
  const std::string out = scratch + "/answer.txt";
  std::filesystem::remove(out);
  const pid_t query = Start({"sqlite3", "-cmd", ".once " + out, database,
                             "select name || '|' || stock || '|' || category from product where id = 1"});
  if (Finish(query, std::chrono::seconds(10)) != 0) return {};
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(ShowUnderXvfb, TypedCellsReachTheDatabaseThroughTheUpdateButton) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("sqlite3")) {
    GTEST_SKIP() << "Xvfb, xdotool and sqlite3 are needed";
  }
  VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  char pattern[] = "/tmp/recordpane-show-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const std::string database = scratch + "/shop.sqlite";
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  ASSERT_EQ(Finish(Start({"sqlite3", database, ".read " + examples + "shop.sql"}), std::chrono::seconds(20)), 0);
  ASSERT_EQ(ProductOne(database, scratch), "Green tea|120|1");

  setenv("DISPLAY", server.Name().c_str(), 1);
  const pid_t shown = Start({RECORDPANE_PROGRAM, examples + "stock.rps", "--db", database, "--retrieve", "--show"});
  // The stock list: a header of 40 pixels with the Update button at x 460 to 540; rows of 24 pixels; in row 1 the
  // name at x 12 to 232, the category at x 240 to 360 and the stock at x 370 to 440. The category's list opens
  // below its cell (y 62), one line of the list's font per entry: Bakery, Beverages, Dairy, Produce.
  // Each step is a run of xdotool of its own, with a pause after it for the program to catch up.
  const std::string window = "^stock\\.rps$";
  const auto play = [&](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", window};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return status;
  };
  std::this_thread::sleep_for(std::chrono::seconds(5));
  int played = play({"windowfocus", "--sync", "%1"});
  played |= play({"mousemove", "--window", "%1", "100", "52", "click", "1", "sleep", "0.5", "key", "End", "sleep",
                  "0.3", "type", "--delay", "80", " Extra"});
  played |=
      play({"mousemove", "--window",  "%1",        "400",       "52",    "click", "1",    "sleep",   "0.5", "key",
            "End",       "BackSpace", "BackSpace", "BackSpace", "sleep", "0.3",   "type", "--delay", "80",  "77"});
  // The first click makes the category cell current and opens its list; the second picks Dairy.
  played |= play({"mousemove", "--window", "%1", "300", "52", "click", "1"});
  played |= play({"mousemove", "--window", "%1", "300", "95", "click", "1"});
  played |= play({"mousemove", "--window", "%1", "500", "21", "click", "1"});
  std::string found;
  for (int attempt = 0; attempt < 50 && found != "Green tea Extra|77|3"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    found = ProductOne(database, scratch);
  }
  // SIGTERM ends the program at once, by that signal.
  kill(shown, SIGTERM);
  const int ended = EndedBy(shown, std::chrono::seconds(20));
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(found, "Green tea Extra|77|3");
  EXPECT_EQ(ended, SIGTERM) << "the program did not end on SIGTERM";
}

// The whole screen as an X window dump; empty when it cannot be taken.
std::string Screen(const std::string& scratch) {
  const std::string out = scratch + "/screen.xwd";
  std::filesystem::remove(out);
  if (Finish(Start({"xwd", "-root", "-silent", "-out", out}), std::chrono::seconds(10)) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A report without editable cells: a click on it leaves no editor to take the focus, yet the wheel and the
// paging keys scroll its rows.
TEST(ShowUnderXvfb, TheWheelAndPageDownScrollAReportWithoutEditableCells) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xwd")) {
    GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  }
  VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  char pattern[] = "/tmp/recordpane-scroll-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  setenv("DISPLAY", server.Name().c_str(), 1);
  const pid_t shown =
      Start({RECORDPANE_PROGRAM, examples + "group.rps", "--db", examples + "shop.sql", "--retrieve", "--show"});
  const auto play = [&](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^group\\.rps$"};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return status;
  };
  // The screen once the program has drawn what the last input asked for: two dumps in a row that agree.
  const auto settled = [&] {
    std::string last = Screen(scratch);
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      std::string next = Screen(scratch);
      if (next == last) return next;
      last = std::move(next);
    }
    return last;
  };
  std::this_thread::sleep_for(std::chrono::seconds(5));
  int played = play({"windowfocus", "--sync", "%1"});
  // A click right of the columns, on no cell.
  played |= play({"mousemove", "--window", "%1", "600", "300", "click", "1"});
  const std::string top = settled();
  played |= play({"mousemove", "--window", "%1", "600", "300", "click", "--repeat", "3", "5"});
  const std::string wheeled = settled();
  played |= play({"key", "Prior", "Prior", "Prior"});
  const std::string back = settled();
  played |= play({"key", "Next"});
  const std::string paged = settled();
  kill(shown, SIGTERM);
  const int ended = EndedBy(shown, std::chrono::seconds(20));
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  ASSERT_FALSE(top.empty());
  EXPECT_NE(wheeled, top) << "the wheel did not scroll";
  EXPECT_NE(back, wheeled) << "the paging keys did not scroll back";
  EXPECT_NE(paged, back) << "PageDown did not scroll";
  EXPECT_EQ(ended, SIGTERM);
}

// The standard output of a command (run without a shell); empty when it fails or takes longer than `timeout`.
std::string Output(const std::vector<std::string>& argv, const std::string& scratch, std::chrono::seconds timeout) {
  const std::string out = scratch + "/output.txt";
  std::filesystem::remove(out);
  std::vector<std::string> redirected = {"sh", "-c", "exec \"$0\" \"$@\" > " + out};
  redirected.insert(redirected.end(), argv.begin(), argv.end());
  if (Finish(Start(redirected), timeout) != 0) return {};
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first window whose name matches `pattern` and that is shown, waiting up to `timeout` for it; empty for none.
std::string ShownWindow(const std::string& pattern, const std::string& scratch, std::chrono::seconds timeout) {
  const std::string found =
      Output({"xdotool", "search", "--sync", "--onlyvisible", "--name", pattern}, scratch, timeout);
  return found.substr(0, found.find('\n'));
}

// A number that xwininfo tells of a window ("Absolute upper-left X"); -1 when it tells none.
int WindowFact(const std::string& window, const std::string& fact, const std::string& scratch) {
  const std::string info = Output({"xwininfo", "-id", window}, scratch, std::chrono::seconds(10));
  const std::size_t at = info.find(fact + ":");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + fact.size() + 1);
}

// The stock list of the shop, with a rule that refuses a negative stock with a message of its own.
std::string StockWithRule(const std::string& scratch) {
  std::ifstream in(std::string(RECORDPANE_SOURCE_DIR) + "/examples/stock.rps");
  std::ostringstream text;
  text << in.rdbuf();
  std::string definition = text.str();
  const std::string stock = "name=stock dbname=\"product.stock\"";
  definition.replace(definition.find(stock), stock.size(),
                     stock + " validation=\"long(gettext()) >= 0\" validationmsg=\"'Stock cannot be negative'\"");
  const std::string path = scratch + "/stock.rps";
  std::ofstream(path) << definition;
  return path;
}

// A private X server with a window manager, as a person's desktop has: it frames, focuses and closes windows.
// Without one (a kiosk, a bare server) nothing frames, raises or focuses a window but the program itself.
struct Desktop {
  VirtualScreen server;
  pid_t manager = -1;
  std::string scratch;
  std::string database;

  bool Start(bool withManager = true) {
    char pattern[] = "/tmp/recordpane-desktop-XXXXXX";
    if (server.Name().empty() || mkdtemp(pattern) == nullptr) return false;
    scratch = pattern;
    database = scratch + "/shop.sqlite";
    const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
    if (Finish(testing::Start({"sqlite3", database, ".read " + examples + "shop.sql"}), std::chrono::seconds(20)) !=
        0) {
      return false;
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    if (!withManager) return true;
    manager = testing::Start({"openbox"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return manager > 0;
  }
  ~Desktop() {
    if (manager > 0) {
      kill(manager, SIGTERM);
      Finish(manager, std::chrono::seconds(5));
    }
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
  }
};

bool DesktopToolsThere() {
  return OnPath("Xvfb") && OnPath("xdotool") && OnPath("sqlite3") && OnPath("openbox") && OnPath("xwininfo");
}

// A session under a window manager: the window is framed and takes the focus; typing goes on after a drop-down
// list closes; a refused value shows its rule's message; closing with a change not saved asks first, and a "no"
// keeps the window; after a "yes" the steps after --show see the rows as they were edited.
TEST(ShowUnderXvfb, AWindowManagerFramesFocusesAndClosesTheWindowAndTheStepsAfterItSeeTheEdits) {
  if (!DesktopToolsThere()) GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox and xwininfo are needed";
  Desktop desktop;
  ASSERT_TRUE(desktop.Start());
  const std::string& scratch = desktop.scratch;
  const std::string out = scratch + "/out.txt";
  // The program ends by itself here: the X libraries that SDL unloads as it closes leave allocations that the leak
  // checker can no longer name, so it does not look for leaks in this run.
  const pid_t shown = Start(
      {"sh",
       "-c",
       "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" exec \"$0\" \"$@\" > " + out + " 2> " + scratch + "/err.txt",
       RECORDPANE_PROGRAM,
       StockWithRule(scratch),
       "--db",
       desktop.database,
       "--retrieve",
       "--show",
       "--get",
       "1",
       "name",
       "--get",
       "1",
       "stock",
       "--get",
       "1",
       "category",
       "--status",
       "1",
       "0"});
  const std::string window = ShownWindow("^stock\\.rps$", scratch, std::chrono::seconds(60));
  ASSERT_FALSE(window.empty()) << "no window titled stock.rps";
  // Framed: the window manager took it into a frame of its own.
  EXPECT_GT(WindowFact(window, "Relative upper-left Y", scratch), 0) << "the window has no frame";
  const int left = WindowFact(window, "Absolute upper-left X", scratch);
  const int top = WindowFact(window, "Absolute upper-left Y", scratch);
  ASSERT_GE(left, 0);
  int played = Finish(Start({"xdotool", "windowactivate", "--sync", window}), std::chrono::seconds(20));
  const auto play = [&](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return status;
  };
  const auto at = [&](int x, int y) {
    return std::vector<std::string>{"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"};
  };
  // As in the session above: the name of row 1 at x 12 to 232, its category at 240 to 360, its stock at 370 to
  // 440; the category's list opens below the cell, Dairy its third entry.
  std::vector<std::string> name = at(100, 52);
  name.insert(name.end(), {"sleep", "0.5", "key", "End", "sleep", "0.3", "type", "--delay", "80", " Extra"});
  played |= play(name);
  played |= play(at(300, 52));
  played |= play(at(300, 95));
  // The list is closed: the keyboard takes the cell after it, where a negative stock is refused with the message.
  played |= play({"key", "Tab", "sleep", "0.5", "key", "End", "BackSpace", "BackSpace", "BackSpace", "sleep", "0.3",
                  "type", "--delay", "80", "--", "-5"});
  played |= play({"key", "Return"});
  const std::string refused = ShownWindow("^Recordpane Error$", scratch, std::chrono::seconds(20));
  EXPECT_FALSE(refused.empty()) << "the refused value showed no message";
  played |= play({"key", "Return"});
  EXPECT_TRUE(ShownWindow("^Recordpane Error$", scratch, std::chrono::seconds(3)).empty()) << "the message stays";
  played |= play({"key", "BackSpace", "BackSpace", "sleep", "0.3", "type", "--delay", "80", "77"});
  // Closed by the window manager with a row changed: asked first; "no" (the default) keeps the window.
  played |= play({"key", "alt+F4"});
  EXPECT_FALSE(ShownWindow("^recordpane$", scratch, std::chrono::seconds(20)).empty()) << "closing did not ask";
  played |= play({"key", "Return"});
  int status = 0;
  EXPECT_EQ(waitpid(shown, &status, WNOHANG), 0) << "the window closed though the user kept it";
  played |= play({"windowactivate", "--sync", window, "key", "alt+F4"});
  EXPECT_FALSE(ShownWindow("^recordpane$", scratch, std::chrono::seconds(20)).empty()) << "closing did not ask";
  played |= play({"key", "y"});
  const int ended = Finish(shown, std::chrono::seconds(30));
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  std::ifstream errors(scratch + "/err.txt");
  std::ostringstream said;
  said << errors.rdbuf();
  EXPECT_EQ(ended, 0) << said.str();
  std::ifstream printed(out);
  std::ostringstream text;
  text << printed.rdbuf();
  EXPECT_EQ(text.str(), "Green tea Extra\n77\n3\n1\n") << "the steps after --show see the edited row";
}

// The standard output and the exit status of the program, run with the leak checker off (the X libraries that SDL
// unloads as it closes leave allocations that it can no longer name); the status is -1 when it did not end in time.
struct Ended {
  int status = -1;
  std::string output;
};
pid_t StartShown(const std::vector<std::string>& arguments, const std::string& scratch) {
  std::vector<std::string> argv = {"sh", "-c",
                                   "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" exec \"$0\" \"$@\" > " + scratch +
                                       "/out.txt 2> " + scratch + "/err.txt",
                                   RECORDPANE_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Start(argv);
}
Ended WaitShown(pid_t shown, const std::string& scratch) {
  Ended ended;
  ended.status = Finish(shown, std::chrono::seconds(30));
  std::ifstream printed(scratch + "/out.txt");
  std::ostringstream text;
  text << printed.rdbuf();
  ended.output = text.str();
  return ended;
}

// Plays xdotool steps, each a run of its own with a pause after it; answers 0 when every run succeeded.
int Play(const std::vector<std::vector<std::string>>& steps) {
  int played = 0;
  for (const std::vector<std::string>& step : steps) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), step.begin(), step.end());
    played |= Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  return played;
}

// Closes the window with Alt+F4, answers "yes" when it asks about the change not saved, and waits for the end.
Ended CloseKeepingTheChange(pid_t shown, const std::string& scratch, int& played) {
  played |= Play({{"key", "alt+F4"}});
  EXPECT_FALSE(ShownWindow("^recordpane$", scratch, std::chrono::seconds(20)).empty()) << "closing did not ask";
  played |= Play({{"key", "y"}});
  return WaitShown(shown, scratch);
}

// Without a window manager the program hands the keyboard on itself: when a message box closes, the keys typed
// next reach the cell behind it, and Alt+F4 the window.
TEST(ShowUnderXvfb, WithoutAWindowManagerTheKeyboardGoesBackToTheWindowWhenAMessageBoxCloses) {
  if (!DesktopToolsThere()) GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox and xwininfo are needed";
  Desktop desktop;
  ASSERT_TRUE(desktop.Start(false));
  const std::string& scratch = desktop.scratch;
  const pid_t shown = StartShown(
      {StockWithRule(scratch), "--db", desktop.database, "--retrieve", "--show", "--get", "1", "stock"}, scratch);
  const std::string window = ShownWindow("^stock\\.rps$", scratch, std::chrono::seconds(60));
  ASSERT_FALSE(window.empty()) << "no window titled stock.rps";
  const int left = WindowFact(window, "Absolute upper-left X", scratch);
  const int top = WindowFact(window, "Absolute upper-left Y", scratch);
  // The stock of row 1 at x 370 to 440, y 40 to 64, as in the sessions above.
  int played =
      Play({{"mousemove", std::to_string(left + 400), std::to_string(top + 52), "click", "1"},
            {"key", "End", "BackSpace", "BackSpace", "BackSpace", "sleep", "0.3", "type", "--delay", "80", "--", "-5"},
            {"key", "Return"}});
  EXPECT_FALSE(ShownWindow("^Recordpane Error$", scratch, std::chrono::seconds(20)).empty())
      << "the refused value showed no message";
  played |= Play({{"key", "Return"}});
  EXPECT_TRUE(ShownWindow("^Recordpane Error$", scratch, std::chrono::seconds(3)).empty()) << "the message stays";
  played |= Play({{"key", "BackSpace", "BackSpace", "sleep", "0.3", "type", "--delay", "80", "77"}, {"key", "alt+F4"}});
  // Closing with a change asks first; "y" keeps the change for the steps after --show.
  EXPECT_FALSE(ShownWindow("^recordpane$", scratch, std::chrono::seconds(20)).empty()) << "closing did not ask";
  played |= Play({{"key", "y"}});
  const Ended ended = WaitShown(shown, scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended.status, 0) << "the keys after the message reached no window";
  EXPECT_EQ(ended.output, "77\n");
}

// Without a window manager a dialog's drop-down list opens above the dialog: the entry clicked in it is taken, and
// the keys after it reach the dialog again. Dairy picked in the criteria grid retrieves the four dairy products.
TEST(ShowUnderXvfb, WithoutAWindowManagerADialogsDropDownListOpensAboveIt) {
  if (!DesktopToolsThere()) GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox and xwininfo are needed";
  Desktop desktop;
  ASSERT_TRUE(desktop.Start(false));
  const std::string& scratch = desktop.scratch;
  const std::string definition = scratch + "/criteria.rps";
  std::ofstream(definition)
      << "release 11.5;\n"
         "recordpane(units=1 color=16777215)\n"
         "header(height=36)\ndetail(height=24)\n"
         "table(column=(type=long name=id dbname=\"product.id\")\n"
         " column=(type=char(30) name=name dbname=\"product.name\" criteria.dialog=yes)\n"
         " column=(type=long name=category dbname=\"product.category\" criteria.dialog=yes"
         " values=\"Beverages~t1/Bakery~t2/Dairy~t3/Produce~t4/\")\n"
         " column=(type=decimal(2) name=price dbname=\"product.price\" criteria.dialog=yes)\n"
         " retrieve=\"select id, name, category, price from product order by id\")\n"
         "button(name=retrieve_b band=header x=\"12\" y=\"6\" width=\"90\" height=\"24\" text=\"Retrieve\" "
         "action=\"2\")\n"
         "column(name=id band=detail id=1 x=\"2\" y=\"3\" width=\"40\" height=\"18\")\n"
         "column(name=name band=detail id=2 x=\"50\" y=\"3\" width=\"200\" height=\"18\")\n"
         "column(name=category band=detail id=3 x=\"260\" y=\"3\" width=\"100\" height=\"18\" ddlb.limit=0)\n"
         "column(name=price band=detail id=4 x=\"370\" y=\"3\" width=\"60\" height=\"18\")\n";
  const pid_t shown = StartShown({definition, "--db", desktop.database, "--show", "--count"}, scratch);
  const std::string window = ShownWindow("^criteria\\.rps$", scratch, std::chrono::seconds(60));
  ASSERT_FALSE(window.empty()) << "no window titled criteria.rps";
  const auto at = [&](const std::string& target, int x, int y) {
    const int left = WindowFact(target, "Absolute upper-left X", scratch);
    const int top = WindowFact(target, "Absolute upper-left Y", scratch);
    return std::vector<std::string>{"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"};
  };
  int played = Play({at(window, 50, 18)});
  const std::string dialog = ShownWindow("^Specify Retrieval Criteria$", scratch, std::chrono::seconds(20));
  ASSERT_FALSE(dialog.empty()) << "Retrieve did not ask for criteria";
  // In the dialog: the category's criterion cell at (259, 61) with its drop-down button at (291, 57); the list
  // opens below the cell, Dairy its third entry at (220, 100).
  played |= Play({at(dialog, 259, 61), at(dialog, 291, 57), at(dialog, 220, 100), {"key", "Return"}});
  EXPECT_TRUE(ShownWindow("^Specify Retrieval Criteria$", scratch, std::chrono::seconds(3)).empty())
      << "Enter did not reach the dialog";
  played |= Play({{"key", "alt+F4"}});
  const Ended ended = WaitShown(shown, scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.output, "4 0 0\n") << "not the dairy products";
}

// A signal ends the program at once, also with a question open; a display that goes away ends it with an error.
TEST(ShowUnderXvfb, ASignalOrALostDisplayEndsTheProgramPromptly) {
  if (!DesktopToolsThere()) GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox and xwininfo are needed";
  {
    Desktop desktop;
    ASSERT_TRUE(desktop.Start());
    const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
    const pid_t shown = Start({RECORDPANE_PROGRAM, examples + "stock.rps", "--db", desktop.database, "--retrieve",
                               "--delete", "1", "--show"});
    const std::string window = ShownWindow("^stock\\.rps$", desktop.scratch, std::chrono::seconds(60));
    ASSERT_FALSE(window.empty());
    Finish(Start({"xdotool", "windowactivate", "--sync", window, "key", "alt+F4"}), std::chrono::seconds(20));
    EXPECT_FALSE(ShownWindow("^recordpane$", desktop.scratch, std::chrono::seconds(20)).empty())
        << "a deleted row is a change: closing asks";
    kill(shown, SIGTERM);
    EXPECT_EQ(EndedBy(shown, std::chrono::seconds(10)), SIGTERM);
  }
  auto server = std::make_unique<VirtualScreen>();
  ASSERT_FALSE(server->Name().empty());
  setenv("DISPLAY", server->Name().c_str(), 1);
  char pattern[] = "/tmp/recordpane-lost-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const pid_t shown = Start({RECORDPANE_PROGRAM, std::string(RECORDPANE_SOURCE_DIR) + "/examples/group.rps", "--show"});
  EXPECT_FALSE(ShownWindow("^group\\.rps$", scratch, std::chrono::seconds(60)).empty());
  server.reset();
  const auto lost = std::chrono::steady_clock::now();
  const int status = Finish(shown, std::chrono::seconds(15));
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(status, 1) << "the program went on without its display, or did not end with an error";
  EXPECT_LT(std::chrono::steady_clock::now() - lost, std::chrono::seconds(15));
}

// A session with the built-in dialogs: Retrieve asks for the least stock, typed into the arguments dialog; Sort takes
// a column dragged into its list; Filter takes an expression that its Verify button found good; Save Rows As writes
// the rows shown as CSV with headers in the encoding chosen in its dialog, which Python's csv module reads back.
TEST(ShowUnderXvfb, TheDialogsRetrieveSortFilterAndSaveWhatTheUserChose) {
  if (!DesktopToolsThere() || !OnPath("python3"))
    GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox and python3 are needed";
  Desktop desktop;
  ASSERT_TRUE(desktop.Start());
  const std::string& scratch = desktop.scratch;
  ASSERT_EQ(Finish(Start({"sqlite3", desktop.database,
                          "insert into product values (16, 3, 'Crème fraîche', '200 g', 2.10, 45, 0)"}),
                   std::chrono::seconds(20)),
            0);
  const pid_t shown =
      Start({"sh", "-c", "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" exec \"$0\" \"$@\"", RECORDPANE_PROGRAM,
             std::string(RECORDPANE_SOURCE_DIR) + "/examples/product-finder.rps", "--db", desktop.database, "--show"});
  const std::string window = ShownWindow("^product-finder\\.rps$", scratch, std::chrono::seconds(60));
  ASSERT_FALSE(window.empty()) << "no window titled product-finder.rps";
  int played = 0;
  const auto play = [&](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), step.begin(), step.end());
    played |= Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  };
  // A click at (x, y) of a window's client area.
  const auto click = [&](const std::string& target, int x, int y) {
    const int left = WindowFact(target, "Absolute upper-left X", scratch);
    const int top = WindowFact(target, "Absolute upper-left Y", scratch);
    play({"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"});
  };
  // The buttons of the header: Retrieve at x 12 to 102, Sort 110 to 200, Filter 208 to 298, Save Rows As 306 to
  // 416, all at y 6 to 30.
  // The window manager may still be placing the window: the click is repeated until the dialog shows.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  std::string arguments;
  for (int attempt = 0; attempt < 3 && arguments.empty(); ++attempt) {
    play({"windowactivate", "--sync", window});
    click(window, 50, 18);
    arguments = ShownWindow("^Specify Retrieval Arguments$", scratch, std::chrono::seconds(10));
  }
  ASSERT_FALSE(arguments.empty()) << "Retrieve did not ask for its argument";
  play({"type", "--delay", "80", "40"});  // into the value of the first argument, which has the focus
  play({"key", "Return"});

  // The sort dialog: "name", the second source column, at (25, 71); the sort list right of it, with room at
  // (299, 60); OK at (437, 44).
  click(window, 150, 18);
  const std::string sort = ShownWindow("^Specify Sort Columns$", scratch, std::chrono::seconds(20));
  ASSERT_FALSE(sort.empty()) << "Sort did not ask for the columns";
  {
    const int left = WindowFact(sort, "Absolute upper-left X", scratch);
    const int top = WindowFact(sort, "Absolute upper-left Y", scratch);
    const auto at = [&](int x, int y) {
      return std::vector<std::string>{"mousemove", std::to_string(left + x), std::to_string(top + y), "sleep", "0.3"};
    };
    std::vector<std::string> drag = at(25, 71);  // "name"
    drag.insert(drag.end(), {"mousedown", "1", "sleep", "0.3"});
    for (const auto& step : {at(100, 80), at(280, 60), at(299, 60)}) drag.insert(drag.end(), step.begin(), step.end());
    drag.insert(drag.end(), {"mouseup", "1"});
    play(drag);
    click(sort, 437, 44);
  }

  // The filter dialog: its expression box has the focus; Verify (Alt+V) confirms it in a box of its own; OK at
  // (385, 42).
  click(window, 250, 18);
  const std::string filter = ShownWindow("^Specify Filter$", scratch, std::chrono::seconds(20));
  ASSERT_FALSE(filter.empty()) << "Filter did not ask for the expression";
  play({"type", "--delay", "80", "price < 3"});
  play({"key", "alt+v"});
  EXPECT_FALSE(ShownWindow("^Recordpane$", scratch, std::chrono::seconds(20)).empty()) << "Verify said nothing";
  play({"key", "Return"});
  click(filter, 385, 42);

  // The save dialog: the name box has the focus; then the type box, and past Save and Cancel the encoding box.
  const std::string file = scratch + "/Auswahl";
  click(window, 360, 18);
  ASSERT_FALSE(ShownWindow("^Save As$", scratch, std::chrono::seconds(20)).empty()) << "Save Rows As asked nothing";
  play({"type", "--delay", "60", file});
  play({"key", "Tab", "Home", "Down", "Tab", "Tab", "Tab", "Home", "Down", "Down"});  // CSV with headers, Unicode BE
  play({"key", "Return"});

  std::string bom;
  for (int attempt = 0; attempt < 50 && bom.size() < 2; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(file + ".csv", std::ios::binary);
    bom.assign(2, '\0');
    if (!in.read(bom.data(), 2)) bom.clear();
  }
  // Debian's own Python, not one a user installed in front of it.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string read =
      Output({python, "-c",
              "import csv, sys\n"
              "with open(sys.argv[1], newline='', encoding='utf-16') as f:\n"
              "    for row in csv.reader(f): sys.stdout.buffer.write(('|'.join(row) + '\\n').encode('utf-8'))\n",
              file + ".csv"},
             scratch, std::chrono::seconds(20));
  kill(shown, SIGTERM);
  const int ended = EndedBy(shown, std::chrono::seconds(20));
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(bom, "\xFE\xFF") << "not UTF-16 big-endian";
  EXPECT_EQ(read,
            "id|name|unit|price|stock\n"
            "3|Apple juice|1 l|2.15|64\n"
            "6|Butter croissant|each|1.35|42\n"
            "16|Crème fraîche|200 g|2.10|45\n"
            "10|Greek yoghurt|500 g|2.49|40\n"
            "14|Red apples|1 kg|2.70|88\n"
            "7|Rye crackers|250 g|2.80|57\n"
            "12|Vine tomatoes|500 g|2.30|75\n"
            "8|Whole milk|1 l|1.29|96\n")
      << "the stock of at least 40, by name, below 3";
  EXPECT_EQ(ended, SIGTERM);
}

}  // namespace
// A product's picture opened by a double click in the editor that the settings name for pictures (a script that
// puts another picture in its place): the new picture shows, closing with the change asks first, and after a "yes"
// --update stores the editor's picture byte for byte.
TEST(ShowUnderXvfb, ADoubleClickedPictureOpensInItsEditorAndTheUpdateStoresWhatTheEditorLeft) {
  if (!DesktopToolsThere() || !OnPath("xwd"))
    GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox, xwininfo and xwd are needed";
  Desktop desktop;
  ASSERT_TRUE(desktop.Start());
  const std::string& scratch = desktop.scratch;
  const std::string replacement = scratch + "/other.png";
  ASSERT_EQ(Finish(Start({"sqlite3", desktop.database,
                          "select writefile('" + replacement + "', image) from picture where id = 2"}),
                   std::chrono::seconds(10)),
            0);
  const std::string editor = scratch + "/editor.sh";
  std::ofstream(editor) << "#!/bin/sh\ncp \"" << replacement << "\" \"$1\"\n";
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  const std::string settings = scratch + "/settings.ini";
  std::ofstream(settings) << "[Embedded Editors]\nRecordpane.Picture=" << editor << "\n";
  setenv("RECORDPANE_SETTINGS", settings.c_str(), 1);
  const pid_t shown = StartShown({std::string(RECORDPANE_SOURCE_DIR) + "/examples/pictures.rps", "--db",
                                  desktop.database, "--retrieve", "--show", "--update"},
                                 scratch);
  unsetenv("RECORDPANE_SETTINGS");
  const std::string window = ShownWindow("^pictures\\.rps$", scratch, std::chrono::seconds(30));
  ASSERT_FALSE(window.empty()) << "the pictures did not show";
  const int left = WindowFact(window, "Absolute upper-left X", scratch);
  const int top = WindowFact(window, "Absolute upper-left Y", scratch);
  int played = Play({{"windowactivate", "--sync", window}});
  const std::string before = Screen(scratch);
  // The first row's picture: x 270 to 322 and y 6 to 58 of its row, below the header of 34 pixels.
  played |= Play({{"mousemove", std::to_string(left + 296), std::to_string(top + 66), "click", "--repeat", "2",
                   "--delay", "80", "1"}});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::string after = Screen(scratch);
  const Ended ended = CloseKeepingTheChange(shown, scratch, played);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended.status, 0);
  EXPECT_NE(before, after) << "the edited picture did not show";
  const std::string stored = scratch + "/stored.png";
  ASSERT_EQ(Finish(Start({"sqlite3", desktop.database,
                          "select writefile('" + stored + "', image) from picture where id = 1"}),
                   std::chrono::seconds(10)),
            0);
  EXPECT_EQ(Finish(Start({"cmp", "-s", stored, replacement}), std::chrono::seconds(10)), 0)
      << "the stored picture is not the editor's";
}

// A note written with the mouse over the second product's picture: the update stores it as one stroke of the
// picture's ink colour beside the first row's note, which stays byte for byte, and a new retrieve draws it where
// it was written. Text typed into the ink-edit caption reaches the database, and the column stays ink edit.
TEST(ShowUnderXvfb, StrokesDrawnOverAnInkPictureSurviveTheUpdateAndANewRetrieve) {
  if (!DesktopToolsThere()) GTEST_SKIP() << "Xvfb, xdotool, sqlite3, openbox and xwininfo are needed";
  Desktop desktop;
  ASSERT_TRUE(desktop.Start());
  const std::string& scratch = desktop.scratch;
  const auto ink = [&](int id) {
    return Output({"sqlite3", desktop.database, "select hex(ink) from handwriting where id = " + std::to_string(id)},
                  scratch, std::chrono::seconds(10));
  };
  const std::string first = ink(1);
  ASSERT_FALSE(first.empty());
  const std::string definition = std::string(RECORDPANE_SOURCE_DIR) + "/examples/handwriting.rps";
  const pid_t shown = StartShown(
      {definition, "--db", desktop.database, "--retrieve", "--show", "--update", "--describe", "caption.edit.style"},
      scratch);
  const std::string window = ShownWindow("^handwriting\\.rps$", scratch, std::chrono::seconds(30));
  ASSERT_FALSE(window.empty()) << "the notes did not show";
  const int left = WindowFact(window, "Absolute upper-left X", scratch);
  const int top = WindowFact(window, "Absolute upper-left Y", scratch);
  const auto at = [&](int x, int y) {
    return std::vector<std::string>{std::to_string(left + x), std::to_string(top + y)};
  };
  const auto move = [&](int x, int y) {
    std::vector<std::string> step = {"mousemove"};
    for (const std::string& word : at(x, y)) step.push_back(word);
    return step;
  };
  int played = Play({{"windowactivate", "--sync", window}});
  // The second row's picture: x 270 to 430 and y 6 to 78 of its row, below the header of 34 pixels and the first
  // row of 84. A line across it at y 160, from x 290 to 410.
  played |= Play({move(300, 150), move(290, 160)});
  std::vector<std::vector<std::string>> stroke = {{"mousedown", "1"}};
  for (int x = 310; x <= 410; x += 20) stroke.push_back(move(x, 160));
  stroke.push_back({"mouseup", "1"});
  played |= Play(stroke);
  // The third row's caption: x 12 to 252 and y 32 to 49 of its row.
  std::vector<std::string> caption = move(100, 34 + 2 * 84 + 40);
  caption.insert(caption.end(), {"click", "1"});
  played |= Play({caption, {"key", "End"}, {"type", "--delay", "60", " in Oslo & Bergen"}, {"key", "Tab"}});
  const Ended ended = CloseKeepingTheChange(shown, scratch, played);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.output, "inkedit\n");
  EXPECT_EQ(Output({"sqlite3", desktop.database, "select caption from handwriting where id = 3"}, scratch,
                   std::chrono::seconds(10)),
            "Nothing written yet in Oslo & Bergen\n");

  // One stroke of dark blue (0x00C00000, red in the low byte), and the first note as it was.
  const std::string written = ink(2);
  EXPECT_EQ(written.substr(0, 24), "5250494E4B0101000000C000") << written;
  EXPECT_EQ(ink(1), first);
  const std::string png = scratch + "/again.png";
  ASSERT_EQ(Finish(Start({RECORDPANE_PROGRAM, definition, "--db", desktop.database, "--retrieve", "--snapshot", png}),
                   std::chrono::seconds(60)),
            0);
  const auto picture = platform::Picture::LoadFile(png);
  ASSERT_NE(picture, nullptr);
  for (const int x : {300, 350, 400}) {
    EXPECT_EQ(picture->PixelAt(0, {x, 160}), platform::Rgb(0, 0, 192)) << "at x " << x;
  }
  EXPECT_NE(picture->PixelAt(0, {350, 130}), platform::Rgb(0, 0, 192));
}

}  // namespace rp::testing
