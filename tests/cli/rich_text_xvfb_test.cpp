// People's sessions under `recordpane --show` on a private X server, played by xdotool, with the update after
// --show writing what they typed: the fields of a form letter, and a rich-text cell made bold with Ctrl+B.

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

// A shop database of its own, and the example shown on a private X server, then updated.
class ShownExample : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("sqlite3")) {
      GTEST_SKIP() << "Xvfb, xdotool and sqlite3 are needed";
    }
    server_ = std::make_unique<VirtualScreen>();
    ASSERT_FALSE(server_->Name().empty());
    char pattern[] = "/tmp/recordpane-rich-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    database_ = scratch_ + "/shop.sqlite";
    ASSERT_EQ(Finish(Start({"sqlite3", database_, ".read " + kExamples + "shop.sql"}), std::chrono::seconds(20)), 0);
    setenv("DISPLAY", server_->Name().c_str(), 1);
  }
  void TearDown() override {
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }

  void Show(const std::string& example) {
    window_ = "^" + example + "\\.rps$";
    shown_ = Start(
        {RECORDPANE_PROGRAM, kExamples + example + ".rps", "--db", database_, "--retrieve", "--show", "--update"});
    std::this_thread::sleep_for(std::chrono::seconds(5));
    played_ |= Play({"windowfocus", "--sync", "%1"});
  }
  // One run of xdotool on the shown window, with a pause after it for the program to catch up.
  int Play(std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", window_};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    played_ |= status;
    return status;
  }
  // Closing with a change asks first; "y" keeps it for the update. Answers the program's exit status.
  int Close() {
    Play({"key", "alt+F4"});
    played_ |= Finish(Start({"xdotool", "key", "y"}), std::chrono::seconds(30));
    return Finish(shown_, std::chrono::seconds(60));
  }
  std::string Query(const std::string& select) {
    const std::string out = scratch_ + "/answer.txt";
    std::filesystem::remove(out);
    if (Finish(Start({"sqlite3", "-cmd", ".once " + out, database_, select}), std::chrono::seconds(10)) != 0) return {};
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    return line;
  }

  const std::string kExamples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  std::unique_ptr<VirtualScreen> server_;
  std::string scratch_, database_, window_;
  pid_t shown_ = -1;
  int played_ = 0;
};

// A click on the customer's name in the first letter opens its field; a few letters typed, Tab goes on to the
// city, Enter stores it.
TEST_F(ShownExample, TypedFieldsOfTheLetterReachTheDatabase) {
  const std::string customer = "select name || '|' || city from customer where id = 1";
  ASSERT_EQ(Query(customer), "Ada Lindqvist|Uppsala");
  Show("form-letter");
  // The first letter stands at the window's top left; "Dear Ada Lindqvist," at y 140, the name from x 140 to 236.
  Play({"mousemove", "--window", "%1", "185", "140", "click", "1", "sleep", "0.5", "key", "End", "sleep", "0.3", "type",
        "--delay", "80", " Berg"});
  Play({"key", "Tab", "sleep", "0.5", "key", "ctrl+a", "type", "--delay", "80", "Stockholm"});
  Play({"key", "Return"});
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(played_, 0) << "xdotool did not play the session";
  EXPECT_EQ(Query(customer), "Ada Lindqvist Berg|Stockholm");
}

// A click on the note of the cheddar (row 4 of the product notes) opens its rich-text editor; Ctrl+B makes the
// first word typed bold and the second plain again; the note is written back as rich text with that bold run.
TEST_F(ShownExample, CtrlBInARichTextCellReachesTheDatabase) {
  ASSERT_EQ(Query("select note from product_note where product = 9"), "Aged 18 months. Contains milk.");
  Show("product-notes");
  // Rows of 40 pixels under a header of 24; the note from x 196 to 492.
  Play({"mousemove", "--window", "%1", "300", "158", "click", "1"});
  Play({"key", "End", "ctrl+b", "type", "--delay", "80", " Award"});
  Play({"key", "ctrl+b", "type", "--delay", "80", " winner"});
  Play({"mousemove", "--window", "%1", "300", "36", "click", "1"});
  EXPECT_EQ(Close(), 0);
  EXPECT_EQ(played_, 0) << "xdotool did not play the session";
  EXPECT_EQ(Query("select instr(note, '{\\plain\\f0\\fs20\\b  Award}{\\plain\\f0\\fs20  winner}') > 0 and note like "
                  "'{\\rtf%Aged 18 months. Contains milk.%' from product_note where product = 9"),
            "1");
}

}  // namespace
}  // namespace rp::testing
