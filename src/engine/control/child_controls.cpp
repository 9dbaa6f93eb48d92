/*
 * Implements two child window classes of the control, a static text field and a pop-up list, and
 * registers them. Each window owns a state object kept in its window word 0: Dispatch creates it
 * on WM_CREATE, hands later messages with it to ListProc or StaticProc, and deletes it on
 * WM_DESTROY. A static is tied to its list by kStaticSetList; a click on it then opens or closes
 * the list, and typed characters search it. Choices from either window reach the owner as a
 * WM_COMMAND through NotifyControl. The instance pointer is not owned, so its liveness is tested
 * before the services behind it are used.
 */
#include "engine/control/child_controls.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/control/drop_down_service.h"
#include "engine/control/edit_service.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "platform/controls/control_font.h"
#include "platform/draw/device_context.h"
#include "platform/draw/system_colour.h"
#include "platform/text/font.h"
#include "platform/window/input.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_system.h"
#include "runtime/text/case_mapping.h"

namespace rp {
namespace {

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::WParam;

constexpr std::uintptr_t kAutoScrollTimer = 2;
constexpr unsigned kAutoScrollMilliseconds = 100;
constexpr std::uint32_t kTypeAheadPause = 1000;  // ms after which typing starts a new search
// The twentieth character without a pause starts the typed text again with itself alone.
constexpr std::size_t kTypedMax = 19;
constexpr unsigned kNotifySelected = 1, kNotifyChildSelected = 0x801;
constexpr int kQuerySortId = 7;

// The prefix must already be folded; only the item's first characters are folded here, as many as
// the prefix has. An empty prefix matches nothing, so an empty search never lands on the first
// row.
bool StartsWithFolded(std::u16string_view item, const std::u16string& foldedPrefix) {
  return !foldedPrefix.empty() && item.size() >= foldedPrefix.size() &&
         runtime::shFoldText(item.substr(0, foldedPrefix.size())) == foldedPrefix;
}

// The id a list's notification carries: the query-sort static's, or its editor record's index + 10.
int NotifyId(Hwnd list, RPInstance* instance) {
  // Both query flags must be set and the first row on screen must be 0 or less; otherwise the
  // list's own property gives the id.
  if (instance != nullptr && instance->state.Has(State::QueryMode) && instance->state2.Has(State2::QuerySort) &&
      instance->table && instance->table->firstRowOnScreen <= 0) {
    return kQuerySortId;
  }
  return static_cast<int>(platform::GetProp(list, EngineState().propertyAtom)) + 10;
}

// The id goes in the low word and the code in the high word: a property value of 3 with code 1 is
// sent as 0x0001000D. The send is synchronous and the owner may do anything in it, so callers
// notify as their last step.
void NotifyControl(Hwnd control, Hwnd list, unsigned code, RPInstance* instance) {
  if (!platform::IsWindow(control)) return;
  platform::SendMessage(control, platform::WM_COMMAND,
                        platform::MakeWParam(static_cast<unsigned>(NotifyId(list, instance)), code),
                        static_cast<LParam>(list.ToParam()));
}

// The creation parameter counts only when it is the address of a live instance; for anything else
// the window works without one.
RPInstance* InstanceOf(LParam createParam) {
  auto* instance = reinterpret_cast<RPInstance*>(createParam);
  return instance != nullptr && IsLiveInstance(instance) ? instance : nullptr;
}

// ---- the list ----

struct ListBox {
  Hwnd window;
  Hwnd owner;  // the control window that hears of selections
  RPInstance* instance = nullptr;
  std::shared_ptr<const platform::Font> font = platform::DefaultControlFont();
  // An item added with a null text is kept as an empty optional: it takes up a row and reads as
  // empty text.
  std::vector<std::optional<std::u16string>> items;
  // An index into items; negative means no selection.
  int selection = -1;
  int top = 0;
  int itemHeight = 0;
  // The number of whole rows that fit, not counting one cut off at the bottom.
  int visible = 0;
  int clientWidth = 0, clientHeight = 0;
  // With keepVisible the list stays open after a choice instead of hiding itself.
  bool scrollBar = false, sorted = false, keepVisible = false, rightToLeft = false;
  bool captured = false;
  bool tracking = false;  // a move is being tracked: timer ticks wait

  int Count() const { return static_cast<int>(items.size()); }
  bool AllVisible() const { return visible >= Count(); }
  // The highest top that still fills the window: 10 items with 4 visible give 6.
  int MaxTop() const { return AllVisible() ? 0 : Count() - visible; }
  std::u16string_view Text(int i) const {
    return i >= 0 && i < Count() && items[static_cast<std::size_t>(i)]
               ? std::u16string_view(*items[static_cast<std::size_t>(i)])
               : std::u16string_view();
  }
  // Counted from the top row, so rows above it get negative coordinates.
  platform::Rect RowRect(int i) const { return {0, (i - top) * itemHeight, clientWidth, (i - top + 1) * itemHeight}; }
  bool RowVisible(int i) const { return i >= top && i < top + visible; }

  // Needed after each change of item count, item height or window size. A client height of 100
  // with rows of 18 shows 5 whole rows; top is then pulled back into range, and a row height of 0
  // shows none.
  void Recompute() {
    visible = itemHeight > 0 ? clientHeight / itemHeight : 0;
    top = std::clamp(top, 0, MaxTop());
    if (scrollBar) platform::SetScrollRange(window, platform::SB_VERT, 0, MaxTop(), true);
  }
  void RedrawRow(int i) {
    if (i >= 0 && RowVisible(i)) {
      const platform::Rect r = RowRect(i);
      platform::InvalidateRect(window, &r, true);
    }
  }
  // Takes any value and clamps it, so callers can pass top - 1 or a page past the end. Nothing is
  // repainted when the clamped value equals the present top.
  void ScrollTo(int newTop) {
    if (AllVisible() || visible == 0) return;
    newTop = std::clamp(newTop, 0, MaxTop());
    if (newTop == top) return;
    top = newTop;
    if (scrollBar) platform::SetScrollPos(window, platform::SB_VERT, top, true);
    platform::InvalidateRect(window, nullptr, true);
  }
  // Scrolls no further than needed: with 5 rows visible and top 0, row 12 sets top to 8 and
  // becomes the last row shown.
  void MakeVisible(int i) {
    if (i < top)
      ScrollTo(i);
    else if (i >= top + visible)
      ScrollTo(i - visible + 1);
  }
  // A negative index removes the selection and scrolls to the top, but when it equals the present
  // one the first test returns without scrolling. An index past the end answers -1 and changes
  // nothing.
  LResult Select(int i) {
    if (i == selection) return 0;
    if (i >= Count()) return -1;
    // Called while selection still names the old row, so that this row loses its highlight.
    RedrawRow(selection);
    selection = i;
    if (i < 0) {
      ScrollTo(0);
      return 0;
    }
    if (RowVisible(i))
      RedrawRow(i);
    else
      MakeVisible(i);
    return 0;
  }
  // Searches from the given row to the end and, when wrapping is asked for, then the rows before
  // it. Started at selection + 1 = 5, it tests 5 to the end and then 0 to 4, so the selected row
  // comes last and a repeated letter steps through its matches.
  int FindPrefix(int from, std::u16string_view text, bool wrapOneChar) const {
    const std::u16string folded = runtime::shFoldText(text);
    for (int i = std::max(from, 0); i < Count(); ++i) {
      if (StartsWithFolded(Text(i), folded)) return i;
    }
    if (wrapOneChar) {
      for (int i = 0; i < std::min(from, Count()); ++i) {
        if (StartsWithFolded(Text(i), folded)) return i;
      }
    }
    return -1;
  }
  // Selects the row at a client y while the button is held. Above or below the list it also
  // scrolls, so repeated calls from the timer keep the list moving while the pointer rests
  // outside.
  void Track(int y) {
    if (visible == 0 || Count() == 0) return;
    if (y < 0) {
      if (top > 0) Select(top - 1);
      ScrollTo(top - 1);
      return;
    }
    const int row = y / std::max(itemHeight, 1);
    if (row >= visible) {
      Select(std::min(top + visible - 1, Count() - 1));
      ScrollTo(top + 1);
      return;
    }
    // Blank space below the last item leaves the selection as it is.
    if (top + row < Count()) Select(top + row);
  }
  void Paint() {
    platform::PaintStruct paint;
    platform::DeviceContext* dc = platform::BeginPaint(window, paint);
    if (dc != nullptr) {
      dc->SelectFont(font);
      dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
      // One row beyond the whole ones is drawn too, for the part that shows at the bottom edge.
      for (int i = top; i < std::min(Count(), top + visible + 1); ++i) {
        platform::Rect r = RowRect(i);
        // Rows outside the area to be painted are skipped.
        if (r.Intersect(paint.paint).IsEmpty()) continue;
        const bool selected = i == selection;
        dc->FillSolidRect(r, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
        dc->SetTextColour(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
        unsigned flags = platform::draw_text::kSingleLine | platform::draw_text::kVCenter |
                         platform::draw_text::kNoClip | platform::draw_text::kNoPrefix;
        if (rightToLeft) flags |= platform::draw_text::kRight | platform::draw_text::kRtlReading;
        dc->DrawText(Text(i), r, flags);
      }
    }
    // Reached without a device context too, since each BeginPaint needs its EndPaint.
    platform::EndPaint(window, paint);
  }
};

LResult ListProc(ListBox& list, unsigned message, WParam wParam, LParam lParam) {
  const Hwnd window = list.window;
  switch (message) {
    case platform::WM_SIZE:
      list.clientWidth = platform::LoWord(static_cast<std::uintptr_t>(lParam));
      list.clientHeight = platform::HiWord(static_cast<std::uintptr_t>(lParam));
      list.Recompute();
      return 0;
    case platform::WM_ACTIVATE:
      return 0;
    case platform::WM_MOUSEACTIVATE:
      // A click picks a row without activating the list.
      return platform::MA_NOACTIVATE;
    case platform::WM_PAINT:
      list.Paint();
      return 0;
    case platform::WM_ERASEBKGND:
      // Answers that the background is done, so rows are not erased before Paint fills them.
      return 1;
    case platform::WM_SETFONT: {
      list.font = wParam != 0 ? platform::FontOfSetFont(wParam) : platform::DefaultControlFont();
      const platform::TextMetrics& m = list.font->Metrics();
      // Must be the same sum as in Attach: a font of height 16 without external leading gives rows
      // of 17.
      const int height = m.height + m.externalLeading + 1;
      if (height != list.itemHeight) {
        list.itemHeight = height;
        list.Recompute();
      }
      if (lParam != 0) platform::InvalidateRect(window, nullptr, true);
      return 0;
    }
    case platform::WM_TIMER:
      // Mouse moves stop coming while the pointer rests, so the timer repeats the tracking from
      // the present cursor position.
      if (wParam == kAutoScrollTimer && !list.tracking) {
        const platform::Point p = platform::ScreenToClient(window, platform::GetCursorPos());
        list.Track(p.y);
      }
      return 0;
    case platform::WM_VSCROLL: {
      const unsigned code = platform::LoWord(wParam);
      const int position = static_cast<std::int16_t>(platform::HiWord(wParam));
      // Indexed by the scroll code, in the order of the SB_ values: line up, line down, page up,
      // page down, thumb position, thumb track, top, bottom. With top 7 and 5 visible rows a page
      // down aims at 12. Codes past the table, such as the end of scrolling, do nothing, and
      // ScrollTo clamps the rest.
      const int targets[] = {
          list.top - 1, list.top + 1, list.top - list.visible, list.top + list.visible, position, position, 0,
          list.MaxTop()};
      if (code < std::size(targets)) list.ScrollTo(targets[code]);
      return 0;
    }
    case platform::WM_MOUSEWHEEL: {
      // One notch per message: the wheel's lines, or a page when they are more than the list shows.
      const bool up = static_cast<std::int16_t>(platform::HiWord(wParam)) > 0;
      const int lines = platform::kWheelScrollLines;
      if (lines < 0 || lines > list.visible) {
        platform::SendMessage(window, platform::WM_VSCROLL, up ? platform::SB_PAGEUP : platform::SB_PAGEDOWN, 0);
      } else {
        // Each send may end the window, and its state with it, so the loop tests the window before
        // going on and reads nothing from list.
        for (int line = 0; line < lines && platform::IsWindow(window); ++line) {
          platform::SendMessage(window, platform::WM_VSCROLL, up ? platform::SB_LINEUP : platform::SB_LINEDOWN, 0);
        }
      }
      return 0;
    }
    case platform::WM_MOUSEMOVE:
      // Moves count only between press and release. The flag keeps a timer tick that arrives
      // during the tracking from tracking a second time.
      if (list.captured && !list.tracking) {
        list.tracking = true;
        list.Track(static_cast<std::int16_t>(platform::HiWord(static_cast<std::uintptr_t>(lParam))));
        list.tracking = false;
      }
      return 0;
    case platform::WM_LBUTTONDOWN:
      // The row under the pointer is selected at the press, before any move.
      list.Track(static_cast<std::int16_t>(platform::HiWord(static_cast<std::uintptr_t>(lParam))));
      platform::SetCapture(window);
      list.captured = true;
      platform::SetTimer(window, kAutoScrollTimer, kAutoScrollMilliseconds);
      return 0;
    case platform::WM_LBUTTONUP:
      platform::KillTimer(window, kAutoScrollTimer);
      // A release without a press in this list only stops the timer. Otherwise the list is hidden
      // first and the owner told last, also when the selected row did not change.
      if (list.captured) {
        list.captured = false;
        platform::ReleaseCapture();
        if (!list.keepVisible) platform::ShowWindow(window, platform::SW_HIDE);
        NotifyControl(list.owner, window, kNotifySelected, list.instance);
      }
      return 0;
    case kListAddItem: {
      // The text is copied, so the caller may free it after the send. The answer is the new item's
      // index; items are appended even in a sorted list, which is put in order by kListSort.
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      list.items.push_back(text != nullptr ? std::optional<std::u16string>(text) : std::nullopt);
      list.Recompute();
      return list.Count() - 1;
    }
    case kListFindExact: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      if (text == nullptr || *text == 0) return -1;
      // Starts with the row in wParam itself, or row 0 when that is negative. The comparison is
      // exact, upper and lower case included, unlike the prefix searches.
      for (int i = std::max<int>(0, static_cast<int>(static_cast<std::intptr_t>(wParam))); i < list.Count(); ++i) {
        if (list.Text(i) == std::u16string_view(text)) return i;
      }
      return -1;
    }
    case kListCount:
      return list.Count();
    case kListSelection:
      return list.selection;
    case kListGetSelectedText: {
      // The buffer must have room for the whole text and a closing zero, as no size is passed.
      // With a null buffer only the length is answered, so a caller can ask for it first; without
      // a selection the answer is -1.
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (list.selection < 0) {
        if (buffer != nullptr) *buffer = 0;
        return -1;
      }
      const std::u16string_view text = list.Text(list.selection);
      if (buffer != nullptr) {
        text.copy(buffer, text.size());
        buffer[text.size()] = 0;
      }
      return static_cast<LResult>(text.size());
    }
    case kListReset:
      list.items.clear();
      list.selection = -1;
      list.top = 0;
      list.Recompute();
      platform::InvalidateRect(window, nullptr, true);
      return 0;
    case kListSelect:
      return list.Select(static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case kListSort:
      // Works only for lists created with kListSorted. Items compare by character code, and those
      // without a text sort as empty ones, to the front.
      if (list.sorted && list.Count() >= 2) {
        std::stable_sort(list.items.begin(), list.items.end(), [](const auto& a, const auto& b) {
          return a.value_or(std::u16string()) < b.value_or(std::u16string());
        });
      }
      return 0;
    case kListNextByChar: {
      const char16_t c[2] = {static_cast<char16_t>(wParam), 0};
      return list.FindPrefix(list.selection + 1, c, true);
    }
    case kListFindPrefix: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      if (text == nullptr) return -1;
      const int found = list.FindPrefix(static_cast<int>(static_cast<std::intptr_t>(wParam)), text, false);
      // The answer is the first row that starts with the text, but a row is selected only when its
      // whole text matches apart from case. Searching "New" in a list with "New York" answers that
      // row and removes the selection.
      list.Select(found >= 0 && runtime::shFoldText(list.Text(found)) == runtime::shFoldText(text) ? found : -1);
      return found;
    }
    case kListShow: {
      const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (index >= list.Count()) return -1;
      if (index < 0) {
        list.Select(-1);
      } else {
        // Scrolls the row into view and leaves the selection alone; only a negative index touches
        // it.
        list.MakeVisible(index);
      }
      return 0;
    }
    case kListTypeAhead: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      if (text == nullptr) return -1;
      const std::u16string_view typed(text);
      // One character wraps past the end; a longer text is searched only below the selection.
      // Nothing is selected here: the caller gets the row and sends kListSelect itself.
      return list.FindPrefix(list.selection + 1, typed, typed.size() == 1);
    }
    default:
      return platform::DefWindowProc(window, message, wParam, lParam);
  }
}

// ---- the static ----

struct StaticField {
  Hwnd window;
  Hwnd owner;
  RPInstance* instance = nullptr;
  std::shared_ptr<const platform::Font> font = platform::DefaultControlFont();
  std::u16string text;
  int width = 0, height = 0;
  Hwnd list;
  // 0 means that list is a window of the list class above; any other value means a drop-down
  // child, which is searched through the drop-down service.
  LParam listKind = 0;
  bool rightToLeft = false;
  std::uint32_t lastKey = 0x7FFFFFFF;
  bool typedAny = false;
  std::u16string typed;

  void Paint() {
    platform::PaintStruct paint;
    platform::DeviceContext* dc = platform::BeginPaint(window, paint);
    if (dc != nullptr) {
      platform::Rect r{0, -1, width + 1, height + 1};
      if (platform::IsWindow(owner)) {
        // The owner sets its colours in the device context during this send; the background is
        // read back from there below.
        platform::SendMessage(owner, platform::WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(dc),
                              static_cast<LParam>(window.ToParam()));
      }
      if (platform::IsWindow(window)) {
        dc->SelectFont(font);
        // The field is highlighted only while it has the focus and its list exists but is hidden.
        const bool highlighted =
            platform::GetFocus() == window && platform::IsWindow(list) && !platform::IsWindowVisible(list);
        const platform::Colour background =
            highlighted ? platform::GetSysColor(platform::COLOR_HIGHLIGHT) : dc->BackgroundColour();
        if (highlighted) dc->SetTextColour(platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT));
        dc->FillSolidRect(r, platform::ResolveColour(background));
        if (highlighted) dc->DrawFocusRect({1, 1, width - 1, height - 1});
        dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
        unsigned flags = platform::draw_text::kNoClip | platform::draw_text::kNoPrefix;
        if (rightToLeft) flags |= platform::draw_text::kRight | platform::draw_text::kRtlReading;
        platform::Rect textRect{1, 0, width, height};
        dc->DrawText(text, textRect, flags);
      }
    }
    platform::EndPaint(window, paint);
  }

  // Type-ahead: the typed text searches the list; a miss starts again from the last character.
  void TypeAhead(char16_t c) {
    const std::uint32_t now = platform::GetMessageTime();
    // The unsigned difference stays right when the message clock wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms. Before the first key lastKey holds no real time, so typedAny decides.
    if (!typedAny || now - lastKey >= kTypeAheadPause) typed.clear();
    typedAny = true;
    lastKey = now;
    if (!platform::IsWindow(list)) return;
    typed.push_back(c);
    if (typed.size() > kTypedMax) typed.assign(1, c);
    if (listKind != 0) {
      // A drop-down child's rows are searched by the drop-down service; a miss starts again from this character.
      if (instance == nullptr || !IsLiveInstance(instance) || !instance->presentation) return;
      RPDropDownService service(*instance->presentation);
      // 0 is a miss. Liveness is asked again after each search, and the typed text is left alone
      // once the instance is gone.
      if (service.DropDownTypeAhead(list, typed) == 0) {
        if (!IsLiveInstance(instance)) return;
        typed.assign(1, c);
        if (service.DropDownTypeAhead(list, typed) == 0) {
          if (IsLiveInstance(instance)) typed.clear();
          return;
        }
      }
      // The control hears of the row found as it hears of a row picked in the child: the cell takes its value.
      if (IsLiveInstance(instance)) NotifyControl(owner, list, kNotifyChildSelected, instance);
      return;
    }
    // If "sm" matches nothing, the search is repeated with "m" alone. The pointer to the typed
    // text is valid because the send returns before the text changes.
    LResult found = platform::SendMessage(list, kListTypeAhead, 0, reinterpret_cast<LParam>(typed.c_str()));
    if (found < 0) {
      typed.assign(1, c);
      found = platform::SendMessage(list, kListTypeAhead, 0, reinterpret_cast<LParam>(typed.c_str()));
    }
    if (found < 0) {
      // Both searches missed, so the next key starts with an empty text, however soon it comes.
      typed.clear();
      return;
    }
    // A list does not notify on kListSelect, so the owner is told separately, with the same code
    // as for a mouse choice.
    platform::SendMessage(list, kListSelect, static_cast<WParam>(found));
    NotifyControl(owner, list, kNotifySelected, instance);
  }
};

LResult StaticProc(StaticField& field, unsigned message, WParam wParam, LParam lParam) {
  const Hwnd window = field.window;
  switch (message) {
    case platform::WM_SIZE:
      field.width = platform::LoWord(static_cast<std::uintptr_t>(lParam));
      field.height = platform::HiWord(static_cast<std::uintptr_t>(lParam));
      return 0;
    case platform::WM_SETFOCUS:
    case platform::WM_KILLFOCUS:
      // The highlight and focus rectangle depend on the focus, so both changes repaint at once.
      platform::InvalidateRect(window, nullptr, false);
      platform::UpdateWindow(window);
      return 0;
    case platform::WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      field.text = text != nullptr ? std::u16string(text) : std::u16string();
      platform::InvalidateRect(window, nullptr, true);
      return 0;
    }
    case platform::WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer != nullptr && wParam > 0) {
        // Room is kept for the closing zero: with a size of 5, "Retrieve" is copied as "Retr".
        const std::size_t count = std::min(field.text.size(), static_cast<std::size_t>(wParam) - 1);
        field.text.copy(buffer, count);
        buffer[count] = 0;
      }
      return static_cast<LResult>(wParam);  // the buffer's size, not the characters copied
    }
    case platform::WM_GETTEXTLENGTH:
      return static_cast<LResult>(field.text.size());
    case platform::WM_PAINT:
      field.Paint();
      return 0;
    case platform::WM_SETFONT:
      field.font = wParam != 0 ? platform::FontOfSetFont(wParam) : platform::DefaultControlFont();
      if (lParam != 0) platform::InvalidateRect(window, nullptr, true);
      return 0;
    case platform::WM_GETDLGCODE:
      return 7;
    case platform::WM_CHAR:
      field.TypeAhead(static_cast<char16_t>(wParam));
      return 0;
    case platform::WM_LBUTTONDOWN:
      if (platform::IsWindow(field.list)) {
        // Read before the edit service runs, since that call may itself show or hide the list.
        const bool shown = platform::IsWindowVisible(field.list);
        if (field.instance != nullptr) field.instance->state.Set(State::DropDownOpenedByKey, false);
        // The edit service places the current cell's list under the cell (above when it does not fit).
        RPEditService* service =
            field.instance != nullptr && IsLiveInstance(field.instance) && field.instance->presentation
                ? field.instance->presentation->EditService()
                : nullptr;
        // Only an answer of 1 ends the click here; without a service, or with another answer, the
        // field opens or closes the list itself.
        if (service != nullptr && service->ToggleDropDown() == 1) return 0;
        if (shown) {
          platform::ShowWindow(field.list, platform::SW_HIDE);
        } else {
          // The list is placed in screen coordinates, with its top left corner at the field's
          // bottom left and the field's width. A field 20 high gives a list height of 8 * 21 + 1 =
          // 169.
          const platform::Point below = platform::ClientToScreen(window, {0, field.height});
          platform::SetWindowPos(field.list, {}, below.x, below.y, field.width, 8 * (field.height + 1) + 1,
                                 platform::SWP_SHOWWINDOW);
        }
      }
      return 0;
    case kStaticSetList:
      field.list = platform::Hwnd::FromParam(static_cast<std::uintptr_t>(wParam));
      field.listKind = lParam;
      return 0;
    case kStaticShowQuerySort:
      platform::ShowWindow(window, wParam != 0 ? platform::SW_SHOW : platform::SW_HIDE);
      platform::InvalidateRect(window, nullptr, false);
      platform::UpdateWindow(window);
      return 0;
    case kStaticSetRightToLeft:
      field.rightToLeft = lParam != 0;
      return 0;
    default:
      return platform::DefWindowProc(window, message, wParam, lParam);
  }
}

// Builds the state from the creation data and leaves it to the window word, which owns it from
// then on; Dispatch deletes it. The parent at creation becomes the owner that is notified.
template <class State>
void Attach(Hwnd window, LParam lParam) {
  const auto* create = reinterpret_cast<const platform::CreateStruct*>(lParam);
  auto state = std::make_unique<State>();
  state->window = window;
  state->owner = create != nullptr ? create->parent : Hwnd{};
  state->instance = create != nullptr ? InstanceOf(create->createParam) : nullptr;
  if constexpr (std::is_same_v<State, ListBox>) {
    const std::uint32_t style = create != nullptr ? create->style : 0;
    state->scrollBar = (style & platform::WS_VSCROLL) != 0;
    state->sorted = (style & kListSorted) != 0;
    state->keepVisible = (style & kListKeepVisible) != 0;
    state->rightToLeft = (style & kListRightToLeft) != 0;
    const platform::TextMetrics& m = state->font->Metrics();
    // Set from the default font so that the first WM_SIZE can count rows even if no WM_SETFONT
    // ever comes.
    state->itemHeight = m.height + m.externalLeading + 1;
  }
  platform::SetWindowLongPtr(window, 0, reinterpret_cast<std::intptr_t>(state.release()));
}

// The state object in the window's word 0; null before WM_CREATE and after WM_DESTROY.
template <class State>
State* StateOf(Hwnd window) {
  return reinterpret_cast<State*>(platform::GetWindowLongPtr(window, 0));
}

// Shared entry of both window procedures. Messages that arrive before the state exists or after it
// is deleted go to the default procedure, so the handlers can rely on a valid state and see
// neither WM_CREATE nor WM_DESTROY.
template <class State, class Proc>
LResult Dispatch(Proc proc, Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  State* state = StateOf<State>(window);
  if (state == nullptr) {
    if (message == platform::WM_CREATE) {
      Attach<State>(window, lParam);
      return 0;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
  }
  if (message == platform::WM_DESTROY) {
    if constexpr (std::is_same_v<State, ListBox>) {
      // The list may be destroyed in the middle of a drag, with its timer still running.
      platform::KillTimer(window, kAutoScrollTimer);
      platform::RemoveProp(window, EngineState().propertyAtom);
    }
    // The word is cleared before the delete, so a later message finds no state instead of a dead
    // pointer.
    platform::SetWindowLongPtr(window, 0, 0);
    delete state;
    return 0;
  }
  return proc(*state, message, wParam, lParam);
}

}  // namespace

LResult rpWinProcStatic(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  return Dispatch<StaticField>(&StaticProc, window, message, wParam, lParam);
}

LResult rpWinProcListbox(Hwnd window, unsigned message, WParam wParam, LParam lParam) {
  return Dispatch<ListBox>(&ListProc, window, message, wParam, lParam);
}

void rpRegisterChildControlClasses() {
  // Both as the control's class; the pop-up list also saves what it covers.
  constexpr std::uint32_t kStyle =
      platform::CS_GLOBALCLASS | platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
  for (const auto& [name, proc, style] :
       {std::tuple{kStaticClass, &rpWinProcStatic, kStyle},
        std::tuple{kListBoxClass, &rpWinProcListbox, kStyle | platform::CS_SAVEBITS}}) {
    // A class that is already registered is skipped, so this can be called more than once.
    if (platform::GetClassInfo(name)) continue;
    platform::WindowClass windowClass;
    windowClass.name = name;
    windowClass.proc = proc;
    windowClass.style = style;
    windowClass.background = platform::kSystemColourFlag | 5;  // the window colour
    windowClass.cursor = platform::SystemCursor::Arrow;
    platform::RegisterClass(windowClass);
  }
}

}  // namespace rp
