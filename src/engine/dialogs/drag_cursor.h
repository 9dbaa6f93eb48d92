#pragma once
// The cursor of a row dragged between the lists of a built-in dialog: the arrow with a row under it.

#include <memory>

#include "platform/draw/cursor_file.h"

namespace rp {

std::shared_ptr<const platform::CursorImage> rpDragCursor();

}  // namespace rp
