#pragma once
// The state objects of one kind of control, one per live window. A window procedure takes a shared reference for
// the length of a message, so that a control destroyed inside its own handler (by a parent answering a
// notification) is freed only when that handler returns.

#include <memory>
#include <unordered_map>

#include "platform/window/messages.h"
#include "platform/window/window_types.h"

namespace rp::platform {

template <class T>
class ControlStates {
 public:
  std::shared_ptr<T> Find(Hwnd hwnd) const {
    const auto it = states_.find(hwnd.ToParam());
    return it == states_.end() ? nullptr : it->second;
  }
  void Add(Hwnd hwnd, std::shared_ptr<T> state) { states_[hwnd.ToParam()] = std::move(state); }
  void Remove(Hwnd hwnd) { states_.erase(hwnd.ToParam()); }

  // The state for `message` to `hwnd`, made by `make` at WM_NCCREATE and forgotten at WM_NCDESTROY (the reference
  // answered keeps it for that last message). Null for WM_NCCREATE and for a window without state: the message
  // then goes to DefWindowProc.
  template <class Make>
  std::shared_ptr<T> ForMessage(Hwnd hwnd, unsigned message, Make&& make) {
    if (message == WM_NCCREATE) {
      Add(hwnd, make());
      return nullptr;
    }
    std::shared_ptr<T> state = Find(hwnd);
    if (message == WM_NCDESTROY) {
      Remove(hwnd);
    }
    return state;
  }

 private:
  std::unordered_map<WParam, std::shared_ptr<T>> states_;
};

}  // namespace rp::platform
