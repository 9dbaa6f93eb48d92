/*
 * Checks which objects the band writer puts out and in what order, and that destroying an object
 * removes it from the places that know it. Each test compiles a small definition, changes the live
 * instance or leaves it as it is, and searches the written text for object names. Order is judged
 * by comparing the positions at which those names are found.
 */
#include "engine/gobs/band_objects_writer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/band.h"
#include "engine/core/instance.h"
#include "engine/core/modify_context.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;
using testing::Write;

TEST(BandObjectsWriter, LeavesOutObjectsMadeAtRunTimeAndKeepsTheOrder) {
  auto compiled = Compile(
      "release 11.5;\ndetail(height=60)\ntable(column=(type=char(10) name=a dbname=\"a\"))\n"
      "text(band=detail name=first text=\"one\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")\n"
      "text(band=detail name=copy text=\"two\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")\n"
      "text(band=detail name=last text=\"three\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const std::string before = Write(*compiled.instance);
  // Shows that the object is written before it is flagged; without this, its absence later would
  // prove nothing.
  ASSERT_NE(before.find("name=copy"), std::string::npos) << before;
  RPObjectRecord* copy = nullptr;
  for (const auto& record : compiled.instance->detail->objects) {
    if (record->name == u"copy") copy = record.get();
  }
  ASSERT_NE(copy, nullptr);
  // The flag alone keeps the object out of the text: its record stays in the band's list.
  copy->flags.Set(ObjectFlag::LabelCopy);
  const std::string after = Write(*compiled.instance);
  EXPECT_EQ(after.find("name=copy"), std::string::npos) << after;
  const auto first = after.find("name=first");
  const auto last = after.find("name=last");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(first, last);
}

TEST(BandObjectsWriter, WritesTheBandsInTheirFixedOrder) {
  struct Placed {
    const char* band;
    const char* name;
  };
  // In writing order: background, header, summary, footer, detail, foreground, then each group's header and
  // trailer. The definition gives them the other way round.
  constexpr Placed kOrder[] = {{"background", "on_background"}, {"header", "on_header"},
                               {"summary", "on_summary"},       {"footer", "on_footer"},
                               {"detail", "on_detail"},         {"foreground", "on_foreground"},
                               {"header.1", "on_group_header"}, {"trailer.1", "on_group_trailer"}};
  // Of the bands just the group's are declared here. The others are first named by the text
  // objects placed in them.
  std::string text =
      "release 11.5;\ntable(column=(type=char(10) name=a dbname=\"a\"))\n"
      "group(level=1 header.height=5 trailer.height=5 by=(1))\n";
  for (auto it = std::rbegin(kOrder); it != std::rend(kOrder); ++it) {
    text +=
        fmt::format("text(band={} name={} text=\"t\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")\n", it->band, it->name);
  }
  auto compiled = Compile(text);
  ASSERT_TRUE(compiled.instance) << compiled.error;
  const std::string written = Write(*compiled.instance);
  std::size_t previous = 0;
  for (const Placed& placed : kOrder) {
    // The "name=" in front keeps on_header from matching inside on_group_header, and the space
    // behind ends the name.
    const auto at = written.find(fmt::format("name={} ", placed.name));
    ASSERT_NE(at, std::string::npos) << placed.name << "\n" << written;
    // Each name must stand after the one before it, so a single swapped pair of bands fails the
    // test and is named in the message.
    EXPECT_GT(at, previous) << placed.name << "\n" << written;
    previous = at;
  }
}

}  // namespace
}  // namespace rp

namespace rp {
namespace {

TEST(DestroyGob, TakesTheObjectOutOfItsBandAndTheNameTable) {
  auto compiled = testing::Compile(
      "release 11.5;\ndetail(height=60)\ntable(column=(type=char(10) name=a dbname=\"a\"))\n"
      "text(band=detail name=keep text=\"one\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")\n"
      "text(band=detail name=gone text=\"two\" x=\"1\" y=\"1\" width=\"9\" height=\"9\")\n");
  ASSERT_TRUE(compiled.instance) << compiled.error;
  RPInstance& instance = *compiled.instance;
  RPRecordpane& pane = *instance.presentation;
  // The tables are built and the name is found first, so that the failed lookup after the destroy
  // shows a removal and not an empty table.
  pane.RebuildNameTables();
  ASSERT_NE(pane.LookupRecord(u"gone"), nullptr);
  RPBand* band = pane.FindBandById(instance.detail.get());
  ASSERT_NE(band, nullptr);
  ASSERT_EQ(band->Gobs().size(), 2u);
  // Gobs stand in definition order, so index 1 is the second text; the name is checked before
  // anything is destroyed. The raw pointer is not used again after DestroyGob.
  RPGob* gone = band->Gobs()[1].get();
  ASSERT_EQ(gone->Record()->name, u"gone");
  RPModifyContext context;
  context.instance = &instance;
  pane.DestroyGob(context, gone);
  // A null object is accepted and changes nothing: one gob is still left afterwards.
  pane.DestroyGob(context, nullptr);
  ASSERT_EQ(band->Gobs().size(), 1u);
  // Three places must agree: the band's gobs, the records of the instance's detail and the name
  // table.
  EXPECT_EQ(instance.detail->objects.size(), 1u);
  EXPECT_EQ(pane.LookupRecord(u"gone"), nullptr);
  const std::string written = testing::Write(instance);
  EXPECT_EQ(written.find("name=gone"), std::string::npos);
  EXPECT_NE(written.find("name=keep"), std::string::npos);
}

}  // namespace
}  // namespace rp
