#pragma once
// The find expressions with which a drop-down child's rows are searched for what the user types.

#include <string>
#include <string_view>

#include "engine/data/column_type.h"

namespace rp {

// Type-ahead in the drop-down list: rows whose display column begins with the typed text, case ignored, every
// typed character matching only itself. A non-string column is compared through its text.
std::u16string rpDropDownTypeAheadExpression(std::u16string_view column, bool stringColumn, std::u16string_view typed);

// Typing into a drop-down child's text window: rows whose display column begins with the typed text, case
// ignored. The typed text is a pattern ("." matches any character), but it stays inside its literal: no typed
// character can end the literal or add to the expression.
std::u16string rpDropDownPrefixExpression(std::u16string_view column, bool stringColumn, std::u16string_view typed);

// A row whose `column` (of `type`) holds `value`, a value text already in the neutral form of the type: the value
// between double quotes for texts, with "~" before every double quote, "~" and single quote; a number as it stands;
// a date or time through the conversion function of its type. An empty value asks for a null item.
std::u16string rpDropDownValueExpression(std::u16string_view column, ColumnType type, std::u16string_view value);

}  // namespace rp
