#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/data/table.h"
#include "engine/data/web_service_helper.h"
#include "engine/expr/expr_context.h"

namespace rp {

namespace {

void CompileBandTexts(RPCompileContext& context, RPBandRecord* band) {
  if (band == nullptr) {
    return;
  }
  RPBandBackground& b = band->background;
  for (AttrRef* slot : {&b.brushMode, &b.colour, &b.transparency, &b.gradientColour, &b.gradientTransparency,
                        &b.gradientAngle, &b.gradientRepetitionMode, &b.gradientRepetitionCount,
                        &b.gradientRepetitionLength, &b.gradientFocus, &b.gradientScale, &b.gradientSpread}) {
    rpSyntaxCompileKeptText(context, *slot, attr_kind::kWholeNumber);
  }
  rpSyntaxCompileKeptText(context, band->pointer, attr_kind::kPointer);
}

// Every band record of the instance, in binding order.
template <class Visit>
void ForEachBand(RPInstance& instance, Visit visit) {
  visit(instance.background.get());
  for (const auto& header : instance.headers) {
    visit(header.get());
  }
  visit(instance.detail.get());
  visit(instance.footer.get());
  visit(instance.summary.get());
  for (const auto& group : instance.groups) {
    visit(group->header.get());
    visit(group->trailer.get());
  }
  visit(instance.foreground.get());
}

}  // namespace

// Compiles the texts kept until the table was known, once per compile.
void rpSyntaxCompilePendingTexts(RPCompileContext& context) {
  if (!context.pending) {
    return;
  }
  context.pending = false;
  RPInstance& instance = *context.instance;
  rpSyntaxCompileKeptText(context, instance.mousePointer, attr_kind::kPointer);
  ForEachBand(instance, [&](RPBandRecord* band) { CompileBandTexts(context, band); });
  if (instance.table) {
    for (int i = 1; i < instance.table->ColumnCount(); ++i) {
      // TODO: a compiled compute gives the column its type and width from the expression's result kind.
      rpSyntaxCompileKeptText(context, instance.table->columns[static_cast<std::size_t>(i)].compute, attr_kind::kAny);
    }
  }
}

// Takes the computed columns out of the column array (their computes go to compute objects where a column
// object shows them) and closes the gaps; the columns after them keep their order and objects.
void rpSyntaxMoveComputedColumns(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  if (!instance.table || instance.table->computedColumns == 0) {
    return;
  }
  RPTableRecord& table = *instance.table;
  std::vector<RPColumnDef> kept;
  kept.reserve(table.columns.size());
  std::vector<std::int16_t> moved(table.columns.size(), 0);  // old index to new; 0 for a computed column
  std::vector<AttrRef> computes(table.columns.size());
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    RPColumnDef& column = table.columns[i];
    if (i > 0 && column.compute) {
      // TODO: a computed column shown by a column object becomes a compute object at the object's place once
      // object records of every kind exist.
      computes[i] = column.compute;
      continue;
    }
    moved[i] = static_cast<std::int16_t>(kept.size());
    column.number = static_cast<std::int32_t>(kept.size());
    kept.push_back(std::move(column));
  }
  // Groups that name columns by number follow them; one that names a computed column takes its expression.
  for (const auto& group : instance.groups) {
    for (RPGroupBy& by : group->by) {
      if (by.column <= 0 || static_cast<std::size_t>(by.column) >= moved.size()) {
        continue;
      }
      const auto old = static_cast<std::size_t>(by.column);
      by.column = moved[old];
      if (by.column == 0) {
        by.expression = computes[old];
      }
    }
  }
  table.columns = std::move(kept);
  table.computedColumns = 0;
  table.keyColumns.clear();
  for (int i = 1; i < table.ColumnCount(); ++i) {
    if (table.columns[static_cast<std::size_t>(i)].flagsB.Has(ColumnFlagB::Key)) {
      table.keyColumns.push_back(static_cast<std::int16_t>(i));
    }
  }
  rpBuildExprContext(instance);
  context.exprContext = instance.exprContext.get();
  context.exprContext->objectNames = &context.objectNames;
}

int rpCompileFinish(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  // TODO: a crosstab presentation takes its column names from the crosstab definition once crosstabs exist.
  instance.groupHeaderHeights = 0;
  std::int16_t position = 0;
  for (const auto& group : instance.groups) {
    group->level = position++;
    instance.groupHeaderHeights += group->header ? group->header->height : 0;
  }
  rpSyntaxCompilePendingTexts(context);
  rpSyntaxMoveComputedColumns(context);
  // TODO: retry the literal placeholders, pass after pass while one resolves, once the expression compiler
  // exists; until then every entry stays a placeholder.
  // TODO: compute objects get their value type and every band's objects are bound to the table once object
  // records of every kind exist.
  // TODO: group and table sort texts are parsed into sort keys once the sort-list parser exists; until then each
  // stays one placeholder key that is written back as it stands.
  if (instance.table) {
    if (context.oleClientClass) {
      instance.table->oleClientClass = std::move(*context.oleClientClass);
      context.oleClientClass.reset();
    }
    if (context.oleClientName) {
      instance.table->oleClientName = std::move(*context.oleClientName);
      context.oleClientName.reset();
    }
  }
  // TODO: the grid styles take the screen font's metrics once the screen device context exists; the values of a
  // machine without one stand until then.
  rpGenerateWebServiceAssemblies(context, context.generationMessage);
  return 0;
}

}  // namespace rp
