/*
 * Checks line breaking and run placement with a measurer that counts code units, so that expected
 * widths, tab stops and ellipsis cuts can be worked out by hand. A text goes through Break, which
 * gives lines holding the shown text, the mnemonic's index and the paragraph-end mark; such a line
 * then goes through Place, which gives runs with an x and a total width. The flags and the tab
 * size belong to the breaker, while the box width and the measurer come with each call. Two tests
 * compare one route with another instead of with a table: reused results against fresh ones, and
 * the plain-line shortcut against Break and Place.
 */
#include "platform/text/line_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/device_context.h"

namespace rp::platform {
namespace {

namespace dt = draw_text;

// Every code unit one unit wide: a line's width is its length.
class CountingMeasurer final : public TextMeasurer {
 public:
  // The count is in UTF-16 units, so a surrogate pair is two wide. The emoji row of the break
  // table rests on this: in a box of 6 the dots leave 3 units, "ab" takes 2 and the pair would
  // need 4, so the cut falls before the pair.
  double Width(std::u16string_view run) const override { return static_cast<double>(run.size()); }
  // An average of 1 puts the tab stops of a breaker made with tab size 4 at 4, 8, 12 and so on.
  double AverageCharWidth() const override { return 1; }
};

// Keeps only the shown text, so these comparisons say nothing about mnemonics or paragraph ends;
// other tests read those fields directly.
std::vector<std::u16string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::u16string> texts;
  texts.reserve(lines.size());
  for (const TextLine& line : lines) {
    texts.push_back(line.text);
  }
  return texts;
}

// One row of the table: the text as passed in, with its prefixes and line breaks, and the lines as
// shown, with both removed. The width is in code units.
struct BreakCase {
  const char* name;
  std::u16string text;
  unsigned flags;
  double width;
  std::vector<std::u16string> lines;
};

TEST(LineBreaker, BreaksLinesByTheTable) {
  // An ellipsis takes its three units from the box: in 10 units "one two three" has 7 left, just
  // enough for "one two". A path keeps its last component with the separator: in 16 units
  // "\sales.txt" takes 10 and the dots 3, which leaves 3 for "C:\". When the component alone is
  // too wide, as with 8 units for "\longname.txt", the head goes and the component still stays
  // whole.
  const BreakCase cases[] = {
      {"fits on one line", u"one two", dt::kWordBreak, 7, {u"one two"}},
      {"wraps at the blank, dropping it", u"one two", dt::kWordBreak, 6, {u"one", u"two"}},
      {"drops every blank at a wrap", u"one   two", dt::kWordBreak, 5, {u"one", u"two"}},
      {"keeps leading blanks of a paragraph", u"  one two", dt::kWordBreak, 6, {u"  one", u"two"}},
      {"keeps trailing blanks of a paragraph", u"one  ", dt::kWordBreak, 10, {u"one  "}},
      {"breaks at blanks only, never inside a word", u"a-b-c-d-e", dt::kWordBreak, 4, {u"a-b-c-d-e"}},
      {"a long word stays whole on its own line", u"ab abcdefgh cd", dt::kWordBreak, 4, {u"ab", u"abcdefgh", u"cd"}},
      {"a non-breaking space joins", u"ab\u00A0cd ef", dt::kWordBreak, 4, {u"ab\u00A0cd", u"ef"}},
      {"without word break a paragraph is one line", u"one two three", 0, 3, {u"one two three"}},
      {"LF ends a paragraph", u"a\nb", 0, 10, {u"a", u"b"}},
      {"CR ends a paragraph", u"a\rb", 0, 10, {u"a", u"b"}},
      {"CR LF is one break", u"a\r\nb", 0, 10, {u"a", u"b"}},
      {"LF CR is two breaks", u"a\n\rb", 0, 10, {u"a", u"", u"b"}},
      {"an empty paragraph is an empty line", u"a\n\nb", 0, 10, {u"a", u"", u"b"}},
      {"a break at the end adds no line", u"a\r\n", 0, 10, {u"a"}},
      {"single line shows breaks as blanks", u"a\r\nb\nc", dt::kSingleLine | dt::kWordBreak, 1, {u"a b c"}},
      {"wraps each paragraph", u"aa bb\ncc dd", dt::kWordBreak, 3, {u"aa", u"bb", u"cc", u"dd"}},
      {"a tab is a blank without expansion", u"a\tb", dt::kWordBreak, 2, {u"a", u"b"}},
      {"an expanded tab reaches the next stop", u"ab\tc d", dt::kWordBreak | dt::kExpandTabs, 5, {u"ab\tc", u"d"}},
      {"&& shows one ampersand", u"Save && exit", 0, 20, {u"Save & exit"}},
      {"a prefix is removed", u"&Save", 0, 20, {u"Save"}},
      {"a lone prefix at the end is dropped", u"Save&", 0, 20, {u"Save"}},
      {"no prefix keeps ampersands", u"&Save && exit", dt::kNoPrefix, 20, {u"&Save && exit"}},
      {"end ellipsis", u"abcdefghij", dt::kEndEllipsis, 6, {u"abc..."}},
      {"end ellipsis leaves a fitting text", u"abcdef", dt::kEndEllipsis, 6, {u"abcdef"}},
      {"end ellipsis in a box narrower than the dots", u"abcdef", dt::kEndEllipsis, 2, {u"..."}},
      {"end ellipsis cuts a long word of a wrapped text",
       u"ab abcdefgh",
       dt::kWordBreak | dt::kEndEllipsis,
       6,
       {u"ab", u"abc..."}},
      {"word ellipsis cuts after a whole word", u"one two three", dt::kWordEllipsis, 10, {u"one two..."}},
      {"word ellipsis cuts a first long word by characters", u"abcdefghij", dt::kWordEllipsis, 6, {u"abc..."}},
      {"path ellipsis keeps the last component",
       u"C:\\data\\reports\\sales.txt",
       dt::kPathEllipsis,
       16,
       {u"C:\\...\\sales.txt"}},
      {"path ellipsis without a separator cuts the end", u"abcdefghij", dt::kPathEllipsis, 6, {u"abc..."}},
      {"path ellipsis with no room for the head",
       u"C:\\dir\\longname.txt",
       dt::kPathEllipsis,
       8,
       {u"...\\longname.txt"}},
      {"ellipsis never splits a surrogate pair", u"ab\U0001F600cdef", dt::kEndEllipsis, 6, {u"ab..."}},
  };
  for (const BreakCase& c : cases) {
    // The tab size of 4 matters to the row that expands tabs: "ab" ends at 2, the tab leads to 4,
    // and "c" ends at 5, which just fits the box.
    const LineBreaker breaker(c.flags, 4);
    EXPECT_EQ(Texts(breaker.Break(c.text, c.width, CountingMeasurer{})), c.lines) << c.name;
  }
}

// The mnemonic is an index into the shown text of its own line, not into the source. "a && &b"
// shows as "a & b", so its "b" is at 4. "C:\dir\&file" in 10 units becomes "C:...\file", where the
// "f" has moved to 6. A mnemonic that an ellipsis cuts away, or that the flags hide or disable, is
// -1.
TEST(LineBreaker, MarksTheMnemonicOnItsLine) {
  struct Case {
    std::u16string text;
    unsigned flags;
    double width;
    std::size_t line;
    int mnemonic;
  } cases[] = {
      {u"&File", 0, 20, 0, 0},
      {u"Save &as", 0, 20, 0, 5},
      {u"a && &b", 0, 20, 0, 4},
      {u"one &two", dt::kWordBreak, 4, 1, 0},
      {u"&File", dt::kHidePrefix, 20, 0, -1},
      {u"&File", dt::kNoPrefix, 20, 0, -1},
      {u"ab&cdefgh", dt::kEndEllipsis, 6, 0, 2},
      {u"abcdef&gh", dt::kEndEllipsis, 6, 0, -1},
      {u"C:\\dir\\&file", dt::kPathEllipsis, 10, 0, 6},
  };
  for (const Case& c : cases) {
    const auto lines = LineBreaker(c.flags).Break(c.text, c.width, CountingMeasurer{});
    // An assertion rather than an expectation, because the next line indexes with this value.
    ASSERT_LT(c.line, lines.size());
    EXPECT_EQ(lines[c.line].mnemonic, c.mnemonic) << std::string(c.text.begin(), c.text.end());
    // At most one line carries the mnemonic; the others must say -1, or a wrapped text would show
    // a second underline.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i != c.line) {
        EXPECT_EQ(lines[i].mnemonic, -1);
      }
    }
  }
}

TEST(LineBreaker, PlacesTabsAtStops) {
  const LineBreaker breaker(dt::kExpandTabs, 4);
  const auto lines = breaker.Break(u"ab\tc\t\td\te", 100, CountingMeasurer{});
  // Tabs move runs within a line but do not end it, so the whole text has to come back as one line
  // before its runs are placed.
  ASSERT_EQ(lines.size(), 1u);
  const PlacedLine placed = breaker.Place(lines[0], 100, CountingMeasurer{});
  std::vector<double> xs;
  for (const LineRun& run : placed.runs) {
    xs.push_back(run.x);
  }
  // "ab" at 0, "c" at the stop 4, two tabs to 12, "d" at 12, "e" at 16.
  EXPECT_EQ(xs, (std::vector<double>{0, 4, 12, 16}));
  // The width reaches the end of the last run: "e" starts at 16 and is one unit wide.
  EXPECT_EQ(placed.width, 17);
  // A run that ends exactly on a stop moves on to the next one.
  const PlacedLine exact =
      breaker.Place(breaker.Break(u"abcd\te", 100, CountingMeasurer{})[0], 100, CountingMeasurer{});
  EXPECT_EQ(exact.runs.back().x, 8);
}

TEST(LineBreaker, JustifiesEveryLineButTheLastOfAParagraph) {
  // Justifying needs wrapping here: the breaks come from the width of 9, where "aa bb cc" takes 8
  // and adding " dd" would make 11.
  const unsigned flags = dt::kWordBreak | dt::kJustify;
  const LineBreaker breaker(flags);
  const auto lines = breaker.Break(u"aa bb cc dd ee\nff gg", 9, CountingMeasurer{});
  ASSERT_EQ(Texts(lines), (std::vector<std::u16string>{u"aa bb cc", u"dd ee", u"ff gg"}));
  const PlacedLine first = breaker.Place(lines[0], 9, CountingMeasurer{});
  // A justified line is split into one run per word, since each gap gets its own share of the
  // spare width.
  ASSERT_EQ(first.runs.size(), 3u);
  EXPECT_DOUBLE_EQ(first.runs[0].x, 0);
  EXPECT_DOUBLE_EQ(first.runs[1].x, 3.5);  // one unit left over, shared by two gaps
  EXPECT_DOUBLE_EQ(first.runs[2].x, 7);
  // The last word must end on the box edge: it starts at 7 and is 2 wide.
  EXPECT_DOUBLE_EQ(first.width, 9);
  // The last line of each paragraph keeps its natural spacing.
  EXPECT_EQ(breaker.Place(lines[1], 9, CountingMeasurer{}).runs.size(), 1u);
  // "ff gg" ends both its paragraph and the text, so it stays 5 wide in a box of 9.
  EXPECT_EQ(breaker.Place(lines[2], 9, CountingMeasurer{}).width, 5);
  // Without the flag nothing spreads.
  EXPECT_EQ(LineBreaker(dt::kWordBreak).Place(lines[0], 9, CountingMeasurer{}).width, 8);
}

// Lines broken into one kept TextLines and placed into one kept PlacedLine, text after text, are the lines and runs
// of a fresh break: nothing of the text before (a line, a mnemonic, a paragraph's end, a run) is left over.
TEST(LineBreaker, KeptLinesHoldOnlyTheLastText) {
  // The order matters: long results are followed by shorter ones, and a text with a mnemonic by
  // one without, so that a leftover line or field would show up in the comparison.
  const std::u16string texts[] = {
      u"&File one two three", u"ab", u"abcdefghijkl cd", u"a\n\nb &c", u"", u"x\ty z w", u"&&", u"one two three four",
  };
  // Each set takes a different way through the breaker. In 6 units "abcdefghijkl cd" is wrapped
  // and cut to "abc..." and "cd" by the first, while the second wraps without cutting and the
  // third does not wrap at all.
  for (const unsigned flags :
       {dt::kWordBreak | dt::kEndEllipsis, dt::kWordBreak | dt::kExpandTabs | dt::kJustify, dt::kPathEllipsis}) {
    const LineBreaker breaker(flags, 4);
    // Both results are declared outside the loop over the texts because their reuse is what is
    // tested; declared inside it, they would start empty for each text.
    TextLines kept;
    PlacedLine placed;
    for (const std::u16string& text : texts) {
      const std::string name = std::string(text.begin(), text.end()) + " with flags " + std::to_string(flags);
      breaker.Break(text, 6, CountingMeasurer{}, kept);
      const std::vector<TextLine> fresh = breaker.Break(text, 6, CountingMeasurer{});
      // The sizes have to agree first, since both results are indexed with the same i below.
      ASSERT_EQ(kept.size(), fresh.size()) << name;
      for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(kept[i].text, fresh[i].text) << name;
        EXPECT_EQ(kept[i].mnemonic, fresh[i].mnemonic) << name;
        EXPECT_EQ(kept[i].endsParagraph, fresh[i].endsParagraph) << name;
        // The same PlacedLine is refilled for each line of a text too, so runs of a longer line
        // must not survive into a shorter one.
        breaker.Place(kept[i], 6, CountingMeasurer{}, placed);
        const PlacedLine alone = breaker.Place(fresh[i], 6, CountingMeasurer{});
        ASSERT_EQ(placed.runs.size(), alone.runs.size()) << name;
        for (std::size_t r = 0; r < alone.runs.size(); ++r) {
          EXPECT_EQ(placed.runs[r].begin, alone.runs[r].begin) << name;
          EXPECT_EQ(placed.runs[r].end, alone.runs[r].end) << name;
          EXPECT_DOUBLE_EQ(placed.runs[r].x, alone.runs[r].x) << name;
        }
        EXPECT_DOUBLE_EQ(placed.width, alone.width) << name;
      }
    }
  }
}

// A text the breaker calls a plain line is what Break and Place make of it: one line showing the text as it
// stands, no mnemonic, one run at its start as wide as the text. Every other text is left to them.
TEST(LineBreaker, APlainLineIsWhatBreakAndPlaceMake) {
  // The last field is the expected answer of IsPlainLine and KeepsWhole taken together.
  struct PlainCase {
    const char* name;
    std::u16string text;
    unsigned flags;
    double width;
    bool plain;
  };
  // Being wider than the box does not by itself rule a text out: "1,234.50" is 8 wide in a box of
  // 3 and still plain, because no ellipsis was asked for. With an ellipsis flag the width decides:
  // "abc" in 3 units is plain, "abcd" is not. Word break rules a text out even when it fits,
  // unless the single-line flag switches wrapping off.
  const PlainCase cases[] = {
      {"one line of a single-line cell", u"Region A", dt::kSingleLine | dt::kNoPrefix | dt::kVCenter, 20, true},
      {"right-aligned and wider than its box", u"1,234.50", dt::kSingleLine | dt::kRight, 3, true},
      {"a paragraph without wrapping", u"one two three", 0, 3, true},
      {"blanks at both ends are kept", u"  ab  ", dt::kSingleLine, 10, true},
      {"an ellipsis that is not needed", u"abc", dt::kSingleLine | dt::kEndEllipsis, 3, true},
      {"an ellipsis that is needed", u"abcd", dt::kSingleLine | dt::kEndEllipsis, 3, false},
      {"a word ellipsis that is needed", u"ab cd", dt::kWordEllipsis, 4, false},
      {"a path ellipsis that is needed", u"a/b/c", dt::kPathEllipsis, 4, false},
      {"a prefix", u"a&b", dt::kSingleLine, 10, false},
      {"an ampersand shown as it stands", u"a&b", dt::kSingleLine | dt::kNoPrefix, 10, true},
      {"a line feed in a single line", u"a\nb", dt::kSingleLine, 10, false},
      {"a carriage return", u"a\rb", 0, 10, false},
      {"a line break at the end", u"ab\n", 0, 10, false},
      {"a tab", u"a\tb", dt::kSingleLine, 10, false},
      {"an expanded tab", u"a\tb", dt::kSingleLine | dt::kExpandTabs, 10, false},
      {"wrapping asked for", u"ab", dt::kWordBreak, 10, false},
      {"wrapping switched off by a single line", u"ab cd", dt::kWordBreak | dt::kSingleLine, 2, true},
      {"justified, the last line of its paragraph", u"ab cd", dt::kJustify, 10, true},
      {"empty", u"", dt::kSingleLine, 10, false},
  };
  const CountingMeasurer measurer;
  for (const PlainCase& c : cases) {
    const LineBreaker breaker(c.flags);
    const double width = measurer.Width(c.text);
    // The shortcut needs both answers: the first judges the text under the flags before its width
    // is known, the second compares the measured width with the box.
    EXPECT_EQ(breaker.IsPlainLine(c.text) && breaker.KeepsWhole(width, c.width), c.plain) << c.name;
    if (!c.plain) continue;
    const std::vector<TextLine> lines = breaker.Break(c.text, c.width, measurer);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].text, c.text) << c.name;
    EXPECT_EQ(lines[0].mnemonic, -1) << c.name;
    const PlacedLine placed = breaker.Place(lines[0], c.width, measurer);
    ASSERT_EQ(placed.runs.size(), 1u) << c.name;
    EXPECT_EQ(placed.runs[0].begin, 0) << c.name;
    EXPECT_EQ(placed.runs[0].end, static_cast<int>(c.text.size())) << c.name;
    // Place leaves alignment out of the run: the right-aligned row also starts at 0.
    EXPECT_EQ(placed.runs[0].x, 0) << c.name;
    EXPECT_EQ(placed.width, width) << c.name;
  }
}

// Feeds lone surrogates, runs of prefixes, tabs and mixed line breaks through four flag sets. The
// results are barely looked at; what counts is that each call comes to an end.
TEST(LineBreaker, SurvivesHostileText) {
  std::u16string text = u"&";
  for (int i = 0; i < 2000; ++i) {
    text += (i % 7 == 0) ? u"\r" : (i % 5 == 0 ? u"&&&\t" : u"\xD800x \n");
  }
  for (unsigned flags : {0u, dt::kWordBreak | dt::kEndEllipsis | dt::kExpandTabs, dt::kPathEllipsis,
                         dt::kSingleLine | dt::kWordEllipsis | dt::kJustify}) {
    // A tab size of 0 and, below, a box of width 0 are the extremes for the arithmetic of stops
    // and for wrapping, where a loop waiting for something to fit would not finish.
    const LineBreaker breaker(flags, 0);
    for (const TextLine& line : breaker.Break(text, 0, CountingMeasurer{})) {
      // The size is cast to int because -1 compared as unsigned would become a huge number. On an
      // empty line only a negative value passes.
      EXPECT_LT(line.mnemonic, static_cast<int>(line.text.size()));
      breaker.Place(line, 0, CountingMeasurer{});
    }
  }
}

}  // namespace
}  // namespace rp::platform
