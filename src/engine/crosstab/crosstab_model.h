#pragma once
// The crosstab model: what a changed definition of a dynamic crosstab keeps of the old one. The crosstab dialog and
// a modify of the crosstab's columns, rows or values build it before the crosstab is regenerated from it; the
// regeneration takes over its three lists and reads the previous counts to carry the look of every result column
// that still stands for the same row field or value.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/expr/expr_node.h"

namespace rp {

struct RPInstance;
struct RPTableRecord;

// Where a new column field stood in the old definition.
struct RPCrosstabColumnMatch {
  bool matched = false;       // an old column field has the same text
  std::int16_t oldIndex = 0;  // from 0, in the old list
  std::int16_t newIndex = 0;  // from 0, in the new list
};

struct RPCrosstabModel {
  // The instance whose table holds the previous result columns: the crosstab's source instance.
  RPInstance* instance = nullptr;
  // The item counts of the previous definition; 0 (with the flags clear and no column map) when no new row field
  // and no new value matched an old one.
  std::int16_t previousRowCount = 0;
  std::int16_t previousColumnCount = 0;
  std::int16_t previousValueCount = 0;
  bool columnsChanged = false;
  bool valuesChanged = false;
  bool rowsChanged = false;
  // One entry per new column field; empty when nothing matched.
  std::vector<RPCrosstabColumnMatch> columnMap;
  // The entry of the last new column field that matched an old one.
  std::optional<std::size_t> lastColumnMatch;
  // The new definition: compiled expression lists (opcode 182) whose items keep their texts.
  AttrRef columns, rows, values;
  // Per new row field and value: the decimal places of the source column it stands for (0 for none), which a
  // column made for it takes when no previous result column matches it.
  std::vector<std::int16_t> rowDecimals, valueDecimals;
};

// Compares the new lists with the definition of `instance`'s crosstab object. The lists are compiled, with the
// expression context of `compileInstance` (null: `instance`), against `table`, which stands in for `instance`'s
// table meanwhile: the lists name source columns. The object's own lists are compiled again from their texts over
// the same table and replace the old ones. Each row column and each value column of the first column group of
// `instance`'s own table whose row field or value stays receives its new position (from 1) as crosstab value
// number. Null without a presentation or crosstab object, or when a text does not compile or gives no item; the
// instance's table is its own again on every way out.
std::unique_ptr<RPCrosstabModel> rpCrosstabBuildModel(RPInstance& instance, std::u16string_view columns,
                                                      std::u16string_view rows, std::u16string_view values,
                                                      RPTableRecord* table, RPInstance* compileInstance);

}  // namespace rp
