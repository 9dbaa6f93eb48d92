#include "engine/gobs/band_objects_writer.h"

#include <gtest/gtest.h>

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
  ASSERT_NE(before.find("name=copy"), std::string::npos) << before;
  RPObjectRecord* copy = nullptr;
  for (const auto& record : compiled.instance->detail->objects) {
    if (record->name == u"copy") copy = record.get();
  }
  ASSERT_NE(copy, nullptr);
  copy->flags.Set(ObjectFlag::LabelCopy);
  const std::string after = Write(*compiled.instance);
  EXPECT_EQ(after.find("name=copy"), std::string::npos) << after;
  const auto first = after.find("name=first");
  const auto last = after.find("name=last");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(first, last);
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
  pane.RebuildNameTables();
  ASSERT_NE(pane.LookupRecord(u"gone"), nullptr);
  RPBand* band = pane.FindBandById(instance.detail.get());
  ASSERT_NE(band, nullptr);
  ASSERT_EQ(band->Gobs().size(), 2u);
  RPGob* gone = band->Gobs()[1].get();
  ASSERT_EQ(gone->Record()->name, u"gone");
  RPModifyContext context;
  context.instance = &instance;
  pane.DestroyGob(context, gone);
  pane.DestroyGob(context, nullptr);
  ASSERT_EQ(band->Gobs().size(), 1u);
  EXPECT_EQ(instance.detail->objects.size(), 1u);
  EXPECT_EQ(pane.LookupRecord(u"gone"), nullptr);
  const std::string written = testing::Write(instance);
  EXPECT_EQ(written.find("name=gone"), std::string::npos);
  EXPECT_NE(written.find("name=keep"), std::string::npos);
}

}  // namespace
}  // namespace rp
