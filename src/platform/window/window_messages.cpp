// Messages sent to a window's procedure, and the default handling of those the procedure leaves.
#include "platform/window/window_system.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_state.h"

namespace rp::platform {

using namespace detail;  // NOLINT(google-build-using-namespace): the window system's inside

// Calls the procedure directly and returns its answer; an unknown window gives 0. The paint depth
// is noted first, so that an exception ends only the paints begun during this call, not those of
// an outer one.
LResult SendMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  const Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  const std::shared_ptr<const WindowProc> proc = w->proc;  // lives on if the window goes during the call
  State& s = GetState();
  const std::size_t paintDepth = s.paintDepth;
  try {
    return (*proc)(hwnd, message, wParam, lParam);
  } catch (...) {
    // A paint that the exception left open gives its device context back.
    if (s.paintDepth > paintDepth) {
      EndPaintsAbove(paintDepth);
    }
    throw;
  }
}

LResult CallWindowProc(const WindowProc& proc, Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Several cases pass the message to the parent, or turn it into another message to the same
// window, so that procedures further up get their say before the default applies.
LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  State& s = GetState();
  Window* w = Find(hwnd);
  if (!w) {
    return 0;
  }
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
      if (cs) {
        w->text.assign(cs->name);
      }
      return 1;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      w->text = text ? std::u16string(text) : std::u16string();
      // Only a window that is not a child has a title on the display.
      if (Display* display = CurrentDisplay(); display && !w->IsChild()) {
        display->SetTitle(hwnd, w->text);
      }
      if ((w->style & WS_CAPTION) == WS_CAPTION) {
        InvalidateFrame(hwnd);
      }
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      // A size of zero has no room even for the terminator, and wParam - 1 below would wrap round
      // to a huge count.
      if (!buffer || wParam == 0) {
        return 0;
      }
      // wParam counts characters including the terminator. With wParam = 5 the text "Window" is
      // cut to "Wind", and 4 is returned.
      const std::size_t count = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(buffer, w->text.data(), count * sizeof(char16_t));
      buffer[count] = 0;
      return static_cast<LResult>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:  // BeginPaint and EndPaint: erases and validates
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_PRINTCLIENT:
      return DefaultPaintMessage(hwnd, message, wParam, lParam);
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      if (!w->redraw) {
        ClearUpdateTree(*w);  // nothing is painted meanwhile; drawing on again invalidates what it needs
      }
      return 0;
    case WM_NCHITTEST:
      return HitTest(*w, PointFromLParam(lParam));
    case WM_MOUSEACTIVATE:
      if (w->IsChild()) {
        // The parent is asked first, and a nonzero answer from it settles the matter.
        if (LResult r = SendMessage(w->parent, message, wParam, lParam)) {
          return r;
        }
      }
      return (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_SETCURSOR:
      if (w->IsChild() && SendMessage(w->parent, message, wParam, lParam)) {
        return 1;
      }
      // The low word of lParam holds the hit code; the signed 16-bit cast keeps a negative code
      // negative. wParam names the window under the cursor, which may be a descendant of this one.
      SetCursor(CursorForHit(static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam))),
                             Hwnd::FromParam(wParam)));
      return 1;
    case WM_ACTIVATE:
      // Focus that is already on this window or inside it stays where it is, so activation does
      // not take it from a child control.
      if (LoWord(wParam) != WA_INACTIVE && !s.suppressActivationFocus && !InSubtree(hwnd, s.focus)) {
        SetFocus(hwnd);
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        detail::BeginOwnBarTracking(hwnd, static_cast<int>(wParam), PointFromLParam(lParam));
      }
      return 0;
    case WM_RBUTTONUP: {
      // WM_CONTEXTMENU carries screen coordinates, while a client button message carries client
      // ones. The non-client case below passes lParam on unchanged because it is already in screen
      // coordinates.
      const Point screen = ClientToScreen(hwnd, PointFromLParam(lParam));
      SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), PointToLParam(screen));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), lParam);
      return 0;
    case WM_NCLBUTTONUP:
      if (wParam == HTCLOSE) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS) {
        // The point (-1, -1) marks a menu asked for by keyboard, with no mouse position.
        SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), MakeLParam(-1, -1));
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
        // Alt+F4 in a child is meant for its top-level window. The command is posted, so the close
        // runs after this key message has been handled.
        PostMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        SendMessage(hwnd, WM_CONTEXTMENU, hwnd.ToParam(), MakeLParam(-1, -1));
      }
      return 0;
    case WM_SYSCHAR:
      // Alt+Space climbs from parent to parent until it reaches a window that is not a child.
      if (wParam == u' ' && w->IsChild()) {
        return SendMessage(w->parent, message, wParam, lParam);
      }
      SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LParam>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of its code, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(hwnd, WM_CLOSE);
      }
      return 0;  // no window menus: SC_KEYMENU does nothing
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Climbs until some procedure handles the message itself or the top-level window is reached.
      if (w->IsChild()) {
        return SendMessage(w->parent, message, wParam, lParam);
      }
      return 0;
    case WM_CANCELMODE:
      if (s.capture == hwnd) {
        ReleaseCapture();
      }
      return 0;
    case WM_QUERYENDSESSION:
      return 1;
    default:
      return 0;
  }
}

// Returns the procedure it replaces, so that the new one can pass messages on through
// CallWindowProc. An empty procedure is refused, as SendMessage calls the stored one without a
// check.
WindowProc SetWindowProc(Hwnd hwnd, WindowProc proc) {
  Window* w = Find(hwnd);
  if (!w || !proc) {
    return {};
  }
  WindowProc previous = *w->proc;
  // Puts a new object in place and leaves the old one untouched, because a SendMessage in progress
  // may still be running it.
  w->proc = std::make_shared<const WindowProc>(std::move(proc));
  return previous;
}

WindowProc GetWindowProc(Hwnd hwnd) {
  const Window* w = Find(hwnd);
  return w ? *w->proc : WindowProc();
}

}  // namespace rp::platform
