/*
 * Checks how a parent's argument expressions become typed retrieve values for a nested child,
 * which failures are shown in a message box and which stay silent, and how deep children may nest.
 * The fixture compiles a small parent and catches message boxes in a list, so the tests can count
 * them and read their texts. Argument texts are compiled against that parent first and then handed
 * over together with their definitions.
 */
#include "engine/data/nested_children.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/nested_link.h"
#include "engine/data/new_row.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "platform/window/message_box.h"
#include "runtime/text/string_table.h"
#include "support/compile_fixture.h"

namespace rp {
namespace {

using testing::Compile;
using testing::U;

// Column s serves the null test, where an expression reads it from a row without values.
constexpr std::string_view kParent =
    "release 11.5;\ntable(column=(type=long name=a dbname=\"t.a\") column=(type=char(10) name=s dbname=\"t.s\"))\n";

class NestedChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    compiled_ = Compile(kParent);
    ASSERT_TRUE(compiled_.instance) << compiled_.error;
    // Answers IDOK at once and keeps the text, so no box waits for a user.
    platform::SetMessageSink([this](const platform::MessageBoxRequest& box) {
      boxes_.emplace_back(box.text);
      return platform::IDOK;
    });
  }
  // The sink captures this fixture, so it must be gone before the fixture is.
  void TearDown() override { platform::SetMessageSink(nullptr); }

  RPInstance& Parent() { return *compiled_.instance; }
  std::vector<AttrRef> Arguments(std::initializer_list<std::string_view> texts) {
    std::vector<AttrRef> list;
    for (std::string_view text : texts) {
      list.push_back(rpCompileExprReport(Parent(), U(text), 175, false));
      // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
      // function that returns one.
      EXPECT_TRUE(list.back()) << text;
    }
    return list;
  }

  testing::Compiled compiled_;
  std::vector<std::u16string> boxes_;
};

// A single-value argument; tests that need a list set isList themselves.
RPRetrieveArg Arg(ArgumentType type) {
  RPRetrieveArg argument;
  argument.type = type;
  return argument;
}

TEST_F(NestedChildren, ArgumentsTakeTheirDefinitionsTypes) {
  const auto values = rpBuildNestedRetrieveArgs(Parent(), {Arg(ArgumentType::Number), Arg(ArgumentType::String)},
                                                Arguments({"2 * 21", "'north'"}));
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 2u);
  EXPECT_EQ(std::get<double>((*values)[0].elements.at(0)), 42.0);
  EXPECT_EQ(std::get<std::u16string>((*values)[1].elements.at(0)), u"north");
  EXPECT_TRUE(boxes_.empty());
}

// A list argument's text lists its values as the arguments dialog reads them; a value of the type is a list of one.
TEST_F(NestedChildren, AListArgumentReadsItsValuesFromAText) {
  RPRetrieveArg numbers = Arg(ArgumentType::Number), names = Arg(ArgumentType::String);
  numbers.isList = names.isList = true;
  const auto values =
      rpBuildNestedRetrieveArgs(Parent(), {numbers, names, numbers}, Arguments({"'1, 2 3'", "\"'a b','c'\"", "7"}));
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 3u);
  auto numbersOf = [](const RPArgValue& value) {
    std::vector<double> numbers;
    for (const runtime::DbValue& element : value.elements) numbers.push_back(std::get<double>(element));
    return numbers;
  };
  EXPECT_EQ(numbersOf((*values)[0]), (std::vector<double>{1, 2, 3}));
  ASSERT_EQ((*values)[1].elements.size(), 2u);
  EXPECT_EQ(std::get<std::u16string>((*values)[1].elements[0]), u"a b");
  EXPECT_EQ(std::get<std::u16string>((*values)[1].elements[1]), u"c");
  EXPECT_EQ(numbersOf((*values)[2]), (std::vector<double>{7}));
  EXPECT_TRUE((*values)[2].isList);
  // One unreadable entry fails the whole call; the valid 1 is not returned alone.
  EXPECT_FALSE(rpBuildNestedRetrieveArgs(Parent(), {numbers}, Arguments({"'1, two'"})));
}

// A parent row whose text is null asks for the child rows of a null argument, not of an empty text.
TEST_F(NestedChildren, ANullTextGivesANullArgument) {
  const std::int32_t row = rpAppendNewRow(*Parent().table, 0);
  ASSERT_EQ(row, 0);
  // Both expressions are texts without characters, but s is null in the new row and '' is a real
  // empty text, and the two must stay distinct.
  const auto values = rpBuildNestedRetrieveArgs(Parent(), {Arg(ArgumentType::String), Arg(ArgumentType::String)},
                                                Arguments({"s", "''"}));
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 2u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*values)[0].elements.at(0)));
  EXPECT_EQ(std::get<std::u16string>((*values)[1].elements.at(0)), u"");
}

TEST_F(NestedChildren, MisspecifiedArgumentsAreReportedEvenWhenQuiet) {
  // The flag silences the load and recursion messages in the next test, but not this one.
  Parent().state2.Set(State2::NoMessageBoxes);
  struct Case {
    const char* what;
    std::vector<RPRetrieveArg> definitions;
    std::initializer_list<std::string_view> arguments;
  };
  const Case cases[] = {
      {"fewer arguments than defined",
       {Arg(ArgumentType::Number), Arg(ArgumentType::Number), Arg(ArgumentType::Number)},
       {"1", "2"}},
      {"more arguments than defined", {Arg(ArgumentType::Number)}, {"1", "2"}},
      {"a text for a number", {Arg(ArgumentType::Number)}, {"'x'"}},
      {"a number for a date", {Arg(ArgumentType::Date)}, {"5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the count of one below means one box per failing call, not one in
    // total.
    boxes_.clear();
    EXPECT_FALSE(rpBuildNestedRetrieveArgs(Parent(), c.definitions, Arguments(c.arguments)));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], u"Nest arguments are incorrectly specified.");
  }
}

TEST_F(NestedChildren, FailuresAreSilentOnAQuietParent) {
  // Returns whether the box was shown: true here, false once the parent is quiet.
  EXPECT_TRUE(rpShowNestedMessage(Parent(), runtime::string_id::kLoadOfTheNestedReportFailed, u"orders.rpd"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(u"orders.rpd"), std::u16string::npos);
  Parent().state2.Set(State2::NoMessageBoxes);
  EXPECT_FALSE(rpShowNestedMessage(Parent(), runtime::string_id::kLoadOfTheNestedReportFailed, u"orders.rpd"));
  rpReportNestedRecursion(Parent(), u"self.rpd");
  // Still the one box from before the flag was set, so neither of the two quiet calls added any.
  EXPECT_EQ(boxes_.size(), 1u);
}

// A definition that nests itself makes a fresh child per level: the chain stops at the bound.
TEST_F(NestedChildren, NestingDepthIsBounded) {
  std::vector<testing::Compiled> levels;
  levels.push_back(Compile(kParent));
  EXPECT_TRUE(rpNestedDepthAllowed(*levels.back().instance));
  for (int depth = 1; depth <= kMaxNestedDepth; ++depth) {
    // Remains valid when push_back moves the vector's elements, because each instance is held
    // through a pointer.
    RPInstance& above = *levels.back().instance;
    levels.push_back(Compile(kParent));
    RPInstance& child = *levels.back().instance;
    child.style.Set(InstanceStyle::NestedChild);
    child.nestedLink = std::make_unique<RPNestedLink>();
    child.nestedLink->parent = &above;
    // Every level shares the first instance as root, while parent is the level directly above.
    child.nestedLink->root = levels.front().instance.get();
    SCOPED_TRACE(depth);
    // The child at depth kMaxNestedDepth is the first one refused; all shallower ones, and the top
    // level without a link, are allowed.
    EXPECT_EQ(rpNestedDepthAllowed(child), depth < kMaxNestedDepth);
  }
}

}  // namespace
}  // namespace rp
