#include <algorithm>
#include <string>

#include "engine/core/band_background_reader.h"
#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/kept_text.h"
#include "engine/core/syntax_reader.h"
#include "engine/expr/expr_context.h"
#include "runtime/text/text_basics.h"

namespace rp {

using runtime::TokenKind;

namespace {

std::u16string Trimmed(std::u16string_view text) {
  const auto first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string_view::npos) {
    return {};
  }
  return std::u16string(text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1));
}

}  // namespace

// "(" items ")", each a column number from 1 to the last column or a quoted expression; items are separated by
// "," or by nothing. Nothing on an error.
std::optional<std::vector<RPGroupBy>> rpParseGroupByList(RPCompileContext& context) {
  runtime::Tokenizer& lexer = *context.tokenizer;
  if (!lexer.Accept(TokenKind::OpenParen)) {
    return std::nullopt;
  }
  const int columns = context.instance->table->ColumnCount();
  std::vector<RPGroupBy> by;
  for (;;) {
    RPGroupBy item;
    std::int32_t number = 0;
    // Where the item is written: past the blanks that lead to it.
    const auto line = static_cast<std::int32_t>(lexer.Line());
    const std::u16string_view rest = lexer.Rest();
    const auto column = static_cast<std::int32_t>(lexer.Column()) +
                        static_cast<std::int32_t>(std::min(rest.find_first_not_of(u" \t"), rest.size()));
    if (rpSyntaxReadLong(context, number)) {
      if (number < 1 || number >= columns) {
        rpSyntaxReportErrorAt(context, line, column,
                              u"The table has no column " + runtime::shNumberText(number) +
                                  u": a group is by column numbers 1 to " + runtime::shNumberText(columns - 1) +
                                  u" and quoted expressions.");
        return std::nullopt;
      }
      item.column = static_cast<std::int16_t>(number);
    } else {
      const std::optional<runtime::Token> word = lexer.Next(TokenKind::Word);
      if (word) lexer.Unget(*word);
      item.expression = rpSyntaxReadAttrExpr(context, attr_kind::kAny);
      if (!item.expression) {
        if (word) {
          rpSyntaxReportErrorAt(
              context, line, column,
              u"A group is by column numbers and quoted expressions, not the word " + word->text + u".");
        }
        return std::nullopt;
      }
      item.expression = rpSyntaxRegisterReferences(context, std::move(item.expression));
    }
    by.push_back(std::move(item));
    if (rpSyntaxExpectComma(context)) {
      continue;
    }
    if (lexer.Accept(TokenKind::CloseParen)) {
      return by;
    }
  }
}

int rpParseGroupClause(RPCompileContext& context) {
  RPInstance& instance = *context.instance;
  if (!instance.table) {
    return 1;
  }
  auto record = std::make_unique<RPGroupRecord>();
  record->header = std::make_unique<RPBandRecord>();
  record->trailer = std::make_unique<RPBandRecord>();
  std::optional<std::vector<RPGroupBy>> by;
  std::int32_t level = 0;
  std::optional<std::u16string> sort;
  for (;;) {
    const int header = rpParseBandBackground(context, record->header->background, u"HEADER.");
    if (header == 0) {
      return 1;
    }
    if (header > 0) {
      continue;
    }
    const int trailer = rpParseBandBackground(context, record->trailer->background, u"TRAILER.");
    if (trailer == 0) {
      return 1;
    }
    if (trailer > 0) {
      continue;
    }
    auto word = rpSyntaxReadWord(context);
    if (!word) {
      break;
    }
    const std::int16_t code = rpKeywordLookup(*word, kGroupKeywords);
    if (code < 0 || !rpSyntaxExpectEquals(context)) {
      return 1;
    }
    bool error = false;
    switch (static_cast<GroupWord>(code)) {
      case GroupWord::By:
        by = rpParseGroupByList(context);
        error = !by;
        break;
      case GroupWord::HeaderHeight:
        error = !rpSyntaxReadLong(context, record->header->height);
        break;
      case GroupWord::TrailerHeight:
        error = !rpSyntaxReadLong(context, record->trailer->height);
        break;
      case GroupWord::HeaderHeightAutosize:
        record->header->heightAutosize = rpSyntaxReadBool(context, error);
        break;
      case GroupWord::TrailerHeightAutosize:
        record->trailer->heightAutosize = rpSyntaxReadBool(context, error);
        break;
      case GroupWord::NewPage:
        record->newPage = rpSyntaxReadBool(context, error);
        break;
      case GroupWord::ResetPageCount:
        record->resetPageCount = rpSyntaxReadBool(context, error);
        break;
      case GroupWord::HeaderSuppress:
        record->headerSuppress = rpSyntaxReadBool(context, error);
        break;
      case GroupWord::HeaderPointer:
        record->header->pointer =
            rpSyntaxRegisterReferences(context, rpSyntaxReadAttrExpr(context, attr_kind::kPointer));
        error = !record->header->pointer;
        break;
      case GroupWord::TrailerPointer:
        record->trailer->pointer =
            rpSyntaxRegisterReferences(context, rpSyntaxReadAttrExpr(context, attr_kind::kPointer));
        error = !record->trailer->pointer;
        break;
      case GroupWord::Level:
        error = !rpSyntaxReadLong(context, level);
        break;
      case GroupWord::Sort:
        sort = rpSyntaxReadString(context);
        error = !sort;
        break;
    }
    if (error) {
      return 1;
    }
  }
  if (!by || level == 0 || level < -0x8000 || level > 0x7FFF) {
    return 1;
  }
  record->by = std::move(*by);
  record->level = static_cast<std::int16_t>(level);
  if (sort) {
    // The finishing pass parses the text into the sort keys; until then it is one placeholder key.
    record->sortKeys.push_back({rpSyntaxKeepSortText(context, Trimmed(*sort))});
    record->hasSort = true;
  }
  rpInsertGroupByLevel(instance.groups, std::move(record));
  if (instance.exprContext) {
    ++instance.exprContext->groupCount;
  }
  return 0;
}

}  // namespace rp
