#pragma once
// Attribute values of the object syntax during a compile. A quoted text is compiled as soon as the instance has an
// expression compile context; a text met before the table clause, or one that does not compile yet (it may name a
// computed field defined further on), is kept as a placeholder holder of its kind that carries the source text and
// stands in the compile's literal list. The finishing pass compiles the kept texts and retries the placeholders;
// a text that never compiles stays a placeholder and the compile still succeeds. Writers and describe read the
// source text either way.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/compile_context.h"
#include "engine/expr/expr_node.h"
#include "engine/gobs/object_record.h"

namespace rp {

// Holder kinds (opcodes of the value holders) that attribute texts are compiled for.
namespace attr_kind {
inline constexpr std::int16_t kBoolean = 34;
inline constexpr std::int16_t kNumber = 35;
inline constexpr std::int16_t kWholeNumber = 36;
inline constexpr std::int16_t kString = 37;
inline constexpr std::int16_t kPointer = 43;
inline constexpr std::int16_t kAny = 175;
}  // namespace attr_kind

// A placeholder holder of `kind` for `text`, entered in the compile's literal list; compiled typed unless the kind
// is 175, 35 or 34.
AttrRef rpSyntaxKeepText(RPCompileContext& context, std::u16string text, std::int16_t kind);
// The same for a text that is an expression whatever its kind (a validation message, for one): compiled untyped.
AttrRef rpSyntaxKeepExpression(RPCompileContext& context, std::u16string text, std::int16_t kind);
// A placeholder of kind 37 for a sort text, outside the literal list: the finishing pass parses it into sort keys.
AttrRef rpSyntaxKeepSortText(RPCompileContext& context, std::u16string text);

// The next quoted string compiled as an attribute value of `kind` (typed unless the kind is 175 or 35); a
// placeholder when the text does not compile or the instance has no expression compile context yet. Null when no
// quoted string follows. The value is not yet shared: the caller sets what it adds (a unit kind) and then passes it
// through rpSyntaxRegisterReferences.
AttrRef rpSyntaxReadAttrExpr(RPCompileContext& context, std::int16_t kind);
// Parses a link's argument text into `link`'s pairs: compiled now when the instance has an expression compile
// context, else kept as texts that the finishing pass compiles. A malformed text sets `error`.
void rpSyntaxReadNameValueList(RPCompileContext& context, bool& error, std::u16string_view arguments, RPHtmlLink& link);
// The value to keep for an attribute: the given one, now registered, or an equal value already registered in this
// compile (then marked shared).
AttrRef rpSyntaxRegisterReferences(RPCompileContext& context, AttrRef holder);

// Compiles a kept text in `slot` for `kind` in the form the literal list records for it (typed when the slot is not
// in the list): on success the compiled value takes the placeholder's place, leaves the list and is registered; a
// text that does not compile stays the placeholder and in the list.
void rpSyntaxCompileKeptText(RPCompileContext& context, AttrRef& slot, std::int16_t kind);

// Retries every placeholder of the literal list, pass after pass while a pass resolves one, so that texts that
// depend on each other resolve in any order. A compiled value is copied over its placeholder, so every attribute
// that holds the placeholder now holds the value. Answers the number resolved.
std::size_t rpSyntaxRetryLiterals(RPCompileContext& context);

}  // namespace rp
