#pragma once
// Our own line breaking, shared by measuring and drawing: DrawText with kCalcRect and without go through the same
// Break and Place, so a measured height is the drawn height.
//
// Rules (flags of draw_text):
//  - Paragraphs end at CR, LF or CR LF; a line break at the very end starts no further line. With kSingleLine every
//    line break shows as one blank.
//  - kWordBreak wraps at blanks only (space and tab): the blanks at a wrap are dropped; a word wider than the box
//    stays whole on its own line. Without it a paragraph is one line.
//  - Unless kNoPrefix, "&x" shows x as the mnemonic (the first one is underlined, never with kHidePrefix), "&&"
//    shows "&", and a lone "&" at the end is dropped.
//  - kExpandTabs puts a tab at the next stop, every tabChars average character widths from the line start; without
//    it a tab shows as one blank.
//  - A line wider than the box gets an ellipsis "...": kEndEllipsis cuts at its end, kWordEllipsis after its last
//    whole word that fits (by characters when none does), kPathEllipsis out of its middle, keeping the part from the
//    last "\" or "/" on.
//  - kJustify widens the blanks of every line but the last of a paragraph so that it fills the box.

#include <string>
#include <string_view>
#include <vector>

namespace rp::platform {

// Widths in the units of the device that lays out (fractional device pixels).
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The advance of a run that holds no line break and no tab.
  virtual double Width(std::u16string_view run) const = 0;
  virtual double AverageCharWidth() const = 0;
};

struct TextLine {
  std::u16string text;        // what is shown: prefixes resolved, ellipsis applied; tabs kept with kExpandTabs
  int mnemonic = -1;          // index into text of the mnemonic character, or -1
  bool endsParagraph = true;  // the last line of its paragraph
};

// The lines that Break fills. A caller that keeps one from text to text keeps what its lines and their texts have
// grown to, so that laying out cell after cell allocates nothing once they fit.
class TextLines {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const TextLine& operator[](std::size_t i) const { return lines_[i]; }
  const TextLine* begin() const { return lines_.data(); }
  const TextLine* end() const { return lines_.data() + count_; }

 private:
  friend class LineBreaker;
  // Where a paragraph's display text starts in paragraphText_, and its mnemonic's index in that text (or -1).
  struct Paragraph {
    std::size_t begin = 0;
    int mnemonic = -1;
  };
  void Clear();
  // The next line, empty, its mnemonic none.
  TextLine& Add();

  std::vector<TextLine> lines_;  // the first count_ are the lines; the rest wait with their capacity
  std::size_t count_ = 0;
  std::u16string paragraphText_;  // the display text of every paragraph, one after another
  std::vector<Paragraph> paragraphs_;
};

// A piece of a placed line: text[begin, end) drawn at x from the line's start.
struct LineRun {
  int begin = 0;
  int end = 0;
  double x = 0;
};

struct PlacedLine {
  std::vector<LineRun> runs;
  double width = 0;  // from the line start to the end of its last run
};

class LineBreaker {
 public:
  explicit LineBreaker(unsigned flags, int tabChars = 8);

  // The lines of `text` for a box `width` wide, into `lines` (what it held before is replaced).
  void Break(std::u16string_view text, double width, const TextMeasurer& measurer, TextLines& lines) const;
  std::vector<TextLine> Break(std::u16string_view text, double width, const TextMeasurer& measurer) const;
  // The runs of one line for a box `width` wide, into `placed`: split at tab stops, and at blanks when the line is
  // justified.
  void Place(const TextLine& line, double width, const TextMeasurer& measurer, PlacedLine& placed) const;
  PlacedLine Place(const TextLine& line, double width, const TextMeasurer& measurer) const;
  // True when Break and Place make of `text` one line that shows it as it stands, in one run at its start as wide
  // as the text, unless an ellipsis cuts it (see KeepsWhole): it holds no line break, tab or prefix, and no
  // wrapping is asked for.
  bool IsPlainLine(std::u16string_view text) const;
  // True when no ellipsis cuts a line `shown` wide in a box `width` wide.
  bool KeepsWhole(double shown, double width) const;

 private:
  double SpanWidth(std::u16string_view text, double startX, const TextMeasurer& measurer) const;
  double TabStep(const TextMeasurer& measurer) const;
  // Walks the spans of `text` between its tabs from `x`: gives each non-empty span's start, end and left edge to
  // `onSpan`, and moves each tab on to the next tab stop. Answers where the text ends.
  template <class OnSpan>
  double WalkTabStops(std::u16string_view text, double x, const TextMeasurer& measurer, OnSpan&& onSpan) const;
  void ApplyEllipsis(TextLine& line, double width, const TextMeasurer& measurer) const;
  // Splits `text` into paragraphs, one after another in `lines`, prefixes and tabs resolved.
  void Paragraphs(std::u16string_view text, TextLines& lines) const;

  unsigned flags_;
  int tabChars_;
};

// `text` as it stands when the line breaker resolves prefixes: every "&" doubled, so that data shown in a label or
// a text object is never taken for a mnemonic.
std::u16string EscapePrefixes(std::u16string_view text);

}  // namespace rp::platform
