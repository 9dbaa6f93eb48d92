#pragma once
// The crosstab definition dialog: "Crosstab Definition". The columns of the crosstab's source stand in a Source
// Data list; the user drags them into the Columns, Rows and Values lists, moves items between those lists and
// double-clicks an item to edit its expression. OK hands the three lists, joined with ", ", to the apply step, which
// regenerates the crosstab from them and pivots its rows again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/dialogs/list_drag.h"
#include "engine/expr/expr_node.h"
#include "platform/window/window_types.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;
struct RPTableRecord;
struct RPExprContext;

namespace platform {
class Font;
}

struct RPCrosstabDlgBlock {
  RPInstance* instance = nullptr;
  RPObjectRecord* crosstab = nullptr;  // the crosstab object of the presentation
  RPTableRecord* ownTable = nullptr;   // the instance's own table
  RPTableRecord* sourceTable = nullptr;
  RPListDrag drag;
  std::shared_ptr<const platform::Font> font;
  // The definition lists as compiled against the source when the dialog opened.
  AttrRef columnsList, rowsList, valuesList;
  // What OK read from the lists.
  std::optional<std::u16string> columns, rows, values;
  bool dynamic = true;  // the "Rebuild columns at runtime" box
};

// The dialog procedure of the crosstab definition template; WM_INITDIALOG's lParam is the block.
platform::LResult rpCrosstabDlgProc(platform::Hwnd dialog, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam);

// Compiles the three lists against the source, regenerates the crosstab from them (through its model when it has
// a source instance) and reloads its source rows: true on success, false on failure (the old definition stands
// when a list does not compile or the regeneration fails).
[[nodiscard]] bool rpCrosstabApplyDefinition(RPCrosstabDlgBlock& block, std::u16string_view columns,
                                             std::u16string_view values, std::u16string_view rows);

// How a source column is named to the user: its name, but a name that begins with a digit as "#" and the name up
// to its first "=".
std::u16string rpCrosstabSourceColumnLabel(std::u16string_view name);

// Makes `context` an expression context of the instance over the columns of `source` (a crosstab's source table)
// and its retrieval arguments.
void rpFillCrosstabSourceContext(RPExprContext& context, RPInstance& instance, const RPTableRecord& source);

// A list text compiled over the source columns, quietly; null when it does not compile or has no item.
AttrRef rpCompileOverCrosstabSource(RPInstance& instance, const RPTableRecord& source, std::u16string_view text);

// The crosstab's source table as the dialog lists it, described from the retrieve statement by the crosstab
// presentation for each run (and kept by the instance while the run lasts). Null when it cannot be described.
RPTableRecord* rpCrosstabDialogSource(RPInstance& instance);

// The crosstab definition dialog of the control object (RPRecordpaneCtrl::CrosstabDialog) over `instance`: 0 when
// it did not run or was cancelled, else the result of applying the definition (0 success, 1 failure).
std::int32_t rpCrosstabDialog(RPInstance* instance);

// What a source column dropped on Values becomes: "sum(" + item + " for crosstab)" when the item compiles to a
// number or decimal in `context`, else "count(" + item + " for crosstab)".
std::u16string rpCrosstabValueForItem(RPInstance& instance, std::u16string_view item);
// The bare field of a value item: the text after its first "(" and the blanks behind it, cut at the first
// " for crosstab)" (without regard to case); none when either is missing.
std::optional<std::u16string> rpCrosstabFieldOfValue(std::u16string_view value);

}  // namespace rp
