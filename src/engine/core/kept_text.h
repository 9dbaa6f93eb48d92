#pragma once
// Attribute texts kept during a compile. An attribute met before the table is complete is kept as a placeholder
// holder of its kind that carries the source text; the finishing pass compiles it, and a text that never compiles
// stays a placeholder (the compile still succeeds). Writers and describe read the source text either way.

#include <cstdint>
#include <string>

#include "engine/core/compile_context.h"
#include "engine/expr/expr_node.h"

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

// A placeholder holder of `kind` for `text`, entered in the compile's literal list.
AttrRef rpSyntaxKeepText(RPCompileContext& context, std::u16string text, std::int16_t kind);
// The next quoted string kept as an attribute text of `kind`; null when no quoted string follows.
AttrRef rpSyntaxReadAttrExpr(RPCompileContext& context, std::int16_t kind);
// Compiles a kept text in `slot` for `kind`; a text that does not compile stays the placeholder.
void rpSyntaxCompileKeptText(RPCompileContext& context, AttrRef& slot, std::int16_t kind);

}  // namespace rp
