// Re-creation of a graph from the description record a host stored.

#include "engine/api/export_support.h"
#include "engine/api/graph_door.h"
#include "engine/api/graph_kept_records.h"
#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/colour_word.h"
#include "engine/graph/legend.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"

namespace rp {

namespace {

// Builds the graph from a stored record. With useDefaults set, only the window, the size, the text
// colour and the background colour are taken from it, and the shade is derived from the
// background; otherwise the record's own shade is used and the whole block below applies.
std::unique_ptr<BGRGraph> ReCreate(void* owner, const BGRGraphDescription& record) {
  // The record's colours come first: the texts, axes and legend are made on them.
  std::uint32_t shade = record.useDefaults != 0 ? bgrHalvedColour(record.bkColor) : record.shadeColor;
  auto graph = std::make_unique<BGRGraph>(owner, record.window, record.width, record.height,
                                          BGRGraphColours{record.color, record.bkColor, shade});
  if (record.useDefaults == 0) {
    graph->SetType(static_cast<BGRGraphType>(record.type));
    graph->new3DRendering = record.new3DRendering;
    graph->border = record.border;
    graph->legend->position = static_cast<BGRLegendPosition>(record.legendPosition);
    // The record stores whole percents and the graph keeps ratios, so 25 becomes 0.25.
    graph->overlapRatio = record.overlapPercent * 0.01;
    graph->gapRatio = record.gapPercent * 0.01;
    graph->depthRatio = record.depthPercent * 0.01;
    // The angles are taken as stored, without the setters' clamps.
    graph->elevation = record.elevation;
    graph->rotation = record.rotation;
    graph->perspective = record.perspective;
    graph->nullDataPlotOption = record.nullDataPlotOption;
    // A null title becomes an empty text, because a string view must not be built from a null
    // pointer.
    graph->SetTitleText(record.title ? std::u16string_view(reinterpret_cast<const char16_t*>(record.title))
                                     : std::u16string_view());
    graph->defaultText->SetDisplayAttributes(record.textAttributes, std::nullopt);
    // The legend text gets the same attributes as the default text; the title and the pie labels
    // have their own in the record.
    graph->legend->legendText.SetDisplayAttributes(record.textAttributes, std::nullopt);
    graph->title->OwnText().SetDisplayAttributes(record.titleAttributes, std::nullopt);
    // The temporary with the copied texts lives until the end of this statement, so the pointers
    // in its record hold during SetValues and no longer.
    graph->seriesAxis->SetValues(BGRKeptAxisValues(record.seriesAxis).record);
    graph->categoryAxis->SetValues(BGRKeptAxisValues(record.categoryAxis).record);
    graph->valueAxis->SetValues(BGRKeptAxisValues(record.valueAxis).record);
    graph->Categories().SetSort(static_cast<BGRSort>(record.categorySort));
    graph->SetSeriesSort(static_cast<BGRSort>(record.seriesSort));
    graph->pieLabelText->SetDisplayAttributes(record.pieLabelAttributes, std::nullopt);
  }
  // From here on both kinds of record are treated alike, after the stored attributes have been
  // applied.
  bgrDefaultTextExpressions(*graph);
  graph->anchorReleasable = 1;
  graph->dirty = true;
  return graph;
}

}  // namespace
}  // namespace rp

using namespace rp;

// The second parameter is ignored. The graph belongs to a unique pointer until bgrAdoptGraph takes
// it over, so one that throws while being built is freed and never gets a handle.
extern "C" RP_API BGRGraphHandle BGR_ReCreateGraph(void* owner, void*, const BGRGraphDescription* description) {
  if (description == nullptr) return nullptr;
  return Guarded(BGRGraphHandle{nullptr},
                 [&]() -> BGRGraphHandle { return GraphHandleOf(bgrAdoptGraph(ReCreate(owner, *description))); });
}
