#pragma once
// A window's WM_PAINT as one scope: the paint begins and the context's state is saved; when the scope ends the state
// is put back and the paint ends.

#include "platform/draw/device_context.h"
#include "platform/window/paint.h"

namespace rp::platform {

class PaintScope {
 public:
  explicit PaintScope(Hwnd hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, paint_)), saved_(dc_ ? dc_->Save() : 0) {}
  ~PaintScope() {
    if (dc_ && restore_) {
      dc_->Restore(saved_);
    }
    EndPaint(hwnd_, paint_);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  // Null for a dead or hidden window: nothing to paint.
  DeviceContext* dc() const { return dc_; }
  const PaintStruct& paint() const { return paint_; }
  // Leaves the context's state as it stands when the scope ends, for a paint whose window a notification destroyed.
  void LeaveState() { restore_ = false; }

 private:
  Hwnd hwnd_;
  PaintStruct paint_;
  DeviceContext* dc_;
  int saved_;
  bool restore_ = true;
};

}  // namespace rp::platform
