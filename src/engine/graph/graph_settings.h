#pragma once
// The clamped settings of a graph's view and bar geometry, and the copies of settings from one graph into another
// that the graph's dialogs apply from their working copy.

#include <cstdint>
#include <string_view>

namespace rp {

class BGRGraph;

// Each stores the value and marks the graph dirty: 0 as given, 1 clamped into its range.
int bgrSetElevation(BGRGraph& graph, std::int32_t degrees);  // -90..90
int bgrSetRotation(BGRGraph& graph, std::int32_t degrees);   // -90..90
int bgrSetPerspective(BGRGraph& graph, std::int32_t value);  // 1..100
int bgrSetDepth(BGRGraph& graph, std::int32_t percent);      // 10..500
int bgrSetGap(BGRGraph& graph, std::int16_t percent);        // 0..999
// -1 (nothing changes) unless the type is Bar or Column; 0..100.
int bgrSetOverlap(BGRGraph& graph, std::int16_t percent);

// The ratios in whole percent, rounded half up.
std::int32_t bgrRatioPercent(double ratio);

// The legend position whose name ("(None)", "Left", "Right", "Top", "Bottom") is `name`: 0, or -1 for no such name.
int bgrSetLegendByName(BGRGraph& graph, std::u16string_view name);

// Applies an edited copy: type, gap, overlap, the legend's, title's and pie labels' text attributes, legend
// position, title, series and category sort.
void bgrCopyGraphSettings(BGRGraph& target, const BGRGraph& source);
// Elevation, rotation and perspective with their clamps, and depth.
void bgrCopyViewSettings(BGRGraph& target, const BGRGraph& source);
// The settings of one axis (0-2) through its values record. -1 for another selector.
int bgrCopyAxisSettings(BGRGraph& target, const BGRGraph& source, std::int32_t selector);

}  // namespace rp
