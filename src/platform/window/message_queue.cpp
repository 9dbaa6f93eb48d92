/*
 * Chooses the next message for the user-interface thread from several sources held in the shared
 * window state: posted messages, input, the quit code, windows to paint and timers. PeekMessage
 * and GetMessage both go through TakeMessage, which fixes the order of those sources; GetMessage
 * adds the waiting. A taken message then goes through TranslateMessage, which may post a
 * character, and DispatchMessage, which runs a timer callback or sends to the window. Posting,
 * peeking and setting timers work on the owner thread and fail elsewhere.
 */
#include "platform/window/message_queue.h"

#include <algorithm>
#include <limits>

#include "platform/display/display.h"
#include "platform/window/clock.h"
#include "platform/window/owner_thread.h"
#include "platform/window/window_state.h"

namespace rp::platform {

using detail::Find;
using detail::GetState;
using detail::State;

namespace {

// How often a peek lets the display look for events of the screen, in milliseconds.
constexpr std::uint32_t kDisplayPumpInterval = 5;

// The window test admits the filter window and its descendants; the number test is inclusive at
// both ends, with 0, 0 standing for every number.
bool Matches(const Msg& msg, Hwnd filter, unsigned first, unsigned last) {
  if (!filter.IsNull() && msg.hwnd != filter && !IsChild(filter, msg.hwnd)) {
    return false;
  }
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

bool InRange(unsigned message, unsigned first, unsigned last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Feeds GetMessageTime and GetMessagePos. Called on removal, so a mere look with PM_NOREMOVE
// leaves them alone.
void Took(const Msg& msg) {
  State& s = GetState();
  s.messageTime = msg.time;
  s.messagePos = msg.pt;
}

bool TakeFrom(std::deque<detail::QueuedMessage>& queue, Msg& out, Hwnd filter, unsigned first, unsigned last,
              bool remove) {
  // Oldest first; messages that do not match keep their place for a later peek with another
  // filter.
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(it->msg, filter, first, last)) {
      continue;
    }
    out = it->msg;
    if (remove) {
      State& s = GetState();
      const bool key = out.message == WM_KEYDOWN || out.message == WM_SYSKEYDOWN;
      if (key) {
        // Remembers whether TranslateMessage must make no character for this key. Each key-down
        // taken overwrites the record, so it describes the latest one. It has to be read before
        // the erase below, which invalidates the iterator.
        s.keyWithoutCharacters = {out.hwnd, out.wParam, out.time, !it->translateText};
      }
      queue.erase(it);
      Took(out);
    }
    return true;
  }
  return false;
}

// The first window, parents before children, that is drawable and needs painting; a window whose frame alone
// needs painting gets WM_NCPAINT here and the search goes on.
Hwnd FindWindowToPaint(const std::vector<Hwnd>& windows, Hwnd filter) {
  // Walks a copy, because a WM_NCPAINT handler may create or destroy windows and so change the
  // list; each handle is looked up anew for the same reason.
  for (Hwnd hwnd : std::vector<Hwnd>(windows)) {
    detail::Window* w = Find(hwnd);
    // Skipping here also skips the children, so nothing below a hidden window or one with redraw
    // off gets painted.
    if (!w || !w->Visible() || !w->redraw) {
      continue;
    }
    const bool wanted = filter.IsNull() || filter == hwnd || IsChild(filter, hwnd);
    if (wanted && w->update.IsEmpty() && w->frameDirty) {
      detail::SetUpdate(*w, Region(), false);
      SendMessage(hwnd, WM_NCPAINT, 1, 0);
      // The handler may have destroyed the window, which would leave the old pointer dangling.
      if ((w = Find(hwnd)) == nullptr) {
        continue;
      }
    }
    if (wanted && !w->update.IsEmpty()) {
      return hwnd;
    }
    if (Hwnd child = FindWindowToPaint(w->children, filter)) {
      return child;
    }
  }
  return Hwnd();
}

std::optional<std::uint32_t> NextDeadline() {
  State& s = GetState();
  std::optional<std::uint32_t> next;
  const std::uint32_t now = CurrentClock().Now();
  auto consider = [&](std::uint32_t due) {
    // The signed difference orders times correctly when the millisecond clock wraps, as long as
    // they lie less than 2^31 apart: a due time of 5 counts as later than 0xFFFFFFFB, since the
    // difference is 10.
    if (!next || static_cast<std::int32_t>(due - *next) < 0) {
      next = due;
    }
  };
  for (const auto& t : s.timers) {
    consider(t.due);
  }
  if (s.barTracking) {
    if (auto repeat = s.barTracking->tracker.NextRepeat()) {
      consider(*repeat);
    }
  }
  // An overdue time becomes now, so the caller does not wait for it.
  if (next && static_cast<std::int32_t>(*next - now) < 0) {
    next = now;
  }
  return next;
}

// One peek: the next message for the filter, taken or read.
bool TakeMessage(Msg& msg, Hwnd filter, unsigned first, unsigned last, unsigned flags) {
  State& s = GetState();
  const bool remove = (flags & PM_REMOVE) != 0;
  if (Display* display = CurrentDisplay()) {
    const std::uint32_t now = CurrentClock().Now();
    // With no recorded pump the display is asked at once; otherwise at most every 5 ms, which
    // keeps tight peek loops cheap. The unsigned difference survives a clock wrap.
    if (!s.lastDisplayPump || now - *s.lastDisplayPump >= kDisplayPumpInterval) {
      s.lastDisplayPump = now;
      display->PumpEvents();
    }
  }
  if (!s.posted.empty() && TakeFrom(s.posted, msg, filter, first, last, remove)) {
    return true;
  }
  for (;;) {
    if (!s.input.empty() && TakeFrom(s.input, msg, filter, first, last, remove)) {
      return true;
    }
    if (s.raw.empty()) {
      break;
    }
    // Moved out and popped before it is processed, since processing can send messages whose
    // handlers peek again and work on the same queue.
    const detail::RawInput event = std::move(s.raw.front());
    s.raw.pop_front();
    detail::CookInput(event);
    // Processing the event may have posted messages; they keep their precedence over the input it
    // produced.
    if (!s.posted.empty() && TakeFrom(s.posted, msg, filter, first, last, remove)) {
      return true;
    }
  }
  // With a null filter the quit comes through whatever the number range, so a loop that asks for
  // key messages alone still ends. With a window filter the range must include WM_QUIT.
  if (s.quitCode && (filter.IsNull() || InRange(WM_QUIT, first, last))) {
    msg = {Hwnd(), WM_QUIT, static_cast<WParam>(*s.quitCode), 0, CurrentClock().Now(), s.cursor};
    if (remove) {
      s.quitCode.reset();
    }
    return true;
  }
  // The count spares an idle peek the walk through the window tree. Taking WM_PAINT does not empty
  // the update region here, so the window is reported again until something else does.
  if (s.windowsToPaint > 0 && InRange(WM_PAINT, first, last)) {
    if (Hwnd hwnd = FindWindowToPaint(s.topLevels, filter)) {
      msg = {hwnd, WM_PAINT, 0, 0, CurrentClock().Now(), s.cursor};
      if (remove) {
        Took(msg);
      }
      return true;
    }
  }
  if (s.timers.empty() && !s.barTracking) {
    return false;
  }
  const std::uint32_t now = CurrentClock().Now();
  // Runs before the range test, so the bar's repeats go on even when the caller does not ask for
  // WM_TIMER.
  if (s.barTracking) {
    detail::TickOwnBar(now);
  }
  if (!InRange(WM_TIMER, first, last)) {
    return false;
  }
  for (auto& timer : s.timers) {
    if (static_cast<std::int32_t>(now - timer.due) < 0) {
      continue;
    }
    if (!filter.IsNull() && timer.hwnd != filter && !IsChild(filter, timer.hwnd)) {
      continue;
    }
    msg = {timer.hwnd, WM_TIMER, timer.id, 0, now, s.cursor};
    if (remove) {
      // Counted from now, not from the old due time, so missed ticks are dropped: a 10 ms timer
      // due at 100 and taken at 135 is next due at 145.
      timer.due = now + timer.interval;
      Took(msg);
    }
    return true;
  }
  return false;
}

}  // namespace

bool PostMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (!OnOwnerThread() || (!hwnd.IsNull() && !IsWindow(hwnd))) {
    return false;
  }
  State& s = GetState();
  // The final true lets TranslateMessage make a character from a posted key-down.
  s.posted.push_back({{hwnd, message, wParam, lParam, CurrentClock().Now(), s.cursor}, true});
  return true;
}

bool PostThreadMessage(unsigned message, WParam wParam, LParam lParam) {
  return PostMessage(Hwnd(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  if (!OnOwnerThread()) return;
  // A single slot outside the queues: a second call before the quit is taken replaces the exit
  // code.
  GetState().quitCode = exitCode;
}

bool PeekMessage(Msg& msg, Hwnd filter, unsigned first, unsigned last, unsigned flags) {
  if (!OnOwnerThread()) {
    return false;
  }
  if (TakeMessage(msg, filter, first, last, flags)) {
    return true;
  }
  // Nothing waits: what was painted goes to the screen now.
  State& s = GetState();
  if (s.surfacesChanged) {
    if (Display* display = CurrentDisplay()) {
      PresentChangedSurfaces(*display);
    }
  }
  return false;
}

int GetMessage(Msg& msg, Hwnd filter, unsigned first, unsigned last) {
  if (!OnOwnerThread()) {
    return -1;
  }
  State& s = GetState();
  for (;;) {
    if (PeekMessage(msg, filter, first, last, PM_REMOVE)) {
      return msg.message == WM_QUIT ? 0 : 1;
    }
    const auto deadline = NextDeadline();
    if (Display* display = CurrentDisplay()) {
      // Waits for the deadline but at most 100 ms, then peeks again: 30 ms left waits up to 30,
      // 400 left waits up to 100.
      const int wait = deadline ? static_cast<int>(*deadline - CurrentClock().Now()) : 100;
      display->WaitForEvents(std::clamp(wait, 0, 100));
      s.lastDisplayPump.reset();  // look at the display at once
      continue;
    }
    // Input added during the late steps of the peek is handled before any waiting.
    if (!s.raw.empty()) {
      continue;
    }
    if (!deadline) {
      return -1;  // headless, and nothing can come
    }
    CurrentClock().WaitUntil(*deadline);
  }
}

bool TranslateMessage(const Msg& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) {
    return false;
  }
  // Window, key and time must all match, so the record affects just the key-down it was made for.
  const auto& skip = GetState().keyWithoutCharacters;
  if (skip.valid && skip.hwnd == msg.hwnd && skip.key == msg.wParam && skip.time == msg.time) {
    return false;
  }
  const char16_t c = detail::CharacterForKey(static_cast<unsigned>(msg.wParam));
  if (c == 0) {
    return false;
  }
  // Posted messages come before input, so the character arrives ahead of the next key still
  // waiting as input.
  return PostMessage(msg.hwnd, msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, msg.lParam);
}

LResult DispatchMessage(const Msg& msg) {
  if (msg.message == WM_TIMER) {
    for (const auto& timer : GetState().timers) {
      if (timer.hwnd == msg.hwnd && timer.id == msg.wParam && timer.callback) {
        const auto callback = timer.callback;  // the callback may kill its own timer
        callback(msg.hwnd, msg.wParam, msg.time);
        // Returns without going on through the list, which the callback may have changed.
        return 0;
      }
    }
  }
  if (msg.hwnd.IsNull()) {
    return 0;
  }
  return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

int PumpMessages() {
  int count = 0;
  Msg msg;
  while (PeekMessage(msg, Hwnd(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The peek removed the quit, so it is set again; the break is needed, or the loop would take
      // it over and over.
      PostQuitMessage(static_cast<int>(msg.wParam));  // left for the loop that owns the quit
      break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    ++count;
  }
  return count;
}

std::uint32_t GetMessageTime() {
  return GetState().messageTime;
}

Point GetMessagePos() {
  return GetState().messagePos;
}

std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, unsigned milliseconds, TimerProc callback) {
  State& s = GetState();
  if (!OnOwnerThread() || (!hwnd.IsNull() && !IsWindow(hwnd))) {
    return 0;
  }
  if (hwnd.IsNull()) {
    // The caller's id is ignored without a window; the fresh one is what KillTimer needs.
    id = s.nextTimerId++;
  }
  // At least 1 ms, so a timer set with 0 is not due at the moment it is set.
  const std::uint32_t interval = std::max(milliseconds, 1u);
  const std::uint32_t due = CurrentClock().Now() + interval;
  for (auto& timer : s.timers) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.interval = interval;
      timer.due = due;
      timer.callback = std::move(callback);
      return id;
    }
  }
  s.timers.push_back({hwnd, id, interval, due, std::move(callback)});
  return hwnd.IsNull() ? id : (id == 0 ? 1 : id);
}

bool KillTimer(Hwnd hwnd, std::uintptr_t id) {
  // WM_TIMER is made from this list during a peek, so removing the entry is enough to stop further
  // ticks.
  return std::erase_if(GetState().timers, [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

}  // namespace rp::platform
