#pragma once
// The script's graph functions, on a stand-alone graph control (which owns one graph) and on a control, whose graph
// objects each own one. On a control the first argument after the target is the graph object's name, and it counts
// among the arguments. Each function takes the call, hands one result back through it and answers 1; the two that
// touch files answer 0, with an error and no result, while the script may not touch files.
//
// Results are 16-bit integers unless noted: 1 done, -1 not; counts and positions pass the graph's answer through.
// A null argument gives the failure value with the null bit; a target without graph the failure value alone.
// The functions that change a graph's data (add, insert, modify, delete, reset, import) serve stand-alone graph
// controls only. After a change the graph's chart is dropped and the target's window painted at once.

#include <span>
#include <string_view>

namespace rp::runtime {
class ScriptCall;
}

namespace rp {

using RPGraphScriptFunction = int (*)(runtime::ScriptCall& call);

// Series, categories and data points.
int fngrAddSeries(runtime::ScriptCall& call);
int fngrInsertSeries(runtime::ScriptCall& call);
int fngrDeleteSeries(runtime::ScriptCall& call);
int fngrFindSeries(runtime::ScriptCall& call);
int fngrSeriesCount(runtime::ScriptCall& call);
int fngrSeriesName(runtime::ScriptCall& call);
int fngrAddCategory(runtime::ScriptCall& call);
int fngrInsertCategory(runtime::ScriptCall& call);
int fngrDeleteCategory(runtime::ScriptCall& call);
int fngrFindCategory(runtime::ScriptCall& call);
int fngrCategoryCount(runtime::ScriptCall& call);
int fngrCategoryName(runtime::ScriptCall& call);
int fngrAddData(runtime::ScriptCall& call);
int fngrInsertData(runtime::ScriptCall& call);
int fngrModifyData(runtime::ScriptCall& call);
int fngrDeleteData(runtime::ScriptCall& call);
int fngrDataCount(runtime::ScriptCall& call);
int fngrGetData(runtime::ScriptCall& call);
int fngrGetDataValue(runtime::ScriptCall& call);
int fngrResetDataColors(runtime::ScriptCall& call);
int fngrReset(runtime::ScriptCall& call);

// Styles, transparency, labelling and the explode of pie slices.
int fngrSeriesStyleBool(runtime::ScriptCall& call);
int fngrSeriesStyleColor(runtime::ScriptCall& call);
int fngrSeriesStyleFillPat(runtime::ScriptCall& call);
int fngrSeriesStyleLine(runtime::ScriptCall& call);
int fngrSeriesStyleSymType(runtime::ScriptCall& call);
int fngrDataStyleColor(runtime::ScriptCall& call);
int fngrDataStyleFillPat(runtime::ScriptCall& call);
int fngrDataStyleLine(runtime::ScriptCall& call);
int fngrDataStyleSymType(runtime::ScriptCall& call);
int fngrSetSeriesStyle(runtime::ScriptCall& call);
int fngrSetDataStyle(runtime::ScriptCall& call);
int fngrGetSeriesTransparency(runtime::ScriptCall& call);
int fngrSetSeriesTransparency(runtime::ScriptCall& call);
int fngrGetDataTransparency(runtime::ScriptCall& call);
int fngrSetDataTransparency(runtime::ScriptCall& call);
int fngrGetSeriesLabelling(runtime::ScriptCall& call);
int fngrSetSeriesLabelling(runtime::ScriptCall& call);
int fngrGetDataLabelling(runtime::ScriptCall& call);
int fngrSetDataLabelling(runtime::ScriptCall& call);
int fngrGetDataPieExplode(runtime::ScriptCall& call);
int fngrSetDataPieExplode(runtime::ScriptCall& call);

// Import, save-as, the picture to the clipboard and the part under the pointer.
int fngrImportFile(runtime::ScriptCall& call);
int fngrImportString(runtime::ScriptCall& call);
int fngrImportClipboard(runtime::ScriptCall& call);
int fngrSaveAs(runtime::ScriptCall& call);
int fngrClipboard(runtime::ScriptCall& call);
int fngrObjectAtPointer(runtime::ScriptCall& call);

struct RPGraphScriptFunctionEntry {
  std::u16string_view name;
  RPGraphScriptFunction function;
};
// The functions by name, for the host's script binding.
std::span<const RPGraphScriptFunctionEntry> rpGraphScriptFunctions();

}  // namespace rp
