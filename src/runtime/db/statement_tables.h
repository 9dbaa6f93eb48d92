#pragma once
// The tables a SELECT statement reads, found in its top-level FROM clause as text (shDbDescribeStatement).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rp::runtime {

// A table of a FROM clause: "owner.name" gives both; a derived table (a parenthesised subquery or a table
// function) has an empty name.
struct StatementTable {
  std::u16string owner;
  std::u16string name;
};

// The tables of the statement's first top-level FROM clause, in the order written: items separated by commas and
// by JOIN keywords, each with its alias and ON or USING condition left out. Names lose their quotes ("x", [x],
// `x`). Nothing when the statement has no FROM clause.
std::optional<std::vector<StatementTable>> ReadStatementTables(std::u16string_view statement);

}  // namespace rp::runtime
