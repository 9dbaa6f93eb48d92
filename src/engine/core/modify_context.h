#pragma once
// The context of one modify request item (RPModifyContext): the token stream of the request and what the changed
// objects ask the request to do when its items are done.

#include <cstdint>

#include "engine/core/syntax_input.h"
#include "engine/expr/expr_node.h"

namespace rp {

// An object's Modify is called with the attribute's name and the token stream at the new value (the "=" taken).
struct RPModifyContext : RPSyntaxInput {
  bool widestExtentChanged = false;   // the instance's widest object extent grew
  bool refreshNestedReports = false;  // nested reports are to be marked stale at the end of the request
  bool passToDisplay = false;         // a crosstab display passes the change on to the object's copies
  bool repaint = false;               // the control window repaints entirely
  bool gridRelayout = false;          // the grid layout is to be made again
};

// Reads and compiles the value of a modify item for `kind` (rpSyntaxModifyReadValue) against the instance's
// expression context, and gives it `unitKind`. Null when no value follows, when it does not compile, or when the
// instance has no expression context; the caller then changes nothing.
AttrRef rpModifyReadAttribute(RPSyntaxInput& input, std::int16_t kind, UnitKind unitKind = UnitKind::None);

}  // namespace rp
