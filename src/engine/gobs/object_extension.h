#pragma once
// The run-time extension of an object record: slide state and the like.

namespace rp {

struct RPObjectExtension {
  // TODO: the fields arrive with layout and painting.
};

}  // namespace rp
