#pragma once
// A fresh window system, a host parent window that hands the control's events (WM_COMMAND) to the test, and
// instances made without a compile.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/control/create_window.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window_system.h"
#include "recordpane/recordpane.h"

namespace rp::testing {

struct ReceivedEvent {
  unsigned controlId;
  unsigned code;
  platform::Hwnd control;
};

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetWindowSystem();
    platform::WindowClass host;
    host.name = u"test.host";
    host.proc = [this](platform::Hwnd window, unsigned message, platform::WParam wParam, platform::LParam lParam) {
      if (message == platform::WM_COMMAND) {
        events.push_back({platform::LoWord(wParam), platform::HiWord(wParam),
                          platform::Hwnd::FromParam(static_cast<std::uintptr_t>(lParam))});
        if (onEvent) {
          onEvent(platform::HiWord(wParam));
        }
        return platform::LResult{0};
      }
      return platform::DefWindowProc(window, message, wParam, lParam);
    };
    ASSERT_TRUE(platform::RegisterClass(host));
    parent = platform::CreateWindowEx(0, u"test.host", u"", platform::WS_POPUP, 0, 0, 400, 300, {});
    ASSERT_TRUE(parent);
    instancesBefore = InstanceCount();
  }

  void TearDown() override {
    for (const InstanceHandle handle : handles) {
      rpFree(reinterpret_cast<RPObject>(handle));
    }
    platform::ResetWindowSystem();
    EXPECT_EQ(InstanceCount(), instancesBefore) << "an instance outlived its test";
  }

  // A new live instance; freed at the end of the test unless the test frees it.
  RPInstance& NewInstance(InstanceHandle* handle = nullptr) {
    auto owned = std::make_unique<RPInstance>();
    RPInstance& instance = *owned;
    const InstanceHandle made = AdoptInstance(std::move(owned));
    handles.push_back(made);
    if (handle != nullptr) {
      *handle = made;
    }
    return instance;
  }

  // A control window for the instance, a child of the host window with control id 7.
  platform::Hwnd NewControl(RPInstance& instance, std::uint32_t style = platform::WS_CHILD) {
    RPCreateWindowArgs args;
    args.style = style;
    args.width = 200;
    args.height = 100;
    args.parent = parent;
    args.id = 7;
    return rpCreateControlWindow(instance, args);
  }

  static RPHwnd H(platform::Hwnd window) { return static_cast<RPHwnd>(window.ToParam()); }
  static RPObject O(InstanceHandle handle) { return reinterpret_cast<RPObject>(handle); }

  platform::Hwnd parent;
  std::vector<ReceivedEvent> events;
  std::function<void(unsigned code)> onEvent;
  std::vector<InstanceHandle> handles;
  std::size_t instancesBefore = 0;
};

}  // namespace rp::testing
