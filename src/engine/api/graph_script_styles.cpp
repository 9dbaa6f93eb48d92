// The script graph functions of styles, transparency, labelling and the explode of pie slices. The getters store
// into a variable that the script passes by reference; the two style setters take their overload from the type of
// their style argument.

#include <cmath>

#include "engine/api/graph_door.h"
#include "engine/api/graph_script_call.h"
#include "engine/api/graph_script_functions.h"
#include "engine/graph/series.h"

namespace rp {

using runtime::ScriptCall;
using runtime::ScriptType;
using runtime::ScriptValue;

namespace {

// Colour types.
constexpr std::int32_t kForeground = 0, kBackground = 1, kShade = 2;

std::int16_t SeriesByName(BGRGraphHandle graph, const std::u16string& name) {
  return static_cast<std::int16_t>(BGR_GetSeriesByName(graph, GraphText(name)));
}

// The transparency and labelling calls of the model, through the door of the handle; a stored change repaints.
template <class Work>
int ModelCall(BGRGraphHandle handle, Work work) {
  return GraphDoor(handle, -1, [&](BGRGraph& graph) {
    const int result = work(graph);
    if (result >= 0) graph.MarkDirty();
    return result;
  });
}

// A reading call of the model, which leaves the picture as it is.
template <class Work>
int ModelRead(BGRGraphHandle handle, Work work) {
  return GraphDoor(handle, -1, [&](BGRGraph& graph) { return work(graph); });
}

// The data point that a call names: series number and point number, both counting.
struct PointArguments {
  BGRGraphHandle graph;
  std::int16_t series;
  std::int16_t point;
};
PointArguments PointOf(GraphScriptCall& c) {
  const BGRGraphHandle graph = c.FindGraph();
  const std::int16_t series = c.Short();
  const std::int16_t point = c.Short();
  return {graph, series, point};
}

// The series that a call names by name.
struct SeriesArguments {
  BGRGraphHandle graph;
  std::optional<std::u16string> name;
};
SeriesArguments SeriesOf(GraphScriptCall& c) {
  const BGRGraphHandle graph = c.FindGraph();
  return {graph, c.String()};
}

// The end of a setter: a stored change drops the chart and repaints; 1 then, else -1.
int SetResult(GraphScriptCall& c, BGRGraphHandle graph, std::int32_t result) {
  if (result < 0) return c.ReturnShort(-1);
  c.Changed(graph);
  return c.ReturnShort(1);
}

// Stores a line style and, with a width variable, its width.
void StoreLine(ScriptValue& styleVariable, ScriptValue* widthVariable, std::int32_t style, std::int16_t width) {
  ScriptCall::SetReferenceEnum(styleVariable, static_cast<std::int16_t>(style), ScriptType::LineStyle);
  if (widthVariable != nullptr) ScriptCall::SetReferenceShort(*widthVariable, width);
}

// The style argument of the two style setters: its type word, after the host resolved a type that is no
// enumeration, its value kept to 16 bits, and its null bit.
struct StyleArgument {
  std::uint16_t type = 0;
  std::int16_t value = 0;
  bool null = true;
};
StyleArgument StyleOf(GraphScriptCall& c, bool overlayAllowed) {
  StyleArgument style;
  const std::size_t position = c.Call().NextPosition();
  const ScriptValue* record = c.Reference();
  if (record == nullptr) return style;
  style.type = static_cast<std::uint16_t>(record->type);
  style.null = record->null;
  if (const auto whole = record->WholeValue()) {
    style.value = static_cast<std::int16_t>(*whole);
  } else if (const auto number = record->ToDouble(); number && std::isfinite(*number)) {
    style.value = static_cast<std::int16_t>(static_cast<std::int64_t>(*number));
  }
  constexpr std::uint16_t kUnresolved = 0xC000;
  if (overlayAllowed && style.type == static_cast<std::uint16_t>(ScriptType::Boolean)) return style;
  if (!runtime::IsEnumeratedType(style.type) && style.type != kUnresolved) {
    const std::uint32_t answer = c.Call().Context().ResolveEnumType(static_cast<std::uint32_t>(position & 0xFFFF) |
                                                                    (std::uint32_t{style.type} << 16));
    if ((answer >> 16) != kUnresolved) style.type = static_cast<std::uint16_t>(answer >> 16);
  }
  return style;
}

// The further argument of a style setter: a line width after a line style, else a colour word.
std::optional<std::int32_t> FurtherOf(GraphScriptCall& c, const StyleArgument& style, bool given) {
  if (!given) return std::nullopt;
  if (style.type == static_cast<std::uint16_t>(ScriptType::LineStyle)) return c.Short();
  return c.Long();
}

// How a getter judges: the style getters take any variable and fail on a negative answer of the model; the
// transparency, labelling and explode getters want a variable that is not null, and fail on any answer but 0.
enum class Getter { Style, Strict };

// The end of a getter, with all its arguments read: a null argument, no graph or no variable answers -1; else
// `fetch` fills a value from the model and `store` puts a good one into the variable.
template <class T, class Fetch, class Store>
int GetInto(GraphScriptCall& c, Getter kind, BGRGraphHandle graph, ScriptValue* variable, Fetch fetch, Store store) {
  if (kind == Getter::Strict) c.AddNull(variable == nullptr || variable->null);
  if (c.Null() || !graph || variable == nullptr) return c.ReturnShort(-1);
  T value{};
  const std::int32_t result = fetch(&value);
  if (kind == Getter::Strict ? result != 0 : result < 0) return c.ReturnShort(-1);
  store(*variable, value);
  return c.ReturnShort(1);
}

// A getter whose only argument after the data point is the variable; `fetch` takes graph, series, point, value.
template <class T, class Fetch, class Store>
int GetOfPoint(ScriptCall& call, Getter kind, Fetch fetch, Store store) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  ScriptValue* variable = c.Reference();
  return GetInto<T>(
      c, kind, p.graph, variable, [&](T* value) { return fetch(p.graph, p.series, p.point, value); }, store);
}

// A getter whose only argument after the series name is the variable; `fetch` takes graph, position (below 1
// where no series has the name) and value.
template <class T, class Fetch, class Store>
int GetOfSeries(ScriptCall& call, Getter kind, Fetch fetch, Store store) {
  GraphScriptCall c(call);
  const SeriesArguments s = SeriesOf(c);
  ScriptValue* variable = c.Reference();
  return GetInto<T>(
      c, kind, s.graph, variable, [&](T* value) { return fetch(s.graph, SeriesByName(s.graph, *s.name), value); },
      store);
}

// What the getters store, by the kind of value.
void StoreColour(ScriptValue& variable, std::uint32_t colour) {
  ScriptCall::SetReferenceLong(variable, static_cast<std::int32_t>(colour));
}
void StoreFill(ScriptValue& variable, std::int16_t pattern) {
  ScriptCall::SetReferenceEnum(variable, pattern, ScriptType::FillPattern);
}
void StoreSymbol(ScriptValue& variable, std::int32_t symbol) {
  ScriptCall::SetReferenceEnum(variable, static_cast<std::int16_t>(symbol), ScriptType::MarkerSymbol);
}
void StorePercent(ScriptValue& variable, std::int32_t percent) {
  ScriptCall::SetReferenceShort(variable, static_cast<std::int16_t>(percent));
}
void StoreFlag(ScriptValue& variable, std::int32_t flag) {
  ScriptCall::SetReferenceBool(variable, flag != 0);
}

}  // namespace

// ---- Getters of a data point ----

int fngrDataStyleColor(ScriptCall& call) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  const std::int32_t colourType = c.Long();
  ScriptValue* variable = c.Reference();
  return GetInto<std::uint32_t>(
      c, Getter::Style, p.graph, variable,
      [&](std::uint32_t* colour) {
        return colourType == kForeground   ? BGR_GetItemColor(p.graph, p.series, p.point, colour)
               : colourType == kBackground ? BGR_GetItemBkColor(p.graph, p.series, p.point, colour)
               : colourType == kShade      ? BGR_GetItemShadeColor(p.graph, p.series, p.point, colour)
                                           : BGR_GetItemLineColor(p.graph, p.series, p.point, colour);
      },
      StoreColour);
}

int fngrDataStyleFillPat(ScriptCall& call) {
  return GetOfPoint<std::int16_t>(call, Getter::Style, BGR_GetItemFill, StoreFill);
}

int fngrDataStyleSymType(ScriptCall& call) {
  return GetOfPoint<std::int32_t>(call, Getter::Style, BGR_GetItemBitmapEnum, StoreSymbol);
}

int fngrDataStyleLine(ScriptCall& call) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  ScriptValue* style = c.Reference();
  ScriptValue* width = c.Count() > 3 ? c.Reference() : nullptr;
  if (c.Null() || !p.graph || style == nullptr) return c.ReturnShort(-1);
  std::int32_t lineStyle = 0;
  std::int16_t lineWidth = 0;
  const std::int32_t result = width != nullptr
                                  ? BGR_GetItemLineTypeEx(p.graph, p.series, p.point, &lineStyle, &lineWidth)
                                  : BGR_GetItemLineType(p.graph, p.series, p.point, &lineStyle);
  if (result < 0) return c.ReturnShort(-1);
  StoreLine(*style, width, lineStyle, lineWidth);
  return c.ReturnShort(1);
}

int fngrGetDataTransparency(ScriptCall& call) {
  return GetOfPoint<std::int32_t>(call, Getter::Strict, BGR_GetItemTransparency, StorePercent);
}

int fngrGetDataLabelling(ScriptCall& call) {
  return GetOfPoint<std::int32_t>(
      call, Getter::Strict,
      [](BGRGraphHandle graph, std::int16_t series, std::int16_t point, std::int32_t* flag) {
        return ModelRead(graph, [&](BGRGraph& g) { return bgrGetItemLabelling(g, series, point, flag); });
      },
      StoreFlag);
}

int fngrGetDataPieExplode(ScriptCall& call) {
  return GetOfPoint<std::int32_t>(call, Getter::Strict, BGR_GetItemPieExplodePercent, StorePercent);
}

// ---- Getters of a series ----

int fngrSeriesStyleBool(ScriptCall& call) {
  return GetOfSeries<std::int32_t>(
      call, Getter::Style,
      [](BGRGraphHandle graph, std::int16_t position, std::int32_t* flag) {
        return position < 1 ? -1 : BGR_GetSeriesOverlay(graph, position, flag);
      },
      StoreFlag);
}

int fngrSeriesStyleColor(ScriptCall& call) {
  GraphScriptCall c(call);
  const SeriesArguments s = SeriesOf(c);
  const std::int32_t colourType = c.Long();
  ScriptValue* variable = c.Reference();
  return GetInto<std::uint32_t>(
      c, Getter::Style, s.graph, variable,
      [&](std::uint32_t* colour) {
        const std::int16_t position = SeriesByName(s.graph, *s.name);
        if (position < 1) return -1;
        return colourType == kForeground   ? BGR_GetSeriesColor(s.graph, position, colour)
               : colourType == kBackground ? BGR_GetSeriesBkColor(s.graph, position, colour)
               : colourType == kShade      ? BGR_GetSeriesShadeColor(s.graph, position, colour)
                                           : BGR_GetSeriesLineColor(s.graph, position, colour);
      },
      StoreColour);
}

int fngrSeriesStyleFillPat(ScriptCall& call) {
  return GetOfSeries<std::int16_t>(
      call, Getter::Style,
      [](BGRGraphHandle graph, std::int16_t position, std::int16_t* pattern) {
        return position < 1 ? -1 : BGR_GetSeriesFill(graph, position, pattern);
      },
      StoreFill);
}

int fngrSeriesStyleSymType(ScriptCall& call) {
  return GetOfSeries<std::int32_t>(
      call, Getter::Style,
      [](BGRGraphHandle graph, std::int16_t position, std::int32_t* symbol) {
        return position < 1 ? -1 : BGR_GetSeriesBitmapEnum(graph, position, symbol);
      },
      StoreSymbol);
}

int fngrSeriesStyleLine(ScriptCall& call) {
  GraphScriptCall c(call);
  const SeriesArguments s = SeriesOf(c);
  ScriptValue* style = c.Reference();
  ScriptValue* width = c.Count() > 2 ? c.Reference() : nullptr;
  if (c.Null() || !s.graph || style == nullptr) return c.ReturnShort(-1);
  const std::int16_t position = SeriesByName(s.graph, *s.name);
  if (position < 1) return c.ReturnShort(-1);
  std::int32_t lineStyle = 0;
  std::int16_t lineWidth = 0;
  const std::int32_t result = width != nullptr ? BGR_GetSeriesLineTypeEx(s.graph, position, &lineStyle, &lineWidth)
                                               : BGR_GetSeriesLineType(s.graph, position, &lineStyle);
  if (result < 0) return c.ReturnShort(-1);
  StoreLine(*style, width, lineStyle, lineWidth);
  return c.ReturnShort(1);
}

int fngrGetSeriesTransparency(ScriptCall& call) {
  return GetOfSeries<std::int32_t>(
      call, Getter::Strict,
      [](BGRGraphHandle graph, std::int16_t position, std::int32_t* percent) {
        return ModelRead(graph, [&](BGRGraph& g) { return bgrGetSeriesTransparency(g, position, percent); });
      },
      StorePercent);
}

int fngrGetSeriesLabelling(ScriptCall& call) {
  return GetOfSeries<std::int32_t>(
      call, Getter::Strict,
      [](BGRGraphHandle graph, std::int16_t position, std::int32_t* flag) {
        return ModelRead(graph, [&](BGRGraph& g) { return bgrGetSeriesLabelling(g, position, flag); });
      },
      StoreFlag);
}

// ---- Setters of a data point ----

int fngrSetDataPieExplode(ScriptCall& call) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  const std::int16_t percent = c.Short();
  if (c.Null() || !p.graph) return c.ReturnShort(-1);
  return SetResult(c, p.graph, BGR_SetItemPieExplodePercent(p.graph, p.series, p.point, percent));
}

int fngrSetDataTransparency(ScriptCall& call) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  const std::optional<std::int16_t> percent = call.NextShort();  // null: the point follows its series again
  if (c.Null() || !p.graph) return c.ReturnShort(-1);
  const std::int32_t result =
      percent ? BGR_SetItemTransparency(p.graph, p.series, p.point, *percent)
              : ModelCall(p.graph, [&](BGRGraph& g) { return bgrResetItemTransparency(g, p.series, p.point); });
  return SetResult(c, p.graph, result);
}

int fngrSetDataLabelling(ScriptCall& call) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  const std::optional<std::int32_t> flag = call.NextLong();  // null: the point follows its series again
  if (c.Null() || !p.graph) return c.ReturnShort(-1);
  const std::int32_t result = ModelCall(p.graph, [&](BGRGraph& g) {
    return flag ? bgrSetItemLabelling(g, p.series, p.point, *flag) : bgrResetItemLabelling(g, p.series, p.point);
  });
  return SetResult(c, p.graph, result);
}

int fngrSetDataStyle(ScriptCall& call) {
  GraphScriptCall c(call);
  const PointArguments p = PointOf(c);
  const StyleArgument style = StyleOf(c, false);
  c.AddNull(style.null);
  const std::optional<std::int32_t> further = FurtherOf(c, style, c.Count() > 3);
  if (c.Null() || !p.graph) return c.ReturnShort(-1);
  const std::int32_t v = style.value;
  std::int32_t result = -1;
  switch (static_cast<ScriptType>(style.type)) {
    case ScriptType::FillPattern:
      result = BGR_SetItemFill(p.graph, p.series, p.point, v);
      break;
    case ScriptType::ColourType: {
      if (!further) return c.ReturnShort(-1);  // a colour type without its colour word
      const auto colour = static_cast<std::uint32_t>(*further);
      result = v == kForeground   ? BGR_SetItemColor(p.graph, p.series, p.point, colour)
               : v == kBackground ? BGR_SetItemBkColor(p.graph, p.series, p.point, colour)
               : v == kShade      ? BGR_SetItemShadeColor(p.graph, p.series, p.point, colour)
                                  : BGR_SetItemLineColor(p.graph, p.series, p.point, colour);
      break;
    }
    case ScriptType::MarkerSymbol:
      result = BGR_SetItemBitmapEnum(p.graph, p.series, p.point, v);
      break;
    default:
      result = BGR_SetItemLineType(p.graph, p.series, p.point, v);
      if (further && result >= 0) {
        result = BGR_SetItemLineTypeEx(p.graph, p.series, p.point, v, static_cast<std::int16_t>(*further));
      }
      break;
  }
  return SetResult(c, p.graph, result);
}

// ---- Setters of a series ----

int fngrSetSeriesTransparency(ScriptCall& call) {
  GraphScriptCall c(call);
  const SeriesArguments s = SeriesOf(c);
  const std::int16_t percent = c.Short();
  if (c.Null() || !s.graph) return c.ReturnShort(-1);
  const std::int16_t position = SeriesByName(s.graph, *s.name);
  return SetResult(c, s.graph,
                   ModelCall(s.graph, [&](BGRGraph& g) { return bgrSetSeriesTransparency(g, position, percent); }));
}

int fngrSetSeriesLabelling(ScriptCall& call) {
  GraphScriptCall c(call);
  const SeriesArguments s = SeriesOf(c);
  const std::int32_t flag = c.Long();
  if (c.Null() || !s.graph) return c.ReturnShort(-1);
  const std::int16_t position = SeriesByName(s.graph, *s.name);
  return SetResult(c, s.graph,
                   ModelCall(s.graph, [&](BGRGraph& g) { return bgrSetSeriesLabelling(g, position, flag); }));
}

int fngrSetSeriesStyle(ScriptCall& call) {
  GraphScriptCall c(call);
  const SeriesArguments s = SeriesOf(c);
  const StyleArgument style = StyleOf(c, true);
  c.AddNull(style.null);
  const std::optional<std::int32_t> further = FurtherOf(c, style, c.Count() > 2);
  if (c.Null() || !s.graph) return c.ReturnShort(-1);
  const std::int16_t position = SeriesByName(s.graph, *s.name);
  if (position < 1) return c.ReturnShort(-1);
  const std::int32_t v = style.value;
  std::int32_t result = -1;
  switch (static_cast<ScriptType>(style.type)) {
    case ScriptType::FillPattern:
      result = BGR_SetSeriesFill(s.graph, position, v);
      break;
    case ScriptType::ColourType: {
      if (!further) return c.ReturnShort(-1);  // a colour type without its colour word
      const auto colour = static_cast<std::uint32_t>(*further);
      result = v == kForeground   ? BGR_SetSeriesColor(s.graph, position, colour)
               : v == kBackground ? BGR_SetSeriesBkColor(s.graph, position, colour)
               : v == kShade      ? BGR_SetSeriesShadeColor(s.graph, position, colour)
                                  : BGR_SetSeriesLineColor(s.graph, position, colour);
      break;
    }
    case ScriptType::MarkerSymbol:
      result = BGR_SetSeriesBitmapEnum(s.graph, position, v);
      break;
    case ScriptType::Boolean:
      result = BGR_SetSeriesOverlay(s.graph, position, v);
      break;
    default:
      result = BGR_SetSeriesLineType(s.graph, position, v);
      if (further && result >= 0) {
        result = BGR_SetSeriesLineTypeEx(s.graph, position, v, static_cast<std::int16_t>(*further));
      }
      break;
  }
  // The style is stored either way; a graph not yet laid out counts as not set, and is not repainted.
  const std::int32_t plotSize = GraphDoor(s.graph, 0, [](BGRGraph& g) { return g.plotSize; });
  if (plotSize <= 0) return c.ReturnShort(-1);
  return SetResult(c, s.graph, result);
}

}  // namespace rp
