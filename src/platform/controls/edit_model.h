#pragma once
// The model of an edit control, without a window: the text, the selection, the undo record, the text limit, forced
// case and password masking, and the index of lines. Lines break where DrawText with word break and no prefix breaks
// them (the shared line breaker), so that a text shows in the editor exactly where a painter drew it.
//
// Positions count UTF-16 code units from 0. A caret never rests inside a surrogate pair or a CR LF pair. Coordinates
// are pixels from the top-left of the formatting rectangle, before any scrolling: line n starts at y = n * pitch.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/text/line_breaker.h"

namespace rp::platform {

enum class EditAlignment { Left, Center, Right };

struct EditOptions {
  bool multiLine = false;
  bool wordWrap = false;  // multi-line only: lines wrap at the formatting width
  bool upperCase = false;
  bool lowerCase = false;
  bool readOnly = false;
  char16_t passwordChar = 0;  // shown for every character when not 0 (single-line only)
  EditAlignment alignment = EditAlignment::Left;
};

// Caret motions of the keyboard.
enum class EditMotion {
  Left,
  Right,
  WordLeft,
  WordRight,
  LineStart,
  LineEnd,
  TextStart,
  TextEnd,
  Up,
  Down,
  PageUp,
  PageDown
};

class EditModel {
 public:
  struct Line {
    int start = 0;  // first character
    int end = 0;    // one past the last shown character (blanks dropped at a wrap and line breaks are not shown)
    int next = 0;   // start of the next line (the text length for the last line)
  };
  // The outcome of a change asked for by the user or a message.
  struct Change {
    bool changed = false;    // the text changed
    bool truncated = false;  // the limit refused some or all of it (a read-only editor refuses silently)
  };

  EditModel();

  // Settings. Changing the case converts the text at once.
  void SetOptions(const EditOptions& options);
  const EditOptions& Options() const { return options_; }
  // Limits what the user and EM_REPLACESEL may enter; 0 or less means the largest limit. The text is not cut.
  void SetLimit(int limit);
  int Limit() const { return limit_; }
  // How lines are measured and how wide the formatting rectangle is. Without a measurer every character is one
  // pixel wide. The measurer must outlive the model or be replaced.
  void SetLayout(const TextMeasurer* measurer, int width, int pitch);
  int Pitch() const { return pitch_; }
  int FormatWidth() const { return width_; }

  // The whole text: replaced without undo, limit or line cut (forced case applies); the selection goes to the
  // start, the undo record and the modified flag are cleared.
  void SetText(std::u16string_view text);
  const std::u16string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  // The text as shown: password characters in place of a password's text, tabs as blanks.
  const std::u16string& DisplayText() const;

  // Replaces the selection. `fromUser` applies the read-only state and, in a single-line editor, cuts the text at
  // its first line break. The limit always applies. `undoable` keeps what it replaced for Undo; a change that is
  // not undoable empties the undo record.
  Change ReplaceSelection(std::u16string_view text, bool undoable, bool fromUser);
  // Typing one character (CR starts a new line in a multi-line editor); consecutive typing is undone at once.
  Change Type(char16_t character);
  // Backspace and Delete: the selection, else the character before or after the caret.
  Change DeleteBackward();
  Change DeleteForward();

  // Selection: `anchor` stays, `caret` is the end that moves. Both are clamped and snapped to character starts.
  void SetSelection(int anchor, int caret);
  // EM_SETSEL: start -1 removes the selection, keeping the caret; end -1 (or beyond the text) means the end.
  void SetSelectionMessage(std::intptr_t start, std::intptr_t end);
  int SelectionStart() const { return std::min(anchor_, caret_); }
  int SelectionEnd() const { return std::max(anchor_, caret_); }
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::u16string SelectedText() const;
  void SelectAll() { SetSelection(0, Length()); }
  // Moves the caret; `extend` keeps the anchor (shift held). `pageLines` is how many lines a page holds.
  void Move(EditMotion motion, bool extend, int pageLines = 1);
  // The word (or run of blanks, or of punctuation) around a position, for a double click.
  std::pair<int, int> WordAt(int position) const;

  // Undo: one record, which an undo turns into its own inverse (a second undo redoes).
  bool CanUndo() const { return undo_.has_value(); }
  bool Undo();
  void EmptyUndo() { undo_.reset(); }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Lines.
  const std::vector<Line>& Lines() const;
  int LineCount() const { return static_cast<int>(Lines().size()); }
  int LineFromChar(int position) const;
  int LineIndex(int line) const;   // the first character of the line; -1 for a line that does not exist
  int LineLength(int line) const;  // the shown characters of the line
  // Pixels of a position (the left of its character, the end of the line after the last character) and the
  // position nearest to a point; x includes the line's alignment offset.
  Point PositionOf(int position) const;
  int PositionAt(Point p) const;
  // Left edge and width of a line, after alignment (as DrawText places it).
  int LineLeft(int line) const;
  int LineWidth(int line) const;
  int WidestLine() const;

 private:
  struct UndoRecord {
    int position = 0;
    std::u16string removed;  // what stood there before
    int inserted = 0;        // how many characters took its place
    bool typing = false;     // may be extended by the next typed character
    bool deleting = false;   // may be extended by the next Backspace or Delete
  };

  std::u16string Filter(std::u16string_view text, bool fromUser) const;
  Change Replace(int from, int to, std::u16string_view text, bool undoable, bool typing);
  int Snap(int position) const;
  int Previous(int position) const;
  int Next(int position) const;
  double Measure(const Line& line, int upTo) const;
  void Invalidate() {
    linesValid_ = false;
    displayValid_ = false;
  }

  EditOptions options_;
  std::u16string text_;
  int anchor_ = 0;
  int caret_ = 0;
  int limit_ = 0;
  bool modified_ = false;
  std::optional<UndoRecord> undo_;
  std::optional<int> desiredX_;  // the x that Up and Down keep

  const TextMeasurer* measurer_ = nullptr;
  int width_ = 0;
  int pitch_ = 1;
  mutable std::vector<Line> lines_;
  mutable bool linesValid_ = false;
  mutable std::u16string display_;
  mutable bool displayValid_ = false;
};

}  // namespace rp::platform
