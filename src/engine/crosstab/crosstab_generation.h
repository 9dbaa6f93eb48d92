#pragma once
// Writing the definition of a crosstab from a crosstab definition instance (the instance whose crosstab object,
// kind 10, holds the column, row and value lists) and compiling it into a new crosstab instance hosted in a hidden
// control window. The static forms pivot the definition's rows to learn every column group; the dynamic forms write
// one group of placeholder columns, which the calculation after each retrieve replaces. The modifications write a
// crosstab again from a crosstab model, keeping the look (and, when dynamic, the names) of matched columns.

#include <cstdint>

#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;
struct RPCrosstabModel;

// Each answers the hidden window of the generated crosstab, or the null handle when nothing was generated; the
// window is null also when the generated instance is window-less and the data-store window behaviour is off.
// `generated` receives the generated instance (adopted by the instance table; the caller frees it) when one was
// compiled, and is left alone otherwise.

// A static crosstab from the rows of the definition's Primary buffer; nothing without rows. Warns (message 102,
// unless NOUSERPROMPT) when column groups were left out for the 300-entry capacity.
platform::Hwnd CrossTabDef(RPInstance& definition, RPInstance** generated);
// A dynamic crosstab; sets the crosstab object's dynamic flag. No rows are needed.
platform::Hwnd CrossTabDefDynamic(RPInstance& definition, RPInstance** generated);
// The static crosstab again from the model's lists, pivoted over `rows` (put in place of the definition's table for
// the pivot). The crosstab object takes over the model's lists, whatever the outcome.
platform::Hwnd CrosstabModifyStatic(RPInstance& definition, RPInstance** generated, RPCrosstabModel& model,
                                    RPTableRecord& rows);
// The dynamic crosstab again from the model's lists.
platform::Hwnd CrosstabModifyDynamic(RPInstance& definition, RPInstance** generated, RPCrosstabModel& model);

}  // namespace rp
