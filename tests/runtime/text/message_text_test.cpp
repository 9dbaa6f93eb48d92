/*
 * Checks the path from a numeric id to a finished message: the string table gives the raw text,
 * placeholders included, and MessageText looks up an id and fills those placeholders from its
 * arguments. FormatMessage is tested on its own with formats given directly, so the odd
 * placeholder forms need no table entry.
 */
#include "runtime/text/message_text.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/text/string_table.h"

namespace rp::runtime {
namespace {

TEST(StringTable, LooksUpTextsByIdAsQuoted) {
  const struct {
    int id;
    std::u16string_view text;
  } cases[] = {
      {string_id::kExpressionIsNotValid8, u"Expression is not valid."},
      {string_id::kLineColumnIncorrectSyntax, u"Line %d  Column %d: incorrect syntax."},
      {string_id::kRecordpaneError159, u"Recordpane Error"},
      {string_id::kCannotConnect, u"Cannot connect!\r\n\r\n%s"},
      {string_id::kPreparingPageOfCopy, u"Preparing page %ld of %ld. Copy %ld."},
      {string_id::kNotSorted, u"(not sorted)"},
      {string_id::kGraphAnchorSyntax3107, u"header(height=1 color=\"536870912\") \n"},
      {string_id::kRotation90DegreesRight, u"90 Degrees Right"},
      {5192, u"Tahoma"},
  };
  for (const auto& c : cases) {
    const auto text = StringTableText(c.id);
    // Must be an ASSERT: the next line dereferences the optional, so a missing id has to end the
    // test here.
    ASSERT_TRUE(text) << c.id;
    EXPECT_EQ(*text, c.text) << c.id;
  }
  // The last id would turn into 8 if cut to 16 bits, so this shows that the lookup compares the
  // full number.
  for (const int missing : {-1, 0, 1, 6, 9999, 65536 + 8}) EXPECT_FALSE(StringTableText(missing)) << missing;
}

TEST(StringTable, EntriesAreOrderedWithUniqueNamesAndTexts) {
  std::set<std::string_view> names;
  for (const StringTableEntry& entry : StringTableEntries()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_FALSE(entry.text.empty()) << entry.name;
    // Looking each entry up by its own id also exposes a wrong order or a shared id, since the
    // lookup would then miss or return another entry's text.
    EXPECT_EQ(StringTableText(entry.id), entry.text) << entry.name;
  }
  EXPECT_GT(names.size(), 150u);
}

TEST(MessageText, FillsPlaceholdersInOrder) {
  // Arguments are used up from left to right, one for each placeholder.
  EXPECT_EQ(MessageText(string_id::kLineColumnIncorrectSyntax, {3, 17}), u"Line 3  Column 17: incorrect syntax.");
  EXPECT_EQ(MessageText(string_id::kCannotConnect, {u"no server"}), u"Cannot connect!\r\n\r\nno server");
  EXPECT_EQ(MessageText(string_id::kPreparingPageOfCopy, {70000, 80000, 2}), u"Preparing page 70000 of 80000. Copy 2.");
  EXPECT_EQ(MessageText(string_id::kNoChangesMadeToDatabase, {u"first", u"second"}),
            u"first\r\n\r\nNo changes made to database.\r\n\r\nsecond");
}

TEST(MessageText, SpecialIds) {
  // Id 1 yields no message at all, unlike other unknown ids, which yield a text naming the id.
  EXPECT_FALSE(MessageText(1));
  EXPECT_EQ(MessageText(9999), u"Message 9999 not in resource file.");
  // 40000 - 65536 = -25536.
  EXPECT_EQ(MessageText(40000), u"Message -25536 not in resource file.");  // the id as a signed 16-bit number
}

TEST(MessageText, PlaceholderForms) {
  const struct {
    std::u16string_view format;
    std::initializer_list<MessageArgument> arguments;
    std::u16string_view expected;
  } cases[] = {
      {u"%d", {70000}, u"4464"},
      {u"%d", {-1}, u"-1"},
      {u"%d", {32768}, u"-32768"},
      {u"%ld", {70000}, u"70000"},
      {u"%ld", {-2147483647 - 1}, u"-2147483648"},
      {u"100% sure", {}, u"100% sure"},
      {u"%lx %lz", {}, u"%lx %lz"},
      {u"%l", {}, u"%l"},
      {u"ends in %", {}, u"ends in %"},
      {u"%%d", {5}, u"%%d"},  // "%" and the next character stand together
      {u"%l%d", {5}, u"%l%d"},
      {u"%s and %s", {u"one"}, u"one and %s"},  // a placeholder without argument stands
      {u"%s=%d", {7, u"x"}, u"7=x"},            // a number for %s, a text for %d
      {u"%s", {u""}, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatMessage(c.format, c.arguments), c.expected) << ::testing::PrintToString(std::u16string(c.format));
  }
}

}  // namespace
}  // namespace rp::runtime
