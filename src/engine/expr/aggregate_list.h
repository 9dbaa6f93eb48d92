#pragma once
// A list of aggregate expressions and their results.

namespace rp {

struct RPAggregateList {
  // TODO: the fields arrive with aggregate binding.
};

}  // namespace rp
