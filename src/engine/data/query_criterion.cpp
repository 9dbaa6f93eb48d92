// The check of a criterion typed into a criteria cell of query mode.

#include "engine/core/recordpane.h"

namespace rp {

int RPRecordpane::AddQueryCriterion(int /*column*/, std::int32_t /*row*/, std::u16string_view /*text*/) {
  // TODO: query mode parses the criterion against the column's type once it is built; until then no criterion
  // is known to be valid, and a typed criterion is refused through the item error report.
  return -1;
}

}  // namespace rp
