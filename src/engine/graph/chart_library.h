#pragma once
// The outside chart library that may draw three-dimensional graphs: its entry points, as operations of our own.
// A library is usable only with every entry point present; one that lacks any counts as absent. All coordinates
// are in device units of the graph, as floats relative to the centre of the plot area; colours are resolved
// colour words; an alpha is an opacity 0-255; numbers of series and points count from 1.

#include <cstdint>
#include <functional>
#include <string_view>

namespace rp {

namespace platform {
class DeviceContext;
}

struct BGRLogFont;

// A chart of the chart library; null when a graph has none.
using BGRChartHandle = void*;
// The library's session, made once when the library is loaded; 0 means the library cannot be used.
using BGRChartSession = std::intptr_t;

// The frame of a cartesian chart. For columns, lines and areas the value direction is y (its end the top of the
// plot, its start the bottom) and the category direction x; for bars the value direction is x and the category
// direction y.
struct BGRCartesianFrame {
  float valueEnd = 0, valueStart = 0, origin = 0;
  float barWidth = 0, depthUnit = 0, zMinimum = 0, zMaximum = 0;
  std::int32_t seriesCount = 0;
  float categoryStart = 0, categoryEnd = 0;
  std::int32_t slotCount = 0;
  std::int32_t majorDivisions = 0;
  std::int32_t reserved = 0;
};

// A label of a point or a slice, or of an axis tic or title: its text (empty for none), font and colours.
struct BGRChartLabel {
  std::u16string_view text;
  const BGRLogFont* font = nullptr;
  std::uint32_t textColour = 0, backColour = 0;
};

struct BGRChartLibrary {
  // Session and chart.
  std::function<BGRChartSession()> createSession;
  std::function<void(BGRChartSession)> destroySession;  // resolved, never called
  std::function<std::intptr_t(BGRChartHandle chart)> destroyChart;
  std::function<void(BGRChartHandle chart, platform::DeviceContext& target, std::int32_t left, std::int32_t top,
                     std::int32_t width, std::int32_t height)>
      showChart;
  // Elevation and rotation in radians.
  std::function<void(BGRChartHandle chart, float elevation, float rotation, float perspective)> setView;
  std::function<void(BGRChartHandle chart, std::uint32_t colour)> setBkColor;
  // The clicked-object type at a client point of the shown rectangle; writes the series and point it hit.
  std::function<std::int32_t(BGRChartHandle chart, std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height, std::int32_t& series, std::int32_t& point)>
      getClickedObject;

  // Pie charts: the chart, its rings and their slices (angles in radians).
  std::function<BGRChartHandle(BGRChartSession session, std::int32_t seriesCount)> createPieChart;
  std::function<void(BGRChartHandle chart, std::int32_t series, std::int32_t pointCount, float outerRadius,
                     std::int32_t z, std::int32_t spacing)>
      createPieChartSeries;
  std::function<void(BGRChartHandle chart, std::int32_t series, std::int32_t point, float start, float end,
                     std::int32_t explodeX, std::int32_t explodeY, std::uint32_t colour, std::uint32_t alpha,
                     const BGRChartLabel& label)>
      createPieSlice;

  // Cartesian charts: columns, bars, lines and areas.
  using CreateCartesianChart =
      std::function<BGRChartHandle(BGRChartSession session, std::int32_t seriesCount, const BGRCartesianFrame&)>;
  using CreateBarSeries = std::function<void(BGRChartHandle chart, std::int32_t series, std::int32_t pointCount,
                                             float z, std::int32_t overlay)>;
  // A bar from its base point, `length` long along the value direction.
  using CreateBarItem =
      std::function<void(BGRChartHandle chart, std::int32_t series, std::int32_t point, float x, float y, float length,
                         std::uint32_t colour, std::uint32_t alpha, std::u16string_view label,
                         const BGRLogFont* labelFont, std::int32_t reserved)>;
  using CreatePointItem = std::function<void(
      BGRChartHandle chart, std::int32_t series, std::int32_t point, float x, float y, std::uint32_t colour,
      std::uint32_t alpha, std::u16string_view label, const BGRLogFont* labelFont, std::int32_t reserved)>;
  CreateCartesianChart createColumnChart;
  CreateBarSeries createColumnChartSeries;
  CreateBarItem createColumn;
  CreateCartesianChart createBarChart;
  CreateBarSeries createBarChartSeries;
  CreateBarItem createBar;
  CreateCartesianChart createLineChart;
  std::function<void(BGRChartHandle chart, std::int32_t series, std::int32_t pointCount, float z)>
      createLineChartSeries;
  CreatePointItem createLine;
  CreateCartesianChart createAreaChart;
  CreateBarSeries createAreaChartSeries;
  CreatePointItem createArea;

  // The axes: a tic per label (`number` from 0; the shown text is empty where label-every-N skips it) and a title.
  using CreateTic = std::function<void(BGRChartHandle chart, std::int32_t number, const BGRChartLabel& shown,
                                       std::u16string_view fullText)>;
  using CreateAxisTitle = std::function<void(BGRChartHandle chart, const BGRChartLabel& title)>;
  CreateTic createSeriesTic, createCategoryTic, createValuesTic;
  CreateAxisTitle createSeriesAxisTitle, createCategoryAxisTitle, createValuesAxisTitle;

  // Whether every entry point is present.
  bool Complete() const;
};

}  // namespace rp
