#pragma once
// The value of an update method's EXPRESSION or COMPUTE argument for the row being written.

#include <cstdint>
#include <optional>

#include "engine/data/table_record.h"
#include "runtime/db/db_value.h"

namespace rp {

class RPDataBuffer;

// The argument's expression, or the computed field that it names (case ignored), evaluated on row `row` of
// `buffer` (whichever buffer holds it, never the Primary row of the same index); nothing when there is no such
// expression or its value has no kind that a database or a service takes.
std::optional<runtime::DbValue> rpEvaluateUpdateArgument(const RPUpdateArg& argument, RPTableRecord& table,
                                                         const RPDataBuffer& buffer, std::int32_t row);

}  // namespace rp
