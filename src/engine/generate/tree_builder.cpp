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
  const std::int32_t lm = o.leftMargin.value, ht = o.headerTopMargin.value;
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const std::int32_t headerHeight = TreeBands(context, headingLines, groupHeight, db + dt + detailHeight);
  const std::int32_t x0 = context.PixelsToUnitsY(32) + lm + indent;
  std::int32_t headingX = x0, groupX = x0, detailX = x0 + indent;
  const std::int32_t headingY = gridTree ? context.PixelsToUnitsY(0) + ht
                                         : context.PixelsToUnitsY(context.dpiY / 16) + context.PixelsToUnitsY(0) + ht;
  std::int32_t groupOffset = 0;
  bool firstDetail = true;
  for (std::size_t p = 1; p <= context.columns.size(); ++p) {
    const RPGenColumn& column = context.columns[p - 1];
    const bool group = rpSynGenIsGroupColumn(context, p);
    const auto id = static_cast<std::int32_t>(p);
    context.Append(group ? u"\r\ncolumn(band=header.1 " : u"\r\ncolumn(band=detail ");
    const std::int32_t height = context.ColumnHeight(column);
    std::int32_t width = rpSynGenColumnWidth(context, column);
    const std::u16string heading = rpSynGenHeadingText(context, column);
    if (gridTree && !heading.empty()) {
      width = std::max(width, rpSynGenMeasureText(context, heading, 0).second);
    }
    if (group && gridTree) {
      context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {id, x0, dt + groupOffset, height, o.columnMetrics.averageCharWidth});
      groupOffset += height;
    } else if (group) {
      context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {id, groupX, dt, height, width});
    } else {
      context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {id, detailX, dt, height, width});
    }
    rpSynGenBitmapAndFormat(context, column);
    rpSynGenColumnEditSettings(context, column, false);
    if (group || firstDetail) {
      context.Append(u"alignment=\"0\" ");
    } else {
      context.AppendF(u"alignment=\"%d\" ", {rpSynGenDataAlignment(column)});
    }
    rpSynGenColumnAttributes(context, &column);
    rpSynGenColumnName(context, column, false, 1, id, false);
    context.Append(u")");
    if (group) {
      if (!gridTree) {
        groupX += hs + width;
      }
      continue;
    }
    if (heading.empty()) {
      detailX += hs + width;
      headingX += hs + width;
      continue;
    }
    const auto measured = rpSynGenMeasureText(context, heading, 0);
    const std::int32_t headingWidth = std::max(measured.second, width) + (firstDetail ? indent : 0);
    context.Append(u"\r\ntext(band=header text=\"");
    rpAppendSyntaxString(context, heading);
    context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                    {headingX, headingY, measured.first, headingWidth});
    o.textAlignment = rpSynGenHeadingAlignment(context, column.headingAlignment);
    rpSynGenTextAttributes(context);
    rpSynGenColumnName(context, column, true, 1, id, false);
    context.Append(u")");
    firstDetail = false;
    detailX += hs + width;
    headingX += hs + headingWidth;
  }
  if (!gridTree) {
    rpSynGenRules(context, context.PixelsToUnitsY(0) + context.PixelsToUnitsX(1),
                  headerHeight - context.PixelsToUnitsY(context.dpiY * 5 / 100 + 1), headingX);
  }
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
  const std::int32_t lm = o.leftMargin.value, ht = o.headerTopMargin.value;
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const std::int32_t rowHeight = context.DefaultRowHeight();
  const std::int32_t headerHeight = TreeBands(context, headingLines, groupHeight, db + dt + rowHeight);
  const std::int32_t x0 = context.PixelsToUnitsY(32) + lm + indent;
  std::int32_t headingX = x0, groupX = x0, detailX = x0 + indent;
  const std::int32_t headingY = gridTree ? context.PixelsToUnitsY(0) + ht
                                         : context.PixelsToUnitsY(context.dpiY / 16) + context.PixelsToUnitsY(0) + ht;
  std::int32_t groupOffset = 0;
  bool firstDetail = true;
  for (std::size_t p = 1; p <= description.entries.size(); ++p) {
    const RPGenDescEntry& entry = description.entries[p - 1];
    const std::u16string_view name = context.tableNames[p - 1];
    const bool group = rpSynGenIsGroupColumn(context, p);
    const std::int32_t width = rpSynGenEntryWidth(context, entry, true);
    rpSynGenOpenEntry(context, p - 1, group ? u"\r\n" : u"", group ? u"header.1" : u"detail");
    if (group && gridTree) {
      context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {x0, dt + groupOffset, rowHeight, o.columnMetrics.averageCharWidth});
      groupOffset += rowHeight;
    } else {
      context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {group ? groupX : detailX, dt, rowHeight, width});
    }
    if (group || firstDetail) {
      context.Append(u"alignment=\"0\" ");
    } else {
      context.AppendF(u"alignment=\"%d\" ", {rpSynGenIsNumericEntry(entry) ? 1 : 0});
    }
    rpSynGenColumnAttributes(context, nullptr, !entry.expression);
    context.AppendF(u"name=%s)", {name});
    if (group) {
      if (!gridTree) {
        groupX += hs + width;
      }
      continue;
    }
    const std::u16string heading = entry.label ? *entry.label : entry.dbname;
    const auto measured = rpSynGenMeasureText(context, heading, 0);
    const std::int32_t headingWidth = std::max(measured.second, width) + (firstDetail ? indent : 0);
    context.Append(u"\r\ntext(band=header text=\"");
    rpAppendSyntaxString(context, heading);
    context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" name=%s_t ",
                    {headingX, headingY, measured.first, headingWidth, name.substr(0, 38)});
    rpSynGenTextAttributes(context);
    context.Append(u")");
    firstDetail = false;
    detailX += hs + width;
    headingX += hs + headingWidth;
  }
  if (!gridTree) {
    rpSynGenRules(context, context.PixelsToUnitsY(0) + context.PixelsToUnitsX(1),
                  headerHeight - context.PixelsToUnitsY(context.dpiY * 5 / 100 + 1), headingX);
  }
  return true;
}

}  // namespace rp
