#include "runtime/text/text_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace rp::runtime {
namespace {

struct OrderCase {
  std::u16string left;
  std::u16string right;
  int linguistic;
  int binary;
};

// Cases where the linguistic order of the root collation, its tie-break and the binary order part ways.
const std::vector<OrderCase> kOrderCases = {
    {u"a", u"B", -1, 1},            // letters before case
    {u"a", u"A", -1, 1},            // lower case first, and never equal
    {u"A", u"b", -1, -1},           //
    {u"abc", u"ABC", -1, 1},        //
    {u"cote", u"coté", -1, -1},     // accents count after the letters
    {u"coté", u"côte", -1, -1},     // ... the first accent decides
    {u"côte", u"cotf", -1, 1},      // ... but only after every base letter
    {u"ä", u"z", -1, 1},            // no Swedish or German tailoring
    {u"ch", u"h", -1, -1},          // no Czech tailoring
    {u"çb", u"cz", -1, 1},          // no Turkish tailoring
    {u"10", u"9", -1, -1},          // digits one by one
    {u"", u"a", -1, -1},            // the empty text first
    {u"ab", u"abc", -1, -1},        // a prefix first
    {u"\u00e9", u"e\u0301", 1, 1},  // canonically equal spellings: the code units decide
    {u"same", u"same", 0, 0},
};

int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(TextOrder, LinguisticAndBinaryOrders) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - kOrderCases.data()));
    EXPECT_EQ(CompareLinguistic(c.left, c.right), c.linguistic);
    EXPECT_EQ(CompareLinguistic(c.right, c.left), -c.linguistic);
    EXPECT_EQ(CompareBinary(c.left, c.right), c.binary);
    EXPECT_EQ(CompareText(TextOrder::Binary, c.left, c.right), c.binary);
    EXPECT_EQ(CompareText(TextOrder::Linguistic, c.left, c.right), c.linguistic);
    // The sort keys order as the comparison does, tie-break included.
    EXPECT_EQ(Sign(LinguisticSortKey(c.left).compare(LinguisticSortKey(c.right))), c.linguistic);
  }
}

TEST(TextOrder, BinaryOrderIsByUnsignedCodeUnit) {
  EXPECT_EQ(CompareBinary(u"\uffff", u"a"), 1);
  EXPECT_EQ(CompareBinary(std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3)), -1);
  EXPECT_EQ(CompareFolded(u"ABC", u"abc"), 0);
  EXPECT_EQ(CompareFolded(u"abc", u"ABD"), -1);
  EXPECT_EQ(CompareFolded(u"ab", u"ABC"), -1);
}

TEST(TextOrder, SortingByKeysMatchesSortingByComparison) {
  std::vector<std::u16string> texts = {u"b",    u"A",    u"a",    u"B",       u"ab",  u"Ab",         u"",
                                       u"côte", u"cote", u"coté", u"e\u0301", u"é",   u"\U0001F600", u"z",
                                       u"10",   u"9",    u"a b",  u"a-b",     u"ab ", u"\ufffd"};
  std::vector<std::u16string> byComparison = texts;
  std::sort(byComparison.begin(), byComparison.end(),
            [](const auto& a, const auto& b) { return CompareLinguistic(a, b) < 0; });
  std::vector<std::pair<std::string, std::u16string>> keyed;
  for (const auto& text : texts) {
    keyed.emplace_back(LinguisticSortKey(text), text);
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(keyed[i].second, byComparison[i]) << i;
  }
  for (std::size_t i = 1; i < byComparison.size(); ++i) {
    EXPECT_LT(CompareLinguistic(byComparison[i - 1], byComparison[i]), 0) << i;
  }
}

// Each test runs in its own process under CTest, so the locale set here is in force before the collation is first
// opened.
TEST(TextOrder, TheLocaleOfTheProcessChangesNothing) {
  for (const char* name : {"LANG", "LC_ALL", "LC_COLLATE", "LC_CTYPE", "LANGUAGE"}) {
    ::setenv(name, "tr_TR.UTF-8", 1);
  }
  ::setenv("LANG", "cs_CZ.UTF-8", 1);
  for (const OrderCase& c : kOrderCases) {
    EXPECT_EQ(CompareLinguistic(c.left, c.right), c.linguistic);
  }
  for (const char* name : {"LANG", "LC_ALL", "LC_COLLATE", "LC_CTYPE", "LANGUAGE"}) {
    ::unsetenv(name);
  }
}

}  // namespace
}  // namespace rp::runtime
