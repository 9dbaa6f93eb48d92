/*
 * Swaps the system cursor on construction and puts the earlier one back on destruction.
 */
#include "engine/core/scoped_cursor.h"

#include "platform/window/input.h"

namespace rp {

RPCursor::RPCursor(platform::SystemCursor cursor) : previous_(platform::SetCursor(cursor)) {}

RPCursor::~RPCursor() {
  platform::SetCursor(previous_);
}

}  // namespace rp
