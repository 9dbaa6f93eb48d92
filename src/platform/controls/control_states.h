#pragma once
// The state objects of one kind of control, one per live window. A window procedure takes a shared reference for
// the length of a message, so that a control destroyed inside its own handler (by a parent answering a
// notification) is freed only when that handler returns.

#include <memory>
#include <unordered_map>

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

 private:
  std::unordered_map<WParam, std::shared_ptr<T>> states_;
};

}  // namespace rp::platform
