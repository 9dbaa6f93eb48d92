#include "engine/gobs/attribute_table.h"

#include <string>

#include "engine/core/compile_context.h"
#include "engine/core/dependencies.h"
#include "engine/core/kept_text.h"
#include "engine/core/modify_context.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

void rpWriteAttributeAnswer(RPSyntaxOutput& output, const RPAttrValue* value, std::u16string_view fallback) {
  rpSyntaxWriteExpression(output, value, fallback);
}

void rpWriteAttributeQuoted(RPSyntaxOutput& output, const AttrRef& value, std::u16string_view prefix,
                            std::u16string_view keyword) {
  if (!value) {
    return;
  }
  std::u16string name;
  name.reserve(prefix.size() + keyword.size());
  for (char16_t c : prefix) {
    name.push_back(runtime::shFoldKeywordChar(c));
  }
  for (char16_t c : keyword) {
    name.push_back(runtime::shFoldKeywordChar(c));
  }
  rpSyntaxWriteQuoted(output, value, name);
}

int rpReadAttributeValue(RPCompileContext& context, AttrRef& slot, std::int16_t valueKind, UnitKind unit) {
  if (!rpSyntaxExpectEquals(context)) {
    return 0;
  }
  AttrRef value = rpSyntaxReadAttrExpr(context, valueKind);
  if (!value) {
    return 0;
  }
  value->unitKind = unit;
  slot = rpSyntaxRegisterReferences(context, std::move(value));
  return 1;
}

int rpTakeAttributeWord(RPCompileContext& context, int (*find)(const void* rows, std::u16string_view word),
                        const void* rows) {
  auto word = context.tokenizer->Next(TokenKind::Word);
  if (!word) {
    return -1;
  }
  const int row = find(rows, word->text);
  if (row < 0) {
    context.tokenizer->Unget(*word);
  }
  return row;
}

void rpAttributeValueChanged(RPModifyContext& context, RPObjectRecord& object) {
  if (context.instance == nullptr) return;
  rpUnregisterObjectDependencies(*context.instance, object);
  rpRegisterObjectDependencies(*context.instance, object);
  rpRedrawObject(*context.instance, &object, -1, true);
}

}  // namespace rp
