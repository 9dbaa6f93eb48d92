// Help requests: the topic read as a context number whatever its length, as a keyword, or the contents.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/help_request.h"

namespace rp {
namespace {

// A given topic wins even when it is empty: "" yields 0 and not the default 9. Reading skips
// leading blanks, takes an optional sign and stops at the first character that is no digit, so "
// -17abc" yields -17. Values outside 32 bits stop at the nearest limit instead of wrapping.
TEST(HelpRequest, ContextNumbersReadTheWholeTopic) {
  struct Case {
    std::u16string topic;
    std::int32_t context;
  };
  const std::vector<Case> cases = {
      {u"42", 42},
      {u"  -17abc", -17},
      {u"+8", 8},
      {u"abc", 0},
      {u"", 0},
      {u"99999999999", 2147483647},
      {u"-99999999999", std::numeric_limits<std::int32_t>::min()},
      {std::u16string(300, u'7'), 2147483647},
      {std::u16string(1000, u' ') + u"5", 5},
  };
  for (const Case& c : cases) {
    const RPHelpRequest request = rpHelpRequest(1, c.topic, u"9");
    EXPECT_EQ(request.kind, RPHelpRequest::Kind::Context);
    EXPECT_EQ(request.context, c.context);
  }
  EXPECT_EQ(rpHelpRequest(1, std::nullopt, u"12").context, 12);  // the default topic
}

// Command 2 takes its topic as it stands, and a missing topic falls back to the default even when
// that is empty. Command 0 ignores both texts.
TEST(HelpRequest, KeywordsAndContents) {
  const RPHelpRequest keyword = rpHelpRequest(2, std::nullopt, u"");
  EXPECT_EQ(keyword.kind, RPHelpRequest::Kind::Keyword);
  EXPECT_EQ(keyword.keyword, u"");
  EXPECT_EQ(rpHelpRequest(2, u"orders", u"x").keyword, u"orders");
  EXPECT_EQ(rpHelpRequest(0, u"orders", u"x").kind, RPHelpRequest::Kind::Contents);
}

}  // namespace
}  // namespace rp
