#pragma once
// The link of a nested report's shared child to its parent.

namespace rp {

struct RPNestedLink {
  // TODO: the fields arrive with nested reports.
};

}  // namespace rp
