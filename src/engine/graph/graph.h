#pragma once
// The graph: its type and three-dimensional view, its colours, title, legend position, axes, categories and
// series, and the links to the window and the object that own it. A host reaches it only through the exported
// graph functions, by a handle checked against the table of live graphs (graph_table.h).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/graph/category_list.h"
#include "engine/graph/chart_handle.h"
#include "engine/graph/display_attributes.h"
#include "engine/graph/layout.h"
#include "engine/graph/painter_context.h"
#include "engine/graph/slot_array.h"

namespace rp {

class BGRAxis;
class BGRLegend;
class BGRPainterContext;
class BGRCategoryList;
class BGRSeries;
class BGRStringValue;
class BGRText;
class BGRValue;

// The graph types, numbered as a host reads and sets them and as a stored graph holds them. A graph keeps a number
// outside 0-16 that a host sets and gives it back when read, but that number names no type: it has no family and
// brings no view.
enum class BGRGraphType : std::int32_t {
  Area = 0,
  Bar = 1,
  Bar3D = 2,
  Bar3DObjects = 3,
  StackedBar = 4,
  StackedBar3DObjects = 5,
  Column = 6,
  Column3D = 7,
  Column3DObjects = 8,
  StackedColumn = 9,
  StackedColumn3DObjects = 10,
  Line = 11,
  Pie = 12,
  Scatter = 13,
  Pie3D = 14,
  Area3D = 15,
  Line3D = 16
};
// The number that names no type, given for a type that is not known (an entry outside the type list, a number
// outside 0-16 that is checked).
inline constexpr auto kBgrNoGraphType = static_cast<BGRGraphType>(88);
enum class BGRFamily { Area, Bar, Column, Line, Pie, Scatter };
// The family of a type; none for a number that names no type.
std::optional<BGRFamily> bgrFamilyOfType(BGRGraphType type);

// Text kinds: the graph's text slots.
namespace bgr_text_kind {
inline constexpr std::int32_t kGraph = 0, kTitle = 1, kSeriesAxisTitle = 2, kCategoryAxisTitle = 3, kValueAxisTitle = 4,
                              kSeriesAxisText = 5, kCategoryAxisText = 6, kValueAxisText = 7, kLegend = 8,
                              kPieLabels = 9;
}

// Where the data come from: 0 real data, 1 test data, 2 and 3 sample data of two kinds.
enum class BGRDataMode : std::int32_t { Real = 0, Test = 1, Sample = 2, SampleOther = 3 };

// The colours of a whole picture: lines and text, the area, and the shade of three-dimensional sides.
struct BGRGraphColours {
  std::uint32_t foreground = 0x000000, background = 0xFFFFFF, shade = 0x7F7F7F;
};

class BGRGraph final : public BGRAttrObject {
 public:
  // A new graph with the defaults of a Column graph. Its texts, axes and legend start from `colours`.
  BGRGraph(void* owner, std::uint64_t window, std::int32_t width, std::int32_t height,
           const BGRGraphColours& colours = {});
  // The copy of a graph; `owner` null keeps the source's.
  BGRGraph(const BGRGraph& source, void* owner);
  BGRGraph& operator=(const BGRGraph&) = delete;
  ~BGRGraph() override;

  int ClickedObjectType() const override { return 0; }

  // Sets the type and its family, with the view defaults of the type and every series' set-up again. 1 when the
  // type equals the current one (nothing happens), else 0. A number that names no type keeps the family.
  int SetType(BGRGraphType newType, bool newTestData = false);
  bool IsScatter() const { return family == BGRFamily::Scatter; }
  // The families that draw overlay series and own axes: all but Line, Pie and Scatter, all but Pie.
  bool AllowsOverlays() const { return family != BGRFamily::Line && !IsPie() && !IsScatter(); }
  bool IsPie() const { return family == BGRFamily::Pie; }
  bool HasAxes() const { return !IsPie(); }

  void MarkDirty() { dirty = true; }
  // The three-dimensional scene changed: the chart of the chart library is dropped and built again by the next
  // paint (chart_handle.h).
  void DropD3DChart();
  // In test or sample mode makes the data again and answers 0; in real-data mode does nothing and answers 1.
  int RefreshSampleData();

  // The text object of a text kind, or null.
  BGRText* TextObject(std::int32_t kind);
  // The axis of a selector (0 series, 1 category, 2 value), or null.
  BGRAxis* Axis(std::int32_t selector) const;

  std::int32_t SeriesCount() const { return series.Count(); }
  BGRSeries* Series(std::int32_t position) const { return series.At(position); }
  BGRCategoryList& Categories() const { return *categories; }

  // Series sort mode: an unchanged mode does nothing; else stores it and sorts the series unless sample data
  // were made again instead. Sorting keeps the palette colours with the series.
  int SetSeriesSort(BGRSort mode);
  // The title's text; the title of an axis (selector 0-2).
  const std::u16string& TitleText() const;
  int SetTitleText(std::u16string_view text);
  int SetAxisTitleText(std::int32_t selector, std::u16string_view text);

  // Sets the size; the margins follow.
  void SetWidth(std::int32_t pixels);
  void SetHeight(std::int32_t pixels);

  // The defaults of a graph as it is built: type, legend, ratios, border, sorts, titles.
  void ApplyDefaults();

  std::uint64_t window = 0;
  void* owner = nullptr;
  BGRGraphType type = BGRGraphType::Column;
  BGRFamily family = BGRFamily::Column;
  std::int32_t width = 0, height = 0;
  // The areas of the last layout, and the plot centre and size it found.
  BGRLayout layout;
  std::int32_t plotSize = 0;
  std::int32_t plotCentreX = 0, plotCentreY = 0;
  std::unique_ptr<BGRLegend> legend;
  std::int32_t border = 1;
  std::int32_t horizontalMargin = 0, verticalMargin = 0;
  std::int32_t xIsString = 0;
  BGRDataMode dataMode = BGRDataMode::Real;
  std::unique_ptr<BGRStringValue> title;
  std::shared_ptr<BGRText> defaultText;
  std::shared_ptr<BGRText> pieLabelText;
  std::int32_t is3D = 0, objects3D = 0, stacked = 0;
  double overlapRatio = 0.0, gapRatio = 1.0;
  std::int16_t elevation = 20, rotation = -20, perspective = 2;
  double depthRatio = 1.0;
  BGRSort seriesSort = BGRSort::Ascending;
  std::unique_ptr<BGRAxis> categoryAxis, valueAxis, seriesAxis;
  std::unique_ptr<BGRCategoryList> categories;
  BGRSlotArray<BGRSeries> series;
  // The position of each series by its name without the overlay prefix (the first when names repeat), and whether
  // the series' keys then stood in ascending or descending order, as the series array stood at its change count
  // `seriesIndexChanges`; `seriesIndexed` false once a series is renamed or relabelled.
  mutable std::unordered_map<std::u16string, std::int32_t> seriesIndex;
  mutable std::uint64_t seriesIndexChanges = 0;
  mutable bool seriesIndexed = false;
  mutable bool seriesKeysAscending = false, seriesKeysDescending = false;
  std::int32_t nullDataPlotOption = 0;
  std::int32_t allowDataTypeChange = 1;
  // The expression anchor: its control window and compiled object, whether the graph may destroy it (0 once
  // handed out to a host), and the column of each display kind's computed field (1-9) as last made.
  std::uint64_t anchorWindow = 0;
  void* anchorObject = nullptr;
  std::int32_t anchorReleasable = 1;
  std::array<std::uint16_t, 10> anchorComputeColumns{};
  // Whether three-dimensional families are drawn through the chart library, and the library's chart of this graph
  // (null when none; never copied).
  std::int32_t new3DRendering = 0;
  BGRChartHandle d3dChart = nullptr;
  bool dirty = true;
  bool painted = false;
  // The painter context of the last paint: its elements and shapes answer hit tests until the next paint. Made on
  // first use; never copied.
  BGRPainterContext& Painter();
  std::unique_ptr<BGRPainterContext> painter;
  // The picture of the last paint, width x height, kept while the graph stays clean (never copied; null when none).
  std::unique_ptr<platform::DeviceContext> bitmap;

 private:
  void MakeSubObjects();
};

// Empties a graph by mode: 0 series and categories, 1 every series, 2 the series' data points and the
// categories, 3 the series' data points. -1 for another mode; else 0.
int bgrResetGraph(BGRGraph& graph, std::int32_t mode);

// Applies the view of the graph's type: elevation, rotation, perspective, depth, the 3D, 3D-objects and stacked
// flags, the legend's text and the axes' defaults for the family. 0; -1 for a type above 16 (nothing changes).
int bgrApplyTypeDefaults(BGRGraph& graph);

}  // namespace rp
