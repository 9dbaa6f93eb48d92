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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/virtual_screen.h"

namespace rp::testing {
namespace {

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
  // SIGTERM is a request to quit: the window closes and the program ends by itself.
  kill(shown, SIGTERM);
  // It ends by itself (a status of its own, whatever the leak checker adds), not by the kill after the wait.
  const int ended = Finish(shown, std::chrono::seconds(20));
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(found, "Green tea Extra|77|3");
  EXPECT_GE(ended, 0) << "the program did not end on SIGTERM";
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
  const int ended = Finish(shown, std::chrono::seconds(20));
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  ASSERT_FALSE(top.empty());
  EXPECT_NE(wheeled, top) << "the wheel did not scroll";
  EXPECT_NE(back, wheeled) << "the paging keys did not scroll back";
  EXPECT_NE(paged, back) << "PageDown did not scroll";
  EXPECT_GE(ended, 0);
}

}  // namespace
}  // namespace rp::testing
