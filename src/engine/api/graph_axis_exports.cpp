// The graph exports of the axes' settings: select the axis, read or store its field, or call the axis operation.

#include <algorithm>
#include <optional>
#include <string>

#include "engine/api/graph_door.h"
#include "engine/api/graph_host_value.h"
#include "engine/api/graph_kept_records.h"
#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

// Serves the C entry points that read and change one axis of a graph. A call goes through
// AxisDoor, which uses GraphDoor to find the live graph, asks that graph for the axis the selector
// names, and runs the export's lambda with both. Plain fields are covered by a macro that writes a
// getter and setter pair; bounds, rounding, titles and whole value records go through the
// operations of the axis or the graph. Many setters mark the graph dirty, and those for the title
// and the whole record also drop the D3D chart.
constexpr std::int32_t kRefused = -1;

// Nests inside GraphDoor, so a dead handle, a selector without an axis and an exception in the
// work all answer the same failure value. Result is deduced from that value: kRefused makes the
// export answer a 32-bit integer, 0.0 a double. The work's own return is then converted to it.
template <class Result, class Work>
Result AxisDoor(BGRGraphHandle handle, std::int32_t selector, Result failure, Work&& work) {
  return GraphDoor(handle, failure, [&](BGRGraph& graph) -> Result {
    BGRAxis* axis = graph.Axis(selector);
    if (axis == nullptr) return failure;
    return work(graph, *axis);
  });
}

// Shared by the two string getters; ofMax picks the upper bound. The buffer is emptied before the
// axis is asked, so a caller whose bound has no text form gets null back and still holds a
// terminated, empty string. A null buffer or a capacity below 1 is refused before anything is
// written.
RPChar* BoundText(BGRAxis& axis, bool ofMax, RPChar* buffer, std::int16_t capacity) {
  if (buffer == nullptr || capacity < 1) return nullptr;
  buffer[0] = 0;
  const std::optional<std::u16string> text = axis.BoundText(ofMax, capacity);
  if (!text) return nullptr;
  std::copy(text->begin(), text->end(), buffer);
  // The terminator goes just after the copied units, so the text may hold at most capacity - 1 of
  // them: with a capacity of 8, seven units and the zero. The capacity is handed to the axis above
  // because nothing is cut here.
  buffer[text->size()] = 0;
  return buffer;
}

}  // namespace
}  // namespace rp

using namespace rp;

// Writes one getter and one setter for a field of BGRAxis. The getter widens the field to 32 bits,
// enumerations included; the setter casts the number back to the field's own type without a range
// check, so callers must pass a meaningful value. Type is the setter's parameter type alone, part
// of the exported signature, and must not change for existing callers.
#define RP_AXIS_FIELD(Name, field, Type)                                                              \
  RP_API std::int32_t BGR_GetAxis##Name(BGRGraphHandle handle, std::int32_t selector) {               \
    return AxisDoor(handle, selector, kRefused,                                                       \
                    [&](BGRGraph&, BGRAxis& axis) { return static_cast<std::int32_t>(axis.field); }); \
  }                                                                                                   \
  RP_API std::int32_t BGR_SetAxis##Name(BGRGraphHandle handle, std::int32_t selector, Type value) {   \
    return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {                 \
      graph.MarkDirty();                                                                              \
      axis.field = static_cast<decltype(axis.field)>(value);                                          \
      return 0;                                                                                       \
    });                                                                                               \
  }

extern "C" {

// This line, for example, yields BGR_GetAxisAutoScale and BGR_SetAxisAutoScale. The two division
// counts below take a 16-bit parameter, yet their getters still answer 32 bits.
RP_AXIS_FIELD(AutoScale, autoScale, std::int32_t)
RP_AXIS_FIELD(DropLines, dropLines, std::int32_t)
RP_AXIS_FIELD(Frame, frame, std::int32_t)
RP_AXIS_FIELD(PrimaryLine, primaryLine, std::int32_t)
RP_AXIS_FIELD(SecondaryLine, secondaryLine, std::int32_t)
RP_AXIS_FIELD(OriginLine, originLine, std::int32_t)
RP_AXIS_FIELD(MajorGridLine, majorGridLine, std::int32_t)
RP_AXIS_FIELD(MinorGridLine, minorGridLine, std::int32_t)
RP_AXIS_FIELD(MajorTic, majorTic, std::int32_t)
RP_AXIS_FIELD(MinorTic, minorTic, std::int32_t)
RP_AXIS_FIELD(MajorDivs, majorDivs, std::int16_t)
RP_AXIS_FIELD(MinorDivs, minorDivs, std::int16_t)
RP_AXIS_FIELD(ScaleType, scaleType, std::int32_t)
RP_AXIS_FIELD(ValueType, valueType, std::int32_t)
RP_AXIS_FIELD(ShadeBackEdge, shadeBackEdge, std::int32_t)

RP_API std::int32_t BGR_GetAxisLabelEveryN(BGRGraphHandle handle, std::int32_t selector, std::uint16_t* every) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    // A null output pointer answers the same -1 as a dead handle, so the caller cannot tell the
    // two apart.
    if (every == nullptr) return -1;
    *every = axis.labelEveryN;
    return 0;
  });
}

RP_API std::int32_t BGR_SetAxisLabelEveryN(BGRGraphHandle handle, std::int32_t selector, std::uint16_t every) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    axis.labelEveryN = every;
    return 0;
  });
}

// A failure answers 0.0, which is also a possible bound; the return value alone does not prove
// that the axis exists.
RP_API double BGR_GetAxisMinVal(BGRGraphHandle handle, std::int32_t selector) {
  return AxisDoor(handle, selector, 0.0, [&](BGRGraph&, BGRAxis& axis) { return axis.min; });
}
RP_API double BGR_GetAxisMaxVal(BGRGraphHandle handle, std::int32_t selector) {
  return AxisDoor(handle, selector, 0.0, [&](BGRGraph&, BGRAxis& axis) { return axis.max; });
}

// The bound comes by pointer so that null can mean "no value" and be answered with -1. Otherwise
// the code from SetMin is passed on unchanged.
RP_API std::int32_t BGR_SetAxisMinVal(BGRGraphHandle handle, std::int32_t selector, const double* value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    graph.MarkDirty();
    return value ? axis.SetMin(*value) : -1;
  });
}
RP_API std::int32_t BGR_SetAxisMaxVal(BGRGraphHandle handle, std::int32_t selector, const double* value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    graph.MarkDirty();
    return value ? axis.SetMax(*value) : -1;
  });
}
// Both bounds must be present, and they go to the axis in one call, so the pair is handled
// together and not through two separate setter calls.
RP_API std::int32_t BGR_SetAxisMinMaxVal(BGRGraphHandle handle, std::int32_t selector, const double* minimum,
                                         const double* maximum) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    graph.MarkDirty();
    return minimum && maximum ? axis.SetMinMax(*minimum, *maximum) : -1;
  });
}

RP_API std::int32_t BGR_GetAxisMinValDateTime(BGRGraphHandle handle, std::int32_t selector, RPDateTime* value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    runtime::DateTime moment;
    // The order of the tests matters: the stored bound is checked before it is dereferenced, and
    // the conversion to a date comes last. The caller's record is written after all three pass, so
    // it keeps its old content on failure.
    if (!axis.minValue || value == nullptr || axis.minValue->GetDateTime(moment) != 0) return -1;
    *value = bgrDateTimeToHost(moment);
    return 0;
  });
}
RP_API std::int32_t BGR_GetAxisMaxValDateTime(BGRGraphHandle handle, std::int32_t selector, RPDateTime* value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    runtime::DateTime moment;
    if (!axis.maxValue || value == nullptr || axis.maxValue->GetDateTime(moment) != 0) return -1;
    *value = bgrDateTimeToHost(moment);
    return 0;
  });
}
// A null value answers -2 here and -3 in the setter of the upper bound, which keeps both apart
// from the -1 of a dead handle or unknown axis.
RP_API std::int32_t BGR_SetAxisMinValDateTime(BGRGraphHandle handle, std::int32_t selector, const RPDateTime* value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    return value ? axis.SetMinDateTime(bgrDateTimeFromHost(*value)) : -2;
  });
}
RP_API std::int32_t BGR_SetAxisMaxValDateTime(BGRGraphHandle handle, std::int32_t selector, const RPDateTime* value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    return value ? axis.SetMaxDateTime(bgrDateTimeFromHost(*value)) : -3;
  });
}
RP_API std::int32_t BGR_SetAxisMinMaxValDateTime(BGRGraphHandle handle, std::int32_t selector,
                                                 const RPDateTime* minimum, const RPDateTime* maximum) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    // The codes differ from those of the single setters: a null minimum gives -1, a null maximum
    // -2. With both null the minimum is reported, being tested first.
    if (minimum == nullptr) return -1;
    if (maximum == nullptr) return -2;
    return axis.SetMinMaxDateTime(bgrDateTimeFromHost(*minimum), bgrDateTimeFromHost(*maximum));
  });
}

RP_API RPChar* BGR_GetAxisMinValString(BGRGraphHandle handle, std::int32_t selector, RPChar* buffer,
                                       std::int16_t capacity) {
  // The cast gives the template a real pointer type to deduce; a bare nullptr would make Result
  // std::nullptr_t, to which the work's RPChar* does not convert.
  return AxisDoor(handle, selector, static_cast<RPChar*>(nullptr),
                  [&](BGRGraph&, BGRAxis& axis) { return BoundText(axis, false, buffer, capacity); });
}
RP_API RPChar* BGR_GetAxisMaxValString(BGRGraphHandle handle, std::int32_t selector, RPChar* buffer,
                                       std::int16_t capacity) {
  return AxisDoor(handle, selector, static_cast<RPChar*>(nullptr),
                  [&](BGRGraph&, BGRAxis& axis) { return BoundText(axis, true, buffer, capacity); });
}
RP_API std::int32_t BGR_SetAxisMinMaxValString(BGRGraphHandle handle, std::int32_t selector, const RPChar* minimum,
                                               const RPChar* maximum) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    // Tested before the graph is marked, so a call refused for a null text leaves a clean graph
    // clean.
    if (minimum == nullptr || maximum == nullptr) return -1;
    graph.MarkDirty();
    // Both texts are read as zero-terminated UTF-16, so the caller must terminate them.
    return axis.SetMinMaxFromText(reinterpret_cast<const char16_t*>(minimum),
                                  reinterpret_cast<const char16_t*>(maximum));
  });
}

RP_API double BGR_GetAxisRoundTo(BGRGraphHandle handle, std::int32_t selector) {
  return AxisDoor(handle, selector, 0.0, [&](BGRGraph&, BGRAxis& axis) { return axis.roundTo; });
}
RP_API std::int32_t BGR_SetAxisRoundTo(BGRGraphHandle handle, std::int32_t selector, double value) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    graph.MarkDirty();
    axis.SetRoundTo(value);
    return 0;
  });
}
RP_API std::int32_t BGR_GetAxisRoundToUnit(BGRGraphHandle handle, std::int32_t selector, std::int32_t* unit) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    if (unit == nullptr) return -1;
    *unit = static_cast<std::int32_t>(axis.roundToUnit);
    return 0;
  });
}
RP_API std::int32_t BGR_SetAxisRoundToUnit(BGRGraphHandle handle, std::int32_t selector, std::int32_t unit) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    // Negative units stop here with -1; a larger number is cast and left to SetRoundToUnit, whose
    // code is returned.
    return unit < 0 ? -1 : axis.SetRoundToUnit(static_cast<BGRRoundUnit>(unit));
  });
}

RP_API const RPChar* BGR_GetAxisLabel(BGRGraphHandle handle, std::int32_t selector) {
  return AxisDoor(handle, selector, static_cast<const RPChar*>(nullptr), [&](BGRGraph&, BGRAxis& axis) {
    // Null comes back when the axis has no title object or when the title holds no text. Otherwise
    // the pointer leads into the title's own string: the caller must not free it, and must copy it
    // if it is needed after the title changes or the graph is destroyed.
    const std::u16string* text = axis.title ? axis.title->GetText() : nullptr;
    return text ? reinterpret_cast<const RPChar*>(text->c_str()) : nullptr;
  });
}
RP_API std::int32_t BGR_SetAxisLabel(BGRGraphHandle handle, std::int32_t selector, const RPChar* text) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    // A null text becomes an empty view, since building a view from a null pointer is undefined.
    // The graph sets the title rather than the axis, which is why the selector is passed on.
    int result = graph.SetAxisTitleText(
        selector, text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view());
    if (result == 0 && axis.title != nullptr && axis.title->GetText() != nullptr) {
      // Anchor titles are numbered with the graph's own title at 1, so axis selectors 0, 1 and 2
      // land on 2, 3 and 4. The text is read back from the stored title, not taken from the
      // argument.
      bgrWriteAnchorTitle(graph, selector + 2, *axis.title->GetText());
    }
    // Reached for failed results too, so the picture and the D3D chart are renewed whatever code
    // is returned.
    graph.MarkDirty();
    graph.DropD3DChart();
    return result;
  });
}

RP_API std::int32_t BGR_GetAxisValues(BGRGraphHandle handle, std::int32_t selector, BGRAxisValues* values) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph&, BGRAxis& axis) {
    if (values == nullptr) return -1;
    axis.GetValues(*values);
    return 0;
  });
}
RP_API std::int32_t BGR_SetAxisValues(BGRGraphHandle handle, std::int32_t selector, const BGRAxisValues* values) {
  return AxisDoor(handle, selector, kRefused, [&](BGRGraph& graph, BGRAxis& axis) {
    if (values == nullptr) return -1;
    graph.MarkDirty();
    graph.DropD3DChart();
    // The temporary lives until the end of this full expression, so its record stays valid for the
    // whole SetValues call. Binding the record to a reference on a line of its own would leave it
    // dangling.
    axis.SetValues(BGRKeptAxisValues(*values).record);
    return 0;
  });
}

}  // extern "C"
