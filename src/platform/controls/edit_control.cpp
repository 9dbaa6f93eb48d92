/*
 * Implements the single-line and multi-line edit control on top of EditModel, which holds the
 * text, selection, undo state and line layout. EditProc finds the Edit object of a window and
 * hands it each message; Handle turns that into a model call, then scrolls, repaints and notifies
 * the parent. Edits by the user go through UserChange, which can roll them back, while edits by
 * the program go straight to Report or Notify. Notifications are sent synchronously, so the parent
 * may destroy the window during one, and the code checks IsWindow before it goes on with that
 * window.
 */
#include "platform/controls/edit_control.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/controls/control_class.h"
#include "platform/controls/control_font.h"
#include "platform/controls/control_states.h"
#include "platform/controls/edit_messages.h"
#include "platform/controls/edit_model.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/clipboard.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"

namespace rp::platform {
namespace {

constexpr std::uintptr_t kCaretTimer = 0xED17;
// Milliseconds between two flips of the caret, as SetTimer takes them.
constexpr unsigned kCaretBlink = 530;
constexpr unsigned kDlgcHasSetSel = 0x8;

// The high bit of GetKeyState is the down state; the low bit is the toggle state and is masked
// out.
bool KeyDown(unsigned vk) {
  return (GetKeyState(vk) & 0x8000) != 0;
}

// Keeps the low 16 bits of each value, so a negative coordinate must be sign-extended by the
// reader: (-2, 5) gives 0x0005FFFE.
LResult PackWords(int low, int high) {
  return static_cast<LResult>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                              ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16));
}

// State of one edit window. Model coordinates start at the first line of the unscrolled text;
// client coordinates add the formatting rectangle and take off the scroll position.
class Edit {
 public:
  explicit Edit(Hwnd hwnd) : hwnd_(hwnd), font_(DefaultControlFont()), measurer_(font_) {}

  LResult Handle(unsigned message, WParam wParam, LParam lParam);

 private:
  // Read afresh on each use, so a later change of ES_NUMBER, ES_WANTRETURN or the auto-scroll bits
  // counts at once. The options that ReadStyle copies into the model are taken at WM_CREATE and
  // don't follow the style by themselves.
  std::uint32_t Style() const { return static_cast<std::uint32_t>(GetWindowLongPtr(hwnd_, GWL_STYLE)); }
  void ReadStyle();
  void Relayout();
  // The margin that EC_USEFONTINFO stands for: half the font's average character width.
  int FontInfoMargin() const { return font_->Metrics().averageCharWidth / 2; }
  void SetDefaultRect();
  // Counts whole lines, at least one: a height of 50 with a pitch of 16 gives 3, and a box lower
  // than one line still gives 1.
  int VisibleLines() const { return std::max(1, formatRect_.Height() / model_.Pitch()); }
  // With left 4, scrollX_ 10, top 0, firstLine_ 2 and pitch 16, the model point (30, 48) lands at
  // client (24, 16). ToModel is the exact inverse, and the two must change together.
  Point ToClient(Point modelPoint) const {
    return {formatRect_.left + modelPoint.x - scrollX_, formatRect_.top + modelPoint.y - firstLine_ * model_.Pitch()};
  }
  Point ToModel(Point client) const {
    return {client.x - formatRect_.left + scrollX_, client.y - formatRect_.top + firstLine_ * model_.Pitch()};
  }
  bool Fits() const;
  // Runs a change asked for by the user (refused when it does not fit the box) and reports it.
  template <class F>
  bool UserChange(F&& change);
  // False means that the window was destroyed by a notification, and the caller must leave it
  // alone.
  bool Report(const EditModel::Change& change);
  bool Notify(unsigned code);
  void ScrollCaret();
  void UpdateScrollBars();
  void Redraw() { InvalidateRect(hwnd_, nullptr, true); }
  void ShowCaretNow();
  void OnKeyDown(unsigned vk);
  void OnChar(char16_t c);
  void Copy();
  void Paste();
  void Paint();
  struct Colours {
    Colour text;
    Colour background;
    // True when the parent answered the colour message; Paint then fills the background even if no
    // erase was asked for.
    bool fromParent;
  };
  Colours QueryColours(DeviceContext& dc);
  void ScrollLines(int lines);

  Hwnd hwnd_;
  EditModel model_;
  // Must stay declared before measurer_, which the constructor builds from it.
  std::shared_ptr<const Font> font_;
  ControlFontMeasurer measurer_;
  Rect formatRect_;
  // True while a rectangle given by EM_SETRECT or EM_SETRECTNP is in force. A resize, a new font
  // or new margins clear it and bring back the rectangle made from the client area.
  bool explicitRect_ = false;
  int leftMargin_ = 0;
  int rightMargin_ = 0;
  // Index of the line at the top of the box; ScrollCaret keeps it at 0 in a single-line edit.
  int firstLine_ = 0;
  // Pixels by which the text is shifted left; ScrollCaret resets it to 0 under word wrap.
  int scrollX_ = 0;
  bool focused_ = false;
  bool caretOn_ = false;
  // Set while UpdateScrollBars runs, to stop it from re-entering itself.
  bool updatingBars_ = false;
};

ControlStates<Edit>& Edits() {
  static ControlStates<Edit> states;
  return states;
}

// Where style bits conflict, upper case wins over lower case and right over centre. Lines wrap
// only in a multi-line edit with neither ES_AUTOHSCROLL nor WS_HSCROLL. The default password
// character applies to single-line edits and doesn't replace one that is already set.
void Edit::ReadStyle() {
  const std::uint32_t style = Style();
  EditOptions options = model_.Options();
  options.multiLine = style & ES_MULTILINE;
  options.wordWrap = options.multiLine && !(style & ES_AUTOHSCROLL) && !(style & WS_HSCROLL);
  options.upperCase = style & ES_UPPERCASE;
  options.lowerCase = !options.upperCase && (style & ES_LOWERCASE);
  options.readOnly = style & ES_READONLY;
  if ((style & ES_PASSWORD) && !options.multiLine && options.passwordChar == 0) {
    options.passwordChar = u'*';
  }
  options.alignment = (style & ES_RIGHT)    ? EditAlignment::Right
                      : (style & ES_CENTER) ? EditAlignment::Center
                                            : EditAlignment::Left;
  model_.SetOptions(options);
}

void Edit::SetDefaultRect() {
  const Rect client = GetClientRect(hwnd_);
  // The max keeps the width from going negative in a narrow control: a client width of 10 with
  // margins of 8 and 8 gives left 8 and right 8, so a width of 0 and not -6.
  formatRect_ = {client.left + leftMargin_, client.top,
                 std::max(client.left + leftMargin_, client.right - rightMargin_), client.bottom};
}

// The order matters: the rectangle gives the width that the lines are laid out in, and ScrollCaret
// needs the new line positions. Call it after any change of font, margins, rectangle or password
// character.
void Edit::Relayout() {
  if (!explicitRect_) {
    SetDefaultRect();
  }
  measurer_ = ControlFontMeasurer(font_);
  model_.SetLayout(&measurer_, formatRect_.Width(), font_->Metrics().height);
  ScrollCaret();
}

// Tells whether the text stays within a box that may not scroll by itself; an auto-scroll style
// lifts the limit in its direction.
bool Edit::Fits() const {
  const std::uint32_t style = Style();
  if (!model_.Options().multiLine) {
    return (style & ES_AUTOHSCROLL) || model_.WidestLine() <= formatRect_.Width();
  }
  if (style & ES_AUTOVSCROLL) {
    return true;
  }
  const bool widthFits =
      model_.Options().wordWrap || (style & ES_AUTOHSCROLL) || model_.WidestLine() <= formatRect_.Width();
  // One line is accepted even in a box lower than the pitch. With a pitch of 16, four lines need
  // 64 pixels and fail in a height of 60, but a single line passes in a height of 10.
  return widthFits && model_.LineCount() * model_.Pitch() <= std::max(model_.Pitch(), formatRect_.Height());
}

template <class F>
bool Edit::UserChange(F&& change) {
  const std::uint32_t style = Style();
  const bool boxed = model_.Options().multiLine ? !(style & ES_AUTOVSCROLL) : !(style & ES_AUTOHSCROLL);
  std::optional<EditModel> before;
  // The whole model is copied because the fit is known only after the change has been made and
  // laid out. Boxes that scroll by themselves skip the cost of the copy.
  if (boxed) {
    before = model_;
  }
  EditModel::Change result = change(model_);
  if (result.changed && before && !Fits()) {
    model_ = std::move(*before);
    model_.SetLayout(&measurer_, formatRect_.Width(), font_->Metrics().height);
    // A refused change is reported as truncated but not changed, so the parent gets EN_MAXTEXT and
    // neither EN_UPDATE nor EN_CHANGE.
    result = {false, true};
  }
  return Report(result);
}

// SendMessage returns after the parent has handled the code, and the parent may have destroyed the
// edit by then. The answer tells the caller whether the window still exists.
bool Edit::Notify(unsigned code) {
  const Hwnd parent = GetParent(hwnd_);
  if (parent) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(hwnd_)), code),
                static_cast<LParam>(hwnd_.ToParam()));
  }
  return IsWindow(hwnd_);
}

// Sends EN_MAXTEXT first, then EN_UPDATE before the repaint is requested and EN_CHANGE after it. A
// change that was cut short but still altered the text sends all three. Each step stops the rest
// if the window is gone.
bool Edit::Report(const EditModel::Change& change) {
  if (change.truncated && !Notify(EN_MAXTEXT)) {
    return false;
  }
  if (!change.changed) {
    return true;
  }
  ScrollCaret();
  ShowCaretNow();
  if (!Notify(EN_UPDATE)) {
    return false;
  }
  Redraw();
  return Notify(EN_CHANGE);
}

void Edit::ShowCaretNow() {
  if (focused_) {
    caretOn_ = true;
    // Setting the timer again under the same id restarts its interval, so the caret stays lit
    // while the user types or moves and blinks after a pause.
    SetTimer(hwnd_, kCaretTimer, kCaretBlink);
  }
}

// Moves the view just far enough to show the caret line, and sideways by a third of the width
// beyond the caret so that the next few characters don't scroll again.
void Edit::ScrollCaret() {
  const int pitch = model_.Pitch();
  const Point caret = model_.PositionOf(model_.Caret());
  const int line = caret.y / pitch;
  const int visible = VisibleLines();
  const int oldFirst = firstLine_, oldX = scrollX_;
  if (model_.Options().multiLine) {
    if (line < firstLine_) {
      firstLine_ = line;
    } else if (line >= firstLine_ + visible) {
      firstLine_ = line - visible + 1;
    }
    // Text that has become shorter may have left firstLine_ past its end.
    firstLine_ = std::clamp(firstLine_, 0, std::max(0, model_.LineCount() - 1));
  } else {
    firstLine_ = 0;
  }
  if (model_.Options().wordWrap) {
    scrollX_ = 0;
  } else {
    const int width = std::max(1, formatRect_.Width());
    if (caret.x - scrollX_ < 0) {
      scrollX_ = std::max(0, caret.x - width / 3);
    } else if (caret.x - scrollX_ >= width) {
      // With a width of 90 and the caret at 100, scrollX_ becomes 100 - 90 + 30 = 40 and the caret
      // shows at 60. Going left, a caret at 150 under a scroll of 200 gives 120 and shows at 30.
      scrollX_ = caret.x - width + std::max(1, width / 3);
    }
    // Left-aligned text that fits needs no scrolling.
    if (model_.Options().alignment == EditAlignment::Left && model_.WidestLine() < width) {
      scrollX_ = 0;
    }
  }
  if (oldFirst != firstLine_ || oldX != scrollX_) {
    Redraw();
  }
  // Runs even when the view has not moved, since the number of lines or the widest line may have
  // changed.
  UpdateScrollBars();
}

void Edit::UpdateScrollBars() {
  const std::uint32_t style = Style();
  if (updatingBars_ || !(style & (WS_VSCROLL | WS_HSCROLL))) {
    return;
  }
  // A WM_SIZE that arrives while a bar is being set leads through Relayout and ScrollCaret back to
  // this method; the flag ends that loop.
  updatingBars_ = true;
  if (style & WS_VSCROLL) {
    ScrollInfo info{SIF_RANGE | SIF_PAGE | SIF_POS,        0,          std::max(0, model_.LineCount() - 1),
                    static_cast<unsigned>(VisibleLines()), firstLine_, 0};
    SetScrollInfo(hwnd_, SB_VERT, info, true);
  }
  // The window may have gone while the vertical bar was set, hence the second check. The width is
  // read after that step, so it includes any resize the step caused.
  if ((style & WS_HSCROLL) && IsWindow(hwnd_)) {
    ScrollInfo info{SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, model_.WidestLine()),
                    static_cast<unsigned>(std::max(1, formatRect_.Width())),
                    scrollX_,
                    0};
    SetScrollInfo(hwnd_, SB_HORZ, info, true);
  }
  updatingBars_ = false;
}

// Moves the view and leaves the caret where it is, even out of sight. The last line may become the
// top one: with 10 lines and firstLine_ 8, a scroll of 3 stops at 9.
void Edit::ScrollLines(int lines) {
  if (!model_.Options().multiLine) {
    return;
  }
  const int target = std::clamp(firstLine_ + lines, 0, std::max(0, model_.LineCount() - 1));
  if (target != firstLine_) {
    firstLine_ = target;
    Redraw();
    UpdateScrollBars();
  }
}

void Edit::Copy() {
  if (model_.Options().passwordChar != 0 || !model_.HasSelection()) {
    return;  // a password is never copied out
  }
  SetClipboardText(model_.SelectedText());
}

// The text goes in as a single user change, so in a box without auto-scroll a paste that doesn't
// fit is refused whole. A clipboard without text changes nothing.
void Edit::Paste() {
  if (const std::optional<std::u16string> text = GetClipboardText()) {
    UserChange([&](EditModel& m) { return m.ReplaceSelection(*text, true, true); });
  }
}

void Edit::OnKeyDown(unsigned vk) {
  const bool shift = KeyDown(VK_SHIFT);
  const bool control = KeyDown(VK_CONTROL);
  const bool multi = model_.Options().multiLine;
  std::optional<EditMotion> motion;
  switch (vk) {
    case VK_LEFT:
      motion = control ? EditMotion::WordLeft : EditMotion::Left;
      break;
    case VK_RIGHT:
      motion = control ? EditMotion::WordRight : EditMotion::Right;
      break;
    case VK_UP:
      // A single-line edit has no line above or below, so up and down step by a character, and the
      // page keys below go to the ends of the text.
      motion = multi ? EditMotion::Up : EditMotion::Left;
      break;
    case VK_DOWN:
      motion = multi ? EditMotion::Down : EditMotion::Right;
      break;
    case VK_HOME:
      motion = control ? EditMotion::TextStart : EditMotion::LineStart;
      break;
    case VK_END:
      motion = control ? EditMotion::TextEnd : EditMotion::LineEnd;
      break;
    case VK_PRIOR:
      motion = multi ? EditMotion::PageUp : EditMotion::TextStart;
      break;
    case VK_NEXT:
      motion = multi ? EditMotion::PageDown : EditMotion::TextEnd;
      break;
    case VK_DELETE:
      if (shift) {
        // Cut, copy and paste are sent as messages instead of called directly, so they pass
        // through the window procedure like requests from outside.
        SendMessage(hwnd_, WM_CUT);
      } else {
        UserChange([](EditModel& m) { return m.DeleteForward(); });
      }
      return;
    case VK_INSERT:
      if (control) {
        SendMessage(hwnd_, WM_COPY);
      } else if (shift) {
        SendMessage(hwnd_, WM_PASTE);
      }
      return;
    default:
      return;
  }
  // The cases that set no motion have returned by now, so the optional holds a value. With Shift
  // held the selection is extended.
  model_.Move(*motion, shift, VisibleLines());
  ScrollCaret();
  ShowCaretNow();
  Redraw();
}

void Edit::OnChar(char16_t c) {
  switch (c) {
    // Ctrl with a letter arrives as that letter's place in the alphabet: Ctrl+A is 0x01, Ctrl+C
    // 0x03, Ctrl+V 0x16, Ctrl+X 0x18 and Ctrl+Z 0x1A.
    case 0x01:
      model_.SelectAll();
      ScrollCaret();
      Redraw();
      return;
    case 0x03:
      SendMessage(hwnd_, WM_COPY);
      return;
    case 0x16:
      SendMessage(hwnd_, WM_PASTE);
      return;
    case 0x18:
      SendMessage(hwnd_, WM_CUT);
      return;
    case 0x1A:
      SendMessage(hwnd_, WM_UNDO);
      return;
    case u'\b':
      UserChange([](EditModel& m) { return m.DeleteBackward(); });
      return;
    default:
      break;
  }
  // Stands after the switch so that Backspace and the Ctrl shortcuts still work in a number field.
  // It filters typed characters; pasted text doesn't pass here.
  if ((Style() & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
    return;
  }
  UserChange([c](EditModel& m) { return m.Type(c); });
}

Edit::Colours Edit::QueryColours(DeviceContext& dc) {
  // A read-only or disabled edit takes the button face colour and asks its parent with the message
  // for static controls.
  const bool grey = model_.Options().readOnly || !IsWindowEnabled(hwnd_);
  Colours colours{GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT),
                  GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW), false};
  // The defaults go into the context before the parent is asked, so a parent that sets just one of
  // the two colours leaves the other at its default.
  dc.SetTextColour(colours.text);
  dc.SetBackgroundColour(colours.background);
  const Hwnd parent = GetParent(hwnd_);
  if (parent && SendMessage(parent, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, reinterpret_cast<WParam>(&dc),
                            static_cast<LParam>(hwnd_.ToParam())) != 0) {
    // The parent's non-zero answer serves only as a yes; the colours themselves are read back from
    // the context.
    colours = {ResolveColour(dc.TextColour()), ResolveColour(dc.BackgroundColour()), true};
  }
  return colours;
}

void Edit::Paint() {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(hwnd_, paint);
  if (!dc) {
    EndPaint(hwnd_, paint);
    return;
  }
  // The parent is handed this context too, so saving before QueryColours lets Restore undo its
  // settings along with the clip, font and mode set below.
  const int saved = dc->Save();
  const Colours colours = QueryColours(*dc);
  if (!IsWindow(hwnd_)) {  // the parent destroyed the edit while choosing colours
    dc->Restore(saved);
    EndPaint(hwnd_, paint);
    return;
  }
  if (paint.erase || colours.fromParent) {
    dc->FillSolidRect(GetClientRect(hwnd_), colours.background);
  }
  dc->IntersectClipRect(formatRect_);
  dc->SelectFont(font_);
  dc->SetBackgroundMode(BackgroundMode::Transparent);
  unsigned flags = draw_text::kSingleLine | draw_text::kNoPrefix | draw_text::kNoClip;
  if (GetWindowLongPtr(hwnd_, GWL_EXSTYLE) & WS_EX_RTLREADING) {
    flags |= draw_text::kRtlReading;
  }
  if (model_.Options().alignment == EditAlignment::Center) {
    flags |= draw_text::kCenter;
  } else if (model_.Options().alignment == EditAlignment::Right) {
    flags |= draw_text::kRight;
  }
  const bool showSelection = model_.HasSelection() && (focused_ || (Style() & ES_NOHIDESEL));
  const std::u16string& shown = model_.DisplayText();
  const int pitch = model_.Pitch();
  // One line more than the whole visible ones, for a line cut off by the bottom edge; the clip set
  // above trims it.
  const int last = std::min(model_.LineCount(), firstLine_ + VisibleLines() + 1);
  for (int i = firstLine_; i < last; ++i) {
    const EditModel::Line& line = model_.Lines()[static_cast<std::size_t>(i)];
    const std::u16string_view text = std::u16string_view(shown).substr(static_cast<std::size_t>(line.start),
                                                                       static_cast<std::size_t>(line.end - line.start));
    const int top = formatRect_.top + (i - firstLine_) * pitch;
    // The row keeps the full box width and is shifted by the scroll, so centred and right-aligned
    // text is placed within the box first and then scrolled.
    Rect row{formatRect_.left - scrollX_, top, formatRect_.left - scrollX_ + formatRect_.Width(), top + pitch};
    dc->SetTextColour(colours.text);
    dc->DrawText(text, row, flags);
    // Cuts the selection to this line: a selection of 5 to 15 on a line of 10 to 20 gives 10 to
    // 15. A line outside the selection gives from >= to and gets no band.
    const int from = std::max(model_.SelectionStart(), line.start);
    const int to = std::min(model_.SelectionEnd(), line.end);
    if (showSelection && from < to) {
      const Rect band{ToClient(model_.PositionOf(from)).x, top, ToClient(model_.PositionOf(to)).x, top + pitch};
      dc->FillSolidRect(band, GetSysColor(COLOR_HIGHLIGHT));
      const int inner = dc->Save();
      dc->IntersectClipRect(band);
      dc->SetTextColour(GetSysColor(COLOR_HIGHLIGHTTEXT));
      // The whole line is drawn again under a clip of the band, not the selected part alone, so
      // the highlighted characters fall exactly on those already drawn.
      dc->DrawText(text, row, flags);
      dc->Restore(inner);
    }
  }
  if (focused_ && caretOn_) {
    const Point at = ToClient(model_.PositionOf(model_.Caret()));
    dc->FillSolidRect({at.x, at.y, at.x + GetSystemMetrics(SM_CXBORDER), at.y + pitch}, colours.text);
  }
  dc->Restore(saved);
  EndPaint(hwnd_, paint);
}

LResult Edit::Handle(unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_CREATE: {
      // The options must be in the model before the text, and the margins before Relayout, which
      // derives the rectangle from them.
      ReadStyle();
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      model_.SetText(create ? create->name : std::u16string_view());
      leftMargin_ = rightMargin_ = FontInfoMargin();
      Relayout();
      return 0;
    }
    case WM_SIZE:
      explicitRect_ = false;
      Relayout();
      Redraw();
      return 0;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      model_.SetText(text ? std::u16string_view(text) : std::u16string_view());
      // The old scroll position belongs to the old text; ScrollCaret then starts from the top
      // left.
      firstLine_ = scrollX_ = 0;
      ScrollCaret();
      if (!Notify(EN_UPDATE)) {
        return 1;
      }
      Redraw();
      Notify(EN_CHANGE);
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || wParam == 0) {
        return 0;
      }
      // wParam counts the terminator as well: with 10 characters of text and a wParam of 5, four
      // are copied, a zero follows and the answer is 4.
      const std::size_t count = std::min<std::size_t>(model_.Text().size(), wParam - 1);
      std::memcpy(buffer, model_.Text().data(), count * sizeof(char16_t));
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case WM_GETTEXTLENGTH:
      return model_.Length();
    case WM_SETFONT: {
      font_ = FontOfSetFont(wParam);
      // A new font brings the margins that suit it (as the default font did at creation), so that the text does
      // not touch the border; a caller that lines the text up with something else sets its margins after the font.
      leftMargin_ = rightMargin_ = FontInfoMargin();
      explicitRect_ = false;
      Relayout();
      if (lParam) {
        Redraw();
      }
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LResult>(font_.get());
    case WM_SETFOCUS:
      focused_ = true;
      ShowCaretNow();
      Redraw();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      caretOn_ = false;
      KillTimer(hwnd_, kCaretTimer);
      Redraw();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      if (wParam == kCaretTimer) {
        // Without the focus the caret stays off even if a late timer message arrives. Just the
        // caret's rectangle is invalidated, with erase, so the turned-off caret is wiped without
        // repainting the rest.
        caretOn_ = focused_ && !caretOn_;
        const Point at = ToClient(model_.PositionOf(model_.Caret()));
        const Rect caret{at.x, at.y, at.x + GetSystemMetrics(SM_CXBORDER), at.y + model_.Pitch()};
        InvalidateRect(hwnd_, &caret, true);
        return 0;
      }
      break;
    case WM_ENABLE:
      Redraw();
      return 0;
    case WM_GETDLGCODE: {
      // A multi-line edit keeps every key but Tab (Ctrl+Tab types one), Escape, and Enter unless ES_WANTRETURN:
      // in a dialog those navigate.
      LResult code = DLGC_WANTCHARS | DLGC_WANTARROWS | kDlgcHasSetSel;
      if (model_.Options().multiLine) {
        code |= DLGC_WANTALLKEYS;
        if (const auto* msg = reinterpret_cast<const Msg*>(lParam); msg && msg->message == WM_KEYDOWN) {
          const bool tab = msg->wParam == VK_TAB && !KeyDown(VK_CONTROL);
          const bool enter = msg->wParam == VK_RETURN && !(Style() & ES_WANTRETURN);
          if (tab || enter || msg->wParam == VK_ESCAPE) {
            code &= ~static_cast<LResult>(DLGC_WANTALLKEYS);
          }
        }
      }
      return code;
    }
    case WM_KEYDOWN:
      OnKeyDown(static_cast<unsigned>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<char16_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd_) {
        SetFocus(hwnd_);
        // SetFocus runs focus handlers, the parent's EN_SETFOCUS among them, and any of these may
        // destroy the edit.
        if (!IsWindow(hwnd_)) {
          return 0;
        }
      }
      // With the capture, a drag goes on outside the window, and WM_MOUSEMOVE takes holding it as
      // the sign that a drag is under way.
      SetCapture(hwnd_);
      const int at = model_.PositionAt(ToModel(PointFromLParam(lParam)));
      // Shift keeps the old anchor and so extends the selection; a plain click puts both ends at
      // the same place.
      model_.SetSelection((wParam & MK_SHIFT) ? model_.Anchor() : at, at);
      ScrollCaret();
      ShowCaretNow();
      Redraw();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd_) {
        const int at = model_.PositionAt(ToModel(PointFromLParam(lParam)));
        if (at != model_.Caret()) {
          model_.SetSelection(model_.Anchor(), at);
          ScrollCaret();
          Redraw();
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd_) {
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const auto [from, to] = model_.WordAt(model_.PositionAt(ToModel(PointFromLParam(lParam))));
      model_.SetSelection(from, to);
      ScrollCaret();
      Redraw();
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (model_.Options().multiLine) {
        const int notches = static_cast<std::int16_t>(HiWord(wParam)) / WHEEL_DELTA;
        // A turn towards the user is negative and moves the text on: a delta of -240 is -2 notches
        // and scrolls 6 lines down.
        ScrollLines(-3 * notches);
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const bool vertical = message == WM_VSCROLL;
      const unsigned code = LoWord(wParam);
      if (vertical) {
        const int page = VisibleLines();
        // Indexed by the scroll code: line up, line down, page up and page down are 0 to 3, which
        // is why the test against SB_PAGEDOWN bounds the access.
        const int amounts[] = {-1, 1, -page, page};
        if (code <= SB_PAGEDOWN) {
          ScrollLines(amounts[code]);
        } else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
          // The thumb gives an absolute line, which is turned into a distance from the current
          // one. ScrollLines clamps it, as it does the oversized step used for SB_BOTTOM.
          ScrollLines(static_cast<int>(HiWord(wParam)) - firstLine_);
        } else if (code == SB_TOP || code == SB_BOTTOM) {
          ScrollLines(code == SB_TOP ? -firstLine_ : model_.LineCount());
        }
      } else if (!model_.Options().wordWrap) {
        const int step = std::max(1, font_->Metrics().averageCharWidth);
        const int page = std::max(1, formatRect_.Width());
        int target = scrollX_;
        if (code <= SB_PAGERIGHT) {
          const int amounts[] = {-step, step, -page, page};
          target += amounts[code];
        } else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
          target = static_cast<int>(HiWord(wParam));
        }
        // A widest line of 300 in a width of 100 allows a scroll of up to 201. Codes without a
        // case above keep the current position, just clamped.
        scrollX_ = std::clamp(target, 0, std::max(0, model_.WidestLine() - formatRect_.Width() + 1));
        Redraw();
        UpdateScrollBars();
      }
      return 0;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<DeviceContext*>(wParam);
      if (!dc) {
        return 0;
      }
      const Colours colours = QueryColours(*dc);
      if (IsWindow(hwnd_)) {
        dc->FillSolidRect(GetClientRect(hwnd_), colours.background);
      }
      return 1;
    }
    case WM_CUT:
      // The password test is needed here as well as in Copy: Copy would decline, yet the selection
      // would still be deleted.
      if (model_.Options().passwordChar == 0 && model_.HasSelection() && !model_.Options().readOnly) {
        Copy();
        UserChange([](EditModel& m) { return m.ReplaceSelection(u"", true, true); });
      }
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      if (model_.HasSelection()) {
        UserChange([](EditModel& m) { return m.ReplaceSelection(u"", true, true); });
      }
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      const bool done = model_.Undo();
      if (done) {
        Report({true, false});
      }
      return done ? 1 : 0;
    }
    case EM_CANUNDO:
      return model_.CanUndo() ? 1 : 0;
    case EM_EMPTYUNDOBUFFER:
      model_.EmptyUndo();
      return 0;
    case EM_GETSEL: {
      if (auto* start = reinterpret_cast<std::uint32_t*>(wParam)) {
        *start = static_cast<std::uint32_t>(model_.SelectionStart());
      }
      if (auto* end = reinterpret_cast<std::uint32_t*>(lParam)) {
        *end = static_cast<std::uint32_t>(model_.SelectionEnd());
      }
      const int start = model_.SelectionStart(), end = model_.SelectionEnd();
      // Each half holds 16 bits, so a position above 65535 is given as 0xFFFF; the two pointers
      // receive the full values.
      return PackWords(start > 0xFFFF ? -1 : start, end > 0xFFFF ? -1 : end);
    }
    case EM_SETSEL:
      model_.SetSelectionMessage(static_cast<std::intptr_t>(wParam), lParam);
      // The view is not scrolled to the new selection; a caller that wants this sends
      // EM_SCROLLCARET afterwards.
      Redraw();
      return 1;
    case EM_SCROLLCARET:
      ScrollCaret();
      return 1;
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      // Replacing text from the program skips UserChange, so the box size doesn't limit it. wParam
      // tells whether the change can be undone.
      Report(model_.ReplaceSelection(text ? std::u16string_view(text) : std::u16string_view(), wParam != 0, false));
      return 0;
    }
    case EM_GETMODIFY:
      return model_.Modified() ? 1 : 0;
    case EM_SETMODIFY:
      model_.SetModified(wParam != 0);
      return 0;
    case EM_GETLINECOUNT:
      return model_.LineCount();
    case EM_LINEINDEX: {
      const int line =
          static_cast<std::intptr_t>(wParam) == -1 ? model_.LineFromChar(model_.Caret()) : static_cast<int>(wParam);
      return model_.LineIndex(line);
    }
    case EM_LINELENGTH: {
      const auto index = static_cast<std::intptr_t>(wParam);
      if (index == -1 && model_.HasSelection()) {
        // The characters of the selection's lines that are not selected.
        const int first = model_.LineFromChar(model_.SelectionStart());
        const int last = model_.LineFromChar(model_.SelectionEnd());
        // Adds what lies before the selection on its first line to what lies after it on its last.
        // On a line of 0 to 10 with 3 to 7 selected this is 3 + 3 = 6.
        return (model_.SelectionStart() - model_.LineIndex(first)) +
               (model_.LineIndex(last) + model_.LineLength(last) - model_.SelectionEnd());
      }
      const int position =
          index < 0 ? model_.Caret() : static_cast<int>(std::min<std::intptr_t>(index, model_.Length()));
      return model_.LineLength(model_.LineFromChar(position));
    }
    case EM_LINEFROMCHAR: {
      const auto index = static_cast<std::intptr_t>(wParam);
      const int position =
          index < 0 ? model_.SelectionStart() : static_cast<int>(std::min<std::intptr_t>(index, model_.Length()));
      return model_.LineFromChar(position);
    }
    case EM_GETLINE: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      const int line = model_.Options().multiLine ? static_cast<int>(wParam) : 0;
      if (!buffer || line < 0 || line >= model_.LineCount()) {
        return 0;
      }
      // The caller passes the buffer's size in its first character, so it must be read before the
      // copy overwrites it. No terminator is written; the answer is the length.
      const std::size_t room = buffer[0];
      const std::size_t count = std::min<std::size_t>(room, static_cast<std::size_t>(model_.LineLength(line)));
      std::memcpy(buffer, model_.Text().data() + model_.LineIndex(line), count * sizeof(char16_t));
      return static_cast<LResult>(count);
    }
    case EM_LIMITTEXT:
      // The bound is applied at full width, before the cast to int could cut a large value down.
      model_.SetLimit(static_cast<int>(std::min<WParam>(wParam, static_cast<WParam>(kEditLimitMaximum))));
      return 0;
    case EM_GETLIMITTEXT:
      return model_.Limit();
    case EM_SETPASSWORDCHAR: {
      EditOptions options = model_.Options();
      options.passwordChar = static_cast<char16_t>(wParam);
      model_.SetOptions(options);
      std::uint32_t style = Style();
      style = wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
      // The option and the style bit are changed together, because ReadStyle doesn't run again.
      // The layout follows, since the masked text may have other widths.
      SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<std::intptr_t>(style));
      Relayout();
      Redraw();
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return model_.Options().passwordChar;
    case EM_SETREADONLY: {
      EditOptions options = model_.Options();
      options.readOnly = wParam != 0;
      model_.SetOptions(options);
      std::uint32_t style = Style();
      style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
      SetWindowLongPtr(hwnd_, GWL_STYLE, static_cast<std::intptr_t>(style));
      Redraw();
      return 1;
    }
    case EM_SETMARGINS: {
      const unsigned which = static_cast<unsigned>(wParam);
      const int left = LoWord(static_cast<std::uintptr_t>(lParam)) == EC_USEFONTINFO
                           ? FontInfoMargin()
                           : static_cast<int>(LoWord(static_cast<std::uintptr_t>(lParam)));
      const int right = HiWord(static_cast<std::uintptr_t>(lParam)) == EC_USEFONTINFO
                            ? FontInfoMargin()
                            : static_cast<int>(HiWord(static_cast<std::uintptr_t>(lParam)));
      // lParam carries both margins, but wParam tells which of them to store; the other keeps its
      // value.
      if (which & EC_LEFTMARGIN) {
        leftMargin_ = left;
      }
      if (which & EC_RIGHTMARGIN) {
        rightMargin_ = right;
      }
      explicitRect_ = false;
      Relayout();
      Redraw();
      return 0;
    }
    case EM_GETMARGINS:
      return PackWords(leftMargin_, rightMargin_);
    case EM_GETRECT:
      if (auto* rect = reinterpret_cast<Rect*>(lParam)) {
        *rect = formatRect_;
      }
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: {
      const auto* rect = reinterpret_cast<const Rect*>(lParam);
      // A null pointer drops the explicit rectangle, and Relayout makes the default one again.
      explicitRect_ = rect != nullptr;
      if (rect) {
        formatRect_ = *rect;
      }
      Relayout();
      if (message == EM_SETRECT) {
        Redraw();
      }
      return 0;
    }
    case EM_POSFROMCHAR: {
      const auto index = static_cast<std::intptr_t>(wParam);
      // The index may equal the length, which is the caret position after the last character.
      if (index < 0 || index > model_.Length()) {
        return -1;
      }
      const Point p = ToClient(model_.PositionOf(static_cast<int>(index)));
      return PackWords(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      const int at = model_.PositionAt(ToModel(PointFromLParam(lParam)));
      return PackWords(at, model_.LineFromChar(at));
    }
    case EM_GETFIRSTVISIBLELINE:
      // A single-line edit answers the first visible character instead, found from the horizontal
      // scroll.
      return model_.Options().multiLine ? firstLine_ : model_.PositionAt({scrollX_, 0});
    case EM_LINESCROLL:
      if (!model_.Options().multiLine) {
        return 0;
      }
      ScrollLines(static_cast<int>(lParam));
      if (!model_.Options().wordWrap && wParam != 0) {
        scrollX_ = std::max(0, scrollX_ + static_cast<int>(static_cast<std::intptr_t>(wParam)) *
                                              std::max(1, font_->Metrics().averageCharWidth));
        Redraw();
      }
      return 1;
    case EM_SCROLL: {
      if (!model_.Options().multiLine || wParam > SB_PAGEDOWN) {
        return 0;
      }
      const int page = VisibleLines();
      const int amounts[] = {-1, 1, -page, page};
      const int before = firstLine_;
      ScrollLines(amounts[wParam]);
      return PackWords(firstLine_ - before, 1);
    }
    default:
      break;
  }
  return DefWindowProc(hwnd_, message, wParam, lParam);
}

LResult EditProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE) {
    Edits().Add(hwnd, std::make_shared<Edit>(hwnd));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // This copy of the shared pointer keeps the Edit alive until Handle returns, even if a
  // notification destroys the window and WM_NCDESTROY removes its entry meanwhile.
  const std::shared_ptr<Edit> edit = Edits().Find(hwnd);
  if (message == WM_NCDESTROY) {
    Edits().Remove(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (!edit) {
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  return edit->Handle(message, wParam, lParam);
}

}  // namespace

bool RegisterEditClass() {
  WindowClass windowClass{std::u16string(kEditClassName), EditProc};
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and a double click would not select a
  // word.
  windowClass.style = CS_DBLCLKS;
  // The class has no background colour of its own because the control fills its background in
  // WM_ERASEBKGND and Paint, with the colours the parent may choose.
  windowClass.background = kNoColour;
  windowClass.cursor = SystemCursor::IBeam;
  return RegisterControlClass(windowClass);
}

}  // namespace rp::platform
