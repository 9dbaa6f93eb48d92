#pragma once
// The settings of the tree style, read from the "tree(" clause: one level record per "level=(" sub-clause.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/answer.h"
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

  // Whether a node of group `level` (from 0) opens expanded where nothing else says: the levels above the default
  // expand-to level, in the window and on a web page alike.
  bool OpensExpanded(std::int32_t level) const { return level < defaultExpandToLevel; }

  RPTreeExtraSettings& Extra() {
    if (extra == nullptr) extra = std::make_unique<RPTreeExtraSettings>();
    return *extra;
  }
};

struct RPSyntaxOutput;
struct RPModifyContext;
struct RPInstance;
// Appends the "tree(" clause; nothing without settings.
void rpWriteTreeClause(RPSyntaxOutput& output, const RPTreeSettings* settings);
// Describe of a tree setting ("tree.indent") or of a level's attribute ("tree.level.2.expandedtreenodeiconname",
// "tree.leaf.collapsedtreenodeiconname"; another attribute of a level is the header's of the group of that
// position): Done (with no answer without tree settings), Refused for "level", NotMine for a name it does not know.
RPAnswer rpDescribeTreeSetting(RPSyntaxOutput& output, const RPInstance& instance, std::u16string_view name);
// Appends the listed names of the tree settings ("tree.") and of a level's attributes ("tree.level.#.") to the
// describe answer of the attribute names.
void rpDescribeTreeAttributeNames(RPSyntaxOutput& output);
// Modify of a tree setting or of a level's attribute, named as for describe: reads "=" and the value; Done when
// changed (the window repaints), Refused otherwise or without tree settings.

RPAnswer rpModifyTreeSetting(RPModifyContext& context, RPInstance& instance, std::u16string_view name);

}  // namespace rp
