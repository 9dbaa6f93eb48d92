// Page ranges as "PRINT.PAGE.RANGE" gives them.

#include "engine/paint/page_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rp {
namespace {

TEST(PageRange, ReadsPagesAndSpansAndKeepsWhatPrecedesAFault) {
  struct Case {
    std::u16string text;
    bool valid;
    // Both ends are inclusive, so a single page such as 7 is the span {7, 7}.
    std::vector<std::pair<int, int>> spans;
  };
  const Case cases[] = {
      {u"1-3,5", true, {{1, 3}, {5, 5}}},
      {u"7", true, {{7, 7}}},
      {u"", true, {}},
      {u" 2 - 4 , 9 ", true, {{2, 4}, {9, 9}}},
      {u"1-", false, {}},
      {u"1,x", false, {{1, 1}}},
      {u"3-4;", false, {{3, 4}}},
      {u",", false, {}},
  };
  for (const Case& c : cases) {
    // A fresh range for each case keeps earlier spans out of the comparison.
    RPPageRange range;
    EXPECT_EQ(rpParsePageRange(c.text, range), c.valid) << std::string(c.text.begin(), c.text.end());
    std::vector<std::pair<int, int>> spans;
    for (const RPPageSpan& s : range.spans) spans.emplace_back(s.from, s.to);
    EXPECT_EQ(spans, c.spans) << std::string(c.text.begin(), c.text.end());
  }
  RPPageRange range;
  rpParsePageRange(u"2-3,6", range);
  std::vector<int> held;
  // Pages 1 and 7 lie just outside the spans, and 4 and 5 in the gap between them.
  for (int page = 1; page <= 7; ++page)
    if (range.Holds(page)) held.push_back(page);
  EXPECT_EQ(held, (std::vector<int>{2, 3, 6}));
  // An empty text also parses as valid with no spans, so it selects every page too.
  EXPECT_TRUE(RPPageRange{}.Holds(42)) << "no spans: every page";
}

}  // namespace
}  // namespace rp
