#include "engine/crosstab/crosstab_calculation.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane_variants.h"
#include "engine/core/scoped_cursor.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/crosstab/crosstab_rebuild.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/data_buffer.h"
#include "engine/data/recompute_schedule.h"
#include "engine/expr/aggregate_list.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/crosstab_gob.h"
#include "platform/window/message_box.h"
#include "runtime/text/string_table.h"
#include "runtime/value/number_text.h"

namespace rp {
namespace {

std::u16string TableText(std::uint16_t id) {
  const auto text = runtime::StringTableText(id);
  return text ? std::u16string(*text) : std::u16string();
}

// The one message of a calculation; an instance that shows no message boxes only logs it.
void Report(RPInstance& instance, std::uint16_t id) {
  const std::u16string caption =
      !instance.messageTitle.empty() ? instance.messageTitle : TableText(runtime::string_id::kRecordpaneError159);
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(TableText(id), caption);
    return;
  }
  platform::MessageBox(platform::Hwnd{}, TableText(id), caption,
                       platform::MB_OK | platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
  rpSurvivedMessagePump(instance);
}

// The items of a compiled expression list.
std::vector<RPAttrValue*> ItemsOf(const AttrRef& list) {
  std::vector<RPAttrValue*> items;
  if (list == nullptr) return items;
  for (const ExprPtr& child : list->children) {
    if (auto* holder = dynamic_cast<RPAttrValue*>(child.get())) items.push_back(holder);
  }
  return items;
}

// What the calculation switches for its length and puts back on every path: the crosstab object's own three list
// values, and (unless a dynamic rebuild made new ones) the instance's aggregate lists.
class CalculationScope {
 public:
  CalculationScope(RPInstance& instance, RPCrosstabPart& part)
      : instance_(instance),
        part_(part),
        columns_(part.columns),
        rows_(part.rows),
        values_(part.values),
        objectAggregates_(std::move(instance.objectAggregates)),
        pageAggregates_(std::move(instance.pageAggregates)) {}
  CalculationScope(const CalculationScope&) = delete;
  CalculationScope& operator=(const CalculationScope&) = delete;
  ~CalculationScope() {
    part_.columns = std::move(columns_);
    part_.rows = std::move(rows_);
    part_.values = std::move(values_);
    if (restoreAggregates_) {
      instance_.objectAggregates = std::move(objectAggregates_);
      instance_.pageAggregates = std::move(pageAggregates_);
    }
    // Built for the source table: it is made again for the table in place on its next use.
    instance_.exprContext.reset();
  }
  // After a completed dynamic rebuild the instance keeps the lists the rebuild made.
  void KeepNewAggregates() { restoreAggregates_ = false; }

 private:
  RPInstance& instance_;
  RPCrosstabPart& part_;
  AttrRef columns_, rows_, values_;
  std::unique_ptr<RPAggregateList> objectAggregates_, pageAggregates_;
  bool restoreAggregates_ = true;
};

// The static way: the result table's columns must still fit the data. 0, or the message to report.
std::uint16_t CheckStaticColumns(RPInstance& instance, RPCrosstabBuild& build, std::size_t valueCount) {
  RPTableRecord& result = *instance.table;
  const std::int32_t rowFields = build.firstValueEntry;
  const std::int32_t columns = result.ColumnCount();
  if (columns < rowFields + 1 || (columns - rowFields - 1) % static_cast<std::int32_t>(valueCount) != 0 ||
      result.crosstabData.empty()) {
    return runtime::string_id::kPleaseRefreshYourCrosstabDefinition;
  }
  for (std::int32_t c = rowFields + 1; c < columns; ++c) {
    RPColumnDef& column = result.columns[static_cast<std::size_t>(c)];
    column.crosstabValue = rpCrosstabValueIndex(build, c);
    const std::int32_t entry = rowFields + column.crosstabValue - 1;
    if (entry < build.EntryCount() && column.type != build.entries[static_cast<std::size_t>(entry)].kind) {
      return runtime::string_id::kPleaseRefreshYourCrosstabDefinition;
    }
  }
  if (rpCrosstabReadDataTexts(instance, build) != 0) return runtime::string_id::kPleaseRefreshYourCrosstabDefinition;
  return 0;
}

}  // namespace

int rpCrosstabReadDataTexts(RPInstance& instance, const RPCrosstabBuild& build) {
  RPTableRecord& table = *instance.table;
  const std::vector<std::u16string>& texts = table.crosstabData;
  const std::size_t levels = texts.size();
  const std::int32_t first = build.firstValueEntry + 1;
  const std::int32_t columns = table.ColumnCount();
  const std::int32_t valueColumns = columns - first;
  if (levels == 0) return valueColumns > 0 ? 1 : 0;
  // The innermost values, one per value column in order; the columns after the last value keep no list.
  std::u16string_view inner = texts[0];
  for (std::int32_t c = first; c < columns; ++c) {
    RPColumnDef& column = table.columns[static_cast<std::size_t>(c)];
    column.headerValues.assign(levels, std::u16string());
    const std::size_t tab = inner.find(u'\t');
    column.headerValues[levels - 1] = std::u16string(inner.substr(0, tab));
    if (tab == std::u16string_view::npos) {
      for (std::int32_t rest = c + 1; rest < columns; ++rest)
        table.columns[static_cast<std::size_t>(rest)].headerValues.clear();
      break;
    }
    inner.remove_prefix(tab + 1);
  }
  for (std::size_t level = 1; level < levels; ++level) {
    std::u16string_view text = texts[level];
    std::int32_t cursor = first;
    std::int32_t total = 0;
    while (!text.empty()) {
      const std::size_t tab = text.find(u'\t');
      const std::u16string_view element = text.substr(0, tab);
      text = tab == std::u16string_view::npos ? std::u16string_view() : text.substr(tab + 1);
      const std::size_t blank = element.rfind(u' ');
      if (blank == std::u16string_view::npos) continue;
      const std::u16string_view spanText = element.substr(blank + 1);
      if (spanText.empty() || !runtime::shIsNumberText(spanText)) return 1;
      std::int32_t span = 0;
      for (const char16_t digit : spanText) {
        if (digit < u'0' || digit > u'9') return 1;  // a sign, a fraction or a separator is no span
        span = span * 10 + (digit - u'0');
        if (span > valueColumns) return 1;
      }
      if (cursor + span > columns) return 1;
      total += span;
      for (std::int32_t i = 0; i < span; ++i, ++cursor) {
        std::vector<std::u16string>& values = table.columns[static_cast<std::size_t>(cursor)].headerValues;
        if (values.size() == levels) values[levels - 1 - level] = std::u16string(element.substr(0, blank));
      }
    }
    if (total != valueColumns) return 1;
  }
  return 0;
}

void RPCrosstabRP::CrosstabCalcData(std::unique_ptr<RPTableRecord> result) {
  RPInstance& instance = Instance();
  RPObjectRecord* definition = rpCrosstabDefinition(instance);
  RPTableRecord* source = instance.table.get();
  RPCrosstabPart* part = definition != nullptr ? &definition->KindPart<RPCrosstabPart>() : nullptr;
  if (part == nullptr || source == nullptr || source->primary == nullptr || source->primary->RowCount() == 0 ||
      part->columns == nullptr || part->rows == nullptr || part->values == nullptr) {
    // Nothing to pivot: the result shows empty, and the source goes aside as after a calculation.
    if (result != nullptr) SwapTable(result, false);
    return;
  }
  const std::u16string columnText = part->columns->source, rowText = part->rows->source,
                       valueText = part->values->source;
  const RPCursor wait(platform::SystemCursor::Wait);
  std::uint16_t message = 0;
  bool overflow = false;
  {
    CalculationScope scope(instance, *part);
    // The lists compile against the source table, in this order; their aggregates go into fresh lists.
    RPExprContext& context = rpBuildExprContext(instance);
    const auto compile = [&](const std::u16string& text) {
      context.currentText = text;
      return rpCompileExpression(context, op::kExpressionList, false);
    };
    part->columns = compile(columnText);
    part->values = compile(valueText);
    part->rows = compile(rowText);
    const std::vector<RPAttrValue*> columns = ItemsOf(part->columns), values = ItemsOf(part->values),
                                    rows = ItemsOf(part->rows);
    if (columns.empty() || values.empty() || rows.empty()) {
      SwapTable(result, false);
      message = runtime::string_id::kPleaseRefreshYourCrosstabDefinition;
    } else {
      for (RPAttrValue* value : values) {
        if (value->expression != nullptr) rpExprRebind(instance, value->expression);
      }
      rpRecomputeAggregatesDeferred(instance);
      rpRecomputePageAggregates(instance);

      RPCrosstabBuild build;
      build.mode = CrosstabBuildMode::Full;
      build.crosstab = definition;
      build.aggregateFirst = 0;
      build.aggregateEnd = instance.objectAggregates != nullptr ? instance.objectAggregates->aggregates.size() : 0;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        RPCrosstabEntry& entry = build.entries[static_cast<std::size_t>(rpCrosstabAddEntry(build))];
        entry.valueText = u"row_column";
        entry.hasText = true;
        entry.kind = rpCrosstabFieldType(rows[r]);
        entry.valueColumn = static_cast<std::int16_t>(r);
      }
      build.firstValueEntry = static_cast<std::int32_t>(rows.size());
      for (const RPAttrValue* value : values) {
        if (rpCrosstabIsAggregateValue(value->source)) ++build.headerIncrement;
      }
      // The pivot sorts a copy of the row order: the source rows keep theirs.
      std::vector<std::int32_t> order(static_cast<std::size_t>(source->primary->RowCount()));
      std::iota(order.begin(), order.end(), 0);
      rpCrosstabPivot(*this, build, order);

      SwapTable(result, false);
      // Built for the source table: whatever compiles from here on (a host answering a progress event too) names
      // the result's columns, and the context is made again for them on its next use.
      instance.exprContext.reset();
      build.textMode = false;
      const bool dynamic = part->dynamic || instance.state3.Has(State3::CrosstabDefinitionRebuild);
      if (dynamic) {
        // While the rebuild changes the crosstab, its changes go to the crosstab itself, not its definition copy.
        const ScopedFlag building(instance.state2, State2::BuildInProgress);
        const ScopedFlag rebuilding(instance.state3, State3::CrosstabRebuilding);
        if (rpCrosstabRebuild(*this, build) != 0) {
          message = runtime::string_id::kPleaseRefreshYourCrosstabDefinition;
        } else {
          scope.KeepNewAggregates();
        }
      } else {
        build.textMode = true;
        message = CheckStaticColumns(instance, build, values.size());
        if (message == 0) {
          NotifyProgress(runtime::string_id::kPopulatingCrosstab);
          if (!rpCrosstabFillResultByKey(instance, build)) {
            message = runtime::string_id::kPleaseRefreshYourCrosstabDefinition;
          }
        }
      }
      overflow = build.overflow;
    }
  }
  // A column group left out is never silent, whichever way the crosstab goes.
  if (message == 0 && overflow) message = runtime::string_id::kWarningCrosstabCanHoldOnlyUpTo;
  if (message != 0) Report(instance, message);
}

}  // namespace rp
