/*
 * Keeps one list of event hooks for the process, in the order they were set, and calls those whose
 * range holds an event. NotifyWinEvent runs the procedures directly, so they have all returned
 * when it returns.
 */
#include "platform/accessibility/win_events.h"

#include <vector>

namespace rp::platform {

namespace {

struct Hook {
  std::intptr_t handle;
  std::uint32_t min, max;
  WinEventProc proc;
  void* context;
};

struct Hooks {
  std::vector<Hook> list;
  // Starts at 1 because 0 is the answer for a refused hook; it only rises, so a removed hook's
  // handle is not handed out again.
  std::intptr_t next = 1;
};

Hooks& AllHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

std::intptr_t SetWinEventHook(std::uint32_t min, std::uint32_t max, WinEventProc proc, void* context) {
  if (proc == nullptr || min > max) {
    return 0;
  }
  Hooks& hooks = AllHooks();
  const std::intptr_t handle = hooks.next++;
  hooks.list.push_back({handle, min, max, proc, context});
  return handle;
}

bool UnhookWinEvent(std::intptr_t hook) {
  auto& list = AllHooks().list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->handle == hook) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

void NotifyWinEvent(std::uint32_t event, Hwnd window, std::int32_t objectId, std::int32_t childId) {
  // A copy: a hook may change the list; each handle is looked up again before its call.
  const std::vector<Hook> snapshot = AllHooks().list;
  // A hook set during this round is not in the copy and first hears the next event.
  for (const Hook& hook : snapshot) {
    if (event < hook.min || event > hook.max) {
      continue;
    }
    bool live = false;
    for (const Hook& current : AllHooks().list) {
      live = live || current.handle == hook.handle;
    }
    if (live) {
      hook.proc(hook.context, event, static_cast<std::uint64_t>(window.ToParam()), objectId, childId);
    }
  }
}

}  // namespace rp::platform
