// A person's session with the graph property sheet of `recordpane` on a private X server, played by xdotool: the
// sheet opens over a graph example's control, "Pie" is picked in the type list and OK pressed; the control behind
// the sheet is painted again with the pie.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/virtual_screen.h"

namespace rp::testing {
namespace {

// What a run of a program printed; empty when it failed.
std::string Output(const std::vector<std::string>& argv, const std::string& scratch) {
  const std::string out = scratch + "/output.txt";
  std::filesystem::remove(out);
  std::vector<std::string> redirected = {"sh", "-c", "exec \"$0\" \"$@\" > " + out};
  redirected.insert(redirected.end(), argv.begin(), argv.end());
  if (Finish(Start(redirected), std::chrono::seconds(60)) != 0) return {};
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A window dump of the whole screen: its size and its pixels, row by row.
struct Screen {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

Screen Dump(const std::string& scratch) {
  Screen screen;
  const std::string out = scratch + "/screen.xwd";
  std::filesystem::remove(out);
  if (Finish(Start({"xwd", "-root", "-silent", "-out", out}), std::chrono::seconds(10)) != 0) return screen;
  std::ifstream in(out, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string bytes = read.str();
  if (bytes.size() < 100) return screen;
  const std::size_t start = Word(bytes, 0) + 12u * Word(bytes, 76);
  const std::size_t pixel = Word(bytes, 44) / 8, line = Word(bytes, 48);
  screen.width = static_cast<int>(Word(bytes, 16));
  screen.height = static_cast<int>(Word(bytes, 20));
  if (pixel < 1 || pixel > 4 || bytes.size() < start + line * screen.height) return {};
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < pixel; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[start + y * line + pixel * x + i]);
      }
      screen.pixels.push_back(value);
    }
  }
  return screen;
}

// A number that xwininfo tells of a window ("Absolute upper-left X"); -1 when it tells none.
int WindowFact(const std::string& window, const std::string& fact, const std::string& scratch) {
  const std::string info = Output({"xwininfo", "-id", window}, scratch);
  const std::size_t at = info.find(fact + ":");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + fact.size() + 1);
}

// The pixels beside the sheet that the pie takes from the columns, at the least.
constexpr int kPieArea = 10000;

TEST(GraphPropertiesUnderXvfb, PieChosenInTheSheetIsWhatTheControlShowsAfterOk) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xwd") || !OnPath("xwininfo") || !OnPath("sqlite3")) {
    GTEST_SKIP() << "Xvfb, xdotool, xwd, xwininfo and sqlite3 are needed";
  }
  VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  char pattern[] = "/tmp/recordpane-graphsheet-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const std::string examples = std::string(RECORDPANE_SOURCE_DIR) + "/examples/";
  const std::string sales = scratch + "/sales.sqlite";
  ASSERT_EQ(Finish(Start({"sqlite3", sales, ".read " + examples + "sales.sql"}), std::chrono::seconds(30)), 0);

  setenv("DISPLAY", server.Name().c_str(), 1);
  const pid_t program = Start({RECORDPANE_PROGRAM, examples + "graphs/column.rps", "--db", sales, "--retrieve",
                               "--graph-properties", "revenue"});
  const std::string found = Output({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Graph$"}, scratch);
  const std::string sheet = found.substr(0, found.find('\n'));
  ASSERT_FALSE(sheet.empty()) << "no sheet titled Graph";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const int left = WindowFact(sheet, "Absolute upper-left X", scratch);
  const int top = WindowFact(sheet, "Absolute upper-left Y", scratch);
  const int width = WindowFact(sheet, "Width", scratch);
  const int height = WindowFact(sheet, "Height", scratch);
  const Screen before = Dump(scratch);

  // The pointer on the sheet's caption gives it the keys; the type list has the focus: its first entry, then four
  // on to "Pie"; Enter is OK.
  int played = Finish(Start({"xdotool", "mousemove", std::to_string(left + 100), std::to_string(top + 5)}),
                      std::chrono::seconds(30));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  played |= Finish(Start({"xdotool", "key", "--delay", "150", "Home", "Right", "Right", "Right", "Right", "sleep", "1",
                          "key", "Return"}),
                   std::chrono::seconds(30));
  Screen after;
  int changed = 0;
  // Outside the sheet's place the control behind it is painted again: the pie's wedges where the columns stood.
  for (int attempt = 0; attempt < 60 && changed < kPieArea; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    after = Dump(scratch);
    changed = 0;
    if (after.pixels.size() != before.pixels.size()) continue;
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        const bool underSheet = x >= left && x < left + width && y >= top && y < top + height;
        if (!underSheet && after.At(x, y) != before.At(x, y)) ++changed;
      }
    }
  }
  const std::string stillShown = Output({"xdotool", "search", "--onlyvisible", "--name", "^Graph$"}, scratch);
  kill(program, SIGTERM);
  Finish(program, std::chrono::seconds(20));
  // A name that no graph object has is a failure, and the window does not wait for anyone.
  const int unknown = Finish(Start({RECORDPANE_PROGRAM, examples + "graphs/column.rps", "--db", sales, "--retrieve",
                                    "--graph-properties", "no_such_graph"}),
                             std::chrono::seconds(60));
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(unknown, 1);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  ASSERT_GT(left, -1);
  ASSERT_FALSE(before.pixels.empty()) << "no screen dump";
  EXPECT_GE(changed, kPieArea) << "the control was not painted again with a pie after OK";
  EXPECT_TRUE(stillShown.empty()) << "the sheet is still shown";
}

}  // namespace
}  // namespace rp::testing
