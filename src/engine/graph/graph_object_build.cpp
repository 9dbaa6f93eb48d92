// A graph object's graph, built from its presentation's rows through the graph's exported functions: the object's
// settings, then series and data points from its series, category and values lists over the rows of its range.
// The graph is kept in the object until the data change.

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/band_walk.h"
#include "engine/core/flag_word.h"
#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/core/units.h"
#include "engine/data/nested_report.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "engine/expr/attr_eval.h"
#include "engine/expr/eval_context.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/expr_tree.h"
#include "engine/expr/ordered_rows.h"
#include "engine/gobs/attribute_values.h"
#include "engine/gobs/graph_cache.h"
#include "engine/gobs/graph_gob.h"
#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_object_anchors.h"
#include "engine/graph/graph_table.h"
#include "engine/graph/merge_sort.h"
#include "engine/graph/object_graphs.h"
#include "engine/graph/series.h"
#include "engine/graph/value.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/stored_colour.h"
#include "platform/draw/device_context.h"
#include "platform/text/font.h"
#include "platform/window/message_box.h"
#include "platform/window/system_metrics.h"
#include "recordpane/graph.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

using P = RPGraphPart;
constexpr std::uint16_t kPreviewFonts = 0x8000;
constexpr std::uint16_t kHostValueFlags = 0x0D00;
constexpr std::uint16_t kHostDouble = 4, kHostText = 6, kHostTime = 13, kHostDateTime = 14;
constexpr std::int32_t kCategoryAxis = 1, kValueAxis = 2, kSeriesAxis = 0;

BGRGraphHandle HandleOf(std::uintptr_t value) {
  return reinterpret_cast<BGRGraphHandle>(value);
}
const RPChar* Chars(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

using RangeRows = RPOrderedRows;

// The value of one expression at one row, typed by the expression's result kind, and the host value record that
// hands it to the graph.
struct RowValue {
  ValueKind kind = ValueKind::String;
  bool null = true;
  double number = 0.0;
  runtime::DateTime moment;
  TextRef text;

  static RowValue Of(const RPExprNode* expression, ValueKind kind, const RPEvalContext& context) {
    RowValue value;
    value.kind = kind;
    switch (kind) {
      case ValueKind::Number:
      case ValueKind::Decimal:
        value.number = rpEvalNumber(expression, context);
        value.null = value.number == DBL_MAX;
        break;
      case ValueKind::Time:
        value.moment = rpEvalDateTime(expression, context);
        value.null = value.moment.hour == runtime::kNoTime;
        break;
      case ValueKind::DateTime:
        value.moment = rpEvalDateTime(expression, context);
        value.null = value.moment.year == runtime::kNoDate;
        break;
      default:
        value.text = rpEvalAnyToText(expression, context);
        value.null = value.text.IsNull();
        break;
    }
    return value;
  }

  // Ascending; nulls first; texts by code units.
  friend int Compare(const RowValue& a, const RowValue& b) {
    if (a.null || b.null) return a.null == b.null ? 0 : (a.null ? -1 : 1);
    switch (a.kind) {
      case ValueKind::Number:
      case ValueKind::Decimal:
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
      case ValueKind::Time:
      case ValueKind::DateTime: {
        const auto key = [](const runtime::DateTime& d) {
          return std::tuple(d.year, d.month, d.day, d.hour, d.minute, d.second, d.microseconds);
        };
        const auto ka = key(a.moment), kb = key(b.moment);
        return ka < kb ? -1 : (kb < ka ? 1 : 0);
      }
      default: {
        const int c = a.text.View().compare(b.text.View());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
    }
  }
};

// The ranks of RankKeys by one kind of key: each key's id among the distinct ones as they are first met, then
// those ids put in order. Answers the number of ranks.
template <class Key, class Hash = std::hash<Key>, class KeyOf>
std::uint32_t RankBy(const std::vector<RowValue>& keys, std::vector<std::uint32_t>& ranks, KeyOf keyOf) {
  std::unordered_map<Key, std::uint32_t, Hash> ids;
  std::vector<Key> met;
  bool nulls = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].null) {
      nulls = true;
      continue;
    }
    const auto [at, fresh] = ids.try_emplace(keyOf(keys[i]), static_cast<std::uint32_t>(met.size()));
    if (fresh) met.push_back(at->first);
    ranks[i] = at->second;
  }
  std::vector<std::uint32_t> byRank(met.size());
  std::iota(byRank.begin(), byRank.end(), 0U);
  std::sort(byRank.begin(), byRank.end(), [&](std::uint32_t a, std::uint32_t b) { return met[a] < met[b]; });
  std::vector<std::uint32_t> rankOfId(met.size());
  const std::uint32_t first = nulls ? 1 : 0;
  for (std::size_t r = 0; r < byRank.size(); ++r) rankOfId[byRank[r]] = first + static_cast<std::uint32_t>(r);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].null) ranks[i] = rankOfId[ranks[i]];
  }
  return first + static_cast<std::uint32_t>(met.size());
}

// Numbers and moments as pairs of unsigned words that order as the values do.
using Ordinal = std::pair<std::uint64_t, std::uint64_t>;
struct OrdinalHash {
  std::size_t operator()(const Ordinal& o) const noexcept {
    return std::hash<std::uint64_t>()((o.first * 0x9E3779B97F4A7C15ULL) ^ o.second);
  }
};

// Dense ranks of a list of keys of one kind: keys that Compare finds equal share a rank, and the ranks follow its
// order, nulls first (rank 0). `distinct` is the number of ranks. False, with `ranks` empty, where the keys hold no
// such order: a number that is no number is neither below, above nor equal to any other.
bool RankKeys(const std::vector<RowValue>& keys, std::vector<std::uint32_t>& ranks, std::uint32_t& distinct) {
  ranks.assign(keys.size(), 0);
  distinct = 0;
  if (keys.empty()) return true;
  switch (keys.front().kind) {
    case ValueKind::Number:
    case ValueKind::Decimal:
      for (const RowValue& key : keys) {
        if (!key.null && std::isnan(key.number)) {
          ranks.clear();
          return false;
        }
      }
      distinct = RankBy<Ordinal, OrdinalHash>(keys, ranks, [](const RowValue& key) {
        // Minus zero is zero; a negative number with all its bits flipped, a positive one with its sign bit set,
        // orders as an unsigned word.
        const auto bits = std::bit_cast<std::uint64_t>(key.number + 0.0);
        return Ordinal((bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63), 0);
      });
      return true;
    case ValueKind::Time:
    case ValueKind::DateTime:
      distinct = RankBy<Ordinal, OrdinalHash>(keys, ranks, [](const RowValue& key) {
        const runtime::DateTime& d = key.moment;
        const auto year = static_cast<std::uint64_t>(std::int64_t{d.year} + 32768);
        return Ordinal(year << 40 | std::uint64_t{d.month} << 32 | std::uint64_t{d.day} << 24 |
                           std::uint64_t{d.hour} << 16 | std::uint64_t{d.minute} << 8 | d.second,
                       d.microseconds);
      });
      return true;
    default:
      distinct = RankBy<std::u16string_view>(keys, ranks, [](const RowValue& key) { return key.text.View(); });
      return true;
  }
}

// The positions 0 to n - 1 ordered by their series ranks (none: one series), then their category ranks, positions
// of equal ranks as they stand: the order a stable sort by series, then category, gives.
std::vector<std::int32_t> OrderByRanks(const std::vector<std::uint32_t>& series, std::uint32_t seriesDistinct,
                                       const std::vector<std::uint32_t>& category, std::uint32_t categoryDistinct) {
  const std::size_t n = category.size();
  const auto key = [&](std::size_t i) {
    return (series.empty() ? 0 : std::uint64_t{series[i]}) * categoryDistinct + category[i];
  };
  std::vector<std::int32_t> order(n);
  const std::uint64_t buckets = std::uint64_t{std::max<std::uint32_t>(seriesDistinct, 1)} * categoryDistinct;
  if (buckets <= 2 * n + 1024) {
    // Few keys for the rows: counted into their places.
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(buckets) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) ++starts[static_cast<std::size_t>(key(i)) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    for (std::size_t i = 0; i < n; ++i)
      order[starts[static_cast<std::size_t>(key(i))]++] = static_cast<std::int32_t>(i);
    return order;
  }
  std::vector<std::pair<std::uint64_t, std::int32_t>> keyed(n);
  for (std::size_t i = 0; i < n; ++i) keyed[i] = {key(i), static_cast<std::int32_t>(i)};
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < n; ++i) order[i] = keyed[i].second;
  return order;
}

// The host value record of a value; `hostMoment` holds a date-time it points to.
BGRHostValue HostRecord(RowValue& value, RPDateTime& hostMoment) {
  BGRHostValue record{};
  record.flags = static_cast<std::uint16_t>(kHostValueFlags | (value.null ? BGR_HOST_VALUE_NULL : 0));
  switch (value.kind) {
    case ValueKind::Number:
    case ValueKind::Decimal:
      record.type = kHostDouble;
      record.value.pointer = &value.number;
      break;
    case ValueKind::Time:
    case ValueKind::DateTime:
      record.type = value.kind == ValueKind::Time ? kHostTime : kHostDateTime;
      hostMoment = RPDateTime{value.moment.microseconds, value.moment.year,   value.moment.month,  value.moment.day,
                              value.moment.hour,         value.moment.minute, value.moment.second, 0};
      record.value.pointer = &hostMoment;
      break;
    default:
      record.type = kHostText;
      record.value.pointer = const_cast<char16_t*>(value.text.CStr());
      break;
  }
  return record;
}

// The axis data type of an expression's result kind: text and boolean String (1), numbers Number (2), time Time
// (5), date-time DateTime (3); anything else 0.
std::int32_t AxisDataType(ValueKind kind) {
  switch (kind) {
    case ValueKind::String:
    case ValueKind::Boolean:
      return 1;
    case ValueKind::Number:
    case ValueKind::Decimal:
      return 2;
    case ValueKind::Time:
      return 5;
    case ValueKind::DateTime:
      return 3;
    default:
      return 0;
  }
}

// Expression `index` of an expression list; null when the list or the element is missing.
const RPExprNode* ListExpression(const AttrRef& list, std::size_t index) {
  if (!list || index >= list->children.size()) return nullptr;
  const auto* holder = dynamic_cast<const RPAttrValue*>(list->children[index].get());
  return holder != nullptr ? holder->expression.get() : nullptr;
}
std::size_t ListCount(const AttrRef& list) {
  return list ? list->children.size() : 0;
}

bool Set(const AttrRef& value) {
  return value != nullptr;
}
std::int32_t Number(RPInstance& instance, const AttrRef& value) {
  return rpEvalNumAttr(instance, value.get());
}
// A background or shade colour: as it is when transparent, else resolved.
std::uint32_t BackColour(RPInstance& instance, const AttrRef& value) {
  const auto colour = static_cast<std::uint32_t>(Number(instance, value));
  return (colour & 0x20000000u) != 0 ? colour : rpResolveColour(colour);
}

// The text kinds of the graph and the display group each one takes its font height from.
constexpr std::pair<std::int32_t, GraphDispGroup> kFontHeightGroups[] = {
    {1, GraphDispGroup::Title},       {2, GraphDispGroup::SeriesLabel}, {3, GraphDispGroup::CategoryLabel},
    {4, GraphDispGroup::ValuesLabel}, {5, GraphDispGroup::Series},      {6, GraphDispGroup::Category},
    {7, GraphDispGroup::Values},      {8, GraphDispGroup::Legend},      {9, GraphDispGroup::Pie},
};

// a * b / c in 64 bits, truncated toward zero, as the paint service scales font heights.
std::int32_t ScaleTruncated(std::int64_t a, std::int64_t b, std::int64_t c) {
  return c == 0 ? 0 : static_cast<std::int32_t>(a * b / c);
}

// The logical font of a display group for `dc`, made by the presentation's font service from the group's font
// attributes at the current row.
::BGRLogFont MakeGraphFont(RPInstance& instance, const RPGraphDispPart& group, const platform::DeviceContext& dc) {
  ::BGRLogFont font{};
  if (!instance.presentation) return font;
  instance.presentation->EnsureHelperObjects();
  IRPPaintService* service = instance.presentation->PaintService();
  if (service == nullptr) return font;
  RPFontRecord record;
  record.charset = group.charset;
  record.face = group.face;
  record.family = group.family;
  record.height = group.height;
  record.italic = group.italic;
  record.pitch = group.pitch;
  record.strikethrough = group.strikethrough;
  record.weight = group.weight;
  record.width = group.width;
  record.underline = group.underline;
  record.orientation = group.orientation;
  record.escapement = group.escapement;
  platform::FontDescription description;
  service->DescribeFont(record, description, dc);
  font.height = description.height;
  font.width = description.width;
  font.escapement = description.escapement;
  font.orientation = description.orientation;
  font.weight = description.weight;
  font.italic = description.italic ? 1 : 0;
  font.underline = description.underline ? 1 : 0;
  font.strikeOut = description.strikeOut ? 1 : 0;
  font.charSet = static_cast<std::uint8_t>(description.charset);
  font.pitchAndFamily = static_cast<std::uint8_t>(description.pitchAndFamily);
  const std::size_t length = std::min<std::size_t>(description.face.size(), std::size(font.faceName) - 1);
  for (std::size_t i = 0; i < length; ++i) font.faceName[i] = static_cast<RPChar>(description.face[i]);
  return font;
}

// A display group's font.height in pixels of `dc`: negative heights are points, scaled by the zoom and, in print
// preview, by the preview's zoom; others are in the instance's units. Products are taken in 32 bits at least, so
// that printer resolutions and large zooms do not wrap.
std::int32_t rpGraphFontHeightToPixels(RPInstance& instance, std::int32_t height, const platform::DeviceContext& dc) {
  if (height >= 0) return rpUnitsToPixelsY(instance, height);
  std::int32_t pixels = -ScaleTruncated(-static_cast<std::int64_t>(height), dc.DpiY(), 72);
  if (instance.zoom != 0) pixels = ScaleTruncated(pixels, instance.zoom, 100);
  if (instance.state.Has(State::PrintPreview) && instance.previewZoom != 0) {
    pixels = ScaleTruncated(pixels, instance.previewZoom, 100);
  }
  return pixels;
}

class GraphBuild {
 public:
  GraphBuild(RPInstance& instance, RPObjectRecord& object, const platform::DeviceContext& dc)
      : instance_(instance), object_(object), part_(object.KindPart<P>()), dc_(dc) {}

  std::uintptr_t Run(std::int32_t width, std::int32_t height);

 private:
  bool Reusable() const;
  std::pair<std::int32_t, std::int32_t> RangeRowsOf(std::int32_t count) const;
  void ApplySettings(BGRGraphHandle graph);
  void SetupAxis(BGRGraphHandle graph, std::int32_t selector);
  void LoadData(BGRGraphHandle graph, RangeRows& rows, std::size_t series);
  std::int32_t ApplyDisplayAttributes(BGRGraphHandle graph, const RPGraphDispPart& group, std::int32_t kind);
  void ApplyFontHeights(BGRGraphHandle graph);
  void ApplyPieLabels(BGRGraphHandle graph);
  // The graph type that the object's graphtype stands for.
  BGRGraphType Type() const {
    return static_cast<BGRGraphType>(rpGraphTypeFromSyntax(Number(instance_, part_.graphType)));
  }
  // Keeps the preview-fonts flag in step with the instance's printing state.
  void RecordPreview(bool preview) {
    if (preview) {
      part_.runFlags |= kPreviewFonts;
    } else {
      part_.runFlags &= static_cast<std::uint16_t>(~kPreviewFonts);
    }
  }
  const RPGraphDispPart& Group(GraphDispGroup which) const { return part_.display[static_cast<std::size_t>(which)]; }

  RPInstance& instance_;
  RPObjectRecord& object_;
  P& part_;
  const platform::DeviceContext& dc_;
  std::int32_t unshownValues_ = 0;  // values beyond every number (a sum that overflowed, no number), drawn as null
};

bool GraphBuild::Reusable() const {
  if (part_.range != 0) return false;
  const RPInstance* parent = rpNestedParent(instance_);
  return parent == nullptr ||
         (parent->presentationStyle == PresentationStyle::Composite && rpNestedParent(*parent) == nullptr);
}

// The first row and the count of the range's rows.
std::pair<std::int32_t, std::int32_t> GraphBuild::RangeRowsOf(std::int32_t count) const {
  return rpObjectRangeRows(instance_, part_.range, count);
}

void GraphBuild::ApplySettings(BGRGraphHandle graph) {
  RPInstance& in = instance_;
  const P& p = part_;
  BGR_SetGraphType(graph, static_cast<std::int32_t>(Type()));
  BGR_SetBorder(graph, 0);
  BGR_SetAllColors(graph, rpResolveColour(static_cast<std::uint32_t>(Number(in, p.colour))));
  BGR_SetAllBkColors(graph, BackColour(in, p.backColour));
  BGR_SetShadeColor(graph, BackColour(in, p.shadeColour));
  if (Set(p.perspective)) BGR_SetPerspective(graph, static_cast<std::int16_t>(Number(in, p.perspective)));
  if (Set(p.rotation)) BGR_SetRotation(graph, static_cast<std::int16_t>(Number(in, p.rotation)));
  if (Set(p.depth)) BGR_SetDepth(graph, static_cast<std::int16_t>(Number(in, p.depth)));
  if (Set(p.elevation)) BGR_SetElevation(graph, static_cast<std::int16_t>(Number(in, p.elevation)));
  if (Set(p.spacing)) BGR_SetGap(graph, static_cast<std::int16_t>(Number(in, p.spacing)));
  if (Set(p.overlapPercent)) BGR_SetOverlap(graph, static_cast<std::int16_t>(Number(in, p.overlapPercent)));
  if (Set(p.title)) BGR_SetTitle(graph, Chars(rpEvalStrAttr(in, p.title.get()).CStr()));
  BGR_SetNullDataPlotOption(graph, static_cast<std::int16_t>(Number(in, p.plotNullData)) != 0 ? 1 : 0);
  BGR_SetNew3DRendering(graph, static_cast<std::int16_t>(Number(in, p.render3d)) != 0 ? 1 : 0);
  SetupAxis(graph, kSeriesAxis);
  SetupAxis(graph, kCategoryAxis);
  SetupAxis(graph, kValueAxis);
  if (Set(p.legend)) {
    const std::int32_t legend = Number(in, p.legend);
    BGR_SetLegend(graph, legend >= 0 && legend <= 3 ? legend : 4);
  }
  ApplyDisplayAttributes(graph, Group(GraphDispGroup::Title), 1);
  ApplyDisplayAttributes(graph, Group(GraphDispGroup::Legend), 8);
  ApplyPieLabels(graph);
}

// Pie labels take the pie group where a pie graph gives it a colour, else the legend group; a 3D pie's own display
// expression still shows through the legend group.
void GraphBuild::ApplyPieLabels(BGRGraphHandle graph) {
  constexpr std::int32_t kPieLabels = 9;
  const BGRGraphType type = Type();
  const RPGraphDispPart& pie = Group(GraphDispGroup::Pie);
  if ((type == BGRGraphType::Pie || type == BGRGraphType::Pie3D) && (Set(pie.backColour) || Set(pie.textColour))) {
    ApplyDisplayAttributes(graph, pie, kPieLabels);
    return;
  }
  if (type == BGRGraphType::Pie3D && Set(pie.displayExpression)) {
    RPGraphDispPart legend = Group(GraphDispGroup::Legend);
    legend.displayExpression = pie.displayExpression;
    ApplyDisplayAttributes(graph, legend, kPieLabels);
    return;
  }
  ApplyDisplayAttributes(graph, Group(GraphDispGroup::Legend), kPieLabels);
}

std::int32_t GraphBuild::ApplyDisplayAttributes(BGRGraphHandle graph, const RPGraphDispPart& group, std::int32_t kind) {
  RPInstance& in = instance_;
  BGRTextAttributes record{};
  record.textColor = rpResolveColour(static_cast<std::uint32_t>(Number(in, group.textColour)));
  record.backColor = BackColour(in, group.backColour);
  record.autosize = static_cast<std::uint32_t>(static_cast<std::int16_t>(Number(in, group.autosize)));
  // The definition numbers right 1 and centre 2; the graph the other way round.
  switch (Number(in, group.alignment)) {
    case 1:
      record.alignment = 2;
      break;
    case 2:
      record.alignment = 1;
      break;
    default:
      record.alignment = 0;
      break;
  }
  record.font = MakeGraphFont(in, group, dc_);
  // An unset format leaves the text its default format.
  const TextRef format = Set(group.format) ? rpEvalStrAttr(in, group.format.get()) : TextRef();
  const TextRef expression =
      Set(group.displayExpression) ? rpEvalStrAttr(in, group.displayExpression.get()) : TextRef();
  record.format = Set(group.format) ? Chars(format.CStr()) : nullptr;
  record.displayExpression = Set(group.displayExpression) ? Chars(expression.CStr()) : nullptr;
  return BGR_SetDisplayAttributes(graph, kind, &record);
}

void GraphBuild::ApplyFontHeights(BGRGraphHandle graph) {
  for (const auto& [kind, which] : kFontHeightGroups) {
    const std::int32_t height = rpGraphFontHeightToPixels(instance_, Number(instance_, Group(which).height), dc_);
    BGR_SetFontHeight(graph, kind, static_cast<std::int16_t>(std::clamp<std::int32_t>(height, INT16_MIN, INT16_MAX)));
  }
}

void GraphBuild::SetupAxis(BGRGraphHandle graph, std::int32_t selector) {
  RPInstance& in = instance_;
  const AttrRef& list = selector == kSeriesAxis     ? part_.series
                        : selector == kCategoryAxis ? part_.category
                                                    : part_.values;
  const RPExprNode* first = ListExpression(list, 0);
  if (first == nullptr) {
    // A 3D graph has a series axis even without a series list: its title still takes its group.
    if (selector == kSeriesAxis && !part_.series && BGR_Get3D(graph) == 1) {
      ApplyDisplayAttributes(graph, Group(GraphDispGroup::SeriesLabel), 2);
    }
    return;
  }
  const RPGraphAxis& axis = selector == kSeriesAxis     ? part_.seriesAxis
                            : selector == kCategoryAxis ? part_.categoryAxis
                                                        : part_.valuesAxis;
  const std::int32_t type = AxisDataType(rpEvalKindOf(rpEvalContextFor(in), first));
  if (selector == kSeriesAxis) BGR_SetSeriesDataType(graph, type);
  if (selector == kCategoryAxis) BGR_SetCategoryDataType(graph, type);
  if (selector == kValueAxis) BGR_SetValueDataType(graph, type);

  const auto& v = axis.values;
  const auto number = [&](std::size_t at) { return Number(in, v[at]); };
  const auto line = [&](std::size_t at) { return rpGraphLineStyleFromSyntax(number(at)); };
  const auto tic = [&](std::size_t at) { return rpGraphTicFromSyntax(number(at)); };
  if (Set(v[0])) BGR_SetAxisAutoScale(graph, selector, static_cast<std::int16_t>(number(0)));
  if (Set(v[2])) BGR_SetAxisDropLines(graph, selector, line(2));
  if (Set(v[3])) BGR_SetAxisFrame(graph, selector, line(3));
  if (Set(v[4])) BGR_SetAxisLabel(graph, selector, Chars(rpEvalStrAttr(in, v[4].get()).CStr()));
  if (Set(v[5])) BGR_SetAxisMajorDivs(graph, selector, static_cast<std::int16_t>(number(5)));
  if (Set(v[6])) BGR_SetAxisMajorGridLine(graph, selector, line(6));
  if (Set(v[7])) BGR_SetAxisMajorTic(graph, selector, tic(7));
  const auto bound = [&](std::size_t at) {
    const double value = rpEvalDoubleAttr(in, v[at].get());
    return value == DBL_MAX ? 0.0 : value;
  };
  if (Set(v[8]) && Set(v[9])) {
    const double minimum = bound(9), maximum = bound(8);
    BGR_SetAxisMinMaxVal(graph, selector, &minimum, &maximum);
  } else if (Set(v[8])) {
    const double maximum = bound(8);
    BGR_SetAxisMaxVal(graph, selector, &maximum);
  } else if (Set(v[9])) {
    const double minimum = bound(9);
    BGR_SetAxisMinVal(graph, selector, &minimum);
  }
  if (Set(v[10]) || Set(v[11])) {
    const auto moment = [&](std::size_t at) {
      const runtime::DateTime d = Set(v[at]) ? rpEvalDateTimeAttr(in, v[at].get()) : runtime::DateTime{};
      return RPDateTime{d.microseconds, d.year, d.month, d.day, d.hour, d.minute, d.second, 0};
    };
    const RPDateTime maximum = moment(10), minimum = moment(11);
    const bool hasMaximum = maximum.year != runtime::kNoDate, hasMinimum = minimum.year != runtime::kNoDate;
    if (hasMaximum && hasMinimum) {
      BGR_SetAxisMinMaxValDateTime(graph, selector, &minimum, &maximum);
    } else if (hasMaximum) {
      BGR_SetAxisMaxValDateTime(graph, selector, &maximum);
    } else if (hasMinimum) {
      BGR_SetAxisMinValDateTime(graph, selector, &minimum);
    }
  }
  if (Set(v[12])) BGR_SetAxisMinorDivs(graph, selector, static_cast<std::int16_t>(number(12)));
  if (Set(v[13])) BGR_SetAxisMinorGridLine(graph, selector, line(13));
  if (Set(v[14])) BGR_SetAxisMinorTic(graph, selector, tic(14));
  if (Set(v[15])) BGR_SetAxisOriginLine(graph, selector, line(15));
  if (Set(v[16])) BGR_SetAxisPrimaryLine(graph, selector, line(16));
  if (Set(v[17])) {
    const double roundTo = rpEvalDoubleAttr(in, v[17].get());
    BGR_SetAxisRoundTo(graph, selector, roundTo == DBL_MAX ? 0.0 : roundTo);
  }
  if (Set(v[18])) {
    const std::int32_t unit = number(18);
    BGR_SetAxisRoundToUnit(graph, selector, unit >= 1 && unit <= 7 ? unit : 0);
  }
  if (Set(v[19])) {
    const std::int32_t scale = number(19);
    BGR_SetAxisScaleType(graph, selector, scale == 2 ? 1 : scale == 3 ? 2 : 0);
  }
  if (Set(v[20])) {
    const std::int32_t scale = number(20);
    BGR_SetAxisValueType(graph, selector, scale >= 2 && scale <= 4 ? scale - 1 : 0);
  }
  if (Set(v[21])) BGR_SetAxisSecondaryLine(graph, selector, line(21));
  if (Set(v[22])) BGR_SetAxisShadeBackEdge(graph, selector, static_cast<std::int16_t>(number(22)));
  if (Set(v[1])) BGR_SetAxisLabelEveryN(graph, selector, static_cast<std::uint16_t>(number(1)));
  const auto sortOf = [&](const AttrRef& sort) {
    const std::int32_t mode = Number(in, sort);
    return mode == 1 || mode == 2 ? mode : 0;
  };
  if (selector == kSeriesAxis) {
    ApplyDisplayAttributes(graph, Group(GraphDispGroup::Series), 5);
    ApplyDisplayAttributes(graph, Group(GraphDispGroup::SeriesLabel), 2);
    BGR_SetSeriesSort(graph, sortOf(part_.seriesSort));
  } else if (selector == kCategoryAxis) {
    ApplyDisplayAttributes(graph, Group(GraphDispGroup::Category), 6);
    ApplyDisplayAttributes(graph, Group(GraphDispGroup::CategoryLabel), 3);
    BGR_SetCategorySort(graph, sortOf(part_.categorySort));
  } else {
    ApplyDisplayAttributes(graph, Group(GraphDispGroup::Values), 7);
    ApplyDisplayAttributes(graph, Group(GraphDispGroup::ValuesLabel), 4);
  }
}

// Puts the categories that a one-series fill will insert into an empty sorted list beforehand, in order, so that
// the fill finds each one rather than moving every later category and point for it. Done only where each insert
// would go straight to the list: a graph with categories and that one series, number values on a number value
// axis, and category keys of the category axis' type; the list and its points come out as the fill alone makes
// them.
void PrefillCategories(BGRGraphHandle handle, std::int32_t seriesNumber, ValueKind valueKind,
                       const std::vector<RowValue>& categoryKeys, const std::vector<std::int32_t>& starts) {
  if (valueKind != ValueKind::Number && valueKind != ValueKind::Decimal) return;
  BGRGraph* graph = bgrResolveGraph(reinterpret_cast<std::uintptr_t>(handle));
  if (graph == nullptr || graph->IsScatter() || graph->SeriesCount() != 1) return;
  const BGRSeries* series = graph->Series(seriesNumber);
  if (series == nullptr || graph->valueAxis->dataType != BGRDataType::Number) return;
  BGRCategoryList& categories = graph->Categories();
  if (!categories.Sorted() || categories.Count() != 0) return;
  std::vector<std::unique_ptr<BGRValue>> keys;
  keys.reserve(starts.size());
  for (const std::int32_t start : starts) {
    const RowValue& key = categoryKeys[static_cast<std::size_t>(start)];
    if (key.null) continue;
    switch (key.kind) {
      case ValueKind::Number:
      case ValueKind::Decimal:
        keys.push_back(std::make_unique<BGRNumberValue>(series->labelText, key.number));
        break;
      case ValueKind::Time:
      case ValueKind::DateTime:
        return;
      default:
        keys.push_back(std::make_unique<BGRStringValue>(series->labelText, std::u16string_view(key.text.CStr())));
        break;
    }
    if (keys.back()->DataType() != graph->categoryAxis->dataType) return;
  }
  categories.AppendInOrder(std::move(keys));
}

// Fills the data of series number `s` from the rows, which it may reorder.
void GraphBuild::LoadData(BGRGraphHandle graph, RangeRows& rows, std::size_t s) {
  const std::size_t categories = ListCount(part_.category), values = ListCount(part_.values);
  if (categories == 0 || values == 0) return;
  const RPExprNode* category = ListExpression(part_.category, std::min(s, categories - 1));
  const RPExprNode* value = ListExpression(part_.values, std::min(s, values - 1));
  if (category == nullptr || value == nullptr) return;
  const RPExprNode* series = ListExpression(part_.series, s);

  RPEvalContext context = rpEvalContextFor(instance_);
  context.rows = &rows;
  const ValueKind categoryKind = rpEvalKindOf(context, category);
  const ValueKind valueKind = rpEvalKindOf(context, value);
  const ValueKind seriesKind = series != nullptr ? rpEvalKindOf(context, series) : ValueKind::String;
  const bool aggregates = rpExprHasAggregate(value);
  const bool onePerPoint = !aggregates && !part_.series;
  const bool scatter = Type() == BGRGraphType::Scatter;
  const auto n = static_cast<std::int32_t>(rows.order.size());

  // The keys of every row, evaluated once: the category, and the series where the list has expression s.
  std::vector<RowValue> categoryKeys(static_cast<std::size_t>(n)), seriesKeys;
  for (std::int32_t i = 0; i < n; ++i) {
    context.row = i;
    categoryKeys[static_cast<std::size_t>(i)] = RowValue::Of(category, categoryKind, context);
  }
  if (series != nullptr) {
    seriesKeys.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
      context.row = i;
      seriesKeys[static_cast<std::size_t>(i)] = RowValue::Of(series, seriesKind, context);
    }
  }
  // The row compare: the series key first (deciding a new series), then the category; a Scatter graph never
  // finds two rows equal.
  bool bySeries = false;
  const auto compare = [&](std::int32_t a, std::int32_t b) {
    if (series != nullptr) {
      const int c = Compare(seriesKeys[static_cast<std::size_t>(a)], seriesKeys[static_cast<std::size_t>(b)]);
      if (c != 0) {
        bySeries = true;
        return c;
      }
    }
    bySeries = false;
    const int c = Compare(categoryKeys[static_cast<std::size_t>(a)], categoryKeys[static_cast<std::size_t>(b)]);
    return c != 0 ? c : (scatter ? -1 : 0);
  };
  if (aggregates) {
    // Ranked keys order the rows without comparing texts row by row; a scatter compare (never equal) and numbers
    // that hold no order go through the merge sort, which asks only the compare.
    std::vector<std::uint32_t> categoryRanks, seriesRanks;
    std::uint32_t categoryDistinct = 0, seriesDistinct = 0;
    std::vector<std::int32_t> positions;
    if (!scatter && RankKeys(categoryKeys, categoryRanks, categoryDistinct) &&
        (series == nullptr || RankKeys(seriesKeys, seriesRanks, seriesDistinct))) {
      positions = OrderByRanks(seriesRanks, seriesDistinct, categoryRanks, categoryDistinct);
    } else {
      positions.resize(static_cast<std::size_t>(n));
      for (std::int32_t i = 0; i < n; ++i) positions[static_cast<std::size_t>(i)] = i;
      bgrMergeSort(positions, [&](std::int32_t later, std::int32_t earlier) { return compare(later, earlier) < 0; });
    }
    std::vector<std::int32_t> order(positions.size());
    std::vector<RowValue> sortedCategories(positions.size()), sortedSeries(seriesKeys.empty() ? 0 : positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const auto from = static_cast<std::size_t>(positions[i]);
      order[i] = rows.order[from];
      sortedCategories[i] = std::move(categoryKeys[from]);
      if (!seriesKeys.empty()) sortedSeries[i] = std::move(seriesKeys[from]);
    }
    rows.order = std::move(order);
    categoryKeys = std::move(sortedCategories);
    seriesKeys = std::move(sortedSeries);
  }

  const auto name = [&](std::int32_t row) {
    context.row = row;
    instance_.evaluationRow = row;
    return rpEvalAnyToText(series, context);
  };
  std::int32_t seriesNumber = BGR_CreateSeries(graph, Chars(series != nullptr && n > 0 ? name(0).CStr() : u""), 0);
  if (ListCount(part_.series) == 0) {
    // The groups' first rows, whose categories the fill inserts.
    std::vector<std::int32_t> starts;
    for (std::int32_t i = 0; i < n; ++i) {
      if (i == 0 || onePerPoint || compare(i - 1, i) != 0) starts.push_back(i);
    }
    PrefillCategories(graph, seriesNumber, valueKind, categoryKeys, starts);
  }
  const P& part = part_;
  RPAggregateCache& cache = rpInstanceAggregates(instance_);
  RPEvalContext aggregateRows = context;
  aggregateRows.aggregates = nullptr;
  // The null points of groups without a category, by series: appended once the series' points stand.
  std::map<std::int32_t, std::int32_t> nullCategories;
  const auto insert = [&](std::int32_t start, std::int32_t end) {
    if (aggregates) cache.EvaluateObjectSlice(aggregateRows, part.firstAggregate, part.endAggregate, start, end);
    context.row = start;
    instance_.evaluationRow = start;
    RowValue x = categoryKeys[static_cast<std::size_t>(start)];
    RowValue y = RowValue::Of(value, valueKind, context);
    // Infinity and no number stand on no axis: the point keeps its place as a null, and the build says so.
    if (!y.null && (valueKind == ValueKind::Number || valueKind == ValueKind::Decimal) && !std::isfinite(y.number)) {
      y.null = true;
      ++unshownValues_;
    }
    RPDateTime xMoment{}, yMoment{};
    BGRHostValue records[2] = {HostRecord(x, xMoment), HostRecord(y, yMoment)};
    if (x.null || y.null) {
      // A null keeps its place: a null value goes under its category, a null category after the series' points.
      records[0].flags &= static_cast<std::uint16_t>(~BGR_HOST_VALUE_NULL);
      records[1].flags &= static_cast<std::uint16_t>(~BGR_HOST_VALUE_NULL);
      double zero = 0.0;
      if (y.null) {
        records[1].type = kHostDouble;
        records[1].value.pointer = &zero;
      }
      if (x.null) {
        ++nullCategories[seriesNumber];
        return;
      }
      const std::int32_t point = BGR_InsertItemHostValue(graph, seriesNumber, 0, records, 2);
      if (point > 0) BGR_SetItemNull(graph, seriesNumber, point);
      return;
    }
    BGR_InsertItemHostValue(graph, seriesNumber, 0, records, 2);
  };
  std::int32_t start = 0;
  for (std::int32_t i = 1; i < n; ++i) {
    if (!onePerPoint && compare(i - 1, i) == 0) continue;
    const bool newSeries = !onePerPoint && bySeries;
    insert(start, i);
    start = i;
    if (newSeries) seriesNumber = BGR_CreateSeries(graph, Chars(name(i).CStr()), 0);
  }
  if (n > 0) insert(start, n);
  BGRGraph* model = bgrResolveGraph(reinterpret_cast<std::uintptr_t>(graph));
  for (const auto& [number, count] : nullCategories) {
    BGRSeries* target = model != nullptr ? model->Series(number) : nullptr;
    for (std::int32_t k = 0; target != nullptr && k < count; ++k) target->PointMade(target->PointCount() + 1);
  }
}

std::uintptr_t GraphBuild::Run(std::int32_t width, std::int32_t height) {
  ScopedValue<std::int32_t> row(instance_.evaluationRow);
  const bool preview = instance_.state.Has(State::Printing);
  if (Reusable() && !part_.graph.Empty()) {
    // The font heights follow the printing state: redone at every reuse while printing and once after it.
    if (preview || (part_.runFlags & kPreviewFonts) != 0) ApplyFontHeights(HandleOf(part_.graph.Handle()));
    RecordPreview(preview);
    return part_.graph.Handle();
  }
  if (!Reusable() && !part_.graph.Empty()) rpDestroyObjectGraphs(instance_, object_);
  const RPDataBuffer* primary = instance_.table ? instance_.table->primary.get() : nullptr;
  const std::int32_t count = primary != nullptr ? rpEvalRowCount(rpEvalContextFor(instance_)) : 0;
  const auto [first, rowCount] = RangeRowsOf(count);
  RecordPreview(preview);

  BGRGraphHandle graph = nullptr;
  const bool reused = part_.range == 1 && (part_.runFlags & kGraphBeingPainted) != 0 && !part_.graph.Empty();
  if (reused) {
    graph = HandleOf(part_.graph.Handle());
    BGR_Reset(graph, 0);
    // Refilled from the rows as they are now: a destruction asked for meanwhile is done with.
    part_.destroyPending = false;
  } else {
    graph = BGR_CreateGraph(instance_.presentation.get(), nullptr, instance_.window.ToParam(), width, height);
    // A graph kept from an earlier build that this one displaces is freed here.
    part_.graph.Reset(reinterpret_cast<std::uintptr_t>(graph));
    part_.destroyPending = false;
    if (graph == nullptr) return 0;
  }
  ApplySettings(graph);

  RPInstance* parent = rpNestedParent(instance_);
  const RPInstance& sampleOwner = parent != nullptr ? *parent : instance_;
  const bool sample = (parent == nullptr || count == 0) && sampleOwner.state.Has(State::GraphSampleData);
  if (sample) {
    BGR_CreateSampleData(graph, ListCount(part_.series) > 0 ? 1 : 0);
  } else if (rowCount > 0 && part_.category && part_.values) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(rowCount));
    for (std::int32_t i = 0; i < rowCount; ++i) order[static_cast<std::size_t>(i)] = first + i;
    RangeRows rows(rpEvalContextFor(instance_), std::move(order));
    const std::size_t seriesCount = std::max<std::size_t>(ListCount(part_.series), 1);
    for (std::size_t s = 0; s < seriesCount; ++s) LoadData(graph, rows, s);
  }
  if (unshownValues_ > 0) {
    // Built as it is drawn, the graph shows no box: the host's log of unshown messages hears it.
    const std::u16string count = runtime::shNumberText(unshownValues_);
    platform::LogUnshownMessage(u"Graph " + object_.name + u": " + count +
                                    (unshownValues_ == 1 ? u" value is" : u" values are") +
                                    u" beyond the largest number (a sum that overflowed, or no number) and "
                                    u"cannot be drawn: "
                                    u"the graph shows " +
                                    (unshownValues_ == 1 ? u"it" : u"them") + u" as null.",
                                u"Recordpane");
  }
  const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(graph);
  if (!reused) rpFireGraphBuilt(instance_, object_);
  // The host may have changed the data in its answer: the graph it was told of is the one answered.
  return bgrResolveGraph(handle) != nullptr ? handle : 0;
}

}  // namespace

void rpDestroyGraphAnchors(RPInstance& instance) {
  if (!instance.state.Has(State::HoldsGraphs)) return;
  rpForEachGraphObject(instance, [&](RPObjectRecord& object) {
    const P& part = object.KindPart<P>();
    if (part.graph.Empty()) return;
    if (BGRGraph* graph = bgrResolveGraph(static_cast<BGRHandleValue>(part.graph.Handle())); graph != nullptr) {
      bgrDestroyAnchorControl(*graph);
    }
  });
}

std::uintptr_t rpGetObjectGraph(RPInstance& instance, RPObjectRecord& object, std::int32_t width, std::int32_t height,
                                const platform::DeviceContext* dc) {
  if (object.kind != ObjectKind::Graph) return 0;
  if (dc != nullptr) return GraphBuild(instance, object, *dc).Run(width, height);
  // Outside painting the fonts are made for the screen.
  const auto screen = platform::DeviceContext::CreateMeasure(platform::kScreenDpi);
  return GraphBuild(instance, object, *screen).Run(width, height);
}

void rpBuildMissingGraphs(RPInstance& instance) {
  rpForEachGraphObject(instance, [&](RPObjectRecord& object) {
    P& part = object.KindPart<P>();
    if (!part.graph.Empty()) return;
    // Width and height are evaluated afresh for this build.
    const std::int32_t width = rpEvalNumAttr(instance, part.width.get());
    const std::int32_t height = rpEvalNumAttr(instance, part.height.get());
    // The graph's hidden expression control is not kept for a graph built outside painting.
    if (const std::uintptr_t graph = rpGetObjectGraph(instance, object, width, height); graph != 0) {
      BGR_DestroyExpressionAnchor(HandleOf(graph));
    }
  });
}

std::uintptr_t rpGetNamedGraph(RPInstance& instance, std::u16string_view name) {
  if (name.empty() || rpNestedParent(instance) != nullptr) return 0;
  RPObjectRecord* found = nullptr;
  rpForEachBandRecord(instance, [&](RPBandRecord& band) {
    for (const auto& object : band.objects) {
      if (found == nullptr && object && !object->name.empty() && runtime::shEqualsExprName(object->name, name)) {
        found = object.get();
      }
    }
  });
  if (found == nullptr || found->kind != ObjectKind::Graph) return 0;
  P& part = found->KindPart<P>();
  if (part.graph.Empty()) rpBuildMissingGraphs(instance);
  return part.graph.Handle();
}

}  // namespace rp
