// The graph exports of the life cycle and of the graph as a whole: resolve the handle, call the model, convert.

#include <cstdio>

#include "engine/api/export_support.h"
#include "engine/api/graph_door.h"
#include "engine/graph/anchor_control.h"
#include "engine/graph/axis.h"
#include "engine/graph/category_list.h"
#include "engine/graph/graph_settings.h"
#include "engine/graph/legend.h"
#include "engine/graph/object_counts.h"
#include "engine/graph/paint_pipeline.h"
#include "engine/graph/series.h"
#include "engine/graph/text.h"
#include "engine/graph/value.h"

namespace rp {
namespace {

// Creates, copies and destroys graphs and reads or changes the settings that belong to a graph as
// a whole. A handle comes from the graph table when a graph is adopted, and later calls pass it to
// GraphDoor, which finds the graph again and turns failures into the export's failure value.
// Simple flags go through StoreFlag and ReadField, colours through SetGraphColour, the rest
// through their own lambdas. Changes that affect the picture usually mark the graph dirty, and
// some also drop the D3D chart so that it is not used with old settings.
constexpr std::int32_t kRefused = -1;

// A setter of a flag field: stores it and makes the graph dirty.
template <class Field>
std::int32_t StoreFlag(BGRGraphHandle handle, Field field, std::int32_t value) {
  // Field is a pointer to a member of BGRGraph, so one body serves several exports. The value is
  // stored as given and not reduced to 0 or 1.
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    graph.*field = value;
    graph.MarkDirty();
    return 0;
  });
}

// The explicit return type converts the member to the 32-bit result, whatever its own integer
// type.
template <class Field>
std::int32_t ReadField(BGRGraphHandle handle, Field field) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) -> std::int32_t { return graph.*field; });
}

// A colour setter of the graph: own look, resolve, compare and store. `always` refreshes and dirties even when
// unchanged.
std::int32_t SetGraphColour(BGRGraphHandle handle, BGRColourRole role, std::uint32_t word, bool always) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    int result = graph.SetColor(role, word);
    // SetColor answers 0 for a changed colour and 1 for an unchanged one. With result 1 the plain
    // setters return 1 and leave the picture alone, while the "all" setters still refresh the
    // sample data. Other codes are returned with no refresh.
    if (result == 0 || (always && result == 1)) {
      graph.RefreshSampleData();
      graph.MarkDirty();
    }
    return result;
  });
}

// The types that may carry the 3D flag. A new 3D type has to be added here, or BGR_Set3D will
// refuse to switch the flag on for it.
bool Is3DType(BGRGraphType type) {
  using enum BGRGraphType;
  return type == Bar3D || type == Column3D || type == Pie3D || type == Area3D || type == Line3D;
}

}  // namespace

}  // namespace rp

using namespace rp;

extern "C" {

// Success is 1 and failure 0, unlike most exports here, which answer 0 for success.
RP_API std::int32_t BGR_Init(void*) {
  return Guarded(std::int32_t{0}, [] {
    bgrInitDefaultFont();
    return std::int32_t{1};
  });
}

// Ownership of the new graph moves into the graph table, which gives back the handle value. The
// handle is a number cast to a pointer type, so a host must not dereference it. Null means that
// creation failed.
RP_API BGRGraphHandle BGR_CreateGraph(void* owner, void*, RPHwnd window, std::int32_t width, std::int32_t height) {
  return Guarded(BGRGraphHandle{nullptr}, [&]() -> BGRGraphHandle {
    return GraphHandleOf(bgrAdoptGraph(std::make_unique<BGRGraph>(owner, window, width, height)));
  });
}

// The copy is built from the source graph with the given owner and adopted under a handle of its
// own. Source and copy must therefore each be destroyed.
RP_API BGRGraphHandle BGR_CopyGraphAcrossStorage(BGRGraphHandle handle, void* owner, void*) {
  return GraphDoor(handle, BGRGraphHandle{}, [&](BGRGraph& graph) {
    return GraphHandleOf(bgrAdoptGraph(std::make_unique<BGRGraph>(graph, owner)));
  });
}

// Makes the copy with a null owner rather than the source's.
RP_API BGRGraphHandle BGR_CopyGraph(BGRGraphHandle handle) {
  return BGR_CopyGraphAcrossStorage(handle, nullptr, nullptr);
}

// Goes straight to the table instead of through GraphDoor, since the table looks the handle up
// itself. When it reports false the answer is -1.
RP_API std::int32_t BGR_DestroyGraph(BGRGraphHandle handle) {
  return Guarded(kRefused, [&] { return bgrDestroyGraphHandle(GraphHandleValue(handle)) ? 0 : kRefused; });
}

RP_API BGRGraphHandle BGR_GetLastGraph(void) {
  return Guarded(BGRGraphHandle{}, [] { return GraphHandleOf(bgrLastGraph()); });
}

RP_API std::int32_t BGR_GetHWND(BGRGraphHandle handle, RPHwnd* window) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    if (window == nullptr) return -1;
    *window = graph.window;
    return 0;
  });
}

RP_API std::int32_t BGR_SetHWND(BGRGraphHandle handle, RPHwnd window) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // Stored without a redraw or a dirty mark; the save dialog takes this window as its owner.
    graph.window = window;
    return 0;
  });
}

// Accepts any argument and changes nothing, so hosts that call it simply get success.
RP_API std::int32_t BGR_ForceNoCoprocessor(std::int32_t) {
  return 0;
}

// Writes the object counts to the standard error stream, which a program without a console may not
// show. The second argument is ignored.
RP_API std::int32_t BGR_DumpStorage(BGRGraphHandle handle, std::int32_t) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    bgrDumpObjectCounts(graph, stderr);
    return 0;
  });
}

RP_API std::int32_t BGR_Reset(BGRGraphHandle handle, std::int32_t mode) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrResetGraph(graph, mode); });
}

RP_API std::int32_t BGR_GetGraphType(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return static_cast<std::int32_t>(graph.type); });
}

// Any number is stored, one that names no type too (graph.h).
RP_API std::int32_t BGR_SetGraphType(BGRGraphHandle handle, std::int32_t type) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return graph.SetType(static_cast<BGRGraphType>(type)); });
}

RP_API std::int32_t BGR_Get3D(BGRGraphHandle handle) {
  return ReadField(handle, &BGRGraph::is3D);
}

RP_API std::int32_t BGR_Set3D(BGRGraphHandle handle, std::int32_t flag) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // Switching the flag off is allowed for each type, switching it on only for the 3D ones. With
    // Column3D, flag 1 is stored; with a type outside Is3DType, flag 1 gives -1 and the old value
    // stays.
    if (flag != 0 && !Is3DType(graph.type)) return -1;
    graph.is3D = flag;
    graph.MarkDirty();
    return 0;
  });
}

RP_API std::int32_t BGR_Get3DObjects(BGRGraphHandle handle) {
  return ReadField(handle, &BGRGraph::objects3D);
}
RP_API std::int32_t BGR_Set3DObjects(BGRGraphHandle handle, std::int32_t flag) {
  return StoreFlag(handle, &BGRGraph::objects3D, flag);
}
RP_API std::int32_t BGR_GetStacked(BGRGraphHandle handle) {
  return ReadField(handle, &BGRGraph::stacked);
}
RP_API std::int32_t BGR_SetStacked(BGRGraphHandle handle, std::int32_t flag) {
  return StoreFlag(handle, &BGRGraph::stacked, flag);
}
RP_API std::int32_t BGR_GetBorder(BGRGraphHandle handle) {
  return ReadField(handle, &BGRGraph::border);
}
RP_API std::int32_t BGR_SetBorder(BGRGraphHandle handle, std::int32_t flag) {
  return StoreFlag(handle, &BGRGraph::border, flag);
}
RP_API std::int32_t BGR_GetXisString(BGRGraphHandle handle) {
  return ReadField(handle, &BGRGraph::xIsString);
}
RP_API std::int32_t BGR_SetXisString(BGRGraphHandle handle, std::int32_t flag) {
  return StoreFlag(handle, &BGRGraph::xIsString, flag);
}

RP_API std::int32_t BGR_GetLegend(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused,
                   [&](BGRGraph& graph) { return static_cast<std::int32_t>(graph.legend->position); });
}

RP_API std::int32_t BGR_SetLegend(BGRGraphHandle handle, std::int32_t position) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The position is cast without a range check. The D3D chart is dropped as well as the graph
    // marked, so the next one is built with the new legend position.
    graph.legend->position = static_cast<BGRLegendPosition>(position);
    graph.MarkDirty();
    graph.DropD3DChart();
    return 0;
  });
}

// The failure value is written as a 16-bit -1 so that the template deduces the export's own return
// type. The angle setters below take 32 bits and return the code of the setting routine.
RP_API std::int16_t BGR_GetElevation(BGRGraphHandle handle) {
  return GraphDoor(handle, std::int16_t{-1}, [&](BGRGraph& graph) { return graph.elevation; });
}
RP_API std::int32_t BGR_SetElevation(BGRGraphHandle handle, std::int32_t degrees) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetElevation(graph, degrees); });
}
RP_API std::int16_t BGR_GetRotation(BGRGraphHandle handle) {
  return GraphDoor(handle, std::int16_t{-1}, [&](BGRGraph& graph) { return graph.rotation; });
}
RP_API std::int32_t BGR_SetRotation(BGRGraphHandle handle, std::int32_t degrees) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetRotation(graph, degrees); });
}
RP_API std::int16_t BGR_GetPerspective(BGRGraphHandle handle) {
  return GraphDoor(handle, std::int16_t{-1}, [&](BGRGraph& graph) { return graph.perspective; });
}
RP_API std::int32_t BGR_SetPerspective(BGRGraphHandle handle, std::int32_t value) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetPerspective(graph, value); });
}

// Depth, gap and overlap are kept as ratios and reported as percentages through the same
// conversion; their setters take percentages and leave the storing to the setting routines.
RP_API std::int32_t BGR_GetDepth(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrRatioPercent(graph.depthRatio); });
}
RP_API std::int32_t BGR_SetDepth(BGRGraphHandle handle, std::int32_t percent) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetDepth(graph, percent); });
}

RP_API std::int32_t BGR_GetGap(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrRatioPercent(graph.gapRatio); });
}
RP_API std::int32_t BGR_SetGap(BGRGraphHandle handle, std::int16_t percent) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetGap(graph, percent); });
}

RP_API std::int32_t BGR_GetOverlap(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrRatioPercent(graph.overlapRatio); });
}
RP_API std::int32_t BGR_SetOverlap(BGRGraphHandle handle, std::int16_t percent) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return bgrSetOverlap(graph, percent); });
}

RP_API std::int32_t BGR_GetNew3DRendering(BGRGraphHandle handle) {
  return ReadField(handle, &BGRGraph::new3DRendering);
}
RP_API std::int32_t BGR_SetNew3DRendering(BGRGraphHandle handle, std::int32_t flag) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // An unchanged flag costs nothing: the picture stays clean and the chart is kept. Any other
    // value, even one non-zero number replacing another, renews both. The answer is 1 either way.
    if (flag != graph.new3DRendering) {
      graph.new3DRendering = flag;
      graph.MarkDirty();
      graph.DropD3DChart();
    }
    return 1;
  });
}

RP_API std::int16_t BGR_GetNullDataPlotOption(BGRGraphHandle handle) {
  return GraphDoor(handle, std::int16_t{-1},
                   [&](BGRGraph& graph) { return static_cast<std::int16_t>(graph.nullDataPlotOption); });
}
RP_API std::int32_t BGR_SetNullDataPlotOption(BGRGraphHandle handle, std::int32_t option) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    graph.nullDataPlotOption = option;
    graph.MarkDirty();
    // Success is 1 here, as for the rendering switch above, so a host must not test for 0.
    return 1;
  });
}

RP_API std::int32_t BGR_SetAllowDataTypeChange(BGRGraphHandle handle, std::int32_t flag) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // No dirty mark follows, so setting this permission alone causes no redraw.
    graph.allowDataTypeChange = flag;
    return 0;
  });
}

// The pointer leads into the graph's own title, so the host must copy the text before it sets
// another title or destroys the graph.
RP_API const RPChar* BGR_GetTitle(BGRGraphHandle handle) {
  return GraphDoor(handle, static_cast<const RPChar*>(nullptr),
                   [&](BGRGraph& graph) { return reinterpret_cast<const RPChar*>(graph.TitleText().c_str()); });
}

RP_API std::int32_t BGR_SetTitle(BGRGraphHandle handle, const RPChar* text) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    std::u16string_view title = text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : u"";
    // This is a reference to the graph's own text, so the line counts must be compared before
    // SetTitleText replaces it. A one-line title followed by another one-line title keeps the
    // layout; going from one line to two, or from a title to none, does not.
    const std::u16string& old = graph.TitleText();
    // A title of as many lines keeps the layout: only the title is drawn again, so the picture stays clean.
    bool sameLayout = (old.empty() && title.empty()) ||
                      (!old.empty() && !title.empty() && bgrCountTextLines(old) == bgrCountTextLines(title));
    graph.SetTitleText(title);
    // The stored title is copied to anchor 1, the slot of the graph title; the axis titles follow
    // from 2.
    bgrWriteAnchorTitle(graph, 1, graph.TitleText());
    // With the same layout the kept picture has its title drawn again and stays clean.
    if (!sameLayout || bgrRepaintTitle(graph) != 0) graph.MarkDirty();
    return 0;
  });
}

// A failure answers 0, which as a colour word may also be a real colour, so the colour getters
// give no sure sign of a bad handle.
RP_API std::uint32_t BGR_GetColor(BGRGraphHandle handle) {
  return GraphDoor(handle, 0u, [&](BGRGraph& graph) { return graph.Color(BGRColourRole::Foreground); });
}
RP_API std::uint32_t BGR_GetBkColor(BGRGraphHandle handle) {
  return GraphDoor(handle, 0u, [&](BGRGraph& graph) { return graph.Color(BGRColourRole::Background); });
}
RP_API std::uint32_t BGR_GetShadeColor(BGRGraphHandle handle) {
  return GraphDoor(handle, 0u, [&](BGRGraph& graph) { return graph.Color(BGRColourRole::Shade); });
}
RP_API std::int32_t BGR_SetColor(BGRGraphHandle handle, std::uint32_t color) {
  return SetGraphColour(handle, BGRColourRole::Foreground, color, false);
}
RP_API std::int32_t BGR_SetBkColor(BGRGraphHandle handle, std::uint32_t color) {
  return SetGraphColour(handle, BGRColourRole::Background, color, false);
}
// Differs from BGR_SetColor when the colour is already set: the sample data is refreshed and the
// graph marked dirty all the same, though the answer is still 1.
RP_API std::int32_t BGR_SetAllColors(BGRGraphHandle handle, std::uint32_t color) {
  return SetGraphColour(handle, BGRColourRole::Foreground, color, true);
}
RP_API std::int32_t BGR_SetAllBkColors(BGRGraphHandle handle, std::uint32_t color) {
  return SetGraphColour(handle, BGRColourRole::Background, color, true);
}
RP_API std::int32_t BGR_SetShadeColor(BGRGraphHandle handle, std::uint32_t color) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The graph is marked whatever SetColor answers, and no sample data is refreshed, unlike in
    // the foreground and background setters.
    graph.MarkDirty();
    return graph.SetColor(BGRColourRole::Shade, color);
  });
}
RP_API std::int32_t BGR_GetFill(BGRGraphHandle handle) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) { return static_cast<std::int32_t>(graph.Pattern()); });
}
RP_API std::int32_t BGR_SetFill(BGRGraphHandle handle, std::int32_t pattern) {
  return GraphDoor(handle, kRefused,
                   [&](BGRGraph& graph) { return graph.SetFill(static_cast<BGRFillPattern>(pattern)); });
}

RP_API std::int32_t BGR_GetDisplayAttributes(BGRGraphHandle handle, std::int32_t kind, BGRTextAttributes* attributes) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    // The kind number selects one of the graph's text objects; a kind without one answers -1, as
    // does a null record.
    BGRText* text = graph.TextObject(kind);
    if (text == nullptr || attributes == nullptr) return -1;
    text->GetDisplayAttributes(*attributes);
    return 0;
  });
}

RP_API std::int32_t BGR_SetDisplayAttributes(BGRGraphHandle handle, std::int32_t kind,
                                             const BGRTextAttributes* attributes) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    BGRText* text = graph.TextObject(kind);
    if (text == nullptr || attributes == nullptr) return -1;
    // The painted flag is cleared while the attributes are stored, so code that looks at it sees
    // an unpainted graph, and is then put back to its earlier value. The dirty mark further down
    // is what asks for the redraw.
    bool wasPainted = graph.painted;
    graph.painted = false;
    text->SetDisplayAttributes(*attributes, std::nullopt);
    graph.painted = wasPainted;
    bgrDefaultTextExpressions(graph);
    graph.MarkDirty();
    // The first test relies on the axis title and axis text kinds having consecutive numbers, so a
    // kind inserted between these limits would be included. Pie labels are tested separately.
    // Other texts leave the D3D chart in place.
    if ((kind >= bgr_text_kind::kSeriesAxisTitle && kind <= bgr_text_kind::kValueAxisText) ||
        kind == bgr_text_kind::kPieLabels) {
      graph.DropD3DChart();
    }
    return 0;
  });
}

RP_API std::int16_t BGR_GetFontHeight(BGRGraphHandle handle, std::int32_t kind) {
  return GraphDoor(handle, std::int16_t{-1}, [&](BGRGraph& graph) {
    BGRText* text = graph.TextObject(kind);
    // A kind without a text object answers -1, the same value as a bad handle.
    return text ? static_cast<std::int16_t>(text->font.height) : std::int16_t{-1};
  });
}

RP_API std::int32_t BGR_SetFontHeight(BGRGraphHandle handle, std::int32_t kind, std::int16_t height) {
  return GraphDoor(handle, kRefused, [&](BGRGraph& graph) {
    BGRText* text = graph.TextObject(kind);
    if (text == nullptr) return -1;
    // The height goes into the font unchecked and the other attributes stay as they were, so a
    // host need not read and write back a whole record to change the size.
    text->font.height = height;
    graph.MarkDirty();
    return 0;
  });
}

}  // extern "C"
