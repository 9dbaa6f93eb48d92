#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/files/compiled/state_copy.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

void Callback(std::uint64_t, unsigned, std::uintptr_t, std::intptr_t, void*, std::uintptr_t) {}

std::string Definition(const std::string& processing, const std::string& second) {
  return "release 11.5;\nrecordpane(units=1 processing=" + processing +
         ")\ntable(column=(type=long name=id dbname=\"id\")" + " column=(type=" + second + " name=at dbname=\"at\"))\n";
}

TEST(StateCopy, ACopyTakesTheHostSideOfAnInstanceOfTheSameLayoutOnly) {
  const struct {
    const char* why;
    bool withOld;
    std::string copyProcessing, copyType;
    RPStateRelation relation;
  } cases[] = {
      {"no old instance", false, "0", "datetime", RPStateRelation::Fresh},
      {"the same layout", true, "0", "datetime", RPStateRelation::SameLayout},
      {"a date where the old has a date-time", true, "0", "date", RPStateRelation::SameLayout},
      {"another column type", true, "0", "char(10)", RPStateRelation::OtherLayout},
      {"another style", true, "1", "datetime", RPStateRelation::OtherLayout},
      {"a composite copy of another style", true, "5", "datetime", RPStateRelation::Fresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    testing::Compiled old = testing::Compile(Definition("0", "datetime"));
    testing::Compiled copy = testing::Compile(Definition(c.copyProcessing, c.copyType));
    ASSERT_NE(old.instance, nullptr) << old.error;
    ASSERT_NE(copy.instance, nullptr) << copy.error;
    old.instance->events.callback = &Callback;
    old.instance->state2.Set(State2::NoMessageBoxes);
    old.instance->style.SetBits(0x1234);
    copy.instance->events.callback = &Callback;
    copy.instance->state2.Set(State2::InItemChanged);
    EXPECT_EQ(rpRelateStateCopy(c.withOld ? old.instance.get() : nullptr, *copy.instance), c.relation);
    const bool same = c.relation == RPStateRelation::SameLayout;
    EXPECT_EQ(copy.instance->events.callback != nullptr, same);
    EXPECT_EQ(copy.instance->state2.Has(State2::NoMessageBoxes), same);
    EXPECT_EQ(copy.instance->style.Bits() == 0x1234, c.withOld) << "the style word goes to every copy of an instance";
    EXPECT_FALSE(copy.instance->state2.Has(State2::InItemChanged));
  }
}

}  // namespace
}  // namespace rp
