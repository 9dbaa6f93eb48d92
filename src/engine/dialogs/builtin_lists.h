#pragma once
// The list objects of the built-in dialogs, kept as definitions inside the engine. A control window whose text is
// "rpo(name)" or "typ(name)" shows one of them.

#include <optional>
#include <string_view>

namespace rp {

// The definition of the built-in list `name` ("crosstab", "sort_expr"); none for any other name.
//   crosstab   one column of items (column 1) in rows 166 thousandths of an inch high, and the drop marks r1 to r3:
//              a bar across the list and an arrow at either end, hidden until a drag shows them.
//   sort_expr  the same with column 2, the order letter, shown as a check box: "a" ticked, "d" cleared; new
//              rows start as "a".
std::optional<std::u16string_view> rpBuiltInListDefinition(std::u16string_view name);

}  // namespace rp
