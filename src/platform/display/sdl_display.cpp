#include "platform/display/sdl_display.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "runtime/files/text_encoding.h"

namespace rp::platform {
namespace {

std::string ToUtf8(std::u16string_view text) {
  return runtime::Utf16ToUtf8(text);
}

std::u16string ToUtf16(std::string_view text) {
  return runtime::Utf8ToUtf16(text);
}

unsigned VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return 'A' + static_cast<unsigned>(key - SDLK_a);
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return '0' + static_cast<unsigned>(key - SDLK_0);
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return VK_F1 + static_cast<unsigned>(key - SDLK_F1);
  }
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    return VK_NUMPAD0 + 1 + static_cast<unsigned>(key - SDLK_KP_1);
  }
  static const std::map<SDL_Keycode, unsigned> kKeys = {{SDLK_RETURN, VK_RETURN},
                                                        {SDLK_ESCAPE, VK_ESCAPE},
                                                        {SDLK_BACKSPACE, VK_BACK},
                                                        {SDLK_TAB, VK_TAB},
                                                        {SDLK_SPACE, VK_SPACE},
                                                        {SDLK_LEFT, VK_LEFT},
                                                        {SDLK_RIGHT, VK_RIGHT},
                                                        {SDLK_UP, VK_UP},
                                                        {SDLK_DOWN, VK_DOWN},
                                                        {SDLK_HOME, VK_HOME},
                                                        {SDLK_END, VK_END},
                                                        {SDLK_PAGEUP, VK_PRIOR},
                                                        {SDLK_PAGEDOWN, VK_NEXT},
                                                        {SDLK_INSERT, VK_INSERT},
                                                        {SDLK_DELETE, VK_DELETE},
                                                        {SDLK_LSHIFT, VK_LSHIFT},
                                                        {SDLK_RSHIFT, VK_RSHIFT},
                                                        {SDLK_LCTRL, VK_LCONTROL},
                                                        {SDLK_RCTRL, VK_RCONTROL},
                                                        {SDLK_LALT, VK_LMENU},
                                                        {SDLK_RALT, VK_RMENU},
                                                        {SDLK_CAPSLOCK, VK_CAPITAL},
                                                        {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
                                                        {SDLK_APPLICATION, VK_APPS},
                                                        {SDLK_KP_0, VK_NUMPAD0},
                                                        {SDLK_KP_PERIOD, VK_DECIMAL},
                                                        {SDLK_KP_ENTER, VK_RETURN},
                                                        {SDLK_KP_PLUS, VK_ADD},
                                                        {SDLK_KP_MINUS, VK_SUBTRACT},
                                                        {SDLK_KP_MULTIPLY, VK_MULTIPLY},
                                                        {SDLK_KP_DIVIDE, VK_DIVIDE},
                                                        {SDLK_COMMA, VK_OEM_COMMA},
                                                        {SDLK_PERIOD, VK_OEM_PERIOD},
                                                        {SDLK_MINUS, VK_OEM_MINUS},
                                                        {SDLK_EQUALS, VK_OEM_PLUS},
                                                        {SDLK_SEMICOLON, VK_OEM_1},
                                                        {SDLK_SLASH, VK_OEM_2},
                                                        {SDLK_BACKQUOTE, VK_OEM_3},
                                                        {SDLK_LEFTBRACKET, VK_OEM_4},
                                                        {SDLK_BACKSLASH, VK_OEM_5},
                                                        {SDLK_RIGHTBRACKET, VK_OEM_6},
                                                        {SDLK_QUOTE, VK_OEM_7},
                                                        {SDLK_PAUSE, VK_PAUSE},
                                                        {SDLK_PRINTSCREEN, VK_SNAPSHOT},
                                                        {SDLK_SCROLLLOCK, VK_SCROLL}};
  const auto it = kKeys.find(key);
  return it == kKeys.end() ? 0 : it->second;
}

// True when SDL sends the key's character as text input, so that no character is made from the key itself.
bool MakesText(SDL_Keycode key, Uint16 modifiers) {
  if (modifiers & (KMOD_CTRL | KMOD_ALT)) {
    return false;
  }
  if (key >= 0x20 && key < 0x7F) {
    return true;
  }
  return (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PLUS) || (key >= SDLK_KP_1 && key <= SDLK_KP_PERIOD);
}

SDL_SystemCursor SdlCursorOf(SystemCursor cursor) {
  switch (cursor) {
    case SystemCursor::IBeam:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Wait:
      return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::AppStarting:
      return SDL_SYSTEM_CURSOR_WAITARROW;
    case SystemCursor::Cross:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::SizeNWSE:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeNESW:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::SizeWE:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::SizeNS:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::SizeAll:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::No:
      return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Hand:
      return SDL_SYSTEM_CURSOR_HAND;
    default:
      return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// The connection to the X server is lost (the server ended): Xlib's own handler ends the process through exit(),
// whose handlers then wait on the lost connection for ever. The process ends at once instead, with the reason.
int EndOnLostConnection(void* /*display*/) {
  static constexpr char kReason[] = "the connection to the X display was lost\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kReason, sizeof kReason - 1);
  ::_exit(1);
}

// Installs that handler in the X library that SDL loaded (it is loaded by name, not linked).
void HandleLostConnection() {
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return;
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(library, "XSetIOErrorHandler"))) set(&EndOnLostConnection);
  ::dlclose(library);
}

class SdlDisplay : public Display {
 public:
  ~SdlDisplay() override {
    for (auto& [hwnd, surface] : surfaces_) {
      SDL_DestroyWindow(surface.window);
    }
    for (auto& [shape, cursor] : cursors_) {
      SDL_FreeCursor(cursor);
    }
    if (imageCursor_ != nullptr) SDL_FreeCursor(imageCursor_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void ShowSurface(Hwnd hwnd, const Rect& screenRect, std::u16string_view title, SurfaceKind kind) override {
    auto it = surfaces_.find(hwnd);
    if (it == surfaces_.end()) {
      Uint32 flags = SDL_WINDOW_SHOWN;
      // A pop-up with a caption of its own (a dialog, a message box) is a window of the desktop without its frame,
      // which the desktop gives the keyboard to; the other pop-ups (lists, tips, menus) stay outside its care.
      const bool dialog = kind == SurfaceKind::Popup && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
      if (dialog) {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
      } else if (kind == SurfaceKind::Popup) {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP;
      }
      SDL_Window* window = SDL_CreateWindow(ToUtf8(title).c_str(), screenRect.left, screenRect.top,
                                            std::max(screenRect.Width(), 1), std::max(screenRect.Height(), 1), flags);
      if (!window) {
        return;
      }
      // A dialog stays above the window that owns it.
      if (const auto owner = dialog ? surfaces_.find(GetWindow(hwnd, GW_OWNER)) : surfaces_.end();
          owner != surfaces_.end()) {
        SDL_SetWindowModalFor(window, owner->second.window);
      }
      // It takes the keyboard as it opens: its owner waits for it.
      if (dialog) {
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
      }
      it = surfaces_.emplace(hwnd, Surface{window, screenRect, dialog}).first;
      byId_[SDL_GetWindowID(window)] = hwnd;
      SDL_StartTextInput();
    } else {
      MoveSurface(hwnd, screenRect);  // it may have moved while hidden
      SDL_ShowWindow(it->second.window);
    }
  }

  void HideSurface(Hwnd hwnd) override {
    if (auto it = surfaces_.find(hwnd); it != surfaces_.end()) {
      keyboardLost_ = keyboardLost_ || HoldsKeyboard(it->second);
      SDL_HideWindow(it->second.window);
    }
  }

  void MoveSurface(Hwnd hwnd, const Rect& screenRect) override {
    auto it = surfaces_.find(hwnd);
    if (it == surfaces_.end() || it->second.rect == screenRect) {
      return;
    }
    it->second.rect = screenRect;
    SDL_SetWindowPosition(it->second.window, screenRect.left, screenRect.top);
    SDL_SetWindowSize(it->second.window, std::max(screenRect.Width(), 1), std::max(screenRect.Height(), 1));
  }

  void DestroySurface(Hwnd hwnd) override {
    auto it = surfaces_.find(hwnd);
    if (it == surfaces_.end()) {
      return;
    }
    keyboardLost_ = keyboardLost_ || HoldsKeyboard(it->second);
    byId_.erase(SDL_GetWindowID(it->second.window));
    SDL_DestroyWindow(it->second.window);
    surfaces_.erase(it);
  }

  void SetTitle(Hwnd hwnd, std::u16string_view title) override {
    if (auto it = surfaces_.find(hwnd); it != surfaces_.end()) {
      SDL_SetWindowTitle(it->second.window, ToUtf8(title).c_str());
    }
  }

  void Present(Hwnd hwnd, Size size, const std::vector<std::uint32_t>& pixels) override {
    auto it = surfaces_.find(hwnd);
    if (it == surfaces_.end() || pixels.size() < static_cast<std::size_t>(size.cx) * size.cy) {
      return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(it->second.window);
    if (!target) {
      return;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), size.cx,
                                                             size.cy, 32, size.cx * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) {
      return;
    }
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(it->second.window);
  }

  bool PumpEvents() override {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      any = Handle(event) || any;
    }
    HandOnKeyboard();
    PresentChangedSurfaces(*this);
    return any;
  }

  void WaitForEvents(int timeoutMs) override { SDL_WaitEventTimeout(nullptr, timeoutMs); }

  void SetCursor(SystemCursor cursor) override {
    SDL_Cursor*& sdl = cursors_[cursor];
    if (!sdl) {
      sdl = SDL_CreateSystemCursor(SdlCursorOf(cursor));
    }
    if (sdl) {
      SDL_SetCursor(sdl);
    }
  }

  void SetCursorImage(const CursorImage& image) override {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.size.cx,
                                           image.size.cy, 32, image.size.cx * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotSpot.x, image.hotSpot.y);
    SDL_FreeSurface(surface);
    if (cursor == nullptr) return;
    SDL_SetCursor(cursor);
    // The cursor shown before stays alive until this one replaces it.
    if (imageCursor_ != nullptr) SDL_FreeCursor(imageCursor_);
    imageCursor_ = cursor;
  }

  std::optional<std::u16string> GetClipboardText() override {
    if (!SDL_HasClipboardText()) {
      return std::nullopt;
    }
    char* text = SDL_GetClipboardText();
    if (!text) {
      return std::nullopt;
    }
    std::u16string result = ToUtf16(text);
    SDL_free(text);
    return result;
  }

  bool SetClipboardText(std::u16string_view text) override { return SDL_SetClipboardText(ToUtf8(text).c_str()) == 0; }

 private:
  struct Surface {
    SDL_Window* window = nullptr;
    Rect rect;
    bool dialog = false;  // a pop-up with a caption: a dialog or a message box
  };

  // A dialog on the screen, which the keyboard belongs to while it is open (they run modal); none when none is.
  Hwnd OpenDialog(Hwnd except) const {
    for (const auto& [hwnd, surface] : surfaces_) {
      if (surface.dialog && hwnd != except && IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        return hwnd;
      }
    }
    return {};
  }

  // True when `owner` owns the window, directly or through the windows that own it.
  static bool OwnedBy(Hwnd hwnd, Hwnd owner) {
    for (Hwnd up = GetWindow(hwnd, GW_OWNER); up; up = GetWindow(up, GW_OWNER)) {
      if (up == owner) return true;
    }
    return false;
  }

  // A dialog or message box has the keyboard while it is shown, and so has a surface the desktop gave it to: a
  // display without a window manager gives it to every window it maps, lists and tips included.
  static bool HoldsKeyboard(const Surface& surface) {
    return surface.dialog || SDL_GetKeyboardFocus() == surface.window;
  }

  // A surface that had the keyboard went away: without a window manager nobody else hands the keyboard on, and
  // typed keys would reach no window. Once the window system has chosen the window that is active after it (the
  // owner of a closed box or list, or the window a box without owner gives the focus back to), that window is
  // brought to the top with the keyboard.
  void HandOnKeyboard() {
    if (!keyboardLost_) return;
    const auto active = surfaces_.find(GetAncestor(GetActiveWindow(), GA_ROOT));
    if (active == surfaces_.end() || !IsWindowVisible(active->first)) return;  // not chosen yet
    keyboardLost_ = false;
    SDL_RaiseWindow(active->second.window);
    SDL_SetWindowInputFocus(active->second.window);
  }

  // The screen point of a point in an SDL window, through the window system's own rectangle of that window.
  std::optional<std::pair<Hwnd, Point>> ScreenPoint(Uint32 windowId, int x, int y) {
    const auto it = byId_.find(windowId);
    if (it == byId_.end() || !IsWindow(it->second)) {
      return std::nullopt;
    }
    const Rect r = GetWindowRect(it->second);
    return std::pair{it->second, Point{r.left + x, r.top + y}};
  }

  bool Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEMOTION:
        if (auto p = ScreenPoint(event.motion.windowID, event.motion.x, event.motion.y)) {
          InjectMouseMove(p->second);
        }
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        auto p = ScreenPoint(event.button.windowID, event.button.x, event.button.y);
        const int button = event.button.button;
        if (!p || (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT && button != SDL_BUTTON_MIDDLE)) {
          return true;
        }
        const MouseButton which = button == SDL_BUTTON_LEFT    ? MouseButton::Left
                                  : button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                               : MouseButton::Middle;
        InjectMouseButton(which, event.type == SDL_MOUSEBUTTONDOWN, p->second);
        return true;
      }
      case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches != 0) {
          InjectMouseWheel(notches * WHEEL_DELTA, GetCursorPos());
        }
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const unsigned vk = VirtualKeyOf(event.key.keysym.sym);
        if (vk == 0) {
          return true;
        }
        InjectKey(vk, event.type == SDL_KEYDOWN,
                  {.charactersFollow = MakesText(event.key.keysym.sym, event.key.keysym.mod)});
        return true;
      }
      case SDL_TEXTINPUT:
        InjectText(ToUtf16(event.text.text));
        return true;
      case SDL_WINDOWEVENT:
        return HandleWindowEvent(event.window);
      case SDL_QUIT:
        // A request to quit (SIGTERM or SIGINT, or the desktop ending the session) closes every unowned window on
        // the screen as its close box would.
        for (const auto& [hwnd, surface] : surfaces_) {
          if (IsWindow(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
          }
        }
        return true;
      default:
        return false;
    }
  }

  // True for an owned pop-up surface without a caption (a list, tip or menu): it is activated only by the window
  // system itself.
  bool TakesNoActivation(Hwnd hwnd) {
    const auto it = surfaces_.find(hwnd);
    return it != surfaces_.end() && (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_POPUP_MENU) &&
           GetWindow(hwnd, GW_OWNER) && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
  }

  bool HandleWindowEvent(const SDL_WindowEvent& event) {
    const auto it = byId_.find(event.windowID);
    if (it == byId_.end() || !IsWindow(it->second)) {
      return false;
    }
    const Hwnd hwnd = it->second;
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
      case SDL_WINDOWEVENT_EXPOSED:
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        return true;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The desktop gives the keyboard to a pop-up menu surface as it is mapped; an owned list, tip or menu
        // never becomes the active window that way, or its owner would lose the focus and close it.
        // While a dialog is open, the desktop's focus on another window of ours goes back to the dialog; the
        // dialog's own lists and tips stay where they are, above it.
        if (const auto found = surfaces_.find(hwnd); found != surfaces_.end() && !found->second.dialog) {
          if (const Hwnd dialog = OpenDialog(hwnd); dialog && !OwnedBy(hwnd, dialog)) {
            SDL_RaiseWindow(surfaces_[dialog].window);
            SDL_SetWindowInputFocus(surfaces_[dialog].window);
            return true;
          }
        }
        if (!(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) && !TakesNoActivation(hwnd)) {
          SetActiveWindow(hwnd);
        }
        return true;
      case SDL_WINDOWEVENT_MOVED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(surfaces_[hwnd].window, &x, &y);
        SDL_GetWindowSize(surfaces_[hwnd].window, &w, &h);
        surfaces_[hwnd].rect = {x, y, x + w, y + h};
        SetWindowPos(hwnd, Hwnd(), x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
      }
      default:
        return false;
    }
  }

  std::map<Hwnd, Surface> surfaces_;
  std::map<Uint32, Hwnd> byId_;
  std::map<SystemCursor, SDL_Cursor*> cursors_;
  SDL_Cursor* imageCursor_ = nullptr;  // the last cursor made from a file
  bool keyboardLost_ = false;          // a surface that had the keyboard was hidden or destroyed
};

}  // namespace

std::unique_ptr<Display> CreateSdlDisplay() {
  // Without a desktop to show on, SDL would open its off-screen driver, where nobody sees the window or closes it.
  // A driver named in SDL_VIDEODRIVER is taken as asked.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool driverAsked = asked != nullptr && *asked != 0;
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
  };
  if (!driverAsked && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    return nullptr;
  }
  // Closing the last window is a request to close it, not to quit as well.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The windows are painted in memory, and their pixels go to the display as they stand: no graphics context in
  // between, which on a display without a graphics card would load a software rasteriser that keeps blocks of
  // every window it served past its unloading.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (!driverAsked && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (driver == "x11") {
    HandleLostConnection();
  }
  return std::make_unique<SdlDisplay>();
}

}  // namespace rp::platform
