// The texts a column shares between its rows.

#include "engine/data/shared_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rp {
namespace {

std::u16string Name(int k) {
  std::u16string name = u"Product ";
  for (const char digit : std::to_string(k)) name += static_cast<char16_t>(digit);
  return name;
}

// Texts kept while the table grows are found again: each of 3000 distinct texts, looked up once all are kept,
// gives back the item made for it the first time, and a text that differs from a kept one in its last unit or its
// length only gets an item of its own.
TEST(SharedTexts, TextsKeptWhileTheTableGrowsAreSharedWithTheirLaterRows) {
  SharedTexts shared;
  std::vector<TextRef> first;
  for (int k = 0; k < 3000; ++k) first.push_back(shared.Text(Name(k)));
  for (int k = 2999; k >= 0; --k) {
    const TextRef again = shared.Text(Name(k));
    EXPECT_EQ(again.View(), Name(k));
    EXPECT_EQ(again.CStr(), first[static_cast<std::size_t>(k)].CStr()) << k;
  }
  for (const std::u16string& near :
       {Name(2999) + u"0", std::u16string(u"Product 299"), std::u16string(u"Product 29")}) {
    EXPECT_EQ(shared.Text(near).View(), near);
  }
  const TextRef other = shared.Text(u"Product 2998");
  EXPECT_EQ(other.CStr(), first[2998].CStr());
  EXPECT_NE(shared.Text(u"Product 2997x").CStr(), first[2997].CStr());
}

// A column that cycles through many names repeats none of them before the cycle ends: 100,003 customers, each
// seen once, are shared all the same by every row of the next cycle.
TEST(SharedTexts, AColumnThatRepeatsItsTextsLateSharesThem) {
  constexpr int kNames = 100003;
  SharedTexts shared;
  std::vector<TextRef> first;
  first.reserve(kNames);
  for (int k = 0; k < kNames; ++k) first.push_back(shared.Text(Name(k * 7919 % kNames)));
  for (int k = 0; k < 50000; ++k) {
    const TextRef again = shared.Text(Name(k * 7919 % kNames));
    ASSERT_EQ(again.CStr(), first[static_cast<std::size_t>(k)].CStr()) << k;
  }
}

// A column whose texts are all distinct keeps 131,072 of them at most, then lets its table go: a text seen
// before is not shared after that.
TEST(SharedTexts, AColumnOfDistinctTextsStopsLookingThemUp) {
  SharedTexts shared;
  const TextRef first = shared.Text(Name(0));
  for (int k = 1; k < (1 << 17); ++k) shared.Text(Name(k));
  const TextRef again = shared.Text(Name(0));
  EXPECT_EQ(again.View(), Name(0));
  EXPECT_NE(again.CStr(), first.CStr());
}

}  // namespace
}  // namespace rp
