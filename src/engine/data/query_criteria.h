#pragma once
// The criteria rows of query mode.

namespace rp {

struct RPQueryCriteria {
  // TODO: the fields arrive with query mode.
};

}  // namespace rp
