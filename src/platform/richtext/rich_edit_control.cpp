/*
 * Lays formatted text over a plain multi-line edit: the edit keeps the characters, the selection
 * and the input handling, while a RichEditState attached to the window keeps one format per
 * character. RichEditProc answers what concerns the value, the formats and painting, and passes
 * other messages to the edit's own procedure. FollowText then compares the edit's text with the
 * text last seen and shifts the formats to match. Load takes a stored value apart, and Document
 * puts text and formats together again for drawing, hit testing and RTF. Formats and text must
 * agree in length before a position is used as an index.
 */
#include "platform/richtext/rich_edit_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/edit_control.h"
#include "platform/controls/edit_messages.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/richtext/rich_layout.h"
#include "platform/richtext/rich_text_module.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_system.h"

namespace rp::platform::richtext {
namespace {

constexpr char16_t kStateProperty[] = u"KFRTC115.State";
constexpr int kMargin = 1;

bool LineEnd(char16_t c) {
  return c == u'\r' || c == u'\n';
}

// What the editor keeps beside the edit: a format per character of the edit's text and the paragraphs' own
// formats, the value as it was set, and whether it was changed since.
struct RichEditState {
  // The procedure of the plain edit class. Calling it directly reaches the edit without passing
  // through RichEditProc again.
  WindowProc editProc;
  // One entry per UTF-16 unit of text, the CR and LF of line ends included.
  std::vector<CharFormat> formats;
  std::vector<Paragraph> paragraphs;  // their formats only; the text is the edit's
  std::optional<CharFormat> pending;  // set by Ctrl+B, I, U without a selection: the format of what is typed next
  // Returned as it is while changed is false, so a value nobody edited comes back exactly as it
  // was set instead of being rewritten as RTF.
  std::u16string stored;
  bool changed = false;
  bool focused = false;
  std::u16string text;  // the edit's text as last seen
  // The properties the editor keeps (rich_edit_control.h).
  bool wordWrap = true;
  // Indexed by the property number less kEditorToolBar.
  std::array<bool, 4> bars{};  // tool bar, ruler bar, tab bar, pop-up menu
  std::int32_t backColour = kNoEditorColour;
  std::int32_t scrollBars = 0;
  std::u16string documentName;
};

// Null until the first creation message has attached a state, and again once WM_NCDESTROY has
// removed it; callers that may run outside that span have to check.
RichEditState* StateOf(Hwnd window) {
  return reinterpret_cast<RichEditState*>(GetProp(window, kStateProperty));
}

// Asks the edit's procedure, not the window: WM_GETTEXT sent to the window returns the stored
// value or RTF, and would call FollowText, which calls this.
std::u16string EditText(RichEditState& state, Hwnd window) {
  const LResult length = CallWindowProc(state.editProc, window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LResult copied =
      CallWindowProc(state.editProc, window, WM_GETTEXT, text.size(), reinterpret_cast<LParam>(text.data()));
  // Cuts off the terminating null, and whatever else was not filled if fewer characters were
  // copied than the length announced.
  text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return text;
}

// The document of the edit's text with its formats.
RichDocument Document(const RichEditState& state) {
  RichDocument document;
  const std::u16string& text = state.text;
  const auto format = [&](std::size_t at) { return at < state.formats.size() ? state.formats[at] : CharFormat{}; };
  std::size_t start = 0;
  for (;;) {
    Paragraph paragraph;
    const std::size_t index = document.paragraphs.size();
    // Paragraph formats go by index; when the text has more paragraphs than formats, the last
    // format serves for the rest.
    if (!state.paragraphs.empty()) paragraph = state.paragraphs[std::min(index, state.paragraphs.size() - 1)];
    paragraph.runs.clear();
    std::size_t end = start;
    while (end < text.size() && !LineEnd(text[end])) ++end;
    // Characters are added one at a time; AppendText joins those of equal format, so a run ends
    // where the format changes.
    for (std::size_t i = start; i < end; ++i) AppendText(paragraph, std::u16string_view(&text[i], 1), format(i));
    // An empty paragraph keeps the format it would be typed in.
    if (paragraph.runs.empty()) AppendText(paragraph, u"", format(start > 0 ? start - 1 : 0));
    document.paragraphs.push_back(std::move(paragraph));
    // Checked only after the paragraph is added, so empty text gives one paragraph and "a\r\n"
    // gives two, the second one empty.
    if (end >= text.size()) break;
    // CR LF is stepped over as one end: in "a\r\nb" end is 1 and the next paragraph starts at 3.
    start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  return document;
}

// Puts a stored value into the edit: its plain text (paragraphs end in CR LF), a format per character.
void Load(RichEditState& state, Hwnd window, std::u16string_view value) {
  state.stored.assign(value);
  state.changed = false;
  state.pending.reset();
  state.formats.clear();
  state.paragraphs.clear();
  const RichDocument document = ReadStoredText(value);
  std::u16string text;
  bool keepsMore = false;
  for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
    const Paragraph& paragraph = document.paragraphs[p];
    if (p > 0) {
      text += u"\r\n";
      // The CR and LF need formats of their own to keep the count right; they take that of the
      // character before them.
      const CharFormat end = state.formats.empty() ? CharFormat{} : state.formats.back();
      state.formats.insert(state.formats.end(), 2, end);
    }
    for (const Run& run : paragraph.runs) {
      switch (run.kind) {
        case RunKind::Text:
          text += run.text;
          state.formats.insert(state.formats.end(), run.text.size(), run.format);
          break;
        case RunKind::LineBreak:
          // In the edit's text a line break is CR LF as well, two characters and therefore two
          // formats.
          text += u"\r\n";
          state.formats.insert(state.formats.end(), 2, run.format);
          break;
        case RunKind::Picture:
        case RunKind::Field:
          // Pictures and fields have no characters in the edit, so RTF written from the edit's
          // text would lose them. The edit is made read-only below, which leaves the stored value
          // standing for the whole document.
          keepsMore = true;
          break;
      }
    }
    Paragraph format = paragraph;
    format.runs.clear();
    state.paragraphs.push_back(std::move(format));
  }
  // Set before the edit gets the text: the edit may notify the parent during WM_SETTEXT, and a
  // parent that reads the value then must not make FollowText see a change.
  state.text = text;
  CallWindowProc(state.editProc, window, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.c_str()));
  if (keepsMore) CallWindowProc(state.editProc, window, EM_SETREADONLY, 1, 0);
}

// After the edit may have changed its text: the characters that came in take the format of those before them.
void FollowText(RichEditState& state, Hwnd window) {
  // Finds the change as one replaced stretch between a common prefix and a common suffix. From
  // "abc" to "abXc" the prefix is 2 and the suffix 1: no format is erased, and one is inserted at
  // 2, copied from the "b".
  std::u16string now = EditText(state, window);
  if (now == state.text) return;
  const std::u16string& before = state.text;
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < now.size() && before[prefix] == now[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is 2; a suffix of 2 on
  // top would make the inserted count 3 - 2 - 2, which wraps round to a huge unsigned number.
  while (suffix < before.size() - prefix && suffix < now.size() - prefix &&
         before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  // A pending format wins. Otherwise new text follows the character before it, but at the start of
  // a line that is a line end, so it takes the format of what stood at that place, or of the last
  // character when nothing did.
  CharFormat format;
  if (state.pending) {
    format = *state.pending;
  } else if (prefix > 0 && !LineEnd(before[prefix - 1])) {
    format = state.formats[prefix - 1];
  } else if (prefix < state.formats.size()) {
    format = state.formats[prefix];
  } else if (!state.formats.empty()) {
    format = state.formats.back();
  }
  // Brings the formats to the length of the old text, so that the range erased next lies within
  // them.
  state.formats.resize(before.size());
  const auto from = state.formats.begin() + static_cast<std::ptrdiff_t>(prefix);
  state.formats.erase(from, from + static_cast<std::ptrdiff_t>(before.size() - prefix - suffix));
  state.formats.insert(state.formats.begin() + static_cast<std::ptrdiff_t>(prefix), now.size() - prefix - suffix,
                       format);
  // A new paragraph takes the format of the one it was split from.
  const auto count = [](std::u16string_view t) { return std::count(t.begin(), t.end(), u'\n'); };
  const std::size_t paragraphsNow = static_cast<std::size_t>(count(now)) + 1;
  if (!state.paragraphs.empty()) {
    // The paragraph of the change is the number of LF in the unchanged prefix, held within the
    // formats there are.
    const std::size_t at = std::min(static_cast<std::size_t>(count(std::u16string_view(now).substr(0, prefix))),
                                    state.paragraphs.size() - 1);
    while (state.paragraphs.size() < paragraphsNow)
      state.paragraphs.insert(state.paragraphs.begin() + at, state.paragraphs[at]);
    // Joining paragraphs drops the formats after the one where the change began, which therefore
    // keeps its own. With "a", "b" and "c" as paragraphs, deleting the end after "b" leaves a
    // prefix with one LF, so at is 1 and entry 2 goes.
    while (state.paragraphs.size() > paragraphsNow && state.paragraphs.size() > at + 1) {
      state.paragraphs.erase(state.paragraphs.begin() + static_cast<std::ptrdiff_t>(at + 1));
    }
  }
  state.text = std::move(now);
  // From here on WM_GETTEXT writes RTF from the formats instead of returning the stored value.
  state.changed = true;
}

std::pair<int, int> Selection(RichEditState& state, Hwnd window) {
  const auto sel = static_cast<std::uintptr_t>(CallWindowProc(state.editProc, window, EM_GETSEL, 0, 0));
  return {static_cast<int>(LoWord(sel)), static_cast<int>(HiWord(sel))};
}

// Ctrl+B, Ctrl+I, Ctrl+U: one of the three switches over the selection, or for what is typed next.
void Toggle(RichEditState& state, Hwnd window, bool CharFormat::*flag) {
  // The formats are brought up to date first, because the selection is used as a range of indices
  // into them.
  FollowText(state, window);
  auto [from, to] = Selection(state, window);
  from = std::clamp(from, 0, static_cast<int>(state.formats.size()));
  to = std::clamp(to, from, static_cast<int>(state.formats.size()));
  if (from == to) {
    CharFormat next = state.pending.value_or(from > 0 && !LineEnd(state.text[static_cast<std::size_t>(from - 1)])
                                                 ? state.formats[static_cast<std::size_t>(from - 1)]
                                             : static_cast<std::size_t>(from) < state.formats.size()
                                                 ? state.formats[static_cast<std::size_t>(from)]
                                                 : CharFormat{});
    next.*flag = !(next.*flag);
    state.pending = next;
    return;
  }
  // The flag is cleared only if the whole selection has it. Bold, plain, bold becomes all bold at
  // the first press and all plain at the second.
  bool all = true;
  for (int i = from; i < to; ++i) all = all && state.formats[static_cast<std::size_t>(i)].*flag;
  for (int i = from; i < to; ++i) state.formats[static_cast<std::size_t>(i)].*flag = !all;
  // The characters are the same as before, so FollowText would notice nothing; the change has to
  // be recorded here for WM_GETTEXT to return the new formats.
  state.changed = true;
  InvalidateRect(window, nullptr, true);
  // The parent hears of the change as of any other.
  const Hwnd parent = GetParent(window);
  if (parent) {
    SendMessage(parent, WM_COMMAND, MakeWParam(static_cast<unsigned>(GetDlgCtrlID(window)), EN_CHANGE),
                static_cast<LParam>(window.ToParam()));
  }
}

LayoutOptions Options(Hwnd window, DeviceContext* dc) {
  LayoutOptions options;
  options.dpiX = dc != nullptr ? dc->DpiX() : 96;
  options.dpiY = dc != nullptr ? dc->DpiY() : 96;
  const RichEditState* state = StateOf(window);
  // Without word wrap the width is 0. With it the width is at least 1, so a very narrow window is
  // not mistaken for one that doesn't wrap; a client area of 100 gives 98.
  options.width = state != nullptr && !state->wordWrap ? 0 : std::max(1, GetClientRect(window).Width() - 2 * kMargin);
  return options;
}

// The point of a position in the layout (the left of its character), from the layout's top left.
Point PointOf(const DocumentLayout& layout, const std::u16string& text, int position) {
  // The paragraph and the offset in it.
  int paragraph = 0;
  int start = 0;
  // Each LF before the position begins a new paragraph. In "ab\r\ncd" position 5 lies in paragraph
  // 1, which starts at 4, so its offset is 1.
  for (int i = 0; i < position && i < static_cast<int>(text.size()); ++i) {
    if (text[static_cast<std::size_t>(i)] == u'\n') {
      ++paragraph;
      start = i + 1;
    }
  }
  const int offset = position - start;
  const LaidLine* found = nullptr;
  for (const LaidLine& line : layout.lines) {
    if (line.paragraph != paragraph) continue;
    // A wrapped paragraph has several lines; the last one whose first piece starts at or before
    // the offset is taken. A position at a wrap therefore belongs to the lower line.
    if (found == nullptr || (!line.pieces.empty() && line.pieces.front().offset <= offset)) found = &line;
  }
  if (found == nullptr) return {0, 0};
  const int top = static_cast<int>(std::lround(found->top));
  double x = found->pieces.empty() ? 0 : found->pieces.front().x;
  for (const PlacedPiece& piece : found->pieces) {
    if (offset < piece.offset) break;
    if (offset < piece.offset + piece.length && piece.font != nullptr && !piece.text.empty()) {
      const auto inside = static_cast<std::size_t>(offset - piece.offset);
      // Inside a piece the distance is measured with the piece's own font over the characters
      // before the offset.
      x = piece.x + piece.font->Advance(std::u16string_view(piece.text).substr(0, inside));
      return {static_cast<int>(std::lround(x)), top};
    }
    // Past this piece, its right edge is the answer unless a later piece takes over, which puts
    // the end of a line behind its last character.
    x = piece.x + piece.width;
  }
  return {static_cast<int>(std::lround(x)), top};
}

// The position nearest to a point of the layout.
int PositionAt(const DocumentLayout& layout, const std::u16string& text, Point point) {
  if (layout.lines.empty()) return 0;
  const LaidLine* line = &layout.lines.front();
  for (const LaidLine& candidate : layout.lines) {
    // The last line that starts at or above the point is taken: a point above the text stays with
    // the first line, one below it goes to the last.
    if (candidate.top <= point.y) line = &candidate;
  }
  // The first character of the paragraph in the text.
  int start = 0;
  for (int p = 0; p < line->paragraph; ++p) {
    const std::size_t next = text.find(u'\n', static_cast<std::size_t>(start));
    if (next == std::u16string::npos) break;
    start = static_cast<int>(next) + 1;
  }
  int paragraphEnd = start;
  while (paragraphEnd < static_cast<int>(text.size()) && !LineEnd(text[static_cast<std::size_t>(paragraphEnd)])) {
    ++paragraphEnd;
  }
  int best = line->pieces.empty() ? 0 : line->pieces.front().offset;
  for (const PlacedPiece& piece : line->pieces) {
    if (point.x < piece.x) break;
    best = piece.offset + piece.length;
    if (point.x < piece.x + piece.width && piece.font != nullptr && !piece.text.empty()) {
      for (int i = 0; i <= piece.length && i <= static_cast<int>(piece.text.size()); ++i) {
        const double at = piece.x + piece.font->Advance(std::u16string_view(piece.text).substr(0, i));
        best = piece.offset + i;
        // Stops at the first character boundary at or to the right of the point.
        if (at >= point.x) break;
      }
      break;
    }
  }
  // Held to the paragraph's end, so the caret doesn't land between CR and LF or in the next
  // paragraph.
  return std::min(start + best, paragraphEnd);
}

void Paint(RichEditState& state, Hwnd window) {
  PaintStruct paint;
  DeviceContext* dc = BeginPaint(window, paint);
  if (dc == nullptr) {
    EndPaint(window, paint);
    return;
  }
  const int saved = dc->Save();
  const LParam style = GetWindowLongPtr(window, GWL_STYLE);
  Colour text = GetSysColor(COLOR_WINDOWTEXT);
  Colour background = GetSysColor((style & ES_READONLY) ? COLOR_BTNFACE : COLOR_WINDOW);
  dc->SetTextColour(text);
  dc->SetBackgroundColour(background);
  const Hwnd parent = GetParent(window);
  // The parent may set colours on the device context, as it may for a plain edit; they are read
  // back only when it answers with something other than 0.
  if (parent && SendMessage(parent, (style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                            reinterpret_cast<WParam>(dc), static_cast<LParam>(window.ToParam())) != 0) {
    text = ResolveColour(dc->TextColour());
    background = ResolveColour(dc->BackgroundColour());
  }
  // The parent's handler may have destroyed the window, and the state with it, so this check comes
  // before state is used again.
  if (!IsWindow(window)) {
    dc->Restore(saved);
    EndPaint(window, paint);
    return;
  }
  // A background set as a property overrides both the system colour and the parent's.
  if (state.backColour != kNoEditorColour) background = static_cast<Colour>(state.backColour) & 0xFFFFFF;
  const Rect client = GetClientRect(window);
  dc->FillSolidRect(client, background);
  // The layout is made anew for each paint from the current text and formats; nothing has to be
  // kept in step between paints.
  const DocumentLayout layout = LayOut(Document(state), Options(window, dc));
  const Point origin{client.left + kMargin, client.top + kMargin};
  // The selection behind the text, line by line.
  const auto [from, to] = Selection(state, window);
  if (state.focused && from < to) {
    const Point a = PointOf(layout, state.text, from), b = PointOf(layout, state.text, to);
    for (const LaidLine& line : layout.lines) {
      const int top = static_cast<int>(std::lround(line.top));
      // Line tops are rounded as in PointOf; otherwise the comparisons with a.y and b.y could miss
      // the first or last line.
      if (top < a.y || top > b.y) continue;
      // The first line is marked from the selection's start, later ones from the left edge; lines
      // before the last are marked to the end of their text.
      const int left = top == a.y ? a.x : 0;
      int right = top == b.y ? b.x
                             : static_cast<int>(std::lround(
                                   line.pieces.empty() ? 0 : line.pieces.back().x + line.pieces.back().width));
      // At least two pixels, so that an empty line within the selection shows as selected.
      right = std::max(right, left + 2);
      dc->FillSolidRect(Rect{origin.x + left, origin.y + top, origin.x + right, origin.y + top + line.height},
                        GetSysColor(COLOR_HIGHLIGHT));
    }
  }
  // Drawn after the highlight, which would cover the text otherwise.
  Draw(*dc, layout, origin, text);
  if (state.focused) {
    const auto [anchor, caret] = Selection(state, window);
    (void)anchor;
    const Point at = PointOf(layout, state.text, caret);
    int height = layout.lines.empty() ? 16 : layout.lines.front().height;
    for (const LaidLine& line : layout.lines) {
      // The caret is as high as the line it stands on, found by the same rounded top; 16 serves
      // when there are no lines.
      if (static_cast<int>(std::lround(line.top)) == at.y) height = line.height;
    }
    dc->FillSolidRect(Rect{origin.x + at.x, origin.y + at.y, origin.x + at.x + 1, origin.y + at.y + height}, text);
  }
  dc->Restore(saved);
  EndPaint(window, paint);
}

bool Ctrl() {
  // The high bit says that the key is down; the low bit is the toggle state and must not count.
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

LResult SetProperty(RichEditState& state, Hwnd window, WParam property, LParam value) {
  const bool on = value != 0;
  switch (property) {
    case kEditorDisplayOnly:
      CallWindowProc(state.editProc, window, EM_SETREADONLY, on ? 1 : 0, 0);
      break;
    case kEditorWordWrap:
      state.wordWrap = on;
      break;
    case kEditorToolBar:
    case kEditorRulerBar:
    case kEditorTabBar:
    case kEditorPopupMenu:
      // Works only while the four bar properties are numbered in sequence from kEditorToolBar.
      state.bars[property - kEditorToolBar] = on;
      break;
    case kEditorBackColour:
      state.backColour = static_cast<std::int32_t>(value);
      break;
    case kEditorTextLimit:
      CallWindowProc(state.editProc, window, EM_LIMITTEXT, value > 0 ? static_cast<WParam>(value) : 0, 0);
      break;
    case kEditorScrollBars:
      state.scrollBars = static_cast<std::int32_t>(value);
      break;
    case kEditorDocumentName: {
      const auto* text = reinterpret_cast<const char16_t*>(value);
      // Copied, so the caller's buffer need not outlive the message; a null pointer clears the
      // name.
      state.documentName = text != nullptr ? std::u16string(text) : std::u16string();
      break;
    }
    default:
      // An unknown property changes nothing and repaints nothing, and 0 tells the caller so.
      return 0;
  }
  InvalidateRect(window, nullptr, true);
  return 1;
}

LResult GetProperty(RichEditState& state, Hwnd window, WParam property) {
  switch (property) {
    case kEditorDisplayOnly:
      return (GetWindowLongPtr(window, GWL_STYLE) & ES_READONLY) != 0 ? 1 : 0;
    case kEditorWordWrap:
      return state.wordWrap ? 1 : 0;
    case kEditorToolBar:
    case kEditorRulerBar:
    case kEditorTabBar:
    case kEditorPopupMenu:
      return state.bars[property - kEditorToolBar] ? 1 : 0;
    case kEditorBackColour:
      return state.backColour;
    case kEditorTextLimit: {
      const LResult limit = CallWindowProc(state.editProc, window, EM_GETLIMITTEXT, 0, 0);
      // The edit's maximum is reported as 0, the value that SetProperty passes on for no limit of
      // one's own.
      return limit >= kEditLimitMaximum ? 0 : limit;
    }
    case kEditorScrollBars:
      return state.scrollBars;
    case kEditorDocumentName:
      // The pointer leads into the state: it holds until the name is set again or the window is
      // destroyed.
      return reinterpret_cast<LResult>(state.documentName.c_str());
    default:
      return 0;
  }
}

LResult RichEditProc(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  RichEditState* state = StateOf(window);
  // WM_CREATE makes up for a window that got this procedure without a state from WM_NCCREATE; the
  // inner check prevents a second state.
  if (message == WM_NCCREATE || (message == WM_CREATE && state == nullptr)) {
    if (state == nullptr) {
      state = new RichEditState;
      state->editProc = GetClassInfo(kEditClassName)->proc;
      SetProp(window, kStateProperty, reinterpret_cast<std::intptr_t>(state));
      // Paragraphs need a multi-line edit.
      SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) | ES_MULTILINE);
    }
  }
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CreateStruct*>(lParam);
      const std::u16string value(create != nullptr ? create->name : std::u16string_view());
      CreateStruct empty = create != nullptr ? *create : CreateStruct{};
      // The edit is created without text, as the name may be RTF, which it would show as plain
      // characters. Load puts the readable text in once the edit has been set up.
      empty.name = {};
      const LResult result = CallWindowProc(state->editProc, window, message, wParam, reinterpret_cast<LParam>(&empty));
      Load(*state, window, value);
      return result;
    }
    case WM_NCDESTROY: {
      // The procedure is copied out before the state is deleted, since it is still needed for the
      // last call. With the property gone, a message arriving later goes to DefWindowProc.
      const WindowProc proc = state->editProc;
      delete reinterpret_cast<RichEditState*>(RemoveProp(window, kStateProperty));
      return CallWindowProc(proc, window, message, wParam, lParam);
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      Load(*state, window, text != nullptr ? std::u16string_view(text) : std::u16string_view());
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
      // Catches up with the edit first, so that both length and text answer for what it holds now.
      FollowText(*state, window);
      const std::u16string value = state->changed ? WriteRtf(Document(*state)) : state->stored;
      if (message == WM_GETTEXTLENGTH) return static_cast<LResult>(value.size());
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // One place is kept for the null: with wParam 5 at most four characters are copied, and 4 is
      // returned.
      const std::size_t count = std::min<std::size_t>(value.size(), wParam - 1);
      std::memcpy(buffer, value.data(), count * sizeof(char16_t));
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case kSetEditorProperty:
      return SetProperty(*state, window, wParam, lParam);
    case kGetEditorProperty:
      return GetProperty(*state, window, wParam);
    case kGetPlainTextLength:
      return CallWindowProc(state->editProc, window, WM_GETTEXTLENGTH, 0, 0);
    case kGetPlainText:
      return CallWindowProc(state->editProc, window, WM_GETTEXT, wParam, lParam);
    case WM_PAINT:
      Paint(*state, window);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing beforehand would only flicker.
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, true);
      break;
    case WM_KEYDOWN:
      if (Ctrl() && (wParam == 'B' || wParam == 'I' || wParam == 'U')) {
        if (!(GetWindowLongPtr(window, GWL_STYLE) & ES_READONLY)) {
          Toggle(*state, window,
                 wParam == 'B'   ? &CharFormat::bold
                 : wParam == 'I' ? &CharFormat::italic
                                 : &CharFormat::underline);
        }
        // The key is swallowed even when the edit is read-only, so the edit doesn't act on it.
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of Ctrl+B, Ctrl+I and Ctrl+U are no text.
      if (Ctrl() && (wParam == 0x02 || wParam == 0x09 || wParam == 0x15)) return 0;
      break;
    case WM_LBUTTONDOWN: {
      // The edit handles the click first, by its own plain-text layout; the position set below has
      // to come afterwards to prevail.
      const LResult result = CallWindowProc(state->editProc, window, message, wParam, lParam);
      if (!IsWindow(window) || StateOf(window) != state) return result;
      // The caret goes where the formatted text stands under the pointer.
      const Point point = PointFromLParam(lParam);
      const DocumentLayout layout = LayOut(Document(*state), Options(window, nullptr));
      const int at = PositionAt(layout, state->text, Point{point.x - kMargin, point.y - kMargin});
      // Equal ends leave no selection, just the caret.
      CallWindowProc(state->editProc, window, EM_SETSEL, static_cast<WParam>(at), at);
      InvalidateRect(window, nullptr, true);
      return result;
    }
    default:
      break;
  }
  const LResult result = CallWindowProc(state->editProc, window, message, wParam, lParam);
  // The edit may have been destroyed by its parent during a notification.
  if (!IsWindow(window) || StateOf(window) != state) return result;
  switch (message) {
    // Messages that leave the text alone, some of them very frequent, are spared the comparison of
    // the whole text and the repaint.
    case WM_TIMER:
    case WM_MOUSEMOVE:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_GETDLGCODE:
    case WM_GETFONT:
      break;
    case WM_CHAR:
      // The pending format is kept until a character really changes the text. After that it is
      // dropped, as the next character takes the format of the one just typed.
      if (state->pending && state->text != EditText(*state, window)) {
        FollowText(*state, window);
        state->pending.reset();
      }
      [[fallthrough]];
    default:
      // Comparing after every remaining message catches typing, pasting, undo and replacement
      // alike, without knowing which messages of the edit change text.
      FollowText(*state, window);
      // The edit draws plain text: what it marked for drawing is drawn formatted.
      InvalidateRect(window, nullptr, false);
      break;
  }
  return result;
}

}  // namespace

std::u16string EditorPlainText(Hwnd editor) {
  // A window without this state, such as a plain edit, simply gives its window text.
  if (StateOf(editor) == nullptr) return GetWindowText(editor);
  const LResult length = SendMessage(editor, kGetPlainTextLength);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  // Uses the editor's own message, as WM_GETTEXT would return the stored value or RTF.
  const LResult copied = SendMessage(editor, kGetPlainText, text.size(), reinterpret_cast<LParam>(text.data()));
  text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return text;
}

LResult RichEditWindowProc(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  return RichEditProc(window, message, wParam, lParam);
}

bool RegisterRichEditClass() {
  return RegisterRtcClass();
}

}  // namespace rp::platform::richtext
