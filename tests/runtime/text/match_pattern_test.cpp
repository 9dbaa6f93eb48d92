/*
 * Runs tables of pattern, text and expected outcome through compilation and matching. A pattern is
 * searched for anywhere in the text unless "^" or "$" ties it to an end, which is why most repeat
 * and set cases carry both anchors: without them a partial match would hide a wrong result. The
 * last test uses the same helper on very long input to guard the running time.
 */
#include "runtime/text/match_pattern.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace rp::runtime {
namespace {

// A rejected pattern is kept apart from a failed match, so a case cannot pass for the wrong
// reason.
enum Outcome { kNo, kYes, kInvalid };

struct MatchCase {
  std::u16string pattern;
  std::u16string text;
  Outcome outcome;
};

void ExpectOutcomes(const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    const auto compiled = MatchPattern::Compile(c.pattern);
    // Compile yields an empty result for a malformed pattern, so that is tested before Matches is
    // called on it.
    const Outcome got = !compiled ? kInvalid : compiled->Matches(c.text) ? kYes : kNo;
    EXPECT_EQ(got, c.outcome) << ::testing::PrintToString(c.pattern) << " on " << ::testing::PrintToString(c.text);
  }
}

TEST(MatchPattern, LiteralsAnchorsAndAnyCharacter) {
  ExpectOutcomes({
      {u"", u"", kYes},
      {u"", u"abc", kYes},
      {u"b", u"abc", kYes},
      {u"B", u"abc", kNo},  // case counts
      {u"^ab", u"abc", kYes},
      {u"^bc", u"abc", kNo},
      {u"bc$", u"abc", kYes},
      {u"ab$", u"abc", kNo},
      {u"^abc$", u"abc", kYes},
      {u"^abc$", u"abcd", kNo},
      {u"^$", u"", kYes},
      {u"^$", u"x", kNo},
      {u"a^b", u"xa^b", kYes},  // "^" anchors only at the start, "$" only at the end
      {u"a$b", u"a$b", kYes},
      {u"a.c", u"abc", kYes},
      {u"a.c", u"ac", kNo},
      {u"^.$", u"\U0001F600", kYes},  // "." takes a whole code point
      {u"^..$", u"\U0001F600", kNo},
      {u"^.$", u"\xd800", kYes},  // a lone surrogate is one character
      {u"a.c", u"a\nc", kYes},
  });
}

TEST(MatchPattern, Repeats) {
  // Under both anchors the repeat must account for the whole text: "^ab?c$" refuses "abbc" because
  // "?" takes at most one "b".
  ExpectOutcomes({
      {u"^ab*c$", u"ac", kYes},
      {u"^ab*c$", u"abbbc", kYes},
      {u"^ab+c$", u"ac", kNo},
      {u"^ab+c$", u"abbc", kYes},
      {u"^ab?c$", u"ac", kYes},
      {u"^ab?c$", u"abc", kYes},
      {u"^ab?c$", u"abbc", kNo},
      {u"^a*$", u"", kYes},
      {u"^.*$", u"anything at all", kYes},
      {u"^[0-9]+$", u"2024", kYes},
      {u"^[0-9]+$", u"20x4", kNo},
      {u"^a*a*a*b$", u"aaab", kYes},
      {u"x*", u"", kYes},
  });
}

TEST(MatchPattern, SetsAndEscapes) {
  // A "]" directly after "[" or "[^" is a member, not the end of the set, and a "-" at either edge
  // is literal. Ranges go by character code, so plain "t" lies outside U+00E0 to U+00FF.
  ExpectOutcomes({
      {u"^[abc]$", u"b", kYes},
      {u"^[abc]$", u"d", kNo},
      {u"^[^abc]$", u"d", kYes},
      {u"^[^abc]$", u"a", kNo},
      {u"^[a-cx-z]+$", u"abzyx", kYes},
      {u"^[a-cx-z]+$", u"abm", kNo},
      {u"^[]a]+$", u"]a]", kYes},
      {u"^[^]]$", u"]", kNo},
      {u"^[a-]$", u"-", kYes},
      {u"^[-a]$", u"-", kYes},
      {u"^[\\]\\\\]+$", u"]\\", kYes},
      {u"^[.*]$", u"*", kYes},
      {u"^[.*]$", u"x", kNo},
      {u"^a\\.c$", u"a.c", kYes},
      {u"^a\\.c$", u"abc", kNo},
      {u"^\\*\\+\\?\\[\\^$", u"*+?[^", kYes},
      {u"a\\$", u"a$", kYes},
      {u"a\\$", u"ab", kNo},
      {u"a\\\\$", u"xa\\", kYes},  // an escaped backslash, then the anchor
      {u"^[\u00e0-\u00ff]+$", u"\u00e9t\u00e9", kNo},
      {u"^[\u00e0-\u00ff]+$", u"\u00e9\u00e8", kYes},
  });
}

TEST(MatchPattern, InvalidPatterns) {
  // A repeat needs a single item before it, so it may not open a pattern, follow "^" or follow
  // another repeat. "[]" fails because its "]" is a member, which leaves the set unclosed.
  ExpectOutcomes({
      {u"*a", u"a", kInvalid},
      {u"^*a", u"a", kInvalid},
      {u"a**", u"a", kInvalid},
      {u"a+?", u"a", kInvalid},
      {u"[abc", u"a", kInvalid},
      {u"[]", u"a", kInvalid},
      {u"[z-a]", u"a", kInvalid},
      {u"abc\\", u"abc", kInvalid},
      {u"[a\\", u"a", kInvalid},
  });
}

// Patterns that make a backtracking matcher take exponential time stay linear here.
TEST(MatchPattern, PathologicalPatternsRunInLinearTime) {
  const std::u16string many_a(200000, u'a');
  const auto start = std::chrono::steady_clock::now();
  // In the second case the twenty literal "a" need the whole text, so each "a?" must match
  // nothing. A matcher that tries the choices one by one could face 2^20 combinations.
  ExpectOutcomes({
      {u"a*a*a*a*a*a*a*a*a*a*b", many_a, kNo},
      {u"^a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?aaaaaaaaaaaaaaaaaaaa$", std::u16string(20, u'a'), kYes},
      {u".*.*.*.*.*.*x$", many_a, kNo},
      {u"^(a+)+$", many_a, kNo},  // no groups: "(" is a literal
      {u"a*a*a*a*a*a*a*a*a*a*$", many_a, kYes},
  });
  // The limit covers compiling and matching all the cases together, and is wide enough to tell
  // growth rates apart rather than measure speed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace rp::runtime
