// Script objects: a record lives as long as its uses, and a handle kept past its object's end finds nothing.

#include "runtime/script/script_objects.h"

#include <gtest/gtest.h>

#include <memory>

namespace rp::runtime {
namespace {

constexpr std::uint32_t kClass = 0x409F;

TEST(ScriptObjects, ARecordEndsWithItsLastUseAndItsHandleIsNotReused) {
  auto record = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = record;
  const ScriptObjectHandle first = NewScriptObject(kClass, std::move(record), 42);
  HoldScriptObject(first);
  EXPECT_EQ(*static_cast<int*>(ScriptObjectRecord(first, kClass)), 7);
  EXPECT_EQ(ScriptObjectRecord(first, kClass + 1), nullptr);  // asked as another class
  EXPECT_EQ(ScriptObjectWord(first, kClass), 42u);
  EXPECT_EQ(ReleaseScriptObject(first), 1);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(ReleaseScriptObject(first), 0);
  EXPECT_TRUE(watch.expired());

  const ScriptObjectHandle second = NewScriptObject(kClass, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(ScriptObjectClassOf(first), 0u);
  EXPECT_EQ(ScriptObjectRecord(first, kClass), nullptr);
  EXPECT_EQ(ReleaseScriptObject(first), 0);  // an ended object is not released twice
  HoldScriptObject(first);
  EXPECT_EQ(ScriptObjectClassOf(second), kClass);
  EXPECT_EQ(ReleaseScriptObject(second), 0);
}

}  // namespace
}  // namespace rp::runtime
