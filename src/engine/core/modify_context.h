#pragma once
// The context of one modify request item (RPModifyContext): the token stream of the request and what the changed
// objects ask the request to do when its items are done.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/compile_context.h"
#include "engine/core/syntax_input.h"
#include "engine/expr/expr_node.h"

namespace rp {

struct RPExprContext;
struct RPObjectRecord;

// The work that the items of a request ask for, done once after the last item.
struct RPAfterModifyFlags {
  bool relayout = false;            // lay the bands out again, then scroll back to the first row on screen
  bool labelRelayout = false;       // the label presentation's own layout hooks run
  bool arrangeGridColumns = false;  // the grid layout's columns are arranged again
  bool rebuildGridLayout = false;   // the grid layout of a grid-like presentation is made again
  bool recomputeAggregates = false;
  bool refreshGridService = false;
  bool reloadCrosstabData = false;
  bool handledInPlace = false;  // the change needs no rebuild of a crosstab's data; cleared after each item
  bool scrollBars = false;
  bool stop = false;         // no further item of the request is read
  bool bandChanged = false;  // a band or group changed: the presentation's cached heights are stale
};

// An object's Modify is called with the attribute's name and the token stream at the new value (the "=" taken).
struct RPModifyContext : RPSyntaxInput {
  bool widestExtentChanged = false;   // the instance's widest object extent grew
  bool refreshNestedReports = false;  // nested reports are to be marked stale at the end of the request
  bool passToDisplay = false;         // a crosstab display passes the change on to the object's copies
  bool repaint = false;               // the control window repaints entirely
  bool gridRelayout = false;          // the grid layout is to be made again

  // The request as a whole. `instance` is the target: the instance whose objects are modified.
  RPInstance* crosstabOwner = nullptr;          // the crosstab while the request is redirected to its definition copy
  RPInstance* resultOwner = nullptr;            // the instance that the error text is reported for
  std::optional<std::u16string> errorText;      // the error of the first failing item; none while all succeed
  RPExprContext* exprContext = nullptr;         // the target's expression compile context
  RPCompileContext compile;                     // the clause parsers of "create" run on it
  std::vector<RPObjectRecord*> pendingEditors;  // records whose in-place editor is made again afterwards
  RPAfterModifyFlags after;
  // The second instance of a crosstab, to which some changes of the web-generation settings are copied, and the
  // mark that such a copy changed it. Null while no crosstab presentation hands one over.
  RPInstance* crosstabSecond = nullptr;
  bool crosstabSecondChanged = false;

  // Queues `record` for a new in-place editor; a record is queued once, and nothing while redirected.
  void QueueEditorUpdate(RPObjectRecord* record);
};

// Reads and compiles the value of a modify item for `kind` (rpSyntaxModifyReadValue) against the instance's
// expression context, and gives it `unitKind`. Null when no value follows, when it does not compile, or when the
// instance has no expression context; the caller then changes nothing.
AttrRef rpModifyReadAttribute(RPSyntaxInput& input, std::int16_t kind, UnitKind unitKind = UnitKind::None);

}  // namespace rp
