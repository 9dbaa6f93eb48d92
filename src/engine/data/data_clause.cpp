// The "data(" clause: the definition's own rows, read value by value over the data columns, row by row.

#include <charconv>
#include <string>

#include "engine/core/clause_parsers.h"
#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/data/stored_rows.h"
#include "engine/data/table_record.h"
#include "runtime/syntax/tokenizer.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::Token;
using runtime::TokenKind;

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t c : text) {
    narrow.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
  }
  return narrow;
}

// A number token's text ("-" already joined) as an item of the column's type. Texts are read as the C library reads
// them: a whole-number type takes the leading digits; a value outside the type's range is refused.
bool NumberItem(const RPColumnDef& column, std::u16string_view text, RPItemValue& item) {
  const std::string narrow = Narrow(text);
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  switch (column.type) {
    case ColumnType::Number:
    case ColumnType::Real: {
      double value = 0;
      const auto [end, error] = std::from_chars(first, last, value);
      if (error != std::errc() || end != last) return false;
      if (column.type == ColumnType::Number) {
        item = value;
      } else {
        item = static_cast<float>(value);
      }
      return true;
    }
    case ColumnType::Long:
    case ColumnType::ULong: {
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(first, last, value);
      if (error != std::errc() || end == first) return false;
      if (column.type == ColumnType::Long) {
        if (value < INT32_MIN || value > INT32_MAX) return false;
        item = static_cast<std::int32_t>(value);
      } else {
        if (value < 0 || value > UINT32_MAX) return false;
        item = static_cast<std::uint32_t>(value);
      }
      return true;
    }
    case ColumnType::Decimal: {
      runtime::Decimal value;
      const int places = std::min<int>(column.decimals, runtime::kDecimalMaxScale);
      if (runtime::shDecFromTextWithScale(value, text, places) != 0) return false;
      item = value;
      return true;
    }
    default:
      return false;
  }
}

bool DateItem(const RPColumnDef& column, const Token& token, RPItemValue& item) {
  runtime::DateTime value;
  switch (token.kind) {
    case TokenKind::Date:
      if (column.type != ColumnType::Date && column.type != ColumnType::DateTime) return false;
      if (runtime::shParseDateTime(value, token.text, runtime::DateTimeKind::Date) != 0 &&
          runtime::shParseDateTimeAlt(value, token.text, runtime::DateTimeKind::Date) != 0) {
        return false;
      }
      break;
    case TokenKind::Time:
      if (column.type != ColumnType::Time && column.type != ColumnType::DateTime) return false;
      if (runtime::shParseDateTime(value, token.text, runtime::DateTimeKind::Time) != 0) return false;
      break;
    default:
      if (column.type != ColumnType::Date && column.type != ColumnType::DateTime) return false;
      if (runtime::shParseDateTime(value, token.text, runtime::DateTimeKind::DateTime) != 0) return false;
      break;
  }
  item = value;
  return true;
}

enum class Read { Value, End, Error };

// One value for `column`: the item, the end of the rows, or an error.
Read ReadValue(runtime::Tokenizer& lexer, const RPColumnDef& column, RPItemValue& item) {
  if (auto text = lexer.Next(TokenKind::QuotedString)) {
    // Timestamps are written as quoted texts, so they are read as such too.
    if (!IsTextType(column.type)) return Read::Error;
    item = TextRef(text->text);
    return Read::Value;
  }
  for (TokenKind kind : {TokenKind::WholeNumber, TokenKind::Number, TokenKind::DecimalNumber}) {
    if (auto number = lexer.Next(kind)) {
      return NumberItem(column, number->text, item) ? Read::Value : Read::Error;
    }
  }
  for (TokenKind kind : {TokenKind::Date, TokenKind::Time, TokenKind::DateTime}) {
    if (auto literal = lexer.Next(kind)) {
      return DateItem(column, *literal, item) ? Read::Value : Read::Error;
    }
  }
  if (auto word = lexer.Next(TokenKind::Word)) {
    if (!runtime::shEqualsExprName(word->text, u"null")) return Read::Error;
    item = std::monostate{};
    return Read::Value;
  }
  if (auto symbol = lexer.Next(TokenKind::Punctuation)) {
    if (symbol->text != u"-") {
      lexer.Unget(*symbol);
      return Read::End;
    }
    for (TokenKind kind : {TokenKind::WholeNumber, TokenKind::Number, TokenKind::DecimalNumber}) {
      if (auto number = lexer.Next(kind)) {
        return NumberItem(column, u"-" + number->text, item) ? Read::Value : Read::Error;
      }
    }
    return Read::Error;
  }
  return Read::End;
}

}  // namespace

int rpParseDataClause(RPCompileContext& context) {
  RPTableRecord* table = context.instance != nullptr ? context.instance->table.get() : nullptr;
  if (table == nullptr) {
    return 1;
  }
  // The rows are kept in the table record's stored rows; rpLoadStoredRows puts them into the Primary buffer.
  std::vector<RPStoredRow> rows;
  const int count = table->ColumnCount();
  int first = 0;
  for (int i = 1; i < count && first == 0; ++i) {
    if (rpIsDataColumn(table->columns[static_cast<std::size_t>(i)])) first = i;
  }
  if (first == 0) {
    table->storedRows.clear();
    return 0;
  }
  runtime::Tokenizer& lexer = *context.tokenizer;
  int result = 0;
  int column = count;  // past the last column: the first value opens a row
  for (;;) {
    while (column < count && !rpIsDataColumn(table->columns[static_cast<std::size_t>(column)])) {
      ++column;
    }
    if (column >= count) {
      column = first;
      rows.emplace_back(static_cast<std::size_t>(count));
    }
    RPItemValue item;
    const Read read = ReadValue(lexer, table->columns[static_cast<std::size_t>(column)], item);
    if (read != Read::Value) {
      result = read == Read::Error ? 1 : 0;
      break;
    }
    rows.back()[static_cast<std::size_t>(column)] = std::move(item);
    ++column;
    if (auto comma = lexer.Next(TokenKind::Punctuation); comma && comma->text != u",") {
      lexer.Unget(*comma);
    }
  }
  // A row opened for a value that never came holds nothing.
  if (column == first && !rows.empty()) {
    rows.pop_back();
  }
  table->storedRows = std::move(rows);
  return result;
}

}  // namespace rp
