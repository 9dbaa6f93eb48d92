/*
 * Compiles the column, row and value list texts into a model and works out what can be carried
 * over from the crosstab object's present lists. Those lists are compiled again from their own
 * texts over the same columns, so old and new items can be compared by source text. Matches go to
 * two places: row and value matches become numbers on the columns of the instance's own table,
 * while column matches go into the model's map. A model returned without that map and the previous
 * counts carries nothing over.
 */
#include "engine/crosstab/crosstab_model.h"

#include <string>
#include <utility>

#include "engine/core/instance.h"
#include "engine/crosstab/crosstab_names.h"
#include "engine/data/table_record.h"
#include "engine/expr/compile_expression.h"
#include "engine/expr/expr_context.h"
#include "engine/expr/opcode.h"
#include "engine/gobs/crosstab_gob.h"
#include "engine/gobs/object_record.h"

namespace rp {
namespace {

// A compile context over `table`'s columns, with `instance`'s names, script and groups.
RPExprContext ContextOver(RPInstance& instance, RPTableRecord& table) {
  // The context points into the table's argument list and at the instance, so both must outlive
  // it.
  RPExprContext context;
  context.instance = &instance;
  context.script = instance.script;
  context.groupCount = static_cast<std::int16_t>(instance.groups.size());
  rpFillExprContext(context, table.columns);
  context.retrieveArgs = &table.retrieveArgs;
  return context;
}

// A list with at least one item, or null.
AttrRef CompileList(RPExprContext& context, std::u16string_view text) {
  // One context serves six lists in turn, so the text is set for each compile and cleared after
  // it.
  context.currentText = std::u16string(text);
  AttrRef list = rpCompileExpression(context, op::kExpressionList, false);
  context.currentText.reset();
  return list != nullptr && !list->children.empty() ? list : nullptr;
}

// The views point into the items' own source strings, so the list must outlive them. A child of
// another type gives an empty text, which keeps positions in step with the list.
std::vector<std::u16string_view> ItemTexts(const AttrRef& list) {
  std::vector<std::u16string_view> texts;
  for (const auto& child : list->children) {
    const auto* item = dynamic_cast<const RPAttrValue*>(child.get());
    texts.push_back(item != nullptr ? std::u16string_view(item->source) : std::u16string_view());
  }
  return texts;
}

// The comparison is exact, so a difference in case or spacing is no match. With duplicates the
// first position is the answer.
std::optional<std::size_t> FindText(const std::vector<std::u16string_view>& texts, std::u16string_view text) {
  for (std::size_t j = 0; j < texts.size(); ++j) {
    if (texts[j] == text) return j;
  }
  return std::nullopt;
}

std::u16string_view SourceOf(const AttrRef& list) {
  return list != nullptr ? std::u16string_view(list->source) : std::u16string_view();
}

// The decimal places of each item's source column in `table`.
std::vector<std::int16_t> SourceDecimals(const AttrRef& list, const RPTableRecord& table) {
  std::vector<std::int16_t> places;
  for (const auto& child : list->children) {
    const auto* item = dynamic_cast<const RPAttrValue*>(child.get());
    // An item without a source column counts as 0 decimals, so the result stays parallel to the
    // list.
    const std::int16_t column = item != nullptr ? rpCrosstabSourceColumn(table, *item) : 0;
    places.push_back(column > 0 ? static_cast<std::int16_t>(table.columns[static_cast<std::size_t>(column)].decimals)
                                : std::int16_t{0});
  }
  return places;
}

// A null table or a column past its end is passed over, so callers need not check the range.
void SetValueNumber(RPTableRecord* table, std::size_t column, std::size_t number) {
  if (table != nullptr && column < table->columns.size()) {
    table->columns[column].crosstabValue = static_cast<std::int16_t>(number);
  }
}

}  // namespace

// Null means there is no crosstab object or table, or that a new list is empty or does not
// compile; the crosstab object's lists are then still untouched. After that point they may be
// replaced and the table's numbers cleared, even when the model returned carries nothing over.
std::unique_ptr<RPCrosstabModel> rpCrosstabBuildModel(RPInstance& instance, std::u16string_view columns,
                                                      std::u16string_view rows, std::u16string_view values,
                                                      RPTableRecord* table, RPInstance* compileInstance) {
  if (instance.presentation == nullptr) return nullptr;
  RPObjectRecord* record = rpFindCrosstabRecord(instance);
  if (record == nullptr) return nullptr;
  RPInstance& compiler = compileInstance != nullptr ? *compileInstance : instance;
  // The lists name source columns: they compile against `table` in place of the instance's own.
  RPTableRecord* over = table != nullptr ? table : instance.table.get();
  if (over == nullptr) return nullptr;
  RPExprContext context = ContextOver(compiler, *over);
  auto model = std::make_unique<RPCrosstabModel>();
  model->instance = &instance;
  model->rows = CompileList(context, rows);
  model->values = CompileList(context, values);
  model->columns = CompileList(context, columns);
  if (model->rows == nullptr || model->values == nullptr || model->columns == nullptr) return nullptr;
  model->rowDecimals = SourceDecimals(model->rows, *over);
  model->valueDecimals = SourceDecimals(model->values, *over);

  // The previous definition, compiled again from its texts over the same columns.
  // A list that no longer compiles leaves the definition as it stands, and nothing is carried over.
  RPCrosstabPart& part = record->KindPart<RPCrosstabPart>();
  // All three go into locals first, so a failure in one cannot leave the object with a mix of old
  // and new lists.
  AttrRef oldColumnsList = CompileList(context, SourceOf(part.columns));
  AttrRef oldValuesList = CompileList(context, SourceOf(part.values));
  AttrRef oldRowsList = CompileList(context, SourceOf(part.rows));
  if (oldColumnsList == nullptr || oldValuesList == nullptr || oldRowsList == nullptr) return model;
  part.columns = std::move(oldColumnsList);
  part.values = std::move(oldValuesList);
  part.rows = std::move(oldRowsList);

  // Taken only after the moves above, because the views must point into the lists the object now
  // holds.
  const std::vector<std::u16string_view> oldRows = ItemTexts(part.rows), newRows = ItemTexts(model->rows);
  const std::vector<std::u16string_view> oldValues = ItemTexts(part.values), newValues = ItemTexts(model->values);
  const std::vector<std::u16string_view> oldColumns = ItemTexts(part.columns), newColumns = ItemTexts(model->columns);
  // The numbers go on the instance's own table, even when the lists were compiled over another
  // one.
  RPTableRecord* own = instance.table.get();
  // The previous definition's row and value columns are numbered for this definition alone: what an earlier model
  // gave them would take a new value for an old one.
  for (std::size_t column = 1; column <= oldRows.size() + oldValues.size(); ++column) SetValueNumber(own, column, 0);
  bool matched = false;
  bool rowsChanged = oldRows.size() != newRows.size();
  for (std::size_t i = 0; i < newRows.size(); ++i) {
    if (const auto j = FindText(oldRows, newRows[i])) {
      // Numbers count from 1, leaving 0 for no match. With old rows a, b and new rows b, c, column
      // 2 gets 1 and column 1 stays 0.
      SetValueNumber(own, *j + 1, i + 1);
      matched = true;
    } else {
      rowsChanged = true;
    }
  }
  bool valuesChanged = oldValues.size() != newValues.size();
  for (std::size_t i = 0; i < newValues.size(); ++i) {
    if (const auto j = FindText(oldValues, newValues[i])) {
      // Value columns follow the row columns on both sides. With 2 old rows, 3 new rows and the
      // first value kept, column 2 + 0 + 1 = 3 gets 3 + 0 + 1 = 4.
      SetValueNumber(own, oldRows.size() + *j + 1, newRows.size() + i + 1);
      matched = true;
    } else {
      valuesChanged = true;
    }
  }
  bool columnsChanged = oldColumns.size() != newColumns.size();
  std::vector<RPCrosstabColumnMatch> map(newColumns.size());
  std::optional<std::size_t> lastMatch;
  for (std::size_t i = 0; i < newColumns.size(); ++i) {
    if (const auto j = FindText(oldColumns, newColumns[i])) {
      // Indexed by the new position and holding the old one, both from 0. A column match does not
      // set matched, so kept columns alone carry nothing over.
      map[i] = {true, static_cast<std::int16_t>(*j), static_cast<std::int16_t>(i)};
      lastMatch = i;
      // A move counts as a change for columns only: a, b turned into b, a sets this flag, while
      // the same swap of rows leaves rowsChanged false.
      if (*j != i) columnsChanged = true;
    } else {
      columnsChanged = true;
    }
  }
  // Only a definition that keeps a row field or a value has anything to carry over.
  if (!matched) return model;
  model->previousRowCount = static_cast<std::int16_t>(oldRows.size());
  model->previousColumnCount = static_cast<std::int16_t>(oldColumns.size());
  model->previousValueCount = static_cast<std::int16_t>(oldValues.size());
  model->rowsChanged = rowsChanged;
  model->valuesChanged = valuesChanged;
  model->columnsChanged = columnsChanged;
  model->columnMap = std::move(map);
  model->lastColumnMatch = lastMatch;
  return model;
}

}  // namespace rp
