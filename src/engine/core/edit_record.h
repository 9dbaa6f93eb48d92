#pragma once
// The in-place edit state of one column object.

namespace rp {

struct RPEditRecord {
  // TODO: the fields arrive with the control window's editing.
};

}  // namespace rp
