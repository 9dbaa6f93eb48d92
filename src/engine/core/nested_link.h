#pragma once
// The link of a nested report's shared child to its parent.

#include <cstdint>

namespace rp {

struct RPInstance;

struct RPNestedLink {
  std::int32_t windowX = 0;     // the child's window x origin
  std::int32_t parentRowY = 0;  // window y of the parent's detail row that holds the child
  RPInstance* root = nullptr;   // the top instance of the nesting; null: the parent is the top
  // TODO: the remaining fields arrive with nested reports.
};

}  // namespace rp
