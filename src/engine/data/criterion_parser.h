#pragma once
// Reading one typed criterion of query mode into its tokens.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/query_criteria.h"

namespace rp {

struct RPCriterionContext {
  bool numeric = false;           // the column holds numbers: values must be number texts
  bool earlierCriterion = false;  // a criterion stands before this cell, so a leading "and" or "or" may join it
  // The SQL literal of one text item of an IN list; nothing when the text cannot be written (the criterion is then
  // invalid). Required.
  std::function<std::optional<std::u16string>(std::u16string_view)> quoteString;
  // Whether a ":name" value names a column of the parent report; unset when the instance is no nested child,
  // and then such a value is an ordinary text.
  std::function<bool(std::u16string_view)> parentHasColumn;
};

struct RPParsedCriterion {
  RPCriterionTokenList tokens;  // empty when the criterion is invalid
  bool valid = false;
};

// Reads `text` as: an optional logic word ("and", "or"), an operator ("<", "<=", "<>", "=", ">", ">=", "like",
// "not like", "in"; "=" is implied when none is typed) and a value: a number in a numeric column, otherwise a quoted
// string or the rest of the text; after "in" a parenthesised list whose text items are written as SQL literals.
RPParsedCriterion rpParseCriterion(std::u16string_view text, const RPCriterionContext& context);

}  // namespace rp
