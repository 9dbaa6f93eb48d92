// The tabular builders of syntax generation: the tabular, grid, query and crosstab styles.

#include <algorithm>

#include "engine/core/band_record.h"
#include "engine/core/instance.h"
#include "engine/generate/generation_writers.h"
#include "runtime/text/label_from_name.h"

namespace rp {
namespace {

bool WidensToHeading(const RPSynGenContext& context) {
  return context.options.processing == 1 || context.options.processing == 4;
}

// The numbered header band of a source instance (counted from 1), or null.
const RPBandRecord* HeaderBand(const RPInstance& instance, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > instance.headers.size()) {
    return nullptr;
  }
  return instance.headers[static_cast<std::size_t>(number - 1)].get();
}

// A name cut to `limit` characters, for the names the description builders form.
std::u16string_view Cut(std::u16string_view name, std::size_t limit) {
  return name.substr(0, std::min(name.size(), limit));
}

}  // namespace

bool rpSynGenTabular(RPSynGenContext& context) {
  if (!rpSynGenTableFromSQL(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 0);
  const RPGenOptions& o = context.options;
  const bool query = o.query;
  std::int32_t headingLines = 1;
  std::int32_t tallest = context.DefaultRowHeight();
  for (const RPGenColumn& column : context.columns) {
    std::int32_t lines = 1;
    if (!column.heading.empty() && !query) {
      lines = 1 + rpSynGenLineFeeds(column.heading);
    } else if (context.tableCount > 1) {
      lines = 2;
    }
    headingLines = std::max(headingLines, lines);
    if (!query) {
      tallest = std::max(tallest, context.ColumnHeight(column));
    }
  }
  const std::int32_t lm = o.leftMargin.value, ht = o.headerTopMargin.value, hb = o.headerBottomMargin.value;
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  context.AppendF(u"\r\nheader(height=%ld)",
                  {context.PixelsToUnitsY(o.textMetrics.lineHeight * headingLines) + hb + ht});
  context.AppendF(u"\r\ndetail(height=%ld)", {db + tallest + dt});
  std::int32_t x = lm;
  std::int32_t tabCounter = 10;
  for (std::int32_t r = 0; r < o.rowsPerDetail; ++r) {
    std::int32_t id = 1;
    for (const RPGenColumn& column : context.columns) {
      context.Append(u"\r\ncolumn(band=detail ");
      const std::int32_t height = query ? context.DefaultRowHeight() : context.ColumnHeight(column);
      std::int32_t width = rpSynGenColumnWidth(context, column);
      const std::u16string heading = rpSynGenHeadingText(context, column);
      std::pair<std::int32_t, std::int32_t> measured{0, 0};
      if (!heading.empty()) {
        measured = rpSynGenMeasureText(context, heading, 0);
      }
      if (WidensToHeading(context)) {
        width = std::max(width, measured.second);
      }
      context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {id, x, dt, height, width});
      if (o.rowsPerDetail != 1) {
        context.AppendF(u"row_in_detail=%d ", {r + 1});
      }
      rpSynGenTabOrder(context, column, tabCounter);
      rpSynGenBitmapAndFormat(context, column);
      rpSynGenColumnEditSettings(context, column, true);
      if (query) {
        context.Append(u"alignment=\"0\" ");
      } else {
        context.AppendF(u"alignment=\"%d\" ", {rpSynGenDataAlignment(column)});
      }
      rpSynGenColumnAttributes(context, &column);
      rpSynGenColumnName(context, column, false, r, id, false);
      context.Append(u")");
      std::int32_t headingWidth = 0;
      if (!heading.empty()) {
        headingWidth = std::max(measured.second, width);
        rpSynGenOpenHeading(context, heading, x, ht, measured.first, headingWidth);
        context.options.textAlignment = rpSynGenHeadingAlignment(context, column.headingAlignment);
        rpSynGenTextAttributes(context);
        rpSynGenColumnName(context, column, true, r, id, true);
        context.Append(u")");
      }
      x += hs + std::max(width, headingWidth);
      ++id;
    }
    x += lm;
  }
  return true;
}

bool rpSynGenTabularFromDesc(RPSynGenContext& context) {
  if (!rpSynGenTableFromDesc(context)) {
    return false;
  }
  rpSynGenResolveFonts(context, 0);
  const RPGenOptions& o = context.options;
  const RPGenDescription& description = *context.description;
  const RPGenDescSettings& settings = description.settings;
  const RPInstance* source = settings.sourceInstance;
  const std::int32_t rowHeight = settings.columnHeight != 0 ? settings.columnHeight : context.DefaultRowHeight();
  std::int32_t headingLines = 1;
  for (const RPGenDescEntry& entry : description.entries) {
    if (entry.label) {
      headingLines = std::max(headingLines, 1 + rpSynGenLineFeeds(*entry.label));
    }
  }
  const std::int32_t lm = o.leftMargin.value, ht = o.headerTopMargin.value, hb = o.headerBottomMargin.value;
  const std::int32_t dt = o.detailTopMargin.value, db = o.detailBottomMargin.value, hs = o.horizontalSpread.value;
  const RPBandRecord* sourceHeader = source != nullptr ? HeaderBand(*source, 1) : nullptr;
  if (o.headers < 2) {
    context.AppendF(
        u"\r\nheader(height=%ld)",
        {sourceHeader != nullptr ? sourceHeader->height
                                 : context.PixelsToUnitsY(o.textMetrics.lineHeight * headingLines) + hb + ht});
  } else {
    for (std::int32_t k = 1; k <= o.headers; ++k) {
      std::int32_t height = context.PixelsToUnitsY(o.textMetrics.lineHeight) + hb + ht;
      if (source != nullptr) {
        const RPBandRecord* band = nullptr;
        if (settings.hasCrosstabModel && !settings.crosstabColumnsChanged && !settings.crosstabValuesChanged) {
          band = HeaderBand(*source, k);
        }
        if (band == nullptr) {
          band = sourceHeader;
        }
        height = band != nullptr ? band->height : height;
      }
      context.AppendF(u"\r\nheader[%d](height=%ld)", {k, height});
    }
  }
  context.AppendF(
      u"\r\ndetail(height=%ld)",
      {source != nullptr && source->detail ? source->detail->height : db + dt + context.DefaultRowHeight()});
  std::int32_t x = lm;
  std::int32_t tabCounter = 10;
  const bool crosstab = o.style == GenStyle::Crosstab;
  for (std::int32_t r = 0; r < o.rowsPerDetail; ++r) {
    std::int32_t counter = 0;
    for (std::size_t i = 0; i < description.entries.size(); ++i) {
      const RPGenDescEntry& entry = description.entries[i];
      const std::u16string& name = context.tableNames[i];
      const bool compute = entry.expression.has_value();
      if (compute) {
        context.AppendF(u"\r\ncompute(band=detail expression = \"%s\" ", {std::u16string_view(*entry.expression)});
      } else {
        context.Append(u"\r\ncolumn(band=detail ");
      }
      const std::u16string labelText = entry.label ? *entry.label : entry.dbname;
      const std::pair<std::int32_t, std::int32_t> measured = rpSynGenMeasureText(context, labelText, 0);
      std::int32_t width = rpSynGenEntryWidth(context, entry, false);
      if (WidensToHeading(context)) {
        width = std::max(width, measured.second);
      }
      if (entry.source) {
        width = compute ? rpSynGenSourceCompute(context, i, x, width, entry.source->bold)
                        : rpSynGenSourceColumn(context, i, counter, x);
        context.storedEntryWidths.resize(description.entries.size());
        context.storedEntryWidths[i] = width;
      } else {
        if (compute) {
          context.AppendF(u"x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ", {x, dt, rowHeight, width});
          rpSynGenComputeLook(context, settings);
          if (settings.columnBorder) {
            rpSynGenBorder(context, *settings.columnBorder);
          }
          context.AppendF(u" name=%s )", {std::u16string_view(name)});
        } else {
          context.AppendF(u"id=%d x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                          {counter + 1, x, dt, rowHeight, width});
          if (o.rowsPerDetail != 1) {
            context.AppendF(u"row_in_detail=%d ", {r + 1});
          }
          if (!o.report && !crosstab) {
            context.AppendF(u"tabsequence=%ld ", {tabCounter});
            tabCounter += 10;
          }
          context.AppendF(u"alignment=\"%d\" ", {rpSynGenIsNumericEntry(entry) ? 1 : 0});
          rpSynGenColumnAttributes(context, nullptr);
          if (o.rowsPerDetail == 1) {
            context.AppendF(u"name=%s )", {std::u16string_view(name)});
          } else {
            context.AppendF(u"name=%s_%d )", {Cut(name, 38), r + 1});
          }
        }
      }
      const std::int32_t headingWidth = std::max(measured.second, width);
      if (o.headers < 2) {
        context.Append(u"\r\ntext(band=header text=\"");
      } else {
        context.AppendF(u"\r\ntext(band=header[%d] text=\"", {o.headers});
      }
      rpAppendSyntaxString(context, entry.label ? *entry.label : runtime::shLabelFromName(entry.dbname));
      context.AppendF(u"\" x=\"%ld\" y=\"%ld\" height=\"%ld\" width=\"%ld\" ",
                      {x, ht, settings.textHeight != 0 ? settings.textHeight : measured.first, headingWidth});
      rpSynGenTextAttributes(context);
      if (crosstab) {
        context.Append(u" alignment=\"0\" ");
      }
      if (o.rowsPerDetail == 1) {
        context.AppendF(u" name=%s_t)", {Cut(name, 38)});
      } else {
        context.AppendF(u" name=%s_t_%d)", {Cut(name, 35), r + 1});
      }
      x += hs + std::max(width, headingWidth);
      if (!compute) {
        ++counter;
      }
    }
    x += lm;
  }
  return true;
}

}  // namespace rp
