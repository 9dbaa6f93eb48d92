#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

#include "engine/core/compile.h"
#include "engine/core/compile_context.h"
#include "engine/core/group.h"
#include "engine/core/group_record.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/screen_metrics.h"
#include "engine/data/column_name_list.h"
#include "engine/data/sort_filter.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table.h"
#include "engine/data/web_service_helper.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/attribute_slots.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/compute_gob.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/graph_gob.h"
#include "engine/gobs/ink_picture_gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/ole_gob.h"
#include "engine/gobs/table_blob_gob.h"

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

// A column's kept compute, compiled for any kind; the column takes its type and width from the result. A number
// compute holds no constant value.
void CompileColumnCompute(RPCompileContext& context, RPColumnDef& column) {
  if (!column.compute || !column.compute->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
    return;
  }
  rpSyntaxCompileKeptText(context, column.compute, attr_kind::kAny);
  if (column.compute->flags.Has(ExprNodeFlag::LiteralPlaceholder) || context.exprContext == nullptr) {
    return;
  }
  if (column.compute->opcode == op::kHolderNumber) {
    column.compute->constantNumber = std::numeric_limits<double>::max();
  }
  column.type = context.exprContext->resultType;
  if (column.type == ColumnType::Char) {
    column.size = std::max(context.exprContext->resultWidth, 0) + 1;
  }
}

// A sort list that is still the one placeholder key of its clause, read as a column list now that every column and
// computed field is known: "1d" is column 1 descending, and a text of another form goes to the sort compiler. A text
// that gives no list stays the placeholder and is written back as it stands. Every key's aggregates are bound.
void ParseSortText(RPCompileContext& context, RPSortList& keys) {
  RPInstance& instance = *context.instance;
  if (keys.size() == 1 && keys.front().key && keys.front().key->flags.Has(ExprNodeFlag::LiteralPlaceholder) &&
      context.exprContext != nullptr) {
    const std::u16string text = keys.front().key->source;
    rpParseColumnList(instance, *context.exprContext, text, keys, true);
  }
  for (RPSortKey& key : keys) {
    if (key.key && key.key->expression) {
      rpExprRebind(instance, key.key->expression);
    }
  }
}

// Column references of a compiled tree follow columns that moved: `moved` maps old column numbers to new ones.
void RemapColumns(RPExprNode& node, const std::vector<std::int16_t>& moved) {
  const bool reference =
      (node.opcode >= op::kColumnNumber && node.opcode <= op::kColumnDateTime) || node.opcode == op::kColumnDecimal;
  if (reference && node.column > 0 && static_cast<std::size_t>(node.column) < moved.size() &&
      moved[static_cast<std::size_t>(node.column)] > 0) {
    node.column = moved[static_cast<std::size_t>(node.column)];
  }
  for (const ExprPtr& child : node.children) {
    if (child) {
      RemapColumns(*child, moved);
    }
  }
  if (node.distinct) {
    for (const ExprPtr& key : node.distinct->keys) {
      if (key) {
        RemapColumns(*key, moved);
      }
    }
  }
  if (node.IsHolder()) {
    if (auto* holder = dynamic_cast<RPAttrValue*>(&node); holder != nullptr && holder->expression) {
      RemapColumns(*holder->expression, moved);
    }
  }
}

// The values compiled before the computed columns left the array (each once, however many attributes share it)
// are made to refer to the columns' new numbers.
void RemapCompiledValues(RPInstance& instance, const std::vector<std::int16_t>& moved) {
  std::unordered_set<const RPAttrValue*> done;
  auto remap = [&](const AttrRef& holder) {
    if (holder && !holder->flags.Has(ExprNodeFlag::LiteralPlaceholder) && done.insert(holder.get()).second) {
      RemapColumns(*holder, moved);
    }
  };
  remap(instance.mousePointer);
  ForEachBand(instance, [&](RPBandRecord* band) {
    if (band == nullptr) {
      return;
    }
    RPBandBackground& b = band->background;
    for (const AttrRef* slot :
         {&b.brushMode, &b.colour, &b.transparency, &b.gradientColour, &b.gradientTransparency, &b.gradientAngle,
          &b.gradientRepetitionMode, &b.gradientRepetitionCount, &b.gradientRepetitionLength, &b.gradientFocus,
          &b.gradientScale, &b.gradientSpread, &band->pointer}) {
      remap(*slot);
    }
    for (const auto& object : band->objects) {
      rpForEachAttributeSlot(*object, remap);
    }
  });
  for (const auto& group : instance.groups) {
    for (const RPGroupBy& by : group->by) {
      remap(by.expression);
    }
  }
}

// Binds the aggregates of every object's attribute values into the instance's lists, band by band in binding
// order: the computed fields' values first, then every other attribute value.
// A graph's values list binds after its other attribute values and records the object-list entries it took.
// (The dependency lists are filled when the presentation object is rebuilt.)
// A crosstab's lists keep their texts: each calculation binds their aggregates afresh. An OLE object's target
// expressions bind after its other attribute values, as a graph's values do.
void BindObjectAggregates(RPInstance& instance) {
  for (const AggregateBinding which : {AggregateBinding::ComputedValue, AggregateBinding::Attributes}) {
    ForEachBand(instance, [&](RPBandRecord* band) {
      if (band == nullptr) {
        return;
      }
      for (const auto& record : band->objects) {
        rpBindObjectAggregates(instance, *record, which);
        if (which == AggregateBinding::Attributes) {
          rpBindGraphValueAggregates(instance, *record);
          rpBindCrosstabValues(instance, *record);
          rpBindOleTargetAggregates(instance, *record);
        }
      }
    });
  }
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
      CompileColumnCompute(context, instance.table->columns[static_cast<std::size_t>(i)]);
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
  bool shifted = false;  // a column that stays moved to a lower number
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    RPColumnDef& column = table.columns[i];
    if (i > 0 && column.compute) {
      computes[i] = column.compute;
      continue;
    }
    moved[i] = static_cast<std::int16_t>(kept.size());
    shifted = shifted || kept.size() != i;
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
  // A column object of a computed column becomes a computed field at its place; the other column objects, and the
  // table blobs and ink pictures of the blob columns, follow their columns.
  ForEachBand(instance, [&](RPBandRecord* band) {
    if (band == nullptr) {
      return;
    }
    for (const auto& record : band->objects) {
      std::int32_t* blobColumn = nullptr;
      if (auto* blob = dynamic_cast<RPTableBlobPart*>(record->part.get())) {
        blobColumn = &blob->column;
      } else if (auto* ink = dynamic_cast<RPInkPicturePart*>(record->part.get())) {
        blobColumn = &ink->column;
      }
      if (blobColumn != nullptr && *blobColumn > 0 && static_cast<std::size_t>(*blobColumn) < moved.size() &&
          moved[static_cast<std::size_t>(*blobColumn)] > 0) {
        *blobColumn = moved[static_cast<std::size_t>(*blobColumn)];
      }
      auto* part = record->kind == ObjectKind::Column ? dynamic_cast<RPColumnPart*>(record->part.get()) : nullptr;
      if (part == nullptr || part->column <= 0 || static_cast<std::size_t>(part->column) >= moved.size()) {
        continue;
      }
      const auto old = static_cast<std::size_t>(part->column);
      if (moved[old] != 0) {
        part->column = moved[old];
      } else {
        rpTurnColumnObjectIntoCompute(instance, *record, computes[old]);
      }
    }
  });
  // The definition's own rows follow their columns too.
  for (RPStoredRow& row : table.storedRows) {
    RPStoredRow placed(kept.size());
    for (std::size_t old = 1; old < row.size() && old < moved.size(); ++old) {
      if (moved[old] != 0) {
        placed[static_cast<std::size_t>(moved[old])] = std::move(row[old]);
      }
    }
    row = std::move(placed);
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
  if (shifted) {
    RemapCompiledValues(instance, moved);
  }
}

void rpCompileFinish(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  // A crosstab names its table's columns after the source columns its definition was made over, unless it shows
  // only the crosstab; the texts kept until now compile against those names.
  RPObjectRecord* crosstab =
      instance.presentationStyle == PresentationStyle::Crosstab ? rpFindCrosstabRecord(instance) : nullptr;
  if (crosstab != nullptr && crosstab->KindPart<RPCrosstabPart>().crosstabOnly == 0 && instance.table) {
    if (auto names = rpCrosstabSourceNames(*crosstab);
        names && rpApplyColumnNameList(instance.table->columns, std::move(*names))) {
      rpBuildExprContext(instance);
      context.exprContext = instance.exprContext.get();
      context.exprContext->objectNames = &context.objectNames;
    }
  }
  std::int16_t position = 0;
  for (const auto& group : instance.groups) {
    group->level = position++;
  }
  rpSumGroupHeaderHeights(instance);
  rpSyntaxCompilePendingTexts(context);
  rpSyntaxMoveComputedColumns(context);
  rpSyntaxRetryLiterals(context);
  // Computed fields take the data type of their expressions, which may have compiled only now.
  for (RPObjectRecord* record : context.computesAwaitingType) {
    rpStampComputeType(*record);
  }
  context.computesAwaitingType.clear();
  // The objects of a dynamic crosstab are the templates of the objects its rebuild makes after every retrieve,
  // each bound as it is made: they bind nothing here.
  if (crosstab == nullptr || !crosstab->KindPart<RPCrosstabPart>().dynamic) {
    BindObjectAggregates(instance);
  }
  for (const auto& group : instance.groups) {
    ParseSortText(context, group->sortKeys);
  }
  if (instance.table) {
    ParseSortText(context, instance.table->sortKeys);
  }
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
  if (IsGridStyle(instance.presentationStyle)) {
    rpTakeScreenMetrics(instance);
  }
  rpGenerateWebServiceAssemblies(context, context.generationMessage);
}

}  // namespace rp
