// The form and label builders of syntax generation.

#include <algorithm>
#include <climits>

#include "engine/generate/generation_writers.h"
#include "runtime/text/label_from_name.h"

namespace rp {
namespace {

// Lays out the detail band of forms and labels as syntax text, from SQL columns or from the
// entries of a description. Each builder first has the table clause written and returns false if
// that fails, then resolves the fonts and appends objects to the context's output while summing
// positions. The forms stack label and field pairs downwards, begin a new set to the right at the
// vertical limit, and repeat everything for each row in detail. The labels stack bare columns and
// leave their extent in the context. The detail clause comes last because its height is known only
// after stacking.
std::int32_t VerticalLimit(const RPGenOptions& options) {
  // A vertical size below 1 means no limit, so all columns stay in one set.
  return options.verticalSize.value < 1 ? INT_MAX : options.verticalSize.value;
}

// The label of a SQL column: its label text, else its name in label form with ":" behind it.
std::u16string ColumnLabel(const RPGenColumn& column) {
  if (!column.label.empty()) {
    return column.label;
  }
  std::u16string_view name = column.name;
  // Only plain column names lose their qualifier: "dbo.orders.order_id" keeps "order_id". An
  // expression such as "price * 1.5" stays whole, since its dot need not separate a table from a
  // column.
  if (!column.expression) {
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) {
      name = name.substr(dot + 1);
    }
  }
  // A name that is empty, or ends in a dot, gives an empty label without a colon; the form builder
  // then writes no text object.
  return name.empty() ? std::u16string() : runtime::shLabelFromName(name) + u":";
}

std::u16string EntryLabel(const RPGenDescEntry& entry) {
  // A label that is present but empty is used as it stands, unlike in ColumnLabel, where an empty
  // label falls back to the name.
  return entry.label ? *entry.label : runtime::shLabelFromName(entry.dbname) + u":";
}

// The data alignment of the form and label builders: 23 left, 24 right, anything else centred.
std::int32_t FormAlignment(const RPGenColumn& column) {
  return column.alignment == runtime::kAlignLeft ? 0 : column.alignment == runtime::kAlignRight ? 1 : 2;
}

// Keeps the extent of the stacked label for the label sizes the style text left out: as wide as its widest column
// with the left margin on both sides, as high as its detail band or its lowest column.
void NoteLabelExtent(RPSynGenContext& context, std::int32_t right, std::int32_t height) {
  // The right edge passed in already holds the left margin once. With a margin of 10 and a widest
  // column of 100 it is 110, and the stored width becomes 120.
  context.labelContentWidth = right + context.options.leftMargin.value;
  context.labelContentHeight = height;
}

}  // namespace

bool rpSynGenForm(RPSynGenContext& context) {
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 1);
  const RPGenOptions& o = context.options;
  const std::int32_t limit = VerticalLimit(o);
  const std::int32_t lm = o.leftMargin.value, dt = o.detailTopMargin.value, db = o.detailBottomMargin.value;
  const std::int32_t hs = o.horizontalSpread.value, vs = o.verticalSpread.value;
  std::int32_t setX = lm;
  std::int32_t largestY = 0;
  // Declared outside both loops, so one counter serves all sets and all repeated rows.
  std::int32_t tabCounter = 10;
  const std::size_t count = context.columns.size();
  for (std::int32_t r = 0; r < o.rowsPerDetail; ++r) {
    // Each row in detail starts again at the first column; setX is not reset, so the copies stand
    // side by side.
    std::size_t next = 0;
    while (next < count) {
      // Measuring pass: the columns of this set and the widest column, left label and right label.
      const std::size_t first = next;
      std::int32_t y = dt;
      std::int32_t widestColumn = 0, leftLabels = 0, rightLabels = 0;
      // The limit is tested before a column is placed, so the last one may reach below it. The
      // test on the first column guarantees progress even if the top margin alone exceeds the
      // limit. With top margin 8, spread 8, heights of 40 and limit 100, y runs 8, 56, 104 and the
      // set takes two columns.
      while (next < count && (next == first || y < limit)) {
        const RPGenColumn& column = context.columns[next];
        const std::int32_t height = context.ColumnHeight(column);
        widestColumn = std::max(widestColumn, rpSynGenColumnWidth(context, column));
        const std::u16string label = ColumnLabel(column);
        std::int32_t labelHeight = 0;
        if (!label.empty()) {
          const auto measured = rpSynGenMeasureText(context, label, 0);
          labelHeight = measured.first;
          (column.labelPosition == runtime::kAlignRight ? rightLabels : leftLabels) =
              std::max(column.labelPosition == runtime::kAlignRight ? rightLabels : leftLabels, measured.second);
        }
        // The taller of field and label sets the step, so neither runs into the next line. The
        // writing pass must use the same sum to stay in line with this one.
        y += vs + std::max(height, labelHeight);
        ++next;
      }
      // Writing pass.
      y = dt;
      for (std::size_t i = first; i < next; ++i) {
        const RPGenColumn& column = context.columns[i];
        // Ids are 1-based positions in the column list and repeat in every row in detail;
        // row_in_detail tells the copies apart.
        const auto id = static_cast<std::int32_t>(i) + 1;
        const std::int32_t height = context.ColumnHeight(column);
        const std::int32_t width = rpSynGenColumnWidth(context, column);
        const std::u16string label = ColumnLabel(column);
        std::int32_t labelHeight = 0;
        if (!label.empty()) {
          const auto measured = rpSynGenMeasureText(context, label, 0);
          labelHeight = measured.first;
          const bool right = column.labelPosition == runtime::kAlignRight;
          context.Append(u"\r\ntext(band=detail text=\"");
          rpAppendSyntaxString(context, label);
          context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                          {right ? setX + leftLabels + widestColumn + 2 * hs : setX, y, labelHeight,
                           right ? rightLabels : leftLabels});
          rpSynGenTextAttributes(context);
          rpSynGenColumnName(context, column, true, r, id, true);
          context.Append(u")");
        }
        context.Append(u"\r\ncolumn(band=detail ");
        // The field starts half a spread behind the left labels. With setX 10, labels 200, spread
        // 32 and widest column 300, it starts at 226 and the widest ends at 526, 16 before the
        // next set at 542 when there are no right labels.
        context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                        {id, setX + leftLabels + hs / 2, y, height, width});
        if (o.rowsPerDetail != 1) {
          context.AppendF(u"row_in_detail=%d ", {r + 1});
        }
        rpSynGenTabOrder(context, column, tabCounter);
        rpSynGenBitmapAndFormat(context, column);
        rpSynGenColumnEditSettings(context, column, true);
        context.AppendF(u"alignment=\"%d\" ", {FormAlignment(column)});
        rpSynGenColumnAttributes(context, &column);
        rpSynGenColumnName(context, column, false, o.rowsPerDetail != 1 ? r : 0, id, o.rowsPerDetail != 1);
        context.Append(u")");
        y += vs + std::max(height, labelHeight);
      }
      setX += hs + widestColumn + rightLabels + leftLabels;
      largestY = std::max(largestY, y);
    }
    // One more left margin separates the copies of successive rows in detail.
    setX += lm;
  }
  // The tallest set decides the height, including the spread below its last column. Without
  // columns only the bottom margin remains.
  context.AppendF(u"\r\ndetail(height=%ld)", {db + largestY});
  return true;
}

bool rpSynGenFormFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 1);
  const RPGenOptions& o = context.options;
  // The nested style needs no detail objects here: it succeeds with the table clause written and
  // the fonts resolved.
  if (o.style == GenStyle::Nested) {
    return true;
  }
  const RPGenDescription& description = *context.description;
  const std::int32_t limit = VerticalLimit(o);
  const std::int32_t lm = o.leftMargin.value, dt = o.detailTopMargin.value, db = o.detailBottomMargin.value;
  const std::int32_t hs = o.horizontalSpread.value, vs = o.verticalSpread.value;
  // Added to every measured label width, which leaves room for the colon that EntryLabel puts
  // behind a name.
  const std::int32_t gap = rpSynGenMeasureText(context, u": ", 1).second;
  const std::int32_t rowHeight = context.DefaultRowHeight();
  std::int32_t setX = lm;
  std::int32_t largestY = 0;
  std::int32_t tabCounter = 10;
  const std::size_t count = description.entries.size();
  for (std::int32_t r = 0; r < o.rowsPerDetail; ++r) {
    std::size_t next = 0;
    while (next < count) {
      const std::size_t first = next;
      std::int32_t widest = 0, labels = 0;
      // The widths cover all entries still to be placed, not just those that will fit in this set,
      // because the set's end is not known yet.
      for (std::size_t i = first; i < count; ++i) {
        const RPGenDescEntry& entry = description.entries[i];
        widest = std::max(widest, rpSynGenEntryWidth(context, entry, false));
        labels =
            std::max(labels, rpSynGenMeasureText(context, entry.label ? *entry.label : entry.dbname, 1).second + gap);
      }
      std::int32_t y = dt;
      // Same rule as in rpSynGenForm: at least one entry per set, then more while y is still above
      // the limit.
      while (next < count && (next == first || y < limit)) {
        const RPGenDescEntry& entry = description.entries[next];
        // The table clause has to run first, as it supplies these names by entry position.
        const std::u16string_view name = context.tableNames[next];
        const std::int32_t labelHeight = rpSynGenMeasureText(context, entry.dbname, 1).first;
        context.Append(u"\r\ntext(band=detail text=\"");
        rpAppendSyntaxString(context, EntryLabel(entry));
        context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {setX, y, labelHeight, labels});
        rpSynGenTextAttributes(context);
        if (o.rowsPerDetail == 1) {
          // Cutting the name to 38 characters keeps it within 40 once "_t" is added. The branch
          // for several rows cuts at 35 to make room for the row number as well.
          context.AppendF(u" name=%s_t)", {name.substr(0, 38)});
        } else {
          context.AppendF(u" name=%s_t_%d)", {name.substr(0, 35), r + 1});
        }
        rpSynGenOpenEntry(context, next, u"\r\n", u"detail");
        context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                        {hs + labels + setX, y, rowHeight, rpSynGenEntryWidth(context, entry, false)});
        // Reports and computed fields get no tab sequence and use up no number, so the remaining
        // fields count 10, 20, 30 without gaps.
        if (!o.report && !entry.expression) {
          context.AppendF(u"tabsequence=%ld ", {tabCounter});
          tabCounter += 10;
        }
        // Type 2 is right-aligned and all other types left-aligned, in the coding of
        // FormAlignment.
        context.AppendF(u"alignment=\"%d\" ", {entry.type == 2 ? 1 : 0});
        rpSynGenColumnAttributes(context, nullptr, !entry.expression);
        if (o.rowsPerDetail == 1) {
          context.AppendF(u" name=%s", {name});
        } else if (entry.expression) {
          // The row number keeps the copies of one entry distinct. A computed field gets only this
          // suffix, without row_in_detail.
          context.AppendF(u" name=%s_%d", {name.substr(0, 38), r + 1});
        } else {
          context.AppendF(u" name=%s_%d row_in_detail=%d", {name.substr(0, 38), r + 1, r + 1});
        }
        context.Append(u")");
        y += vs + rowHeight;
        ++next;
      }
      setX += hs + widest + labels;
      largestY = std::max(largestY, y);
    }
    setX += lm;
  }
  context.AppendF(u"\r\ndetail(height=%ld)", {db + largestY});
  return true;
}

bool rpSynGenLabel(RPSynGenContext& context) {
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 1);
  const RPGenOptions& o = context.options;
  // Counts from below the top margin, which is added separately to each y.
  std::int32_t offset = 0;
  std::int32_t right = 0, bottom = 0;
  for (std::size_t i = 0; i < context.columns.size(); ++i) {
    const RPGenColumn& column = context.columns[i];
    const auto id = static_cast<std::int32_t>(i) + 1;
    const std::int32_t height = context.ColumnHeight(column);
    const std::int32_t width = rpSynGenColumnWidth(context, column);
    context.Append(u"\r\ncolumn(band=detail ");
    context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                    {id, o.leftMargin.value, o.detailTopMargin.value + offset, height, width});
    rpSynGenBitmapAndFormat(context, column);
    rpSynGenEditStyle(context, column.editStyle);
    context.AppendF(u"alignment=\"%d\" ", {FormAlignment(column)});
    rpSynGenColumnAttributes(context, &column);
    rpSynGenColumnName(context, column, false, -1, id, false);
    context.Append(u")");
    offset += o.verticalSpread.value + height;
    right = std::max(right, o.leftMargin.value + width);
    // The offset has already moved past this column and the spread below it, so the spread is
    // taken off again to get the column's lower edge.
    bottom = std::max(bottom, o.detailTopMargin.value + offset - o.verticalSpread.value);
  }
  context.AppendF(u"\r\ndetail(height=%ld)", {offset});
  // The lowest edge exceeds the offset when the top margin is larger than the spread. With margin
  // 20, spread 8 and two columns of 40, the offset is 96 but the edge 108, so 108 is kept.
  NoteLabelExtent(context, right, std::max(offset, bottom));
  return true;
}

bool rpSynGenLabelFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 1);
  const RPGenOptions& o = context.options;
  const RPGenDescription& description = *context.description;
  std::int32_t offset = 0;
  std::int32_t right = 0, bottom = 0;
  for (std::size_t i = 0; i < description.entries.size(); ++i) {
    const RPGenDescEntry& entry = description.entries[i];
    const std::int32_t width = rpSynGenEntryWidth(context, entry, false);
    rpSynGenOpenEntry(context, i, u"\r\n", u"detail");
    context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                    {o.leftMargin.value, o.detailTopMargin.value + offset, context.DefaultRowHeight(), width});
    context.AppendF(u"alignment=\"%d\" ", {entry.type == 2 ? 1 : 0});
    rpSynGenColumnAttributes(context, nullptr, !entry.expression);
    // No suffix is added here, so the table name is written uncut.
    context.AppendF(u"name=%s )", {std::u16string_view(context.tableNames[i])});
    // All entries share the default row height, so the stack grows by equal steps.
    offset += o.verticalSpread.value + context.DefaultRowHeight();
    right = std::max(right, o.leftMargin.value + width);
    bottom = std::max(bottom, o.detailTopMargin.value + offset - o.verticalSpread.value);
  }
  context.AppendF(u"\r\ndetail(height=%ld)", {offset});
  NoteLabelExtent(context, right, std::max(offset, bottom));
  return true;
}

}  // namespace rp
