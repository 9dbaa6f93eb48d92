// Filling a crosstab's result table with the cells of its build.

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/instance.h"
#include "engine/crosstab/crosstab_build.h"
#include "engine/data/data_buffer.h"
#include "engine/data/table_record.h"
#include "engine/expr/aggregate_cache.h"
#include "runtime/value/decimal.h"

namespace rp {

namespace {

// A cell converted to a column of `column`'s type; nothing when the value has no form of that type. A null cell
// stays null.
std::optional<RPItemValue> Convert(const RPItemValue& cell, const RPColumnDef& column) {
  if (IsNullItem(cell)) return RPItemValue{};
  const ColumnType to = column.type;
  if (const auto* text = std::get_if<TextRef>(&cell)) {
    if (IsTextType(to)) return *text;
    return std::nullopt;
  }
  if (const auto* moment = std::get_if<runtime::DateTime>(&cell)) {
    if (IsDateTimeType(to)) return rpFitDateTime(*moment, to);
    return std::nullopt;
  }
  if (const auto* truth = std::get_if<std::int32_t>(&cell)) {
    // A boolean value: its text in a text column, 1 or 0 in a number column.
    if (IsTextType(to)) return TextRef(*truth != 0 ? u"true" : u"false");
  }
  if (!IsNumericType(to)) return std::nullopt;
  runtime::Decimal decimal;
  double number = 0.0;
  bool fromDecimal = false;
  if (const auto* d = std::get_if<runtime::Decimal>(&cell)) {
    decimal = *d;
    number = runtime::shDecToDouble(*d);
    fromDecimal = true;
  } else if (const auto* n = std::get_if<double>(&cell)) {
    number = *n;
  } else if (const auto* l = std::get_if<std::int32_t>(&cell)) {
    number = *l;
  } else if (const auto* f = std::get_if<float>(&cell)) {
    number = *f;
  } else if (const auto* u = std::get_if<std::uint32_t>(&cell)) {
    number = *u;
  } else {
    return std::nullopt;
  }
  switch (to) {
    case ColumnType::Number:
      return number;
    case ColumnType::Real:
      return static_cast<float>(number);
    case ColumnType::Decimal: {
      if (!fromDecimal) runtime::shDecFromDouble(decimal, number);
      runtime::Decimal rounded;
      runtime::shDecRound(rounded, decimal, column.decimals);
      return rounded;
    }
    case ColumnType::Long: {
      if (!fromDecimal) runtime::shDecFromDouble(decimal, number);
      std::int32_t out = 0;
      if (runtime::shDecToLong(decimal, out) != 0) return std::nullopt;
      return out;
    }
    case ColumnType::ULong: {
      if (!fromDecimal) runtime::shDecFromDouble(decimal, number);
      std::uint32_t out = 0;
      if (runtime::shDecToULong(decimal, out) != 0) return std::nullopt;
      return out;
    }
    default:
      return std::nullopt;
  }
}

// Where column c of the result takes its cells: an entry index, or none.
using Sources = std::vector<std::optional<std::size_t>>;

// The most places a decimal cell of `entry` has; 0 when it holds none.
int MostPlaces(const RPCrosstabEntry& entry) {
  int places = 0;
  for (const RPItemValue& cell : entry.slots) {
    if (const auto* d = std::get_if<runtime::Decimal>(&cell); d != nullptr && !d->IsNull()) {
      places = std::max(places, d->Scale());
    }
  }
  return places;
}

// Gives every decimal column at least the places of the cells it takes, so that no cell is rounded: the value
// columns of one value (every column group) get the same places, those of its widest cell.
void FitDecimalPlaces(RPTableRecord& table, const RPCrosstabBuild& build, const Sources& sources) {
  std::vector<int> places(sources.size(), 0);
  std::map<std::int16_t, int> byValue;
  for (std::size_t c = 1; c < sources.size(); ++c) {
    if (!sources[c] || table.columns[c].type != ColumnType::Decimal) continue;
    places[c] = MostPlaces(build.entries[*sources[c]]);
    if (const std::int16_t value = table.columns[c].crosstabValue; value != 0) {
      int& most = byValue[value];
      most = std::max(most, places[c]);
    }
  }
  for (std::size_t c = 1; c < sources.size(); ++c) {
    RPColumnDef& column = table.columns[c];
    if (column.type != ColumnType::Decimal) continue;
    const auto value = byValue.find(column.crosstabValue);
    const int wanted = std::min(value != byValue.end() ? value->second : places[c], runtime::kDecimalMaxScale);
    if (wanted > column.decimals) column.decimals = static_cast<std::uint8_t>(wanted);
  }
}

// Appends the result rows: row r holds slot r of each column's entry. False when a cell does not convert to its
// column's type; the rows made so far stay.
bool Fill(RPInstance& instance, RPCrosstabBuild& build, const Sources& sources) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr || table->primary == nullptr) return false;
  FitDecimalPlaces(*table, build, sources);
  rpEnsureRowLayout(*table);
  std::vector<int> columns;
  for (std::size_t c = 1; c < sources.size(); ++c) {
    if (sources[c]) columns.push_back(static_cast<int>(c));
  }
  bool converted = true;
  std::vector<RPItemValue> items(columns.size());
  for (std::int32_t r = 0; r < build.resultRows; ++r) {
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const RPCrosstabEntry& entry = build.entries[*sources[static_cast<std::size_t>(columns[k])]];
      const auto slot = static_cast<std::size_t>(r);
      const RPItemValue none;
      const RPItemValue& cell = slot < entry.slots.size() ? entry.slots[slot] : none;
      std::optional<RPItemValue> value = Convert(cell, table->columns[static_cast<std::size_t>(columns[k])]);
      if (!value) {
        converted = false;
        value.emplace();
      }
      items[k] = std::move(*value);
    }
    if (table->primary->AppendRowWith(columns, items) != ItemAccess::Done) return false;
  }
  rpMarkAggregatesDirty(instance);
  return converted;
}

}  // namespace

bool rpCrosstabFillResultInOrder(RPInstance& instance, RPCrosstabBuild& build) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) return false;
  Sources sources(table->columns.size());
  for (std::size_t c = 1; c < sources.size(); ++c) {
    if (c - 1 >= build.entries.size()) break;
    sources[c] = c - 1;
    // A double column holding decimal cells becomes a decimal column (before any row is laid out for it).
    RPColumnDef& column = table->columns[c];
    if (build.entries[c - 1].kind == ColumnType::Decimal && column.type == ColumnType::Number &&
        (table->primary == nullptr || table->primary->RowCount() == 0)) {
      column.type = ColumnType::Decimal;
      column.size = FixedValueSize(ColumnType::Decimal);
    }
  }
  return Fill(instance, build, sources);
}

bool rpCrosstabFillResultByKey(RPInstance& instance, RPCrosstabBuild& build) {
  RPTableRecord* table = instance.table.get();
  if (table == nullptr) return false;
  const auto V = static_cast<std::size_t>(rpCrosstabListsOf(build).values.size());
  const auto R = static_cast<std::size_t>(build.firstValueEntry);
  Sources sources(table->columns.size());
  for (std::size_t c = 1; c < sources.size() && c <= R; ++c) {
    if (c - 1 < build.entries.size()) sources[c] = c - 1;
  }
  if (V > 0) {
    // The column groups of the table that share header values take the pivot's groups of those values in order.
    std::map<std::vector<std::u16string>, std::size_t> taken;
    for (std::size_t c = R + 1; c < sources.size(); c += V) {
      const auto found = build.columnKeys.find(table->columns[c].headerValues);
      if (found == build.columnKeys.end()) continue;
      std::size_t& next = taken[found->first];
      if (next >= found->second.size()) continue;
      const auto first = static_cast<std::size_t>(found->second[next++]);
      for (std::size_t v = 0; v < V && c + v < sources.size(); ++v) {
        if (first + v < build.entries.size()) sources[c + v] = first + v;
      }
    }
  }
  return Fill(instance, build, sources);
}

}  // namespace rp
