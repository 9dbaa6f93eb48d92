#pragma once
// The control object of an instance that has a window: made when the window is created.

namespace rp {

class RPRecordpaneCtrl {
 public:
  virtual ~RPRecordpaneCtrl() = default;
  // TODO: the control window's state (current cell, editing, scrolling) arrives with the control window.
};

}  // namespace rp
