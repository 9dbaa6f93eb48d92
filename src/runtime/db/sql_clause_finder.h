#pragma once
// Finding the clauses of a plain SQL statement as text, without parsing it: keywords count only outside quoted
// text ('...' with '' inside, "..."), comments (-- to the end of the line, /* ... */) and parentheses, and only as
// whole words.

#include <cstddef>
#include <optional>
#include <string_view>

namespace rp::runtime {

// A clause keyword found in a statement: where it starts and the position just past it.
struct SqlClause {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The first top-level occurrence of `keyword` (one or more words, "order by"; any run of blanks or line breaks
// between the words matches the one blank of the keyword; case ignored), or nothing.
std::optional<SqlClause> FindSqlClause(std::u16string_view statement, std::u16string_view keyword);

// Where a where clause belongs in a statement that has none, or where criteria join the end of an existing one:
// the start of the first top-level clause that follows a where clause ("group by", "having", "window", "order by",
// "limit", "offset", "fetch", "for update"), or nothing when the statement ends without one.
std::optional<std::size_t> FindWhereInsertionPoint(std::u16string_view statement);

// Whether a statement is one select, the statement query mode can edit: a structured statement ("kfselect(")
// without " UNION ", or a plain one with one top-level select and no union.
bool IsOneSelect(std::u16string_view statement);

// Whether a condition holds an "or" outside quotes, comments and parentheses.
bool HasTopLevelOr(std::u16string_view condition);

}  // namespace rp::runtime
