#pragma once
// The select list of a plain SQL statement, read as text: which expression gives each result column.

#include <optional>
#include <string>
#include <string_view>

namespace rp::runtime {

// The expression of result column `column` (from 1) in the top-level select list of `statement`: the item's text
// without its alias ("expr as name", "expr name" after a plain column name), blanks trimmed. Nothing when the
// statement has no select list, the list has fewer items, or the item is "*" or "table.*".
std::optional<std::u16string> SqlSelectListExpression(std::u16string_view statement, int column);

// A dotted name with the quotes of each part removed ("o"."id", [o].[id] and `o`.`id` become o.id).
std::u16string SqlUnquotedName(std::u16string_view name);

}  // namespace rp::runtime
