#pragma once
// The settings of the tree style, read from the "tree(" clause: one level record per "level=(" sub-clause.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

// The icons of one tree level: names (value kind 37) and transparent colours (kind 36); null when not given.
struct RPTreeLevel {
  AttrRef expandedIcon, collapsedIcon, expandedTransparentColour, collapsedTransparentColour;
};

// Settings made when first needed.
struct RPTreeExtraSettings {
  bool selectNodeByMouse = false;
  bool rightToLeft = false;
};

struct RPTreeSettings {
  bool showConnectLines = false;
  bool showLeafNodeConnectLines = false;
  std::int32_t indent = 0;  // definition's units
  bool showTreeNodeIcon = false;
  std::vector<RPTreeLevel> levels;  // in clause order
  std::int32_t type = 0;            // 1: the leaf level is one beyond the number of groups
  std::unique_ptr<RPTreeExtraSettings> extra;
  std::int32_t defaultExpandToLevel = 0;  // the written value minus 1, never below 0
  std::int16_t stateIconAlignMode = 0;

  RPTreeExtraSettings& Extra() {
    if (extra == nullptr) extra = std::make_unique<RPTreeExtraSettings>();
    return *extra;
  }
};

struct RPSyntaxOutput;
// Appends the "tree(" clause; nothing without settings.
void rpWriteTreeClause(RPSyntaxOutput& output, const RPTreeSettings* settings);

}  // namespace rp
