// Retrieval arguments typed as texts: lists split into items, texts read as their types, and the whole set of a
// table's arguments converted or refused.

#include "engine/data/retrieve_arg_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/files/text_encoding.h"

namespace rp {
namespace {

using Items = std::vector<std::optional<std::u16string>>;

// A value as a text that tells its kind: "null", "s:text", "d:1.5", "m:12.50", "t:2024-1-29 255:0:0".
std::string Show(const std::optional<runtime::DbValue>& value) {
  // An absent value means the text was refused, whereas a present value can still be a database
  // null. The two must show differently, or a refused text would pass for an empty one.
  if (!value) return "refused";
  if (runtime::IsNull(*value)) return "null";
  if (const auto* text = std::get_if<std::u16string>(&*value)) return "s:" + runtime::Utf16ToUtf8(*text);
  if (const auto* number = std::get_if<double>(&*value)) return "d:" + std::to_string(*number);
  if (const auto* decimal = std::get_if<runtime::Decimal>(&*value)) {
    return "m:" + runtime::Utf16ToUtf8(runtime::shDecToText(*decimal));
  }
  if (const auto* moment = std::get_if<runtime::DateTime>(&*value)) {
    // The year is stored from 1900 and the month from 0, so 29 February 2024 is held as 124, 1, 29
    // and shown as 2024-2-29, without padding. A date without a time shows 255 as its hour.
    return "t:" + std::to_string(moment->year + 1900) + "-" + std::to_string(moment->month + 1) + "-" +
           std::to_string(moment->day) + " " + std::to_string(moment->hour) + ":" + std::to_string(moment->minute) +
           ":" + std::to_string(moment->second);
  }
  return "other";
}
// Each element converts to the optional that the other overload takes, so nothing in a list can
// show as "refused". An empty list shows as an empty text.
std::string Show(const std::vector<runtime::DbValue>& values) {
  std::string shown;
  for (const runtime::DbValue& value : values) shown += (shown.empty() ? "" : ", ") + Show(value);
  return shown;
}

TEST(RetrieveArgTexts, ListsSplitAtBlanksAndCommasAndACommaBehindAnItemOnlySeparates) {
  struct Case {
    std::u16string text;
    char16_t decimal;
    // An item without a value stands for an empty place between commas, which differs from an
    // empty text.
    Items items;
  };
  // In "a , b" the comma follows an item and only separates, giving two items; in "a,,b" the
  // second comma stands where an item would start and adds an empty one. A doubled quote is no
  // escape: 'it''s' closes after it and opens a new item s.
  const Case cases[] = {
      {u"1,2 3", u'.', {u"1", u"2", u"3"}},
      {u"'a b',c", u'.', {u"a b", u"c"}},
      {u"'a','b'", u'.', {u"a", u"b"}},
      {u"a , b", u'.', {u"a", u"b"}},
      {u"a,,b", u'.', {u"a", std::nullopt, u"b"}},  // a comma where an item would start is an empty item
      {u",a", u'.', {std::nullopt, u"a"}},
      {u"  ", u'.', {}},
      {u"'it''s'", u'.', {u"it", u"s"}},
      {u"'open", u'.', {u"open"}},
      {u"1,5 2,5", u',', {u"1,5", u"2,5"}},  // with "," as the decimal separator commas belong to the numbers
      {u"'a',b", u',', {u"a", u",b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rpArgSplitList(c.text, c.decimal), c.items) << runtime::Utf16ToUtf8(c.text);
  }
}

TEST(RetrieveArgTexts, TextsReadAsTheirTypeOrAreRefused) {
  // Blanks and emptiness depend on the type: a String keeps both as typed, while an empty Number
  // becomes null. With "." as decimal separator the comma in 1,234.5 groups digits; with "," it
  // marks the decimals in 2,5. Trailing letters, a number beyond a double's range and a day
  // missing from the calendar are refused, not trimmed or adjusted.
  const struct {
    std::u16string text;
    ArgumentType type;
    char16_t decimal;
    std::string value;
  } cases[] = {
      {u" x ", ArgumentType::String, u'.', "s: x "},
      {u"", ArgumentType::String, u'.', "s:"},
      {u"1,234.5", ArgumentType::Number, u'.', "d:1234.500000"},
      {u"2,5", ArgumentType::Number, u',', "d:2.500000"},
      {u"", ArgumentType::Number, u'.', "null"},
      {u"12.50", ArgumentType::Decimal, u'.', "m:12.50"},
      {u"2024-02-29", ArgumentType::Date, u'.', "t:2024-2-29 255:0:0"},
      {u"2/29/2024", ArgumentType::Date, u'.', "t:2024-2-29 255:0:0"},  // the regional form
      {u"2024-02-29 13:45:06", ArgumentType::DateTime, u'.', "t:2024-2-29 13:45:6"},
      {u"12abc", ArgumentType::Number, u'.', "refused"},
      {u"1e999", ArgumentType::Number, u'.', "refused"},
      {u"twelve", ArgumentType::Decimal, u'.', "refused"},
      {u"2023-02-30", ArgumentType::Date, u'.', "refused"},
      {u"25:00:00", ArgumentType::Time, u'.', "refused"},
      {u"soon", ArgumentType::DateTime, u'.', "refused"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(rpArgTextToValue(c.text, c.type, c.decimal)), c.value) << runtime::Utf16ToUtf8(c.text);
  }
}

TEST(RetrieveArgTexts, ATableTakesOneTextPerArgumentAndEveryTextMustConvert) {
  RPTableRecord table;
  // The last field marks a list argument: only ids has its text split, so a comma in the text for
  // name would stay part of the name.
  table.retrieveArgs = {{u"name", {}, false, ArgumentType::String, false},
                        {u"ids", {}, false, ArgumentType::Number, true},
                        {u"since", {}, false, ArgumentType::Date, false}};
  const std::optional<RPRetrieveArgValues> values = rpArgsConvertTexts(table, {u"Zoë", u"1, 2,3", std::nullopt}, u'.');
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 3u);
  EXPECT_EQ(Show(values->values[0].elements), "s:Zoë");
  EXPECT_TRUE(values->values[1].isList);
  EXPECT_EQ(Show(values->values[1].elements), "d:1.000000, d:2.000000, d:3.000000");
  EXPECT_EQ(Show(values->values[2].elements), "null");

  EXPECT_FALSE(rpArgsConvertTexts(table, {u"a", u"1,x", std::nullopt}, u'.'));  // an item is no number
  EXPECT_FALSE(rpArgsConvertTexts(table, {u"a", u"1", u"yesterday"}, u'.'));
  // Two texts for three arguments are refused; the missing one is not taken as null, which has to
  // be given as an absent text.
  EXPECT_FALSE(rpArgsConvertTexts(table, {u"a", u"1"}, u'.'));
  // A table without arguments refuses even an empty set of texts, so a caller cannot read the
  // refusal as a bad text alone.
  EXPECT_FALSE(rpArgsConvertTexts(RPTableRecord{}, {}, u'.'));

  // A list text converted into one argument of values made elsewhere.
  RPRetrieveArgValues some;
  // The index counts from 0. The empty set grows to two arguments to reach index 1, and the
  // skipped argument 0 is filled with a null. Quotes only delimit, so '4' is still read as a
  // number.
  EXPECT_TRUE(rpArgsConvertListText(table, some, 1, u"'4' 5", u'.'));
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(Show(some.values[1].elements), "d:4.000000, d:5.000000");
  EXPECT_EQ(Show(some.values[0].elements), "null");
  EXPECT_FALSE(rpArgsConvertListText(table, some, 1, u"4 five", u'.'));
  // The failed conversion left the earlier 4 and 5 in place: the argument is replaced only once
  // every item has converted.
  EXPECT_EQ(some.values[1].elements.size(), 2u);
  // The table's arguments have the indexes 0 to 2, so 3 names none.
  EXPECT_FALSE(rpArgsConvertListText(table, some, 3, u"1", u'.'));
}

}  // namespace
}  // namespace rp
