#pragma once
// The settings of the tree style.

namespace rp {

struct RPTreeSettings {
  // TODO: the fields arrive with the tree clause.
};

}  // namespace rp
