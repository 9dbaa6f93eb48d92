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

// What a database does with the letters of a name that is not quoted.
enum class IdentifierCase {
  Insensitive,  // compared without regard to case: a name stands as it is
  Lower,        // folded to lower case: a name with a capital letter must be quoted
  Upper,        // folded to upper case: a name with a small letter must be quoted
};

// How a table column keeps a decimal number that a statement writes to it.
enum class DecimalStorage {
  Exact,           // as the decimal it is, or as its text
  BinaryFloat,     // as a binary floating value: 15 significant digits are kept, and a value may read back with
                   // digits beyond the places it was written with (3.9600000000000004)
  IntegerOrFloat,  // a whole number of 64 bits as an integer, any other number as a binary floating value
};

struct SqlDialect {
  StringEscaping strings = StringEscaping::DoubledQuote;
  BinaryForm binary = BinaryForm::HexLiteral;
  char16_t identifierQuote = u'"';
  // The expression that writes a NUL character inside a text, joined with "||"; empty when texts cannot hold one.
  std::u16string_view nulCharacter = u"char(0)";
  std::u16string_view infinity = u"9e999";  // the literal of +infinity, empty when there is none
  IdentifierCase unquotedCase = IdentifierCase::Insensitive;
  // The type that a 4-byte real value is cast to, so that it compares with a 4-byte column as that column holds
  // it; empty where a real column holds 8 bytes and takes the number as it stands.
  std::u16string_view realType = u"";
  // The type that an 8-byte double is cast to where a bound double would otherwise compare with a decimal column
  // as a decimal of all its binary digits (0.1000000000000000055...); empty where it compares as a double.
  std::u16string_view doubleType = u"";
  // Rounding a binary floating column to a number of places: "{}" stands for the column, "{places}" for the
  // places. Where ROUND takes no binary floating argument, the column is cast to a decimal first.
  std::u16string_view roundForm = u"ROUND({}, {places})";
  // Where a database keeps dates and times as texts of several forms ('2024-01-31 08:05:09.5',
  // '2024-01-31T08:05:09.500'), the expression that reads one as its moment, "{}" standing for the column or the
  // value; a where clause compares both sides through it. Empty where a date and time compares as a value.
  std::u16string_view momentForm = u"";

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
  // The form a name takes in a statement: empty when it stands as it is (letters, digits and "_", not starting
  // with a digit, not a reserved word of SQL, and in the case that the database folds unquoted names to), or when
  // it is quoted already (between identifier quotes, any quote inside doubled); otherwise the name quoted with the
  // identifier quote. A name is so quoted once, whether or not its writer quoted it.
  std::u16string IdentifierForm(std::u16string_view name) const;
  // A name of dotted parts (owner.table) as the statement needs it: each part in its identifier form. A dot
  // between identifier quotes belongs to its part.
  std::u16string QualifiedNameForm(std::u16string_view name) const;
  // The part of a dotted name after its last dot outside identifier quotes; the whole name when it has none.
  std::u16string_view LastNamePart(std::u16string_view name) const;
  // The name that a part stands for: a quoted part without its quotes (doubled quotes single), else the part.
  std::u16string UnquotedName(std::u16string_view part) const;
  // Expression of a column compared at a number of places (roundForm).
  std::u16string RoundedColumn(std::u16string_view column, int places) const;
  // An expression (a column, a literal or a placeholder) read as its moment (momentForm); as it stands without one.
  std::u16string MomentOf(std::u16string_view expression) const;
};

}  // namespace rp::runtime
