#pragma once
// What the XML export, XHTML export and XML import objects share: the template groups of their clauses
// ("template=(name=\"...\" xml=\"...\")"), the describe of "template[n].attribute" paths, and the current-template
// ("useTemplate") entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/compile_context.h"
#include "engine/core/keyword_table.h"
#include "engine/core/modify_context.h"
#include "engine/core/settings_table.h"
#include "engine/core/syntax_output.h"
#include "engine/core/syntax_reader.h"
#include "engine/core/template_lists.h"
#include "engine/expr/attr_expr.h"
#include "runtime/syntax/tokenizer.h"

namespace rp {

// One text of a template, in writing order.
template <class Template>
struct TemplateTextRow {
  std::u16string_view keyword;
  RPStringRef Template::*text;
  bool blankAfter = true;  // the template's main text is written without the blank behind it
};

// The keyword table of the template texts; each code is the row's index.
template <class Template, std::size_t N>
consteval std::array<RPKeywordEntry, N> rpTemplateKeywords(const std::array<TemplateTextRow<Template>, N>& rows) {
  RPKeywordEntry entries[N];
  for (std::size_t i = 0; i < N; ++i) {
    entries[i] = {rows[i].keyword, static_cast<std::int16_t>(i), true};
  }
  return rpKeywordTable(entries);
}

// Each template as " template=(" and its texts that are not absent, then ")".
template <class Template>
void rpWriteTemplates(RPSyntaxOutput& output, const std::vector<Template>& templates,
                      std::span<const TemplateTextRow<Template>> rows) {
  for (const Template& entry : templates) {
    output.AppendAscii(" template=(");
    for (const auto& row : rows) {
      if (const RPStringRef& text = entry.*(row.text)) {
        output.Append(row.keyword);
        output.Append(u'=');
        output.AppendQuoted(*text);
        if (row.blankAfter) {
          output.Append(u' ');
        }
      }
    }
    output.Append(u')');
  }
}

// One template group behind "template=": "(", then name="text" pairs of the template table (a later pair
// replaces an earlier one), then ")". Nothing when the group is not complete.
template <class Template>
std::optional<Template> rpParseTemplateGroup(RPCompileContext& context, std::span<const TemplateTextRow<Template>> rows,
                                             std::span<const RPKeywordEntry> keywords) {
  if (!context.tokenizer->Accept(runtime::TokenKind::OpenParen)) {
    return std::nullopt;
  }
  Template entry;
  while (auto word = rpSyntaxReadWord(context)) {
    const std::int16_t code = rpKeywordLookup(*word, keywords);
    if (code < 0 || !rpSyntaxExpectEquals(context)) {
      return std::nullopt;
    }
    auto text = rpSyntaxReadString(context);
    if (!text) {
      return std::nullopt;
    }
    entry.*(rows[static_cast<std::size_t>(code)].text) = std::move(*text);
  }
  if (!context.tokenizer->Accept(runtime::TokenKind::CloseParen)) {
    return std::nullopt;
  }
  return entry;
}

// Answers the rest of a "template" path from the describe's token stream: "[" n "]" "." attribute. Done when it
// answered, or found no "[" (the token is handed back and nothing answered); Refused for a malformed path or a
// template number beyond the last.
template <class Template>
RPAnswer rpDescribeTemplate(RPSyntaxOutput& output, const std::vector<Template>& templates,
                            std::span<const TemplateTextRow<Template>> rows, std::span<const RPKeywordEntry> keywords) {
  using runtime::TokenKind;
  if (output.tokenizer == nullptr) {
    return RPAnswer::Refused;
  }
  runtime::Tokenizer& lexer = *output.tokenizer;
  auto open = lexer.Next(TokenKind::Punctuation);
  if (!open) {
    return RPAnswer::Refused;
  }
  if (open->text != u"[") {
    lexer.Unget(*open);
    return RPAnswer::Done;
  }
  auto number = lexer.Next(TokenKind::WholeNumber);
  if (!number) {
    return RPAnswer::Refused;
  }
  auto close = lexer.Next(TokenKind::Punctuation);
  if (!close || close->text != u"]") {
    return RPAnswer::Refused;
  }
  const std::int32_t n = rpSyntaxWholeNumber(std::u16string_view(number->text).substr(0, 10));
  const std::size_t index = n <= 1 ? 0 : static_cast<std::size_t>(n) - 1;
  if (index >= templates.size() || !lexer.Accept(TokenKind::Dot)) {
    return RPAnswer::Refused;
  }
  auto word = lexer.Next(TokenKind::Word);
  const std::int16_t code = word ? rpKeywordLookup(word->text, keywords) : std::int16_t{-1};
  if (code < 0) {
    return RPAnswer::Refused;
  }
  const RPStringRef& text = templates[index].*(rows[static_cast<std::size_t>(code)].text);
  rpSyntaxWriteText(output, text ? std::u16string_view(*text) : std::u16string_view());
  return RPAnswer::Done;
}

// Describe of an export list's templates: with `count` ("templatecount") how many there are, else the rest of a
// template path as rpDescribeTemplate reads it, "?" when the list has none. Done when it answered.
template <class Template>
RPAnswer rpDescribeTemplates(RPSyntaxOutput& output, const std::vector<Template>& templates, bool count,
                             std::span<const TemplateTextRow<Template>> rows,
                             std::span<const RPKeywordEntry> keywords) {
  if (count) {
    rpSyntaxWriteLong(output, static_cast<std::int32_t>(templates.size()));
    return RPAnswer::Done;
  }
  if (templates.empty()) {
    rpSyntaxWriteText(output, u"?");
    return RPAnswer::Refused;
  }
  return rpDescribeTemplate(output, templates, rows, keywords);
}

// Modify of "useTemplate" (the "=" taken): a string value that the list accepts becomes its current template.
// A value that cannot be read, or a plain name that no template of the list bears, is refused (false) and the
// old value stays.
inline bool rpModifyUseTemplate(RPModifyContext& context, RPDataTemplateList& list) {
  AttrRef value = rpModifyReadAttribute(context, attr_kind::kString);
  if (!value || !list.IsValidTemplateReference(value.get())) {
    return false;
  }
  rpAttrExprFree(list.useTemplate.value);
  list.useTemplate.Set(std::move(value));
  return true;
}

// Modify of a value whose text leads with a number (the "=" taken): a whole-number value replaces the old one and
// sets the number and text again. False, with the old value kept, when no readable value follows.
inline bool rpModifyNumberedEntry(RPModifyContext& context, RPNumberedEntry& entry) {
  AttrRef value = rpModifyReadAttribute(context, attr_kind::kWholeNumber);
  if (!value) {
    return false;
  }
  rpAttrExprFree(entry.value);
  entry.Set(std::move(value));
  return true;
}

}  // namespace rp
