/*
 * Keeps the text, selection and single undo record of an edit control, and maps between text
 * positions and pixels. Typing, deleting and selection replacement all pass through Replace, which
 * applies the limit, records undo, places the caret and drops the cached layout; SetText,
 * SetOptions and Undo write the text directly and so invalidate it themselves. The layout is
 * rebuilt on demand: Lines takes the masked text from DisplayText, splits it into index ranges and
 * keeps them until the text, options or layout change. Caret motions and hit testing read those
 * ranges and measure runs within them. Until SetLayout supplies a measurer, widths count one pixel
 * per code unit.
 */
#include "platform/controls/edit_model.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/edit_messages.h"
#include "platform/draw/device_context.h"
#include "runtime/text/case_mapping.h"

namespace rp::platform {
namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c < 0xE000;
}
bool IsBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Character classes for words: a double click takes a run of one class, Ctrl+arrows stop at word starts.
enum class CharClass { Blank, Break, Punctuation, Word };
// Everything from 0x80 up counts as Word, so both halves of a surrogate pair share a class and a
// run never ends between them. Control characters other than CR and LF count as Blank. Blank and
// Break must stay the first two enumerators, because Move tests for both with one comparison.
CharClass ClassOf(char16_t c) {
  if (IsBlank(c)) {
    return CharClass::Blank;
  }
  if (IsBreak(c)) {
    return CharClass::Break;
  }
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 0x80) {
    return CharClass::Word;
  }
  return c < 0x20 ? CharClass::Blank : CharClass::Punctuation;
}

// Every character one pixel wide: the measure of a model without a font.
class UnitMeasurer final : public TextMeasurer {
 public:
  double Width(std::u16string_view run) const override { return static_cast<double>(run.size()); }
  double AverageCharWidth() const override { return 1; }
};
const UnitMeasurer kUnitMeasurer;

int CeilPixels(double value) {
  return static_cast<int>(std::ceil(value - 1e-6));
}

}  // namespace

EditModel::EditModel() : limit_(kEditLimitDefault) {}

void EditModel::SetOptions(const EditOptions& options) {
  options_ = options;
  if (!options_.multiLine) {
    options_.wordWrap = false;
  }
  // The case mapping replaces code unit by code unit, so the length is unchanged and the anchor
  // and caret stay in range.
  if (options_.upperCase || options_.lowerCase) {
    text_ = Filter(text_, false);
  }
  Invalidate();
}

void EditModel::SetLimit(int limit) {
  limit_ = limit <= 0 ? kEditLimitMaximum : limit;
}

void EditModel::SetLayout(const TextMeasurer* measurer, int width, int pitch) {
  measurer_ = measurer;
  width_ = std::max(0, width);
  // PositionAt divides by the pitch, so it must never be 0.
  pitch_ = std::max(1, pitch);
  // The shown text does not depend on the layout, so only the line index is dropped.
  linesValid_ = false;
}

void EditModel::SetText(std::u16string_view text) {
  // Filter copies its input before the assignment. Line breaks survive here even in a single-line
  // editor, because the cut applies only to user input.
  text_ = Filter(text, false);
  anchor_ = caret_ = 0;
  desiredX_.reset();
  undo_.reset();
  modified_ = false;
  Invalidate();
}

// The result has exactly as many code units as the text, so an index into one is valid in the
// other; Lines and Measure rely on this.
const std::u16string& EditModel::DisplayText() const {
  if (!displayValid_) {
    display_ = text_;
    if (options_.passwordChar != 0 && !options_.multiLine) {
      std::fill(display_.begin(), display_.end(), options_.passwordChar);
    } else {
      std::replace(display_.begin(), display_.end(), u'\t', u' ');
    }
    displayValid_ = true;
  }
  return display_;
}

std::u16string EditModel::Filter(std::u16string_view text, bool fromUser) const {
  std::u16string out(text);
  if (fromUser && !options_.multiLine) {
    const std::size_t cut = out.find_first_of(u"\r\n");
    if (cut != std::u16string::npos) {
      out.resize(cut);
    }
  }
  // Upper case wins when both case options are set.
  if (options_.upperCase) {
    std::transform(out.begin(), out.end(), out.begin(), runtime::shUpperChar);
  } else if (options_.lowerCase) {
    std::transform(out.begin(), out.end(), out.begin(), runtime::shLowerChar);
  }
  return out;
}

EditModel::Change EditModel::ReplaceSelection(std::u16string_view text, bool undoable, bool fromUser) {
  if (fromUser && options_.readOnly) {
    return {};
  }
  const Change change = Replace(SelectionStart(), SelectionEnd(), Filter(text, fromUser), undoable, false);
  // The record is emptied here and not in Replace, because the delete methods also call Replace
  // without undo while they extend the current record themselves.
  if (change.changed && !undoable) {
    undo_.reset();  // an older record would no longer match the text
  }
  return change;
}

// Expects 0 <= from <= to <= Length() and does not look at the read-only option; the callers check
// both. The text must not be a view into text_, which is modified below.
EditModel::Change EditModel::Replace(int from, int to, std::u16string_view text, bool undoable, bool typing) {
  Change change;
  // What the limit leaves room for; a cut never splits a surrogate pair or a CR LF pair.
  const long long room = static_cast<long long>(limit_) - (Length() - (to - from));
  std::size_t take = text.size();
  if (room < static_cast<long long>(take)) {
    take = room > 0 ? static_cast<std::size_t>(room) : 0;
    // With room for one unit and CR LF to insert, take drops from 1 to 0 and the line break is
    // refused whole.
    if (take > 0 && take < text.size() &&
        ((IsLowSurrogate(text[take]) && IsHighSurrogate(text[take - 1])) ||
         (text[take] == u'\n' && text[take - 1] == u'\r'))) {
      --take;
    }
    change.truncated = true;
  }
  const std::u16string_view inserted = text.substr(0, take);
  // Nothing to insert or remove leaves the undo record and the modified flag alone, but the caller
  // still learns of a truncation.
  if (inserted.empty() && from == to) {
    return change;
  }
  const std::u16string removed = text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  if (undoable) {
    // Typing joins the last record only when it lands directly behind what that record inserted.
    // Typing "a" over a selected "xyz" at 4 stores {4, "xyz", 1}; a "b" typed at 5 raises the
    // count to 2, so one undo brings back "xyz". A moved caret or a new selection starts a fresh
    // record.
    const bool extends = typing && undo_ && undo_->typing && from == to && from == undo_->position + undo_->inserted;
    if (extends) {
      undo_->inserted += static_cast<int>(inserted.size());
    } else {
      undo_ = UndoRecord{from, removed, static_cast<int>(inserted.size()), typing, false};
    }
  }
  text_.replace(static_cast<std::size_t>(from), removed.size(), inserted);
  // The caret goes directly behind the insertion without snapping, so a surrogate pair typed as
  // two calls ends up adjacent.
  anchor_ = caret_ = from + static_cast<int>(inserted.size());
  desiredX_.reset();
  modified_ = true;
  change.changed = true;
  Invalidate();
  return change;
}

EditModel::Change EditModel::Type(char16_t character) {
  if (options_.readOnly) {
    return {};
  }
  std::u16string text;
  if (character == u'\r' || character == u'\n') {
    if (!options_.multiLine) {
      return {};
    }
    text = u"\r\n";
  } else if (character == u'\t') {
    if (!options_.multiLine) {
      return {};
    }
    text = u"\t";
  } else if (character < 0x20 || character == 0x7F) {
    return {};
  } else {
    text = Filter(std::u16string_view(&character, 1), true);
  }
  return Replace(SelectionStart(), SelectionEnd(), text, true, true);
}

EditModel::Change EditModel::DeleteBackward() {
  if (options_.readOnly) {
    return {};
  }
  if (HasSelection()) {
    return Replace(SelectionStart(), SelectionEnd(), u"", true, false);
  }
  if (caret_ == 0) {
    return {};
  }
  const int from = Previous(caret_);
  // Consecutive backspaces are one undo step: the record grows to the left.
  if (undo_ && undo_->deleting && undo_->position == caret_) {
    const std::u16string gone = text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(caret_ - from));
    Change change = Replace(from, caret_, u"", false, false);
    undo_->position = from;
    undo_->removed.insert(0, gone);
    return change;
  }
  // Replace stores a fresh record here, since the range is never empty; marking it as deleting
  // lets the next Backspace or Delete join it.
  Change change = Replace(from, caret_, u"", true, false);
  undo_->deleting = true;
  return change;
}

EditModel::Change EditModel::DeleteForward() {
  if (options_.readOnly) {
    return {};
  }
  if (HasSelection()) {
    return Replace(SelectionStart(), SelectionEnd(), u"", true, false);
  }
  if (caret_ >= Length()) {
    return {};
  }
  const int to = Next(caret_);
  // Deleting forward leaves the caret and the record's position where they are, so the removed
  // text grows at its end. Backspace and Delete can therefore mix in one step: in "abcd" with the
  // caret at 2, Backspace then Delete records "bc" at 1.
  if (undo_ && undo_->deleting && undo_->position == caret_) {
    const std::u16string gone = text_.substr(static_cast<std::size_t>(caret_), static_cast<std::size_t>(to - caret_));
    Change change = Replace(caret_, to, u"", false, false);
    undo_->removed += gone;
    return change;
  }
  Change change = Replace(caret_, to, u"", true, false);
  undo_->deleting = true;
  return change;
}

bool EditModel::Undo() {
  if (!undo_) {
    return false;
  }
  // Copied because undo_ is overwritten below while its contents are still needed.
  const UndoRecord record = *undo_;
  const int from = record.position;
  const int to = std::min(Length(), from + record.inserted);
  const std::u16string current = text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  text_.replace(static_cast<std::size_t>(from), current.size(), record.removed);
  // The inverse: a second undo puts back what this one took away.
  undo_ = UndoRecord{from, current, static_cast<int>(record.removed.size()), false, false};
  // The restored text ends up selected. Neither the limit nor the read-only option is consulted
  // here.
  anchor_ = from;
  caret_ = from + static_cast<int>(record.removed.size());
  desiredX_.reset();
  modified_ = true;
  Invalidate();
  return true;
}

// Clamps first, then steps left out of a surrogate pair or CR LF. Both ends of the text are valid
// positions and need no look at neighbours.
int EditModel::Snap(int position) const {
  position = std::clamp(position, 0, Length());
  if (position > 0 && position < Length()) {
    const char16_t before = text_[static_cast<std::size_t>(position - 1)];
    const char16_t at = text_[static_cast<std::size_t>(position)];
    if ((IsHighSurrogate(before) && IsLowSurrogate(at)) || (before == u'\r' && at == u'\n')) {
      --position;
    }
  }
  return position;
}

int EditModel::Previous(int position) const {
  // With CR LF at 3 and 4 and the caret at 5, position 4 lies inside the pair and snaps to 3, so
  // the pair is crossed in one step.
  return position <= 0 ? 0 : Snap(position - 1);
}

int EditModel::Next(int position) const {
  if (position >= Length()) {
    return Length();
  }
  const char16_t c = text_[static_cast<std::size_t>(position)];
  const bool pair = position + 1 < Length() &&
                    ((IsHighSurrogate(c) && IsLowSurrogate(text_[static_cast<std::size_t>(position + 1)])) ||
                     (c == u'\r' && text_[static_cast<std::size_t>(position + 1)] == u'\n'));
  return position + (pair ? 2 : 1);
}

void EditModel::SetSelection(int anchor, int caret) {
  anchor_ = Snap(anchor);
  caret_ = Snap(caret);
  desiredX_.reset();
}

void EditModel::SetSelectionMessage(std::intptr_t start, std::intptr_t end) {
  // Must be tested before the clamp below, which would turn -1 into the end of the text.
  if (start == -1) {
    SetSelection(caret_, caret_);
    return;
  }
  // The comparison is made at full width before narrowing to int, so a huge value becomes the end
  // and does not wrap around.
  auto clamp = [this](std::intptr_t v) { return v < 0 || v > Length() ? Length() : static_cast<int>(v); };
  SetSelection(clamp(start), clamp(end));
}

std::u16string EditModel::SelectedText() const {
  return text_.substr(static_cast<std::size_t>(SelectionStart()),
                      static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
}

std::pair<int, int> EditModel::WordAt(int position) const {
  position = Snap(position);
  if (text_.empty()) {
    return {0, 0};
  }
  // At the end of the text the character before it decides, so in "ab  cd" position 6 gives {4, 6}
  // and position 3 gives the blanks {2, 4}. A line break yields an empty range.
  int probe = position < Length() ? position : Previous(position);
  const CharClass kind = ClassOf(text_[static_cast<std::size_t>(probe)]);
  if (kind == CharClass::Break) {
    return {probe, probe};
  }
  int from = probe;
  while (from > 0 && ClassOf(text_[static_cast<std::size_t>(from - 1)]) == kind) {
    --from;
  }
  int to = probe;
  while (to < Length() && ClassOf(text_[static_cast<std::size_t>(to)]) == kind) {
    ++to;
  }
  return {Snap(from), Snap(to)};
}

void EditModel::Move(EditMotion motion, bool extend, int pageLines) {
  // Up and Down aim for the x at which the vertical run began, so passing through a short line
  // does not pull the caret left for good. Other motions, edits and selection changes forget it.
  const std::optional<int> keptX = desiredX_;
  int target = caret_;
  bool vertical = false;
  switch (motion) {
    case EditMotion::Left:
      // Without extend, an existing selection collapses to its edge instead of moving one
      // character further.
      target = (!extend && HasSelection()) ? SelectionStart() : Previous(caret_);
      break;
    case EditMotion::Right:
      target = (!extend && HasSelection()) ? SelectionEnd() : Next(caret_);
      break;
    case EditMotion::WordLeft: {
      target = caret_;
      // Skips blanks and line breaks to the left, then the run of one class before them: in "foo
      // bar" the caret goes from 8 to 5, then from 5 to 0.
      while (target > 0 && ClassOf(text_[static_cast<std::size_t>(target - 1)]) <= CharClass::Break) {
        target = Previous(target);
      }
      if (target > 0) {
        const CharClass kind = ClassOf(text_[static_cast<std::size_t>(target - 1)]);
        while (target > 0 && ClassOf(text_[static_cast<std::size_t>(target - 1)]) == kind) {
          --target;
        }
      }
      target = Snap(target);
      break;
    }
    case EditMotion::WordRight: {
      target = caret_;
      if (target < Length()) {
        // Passes the run under the caret, then the blanks behind it: in "foo  bar" from 0 to 5. A
        // line break counts as a run of its own, so the caret stops at the next line's first
        // non-blank character or at a further break.
        const CharClass kind = ClassOf(text_[static_cast<std::size_t>(target)]);
        if (kind == CharClass::Break) {
          target = Next(target);
        } else {
          while (target < Length() && ClassOf(text_[static_cast<std::size_t>(target)]) == kind) {
            ++target;
          }
        }
        while (target < Length() && ClassOf(text_[static_cast<std::size_t>(target)]) == CharClass::Blank) {
          ++target;
        }
      }
      target = Snap(target);
      break;
    }
    case EditMotion::LineStart:
      target = LineIndex(LineFromChar(caret_));
      break;
    case EditMotion::LineEnd: {
      const Line& line = Lines()[static_cast<std::size_t>(LineFromChar(caret_))];
      target = line.end;
      break;
    }
    case EditMotion::TextStart:
      target = 0;
      break;
    case EditMotion::TextEnd:
      target = Length();
      break;
    case EditMotion::Up:
    case EditMotion::Down:
    case EditMotion::PageUp:
    case EditMotion::PageDown: {
      vertical = true;
      const int step = (motion == EditMotion::Up || motion == EditMotion::Down) ? 1 : std::max(1, pageLines);
      const int direction = (motion == EditMotion::Up || motion == EditMotion::PageUp) ? -1 : 1;
      // Lines always yields at least one line, so the clamp range is valid even for empty text.
      const int line = std::clamp(LineFromChar(caret_) + direction * step, 0, LineCount() - 1);
      const int x = keptX.value_or(PositionOf(caret_).x);
      target = PositionAt({x, line * pitch_});
      desiredX_ = x;
      break;
    }
  }
  caret_ = Snap(target);
  if (!extend) {
    anchor_ = caret_;
  }
  if (!vertical) {
    desiredX_.reset();
  } else if (!desiredX_) {
    desiredX_ = keptX;
  }
}

const std::vector<EditModel::Line>& EditModel::Lines() const {
  if (linesValid_) {
    return lines_;
  }
  lines_.clear();
  const std::u16string& shown = DisplayText();
  const int length = Length();
  if (!options_.multiLine) {
    // A single-line editor has one line over the whole text, including line breaks that SetText
    // let in.
    lines_.push_back({0, length, length});
    linesValid_ = true;
    return lines_;
  }
  const TextMeasurer& measurer = measurer_ ? *measurer_ : kUnitMeasurer;
  const LineBreaker breaker(draw_text::kWordBreak | draw_text::kNoPrefix);
  int start = 0;
  while (true) {
    // Breaks are searched in the real text. For "ab\r\ncd" the lines are {0, 2, 4} and {4, 6, 6};
    // for empty text, {0, 0, 0}.
    int end = start;
    while (end < length && !IsBreak(text_[static_cast<std::size_t>(end)])) {
      ++end;
    }
    int next = end;
    if (next < length) {
      next += (text_[static_cast<std::size_t>(next)] == u'\r' && next + 1 < length &&
               text_[static_cast<std::size_t>(next + 1)] == u'\n')
                  ? 2
                  : 1;
    }
    // An empty paragraph gets its line directly, without asking the breaker.
    if (!options_.wordWrap || end == start) {
      lines_.push_back({start, end, next});
    } else {
      // The breaker answers each line's shown text; its lines are pieces of the paragraph in order, the blanks at
      // a wrap dropped between them.
      const std::u16string_view paragraph(shown.data() + start, static_cast<std::size_t>(end - start));
      const std::vector<TextLine> pieces = breaker.Break(paragraph, width_, measurer);
      int at = start;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The pieces carry text but no positions, so at walks the paragraph to recover them. If
        // "aa bb" comes back as "aa" and "bb", the lines are {0, 2, 3} and {3, 5, 5}, the first
        // line's next being corrected once the blank is skipped.
        if (i > 0) {
          while (at < end && IsBlank(shown[static_cast<std::size_t>(at)])) {
            ++at;
          }
        }
        const int lineEnd = std::min(end, at + static_cast<int>(pieces[i].text.size()));
        lines_.push_back({at, lineEnd, lineEnd});
        if (i > 0) {
          lines_[lines_.size() - 2].next = at;
        }
        at = lineEnd;
      }
      // The paragraph's last piece leads past the line break to the next paragraph.
      lines_.back().next = next;
    }
    if (end >= length) {
      break;
    }
    start = next;  // after a final line break this is the empty last line
  }
  linesValid_ = true;
  return lines_;
}

int EditModel::LineFromChar(int position) const {
  const std::vector<Line>& lines = Lines();
  position = std::clamp(position, 0, Length());
  const auto it =
      std::upper_bound(lines.begin(), lines.end(), position, [](int p, const Line& line) { return p < line.start; });
  int index = static_cast<int>(it - lines.begin()) - 1;
  return std::max(0, index);
}

int EditModel::LineIndex(int line) const {
  const std::vector<Line>& lines = Lines();
  return line >= 0 && line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)].start : -1;
}

int EditModel::LineLength(int line) const {
  const std::vector<Line>& lines = Lines();
  if (line < 0 || line >= static_cast<int>(lines.size())) {
    return 0;
  }
  const Line& l = lines[static_cast<std::size_t>(line)];
  return l.end - l.start;
}

double EditModel::Measure(const Line& line, int upTo) const {
  const TextMeasurer& measurer = measurer_ ? *measurer_ : kUnitMeasurer;
  // A position within a line break or the blanks dropped at a wrap measures as the end of the
  // line.
  upTo = std::clamp(upTo, line.start, line.end);
  if (upTo == line.start) {
    return 0;
  }
  // Measures the run from the line start in one call and keeps the fraction, so rounding errors do
  // not add up over characters.
  return measurer.Width(std::u16string_view(DisplayText())
                            .substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(upTo - line.start)));
}

int EditModel::LineWidth(int line) const {
  const std::vector<Line>& lines = Lines();
  if (line < 0 || line >= static_cast<int>(lines.size())) {
    return 0;
  }
  const Line& l = lines[static_cast<std::size_t>(line)];
  return CeilPixels(Measure(l, l.end));
}

int EditModel::LineLeft(int line) const {
  // As DrawText places a line: right alignment from the right edge, centring with integer halving.
  const int width = LineWidth(line);
  switch (options_.alignment) {
    case EditAlignment::Right:
      return width_ - width;
    case EditAlignment::Center:
      return (width_ - width) / 2;
    case EditAlignment::Left:
      break;
  }
  return 0;
}

// Measures every line on each call; only the line ranges are cached, not their widths.
int EditModel::WidestLine() const {
  int widest = 0;
  for (int i = 0; i < LineCount(); ++i) {
    widest = std::max(widest, LineWidth(i));
  }
  return widest;
}

Point EditModel::PositionOf(int position) const {
  const int index = LineFromChar(position);
  const Line& line = Lines()[static_cast<std::size_t>(index)];
  const double x = LineLeft(index) + Measure(line, position);
  return {static_cast<int>(std::lround(x)), index * pitch_};
}

int EditModel::PositionAt(Point p) const {
  // Points above the first line or below the last one fall on that line.
  const int index = std::clamp(p.y < 0 ? 0 : p.y / pitch_, 0, LineCount() - 1);
  const Line& line = Lines()[static_cast<std::size_t>(index)];
  const double x = p.x - LineLeft(index);
  if (x <= 0) {
    return line.start;
  }
  // The last boundary at or left of x, then the nearer of it and the next one.
  int low = line.start, high = line.end;
  while (low < high) {
    // Rounding up is needed for the loop to end: with high = low + 1, rounding down would give mid
    // = low and low = mid would change nothing. The search assumes that widths do not shrink as
    // the run grows.
    const int mid = (low + high + 1) / 2;
    if (Measure(line, mid) <= x) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  int best = Snap(low);
  if (best < line.end) {
    const int after = std::min(line.end, Next(best));
    // With characters 10 wide and x = 27, the search stops at boundary 2; 27 - 20 exceeds 30 - 27,
    // so 3 is returned. A tie such as x = 25 keeps the left boundary.
    if (x - Measure(line, best) > Measure(line, after) - x) {
      best = after;
    }
  }
  return best;
}

}  // namespace rp::platform
