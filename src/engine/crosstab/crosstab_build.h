#pragma once
// The crosstab pivot and its build record. The pivot turns the source rows of a crosstab into a matrix: one value
// entry per combination of column-field values and value expression (the result columns), one result row per
// combination of row-field values, and in each cell the value expression evaluated over the source rows of that
// combination. The calculation after a retrieve runs it in full; the definition generators run only its column
// phase to learn the result columns and their header values; the data texts are written from the same record.
//
// Grouping sorts are stable, so each run gives the same cells; texts compare by code point. A result row is keyed
// on the values of its row fields as the grouping tells them apart (a null apart from the empty text), so two runs
// never share a row. Column groups are keyed on their header values, the texts that the result columns store; a
// key that several groups share names them in their order. Neither joins texts, so ("a_b", "c") and ("a", "b_c")
// stay apart.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/column_type.h"
#include "engine/data/item_value.h"

namespace rp {

class RPRecordpane;
struct RPInstance;
struct RPObjectRecord;
struct RPTableRecord;
struct RPAttrValue;
struct RPExprNode;
struct RPCrosstabLayoutPlan;

// The most entries (row entries included) a build holds: the result columns a crosstab can have.
inline constexpr std::size_t kCrosstabCapacity = 300;

enum class CrosstabBuildMode : std::int16_t {
  Columns = 1,  // the column phase only: the result columns and their header values
  Full = 2,     // column and row phases: the calculation
};

// One header item of a value entry: the text of one column field at the entry's column group.
struct RPCrosstabHeaderItem {
  std::u16string text;
  // The texts of fields 0 .. this one joined with nothing between them; made only with three or more column
  // fields, else empty. Definitions compare against it, so it stays a joined text.
  std::u16string joined;
  std::int16_t field = 0;
};

// One entry: a row entry (the values of one row field, one slot per result row) or a value entry (one result
// column: the cells of one value expression for one column group).
struct RPCrosstabEntry {
  // Value entries: the innermost column field's text at the last source row of the group (empty and `hasText`
  // clear in placeholder form). Row entries: the name its maker gives.
  std::u16string valueText;
  bool hasText = false;
  // The column type of the entry's values (value entries: by the root of the value expression).
  ColumnType kind = ColumnType::Char;
  // Value entries: first value entry + value index + 1; row entries: the row-field index.
  std::int16_t valueColumn = 0;
  // The result column's source column, for the syntax generator.
  std::int16_t sourceColumn = 0;
  // How many column-field groups above the innermost field end with this entry.
  std::int16_t groupEnds = 0;
  std::vector<RPCrosstabHeaderItem> items;  // one per column field (value entries)
  bool plainName = false;                   // a row entry whose row field is a plain name (the generator sets it)
  // One slot per result row, in result-row order; a null (monostate) slot is an empty cell.
  std::vector<RPItemValue> slots;
};

// The build record of one calculation or one generation.
struct RPCrosstabBuild {
  CrosstabBuildMode mode = CrosstabBuildMode::Full;
  RPObjectRecord* crosstab = nullptr;  // the crosstab object, whose compiled lists the pivot reads
  std::vector<RPCrosstabEntry> entries;
  // Grows by the header increment at the end of every column-field group above the innermost field.
  std::int32_t headerIncrementTotal = 0;
  // The number of values that are aggregate values, counted by the pivot's caller.
  std::int32_t headerIncrement = 0;
  // The modify text the text writers append to.
  std::u16string text;
  // The number of row entries: entries below it are row entries, entries from it on are value entries.
  std::int32_t firstValueEntry = 0;
  // The template computed fields that refer to a value column (the dynamic rebuild counts them).
  std::int32_t repeatedComputes = 0;
  std::int32_t resultRows = 0;
  // Index in the row array where the range of the current grouping call begins.
  std::int32_t start = 0;
  // Result row by the ranks of its row fields' values among all source rows (equal values, equal ranks).
  std::map<std::vector<std::int32_t>, std::int32_t> rowKeys;
  // Column groups (their first entries, in group order) by their header values (rpCrosstabHeaderValues).
  std::map<std::vector<std::u16string>, std::vector<std::int32_t>> columnKeys;
  // The source rows of each column group, in group order, and the group the row phase is in (from 1).
  std::vector<std::int32_t> spans;
  std::int32_t currentSpan = 0;
  // The template grid columns of the dynamic rebuild; null in every other use.
  RPCrosstabLayoutPlan* layoutPlan = nullptr;
  // Set when a column group was left out because its entries would exceed the capacity.
  bool overflow = false;
  // Header items carry evaluated texts even in the column phase.
  bool textMode = false;
  // The crosstab's aggregates in the instance's object list, [first, end): evaluated over each cell's rows.
  std::size_t aggregateFirst = 0, aggregateEnd = 0;

  std::int32_t EntryCount() const { return static_cast<std::int32_t>(entries.size()); }
  std::int32_t ValueEntryCount() const { return EntryCount() - firstValueEntry; }
};

// The expression lists of the crosstab object as the pivot reads them: the compiled column fields, row fields and
// values (value holders).
struct RPCrosstabLists {
  std::vector<const RPAttrValue*> columns, rows, values;
};

// The compiled lists of the build's crosstab object; an empty list where one is missing.
RPCrosstabLists rpCrosstabListsOf(const RPCrosstabBuild& build);

// The column type of a typed root opcode: datetime, time, double (number and whole), date, decimal, else text.
ColumnType rpCrosstabRootType(std::int16_t opcode);
// The column type of a row field or an innermost column field: a date for a datetime root over a plain date
// column, else rpCrosstabRootType.
ColumnType rpCrosstabFieldType(const RPAttrValue* field);

// Adds an empty entry and answers its index.
std::int32_t rpCrosstabAddEntry(RPCrosstabBuild& build);

// Runs the pivot over the Primary rows `rows` (0-based indexes, sorted in place). The caller has made the build
// with mode, crosstab object, the row entries and the first value entry, and has compiled the object's lists.
// Progress messages 168 and 169 go through the presentation object's NotifyProgress.
void rpCrosstabPivot(RPRecordpane& presentation, RPCrosstabBuild& build, std::vector<std::int32_t>& rows);

// The value number (1 .. V) of result column `column`: (column - first value entry) modulo V, 0 giving V.
std::int16_t rpCrosstabValueIndex(const RPCrosstabBuild& build, std::int32_t column);

// Stores the cells of the build into the instance's current (result) table, which has no rows yet: column c takes
// the slots of entry c - 1. Each cell is converted to its column's type (a double column becomes decimal when its
// entry's kind is decimal). False when a cell cannot be converted to its column's type.
bool rpCrosstabFillResultInOrder(RPInstance& instance, RPCrosstabBuild& build);
// The same, matching each column group of the result table to a column group of the build through the columns'
// header value lists; a group that matches none stays unset. A decimal stored into a double column becomes a
// double.
bool rpCrosstabFillResultByKey(RPInstance& instance, RPCrosstabBuild& build);

}  // namespace rp
