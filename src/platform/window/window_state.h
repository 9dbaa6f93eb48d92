#pragma once
// The inside of the window system, shared by its modules (tree, queue, input, own scroll bars, painting). Nothing
// outside src/platform/window includes it.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/cursor_file.h"
#include "platform/draw/region.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_system.h"

namespace rp::platform {
class Display;
}

namespace rp::platform::detail {

struct ClassRecord {
  WindowClass definition;
  int windows = 0;
};

struct Window {
  Hwnd self;
  bool destroying = false;
  std::shared_ptr<ClassRecord> windowClass;
  std::shared_ptr<const WindowProc> proc;
  std::u16string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  Hwnd parent;                 // children only
  Hwnd owner;                  // top-level windows only
  std::vector<Hwnd> children;  // z-order, top first
  std::intptr_t id = 0;
  std::intptr_t extra = 0;
  std::intptr_t userData = 0;
  std::vector<std::pair<std::uint16_t, std::intptr_t>> properties;
  Rect rect;  // parent's client coordinates for a child, screen coordinates for a top-level window
  bool redraw = true;
  Region update;  // client coordinates
  bool erase = false;
  bool frameDirty = false;
  std::array<ScrollBarModel, 2> bars;  // SB_HORZ, SB_VERT
  std::array<bool, 2> barEnabled{true, true};
  std::shared_ptr<void> surface;  // the back buffer of a top-level window, owned by the painting module
  bool surfaceDirty = false;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
};

// A message waiting in the queue, with what input messages change in the key state when they are taken.
struct QueuedMessage {
  Msg msg;
  bool translateText = true;  // a key whose characters come separately (from the display) has false
};

// An input event as the display or a test injects it; turned into messages when the queue reaches it.
struct RawInput {
  enum class Kind { MouseMove, MouseButton, Wheel, Key, Text } kind = Kind::MouseMove;
  Point pt;
  int button = 0;  // 0 left, 1 right, 2 middle
  bool down = false;
  int wheelDelta = 0;
  unsigned vk = 0;
  bool translateText = true;
  std::u16string text;
  std::uint32_t time = 0;
};

struct Timer {
  Hwnd hwnd;
  std::uintptr_t id = 0;
  std::uint32_t interval = 0;
  std::uint32_t due = 0;
  std::function<void(Hwnd, std::uintptr_t, std::uint32_t)> callback;
};

// A press on a window's own scroll bar, from the non-client button down to its release.
struct OwnBarTracking {
  Hwnd hwnd;
  int bar = 0;
  ScrollBarTracker tracker;
};

struct InputMethodState {
  bool open = false;
  std::uint32_t conversion = 0;
  std::uint32_t sentence = 0;
};

struct State {
  std::vector<std::unique_ptr<Window>> slots;
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::shared_ptr<ClassRecord>> classes;
  std::vector<Hwnd> topLevels;        // z-order, top first
  std::vector<std::u16string> atoms;  // atom 0xC000 + index
  Hwnd focus;
  Hwnd active;
  Hwnd capture;
  int windowsToPaint = 0;  // windows with an update region or a dirty frame
  bool suppressActivationFocus = false;

  std::deque<QueuedMessage> posted;
  std::deque<QueuedMessage> input;  // input turned into messages, not yet taken
  std::deque<RawInput> raw;
  std::optional<int> quitCode;
  std::vector<Timer> timers;
  std::uintptr_t nextTimerId = 1;
  std::uint32_t messageTime = 0;
  Point messagePos;

  std::array<std::uint8_t, 256> keyState{};       // as of the last message taken: 0x80 down, 0x01 toggled
  std::array<std::uint8_t, 256> asyncKeyState{};  // as of the last injected event
  Point cursor;
  SystemCursor cursorShape = SystemCursor::Arrow;  // None while a cursor image is shown
  std::shared_ptr<const CursorImage> cursorImage;  // the cursor made from a file that is shown, or null
  Hwnd mouseLeaveTracked;
  struct Click {
    Hwnd hwnd;
    int button = -1;
    bool client = true;
    Point pt;
    std::uint32_t time = 0;
  } lastClick;
  std::optional<OwnBarTracking> barTracking;
  std::optional<std::u16string> clipboard;
  std::uintptr_t keyboardLayout = 0x04090409;                    // US English
  std::vector<std::uintptr_t> knownKeyboardLayouts{0x04090409};  // in the order they were first active
  InputMethodState inputMethod;

  std::size_t paintDepth = 0;  // open BeginPaint sessions
  // The last key message taken whose characters come separately (no character is made for it).
  struct {
    Hwnd hwnd;
    WParam key = 0;
    std::uint32_t time = 0;
    bool valid = false;
  } keyWithoutCharacters;
  std::optional<std::uint32_t> lastDisplayPump;
  bool surfacesChanged = false;  // some back buffer changed since the display last presented
};

State& GetState();
Window* Find(Hwnd hwnd);
// Lets another thread own the engine once no window is alive.
void ReleaseOwnerWhenNoWindowLives();

// Frame geometry, in window coordinates (0, 0 at the window rectangle's top-left).
Rect ClientRectInWindow(const Window& w);
std::optional<Rect> OwnBarRectInWindow(const Window& w, int bar);
// The caption of a window with WS_CAPTION, and the close box at its right end when it also has WS_SYSMENU.
std::optional<Rect> CaptionRectInWindow(const Window& w);
std::optional<Rect> CloseBoxRectInWindow(const Window& w);
// The screen position of the window rectangle's top-left and of the client origin.
Point WindowOriginOnScreen(const Window& w);
Point ClientOriginOnScreen(const Window& w);
Size ClientSize(const Window& w);
Rect ClientRectOf(const Window& w);  // (0, 0, width, height)
// True when `hwnd` is `root` or lies below it.
bool InSubtree(Hwnd root, Hwnd hwnd);
// Puts a top-level window on top of the others, and the windows it owns on top of it.
void RaiseWithOwned(Hwnd top);
// True when the window and its ancestors are visible and draw.
bool Drawable(const Window& w);
// Adds the region (client coordinates) to the window's update region and to its children's, unless it clips them.
void InvalidateTree(Window& w, const Region& region, bool erase);
void ClearUpdateTree(Window& w);
// Invalidates the whole window, frame included, and every visible window below it.
void InvalidateWhole(Window& w);
// Sets the window's update region, keeping the count of windows that need painting.
void SetUpdate(Window& w, Region update, bool frameDirty);
// Recomputes what follows from a change of the frame: the client size, WM_SIZE, repainting.
void FrameChanged(Hwnd hwnd, Size oldClient);
// The part of the window that a screen point is over (HT*), and the cursor that part shows.
LResult HitTest(const Window& w, Point screen);
SystemCursor CursorForHit(int hit, Hwnd windowUnderCursor);
// The client origin of a window in its parent's client coordinates (screen coordinates for a top-level window).
Point ClientOriginInParent(const Window& w);
// The list a window stands in among its siblings (the top-level windows for a top-level window), top first; taking
// it out of the list, and putting it at the top of its siblings, below the topmost ones unless it is topmost itself.
std::vector<Hwnd>& SiblingList(const Window& w);
void Unlink(const Window& w);
void LinkOnTop(const Window& w);
// Sends WM_SIZE and WM_MOVE as the change asks.
void SendSizeAndMove(Hwnd hwnd, bool sized, bool moved);
// Repaints what a change of the client size exposes (all of it with CS_HREDRAW or CS_VREDRAW) and the frame.
void RepaintResized(Window& w, Size oldClient);

// Painting (paint.cpp): the default handling of WM_PAINT, WM_ERASEBKGND, WM_NCPAINT and WM_PRINTCLIENT; closing
// the paints that an exception left open beyond `depth`; presenting the back buffers that changed.
LResult DefaultPaintMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
void EndPaintsAbove(std::size_t depth);
void PresentChanged(Display& display);

// Turns one injected event into messages (some sent at once, the rest queued as input).
void CookInput(const RawInput& event);
// The character of a key with the current key state, on a US layout; 0 for none.
char16_t CharacterForKey(unsigned vk);

// Own scroll bars: the default handling of a non-client press, and the input of a press being tracked.
void BeginOwnBarTracking(Hwnd hwnd, int hitCode, Point screen);
void TrackOwnBar(const RawInput& event);
void TickOwnBar(std::uint32_t now);

// The display, told of top-level windows appearing, moving and going.
void NotifySurfaceShown(const Window& w);
void NotifySurfaceHidden(const Window& w);
void NotifySurfaceDestroyed(Hwnd hwnd);

}  // namespace rp::platform::detail
