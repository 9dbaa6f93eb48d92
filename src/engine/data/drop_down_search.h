#pragma once
// The find expressions with which a drop-down child's rows are searched for what the user types.

#include <string>
#include <string_view>

namespace rp {

// Type-ahead in the drop-down list: rows whose display column begins with the typed text, case ignored, every
// typed character matching only itself. A non-string column is compared through its text.
std::u16string rpDropDownTypeAheadExpression(std::u16string_view column, bool stringColumn, std::u16string_view typed);

// Typing into a drop-down child's text window: rows whose display column begins with the typed text, case
// ignored. The typed text is a pattern ("." matches any character), but it stays inside its literal: no typed
// character can end the literal or add to the expression.
std::u16string rpDropDownPrefixExpression(std::u16string_view column, bool stringColumn, std::u16string_view typed);

}  // namespace rp
