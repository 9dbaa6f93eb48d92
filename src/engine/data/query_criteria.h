#pragma once
// The criteria of query mode: for every column and criteria row the parsed criterion, kept as a short list of
// tokens beside the criteria rows that show what the user typed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rp {

class RPDataBuffer;

enum class CriterionTokenKind : std::int16_t { Operator = 1, Logic = 2, Value = 3 };

struct RPCriterionToken {
  CriterionTokenKind kind = CriterionTokenKind::Value;
  std::u16string text;
  bool implied = false;  // an "=" the parser put in that the user did not type
};

// One criteria cell: at most a logic word, an operator and a value; a cell of the sort row holds one value.
// An empty list is an unused cell.
using RPCriterionTokenList = std::vector<RPCriterionToken>;

// Criteria rows: 24, and one more when the sort row leads them.
inline constexpr int kCriteriaRows = 24;
inline constexpr int kCriteriaRowsWithSort = kCriteriaRows + 1;

// The texts of the sort row's cells.
inline constexpr std::u16string_view kNotSortedText = u"(not sorted)";
inline constexpr std::u16string_view kAscendingText = u"Ascending";
inline constexpr std::u16string_view kDescendingText = u"Descending";

struct RPQueryCriteria {
  // The cells of column c (1-based) at index c; index 0 is unused. A column without cells has an empty vector,
  // otherwise kCriteriaRowsWithSort cells, indexed by criteria row (row 0 is the sort row while it is shown).
  std::vector<std::vector<RPCriterionTokenList>> cells;
  // What each cell shows: the criterion as it was typed, indexed like `cells`. Criteria rows keep these texts in
  // place of items, whatever the column's type.
  std::vector<std::vector<std::u16string>> texts;

  // The rows that the Primary buffer does not show now: the criteria rows while query mode is off, the data rows
  // while it is on; with the first and last row on screen that go with them. Null until query mode first swaps.
  std::unique_ptr<RPDataBuffer> savedRows;
  std::int32_t savedFirstRowOnScreen = 0;
  std::int32_t savedLastRowOnScreen = 0;

  explicit RPQueryCriteria(int columnCount = 0);
  RPQueryCriteria(const RPQueryCriteria&) = delete;
  RPQueryCriteria& operator=(const RPQueryCriteria&) = delete;
  // Frees the saved rows with the set.
  ~RPQueryCriteria();

  int ColumnCount() const { return static_cast<int>(cells.size()); }
  bool HasCells(int column) const { return column > 0 && column < ColumnCount() && !cells[Index(column)].empty(); }
  // The cell of (row, column); an empty list when the column has no cells or the position is outside.
  const RPCriterionTokenList& Cell(int row, int column) const;
  // The cell of (row, column), making the column's cells when missing. The position must be inside.
  RPCriterionTokenList& CellToWrite(int row, int column);

  // The text that cell (row, column) shows; empty when none or outside.
  const std::u16string& Text(int row, int column) const;
  // Sets it; nothing for a position outside.
  void SetText(int row, int column, std::u16string text);
  // Drops every criterion and text.
  void Clear();

  // Gives every cell of every column the next row (the sort row comes in at row 0 with a "(not sorted)" value and
  // text), or, with `on` false, drops row 0 and gives every cell the previous row.
  void ShiftForSortRow(bool on);
  // Moves the cells of `column` of `source` to `target` of this set; the source keeps none.
  void MoveColumn(RPQueryCriteria& source, int sourceColumn, int targetColumn);

 private:
  static std::size_t Index(int column) { return static_cast<std::size_t>(column); }
};

// The first used cell found when looking at the columns to the left of `column` in `row` (nearest first), then at
// every column (1 upwards) of every earlier row (nearest row first); null when there is none.
const RPCriterionTokenList* rpFindEarlierCriterion(const RPQueryCriteria& criteria, int column, int row);

// Whether a column marked as required holds criteria that pin it down: at least one "=" and not an "=" mixed
// with other operators in alternatives. 0 valid, 1 invalid; a column without cells is invalid. `rows` is the
// number of criteria rows in use (24, or 25 with the sort row).
std::int16_t rpCheckRequiredColumn(const RPQueryCriteria& criteria, int column, int rows);

// Joins the texts of the tokens that the user typed (not implied), each followed by one blank: the text that a
// criteria row shows for the cell when the rows are rebuilt.
std::u16string rpCriterionText(const RPCriterionTokenList& tokens);

}  // namespace rp
