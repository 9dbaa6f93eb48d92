#pragma once
// The message queue of the user-interface thread. Peeking takes, in this order: posted messages, input (turned into
// messages when the queue reaches it: hit tests, mouse activation and cursor messages are sent then), WM_QUIT,
// WM_PAINT for a window with something to paint (parents before children), and WM_TIMER for a timer that is due.
// Paint and timer messages are made when nothing else waits, and a timer that fell behind yields one WM_TIMER.
// An empty peek costs a few comparisons, so loops may peek as often as they like.

#include <cstdint>
#include <functional>

#include "platform/window/window_types.h"

namespace rp::platform {

// Posts to the window (or, with the null handle, to the thread). Fails for a dead window.
bool PostMessage(Hwnd hwnd, unsigned message, WParam wParam = 0, LParam lParam = 0);
// Posts to the thread (no window): what a loop that took WM_QUIT uses to hand it on to the outer loop.
bool PostThreadMessage(unsigned message, WParam wParam = 0, LParam lParam = 0);
// WM_QUIT with the exit code comes when no posted message and no input waits.
void PostQuitMessage(int exitCode);

// Takes (PM_REMOVE) or reads (PM_NOREMOVE) the next message for `filter` and its descendants (all windows with the
// null handle) whose number lies in first..last (all with 0, 0). Answers false when there is none.
bool PeekMessage(Msg& msg, Hwnd filter, unsigned first, unsigned last, unsigned flags);
// Waits for the next message: answers 1, 0 for WM_QUIT, and -1 when headless and nothing can ever come (no
// display, no input, no timer).
int GetMessage(Msg& msg, Hwnd filter = {}, unsigned first = 0, unsigned last = 0);
// Posts the character messages of a key message: WM_CHAR for WM_KEYDOWN, WM_SYSCHAR for WM_SYSKEYDOWN, from a
// US keyboard layout. Answers whether a character was posted.
bool TranslateMessage(const Msg& msg);
// Hands the message to its window (a WM_TIMER with a callback to the callback). Answers the result.
LResult DispatchMessage(const Msg& msg);
// Dispatches (after translating) every message that is due now; answers how many. For tests and modal waits.
int PumpMessages();

// The time and cursor position of the last message taken from the queue.
std::uint32_t GetMessageTime();
Point GetMessagePos();

using TimerProc = std::function<void(Hwnd hwnd, std::uintptr_t id, std::uint32_t time)>;
// Starts or restarts the timer (window, id); a timer without window gets a fresh id. Answers the id (1 for a
// window's timer 0: non-zero means done), 0 for a dead window.
// With a callback, WM_TIMER runs the callback instead of the window procedure.
std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, unsigned milliseconds, TimerProc callback = {});
bool KillTimer(Hwnd hwnd, std::uintptr_t id);

}  // namespace rp::platform
