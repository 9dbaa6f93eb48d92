/*
 * Stores the parsed criteria of query mode and the texts shown for them, and answers questions
 * about them by position. Both grids are indexed by column, then by row, and a column gets its 25
 * rows only when something is first written to it, so readers have to expect an empty vector.
 * Reads outside the grid give a shared empty value. Inserting or dropping the sort row shifts
 * cells and texts together, which keeps one row index valid for both.
 */
#include "engine/data/query_criteria.h"

#include <algorithm>
#include <cassert>

#include "engine/data/data_buffer.h"
#include "runtime/text/text_basics.h"

namespace rp {

namespace {

// Cell answers a reference, so a missing cell needs an object that outlives the call.
const RPCriterionTokenList kNoCell;

}  // namespace

RPQueryCriteria::RPQueryCriteria(int columnCount) {
  // The count includes the unused index 0: a count of 4 serves columns 1 to 3. A negative count
  // gives an empty set.
  cells.resize(static_cast<std::size_t>(columnCount > 0 ? columnCount : 0));
  texts.resize(cells.size());
}

const std::u16string& RPQueryCriteria::Text(int row, int column) const {
  static const std::u16string kNoText;
  if (column <= 0 || column >= ColumnCount() || row < 0 || row >= kCriteriaRowsWithSort) return kNoText;
  const std::vector<std::u16string>& column_texts = texts[Index(column)];
  return column_texts.empty() ? kNoText : column_texts[static_cast<std::size_t>(row)];
}

void RPQueryCriteria::SetText(int row, int column, std::u16string text) {
  if (column <= 0 || column >= ColumnCount() || row < 0 || row >= kCriteriaRowsWithSort) return;
  std::vector<std::u16string>& column_texts = texts[Index(column)];
  if (column_texts.empty()) column_texts.resize(kCriteriaRowsWithSort);
  column_texts[static_cast<std::size_t>(row)] = std::move(text);
}

void RPQueryCriteria::Clear() {
  for (std::vector<RPCriterionTokenList>& column_cells : cells) column_cells.clear();
  for (std::vector<std::u16string>& column_texts : texts) column_texts.clear();
}

RPQueryCriteria::~RPQueryCriteria() {
  if (savedRows != nullptr) {
    savedRows->FreeAllRows();
    savedRows->Reset();
  }
}

const RPCriterionTokenList& RPQueryCriteria::Cell(int row, int column) const {
  if (!HasCells(column) || row < 0 || row >= kCriteriaRowsWithSort) return kNoCell;
  return cells[Index(column)][static_cast<std::size_t>(row)];
}

RPCriterionTokenList& RPQueryCriteria::CellToWrite(int row, int column) {
  assert(row >= 0 && column > 0 && column < ColumnCount() && "a criteria cell inside the grid");
  // at() still throws for an index past the end in builds where the assert is compiled out.
  std::vector<RPCriterionTokenList>& column_cells = cells.at(Index(column));
  if (column_cells.empty()) column_cells.resize(kCriteriaRowsWithSort);
  return column_cells.at(static_cast<std::size_t>(row));
}

void RPQueryCriteria::ShiftForSortRow(bool on) {
  // Columns without rows get them first, since front() and the rotation need all 25. Turning the
  // sort row on moves row 0 to row 1, and so on; the cell of row 24 wraps round to row 0 and is
  // overwritten there. Turning it off empties row 0 before it wraps round to row 24.
  for (int column = 1; column < ColumnCount(); ++column) {
    std::vector<RPCriterionTokenList>& column_cells = cells[Index(column)];
    if (column_cells.empty()) column_cells.resize(kCriteriaRowsWithSort);
    std::vector<std::u16string>& column_texts = texts[Index(column)];
    if (column_texts.empty()) column_texts.resize(kCriteriaRowsWithSort);
    if (on) {
      std::rotate(column_cells.rbegin(), column_cells.rbegin() + 1, column_cells.rend());
      column_cells.front() = {{CriterionTokenKind::Value, std::u16string(kNotSortedText), false}};
      std::rotate(column_texts.rbegin(), column_texts.rbegin() + 1, column_texts.rend());
      column_texts.front() = kNotSortedText;
    } else {
      column_cells.front().clear();
      std::rotate(column_cells.begin(), column_cells.begin() + 1, column_cells.end());
      column_texts.front().clear();
      std::rotate(column_texts.begin(), column_texts.begin() + 1, column_texts.end());
    }
  }
}

void RPQueryCriteria::MoveColumn(RPQueryCriteria& source, int sourceColumn, int targetColumn) {
  if (sourceColumn <= 0 || sourceColumn >= source.ColumnCount() || targetColumn <= 0 || targetColumn >= ColumnCount())
    return;
  cells[Index(targetColumn)] = std::move(source.cells[Index(sourceColumn)]);
  // A moved-from vector has no promised content; clearing it makes HasCells answer false for the
  // source column.
  source.cells[Index(sourceColumn)].clear();
  texts[Index(targetColumn)] = std::move(source.texts[Index(sourceColumn)]);
  source.texts[Index(sourceColumn)].clear();
}

const RPCriterionTokenList* rpFindEarlierCriterion(const RPQueryCriteria& criteria, int column, int row) {
  // For column 3 in row 1 the order is (1,2), (1,1), then row 0 from column 1 upwards.
  for (int c = column - 1; c >= 1; --c) {
    const RPCriterionTokenList& cell = criteria.Cell(row, c);
    if (!cell.empty()) return &cell;
  }
  for (int r = row - 1; r >= 0; --r) {
    for (int c = 1; c < criteria.ColumnCount(); ++c) {
      const RPCriterionTokenList& cell = criteria.Cell(r, c);
      if (!cell.empty()) return &cell;
    }
  }
  return nullptr;
}

std::int16_t rpCheckRequiredColumn(const RPQueryCriteria& criteria, int column, int rows) {
  if (!criteria.HasCells(column)) return 1;
  // `expecting` is true while a value may follow without starting an alternative: at the start and
  // after a logic word. It is not reset between rows, so a value in a later row without a logic
  // word counts as an alternative.
  bool equal = false, other = false, alternative = false, expecting = true;
  for (int row = 0; row < rows; ++row) {
    for (const RPCriterionToken& token : criteria.Cell(row, column)) {
      switch (token.kind) {
        case CriterionTokenKind::Operator:
          (token.text == u"=" ? equal : other) = true;
          break;
        case CriterionTokenKind::Logic:
          expecting = true;
          if (runtime::shEqualsKeyword(token.text, u"or")) alternative = true;
          break;
        case CriterionTokenKind::Value:
          if (!expecting) alternative = true;
          expecting = false;
          break;
      }
    }
  }
  // "= 5" in one row and "> 3" in the next give 1, as both operators occur in alternatives; "= 5
  // and > 3" gives 0, and so do two rows that both use "=".
  return !equal || (equal && other && alternative) ? 1 : 0;
}

std::u16string rpCriterionText(const RPCriterionTokenList& tokens) {
  std::u16string text;
  for (const RPCriterionToken& token : tokens) {
    if (token.implied) continue;
    text += token.text;
    text += u' ';
  }
  return text;
}

}  // namespace rp
