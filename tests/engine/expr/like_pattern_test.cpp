/*
 * Checks the compiled form of LIKE patterns, where wildcards become marker characters, and that
 * the cached lookup returns that same form.
 */
#include "engine/expr/like_pattern.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

TEST(LikePattern, CompiledForms) {
  struct Case {
    std::u16string pattern;
    std::optional<std::u16string> compiled;  // nothing: invalid
  };
  // A closing % becomes kLikeAnyRest, while an earlier % wraps the literal text after it in
  // segment markers. In a%b_c the segment ends before the underscore, so the c stays outside. An
  // empty pattern is valid and compiles to an empty string, unlike a%%.
  const Case cases[] = {
      {u"ab%", std::u16string{u'a', u'b', kLikeAnyRest}},
      {u"%ab", std::u16string{kLikeSegmentStart, u'a', u'b', kLikeSegmentEnd}},
      {u"a%b_c", std::u16string{u'a', kLikeSegmentStart, u'b', kLikeSegmentEnd, kLikeAnyOne, u'c'}},
      {u"a_%", std::u16string{u'a', kLikeAnyOne, kLikeAnyRest}},
      {u"%a%b", std::u16string{kLikeSegmentStart, u'a', kLikeSegmentEnd, kLikeSegmentStart, u'b', kLikeSegmentEnd}},
      {u"a%%", std::nullopt},
      {u"", std::u16string{}},
  };
  for (const Case& c : cases) EXPECT_EQ(rpLikeCompile(c.pattern, std::nullopt), c.compiled);
  EXPECT_EQ(rpLikeCompile(u"a!%", std::u16string_view(u"!")), (std::u16string{u'a', u'%'}));
  // An escape character must have something to escape, so a trailing one is invalid.
  EXPECT_EQ(rpLikeCompile(u"a!", std::u16string_view(u"!")), std::nullopt);
}

TEST(LikePattern, TheCachedFormIsTheCompiledForm) {
  const auto& first = rpLikeCompileCached(u"x%", std::nullopt);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(rpLikeMatch(*first, u"xyz"));
  // The escape character is part of the key: the same text compiles differently with one.
  EXPECT_EQ(rpLikeCompileCached(u"x!%", std::u16string_view(u"!")), (std::u16string{u'x', u'%'}));
  EXPECT_EQ(rpLikeCompileCached(u"x!%", std::nullopt), (std::u16string{u'x', u'!', kLikeAnyRest}));
}

}  // namespace
}  // namespace rp
