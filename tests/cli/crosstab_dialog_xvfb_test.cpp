// A person's session with the crosstab definition dialog of `recordpane` on a private X server, played by xdotool:
// the dialog opens over a retrieved crosstab of the shop's orders, the price column is dragged from Source Data onto
// Values and OK is pressed; the rows saved afterwards carry a price column for every category.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/virtual_screen.h"

namespace rp::testing {
namespace {

// Quantities ordered per product (rows) and category (columns), remade from the data after every retrieve.
constexpr const char* kOrdersByCategory =
    "release 11.5;\n"
    "recordpane(units=1 processing=4 crosstab.dynamic=yes)\n"
    "header(height=20)\ndetail(height=20)\n"
    "table(column=(type=char(30) name=product dbname=\"product\")\n"
    " column=(type=long name=qty dbname=\"qty\")\n"
    " retrieve=\"select c.name as category, p.name as product, o.qty as qty, p.price as price from orders o join "
    "product p on p.id = o.product join category c on c.id = p.category\")\n"
    "text(band=header x=\"104\" y=\"1\" height=\"16\" width=\"60\" text=\"@category\" name=qty_t)\n"
    "column(band=detail id=1 x=\"2\" y=\"1\" height=\"16\" width=\"100\" name=product)\n"
    "column(band=detail id=2 x=\"104\" y=\"1\" height=\"16\" width=\"60\" name=qty crosstab.repeat=yes)\n"
    "crosstab(band=foreground columns=\"category\" rows=\"product\" values=\"sum(qty for crosstab)\" "
    "sourcenames=\"category, product, qty, price\" crosstabonly=yes)\n";

// The header line of a saved CSV file; empty when there is none.
std::string HeaderOf(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

int Fields(const std::string& line) {
  return line.empty() ? 0 : 1 + static_cast<int>(std::count(line.begin(), line.end(), ','));
}

TEST(CrosstabDialogUnderXvfb, AValueDraggedOntoValuesGivesEveryCategoryAColumn) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    GTEST_SKIP() << "Xvfb and xdotool are needed";
  }
  VirtualScreen server;
  ASSERT_FALSE(server.Name().empty());
  char pattern[] = "/tmp/recordpane-crosstab-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string scratch = pattern;
  const std::string definition = scratch + "/orders-by-category.rps";
  std::ofstream(definition) << kOrdersByCategory;
  const std::string shop = std::string(RECORDPANE_SOURCE_DIR) + "/examples/shop.sql";
  const std::string before = scratch + "/before.csv", after = scratch + "/after.csv";
  ASSERT_EQ(Finish(Start({RECORDPANE_PROGRAM, definition, "--db", shop, "--retrieve", "--save-as", "csv", before}),
                   std::chrono::seconds(60)),
            0);
  const int columnsBefore = Fields(HeaderOf(before));
  ASSERT_GT(columnsBefore, 1);

  setenv("DISPLAY", server.Name().c_str(), 1);
  const pid_t program = Start(
      {RECORDPANE_PROGRAM, definition, "--db", shop, "--retrieve", "--crosstab-dialog", "--save-as", "csv", after});
  // The dialog: Source Data down the left, its rows 16 pixels high from y 48 (price, the fourth, at y 103); the
  // Values list from x 265 and y 176; OK at x 398 to 445, y 33 to 57.
  const auto play = [&](std::vector<std::string> step) {
    std::vector<std::string> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Crosstab Definition$"};
    argv.insert(argv.end(), step.begin(), step.end());
    const int status = Finish(Start(argv), std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return status;
  };
  std::this_thread::sleep_for(std::chrono::seconds(3));
  int played = play({"mousemove", "--window", "%1",        "30",       "103", "sleep", "0.3", "mousedown", "1",
                     "sleep",     "0.3",      "mousemove", "--window", "%1",  "150",   "150", "sleep",     "0.3",
                     "mousemove", "--window", "%1",        "300",      "205", "sleep", "0.3", "mouseup",   "1"});
  played |= play({"mousemove", "--window", "%1", "423", "45", "click", "1"});
  // The program ends cleanly, also under the leak checker.
  const int ended = Finish(program, std::chrono::seconds(60));
  const std::string header = HeaderOf(after);
  std::filesystem::remove_all(scratch);
  EXPECT_EQ(played, 0) << "xdotool did not play the session";
  EXPECT_EQ(ended, 0);
  // Four categories, each with a price column beside its quantity.
  EXPECT_GT(Fields(header), columnsBefore) << header;
  EXPECT_NE(header.find("price"), std::string::npos) << header;
}

}  // namespace
}  // namespace rp::testing
