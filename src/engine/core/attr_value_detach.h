#pragma once
// Giving an attribute a value of its own before it is changed, when the syntax layer shares it among attributes.

#include "engine/expr/expr_node.h"

namespace rp {

// When `attribute` is shared, replaces it by a new constant holder: the same opcode, source text, constant and last
// values, no expression, not shared, with `unitKind`. Its other owners keep the old one. An unshared attribute (or
// none) stays as it is.
void rpAttrValueDetach(AttrRef& attribute, UnitKind unitKind);

}  // namespace rp
