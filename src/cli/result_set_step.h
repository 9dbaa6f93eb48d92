#pragma once
// The --result-set step: the control rebuilt from a result set of one of its buffers.

#include <string>

#include "recordpane/types.h"

namespace recordpane_cli {

// Rebuilds the control's object from a result set of its buffer ("primary", "deleted" or "filter"); `object`
// becomes the new object. False with `error` set when the buffer is unknown or the rebuild failed.
bool RebuildFromResultSet(RPHwnd control, RPObject& object, const std::string& buffer, std::string& error);

// Sends the object's rows in `buffer` to the application server; false with the reason in `error` when the send
// answers a failure.
bool SendResultSet(RPObject object, const std::string& buffer, std::string& error);

}  // namespace recordpane_cli
