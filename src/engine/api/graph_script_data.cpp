// The script graph functions of series, categories and data points.

#include <array>
#include <cstring>
#include <memory>

#include "engine/api/graph_host_value.h"
#include "engine/api/graph_script_call.h"
#include "engine/api/graph_script_functions.h"

namespace rp {

using runtime::ScriptCall;
using runtime::ScriptType;
using runtime::ScriptValue;

namespace {

// The position of a named series, sign-extended from 16 bits as the script sees it.
std::int16_t SeriesByName(BGRGraphHandle graph, const std::u16string& name) {
  // A position above 32767 turns negative here, and callers that test for at least 1 then treat it
  // as not found.
  return static_cast<std::int16_t>(BGR_GetSeriesByName(graph, GraphText(name)));
}

// One or two data values: the first, and the second when the call has `withSecond` arguments. Unless the target
// shows a scatter graph a pair is handed over in the graph's order, the category first.
struct DataValues {
  // Held by pointer because a GraphHostValue can be neither copied nor moved.
  std::array<std::unique_ptr<GraphHostValue>, 2> values;
  std::array<BGRHostValue, 2> records{};
  std::int32_t count = 0;

  // Consumes one or two script arguments at once, so it must be constructed exactly where the
  // values stand in the argument order.
  DataValues(GraphScriptCall& c, bool withSecond) {
    Add(c.Value());
    if (withSecond) Add(c.Value());
  }
  void Add(const ScriptValue* value) {
    // A missing argument still fills its slot, as a null double; Value() has already set the
    // call's null flag for it.
    values[count] = std::make_unique<GraphHostValue>(value != nullptr ? *value : ScriptValue::Null(ScriptType::Double));
    ++count;
  }
  BGRHostValue* Records(GraphScriptCall& c) {
    // These are shallow copies whose pointers lead into `values`, so this object must live through
    // the graph call. Refilling them on each call also keeps a second call from undoing the swap.
    for (std::int32_t i = 0; i < count; ++i) records[i] = values[i]->Record();
    // A script passes the value first: 10 and then "Jan" reach the graph as "Jan", 10. For a
    // scatter graph the two stay in the script's order, and a single value is never moved.
    if (count == 2 && !c.Call().Context().TargetIsScatter(c.Target())) std::swap(records[0], records[1]);
    return records.data();
  }
};

// The category value of a call, as a record for the graph.
std::unique_ptr<GraphHostValue> CategoryValue(GraphScriptCall& c) {
  // Consumes the next argument; a missing one becomes a null string record and marks the call as
  // null.
  const ScriptValue* value = c.Value();
  return std::make_unique<GraphHostValue>(value != nullptr ? *value : ScriptValue::Null(ScriptType::String));
}

// A function that reads a count of the graph.
int CountOf(ScriptCall& call, std::int32_t (*count)(BGRGraphHandle)) {
  // Serves both kinds of target. The count comes back as a 16-bit integer, and -1 stands for no
  // graph or a null argument.
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  return c.ReturnShort(count(graph));
}

// A function whose one graph call means success at 0, and is a change then.
template <class Apply>
int ChangeAtZero(GraphScriptCall& c, BGRGraphHandle graph, Apply apply) {
  // `apply` runs only past this test, so the callers' lambdas may use the graph and the fetched
  // values without checking them again.
  if (c.Null() || !graph) return c.ReturnShort(-1);
  // A failed call leaves the chart and the window alone; only success drops the chart and
  // repaints.
  if (apply() != 0) return c.ReturnShort(-1);
  c.Changed(graph);
  return c.ReturnShort(1);
}

}  // namespace

int fngrAddSeries(ScriptCall& call) {
  GraphScriptCall c(call);
  const auto name = c.String();
  // This lookup consumes no argument, so it may follow the name. A target on a control yields no
  // graph, which makes this function work on stand-alone graphs only.
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  // The name can be dereferenced because a missing one has set the null flag. Position 0 is fixed
  // here, so fngrInsertSeries with position 0 makes the very same call.
  const std::int32_t result = BGR_CreateSeries(graph, GraphText(*name), 0);
  // A result of 0 means no series was made, so there is nothing to redraw.
  if (result != 0) c.Changed(graph);
  return c.ReturnShort(result);
}

int fngrInsertSeries(ScriptCall& call) {
  GraphScriptCall c(call);
  const auto name = c.String();
  const std::int16_t position = c.Short();
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  const std::int32_t result = BGR_CreateSeries(graph, GraphText(*name), position);
  if (result != 0) c.Changed(graph);
  return c.ReturnShort(result);
}

int fngrDeleteSeries(ScriptCall& call) {
  GraphScriptCall c(call);
  const auto name = c.String();
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  // The name is looked up only after the null test, since it is dereferenced here.
  const std::int16_t position = SeriesByName(graph, *name);
  // A name that is not found gives a position below 1. The lambda then answers -1 without
  // destroying anything, and the script gets -1.
  return ChangeAtZero(c, graph, [&] { return position >= 1 ? BGR_DestroySeries(graph, position) : -1; });
}

int fngrFindSeries(ScriptCall& call) {
  GraphScriptCall c(call);
  // The graph must be found before the name is fetched: on a control the graph object's name comes
  // first and the series name second.
  const BGRGraphHandle graph = c.FindGraph();
  const auto name = c.String();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  return c.ReturnShort(BGR_GetSeriesByName(graph, GraphText(*name)));
}

int fngrSeriesCount(ScriptCall& call) {
  return CountOf(call, &BGR_GetSeriesCount);
}

int fngrSeriesName(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  const std::int16_t series = c.Short();
  // A failure gives an empty text, which carries the null mark only if an argument or the target
  // was null.
  if (c.Null() || !graph) return c.ReturnText({});
  // The graph hands out a pointer to its own text, so the script gets a copy; a null pointer
  // becomes an empty text.
  return c.ReturnText(CopyGraphText(BGR_GetSeriesName(graph, series)));
}

int fngrAddCategory(ScriptCall& call) {
  GraphScriptCall c(call);
  const auto value = CategoryValue(c);
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  const std::int32_t result = BGR_InsertCategoryHostValue(graph, 0, &value->Record());
  // Categories count as added only above 0, whereas a new series counts at any result but 0.
  if (result > 0) c.Changed(graph);
  return c.ReturnShort(result);
}

int fngrInsertCategory(ScriptCall& call) {
  GraphScriptCall c(call);
  // The category value stands before the position in the script's arguments, so it is fetched
  // first.
  const auto value = CategoryValue(c);
  const std::int16_t position = c.Short();
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  const std::int32_t result = BGR_InsertCategoryHostValue(graph, position, &value->Record());
  if (result > 0) c.Changed(graph);
  return c.ReturnShort(result);
}

int fngrDeleteCategory(ScriptCall& call) {
  GraphScriptCall c(call);
  const auto value = CategoryValue(c);
  const BGRGraphHandle graph = c.StandAloneGraph();
  // ChangeAtZero tests the null flag before it runs this, so a missing or null category never
  // reaches the graph.
  return ChangeAtZero(c, graph, [&] { return BGR_DeleteCategoryHostValue(graph, &value->Record()); });
}

int fngrFindCategory(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  const auto value = CategoryValue(c);
  if (c.Null() || !graph) return c.ReturnShort(-1);
  return c.ReturnShort(BGR_FindCategoryHostValue(graph, &value->Record()));
}

int fngrCategoryCount(ScriptCall& call) {
  return CountOf(call, &BGR_GetCategoryCount);
}

int fngrCategoryName(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  const std::int16_t category = c.Short();
  if (c.Null() || !graph) return c.ReturnText({});
  return c.ReturnText(CopyGraphText(BGR_GetCategoryLabel(graph, category)));
}

int fngrAddData(ScriptCall& call) {
  GraphScriptCall c(call);
  const std::int16_t series = c.Short();
  // Series and value make two arguments after the target, so a third means that the second half of
  // a pair was passed.
  DataValues values(c, c.Count() > 2);
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnLong(-1);
  // `values` owns what the records point to, so it has to stay alive until this call returns.
  const std::int32_t result = BGR_InsertItemHostValue(graph, series, 0, values.Records(c), values.count);
  if (result != -1) c.Changed(graph);
  // Returned as a 32-bit long, so a result above 32767 is not cut as it would be by ReturnShort.
  return c.ReturnLong(result);
}

int fngrInsertData(ScriptCall& call) {
  GraphScriptCall c(call);
  const std::int16_t series = c.Short();
  const std::int16_t position = c.Short();
  // Series, position and value are the three fixed arguments here, so the pair begins at four.
  DataValues values(c, c.Count() > 3);
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnLong(-1);
  const std::int32_t result = BGR_InsertItemHostValue(graph, series, position, values.Records(c), values.count);
  if (result != -1) c.Changed(graph);
  return c.ReturnLong(result);
}

int fngrModifyData(ScriptCall& call) {
  GraphScriptCall c(call);
  const std::int16_t series = c.Short();
  const std::int16_t point = c.Short();
  DataValues values(c, c.Count() > 3);
  const BGRGraphHandle graph = c.StandAloneGraph();
  if (c.Null() || !graph) return c.ReturnShort(-1);
  // Any result of 0 or more is success and is reported to the script as a plain 1.
  if (BGR_SetItemHostValue(graph, series, point, values.Records(c), values.count) < 0) return c.ReturnShort(-1);
  c.Changed(graph);
  return c.ReturnShort(1);
}

int fngrDeleteData(ScriptCall& call) {
  GraphScriptCall c(call);
  const std::int16_t series = c.Short();
  const std::int16_t point = c.Short();
  const BGRGraphHandle graph = c.StandAloneGraph();
  return ChangeAtZero(c, graph, [&] { return BGR_DeleteItem(graph, series, point); });
}

int fngrDataCount(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  const auto name = c.String();
  if (c.Null() || !graph) return c.ReturnLong(-1);
  // The script names the series, but the graph counts by position, so the name is resolved first;
  // an unknown name answers -1 without asking for a count.
  const std::int16_t position = SeriesByName(graph, *name);
  return c.ReturnLong(position >= 1 ? BGR_GetItemCount(graph, position) : -1);
}

int fngrGetData(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  const std::int16_t series = c.Short();
  const std::int16_t point = c.Short();
  // The part is optional and defaults to 1. It must not be fetched when absent, because Long()
  // would take the missing argument for a null and spoil the whole call. Count() already leaves
  // out the graph object's name, so the limit of 3 holds on a control too.
  const std::int32_t part = c.Count() >= 3 ? c.Long() : 1;
  if (c.Null() || !graph) return c.ReturnDouble(-1.0);
  return c.ReturnDouble(BGR_GetItemNumber(graph, series, point, part));
}

int fngrGetDataValue(ScriptCall& call) {
  GraphScriptCall c(call);
  const BGRGraphHandle graph = c.FindGraph();
  const std::int16_t series = c.Short();
  const std::int16_t point = c.Short();
  ScriptValue* variable = c.Reference();
  // Reference() does not count nulls, so it is done here: a variable that is null on entry makes
  // the call fail even though it is only to be written.
  c.AddNull(variable == nullptr || variable->null);
  // The part follows the variable in the argument order, so it can be fetched only after the
  // reference.
  const std::int32_t part = c.Count() >= 4 ? c.Long() : 1;
  if (c.Null() || !graph || variable == nullptr) return c.ReturnShort(-1);
  // The variable's present type decides how the point is read and is not changed to suit the data.
  switch (variable->type) {
    case ScriptType::Double:
      ScriptCall::SetReferenceDouble(*variable, BGR_GetItemNumber(graph, series, point, part));
      return c.ReturnShort(1);
    case ScriptType::String: {
      const RPChar* text = BGR_GetItemString(graph, series, point, part);
      // No text means failure, and the variable keeps its old value.
      if (text == nullptr) return c.ReturnShort(-1);
      ScriptCall::SetReferenceText(*variable, CopyGraphText(text));
      return c.ReturnShort(1);
    }
    case ScriptType::Date:
    case ScriptType::Time:
    case ScriptType::DateTime: {
      const RPDateTime* when = nullptr;
      // Success needs both a zero status and a record, because the pointer is dereferenced next.
      // All three kinds of variable are set from the full date-time.
      if (BGR_GetItemDateTime(graph, series, point, part, &when) != 0 || when == nullptr) return c.ReturnShort(-1);
      ScriptCall::SetReferenceDateTime(*variable, bgrDateTimeFromHost(*when));
      return c.ReturnShort(1);
    }
    // Other variable types, such as Integer or Long, get no conversion: the call answers -1 and
    // leaves them untouched.
    default:
      return c.ReturnShort(-1);
  }
}

int fngrResetDataColors(ScriptCall& call) {
  GraphScriptCall c(call);
  // Unlike the functions that add or delete data, this one also accepts a graph object on a
  // control, whose name has to be consumed before series and point.
  const BGRGraphHandle graph = c.FindGraph();
  const std::int16_t series = c.Short();
  const std::int16_t point = c.Short();
  return ChangeAtZero(c, graph, [&] { return BGR_ResetItemColors(graph, series, point); });
}

int fngrReset(ScriptCall& call) {
  GraphScriptCall c(call);
  const std::int32_t mode = c.Long();
  const BGRGraphHandle graph = c.StandAloneGraph();
  // The mode is passed on unchecked, and the window is redrawn only when the reset answers 0.
  return ChangeAtZero(c, graph, [&] { return BGR_Reset(graph, mode); });
}

}  // namespace rp
