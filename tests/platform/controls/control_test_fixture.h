#pragma once
// A fresh window system per test with the controls registered, a manual clock, and a host window that records the
// notifications (WM_COMMAND) its controls send.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/clock.h"
#include "platform/window/input.h"
#include "platform/window/keys.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"

namespace rp::platform::testing {

struct ScrollRequest {
  unsigned message = 0;
  unsigned code = 0;
  int pos = 0;
  friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
};

struct Notification {
  int id = 0;
  unsigned code = 0;
  friend bool operator==(const Notification&, const Notification&) = default;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    clock_ = std::make_shared<ManualClock>();
    SetClock(clock_);
    ASSERT_TRUE(RegisterControlClasses());
    WindowClass host{u"host", [this](Hwnd h, unsigned m, WParam w, LParam l) -> LResult {
                       if (m == WM_VSCROLL || m == WM_HSCROLL) {
                         scrolls_.push_back({m, LoWord(w), static_cast<int>(HiWord(w))});
                         return 0;
                       }
                       if (m == WM_COMMAND) {
                         notifications_.push_back({static_cast<int>(LoWord(w)), HiWord(w)});
                         if (onCommand_) {
                           onCommand_(h, w, l);
                         }
                         return 0;
                       }
                       if (onMessage_) {
                         LResult answer = 0;
                         if (onMessage_(h, m, w, l, answer)) {
                           return answer;
                         }
                       }
                       return DefWindowProc(h, m, w, l);
                     }};
    host.background = kSystemColourFlag | 5;  // the window colour
    ASSERT_TRUE(RegisterClass(host));
    host_ = CreateWindowEx(0, u"host", u"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, Hwnd());
    ASSERT_TRUE(IsWindow(host_));
    FontDescription description;
    description.face = u"Arial";
    description.height = -13;
    font_ = Font::Create(description);
  }
  void TearDown() override {
    ResetWindowSystem();
    SetClock(nullptr);
  }

  Hwnd MakeControl(std::u16string_view className, std::uint32_t style, Rect r, std::u16string_view text = u"",
                   int id = 7) {
    const Hwnd h = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.Width(),
                                  r.Height(), host_, id);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WParam>(font_.get()), 0);
    return h;
  }

  void Key(unsigned vk, bool shift = false, bool control = false) {
    if (shift) {
      InjectKey(VK_SHIFT, true);
    }
    if (control) {
      InjectKey(VK_CONTROL, true);
    }
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (control) {
      InjectKey(VK_CONTROL, false);
    }
    if (shift) {
      InjectKey(VK_SHIFT, false);
    }
    PumpMessages();
  }
  // Types letters, digits and blanks through their keys (upper case with shift).
  void Type(std::string_view text) {
    for (char c : text) {
      const bool upper = c >= 'A' && c <= 'Z';
      const unsigned vk = (c >= 'a' && c <= 'z') ? static_cast<unsigned>(c - 'a' + 'A') : static_cast<unsigned>(c);
      Key(vk == ' ' ? VK_SPACE : vk, upper);
    }
  }
  void Click(Hwnd hwnd, Point client, bool shift = false) {
    const Point screen = ClientToScreen(hwnd, client);
    if (shift) {
      InjectKey(VK_SHIFT, true);
    }
    InjectMouseButton(MouseButton::Left, true, screen);
    InjectMouseButton(MouseButton::Left, false, screen);
    if (shift) {
      InjectKey(VK_SHIFT, false);
    }
    PumpMessages();
  }
  std::vector<Notification> TakeNotifications() { return std::exchange(notifications_, {}); }

  // The pixels of a child's client area on the host's back buffer, after painting whatever waits.
  std::vector<std::uint32_t> PixelsOf(Hwnd child) {
    PumpMessages();
    UpdateWindow(host_);
    DeviceContext* buffer = BackBuffer(host_);
    const Rect r = MapWindowRect(child, host_, GetClientRect(child));
    const Point origin = ClientOriginInTopLevel(host_);
    std::vector<std::uint32_t> all = buffer->Pixels();
    const int stride = buffer->DeviceSize().cx;
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        out.push_back(all[static_cast<std::size_t>((y + origin.y) * stride + x + origin.x)]);
      }
    }
    return out;
  }

  // Paints a top-level window and writes what it shows into NAME.png: into the folder RP_SNAPSHOT_DIR names when it
  // is set (to look at), else into the test's own temporary folder. The queue is left alone, so that a dialog's
  // procedure may take a snapshot while the input meant for it waits.
  static void Snapshot(Hwnd topLevel, const std::string& name) {
    UpdateWindow(topLevel);
    const char* folder = std::getenv("RP_SNAPSHOT_DIR");
    if (folder == nullptr || *folder == 0) {
      folder = std::getenv("TEST_TMPDIR");
    }
    DeviceContext* buffer = BackBuffer(topLevel);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->WritePng(std::string(folder != nullptr ? folder : "/tmp") + "/" + name + ".png"));
  }

  std::shared_ptr<ManualClock> clock_;
  Hwnd host_;
  std::shared_ptr<const Font> font_;
  std::vector<Notification> notifications_;
  std::vector<ScrollRequest> scrolls_;
  std::function<void(Hwnd, WParam, LParam)> onCommand_;
  // Any other message to the host: answers whether it took it, with its answer.
  std::function<bool(Hwnd, unsigned, WParam, LParam, LResult&)> onMessage_;
};

}  // namespace rp::platform::testing
