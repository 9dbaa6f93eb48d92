// The --info step: the regions, objects and table columns a design tool sees, as the program prints them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_run.h"

namespace {

using rp::test::RunProgram;

// The whole output is compared as one string, so a change in region order, field order or letter
// case fails the test.
TEST(InfoStep, ListsRegionsInDisplayOrderWithTheirObjectsThenTheColumns) {
  const std::string path = ::testing::TempDir() + "info_step.rps";
  // Each trait here shows up in the expected text: mixed-case names, a blob column between two
  // others, an expression for x, and two groups whose four band heights all differ, so no band can
  // pass for another.
  std::ofstream(path) << "release 11.5;\nrecordpane(units=1 processing=0)\nheader(height=14)\ndetail(height=20)\n"
                         "summary(height=3)\nfooter(height=4)\n"
                         "table(column=(type=char(10) name=Kind dbname=\"kind\")\n"
                         " column=(type=blob name=Photo dbname=\"photo\")\n"
                         " column=(type=decimal(2) name=Price dbname=\"price\"))\n"
                         "group(level=1 header.height=5 trailer.height=6 by=(\"kind\"))\n"
                         "group(level=2 header.height=7 trailer.height=8 by=(\"price\"))\n"
                         "text(name=Überschrift band=header x=\"1\" y=\"2\" width=\"30\" height=\"9\" text=\"Käse\")\n"
                         "column(name=Price band=detail id=3 x=\"if(price > 1, 5, 6)\" y=\"0\" width=\"40\" "
                         "height=\"17\")\n"
                         "line(name=Rule band=trailer.1 x1=\"0\" y1=\"1\" x2=\"90\" y2=\"1\")\n";
  const auto run = RunProgram({path, "--info"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Trailers are numbered as displayed, innermost first, not by group level: level 2's trailer
  // (height 8) prints as 1, and level 1's (height 6) as 2, with the line from band trailer.1 under
  // it. The blob column is left out, yet price keeps its number 3. Names print with ASCII letters
  // lowered, while Ü stays. The line gives its end point 90, 1 where other objects give width and
  // height.
  EXPECT_EQ(run.out,
            "region\theader\t0\t14\n"
            "object\ttext\tÜberschrift\t1\t2\t30\t9\n"
            "region\tgroupheader\t1\t5\n"
            "region\tgroupheader\t2\t7\n"
            "region\tdetail\t0\t20\n"
            "object\tcolumn\tprice\tif(price > 1, 5, 6)\t0\t40\t17\n"
            "region\tgrouptrailer\t1\t8\n"
            "region\tgrouptrailer\t2\t6\n"
            "object\tline\trule\t0\t1\t90\t1\n"
            "region\tsummary\t0\t3\n"
            "region\tfooter\t0\t4\n"
            "column\t1\tkind\t1\tkind\n"
            "column\t3\tprice\t10\tprice\n");
}

}  // namespace
