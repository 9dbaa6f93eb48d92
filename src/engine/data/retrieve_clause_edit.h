#pragma once
// Editing a retrieve statement before it runs: putting in the sort order chosen at run time and the criteria of
// query mode. Both forms of statement are edited as text and never parsed whole: the structured syntax
// ("KFSELECT(" ...) by its clause keywords, plain SQL by its top-level clauses (runtime/db/sql_clause_finder.h).
//
// The sort text is a sequence of "ORDER(" clauses for the structured syntax and a column list for plain SQL; the
// criteria text one or more "WHERE(" clauses, or a boolean condition.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rp {

// The position just past the ")" that closes the first "(" from `from`, or nothing when the text ends first.
// Apostrophe-quoted text ('' inside it is an apostrophe) and double-quoted field values (~ takes the next
// character) are skipped. A ")" before any "(" takes the depth below zero and the walk goes on.
std::optional<std::size_t> rpFindCloseParen(std::u16string_view text, std::size_t from = 0);

// Whether the statement is in the structured syntax: it begins with "KFSELECT(" (case ignored).
bool rpIsStructuredSelect(std::u16string_view statement);

// The statement with the sort text in place of its sort: every "ORDER(" clause and what follows them is replaced,
// or a plain "order by" list. Without a sort text, the statement as it stands.
std::u16string rpSqlApplyOrderBy(std::u16string_view statement, std::u16string_view sortText);

// The statement with the criteria added to its condition. Plain SQL: an existing condition that holds a top-level
// "or" is parenthesised first, and so are criteria that do, so that the criteria restrict every row. Without
// criteria, the statement as it stands. Nothing for a structured statement whose parentheses do not balance: it
// cannot take the criteria.
std::optional<std::u16string> rpSqlAddWhereClause(std::u16string_view statement, std::u16string_view criteria);

// The structured half of rpSqlAddWhereClause: appends the statement with the "WHERE(" clauses of `criteria` to
// `out`. False (and `out` as it was) when the parentheses do not balance.
bool rpSelectSyntaxEditClause(std::u16string_view statement, std::u16string& out, std::u16string_view criteria);

}  // namespace rp
