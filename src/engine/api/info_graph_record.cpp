// The object record of a scan for a graph object: its settings, its displays and its three axes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "engine/api/info_record_filler.h"
#include "engine/api/info_scan_state.h"
#include "engine/core/instance.h"
#include "engine/gobs/graph_gob.h"
#include "recordpane/info.h"

using namespace rp;
using namespace rp::info;

namespace {

// A display-attribute block of a graph.
void FillDisplay(Filler& f, RPInfoDisplayTexts& out, const RPGraphDispPart& d) {
  // The values fill the font block by position, in the same order as Filler::Font. They are all
  // text pointers, so two swapped entries would still compile and show up as wrong answers.
  out.font = {f.Of(d.height),    f.Of(d.width),         f.Of(d.weight),      f.Of(d.italic),
              f.Of(d.underline), f.Of(d.strikethrough), f.Of(d.charset),     f.Of(d.pitch),
              f.Of(d.family),    f.Of(d.face),          f.Of(d.orientation), f.Of(d.escapement)};
  out.backColour = f.Of(d.backColour);
  out.textColour = f.Of(d.textColour);
  out.alignment = f.Of(d.alignment);
  out.format = f.Of(d.format);
  out.autosize = f.Of(d.autosize);
  out.displayExpression = f.Of(d.displayExpression);
}

// The axis block's texts in the stored order of an axis's settings.
constexpr std::array<const RPChar * RPInfoAxisTexts::*, 23> kAxisFields = {
    &RPInfoAxisTexts::autoscale,      &RPInfoAxisTexts::displayEveryNLabels,
    &RPInfoAxisTexts::dropLines,      &RPInfoAxisTexts::frame,
    &RPInfoAxisTexts::label,          &RPInfoAxisTexts::majorDivisions,
    &RPInfoAxisTexts::majorGridLine,  &RPInfoAxisTexts::majorTic,
    &RPInfoAxisTexts::maximumValue,   &RPInfoAxisTexts::minimumValue,
    &RPInfoAxisTexts::maxValDateTime, &RPInfoAxisTexts::minValDateTime,
    &RPInfoAxisTexts::minorDivisions, &RPInfoAxisTexts::minorGridLine,
    &RPInfoAxisTexts::minorTic,       &RPInfoAxisTexts::originLine,
    &RPInfoAxisTexts::primaryLine,    &RPInfoAxisTexts::roundTo,
    &RPInfoAxisTexts::roundToUnit,    &RPInfoAxisTexts::scaleType,
    &RPInfoAxisTexts::scaleValue,     &RPInfoAxisTexts::secondaryLine,
    &RPInfoAxisTexts::shadeBackEdge};

// An axis block of a graph: its 23 settings, then its two displays.
void FillAxis(Filler& f, RPInfoAxisTexts& out, const RPGraphAxis& axis, const RPGraphDispPart& display,
              const RPGraphDispPart& labels) {
  // Checks the number of entries, not their order. A setting added to the axis must get its entry
  // in `kAxisFields` at the same index.
  static_assert(kAxisFields.size() == std::tuple_size_v<decltype(axis.values)>);
  // Pairs by index: `values[0]` goes to `autoscale`, `values[8]` to `maximumValue`, `values[22]`
  // to `shadeBackEdge`.
  for (std::size_t i = 0; i < kAxisFields.size(); ++i) out.*kAxisFields[i] = f.Of(axis.values[i]);
  FillDisplay(f, out.display, display);
  FillDisplay(f, out.labelDisplay, labels);
}

}  // namespace

extern "C" {

RP_API void rpInfoGraph(RPInfoScan* scan, RPInfoObject object, RPInfoGraphRecord* record) {
  // When this runs, FillRecord has zeroed the record, confirmed that the object is a graph, and
  // set `visible` and `name`, so those two are not set again here.
  FillRecord(scan, object, record, {ObjectKind::Graph}, [](Filler& f, RPInfoGraphRecord& r, RPObjectRecord& o) {
    const RPGraphPart& part = o.KindPart<RPGraphPart>();
    // A graph keeps its place in its own part, hence Place and not PlaceByKeyword; the tooltip
    // block is filled along with it.
    Place(f, r, part);
    r.graphType = f.Of(part.graphType);
    r.render3d = f.Of(part.render3d);
    r.colour = f.Of(part.colour);
    r.backColour = f.Of(part.backColour);
    r.shadeColour = f.Of(part.shadeColour);
    r.perspective = f.Of(part.perspective);
    r.rotation = f.Of(part.rotation);
    r.title = f.Of(part.title);
    // The enumerator serves as the index into the part's display blocks. The return type is
    // spelled out so that a reference to the stored block comes back; a deduced type would copy
    // the block at each call.
    const auto display = [&part](GraphDispGroup group) -> const RPGraphDispPart& {
      return part.display[static_cast<std::size_t>(group)];
    };
    FillDisplay(f, r.titleDisplay, display(GraphDispGroup::Title));
    FillDisplay(f, r.pieDisplay, display(GraphDispGroup::Pie));
    // Each axis takes two display groups, one for the axis itself and one for its labels. They
    // have the same type, so a swap would not be caught by the compiler.
    FillAxis(f, r.seriesAxis, part.seriesAxis, display(GraphDispGroup::Series), display(GraphDispGroup::SeriesLabel));
    FillAxis(f, r.categoryAxis, part.categoryAxis, display(GraphDispGroup::Category),
             display(GraphDispGroup::CategoryLabel));
    FillAxis(f, r.valuesAxis, part.valuesAxis, display(GraphDispGroup::Values), display(GraphDispGroup::ValuesLabel));
    FillDisplay(f, r.legendDisplay, display(GraphDispGroup::Legend));
    // Tag and pointer are looked up by keyword through FindSetting, unlike the settings around
    // them, which are read straight from the part.
    TagAndPointer(f, r);
    r.series = f.Of(part.series);
    r.seriesSort = f.Of(part.seriesSort);
    r.category = f.Of(part.category);
    r.categorySort = f.Of(part.categorySort);
    r.values = f.Of(part.values);
    r.spacing = f.Of(part.spacing);
    r.depth = f.Of(part.depth);
    r.elevation = f.Of(part.elevation);
    r.overlapPercent = f.Of(part.overlapPercent);
    r.border = f.Of(part.border);
    r.legend = f.Of(part.legend);
    r.plotNullData = f.Of(part.plotNullData);
    // A plain number in the record, where the neighbouring settings are given as source texts.
    r.range = static_cast<int16_t>(part.range);
    // The switches come from the object record's flags, not from the graph part, and read 1 or 0.
    // They are set by name because `sizeToDisplay` stands among them, which LayoutSwitches does
    // not cover.
    r.resizeable = f.Flag(ObjectFlag::Resizeable);
    r.moveable = f.Flag(ObjectFlag::Moveable);
    r.sizeToDisplay = f.Flag(ObjectFlag::SizeToDisplay);
    r.slideLeft = f.Flag(ObjectFlag::SlideLeft);
    r.slideUpAllAbove = f.Flag(ObjectFlag::SlideUpAllAbove);
    r.slideUpDirectlyAbove = f.Flag(ObjectFlag::SlideUpDirectlyAbove);
    r.hideSnaked = f.Flag(ObjectFlag::HideSnaked);
    // The types are worked out from the expressions whose sources were given above as `series`,
    // `category` and `values`; each code is 1, 2, 3, 5 or 10.
    r.seriesType = ResultTypeCode(part.series.get());
    r.categoryType = ResultTypeCode(part.category.get());
    r.valuesType = ResultTypeCode(part.values.get());
    Accessible(f, r, part);
  });
}

}  // extern "C"
