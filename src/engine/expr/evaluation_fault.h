#pragma once
// Values whose text never compiled. A definition compiles with them (each keeps a placeholder that answers its
// constant), so a field or a group key that names a column the table does not have shows blanks; the first time
// such a value is evaluated, the instance keeps why, for the host to report.

#include <string>
#include <string_view>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;

// Records that the text of `holder` does not compile, with the reason of its last compile, once the compile of the
// instance has given it up.
void rpKeepUncompiledValue(RPInstance& instance, const RPAttrValue& holder, std::u16string reason);

// Called by the evaluator for every node it evaluates that is a placeholder: the first one the compile gave up on
// becomes the instance's evaluation fault ("The expression ... cannot be evaluated: ..."). Other nodes, and later
// ones, change nothing.
void rpNoteUnevaluable(RPInstance* instance, const RPExprNode& node);

// The instance's first evaluation fault; empty while there is none.
const std::u16string& rpEvaluationFault(const RPInstance& instance);

}  // namespace rp
