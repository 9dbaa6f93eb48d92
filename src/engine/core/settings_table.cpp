/*
 * Moves setting values between syntax text and their stored form, for expression values and for
 * enumerations. The modify routines read and check the input first and store last, so a refused
 * modify leaves the stored value as it was.
 */
#include "engine/core/settings_table.h"

#include "engine/core/object.h"
#include "engine/expr/attr_expr.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

bool rpModifySettingValue(RPModifyContext& context, AttrRef& slot, std::int16_t kind) {
  AttrRef value = rpModifyReadAttribute(context, kind);
  if (!value) {
    return false;
  }
  // The old value is freed only now that a new one has been read; freeing it earlier would lose it
  // on a failed read.
  rpAttrExprFree(slot);
  slot = std::move(value);
  return true;
}

AttrRef rpReadSettingValue(RPCompileContext& context, std::int16_t kind) {
  AttrRef value = rpSyntaxReadAttrExpr(context, kind);
  if (!value) {
    return nullptr;
  }
  // The value to keep is the one that registration returns, which may be a shared equal value and
  // not the one just read.
  return rpSyntaxRegisterReferences(context, std::move(value));
}

void rpWriteSettingText(RPSyntaxOutput& output, std::u16string_view name, std::u16string_view text) {
  output.Append(name);
  output.Append(u'=');
  output.AppendQuoted(text);
  output.Append(u' ');
}

void rpDescribeEnumeration(RPSyntaxOutput& output, RPEnumNames names, std::int32_t code) {
  const bool known = code >= 0 && static_cast<std::size_t>(code) < names.size();
  rpSyntaxWriteText(output, known ? names[static_cast<std::size_t>(code)] : std::u16string_view(u"?"));
}

bool rpModifyEnumeration(RPModifyContext& context, RPEnumNames names, std::int32_t& code) {
  runtime::Tokenizer& lexer = *context.tokenizer;
  if (auto word = lexer.Next(TokenKind::Word)) {
    // The written name ends in "!", which the tokenizer delivers apart from the word. For
    // "Distill!" the word is "Distill" and this call takes the mark; the table name loses its "!"
    // below so that the two compare equal.
    if (!lexer.Next(TokenKind::Punctuation)) {
      return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::u16string_view name = names[i];
      if (!name.empty() && name.back() == u'!') {
        name.remove_suffix(1);
      }
      if (runtime::shCompareKeyword(name, word->text) == 0) {
        code = static_cast<std::int32_t>(i);
        return true;
      }
    }
    return false;
  }
  std::int32_t number = 0;
  // The number goes into a local first, so code changes only once it is in range: with three
  // names, 0 to 2 are accepted and 3 is refused.
  if (!RPObject::ReadCoordinate(context, number) || number < 0 || static_cast<std::size_t>(number) >= names.size()) {
    return false;
  }
  code = number;
  return true;
}

std::optional<SettingWord> rpReadSettingWord(RPCompileContext& context, std::span<const RPKeywordEntry> keywords) {
  auto word = rpSyntaxReadWord(context);
  if (!word) {
    return std::nullopt;
  }
  SettingWord read;
  // The lookup must come before the move on the next line, which empties the word.
  read.code = rpKeywordLookup(*word, keywords);
  read.text = std::move(*word);
  return read;
}

}  // namespace rp
