#pragma once
// The graph (kind 9, clause "graph"): a business graph placed in a band. The record holds only the definition:
// position and size, colours, 3D settings, the series, category and values expression lists that feed the graph,
// the settings of its three axes and nine groups of text-display attributes. The graph itself is built from the
// rows when the object is painted or exported.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/gobs/gob.h"
#include "engine/gobs/graph_cache.h"

namespace rp {

class RPGraphDisp;

// The 23 settings of one axis, in their stored order (autoscale ... shadebackedge).
struct RPGraphAxis {
  std::array<AttrRef, 23> values;
};

// The nine display groups of a graph, in the order their prefixes are tried.
enum class GraphDispGroup : std::uint8_t {
  Category,
  CategoryLabel,
  Values,
  ValuesLabel,
  Series,
  SeriesLabel,
  Title,
  Legend,
  Pie,
};
inline constexpr int kGraphDispGroupCount = 9;

struct RPGraphPart final : RPGobKindPart {
  AttrRef graphType, x, y, height, width, colour, backColour, shadeColour;
  AttrRef series, seriesSort, category, categorySort, values;  // series, category and values are lists
  AttrRef title, plotNullData, render3d, border;
  RPGraphAxis categoryAxis, seriesAxis, valuesAxis;
  AttrRef perspective, rotation, elevation, depth, spacing, overlapPercent, legend;
  std::array<RPGraphDispPart, kGraphDispGroupCount> display;  // by GraphDispGroup
  // The entries of the instance's aggregate table that belong to the values list: [first, end).
  std::uint32_t firstAggregate = 0, endAggregate = 0;
  RPCachedGraph graph;          // the graph built from the rows, kept until the data change
  bool destroyPending = false;  // a destruction was asked for while the graph was being painted
  std::int32_t range = 0;
  std::uint16_t runFlags = 0;  // run time: 0x4000 being painted, 0x8000 font heights last applied in preview
  AttrRef accessibleName, accessibleDescription;
  std::int32_t accessibleRole = 0;

  RPGobParts Parts() override { return {}; }
};

extern const GobKindTable kGraphKind;

class RPGraphGob final : public RPGob {
 public:
  explicit RPGraphGob(RPObjectRecord* record);
  ~RPGraphGob() override;
  RPAnswer Describe(RPSyntaxOutput& output, std::u16string_view attribute) override;
  RPAnswer Modify(RPModifyContext& context, std::u16string_view attribute) override;
  void WriteSyntax(RPSyntaxOutput& output) override;
  bool Accept(IRPVisitor& visitor) override;

 private:
  std::array<std::unique_ptr<RPGraphDisp>, kGraphDispGroupCount> display_;
};

// Binds the aggregates of a graph's values list into the instance's lists and records the entries they took in the
// object list as the graph's aggregate range (empty without aggregates). True when any were bound.
bool rpBindGraphValueAggregates(RPInstance& instance, RPObjectRecord& record);

// The graph type a graphtype value stands for: 1 area (0), 2 bar (1), 3 to 14 one less, 15 and 16 as they are, 17
// the 3D pie (14); any other value bar.
std::int32_t rpGraphTypeFromSyntax(std::int32_t value);
// The line style of drop lines, frames, grid lines and the origin, primary and secondary lines: 0 none (5), 1 to 5
// one less; any other value 0.
std::int32_t rpGraphLineStyleFromSyntax(std::int32_t value);
// The tic marks: 1 gives 0, 2 gives 1, 4 gives 3, any other value 2.
std::int32_t rpGraphTicFromSyntax(std::int32_t value);

}  // namespace rp
