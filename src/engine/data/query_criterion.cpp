// The check of a criterion typed into a criteria cell of query mode.

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/query_mode.h"

namespace rp {

int RPRecordpane::AddQueryCriterion(int column, std::int32_t row, std::u16string_view text) {
  return rpQuerySetCriterion(instance_, text, column, row);
}

}  // namespace rp
