#pragma once
// The XSD simple types a service description may use for a parameter or a field: their .NET names, the variant
// kind their values arrive in, and the checks and conversions of their lexical forms.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ws/ws_value.h"

namespace rp::runtime::ws {

enum class XsdType {
  Unsupported,
  Boolean,
  Byte,  // xs:byte, signed
  UnsignedByte,
  Short,
  UnsignedShort,
  Int,
  UnsignedInt,
  Long,
  UnsignedLong,
  Integer,  // xs:integer, no width
  NonNegativeInteger,
  PositiveInteger,
  NonPositiveInteger,
  NegativeInteger,
  Float,
  Double,
  Decimal,
  String,
  Char,  // a string type restricted to one character
  DateTime,
  Date,
  Time,
  Duration,
};

// The built-in type of that local name in the XSD namespace; Unsupported for others (xs:base64Binary ...).
XsdType XsdTypeFromLocalName(std::string_view name);
// The local name, for error texts ("int").
std::u16string XsdTypeName(XsdType type);
// "System.Int32" and the like; empty for Unsupported.
std::u16string_view DotNetTypeName(XsdType type);
WSVariantKind VariantKindOf(XsdType type);

// The text a value of that type is sent as, or nothing when the type cannot take it. Surrounding white space of
// non-string types is dropped, as the schema's white-space rule does.
std::optional<std::u16string> CheckLexical(XsdType type, std::u16string_view text);

// A date and time in ISO 8601 ("2006-03-04T05:06:07.123456", a blank for the "T", a zone or none) made into the
// lexical form of a dateTime, date or time parameter: a date alone for a dateTime gets midnight; a date-time at
// midnight gives a date its date part; a time takes the time part of a date-time.
std::optional<std::u16string> DateTimeForType(XsdType type, std::u16string_view text);

// The variant of a value read from a response; nothing when the text is not of that type. Dates and times arrive
// as the text of a dateTime: a date at midnight, a time on 1900-01-01.
std::optional<WSVariant> VariantFromLexical(XsdType type, std::u16string_view text);
// The same from UTF-8 bytes, as a response holds them.
std::optional<WSVariant> VariantFromUtf8(XsdType type, std::string_view text);

// The lexical form of a number for a type: integers written without fraction (an integer type refuses a number
// with a fraction), float and double in their shortest exact form, a duration from seconds.
std::optional<std::u16string> LexicalFromNumber(XsdType type, double value);
std::optional<std::u16string> LexicalFromInteger(XsdType type, std::int64_t value);
std::optional<std::u16string> LexicalFromUnsigned(XsdType type, std::uint64_t value);

}  // namespace rp::runtime::ws
