#pragma once
// How one database writes literals and names. Every text that enters SQL as a literal goes through StringLiteral
// of the connection's dialect; nothing else quotes strings.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/db/db_value.h"

namespace rp::runtime {

enum class StringEscaping {
  DoubledQuote,   // 'it''s' (the standard; a backslash is an ordinary character)
  EscapeString,   // E'it''s \\ x': a backslash is escaped as well, so no server setting can change the value
  BackslashQuote  // 'it\'s \\ x': servers where a backslash always escapes
};

enum class BinaryForm {
  HexLiteral,  // X'00FF'
  HexDecode    // decode('00FF', 'hex')
};

struct SqlDialect {
  StringEscaping strings = StringEscaping::DoubledQuote;
  BinaryForm binary = BinaryForm::HexLiteral;
  char16_t identifierQuote = u'"';
  // The expression that writes a NUL character inside a text, joined with "||"; empty when texts cannot hold one.
  std::u16string_view nulCharacter = u"char(0)";
  std::u16string_view infinity = u"9e999";  // the literal of +infinity, empty when there is none

  // A literal of the whole text. Fails (nothing) when the text holds a character this dialect cannot write.
  std::optional<std::u16string> StringLiteral(std::u16string_view text) const;
  // Quoted ISO text: '2024-02-29', '13:05:00', '2024-02-29 13:05:00.000120' (microseconds only when nonzero).
  std::u16string DateTimeLiteral(const DateTime& value) const;
  std::u16string BinaryLiteral(const DbBytes& bytes) const;
  // The shortest text that reads back as the same double; nothing for NaN and for an infinity without a literal.
  std::optional<std::u16string> DoubleLiteral(double value) const;
  std::u16string DecimalLiteral(const Decimal& value) const;
  // Any value; a null is NULL.
  std::optional<std::u16string> Literal(const DbValue& value) const;
  // The form a name takes in a statement: empty when it is a plain name that stands as it is (letters, digits and
  // "_", not starting with a digit, and not a reserved word of SQL), otherwise the name quoted with the identifier
  // quote.
  std::u16string IdentifierForm(std::u16string_view name) const;
};

}  // namespace rp::runtime
