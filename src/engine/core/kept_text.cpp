#include "engine/core/kept_text.h"

#include <utility>

#include "engine/core/syntax_reader.h"

namespace rp {

AttrRef rpSyntaxKeepText(RPCompileContext& context, std::u16string text, std::int16_t kind) {
  auto holder = std::make_shared<RPAttrValue>(kind);
  holder->flags.Set(ExprNodeFlag::LiteralPlaceholder);
  holder->constantText = TextRef(text);
  holder->source = std::move(text);
  context.literals.push_back({holder, kind});
  return holder;
}

AttrRef rpSyntaxReadAttrExpr(RPCompileContext& context, std::int16_t kind) {
  auto text = rpSyntaxReadString(context);
  if (!text) {
    return nullptr;
  }
  return rpSyntaxKeepText(context, std::move(*text), kind);
}

void rpSyntaxCompileKeptText(RPCompileContext& /*context*/, AttrRef& slot, std::int16_t /*kind*/) {
  if (!slot || !slot->flags.Has(ExprNodeFlag::LiteralPlaceholder)) {
    return;
  }
  // TODO: compile the source text for the kind once the expression compiler exists; until then the text stays
  // a placeholder, which is what a text that does not compile becomes.
}

}  // namespace rp
