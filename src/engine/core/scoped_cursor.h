#pragma once
// A scoped cursor for long operations.

#include "platform/window/window_system.h"

namespace rp {

// Shows a system cursor (the hourglass of a long operation) for the life of the scope and restores the previous
// one; scopes nest.
class RPCursor {
 public:
  explicit RPCursor(platform::SystemCursor cursor = platform::SystemCursor::Wait);
  virtual ~RPCursor();
  RPCursor(const RPCursor&) = delete;
  RPCursor& operator=(const RPCursor&) = delete;

 private:
  platform::SystemCursor previous_;
};

}  // namespace rp
