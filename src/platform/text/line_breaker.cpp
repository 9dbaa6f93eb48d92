/*
 * Turns a text into display lines and then into positioned runs. Break first has Paragraphs
 * resolve prefixes, tabs and line breaks into one buffer, then wraps each paragraph at blanks, and
 * last shortens lines that are too wide. Place takes one finished line and gives its runs their x
 * positions, either justified or by tab stops. The steps share the flags, the slack in width
 * comparisons and, for tabs, WalkTabStops, so that measuring and placing agree. IsPlainLine and
 * KeepsWhole let a caller find out beforehand that a text needs none of this.
 */
#include "platform/text/line_breaker.h"

#include <cmath>
#include <utility>

#include "platform/draw/device_context.h"

namespace rp::platform {
namespace {

constexpr std::u16string_view kEllipsis = u"...";
constexpr double kSlack = 1e-6;  // widths are sums of fractions: a line that fits exactly must not wrap

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// The next word at or after `at`, past the blanks before it: its start and end. The start is the text's size when
// no word is left.
std::pair<std::size_t, std::size_t> NextWord(std::u16string_view text, std::size_t at) {
  std::size_t wordStart = at;
  while (wordStart < text.size() && IsBlank(text[wordStart])) {
    ++wordStart;
  }
  std::size_t wordEnd = wordStart;
  while (wordEnd < text.size() && !IsBlank(text[wordEnd])) {
    ++wordEnd;
  }
  return {wordStart, wordEnd};
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c < 0xE000;
}

}  // namespace

// Splits into paragraphs, one after another in paragraphText_, and resolves prefixes and tabs.
void LineBreaker::Paragraphs(std::u16string_view text, TextLines& lines) const {
  const bool prefixes = !(flags_ & draw_text::kNoPrefix);
  const bool showMnemonic = !(flags_ & draw_text::kHidePrefix);
  const bool singleLine = flags_ & draw_text::kSingleLine;
  const bool expandTabs = flags_ & draw_text::kExpandTabs;
  std::u16string& out = lines.paragraphText_;
  // There is at least one paragraph from the start, so an empty text still yields one empty line.
  lines.paragraphs_.push_back({});
  bool mnemonicTaken = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
        ++i;
      }
      if (singleLine) {
        // The blank is added even for a break at the very end, whereas without kSingleLine such a
        // break adds nothing.
        out += u' ';
      } else if (i + 1 < text.size()) {
        lines.paragraphs_.push_back({out.size(), -1});
      }
      continue;
    }
    if (c == u'\t' && !expandTabs) {
      c = u' ';
    }
    if (c == u'&' && prefixes) {
      if (i + 1 >= text.size()) {
        break;  // a lone prefix at the end shows nothing
      }
      c = text[++i];
      if (c != u'&' && c != u'\r' && c != u'\n') {
        if (showMnemonic && !mnemonicTaken) {
          // The index counts from the paragraph's start in the display text, not in the source:
          // "A&&B &Save" shows "A&B Save" with mnemonic 4. Only the first mnemonic of the whole
          // text is recorded, whichever paragraph holds it.
          lines.paragraphs_.back().mnemonic = static_cast<int>(out.size() - lines.paragraphs_.back().begin);
          mnemonicTaken = true;
        }
      } else if (c != u'&') {
        // Stepping back lets the loop's own increment land on the line break again, which the
        // branch above then handles, including CR LF as one.
        --i;  // "&" before a line break: the break still counts
        continue;
      }
      if (c == u'\t' && !expandTabs) {
        c = u' ';
      }
    }
    out += c;
  }
}

namespace {

// Copies paragraph[begin, end) into a line fresh from Add, which has already set the mnemonic to
// -1. The mnemonic is rebased to the line: 12 in a paragraph becomes 2 on a line that covers [10,
// 20), and stays -1 on the others.
void MakeLine(TextLine& line, std::u16string_view paragraph, int mnemonic, std::size_t begin, std::size_t end,
              bool last) {
  line.text.assign(paragraph.substr(begin, end - begin));
  if (mnemonic >= static_cast<int>(begin) && mnemonic < static_cast<int>(end)) {
    line.mnemonic = mnemonic - static_cast<int>(begin);
  }
  line.endsParagraph = last;
}

}  // namespace

void TextLines::Clear() {
  count_ = 0;
  paragraphText_.clear();
  paragraphs_.clear();
}

// Reuses a line left from an earlier text before growing the vector. The reference holds only
// until the next Add, which may move the lines.
TextLine& TextLines::Add() {
  if (count_ == lines_.size()) {
    lines_.emplace_back();
  }
  TextLine& line = lines_[count_++];
  line.text.clear();
  line.mnemonic = -1;
  line.endsParagraph = true;
  return line;
}

LineBreaker::LineBreaker(unsigned flags, int tabChars) : flags_(flags), tabChars_(tabChars > 0 ? tabChars : 8) {}

double LineBreaker::TabStep(const TextMeasurer& measurer) const {
  const double step = tabChars_ * measurer.AverageCharWidth();
  // WalkTabStops divides by the step, so it must stay positive even if the measurer reports an
  // average width of 0.
  return step > 0 ? step : 1;
}

template <class OnSpan>
double LineBreaker::WalkTabStops(std::u16string_view text, double x, const TextMeasurer& measurer,
                                 OnSpan&& onSpan) const {
  std::size_t at = 0;
  while (true) {
    const std::size_t tab = text.find(u'\t', at);
    const std::size_t end = tab == std::u16string_view::npos ? text.size() : tab;
    if (end > at) {
      onSpan(at, end, x);
      x += measurer.Width(text.substr(at, end - at));
    }
    if (tab == std::u16string_view::npos) {
      return x;
    }
    const double step = TabStep(measurer);
    // A tab always moves on, even from a stop: with a step of 40, x = 12 goes to 40 and x = 40
    // goes to 80. The slack makes an x that rounding left just below a stop count as being on it.
    x = (std::floor(x / step + kSlack) + 1) * step;
    at = tab + 1;
  }
}

double LineBreaker::SpanWidth(std::u16string_view text, double startX, const TextMeasurer& measurer) const {
  return WalkTabStops(text, startX, measurer, [](std::size_t, std::size_t, double) {});
}

void LineBreaker::ApplyEllipsis(TextLine& line, double width, const TextMeasurer& measurer) const {
  const unsigned kinds = draw_text::kEndEllipsis | draw_text::kWordEllipsis | draw_text::kPathEllipsis;
  // Tabs are measured from the line start here, as Place does, so the decision to cut matches the
  // width that is placed.
  if (!(flags_ & kinds) || SpanWidth(line.text, 0, measurer) <= width + kSlack) {
    return;
  }
  const std::u16string& text = line.text;
  const double dots = measurer.Width(kEllipsis);

  // The longest head whose width, with `reserve` after it, fits; never splitting a surrogate pair.
  auto longestHead = [&](std::size_t limit, double reserve) {
    std::size_t low = 0, high = limit;
    while (low < high) {
      // Rounding the middle up makes the search end when low and high are neighbours. With
      // characters 10 wide, dots 30 and a box of 65, eight characters are tried at 4 (70, too
      // wide), 2 (50) and 3 (60), which gives a head of 3. If not even the dots fit, the head is 0
      // and the dots are still shown.
      const std::size_t mid = (low + high + 1) / 2;
      if (SpanWidth(std::u16string_view(text).substr(0, mid), 0, measurer) + reserve <= width + kSlack) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    while (low > 0 && low < text.size() && IsLowSurrogate(text[low])) {
      --low;
    }
    return low;
  };

  std::size_t head = 0;
  std::size_t tailFrom = text.size();
  const std::size_t separator = text.find_last_of(u"\\/");
  if ((flags_ & draw_text::kPathEllipsis) && separator != std::u16string::npos) {
    tailFrom = separator;
    // The part from the last separator on is kept whole even if it is too wide; the head then
    // shrinks to nothing. A path without a separator is cut at its end instead.
    head = longestHead(separator, dots + measurer.Width(std::u16string_view(text).substr(separator)));
  } else {
    head = longestHead(text.size(), dots);
    if ((flags_ & draw_text::kWordEllipsis) && !(flags_ & draw_text::kEndEllipsis)) {
      std::size_t wordEnd = head;
      // Steps back to a place where a word ends and a blank follows: "alpha beta gamma" with a
      // head of 8 falls back to 5 and shows "alpha...". Reaching 0 means that not even the first
      // word fits, and the cut by characters stands.
      while (wordEnd > 0 && !(wordEnd < text.size() && IsBlank(text[wordEnd]) && !IsBlank(text[wordEnd - 1]))) {
        --wordEnd;
      }
      if (wordEnd > 0) {
        head = wordEnd;
      }
    }
  }
  int mnemonic = -1;
  if (line.mnemonic >= 0 && line.mnemonic < static_cast<int>(head)) {
    mnemonic = line.mnemonic;
  }
  // A mnemonic in the kept tail moves with it: with head 3 and tail from 10, index 12 becomes 12 -
  // 10 + 3 + 3 = 8. One in the part cut out is dropped.
  if (line.mnemonic >= static_cast<int>(tailFrom)) {
    mnemonic = line.mnemonic - static_cast<int>(tailFrom) + static_cast<int>(head + kEllipsis.size());
  }
  line.text.replace(head, tailFrom - head, kEllipsis);
  line.mnemonic = mnemonic;
}

// Wrapping is greedy: a word joins the line while the line with it still fits. With words of 20
// and blanks of 10, "aa bb cc" in a box of 50 reaches 20, then 50, then 80, so "aa bb" becomes a
// line and "cc" starts the next at x = 20. The paragraph views point into paragraphText_, which
// must not change while lines are being made.
void LineBreaker::Break(std::u16string_view text, double width, const TextMeasurer& measurer, TextLines& lines) const {
  lines.Clear();
  const bool wrap = (flags_ & draw_text::kWordBreak) && !(flags_ & draw_text::kSingleLine);
  Paragraphs(text, lines);
  for (std::size_t n = 0; n < lines.paragraphs_.size(); ++n) {
    const TextLines::Paragraph& paragraph = lines.paragraphs_[n];
    const std::size_t paragraphEnd =
        n + 1 < lines.paragraphs_.size() ? lines.paragraphs_[n + 1].begin : lines.paragraphText_.size();
    const std::u16string_view p =
        std::u16string_view(lines.paragraphText_).substr(paragraph.begin, paragraphEnd - paragraph.begin);
    if (!wrap) {
      MakeLine(lines.Add(), p, paragraph.mnemonic, 0, p.size(), true);
      continue;
    }
    std::size_t lineStart = 0, placedEnd = 0, at = 0;
    double x = 0;
    bool hasWord = false;
    while (true) {
      const auto [wordStart, wordEnd] = NextWord(p, at);
      if (wordStart == p.size()) {
        break;
      }
      // Measures from the end of the last placed word, so the blanks between count, and from the
      // current x, so tabs among them reach the right stop.
      const double extended = SpanWidth(p.substr(placedEnd, wordEnd - placedEnd), x, measurer);
      if (hasWord && extended > width + kSlack) {
        MakeLine(lines.Add(), p, paragraph.mnemonic, lineStart, placedEnd, false);
        lineStart = wordStart;
        x = SpanWidth(p.substr(wordStart, wordEnd - wordStart), 0, measurer);
      } else {
        x = extended;
      }
      placedEnd = wordEnd;
      hasWord = true;
      at = wordEnd;
    }
    // The last line runs to the paragraph's end and so keeps trailing blanks; a paragraph that is
    // empty or all blanks also gets its one line here.
    MakeLine(lines.Add(), p, paragraph.mnemonic, lineStart, p.size(), true);
  }
  for (std::size_t i = 0; i < lines.count_; ++i) {
    ApplyEllipsis(lines.lines_[i], width, measurer);
  }
}

std::vector<TextLine> LineBreaker::Break(std::u16string_view text, double width, const TextMeasurer& measurer) const {
  TextLines lines;
  Break(text, width, measurer, lines);
  return {lines.begin(), lines.end()};
}

void LineBreaker::Place(const TextLine& line, double width, const TextMeasurer& measurer, PlacedLine& placed) const {
  placed.runs.clear();
  placed.width = 0;
  const std::u16string_view text = line.text;
  const bool hasTab = text.find(u'\t') != std::u16string_view::npos;
  const bool justify = (flags_ & draw_text::kJustify) && !line.endsParagraph && !hasTab;

  if (justify) {
    // Words with the blanks before them (leading blanks stay with the first word).
    std::vector<LineRun>& words = placed.runs;
    std::size_t at = 0;
    while (at < text.size()) {
      const auto [wordStart, wordEnd] = NextWord(text, at);
      if (wordStart == text.size()) {
        break;
      }
      // The first run starts at 0 so that leading blanks keep their width and are not stretched.
      words.push_back({words.empty() ? 0 : static_cast<int>(wordStart), static_cast<int>(wordEnd), 0});
      at = wordEnd;
    }
    const double natural = measurer.Width(text.substr(0, words.empty() ? 0 : words.back().end));
    if (words.size() >= 2 && natural < width) {
      // The spare width is shared among the gaps: three words 80 wide in a box of 100 get 10 per
      // gap, so they shift by 0, 10 and 20.
      const double extra = (width - natural) / static_cast<double>(words.size() - 1);
      for (std::size_t i = 0; i < words.size(); ++i) {
        words[i].x = measurer.Width(text.substr(0, words[i].begin)) + extra * static_cast<double>(i);
      }
      placed.width = width;
      return;
    }
    // A single word, or a line that already fills the box, is placed like an unjustified line, so
    // the runs collected so far must go.
    words.clear();
  }

  placed.width = WalkTabStops(text, 0, measurer, [&](std::size_t begin, std::size_t end, double x) {
    placed.runs.push_back({static_cast<int>(begin), static_cast<int>(end), x});
  });
}

PlacedLine LineBreaker::Place(const TextLine& line, double width, const TextMeasurer& measurer) const {
  PlacedLine placed;
  Place(line, width, measurer, placed);
  return placed;
}

bool LineBreaker::IsPlainLine(std::u16string_view text) const {
  // Must stay the same test as in Break, since a caller may skip Break on this answer.
  const bool wrap = (flags_ & draw_text::kWordBreak) && !(flags_ & draw_text::kSingleLine);
  if (text.empty() || wrap) {
    return false;
  }
  const bool prefixes = !(flags_ & draw_text::kNoPrefix);
  for (const char16_t c : text) {
    if (c == u'\r' || c == u'\n' || c == u'\t' || (c == u'&' && prefixes)) {
      return false;
    }
  }
  return true;
}

bool LineBreaker::KeepsWhole(double shown, double width) const {
  const unsigned ellipses = draw_text::kEndEllipsis | draw_text::kWordEllipsis | draw_text::kPathEllipsis;
  // Repeats the width test of ApplyEllipsis, slack included, so that both decide alike.
  return !(flags_ & ellipses) || shown <= width + kSlack;
}

std::u16string EscapePrefixes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    if (c == u'&') out += u'&';
    out += c;
  }
  return out;
}

}  // namespace rp::platform
