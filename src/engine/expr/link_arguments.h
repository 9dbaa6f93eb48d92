#pragma once
// The HTML link arguments of an object: "name=\"expression\"|name=\"expression\"...", each value an expression of
// any kind.

#include <functional>
#include <string>
#include <string_view>

#include "engine/expr/attr_expr.h"
#include "engine/gobs/object_record.h"

namespace rp {

// Parses `arguments` into the link's pairs as a compile does: values that do not compile become placeholders, equal
// values are shared. A malformed text (no name, no "=", no quoted value, a "|" with nothing after it, anything else
// behind a value) sets `error`; nothing is parsed when `error` is set already.
void rpSyntaxParseNameValueList(RPAttrReader& reader, bool& error, std::u16string_view arguments, RPHtmlLink& link);

// The modify twin: the link's pairs are replaced; a value that does not compile sets `error` and is kept as null.
void rpSyntaxModifyNameValueList(RPAttrReader& reader, bool& error, std::u16string_view arguments, RPHtmlLink& link);

// The same parse for a clause read before expressions can be compiled: each value's text goes to `keep`, whose
// answer (a placeholder the finishing pass compiles) the pair holds.
void rpSyntaxKeepNameValueList(bool& error, std::u16string_view arguments, RPHtmlLink& link,
                               const std::function<AttrRef(std::u16string text)>& keep);

}  // namespace rp
