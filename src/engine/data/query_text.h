#pragma once
// The WHERE and ORDER texts that query mode adds to a retrieve statement, in the plain SQL form or in the clause
// form of a structured ("KFSELECT") statement.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/column_type.h"
#include "engine/data/query_criteria.h"

namespace rp {

// One column as the texts see it, indexed like the criteria (index 0 unused).
struct RPQueryColumn {
  bool shown = false;  // the column has a column object that is visible
  ColumnType type = ColumnType::Char;
  // What names the column in a condition: its select-list expression, or its quoted database name; in the
  // structured form already escaped for the clause syntax.
  std::u16string part;
  std::u16string orderName;  // what names it in an ORDER item when sorting by name
};

// A parent item that a ":name" value stands for.
struct RPParentItem {
  enum class State { Text, Null, Unreadable } state = State::Unreadable;
  std::u16string text;
};

struct RPQueryTextInput {
  const RPQueryCriteria* criteria = nullptr;
  std::vector<RPQueryColumn> columns;
  bool structured = false;  // the statement is a structured one
  bool querySort = false;   // row 0 is the sort row
  bool sortByName = false;  // ORDER items name the columns instead of numbering them
  // The SQL literal of a text; nothing when the dialect cannot write it (the criterion then compares with NULL,
  // which matches nothing). Required for BuildWhere.
  std::function<std::optional<std::u16string>(std::u16string_view)> quoteString;
  // The SQL literal of a date-time value of the given kind typed as text; nothing when the text is no such value.
  std::function<std::optional<std::u16string>(ColumnType, std::u16string_view)> dateTimeLiteral;
  // The parent item named by a ":name" value; unset when the instance is no nested child (the value is then an
  // ordinary text).
  std::function<RPParentItem(std::u16string_view)> parentItem;
};

// "~" before every double quote and every "~": a text made safe inside a double-quoted clause value.
std::u16string rpEscapeSyntaxText(std::u16string_view text);

// Whether a column type compares as a number in criteria.
constexpr bool rpIsQueryNumeric(ColumnType type) {
  return type == ColumnType::Number || type == ColumnType::Decimal || type == ColumnType::Real ||
         type == ColumnType::Long || type == ColumnType::ULong;
}

// The condition of all criteria: criteria of one row are joined by "and", rows by "or", unless a typed logic word
// gives the join. Nothing when no shown column holds a criterion.
std::optional<std::u16string> rpQueryBuildWhere(const RPQueryTextInput& input);
// The ORDER items of the sort row, in the order of `order` (columns, 1-based); nothing when no shown column is
// sorted.
std::optional<std::u16string> rpQueryBuildOrder(const RPQueryTextInput& input, const std::vector<int>& order);

}  // namespace rp
