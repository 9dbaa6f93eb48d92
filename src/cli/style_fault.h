#pragma once
// Finds the item of a generation style text that the engine refuses, so that a refusal can name its word.

#include <string>

#include "recordpane/database.h"

namespace recordpane_cli {

// `the item "type=gird" of the style text is not valid`: the first item (a blank-separated word inside a clause's
// parentheses) without which the style text generates a definition over `sql`; empty when no one item is the
// cause.
std::string RefusedStyleItem(RPDbTransaction transaction, const std::u16string& sql, const std::u16string& style);

}  // namespace recordpane_cli
