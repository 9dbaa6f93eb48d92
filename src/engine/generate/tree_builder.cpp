// The tree and grid-tree builders of syntax generation.

#include <algorithm>

#include "engine/generate/generation_writers.h"

namespace rp {
namespace {

void TreeClause(RPSynGenContext& context, bool fromDescription) {
  const RPGenOptions::Tree& tree = context.options.tree;
  context.Append(u"\r\n");
  context.AppendF(fromDescription ? u"tree(type=1 showconnectlines=%s showleafnodeconnectLines=%s showtreenodeicon=%s "
                                    u"indent=%ld  defaultexpandtolevel=%d  StateIconAlignMode=%d )\r\n"
                                  : u"tree(type=1 showconnectlines=%s showleafnodeconnectLines=%s showtreenodeicon=%s "
                                    u"indent=%ld  defaultexpandtolevel=%d StateIconAlignMode=%d )\r\n",
                  {tree.connectLines ? u"yes" : u"no", tree.leafNodeConnectLines ? u"yes" : u"no",
                   tree.treeNodeIcon ? u"yes" : u"no", context.PixelsToUnitsY(tree.indent), tree.defaultExpandLevel + 1,
                   tree.stateIconAlignMode});
}

void GroupClause(RPSynGenContext& context, std::int32_t headerHeight) {
  const RPGenOptions& o = context.options;
  context.AppendF(u"\r\ngroup(level=1 header.height=%ld trailer.height=%ld newpage=%s resetpagecount=%s by=(",
                  {headerHeight, 0, o.newPage ? u"yes" : u"no", o.resetPageCount ? u"yes" : u"no"});
  for (const std::int16_t g : o.groupColumns) {
    context.AppendF(u" \"%s\"", {rpSynGenPositionName(context, g)});
  }
  context.Append(u"))");
}

// The header band, the group level and the detail band of a tree. Answers the header's height.
std::int32_t TreeBands(RPSynGenContext& context, std::int32_t headingLines, std::int32_t groupHeight,
                       std::int32_t detailHeight) {
  const RPGenOptions& o = context.options;
  const std::int32_t ht = o.headerTopMargin.value, hb = o.headerBottomMargin.value;
  std::int32_t headerHeight = context.PixelsToUnitsY(o.textMetrics.lineHeight * headingLines) + hb + ht;
  if (o.processing != 9) {
    headerHeight += context.PixelsToUnitsY(context.dpiY * 8 / 100);
  }
  context.AppendF(u"\r\nheader(height=%ld)", {headerHeight});
  GroupClause(context, hb + ht + groupHeight);
  context.AppendF(u"\r\ndetail(height=%ld)", {detailHeight});
  return headerHeight;
}

// Where a tree's next group column, detail column and heading stand. Group columns start at x0 (one under the other
// in a grid tree), detail columns one indent further, each heading above its detail column; the first detail's
// heading also spans the indent.
struct TreePlacement {
  TreePlacement(const RPSynGenContext& context, std::int32_t indent, bool gridTree)
      : indent(indent),
        x0(context.PixelsToUnitsY(32) + context.options.leftMargin.value + indent),
        headingX(x0),
        groupX(x0),
        detailX(x0 + indent),
        headingY((gridTree ? 0 : context.PixelsToUnitsY(context.dpiY / 16)) + context.PixelsToUnitsY(0) +
                 context.options.headerTopMargin.value) {}

  std::int32_t HeadingWidth(std::int32_t measured, std::int32_t width) const {
    return std::max(measured, width) + (firstDetail ? indent : 0);
  }
  // Moves past a detail column and its heading, `spread` apart from the next.
  void PassDetail(std::int32_t spread, std::int32_t width, std::int32_t headingWidth) {
    detailX += spread + width;
    headingX += spread + headingWidth;
  }
  void PassHeadedDetail(std::int32_t spread, std::int32_t width, std::int32_t headingWidth) {
    firstDetail = false;
    PassDetail(spread, width, headingWidth);
  }

  std::int32_t indent;
  std::int32_t x0;
  std::int32_t headingX;
  std::int32_t groupX;
  std::int32_t detailX;
  std::int32_t headingY;
  std::int32_t groupOffset = 0;
  bool firstDetail = true;
};

// The page header's rules under the headings of a tree; a grid tree has none.
void TreeRules(RPSynGenContext& context, bool gridTree, std::int32_t headerHeight, std::int32_t width) {
  if (!gridTree) {
    rpSynGenRules(context, context.PixelsToUnitsY(0) + context.PixelsToUnitsX(1),
                  headerHeight - context.PixelsToUnitsY(context.dpiY * 5 / 100 + 1), width);
  }
}

}  // namespace

bool rpSynGenTree(RPSynGenContext& context) {
  RPGenOptions& o = context.options;
  const std::int32_t indent = context.PixelsToUnitsY(o.tree.indent);
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 0);
  TreeClause(context, false);
  const bool gridTree = o.processing == 9;
  const std::int32_t line = o.textMetrics.lineHeight;
  const std::int32_t textLine = context.PixelsToUnitsY(line);
  std::int32_t groupHeight = gridTree ? 0 : textLine;
  std::int32_t headingLines = 1;
  std::int32_t detailHeight = context.DefaultRowHeight();
  for (std::size_t p = 1; p <= context.columns.size(); ++p) {
    const RPGenColumn& column = context.columns[p - 1];
    if (rpSynGenIsGroupColumn(context, p)) {
      if (gridTree) {
        groupHeight += std::max(column.height, textLine);
      } else {
        groupHeight = std::max(groupHeight, column.height);
      }
      continue;
    }
    headingLines = std::max(headingLines, !column.heading.empty() ? 1 + rpSynGenLineFeeds(column.heading)
                                                                  : (context.tableCount > 1 ? 2 : 1));
    detailHeight = std::max(detailHeight, context.ColumnHeight(column));
  }
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const std::int32_t headerHeight = TreeBands(context, headingLines, groupHeight, db + dt + detailHeight);
  TreePlacement place(context, indent, gridTree);
  for (std::size_t p = 1; p <= context.columns.size(); ++p) {
    const RPGenColumn& column = context.columns[p - 1];
    const auto id = static_cast<std::int32_t>(p);
    const bool group = rpSynGenOpenGroupedColumn(context, p);
    const std::int32_t height = context.ColumnHeight(column);
    std::int32_t width = rpSynGenColumnWidth(context, column);
    const std::u16string heading = rpSynGenHeadingText(context, column);
    if (gridTree && !heading.empty()) {
      width = std::max(width, rpSynGenMeasureText(context, heading, 0).second);
    }
    if (group && gridTree) {
      context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {id, place.x0, dt + place.groupOffset, height, o.columnMetrics.averageCharWidth});
      place.groupOffset += height;
    } else {
      context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {id, group ? place.groupX : place.detailX, dt, height, width});
    }
    rpSynGenBitmapAndFormat(context, column);
    rpSynGenColumnEditSettings(context, column, false);
    if (group || place.firstDetail) {
      context.Append(u"alignment=\"0\" ");
    } else {
      context.AppendF(u"alignment=\"%d\" ", {rpSynGenDataAlignment(column)});
    }
    rpSynGenColumnAttributes(context, &column);
    rpSynGenColumnName(context, column, false, 1, id, false);
    context.Append(u")");
    if (group) {
      if (!gridTree) {
        place.groupX += hs + width;
      }
      continue;
    }
    if (heading.empty()) {
      place.PassDetail(hs, width, width);
      continue;
    }
    const auto measured = rpSynGenMeasureText(context, heading, 0);
    const std::int32_t headingWidth = place.HeadingWidth(measured.second, width);
    rpSynGenOpenHeading(context, heading, place.headingX, place.headingY, measured.first, headingWidth);
    o.textAlignment = rpSynGenHeadingAlignment(context, column.headingAlignment);
    rpSynGenTextAttributes(context);
    rpSynGenColumnName(context, column, true, 1, id, false);
    context.Append(u")");
    place.PassHeadedDetail(hs, width, headingWidth);
  }
  TreeRules(context, gridTree, headerHeight, place.headingX);
  return true;
}

bool rpSynGenTreeFromDesc(RPSynGenContext& context) {
  RPGenOptions& o = context.options;
  const std::int32_t indent = context.PixelsToUnitsY(o.tree.indent);
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 0);
  TreeClause(context, true);
  const RPGenDescription& description = *context.description;
  const bool gridTree = o.processing == 9;
  const std::int32_t line = o.textMetrics.lineHeight;
  const std::int32_t textLine = context.PixelsToUnitsY(line);
  const std::int32_t groupHeight = gridTree ? textLine * static_cast<std::int32_t>(o.groupColumns.size()) : textLine;
  std::int32_t headingLines = 1;
  for (std::size_t p = 1; p <= description.entries.size(); ++p) {
    const RPGenDescEntry& entry = description.entries[p - 1];
    if (!rpSynGenIsGroupColumn(context, p) && entry.label) {
      headingLines = std::max(headingLines, 1 + rpSynGenLineFeeds(*entry.label));
    }
  }
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const std::int32_t rowHeight = context.DefaultRowHeight();
  const std::int32_t headerHeight = TreeBands(context, headingLines, groupHeight, db + dt + rowHeight);
  TreePlacement place(context, indent, gridTree);
  for (std::size_t p = 1; p <= description.entries.size(); ++p) {
    const RPGenDescEntry& entry = description.entries[p - 1];
    const std::u16string_view name = context.tableNames[p - 1];
    const std::int32_t width = rpSynGenEntryWidth(context, entry, true);
    const bool group = rpSynGenOpenGroupedEntry(context, p);
    if (group && gridTree) {
      context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {place.x0, dt + place.groupOffset, rowHeight, o.columnMetrics.averageCharWidth});
      place.groupOffset += rowHeight;
    } else {
      context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {group ? place.groupX : place.detailX, dt, rowHeight, width});
    }
    if (group || place.firstDetail) {
      context.Append(u"alignment=\"0\" ");
    } else {
      context.AppendF(u"alignment=\"%d\" ", {rpSynGenIsNumericEntry(entry) ? 1 : 0});
    }
    rpSynGenColumnAttributes(context, nullptr, !entry.expression);
    context.AppendF(u"name=%s)", {name});
    if (group) {
      if (!gridTree) {
        place.groupX += hs + width;
      }
      continue;
    }
    const std::u16string heading = entry.label ? *entry.label : entry.dbname;
    const auto measured = rpSynGenMeasureText(context, heading, 0);
    const std::int32_t headingWidth = place.HeadingWidth(measured.second, width);
    rpSynGenOpenHeading(context, heading, place.headingX, place.headingY, measured.first, headingWidth);
    context.AppendF(u"name=%s_t ", {name.substr(0, 38)});
    rpSynGenTextAttributes(context);
    context.Append(u")");
    place.PassHeadedDetail(hs, width, headingWidth);
  }
  TreeRules(context, gridTree, headerHeight, place.headingX);
  return true;
}

}  // namespace rp
