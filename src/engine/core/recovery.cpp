#include "engine/core/recovery.h"

#include "engine/core/host_events.h"
#include "engine/core/instance_table.h"
#include "platform/controls/dialog.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace rp {

bool InstanceAlive(const RPInstance* instance, platform::Hwnd window) {
  if (instance == nullptr || !IsLiveInstance(instance)) {
    return false;
  }
  if (!instance->style.Has(InstanceStyle::Windowless) || instance->window) {
    return platform::IsWindow(window);
  }
  return true;
}

void EnsureInstanceAlive(const RPInstance& instance, std::int32_t value) {
  if (!InstanceAlive(&instance, instance.window)) {
    throw RPAbandon(value);
  }
}

namespace {

// Dispatches every waiting message of the thread; a WM_QUIT among them is posted again afterwards, for the host's
// own loop. True when there was one.
bool DispatchWaitingMessages(platform::Hwnd dialog = {}) {
  platform::Msg msg;
  bool quit = false;
  int quitCode = 0;
  while (platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) {
    if (msg.message == platform::WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      continue;
    }
    if (dialog && platform::IsDialogMessage(dialog, msg)) continue;
    platform::DispatchMessage(msg);
  }
  if (quit) {
    platform::PostQuitMessage(quitCode);
  }
  return quit;
}

}  // namespace

void rpPumpMessages(RPInstance& instance) {
  InstanceEntry entry(&instance);  // the instance stays readable for the check, whatever the messages do
  DispatchWaitingMessages();
  EnsureInstanceAlive(instance, kAbandonedInPump);
}

bool rpPumpHostMessages(RPInstance& instance, platform::Hwnd dialog) {
  InstanceEntry entry(&instance);
  const bool quit = DispatchWaitingMessages(dialog);
  return !rpEnterInstance(instance, kAbandonedInPump) || quit;
}

}  // namespace rp
