// A person's session with the form letters under `recordpane --show` on a private X server, played by xdotool: a
// click on the customer's name in the letter opens its field, a few letters are typed, Tab goes on to the city,
// Enter stores it; closing keeps the change and the update after --show writes both to the database.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/virtual_screen.h"

namespace rp::testing {
namespace {

std::string Query(const std::string& database, const std::string& scratch, const std::string& select) {
  const std::string out = scratch + "/answer.txt";
  std::filesystem::remove(out);
  const pid_t query = Start({"sqlite3", "-cmd", ".once " + out, database, select});
  if (Finish(query, std::chrono::seconds(10)) != 0) return {};
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string CustomerOne(const std::string& database, const std::string& scratch) {
  return Query(database, scratch, "select name || '|' || city from customer where id = 1");
}

TEST(RichTextUnderXvfb, TypedFieldsOfTheLetterReachTheDatabase) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("sqlite3")) {
    GTEST_SKIP() << "Xvfb, xdotool and sqlite3 are needed";
  }
  VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  char pattern[] = "/tmp/recordpane-letters-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const std::string database = scratch + "/shop.sqlite";
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  ASSERT_EQ(Finish(Start({"sqlite3", database, ".read " + examples + "shop.sql"}), std::chrono::seconds(20)), 0);
  ASSERT_EQ(CustomerOne(database, scratch), "Ada Lindqvist|Uppsala");

  setenv("DISPLAY", server.Name().c_str(), 1);
  const pid_t shown =
      Start({RECORDPANE_PROGRAM, examples + "form-letter.rps", "--db", database, "--retrieve", "--show", "--update"});
  // The first letter stands at the window's top left; "Dear Ada Lindqvist," at y 140, the name from x 140 to 236.
  const auto play = [](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^form-letter\\.rps$"};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return status;
  };
  std::this_thread::sleep_for(std::chrono::seconds(5));
  int played = play({"windowfocus", "--sync", "%1"});
  played |= play({"mousemove", "--window", "%1", "185", "140", "click", "1", "sleep", "0.5", "key", "End", "sleep",
                  "0.3", "type", "--delay", "80", " Berg"});
  played |= play({"key", "Tab", "sleep", "0.5", "key", "ctrl+a", "type", "--delay", "80", "Stockholm"});
  played |= play({"key", "Return"});
  // Closing with a change asks first; "y" keeps it for the update.
  played |= play({"key", "alt+F4"});
  played |= Finish(Start({"xdotool", "key", "y"}), std::chrono::seconds(30));
  const int ended = Finish(shown, std::chrono::seconds(60));
  const std::string found = CustomerOne(database, scratch);
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(found, "Ada Lindqvist Berg|Stockholm");
}

// A click on the note of the cheddar (row 4 of the product notes) opens its rich-text editor; Ctrl+B makes the
// first word typed bold and the second plain again; the note is written back as rich text with that bold run.
TEST(RichTextUnderXvfb, CtrlBInARichTextCellReachesTheDatabase) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("sqlite3")) {
    GTEST_SKIP() << "Xvfb, xdotool and sqlite3 are needed";
  }
  VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  char pattern[] = "/tmp/recordpane-notes-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const std::string database = scratch + "/shop.sqlite";
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  ASSERT_EQ(Finish(Start({"sqlite3", database, ".read " + examples + "shop.sql"}), std::chrono::seconds(20)), 0);
  const std::string note = "select note from product_note where product = 9";
  ASSERT_EQ(Query(database, scratch, note), "Aged 18 months. Contains milk.");

  setenv("DISPLAY", server.Name().c_str(), 1);
  const pid_t shown =
      Start({RECORDPANE_PROGRAM, examples + "product-notes.rps", "--db", database, "--retrieve", "--show", "--update"});
  // Rows of 40 pixels under a header of 24; the note from x 196 to 492.
  const auto play = [](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^product-notes\\.rps$"};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return status;
  };
  std::this_thread::sleep_for(std::chrono::seconds(5));
  int played = play({"windowfocus", "--sync", "%1"});
  played |= play({"mousemove", "--window", "%1", "300", "158", "click", "1"});
  played |= play({"key", "End", "ctrl+b", "type", "--delay", "80", " Award"});
  played |= play({"key", "ctrl+b", "type", "--delay", "80", " winner"});
  played |= play({"mousemove", "--window", "%1", "300", "36", "click", "1"});
  played |= play({"key", "alt+F4"});
  played |= Finish(Start({"xdotool", "key", "y"}), std::chrono::seconds(30));
  const int ended = Finish(shown, std::chrono::seconds(60));
  // The stored value spans lines: its paragraph is the second.
  const std::string bold =
      Query(database, scratch,
            "select instr(note, '{\\plain\\f0\\fs20\\b  Award}{\\plain\\f0\\fs20  winner}') > 0 "
            "and note like '{\\rtf%Aged 18 months. Contains milk.%' from product_note where product = 9");
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(bold, "1");
}

}  // namespace
}  // namespace rp::testing
