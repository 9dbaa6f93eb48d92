#include "engine/gobs/band_objects_writer.h"

#include <gtest/gtest.h>

#include "engine/core/instance.h"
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
