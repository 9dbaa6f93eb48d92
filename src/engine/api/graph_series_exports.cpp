// The graph exports of series and data points: find the series and point by position, check, call the model.

#include <memory>
#include <optional>

#include "engine/api/graph_door.h"
#include "engine/api/graph_host_value.h"
#include "engine/graph/axis.h"
#include "engine/graph/axis_data_type.h"
#include "engine/graph/category_list.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

// The answer most doors give for a refused handle or a missing series. Getters that use -1 for a
// missing out pointer pass -2 to the door instead, so their callers can tell the two cases apart.
constexpr std::int32_t kRefused = -1;

// Null text becomes an empty view, so a callee that gets this view cannot tell null from empty
// text. Doors where that matters test the pointer first or pass it on raw. The view does not own
// the characters and reads up to the closing zero, so it must not outlive the caller's buffer.
std::u16string_view TextOf(const RPChar* text) {
  return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

// Runs `work` on the series at `position`, inside GraphDoor. The same `failure` serves for a
// refused graph and for a missing series. Result is deduced from `failure`, which is why doors
// that answer text pass a null pointer cast to the text type and not a bare nullptr.
template <class Result, class Work>
Result SeriesDoor(BGRGraphHandle handle, std::int32_t position, Result failure, Work&& work) {
  // The return type is spelled out so that `failure` and the answer of `work` may differ in type,
  // as long as both convert to Result.
  return GraphDoor(handle, failure, [&](BGRGraph& graph) -> Result {
    BGRSeries* series = graph.Series(position);
    if (series == nullptr) return failure;
    return work(graph, *series);
  });
}

// Builds on SeriesDoor and adds the search for the point. A refused graph, a missing series and a
// missing point all give -1, so `work` may use its reference without checks, but the caller cannot
// tell which of them was missing.
template <class Work>
std::int32_t PointDoor(BGRGraphHandle handle, std::int32_t position, std::int32_t point, Work&& work) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) -> std::int32_t {
    BGRDataItem* item = series.Point(point);
    if (item == nullptr) return -1;
    return work(graph, series, *item);
  });
}

// Shared by the colour getters of series and points. A missing `color` pointer is refused before
// the object is read, and nothing is written then.
std::int32_t OutColour(BGRAttrObject& object, BGRColourRole role, std::uint32_t* color) {
  if (color == nullptr) return -1;
  *color = object.Color(role);
  return 0;
}

// The line attributes of a series or data point, made from a copy of its display attributes at the first change;
// null when it has neither.
template <class Owner>
BGRDisplayAttributes* OwnLineAttributes(Owner& owner) {
  // Line attributes that exist already are handed back unchanged, so the copy is made once and
  // later changes build on it. Copying keeps a line colour from reaching the attributes that also
  // colour the body, which a point may be borrowing from its series.
  if (!owner.lineAttributes) {
    if (!owner.Attributes()) return nullptr;
    owner.lineAttributes = std::make_shared<BGRDisplayAttributes>(*owner.Attributes());
    // The flag and the pointer belong together: BGR_ResetItemColors clears both when it gives the
    // line attributes up.
    owner.ownsLineAttributes = true;
  }
  return owner.lineAttributes.get();
}

// The checks and conversions of the host-value doors. Answers 0 with the values, or the failure code. An accepted
// change of an axis' type may make the graph's test or sample data again, so the series is found again by its
// position afterwards: `series` is the one to write to (null with -1 when the position holds none any more).
int HostValues(BGRGraph& graph, BGRSeries*& series, std::int32_t position, std::int32_t point, BGRHostValue* records,
               std::int32_t count, std::unique_ptr<BGRValue>& x, std::unique_ptr<BGRValue>& y, bool& madeNull) {
  // Set before any return, because HostValueDoor reads it whatever the answer is. The checks then
  // run in a fixed order, each with its own code: -1 point, -2 count, -3 records or first value,
  // -4 second value, -5 a type that does not fit the axes.
  madeNull = false;
  if (point < 0) return -1;
  if (count != 1 && count != 2) return -2;
  if (records == nullptr) return -3;
  bool nullFirst = (records[0].flags & BGR_HOST_VALUE_NULL) != 0;
  bool nullSecond = count == 2 && (records[1].flags & BGR_HOST_VALUE_NULL) != 0;
  // One null record is enough to make the whole point null, and the other record is then never
  // converted. With count 1 the second record is not looked at, since the array may hold only one.
  if (nullFirst || nullSecond) {
    madeNull = true;
    // Point 0 passed the check above but is refused here, because making a point null needs an
    // existing one. `madeNull` stays true even for that -1, so HostValueDoor hands the answer on
    // as it is.
    return point < 1 ? -1 : series->MakeItemNull(point);
  }
  std::unique_ptr<BGRValue> first;
  if (bgrValueFromHostValue(series->labelText, &records[0], &first) != 0) return -3;
  // A single record is the y value. `x` stays empty, so the write step receives a null x and has
  // to cope with it.
  if (count == 1) {
    if (!bgrValueTypeFits(graph, static_cast<std::int32_t>(first->DataType()))) return -5;
    y = std::move(first);
  } else {
    std::unique_ptr<BGRValue> second;
    if (bgrValueFromHostValue(series->labelText, &records[1], &second) != 0) return -4;
    auto xType = static_cast<std::int32_t>(first->DataType());
    auto yType = static_cast<std::int32_t>(second->DataType());
    // When both types equal those of the axes already, the fit checks are skipped, and with them
    // any change they could make to the axes. Otherwise the category type is tried first, and the
    // value type is asked about only if that one fits.
    bool same = xType == static_cast<std::int32_t>(graph.categoryAxis->dataType) &&
                yType == static_cast<std::int32_t>(graph.valueAxis->dataType);
    if (!same && !(bgrCategoryTypeFits(graph, xType) && bgrValueTypeFits(graph, yType))) return -5;
    // The values are handed out only after the type checks, so a refusal leaves both `x` and `y`
    // empty.
    x = std::move(first);
    y = std::move(second);
  }
  series = graph.Series(position);
  return series == nullptr ? -1 : 0;
}

// The doors that write host values into a point: the values checked and converted by HostValues, then
// `write(series, x, y)` unless the check made the point null (its answer then). A refused check answers `refused`,
// or its own code without one.
template <class Write>
std::int32_t HostValueDoor(BGRGraphHandle handle, std::int32_t position, std::int32_t point, BGRHostValue* values,
                           std::int32_t count, std::optional<std::int32_t> refused, Write&& write) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& found) -> std::int32_t {
    // A pointer and not the reference, because HostValues may replace it with the series found
    // again. Writing through `found` afterwards could touch a series that no longer exists.
    BGRSeries* series = &found;
    std::unique_ptr<BGRValue> x, y;
    bool madeNull = false;
    int result = HostValues(graph, series, position, point, values, count, x, y, madeNull);
    // Tested before the result, since a point made null successfully also answers 0 and would
    // otherwise go on to `write` with two null values.
    if (madeNull) return result;
    // With `refused` set, every code from HostValues folds into that one number. With nullopt, a
    // type that does not fit reaches the caller as -5.
    if (result != 0) return refused.value_or(result);
    return write(*series, x.get(), y.get());
  });
}

}  // namespace

}  // namespace rp

using namespace rp;

extern "C" {

RP_API std::int32_t BGR_CreateSeries(BGRGraphHandle handle, const RPChar* name, std::int32_t position) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The name goes on as a raw pointer and not through TextOf, so bgrCreateSeries can still tell
    // a null name from an empty one.
    return bgrCreateSeries(graph, reinterpret_cast<const char16_t*>(name), position);
  });
}

RP_API std::int32_t BGR_DestroySeries(BGRGraphHandle handle, std::int32_t series) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrDestroySeries(graph, series); });
}

RP_API std::int32_t BGR_GetSeriesByName(BGRGraphHandle handle, const RPChar* name) {
  // A null name answers -1 without a search. Without this test TextOf would turn it into a search
  // for a series with an empty name.
  return GraphDoor(handle, kRefused,
                   [&](BGRGraph& graph) { return name ? bgrFindSeriesByName(graph, TextOf(name)) : -1; });
}

RP_API std::int32_t BGR_GetSeriesCount(BGRGraphHandle handle) {
  // A refused handle counts as 0 series, unlike the -1 of the neighbouring doors, so a caller
  // looping up to the count simply does nothing.
  return GraphDoor(handle, 0, [&](BGRGraph& graph) { return graph.SeriesCount(); });
}

// The answer points into the series' own string. The caller must not free it, and it holds only
// until the name is changed or the series goes away.
RP_API const RPChar* BGR_GetSeriesName(BGRGraphHandle handle, std::int32_t position) {
  return SeriesDoor(handle, position, static_cast<const RPChar*>(nullptr),
                    [&](BGRGraph&, BGRSeries& series) { return reinterpret_cast<const RPChar*>(series.name.c_str()); });
}

// SetName gets the raw pointer and so can see a null name, while the label door below turns null
// into empty text.
RP_API std::int32_t BGR_SetSeriesName(BGRGraphHandle handle, std::int32_t position, const RPChar* name) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) {
    return series.SetName(reinterpret_cast<const char16_t*>(name));
  });
}

RP_API std::int32_t BGR_SetSeriesLabel(BGRGraphHandle handle, std::int32_t position, const RPChar* text) {
  return SeriesDoor(handle, position, kRefused,
                    [&](BGRGraph&, BGRSeries& series) { return series.SetLabel(TextOf(text)); });
}

// Makes the getter and setter pair for one colour role. The setter marks the graph dirty before
// SetColor runs, so the picture counts as stale even when the colour is refused.
#define RP_SERIES_COLOUR(Name, Role)                                                                            \
  RP_API std::int32_t BGR_GetSeries##Name(BGRGraphHandle handle, std::int32_t position, std::uint32_t* color) { \
    return SeriesDoor(handle, position, kRefused,                                                               \
                      [&](BGRGraph&, BGRSeries& series) { return OutColour(series, Role, color); });            \
  }                                                                                                             \
  RP_API std::int32_t BGR_SetSeries##Name(BGRGraphHandle handle, std::int32_t position, std::uint32_t color) {  \
    return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {                     \
      graph.MarkDirty();                                                                                        \
      return series.SetColor(Role, color);                                                                      \
    });                                                                                                         \
  }
// The first argument is pasted into both names: `Color` gives BGR_GetSeriesColor and
// BGR_SetSeriesColor, both working on the foreground role.
RP_SERIES_COLOUR(Color, BGRColourRole::Foreground)
RP_SERIES_COLOUR(BkColor, BGRColourRole::Background)
RP_SERIES_COLOUR(ShadeColor, BGRColourRole::Shade)
#undef RP_SERIES_COLOUR

RP_API std::int32_t BGR_GetSeriesFill(BGRGraphHandle handle, std::int32_t position, std::int16_t* pattern) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) {
    if (pattern == nullptr) return -1;
    *pattern = static_cast<std::int16_t>(series.Pattern());
    return 0;
  });
}

RP_API std::int32_t BGR_SetSeriesFill(BGRGraphHandle handle, std::int32_t position, std::int32_t pattern) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {
    // Marked before SetFill, so the mark stands whatever SetFill answers.
    graph.MarkDirty();
    return series.SetFill(static_cast<BGRFillPattern>(pattern));
  });
}

RP_API std::int32_t BGR_GetSeriesLineType(BGRGraphHandle handle, std::int32_t position, std::int32_t* style) {
  // -2 means that the graph or series was not found, -1 that `style` is null. The handle and
  // position are checked first, so a call with both mistakes answers -2.
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    if (style == nullptr) return -1;
    *style = bgrLineTypeStyle(series.lineType);
    return 0;
  });
}

RP_API std::int32_t BGR_GetSeriesLineTypeEx(BGRGraphHandle handle, std::int32_t position, std::int32_t* style,
                                            std::int16_t* width) {
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    // Both pointers are required and tested before the first write, so a refused call leaves
    // neither output half filled.
    if (style == nullptr || width == nullptr) return -1;
    *style = bgrLineTypeStyle(series.lineType);
    *width = bgrLineTypeWidth(series.lineType);
    return 0;
  });
}

// Stores the whole word as given. Style and width are both read back out of this one word, so the
// call replaces both of them. BGR_SetSeriesLineTypeEx builds the word from its two parts.
RP_API std::int32_t BGR_SetSeriesLineType(BGRGraphHandle handle, std::int32_t position, std::int32_t lineType) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {
    series.lineType = lineType;
    graph.MarkDirty();
    return 0;
  });
}

RP_API std::int32_t BGR_SetSeriesLineTypeEx(BGRGraphHandle handle, std::int32_t position, std::int32_t style,
                                            std::int16_t width) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {
    series.lineType = bgrLineTypeWord(style, width);
    graph.MarkDirty();
    return 0;
  });
}

RP_API std::int32_t BGR_GetSeriesLineColor(BGRGraphHandle handle, std::int32_t position, std::uint32_t* color) {
  // Tested outside the door, so a null pointer answers -1 even when the handle or position is bad
  // too.
  if (color == nullptr) return -1;
  // Until the line has attributes of its own it shows the foreground colour of the series, so the
  // getter falls back to that.
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    *color = series.lineAttributes ? series.lineAttributes->Color(BGRColourRole::Foreground)
                                   : series.Color(BGRColourRole::Foreground);
    return 0;
  });
}

// The first call gives the line its own copy of the attributes. From then on
// BGR_GetSeriesLineColor reads that copy, and a later change of the series' foreground no longer
// shows in its answer.
RP_API std::int32_t BGR_SetSeriesLineColor(BGRGraphHandle handle, std::int32_t position, std::uint32_t color) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {
    BGRDisplayAttributes* line = OwnLineAttributes(series);
    // A series without any attributes has nothing to copy, and the call ends before the graph is
    // marked dirty.
    if (line == nullptr) return -1;
    graph.MarkDirty();
    return line->SetColor(BGRColourRole::Foreground, color);
  });
}

RP_API std::int32_t BGR_GetSeriesOverlay(BGRGraphHandle handle, std::int32_t position, std::int32_t* flag) {
  if (flag == nullptr) return -1;
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    *flag = series.overlay ? 1 : 0;
    return 0;
  });
}

RP_API std::int32_t BGR_SetSeriesOverlay(BGRGraphHandle handle, std::int32_t position, std::int32_t flag) {
  // Any flag other than 0 counts as on, so 5 has the same effect as 1.
  return SeriesDoor(handle, position, kRefused,
                    [&](BGRGraph&, BGRSeries& series) { return series.SetOverlay(flag != 0, position); });
}

RP_API std::int32_t BGR_GetSeriesBitmapEnum(BGRGraphHandle handle, std::int32_t position, std::int32_t* number) {
  if (number == nullptr) return -1;
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    *number = series.marker;
    return 0;
  });
}

RP_API std::int32_t BGR_SetSeriesBitmapEnum(BGRGraphHandle handle, std::int32_t position, std::int32_t number) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) { return series.SetMarker(number); });
}

// The sort mode belongs to the graph as a whole, so this door and its setter take no series
// position.
RP_API std::int32_t BGR_GetSeriesSort(BGRGraphHandle handle, std::int32_t* mode) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    if (mode == nullptr) return -1;
    *mode = static_cast<std::int32_t>(graph.seriesSort);
    return 0;
  });
}

RP_API std::int32_t BGR_SetSeriesSort(BGRGraphHandle handle, std::int32_t mode) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return graph.SetSeriesSort(static_cast<BGRSort>(mode)); });
}

RP_API std::int32_t BGR_GetItemCount(BGRGraphHandle handle, std::int32_t position) {
  // A missing series answers -1, which keeps it apart from a count of 0.
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) { return series.PointCount(); });
}

RP_API std::int32_t BGR_InsertItem(BGRGraphHandle handle, std::int32_t position, std::int32_t point, double value,
                                   const RPChar* category) {
  // The answer of InsertItem is passed on untouched, while BGR_SetItem below folds a positive one
  // into 0.
  return SeriesDoor(handle, position, kRefused,
                    [&](BGRGraph&, BGRSeries& series) { return series.InsertItem(point, TextOf(category), value); });
}

RP_API std::int32_t BGR_SetItem(BGRGraphHandle handle, std::int32_t position, std::int32_t point, double value,
                                const RPChar* category) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) {
    std::int32_t used = series.SetItem(point, TextOf(category), value);
    // Positive answers of SetItem mean success and become 0; 0 and negative codes pass through. So
    // 4 becomes 0, while -1 stays -1.
    return used > 0 ? 0 : used;
  });
}

RP_API std::int32_t BGR_InsertItemDouble(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                         const double* values, std::int32_t count) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) {
    // Three values get a code of their own, ahead of the general -2 for a wrong count. The count
    // is judged before the pointer, so a null array with count 3 answers -3 and not -1.
    if (count == 3) return -3;
    if (count != 2) return -2;
    if (values == nullptr || point < 0) return -1;
    // The first value is x and the second y, the same order as in BGR_SetItemDouble.
    return series.InsertItemXY(point, values[0], values[1]);
  });
}

RP_API std::int32_t BGR_SetItemDouble(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                      const double* values, std::int32_t count) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) {
    // Unlike the insert door, this one also accepts three values, though only the first two are
    // read.
    if (count != 2 && count != 3) return -2;
    if (values == nullptr) return -1;
    // Point 0 asks for a new point behind the last one: with 5 points it becomes 6. Other numbers,
    // negative ones included, go to SetItemXY unchanged.
    std::int32_t used = series.SetItemXY(point == 0 ? series.PointCount() + 1 : point, values[0], values[1]);
    return used > 0 ? 0 : used;
  });
}

RP_API std::int32_t BGR_InsertItemHostValue(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                            BGRHostValue* values, std::int32_t count) {
  // The -1 folds all refusals of HostValues into one answer. A positive result of the insertion
  // reaches the caller as it is, and 0 or less becomes -1. If a record was null, the caller gets
  // the answer of the null path instead.
  return HostValueDoor(handle, position, point, values, count, -1, [&](BGRSeries& series, BGRValue* x, BGRValue* y) {
    std::int32_t used = series.InsertItemValues(point, x, y);
    return used > 0 ? used : -1;
  });
}

RP_API std::int32_t BGR_SetItemHostValue(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                         BGRHostValue* values, std::int32_t count) {
  // nullopt lets the separate codes of HostValues through, so the caller learns which argument was
  // refused. Success is 0 here, where the insert door gives a positive number.
  return HostValueDoor(handle, position, point, values, count, std::nullopt,
                       [&](BGRSeries& series, BGRValue* x, BGRValue* y) {
                         std::int32_t used = series.SetItemValues(point, x, y);
                         return used > 0 ? 0 : used;
                       });
}

RP_API std::int32_t BGR_SetItemNull(BGRGraphHandle handle, std::int32_t position, std::int32_t point) {
  return SeriesDoor(handle, position, kRefused,
                    [&](BGRGraph&, BGRSeries& series) { return series.MakeItemNull(point); });
}

RP_API std::int32_t BGR_DeleteItem(BGRGraphHandle handle, std::int32_t position, std::int32_t point) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) { return series.DeleteItem(point); });
}

RP_API std::int32_t BGR_ItemIsNull(BGRGraphHandle handle, std::int32_t position, std::int32_t point) {
  // A refused graph, a missing series and a missing point all answer 1. A caller that skips null
  // points therefore skips these as well.
  return SeriesDoor(handle, position, 1, [&](BGRGraph&, BGRSeries& series) {
    const BGRDataItem* item = series.Point(point);
    return item == nullptr || item->isNull ? 1 : 0;
  });
}

RP_API double BGR_GetItemNumber(BGRGraphHandle handle, std::int32_t position, std::int32_t point, std::int32_t part) {
  return SeriesDoor(handle, position, 0.0, [&](BGRGraph& graph, BGRSeries& series) -> double {
    // Part 2 is the series itself, so its position is the answer. This comes before the search for
    // the point, which need not exist here.
    if (part == 2) return position;
    const BGRDataItem* item = series.Point(point);
    if (item == nullptr) return 0.0;
    const BGRValue* value = nullptr;
    if (part == 1) {
      value = item->y.get();
    } else if (part == 0) {
      // In a scatter graph each point carries its own x. In other graphs the categories are kept
      // once for the whole graph and are found by the number of the point.
      value = graph.IsScatter() ? item->x.get() : graph.Categories().At(point);
    } else {
      return 0.0;
    }
    double number = 0;
    if (value == nullptr) return 0.0;
    // A value that cannot be read as a number answers the number of its point: if GetDouble
    // refuses the category of point 3, the result is 3.0. A missing value has already answered 0.0
    // above.
    return value->GetDouble(number) == 0 ? number : static_cast<double>(point);
  });
}

// Declared ahead because BGR_GetItemString hands part 0 over to it.
RP_API const RPChar* BGR_GetCategoryLabel(BGRGraphHandle handle, std::int32_t position);

RP_API const RPChar* BGR_GetItemString(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                       std::int32_t part) {
  if (part == 0) {
    // Only the existence of the series is checked inside the door. The door has returned before
    // BGR_GetCategoryLabel is called, as that export takes the handle itself. `point` serves as
    // the label's position, because categories are shared by the series.
    bool hasSeries = GraphDoor(handle, false, [&](BGRGraph& graph) { return graph.Series(position) != nullptr; });
    return hasSeries ? BGR_GetCategoryLabel(handle, point) : nullptr;
  }
  return SeriesDoor(handle, position, static_cast<const RPChar*>(nullptr),
                    [&](BGRGraph&, BGRSeries& series) -> const RPChar* {
                      if (part == 2) return reinterpret_cast<const RPChar*>(series.name.c_str());
                      const BGRDataItem* item = series.Point(point);
                      // Parts other than 1 end here with null, as do a missing point and a point
                      // without a y value.
                      if (part != 1 || item == nullptr || !item->y) return nullptr;
                      const std::u16string* text = item->y->GetText();
                      // A y value that holds no text answers null; it is not turned into text. The
                      // pointer leads into the value's own string, so the caller must neither free
                      // it nor keep it after the value changes.
                      return text ? reinterpret_cast<const RPChar*>(text->c_str()) : nullptr;
                    });
}

RP_API std::int32_t BGR_GetItemDateTime(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                        std::int32_t part, const RPDateTime** value) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph&, BGRSeries& series) -> std::int32_t {
    // For part 2 the return value is the position itself and `*value` is left untouched, so the
    // caller must not read it then.
    if (part == 2) return position;
    BGRDataItem* item = series.Point(point);
    if (item == nullptr || value == nullptr || (part != 0 && part != 1)) return -1;
    // Part 0 takes the x held by the point, in every kind of graph. It does not turn to the shared
    // categories as BGR_GetItemNumber does.
    BGRValue* held = part == 0 ? item->x.get() : item->y.get();
    runtime::DateTime* record = held ? held->DateTimeRecord() : nullptr;
    // Reached by an empty point as well as by a value without a date record.
    if (record == nullptr) return -1;
    // The caller gets a pointer to the engine's own record seen as the public type, not a copy.
    // The build stops if the two sizes drift apart; the order of the fields is not checked, so
    // both types must be changed together.
    static_assert(sizeof(RPDateTime) == sizeof(runtime::DateTime));
    *value = reinterpret_cast<const RPDateTime*>(record);
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                     std::uint32_t* color) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries& series, BGRDataItem& item) {
    if (OutColour(item, BGRColourRole::Foreground, color) != 0) return -1;
    // In a pie, a point that still has the series' colour gets the default colour for its number,
    // so that the slices differ. The test compares colour values, so a point given exactly the
    // series' colour is treated the same way.
    if (graph.IsPie() && *color == series.Color(BGRColourRole::Foreground)) *color = bgrDefaultSeriesColor(point);
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemShadeColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                          std::uint32_t* color) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries& series, BGRDataItem& item) {
    if (OutColour(item, BGRColourRole::Shade, color) != 0) return -1;
    // The test is on the foreground colours although the shade is asked for. The shade thus
    // changes over in the same cases as the answer of BGR_GetItemColor, and is the halved form of
    // the default colour given there.
    if (graph.IsPie() && item.Color(BGRColourRole::Foreground) == series.Color(BGRColourRole::Foreground)) {
      *color = bgrHalvedColour(bgrDefaultSeriesColor(point));
    }
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemBkColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                       std::uint32_t* color) {
  return PointDoor(handle, position, point, [&](BGRGraph&, BGRSeries&, BGRDataItem& item) {
    return OutColour(item, BGRColourRole::Background, color);
  });
}

namespace {

// Common body of the three point colour setters. It uses GraphDoor and searches by itself so that
// the graph is marked dirty before the series and point are looked for; PointDoor would skip the
// mark when either is missing.
std::int32_t SetItemColour(BGRGraphHandle handle, std::int32_t position, std::int32_t point, BGRColourRole role,
                           std::uint32_t color) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    graph.MarkDirty();
    BGRSeries* series = graph.Series(position);
    BGRDataItem* item = series ? series->Point(point) : nullptr;
    return item ? item->SetColor(role, color) : -1;
  });
}

}  // namespace

RP_API std::int32_t BGR_SetItemColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                     std::uint32_t color) {
  return SetItemColour(handle, position, point, BGRColourRole::Foreground, color);
}
RP_API std::int32_t BGR_SetItemBkColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                       std::uint32_t color) {
  return SetItemColour(handle, position, point, BGRColourRole::Background, color);
}
RP_API std::int32_t BGR_SetItemShadeColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                          std::uint32_t color) {
  return SetItemColour(handle, position, point, BGRColourRole::Shade, color);
}

RP_API std::int32_t BGR_GetItemFill(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                    std::int16_t* pattern) {
  return PointDoor(handle, position, point, [&](BGRGraph&, BGRSeries&, BGRDataItem& item) {
    if (pattern == nullptr) return -1;
    *pattern = static_cast<std::int16_t>(item.Pattern());
    return 0;
  });
}

RP_API std::int32_t BGR_SetItemFill(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                    std::int32_t pattern) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // Same order as in SetItemColour: the mark is set even if the point turns out to be missing.
    graph.MarkDirty();
    BGRSeries* series = graph.Series(position);
    BGRDataItem* item = series ? series->Point(point) : nullptr;
    return item ? item->SetFill(static_cast<BGRFillPattern>(pattern)) : -1;
  });
}

RP_API std::int32_t BGR_ResetItemColors(BGRGraphHandle handle, std::int32_t position, std::int32_t point) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries& series, BGRDataItem& item) {
    // Read before anything else, because the steps below replace the attributes that hold it. A
    // reset concerns the colours, and the point keeps its fill pattern.
    BGRFillPattern pattern = item.Pattern();
    item.BorrowAttributes(series.Attributes());
    // Without series attributes there is nothing to copy and the pattern is not written back.
    // Otherwise SetFill has to come after the assignment, which would bring in the series'
    // pattern.
    if (series.Attributes()) {
      item.AssignDisplayAttributes(*series.Attributes());
      item.Attributes()->SetFill(pattern);
    }
    // Without line attributes of its own the point's line colour is looked up again along the
    // fallbacks in BGR_GetItemLineColor.
    item.lineAttributes.reset();
    item.ownsLineAttributes = false;
    graph.MarkDirty();
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemLineType(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                        std::int32_t* style) {
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    if (style == nullptr) return -1;
    *style = bgrLineTypeStyle(series.ItemLineType(point));
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemLineTypeEx(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                          std::int32_t* style, std::int16_t* width) {
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    if (style == nullptr || width == nullptr) return -1;
    // The word is fetched once, so that style and width come from the same line type.
    std::int32_t word = series.ItemLineType(point);
    *style = bgrLineTypeStyle(word);
    *width = bgrLineTypeWidth(word);
    return 0;
  });
}

RP_API std::int32_t BGR_SetItemLineType(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                        std::int32_t lineType) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries&, BGRDataItem& item) {
    graph.MarkDirty();
    // The word replaces style and width together, as in the series' setter.
    item.lineType = lineType;
    return 0;
  });
}

RP_API std::int32_t BGR_SetItemLineTypeEx(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                          std::int32_t style, std::int16_t width) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries&, BGRDataItem& item) {
    graph.MarkDirty();
    item.lineType = bgrLineTypeWord(style, width);
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemLineColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                         std::uint32_t* color) {
  if (color == nullptr) return -1;
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    const BGRDataItem* item = series.Point(point);
    // The nearest source wins: the point's line attributes, its own display attributes, the
    // series' line attributes, then the series' foreground. Comparing the two Attributes() tells
    // own from borrowed ones. A borrowing point in a series with blue foreground and red line
    // answers red. A missing point takes the series' colour too, with 0 as the answer.
    if (item != nullptr && item->lineAttributes) {
      *color = item->lineAttributes->Color(BGRColourRole::Foreground);
    } else if (item != nullptr && item->Attributes() && item->Attributes() != series.Attributes()) {
      *color = item->Color(BGRColourRole::Foreground);
    } else if (series.lineAttributes) {
      *color = series.lineAttributes->Color(BGRColourRole::Foreground);
    } else {
      *color = series.Color(BGRColourRole::Foreground);
    }
    return 0;
  });
}

RP_API std::int32_t BGR_SetItemLineColor(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                         std::uint32_t color) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries&, BGRDataItem& item) {
    BGRDisplayAttributes* line = OwnLineAttributes(item);
    // Here -2 means that the point exists but has no attributes to copy, while -1 covers a missing
    // graph, series or point.
    if (line == nullptr) return -2;
    graph.MarkDirty();
    return line->SetColor(BGRColourRole::Foreground, color);
  });
}

RP_API std::int32_t BGR_GetItemBitmapEnum(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                          std::int32_t* number) {
  if (number == nullptr) return -1;
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    *number = series.ItemMarker(point);
    return 0;
  });
}

RP_API std::int32_t BGR_SetItemBitmapEnum(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                          std::int32_t number) {
  return PointDoor(handle, position, point, [&](BGRGraph& graph, BGRSeries&, BGRDataItem& item) {
    // A named marker needs a name, which this call has no parameter for. It is refused before
    // anything changes.
    if (number == bgr_marker::kNamed) return -1;
    graph.MarkDirty();
    // The number takes over from a name set earlier, so the old name must not stay beside it.
    item.markerName.reset();
    item.marker = number;
    bool builtIn = number == bgr_marker::kNone || number == bgr_marker::kInherit ||
                   (number >= 1 && number <= bgr_marker::kLastBuiltIn);
    // The number is already stored at this point. -2 tells the caller that it is not one of the
    // built-in markers, not that the call had no effect.
    return builtIn ? 0 : -2;
  });
}

RP_API std::int32_t BGR_GetItemPieExplodePercent(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                                 std::int32_t* percent) {
  if (percent == nullptr) return -1;
  return SeriesDoor(handle, position, -2, [&](BGRGraph&, BGRSeries& series) {
    const BGRDataItem* item = series.Point(point);
    // A missing point answers -1, like a null pointer, while a missing graph or series answers -2.
    if (item == nullptr) return -1;
    *percent = item->explodePercent;
    return 0;
  });
}

RP_API std::int32_t BGR_SetItemPieExplodePercent(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                                 std::int32_t percent) {
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {
    // Both steps come before the check below, so a refused percentage also leaves the graph dirty
    // and its 3D chart dropped.
    graph.MarkDirty();
    graph.DropD3DChart();
    BGRDataItem* item = series.Point(point);
    // Both ends of the range are allowed: 0 and 500 pass, -1 and 501 are refused and leave the old
    // value in place.
    if (item == nullptr || percent < 0 || percent > 500) return -1;
    item->explodePercent = percent;
    return 0;
  });
}

RP_API std::int32_t BGR_GetItemTransparency(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                            std::int32_t* percent) {
  if (percent == nullptr) return -1;
  // ItemTransparency writes through the reference to the caller's number, and its answer is the
  // door's answer.
  return SeriesDoor(handle, position, -2,
                    [&](BGRGraph&, BGRSeries& series) { return series.ItemTransparency(point, *percent); });
}

RP_API std::int32_t BGR_SetItemTransparency(BGRGraphHandle handle, std::int32_t position, std::int32_t point,
                                            std::int32_t percent) {
  // The picture is marked stale before the point is looked for, as by the colour setters.
  return SeriesDoor(handle, position, kRefused, [&](BGRGraph& graph, BGRSeries& series) {
    graph.MarkDirty();
    BGRDataItem* item = series.Point(point);
    if (item == nullptr) return -1;
    // The transparency in effect: the point's own, or the series' when the point holds -1 or less.
    std::int32_t before = item->transparency > -1 ? item->transparency : series.transparency;
    if (item->SetTransparency(percent) != 0) return -1;
    std::int32_t after = item->transparency > -1 ? item->transparency : series.transparency;
    // Compares what was in effect before and after, not what was stored. With the point at -1 and
    // the series at 30, storing 30 keeps the 3D chart, while storing 50 drops it. A refused
    // percentage has returned earlier and keeps the chart.
    if (after != before) graph.DropD3DChart();
    return 0;
  });
}

RP_API std::int32_t BGR_ValidItemDataType(BGRGraphHandle handle, std::int32_t axis, std::int32_t dataType) {
  // Asks about an axis and a type only, so no series or point has to exist.
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrValidItemDataType(graph, axis, dataType); });
}

}  // extern "C"
