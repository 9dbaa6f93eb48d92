#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/control/richtext/rich_text_pages.h"

namespace rp {
namespace {

TEST(PageField, ReplacesTheFirstCallOfPageOrPageAbs) {
  const struct {
    std::u16string_view text;
    std::optional<std::u16string_view> replaced;
  } cases[] = {
      // The literals keep their case; pagecount() is no page call.
      {u"'Page ' + page() + ' of ' + pagecount()", u"'Page ' + '$$PAGENO$$' + ' of ' + pagecount()"},
      {u"'P' + PAGE ( ) + 'x'", u"'P' + '$$PAGENO$$' + 'x'"},
      {u"string(pageabs()) + page()", u"string('$$PAGENO$$') + page()"},  // pageabs first
      {u"page + 1", std::nullopt},
      {u"pages() + mypage()", u"pages() + my'$$PAGENO$$'"},  // also at the end of a longer name
      {u"page", std::nullopt},
      {u"page(", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<std::u16string> got = rpReplacePageField(c.text);
    ASSERT_EQ(got.has_value(), c.replaced.has_value()) << std::string(c.text.begin(), c.text.end());
    if (got) {
      EXPECT_EQ(*got, *c.replaced);
    }
  }
  // Repeated until none is left, every call is replaced.
  std::u16string text = u"page() + pageabs() + page()";
  while (auto again = rpReplacePageField(text)) text = *again;
  EXPECT_EQ(text, u"'$$PAGENO$$' + '$$PAGENO$$' + '$$PAGENO$$'");
}

}  // namespace
}  // namespace rp
