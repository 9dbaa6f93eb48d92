// The group builders of syntax generation and the crosstab totals of a crosstab made from a description.

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/generate/generation_writers.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

// Appends the syntax of group reports and crosstab totals to one shared context, so the order of
// the calls is the order of the definition. The two group builders, one over columns from SQL and
// one over the entries of a description, make two passes: the first finds the heights and whether
// totals are needed, which GroupBands writes ahead of the detail band, and the second places the
// columns from left to right. PageHeader follows, because its rules need the final x. The crosstab
// builder lets the tabular builder write first and then adds its summary, groups and computes.
void PageNumber(RPSynGenContext& context) {
  const std::u16string page = rpSynGenStringText(runtime::string_id::kPage);
  const std::u16string of = rpSynGenStringText(runtime::string_id::kPageOf);
  context.Append(u"\r\ncompute(band=footer ");
  // Five-digit numbers stand in for the real ones, which are known only when the report runs. The
  // measured pair holds the height first and the width second.
  const auto measured = rpSynGenMeasureText(context, page + u" 99999 " + of + u" 99999", 0);
  context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" alignment=\"0\" ",
                  {context.PixelsToUnitsX(1), context.PixelsToUnitsY(1), measured.first, measured.second});
  // The words become single-quoted literals inside the double-quoted expression, joined to page()
  // and pagecount() with plus signs.
  context.Append(u"expression=\"'");
  rpAppendSyntaxString(context, page);
  context.Append(u" ' + page() + ' ");
  rpAppendSyntaxString(context, of);
  context.Append(u" ' + pagecount()\" ");
  rpSynGenBoldColumnAttributes(context);
  context.Append(u")");
}

// The bands of the group report before its detail band: summary (with totals), footer with the page number,
// header, and the group level over the GROUP columns. Answers the header's height.
std::int32_t GroupBands(RPSynGenContext& context, bool numeric, std::int32_t titleLines, std::int32_t headingLines,
                        std::int32_t groupHeight) {
  const RPGenOptions& o = context.options;
  const std::int32_t line = o.textMetrics.lineHeight;
  // One and a half text lines: a line of 60 units gives bands of 90.
  const std::int32_t bandOfTotals = context.PixelsToUnitsY(line) * 3 / 2;
  // AppendTotals writes into the summary and the trailer of group 1, so numeric has to be true
  // whenever a caller goes on to write totals. Otherwise there is no summary band and the trailer
  // has no height.
  if (numeric) {
    context.AppendF(u"\r\nsummary(height=%ld)", {bandOfTotals});
  }
  context.AppendF(u"\r\nfooter(height=%ld)", {bandOfTotals});
  PageNumber(context);
  // Room for the title and heading lines, then 8 hundredths of an inch (7 pixels at 96 dpi) and
  // both header margins. PageHeader places its lower rule from this same value.
  const std::int32_t headerHeight = context.PixelsToUnitsY((headingLines + titleLines) * line) +
                                    context.PixelsToUnitsY(context.dpiY * 8 / 100) + o.headerBottomMargin.value +
                                    o.headerTopMargin.value;
  context.AppendF(u"\r\nheader(height=%ld)", {headerHeight});
  context.AppendF(u"\r\ngroup(level=1 header.height=%ld trailer.height=%ld newpage=%s resetpagecount=%s by=(",
                  {o.headerBottomMargin.value + o.headerTopMargin.value + groupHeight,
                   numeric ? bandOfTotals : context.PixelsToUnitsY(0), o.newPage ? u"yes" : u"no",
                   o.resetPageCount ? u"yes" : u"no"});
  // Group columns are positions counted from 1, like the column ids, and are written as names in
  // the order the options give.
  for (const std::int16_t g : o.groupColumns) {
    context.AppendF(u" \"%s\"", {rpSynGenPositionName(context, g)});
  }
  context.Append(u"))");
  return headerHeight;
}

// Rules, title and date of the group report's page header.
void PageHeader(RPSynGenContext& context, std::int32_t titleLines, std::int32_t headerHeight, std::int32_t width) {
  const RPGenOptions& o = context.options;
  const std::int32_t line = o.textMetrics.lineHeight;
  // One rule goes just below the title lines, the other a twentieth of an inch and a pixel above
  // the bottom of the header, so headerHeight must be what GroupBands answered.
  rpSynGenRules(context, context.PixelsToUnitsY(line * titleLines) + context.PixelsToUnitsX(1),
                headerHeight - context.PixelsToUnitsY(context.dpiY * 5 / 100 + 1), width);
  if (o.title) {
    const auto measured = rpSynGenMeasureText(context, *o.title, 0);
    context.Append(u"\r\ntext(band=header text=\"");
    rpAppendSyntaxString(context, *o.title);
    context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" alignment=\"0\" ",
                    {context.PixelsToUnitsX(0), context.PixelsToUnitsY(1), measured.first, 2 * measured.second});
    rpSynGenBoldColumnAttributes(context);
    context.Append(u")");
  }
  context.Append(u"\r\ncompute(band=header ");
  // This date with its trailing blanks is only a sample for the size of the box; what is shown is
  // today() in the short date format.
  const auto date = rpSynGenMeasureText(context, u"January 16, 1992         ", 0);
  // The date takes the last title line. Without a title titleLines is 1 and y is one pixel; with a
  // one-line title it is 2 and the date stands one text line lower.
  context.AppendF(
      u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" alignment=\"0\" format='[shortdate]'",
      {context.PixelsToUnitsX(0), context.PixelsToUnitsY((titleLines - 1) * line + 1), date.first, date.second});
  context.Append(u"expression=\"today()\" ");
  rpSynGenBoldColumnAttributes(context);
  context.Append(u")");
}

// The sums of a numeric column below it, in the trailer of group 1 and in the summary, in the column's format when
// it has one.
void AppendTotals(RPSynGenContext& context, std::u16string_view name, std::int32_t x, std::int32_t dt,
                  std::int32_t width, const std::u16string* format) {
  // Both sums keep the x, width and top offset of the column, so they line up below it. Only the
  // band and the range differ, as in sum(a for group 1) and sum(a for all).
  for (const auto& [band, scope] : {std::pair<std::u16string_view, std::u16string_view>{u"trailer.1", u"group 1"},
                                    std::pair<std::u16string_view, std::u16string_view>{u"summary", u"all"}}) {
    context.AppendF(u"\r\ncompute(band=%s ", {band});
    context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" alignment=\"1\" ",
                    {x, dt, context.DefaultRowHeight(), width});
    context.AppendF(u"expression=\"sum(%s for %s)\" ", {name, scope});
    rpSynGenBoldColumnAttributes(context);
    // The description builder passes null here, and an empty format counts as none.
    if (format != nullptr && !format->empty()) {
      rpSynGenFormat(context, format);
    }
    context.Append(u")");
  }
}

}  // namespace

bool rpSynGenGroup(RPSynGenContext& context) {
  // Both passes below read context.columns, so the table step has to succeed first; when it fails,
  // the builder stops before writing any band.
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  // The fonts are resolved before lineHeight is read, because the band heights and heading
  // positions are worked out from it.
  rpSynGenResolveFonts(context, 0);
  RPGenOptions& o = context.options;
  const std::int32_t line = o.textMetrics.lineHeight;
  // Without a title one line is kept for the date. With one, a title holding a single line feed
  // gives 2 + 1 = 3: two lines for itself and one for the date.
  const std::int32_t titleLines = o.title ? 2 + rpSynGenLineFeeds(*o.title) : 1;
  std::int32_t groupHeight = context.PixelsToUnitsY(line);
  std::int32_t headingLines = 1;
  std::int32_t detailHeight = context.DefaultRowHeight();
  bool numeric = false;
  // The first pass only measures. Band heights are written ahead of the columns, so the tallest
  // heading, group value and row must be known before an object is placed.
  for (std::size_t p = 1; p <= context.columns.size(); ++p) {
    const RPGenColumn& column = context.columns[p - 1];
    const bool group = rpSynGenIsGroupColumn(context, p);
    if (group) {
      groupHeight = std::max(groupHeight, column.height);
    }
    // A query or an empty heading is not counted by its line feeds; it reserves one line, or two
    // when more than one table is involved.
    std::int32_t lines =
        !column.heading.empty() && !o.query ? 1 + rpSynGenLineFeeds(column.heading) : (context.tableCount > 1 ? 2 : 1);
    headingLines = std::max(headingLines, lines);
    detailHeight = std::max(detailHeight, context.ColumnHeight(column));
    // A group column does not count, as it gets no totals in the second pass either. The two tests
    // must stay in step, or totals would land in bands without room.
    numeric = numeric || (!group && rpSynGenIsNumericColumn(column));
  }
  const std::int32_t lm = o.leftMargin.value, ht = o.headerTopMargin.value;
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const std::int32_t headerHeight = GroupBands(context, numeric, titleLines, headingLines, groupHeight);
  context.AppendF(u"\r\ndetail(height=%ld)", {dt + db + detailHeight});
  std::int32_t x = lm;
  // Headings start below the title lines, a sixteenth of an inch (6 pixels at 96 dpi) and the top
  // margin.
  const std::int32_t headingY =
      context.PixelsToUnitsY(line * titleLines) + context.PixelsToUnitsY(context.dpiY / 16) + ht;
  for (std::size_t p = 1; p <= context.columns.size(); ++p) {
    const RPGenColumn& column = context.columns[p - 1];
    const auto id = static_cast<std::int32_t>(p);
    // This call also opens the object that the closing parenthesis below ends, so it must come
    // before the position and the other attributes.
    const bool group = rpSynGenOpenGroupedColumn(context, p);
    const std::int32_t height = context.ColumnHeight(column);
    const std::int32_t width = rpSynGenColumnWidth(context, column);
    context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {id, x, dt, height, width});
    rpSynGenBitmapAndFormat(context, column);
    rpSynGenColumnEditSettings(context, column, false);
    context.AppendF(u"alignment=\"%d\" ", {rpSynGenDataAlignment(column)});
    rpSynGenColumnAttributes(context, &column);
    rpSynGenColumnName(context, column, false, 1, id, false);
    context.Append(u")");
    if (!group && rpSynGenIsNumericColumn(column)) {
      AppendTotals(context, rpSynGenPositionName(context, id), x, dt, width, &column.format);
    }
    const std::u16string heading = rpSynGenHeadingText(context, column);
    std::int32_t headingWidth = 0;
    // Without heading text no text object is written and headingWidth stays 0, so the column width
    // alone moves x on.
    if (!heading.empty()) {
      const auto measured = rpSynGenMeasureText(context, heading, 0);
      headingWidth = std::max(measured.second, width);
      rpSynGenOpenHeading(context, heading, x, headingY, measured.first, headingWidth);
      // The alignment goes into the shared options just before the text attributes are written,
      // which is why o is not const here. The last heading's value remains in the context
      // afterwards.
      o.textAlignment = rpSynGenHeadingAlignment(context, column.headingAlignment);
      rpSynGenTextAttributes(context);
      rpSynGenColumnName(context, column, true, 1, id, false);
      context.Append(u")");
    }
    // The wider of column and heading sets the step: width 200, heading 260 and spread 10 put the
    // next column 270 further right.
    x += hs + std::max(width, headingWidth);
  }
  // Only now is x the full width of the columns, last spread included, which the rules need.
  PageHeader(context, titleLines, headerHeight, x);
  return true;
}

// Follows the same two passes as rpSynGenGroup, but over description entries. Rows take the
// default height and the group line is a single text line, as no height is read from an entry.
bool rpSynGenGroupFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 0);
  const RPGenOptions& o = context.options;
  const RPGenDescription& description = *context.description;
  const std::int32_t line = o.textMetrics.lineHeight;
  const std::int32_t titleLines = o.title ? 2 + rpSynGenLineFeeds(*o.title) : 1;
  const std::int32_t groupHeight = context.PixelsToUnitsY(line);
  std::int32_t headingLines = 1;
  bool numeric = false;
  for (std::size_t p = 1; p <= description.entries.size(); ++p) {
    const RPGenDescEntry& entry = description.entries[p - 1];
    // An entry without a label is headed by its dbname, which is taken as one line.
    if (entry.label) {
      headingLines = std::max(headingLines, 1 + rpSynGenLineFeeds(*entry.label));
    }
    numeric = numeric || (!rpSynGenIsGroupColumn(context, p) && rpSynGenIsNumericEntry(entry));
  }
  const std::int32_t lm = o.leftMargin.value, ht = o.headerTopMargin.value;
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const std::int32_t headerHeight = GroupBands(context, numeric, titleLines, headingLines, groupHeight);
  context.AppendF(u"\r\ndetail(height=%ld)", {dt + db + context.DefaultRowHeight()});
  std::int32_t x = lm;
  const std::int32_t headingY =
      context.PixelsToUnitsY(line * titleLines) + context.PixelsToUnitsY(context.dpiY / 16) + ht;
  for (std::size_t p = 1; p <= description.entries.size(); ++p) {
    const RPGenDescEntry& entry = description.entries[p - 1];
    // tableNames runs parallel to the entries, so p - 1 must be valid in both.
    const std::u16string_view name = context.tableNames[p - 1];
    const std::int32_t width = rpSynGenEntryWidth(context, entry, true);
    const bool group = rpSynGenOpenGroupedEntry(context, p);
    context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {x, dt, context.DefaultRowHeight(), width});
    context.AppendF(u"alignment=\"%d\" ", {rpSynGenIsNumericEntry(entry) ? 1 : 0});
    rpSynGenColumnAttributes(context, nullptr, !entry.expression);
    context.AppendF(u"name=%s)", {name});
    if (!group && rpSynGenIsNumericEntry(entry)) {
      AppendTotals(context, name, x, dt, width, nullptr);
    }
    // Only a missing label falls back to the dbname. An empty one stays empty, and its text object
    // is still written.
    const std::u16string heading = entry.label ? *entry.label : entry.dbname;
    const auto measured = rpSynGenMeasureText(context, heading, 0);
    const std::int32_t headingWidth = std::max(measured.second, width);
    rpSynGenOpenHeading(context, heading, x, headingY, measured.first, headingWidth);
    // The cut at 38 characters keeps the name with its _t within 40.
    context.AppendF(u"name=%s_t ", {name.substr(0, 38)});
    rpSynGenTextAttributes(context);
    context.Append(u")");
    x += hs + std::max(width, headingWidth);
  }
  PageHeader(context, titleLines, headerHeight, x);
  return true;
}

namespace {

// The computations entry of a crosstab column. When the list names one aggregate per value, a value column takes
// the one of the value it shows (value columns come in groups of one per value) and a total column the one of the
// value it totals (the first argument of its crosstab call); a shorter list is used in turn, as hosts write it.
std::size_t CrosstabAggregate(const RPGenOptions& o, const RPGenDescEntry& entry, std::size_t inTurn,
                              std::size_t valueColumns) {
  const std::size_t values = o.computations.size();
  // Past this test values is at least 1, so the modulo below cannot divide by zero.
  if (o.crosstabValueCount <= 0 || values != static_cast<std::size_t>(o.crosstabValueCount)) {
    return inTurn;
  }
  if (!entry.expression) {
    // With two values, the value columns 0, 1, 2, 3 take computations 0, 1, 0, 1.
    return valueColumns % values;
  }
  const std::u16string& expression = *entry.expression;
  std::size_t at = expression.find(u'(');
  std::size_t number = 0;
  // An expression such as crosstabsum(2) gives 2 and so computation 1. Without a parenthesis ++at
  // wraps npos to 0, and digits are looked for at the start of the text.
  for (++at; at < expression.size() && expression[at] >= u'0' && expression[at] <= u'9'; ++at) {
    number = number * 10 + static_cast<std::size_t>(expression[at] - u'0');
  }
  // A number of 0, as when no digits were found, or one beyond the list falls back to the entry in
  // turn.
  return number >= 1 && number <= values ? number - 1 : inTurn;
}

}  // namespace

bool rpSynGenCrosstabFromDesc(RPSynGenContext& context) {
  // The tabular syntax has to be in the context first, since everything below only adds totals to
  // it. Without computations that syntax is the whole result.
  if (!rpSynGenTabularFromDesc(context)) {
    return false;
  }
  const RPGenOptions& o = context.options;
  if (o.computations.empty()) {
    return true;
  }
  const RPGenDescription& description = *context.description;
  const RPGenDescSettings& settings = description.settings;
  const std::int32_t line = o.textMetrics.lineHeight;
  // Zero means that the description gives neither height; the line height and the default row
  // height then step in.
  std::int32_t total = std::max(settings.columnHeight, settings.textHeight);
  const bool hasTotal = total != 0;
  const std::int32_t rowHeight = context.DefaultRowHeight();
  const RPInstance* source = settings.sourceInstance;
  std::int32_t summary = context.PixelsToUnitsY(line) * 3 / 2;
  // A source summary of height 1 or less counts as none. The height then comes from the totals,
  // where 60 gives 90, or else from the text line.
  if (source != nullptr && source->summary && source->summary->height > 1) {
    summary = source->summary->height;
  } else if (hasTotal) {
    summary = total * 3 / 2;
  }
  context.AppendF(u"\r\nsummary(height=%ld)", {summary});
  // The first rows entries are the row columns; those after them hold values or totals.
  const std::int32_t rows = o.crosstabRowCount;
  const std::int32_t lm = o.leftMargin.value, dt = o.detailTopMargin.value, hs = o.horizontalSpread.value;
  // The font of the totals: the description's text font, else its column font (bold), else the bold writer.
  auto totalFont = [&] {
    if (settings.textFont) {
      rpSynGenFontFromTexts(context, *settings.textFont, true);
    } else if (settings.columnFont) {
      rpSynGenFontFromTexts(context, *settings.columnFont, true);
    } else {
      rpSynGenBoldColumnAttributes(context);
    }
  };
  // Each row column but the last gets a group: with three, groups 1 and 2 break on entries 0 and
  // 1. With one row column only the summary is filled, and with none the loop does not run.
  for (std::int32_t level = 0; level < rows; ++level) {
    if (level < rows - 1) {
      context.AppendF(u"\r\ngroup(level=%ld header.height=1 trailer.height=%ld  by=(",
                      {level + 1, (hasTotal ? total : context.PixelsToUnitsY(line)) * 3 / 2});
      // A row count beyond the number of entries leaves the by list empty instead of reading past
      // tableNames.
      if (static_cast<std::size_t>(level) < description.entries.size()) {
        context.AppendF(u" \"%s\"", {std::u16string_view(context.tableNames[static_cast<std::size_t>(level)])});
      }
      context.Append(u"))");
    }
    // x and both counters start again at each level, so the bands get the same positions and the
    // same aggregates.
    std::int32_t x = lm;
    std::size_t value = 0;
    std::size_t valueColumns = 0;
    for (std::size_t j = 0; j < description.entries.size(); ++j) {
      const RPGenDescEntry& entry = description.entries[j];
      const std::u16string_view name = context.tableNames[j];
      const auto measured = rpSynGenMeasureText(context, entry.label ? *entry.label : entry.dbname, 0);
      const std::int32_t width = std::max(rpSynGenEntryWidth(context, entry, true), measured.second);
      auto geometry = [&] {
        context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" alignment=\"1\" ",
                        {x, dt, hasTotal ? total : rowHeight, width});
      };
      // The label stands under the column that the group breaks on and shows its value followed by
      // the word Total. The tilde keeps the inner quotes from ending the quoted expression.
      if (static_cast<std::int32_t>(j) == level && level < rows - 1) {
        context.AppendF(u"\r\ncompute(band=trailer.%ld ", {level + 1});
        geometry();
        context.AppendF(u"expression=\"%s + ~\" Total~\"\" ", {name});
        totalFont();
        if (settings.columnBackground) {
          rpSynGenBackground(context, *settings.columnBackground);
        }
        if (settings.columnColour) {
          rpSynGenColor(context, *settings.columnColour);
        }
        context.Append(u")");
      }
      // There is one summary band for all levels, so its label is written in the first round only.
      if (j == 0 && level == 0) {
        context.Append(u"\r\ncompute(band=summary ");
        geometry();
        context.Append(u"expression=\"~\"Grand Total~\"\"");
        totalFont();
        // Here the text's background and colour go before the column's, while the trailer labels
        // use the column's alone.
        if (const auto& background = settings.textBackground ? settings.textBackground : settings.columnBackground) {
          rpSynGenBackground(context, *background);
        }
        if (const auto& colour = settings.textColour ? settings.textColour : settings.columnColour) {
          rpSynGenColor(context, *colour);
        }
        context.Append(u")");
      }
      if (static_cast<std::int32_t>(j) >= rows) {
        // value moves on with each column after the row columns, valueColumns only with those that
        // have no expression, so total columns do not shift the pairing of values and aggregates.
        // The modulo keeps value inside the list.
        const std::u16string& aggregate = o.computations[CrosstabAggregate(o, entry, value, valueColumns)];
        value = (value + 1) % o.computations.size();
        if (!entry.expression) {
          ++valueColumns;
        }
        // The match is exact. Another name gives this column no totals, but x still moves past it.
        const bool known = aggregate == u"sum" || aggregate == u"max" || aggregate == u"min" || aggregate == u"count" ||
                           aggregate == u"avg";
        auto attributes = [&](bool summaryBand) {
          // Attributes taken from a source object win as a whole: the lambda returns after them,
          // and nothing from the settings is mixed in.
          if (entry.source) {
            const RPGenSourceAttributes& s = *entry.source;
            // The fields are filled by position, so this order has to follow the declaration of
            // RPGenFontTexts.
            RPGenFontTexts font{s.fontHeight, std::nullopt,  s.fontWeight, s.fontItalic, s.fontUnderline,
                                std::nullopt, s.fontCharset, s.fontPitch,  s.fontFamily, s.fontFace};
            rpSynGenFontFromTexts(context, font, true);
            if (s.backgroundMode && s.backgroundColour) {
              rpSynGenBackground(context, {*s.backgroundMode, *s.backgroundColour});
            }
            rpSynGenFormat(context, s.format ? &*s.format : nullptr);
            if (s.alignment) {
              rpSynGenAlignmentText(context, *s.alignment);
            }
            if (s.colour) {
              rpSynGenColor(context, *s.colour);
            }
            if (s.border) {
              rpSynGenBorder(context, *s.border);
            }
            return;
          }
          rpSynGenComputeLook(context, settings);
          // Without source attributes, the column border goes on the summary totals but not on
          // those in the trailers.
          if (summaryBand && settings.columnBorder) {
            rpSynGenBorder(context, *settings.columnBorder);
          }
        };
        if (known && level < rows - 1) {
          context.AppendF(u"\r\ncompute(band=trailer.%ld ", {level + 1});
          geometry();
          // The cells already hold counts, so they are added up: counts of 3 and 4 make 7, where
          // counting the cells again would give 2.
          if (aggregate == u"count") {
            context.AppendF(u"expression=\"sum(%s for group %ld )\" ", {name, level + 1});
          } else {
            context.AppendF(u"expression=\"%s(%s for group %ld)\" ", {std::u16string_view(aggregate), name, level + 1});
          }
          attributes(false);
          context.Append(u")");
        }
        // Without the test for level 0, the summary would get the same total once for each row
        // column.
        if (known && level == 0) {
          context.Append(u"\r\ncompute(band=summary ");
          geometry();
          if (aggregate == u"count") {
            context.AppendF(u"expression=\"sum(%s for all )\" ", {name});
          } else {
            context.AppendF(u"expression=\"%s(%s for all )\" ", {std::u16string_view(aggregate), name});
          }
          attributes(true);
          context.Append(u")");
        }
      }
      // The step is taken for row columns too, even when they have no object in this band, so that
      // later totals stay under their own columns.
      x += hs + width;
    }
  }
  return true;
}

}  // namespace rp
