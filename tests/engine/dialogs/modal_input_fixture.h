// A fixture for the modal dialogs the engine asks for on its own (no control of a definition needed): prompts are
// allowed while a test runs, and the test drives a dialog with injected input and steps that run inside its loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "engine/api/engine_fixture.h"
#include "platform/controls/controls.h"
#include "platform/draw/device_context.h"
#include "platform/window/input.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_system.h"

namespace rp::testing {

class ModalInputFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(platform::RegisterControlClasses());
    platform::SetPromptsEnabled(true);
  }
  void TearDown() override {
    platform::SetPromptsEnabled(false);
    EngineFixture::TearDown();
  }

  // Runs `step` once the input injected before it has been handled, inside the dialog's loop: a timer fires only
  // when nothing else waits.
  void Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    if (steps_.size() == 1) Arm();
  }

  static void Press(unsigned vk, int times = 1) {
    for (int i = 0; i < times; ++i) {
      platform::InjectKey(vk, true);
      platform::InjectKey(vk, false);
    }
  }

  // Paints `dialog` and writes it into NAME.png, in the folder RP_SNAPSHOT_DIR names (to look at) or the test's
  // temporary folder.
  static void Snapshot(platform::Hwnd dialog, const std::string& name) {
    platform::UpdateWindow(dialog);
    const char* folder = std::getenv("RP_SNAPSHOT_DIR");
    if (folder == nullptr || *folder == 0) folder = std::getenv("TEST_TMPDIR");
    platform::DeviceContext* buffer = platform::BackBuffer(dialog);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->WritePng(std::string(folder != nullptr ? folder : "/tmp") + "/" + name + ".png"));
  }

 private:
  static constexpr std::uintptr_t kStepTimer = 77;

  void Arm() {
    platform::SetTimer(parent, kStepTimer, 1, [this](platform::Hwnd, std::uintptr_t, std::uint32_t) {
      platform::KillTimer(parent, kStepTimer);
      if (steps_.empty()) return;
      std::function<void()> step = std::move(steps_.front());
      steps_.pop_front();
      step();
      if (!steps_.empty()) Arm();
    });
  }

  std::deque<std::function<void()>> steps_;
};

}  // namespace rp::testing
