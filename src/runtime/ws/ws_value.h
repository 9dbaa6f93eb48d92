#pragma once
// The values that cross the web-service engine: parameter type codes, the variant that carries a result value,
// and the structure rows of a result.

#include <cstdint>
#include <string>
#include <vector>

namespace rp::runtime::ws {

// The engine type code of a parameter or array element. The numbers are fixed: definitions and callers keep them.
enum class WSTypeCode : int {
  Byte = 0,
  SByte = 1,
  Int16 = 2,
  UInt16 = 3,
  Int32 = 4,
  UInt32 = 5,
  Int64 = 6,
  UInt64 = 7,
  Single = 8,
  Double = 9,
  Char = 10,
  String = 11,
  Boolean = 12,
  Decimal = 13,
  DateTime = 15,
  Structure = 16,
};

// What a variant holds. The kind follows the XSD type of the value's element:
//   xs:boolean Boolean; xs:byte SByte; xs:unsignedByte Byte; xs:short Int16; xs:unsignedShort UInt16;
//   xs:int Int32; xs:unsignedInt UInt32; xs:float Single; xs:double Double;
//   xs:long Int64 and xs:unsignedLong UInt64, both as their decimal digits in `text`;
//   xs:decimal and the integer types without a fixed width (xs:integer ...) Decimal, as text;
//   xs:dateTime, xs:date and xs:time DateTime, as their XSD text;
//   xs:duration Duration, as its XSD text (DurationSeconds reads it);
//   xs:string and the types derived from it Text; a one-character string type Text of one character.
// Null stands for an element that is nil or absent; Empty for a value that was never there (an index with no
// parameter, a missing field).
enum class WSVariantKind : int {
  Empty,
  Null,
  Boolean,
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  Decimal,
  DateTime,
  Duration,
  Text,
};

struct WSVariant {
  WSVariantKind kind = WSVariantKind::Empty;
  bool boolean = false;      // Boolean
  std::int64_t integer = 0;  // SByte, Byte, Int16, UInt16, Int32, UInt32
  double number = 0;         // Single (held at single precision), Double
  std::u16string text;       // Int64, UInt64, Decimal, DateTime, Duration, Text

  bool IsNull() const { return kind == WSVariantKind::Empty || kind == WSVariantKind::Null; }

  static WSVariant Null() { return {WSVariantKind::Null}; }
  static WSVariant OfBoolean(bool value) {
    WSVariant v{WSVariantKind::Boolean};
    v.boolean = value;
    return v;
  }
  static WSVariant OfInteger(WSVariantKind kind, std::int64_t value) {
    WSVariant v{kind};
    v.integer = value;
    return v;
  }
  static WSVariant OfNumber(WSVariantKind kind, double value) {
    WSVariant v{kind};
    v.number = value;
    return v;
  }
  static WSVariant OfText(WSVariantKind kind, std::u16string value) {
    WSVariant v{kind};
    v.text = std::move(value);
    return v;
  }
  friend bool operator==(const WSVariant&, const WSVariant&) = default;
};

// One structure of a result: its fields in the order of the schema, a nil or absent field Null.
using WSStructure = std::vector<WSVariant>;

// Reads an XSD duration ("-P1DT2H3.5S") as seconds; false when the text is no duration. Years count 365 days
// and months 30, as a number of seconds cannot say more.
bool DurationSeconds(std::u16string_view text, double& seconds);
// Writes seconds as an XSD duration of days, hours, minutes and seconds ("P1DT2H3M4.5S", "PT0S").
std::u16string DurationText(double seconds);

}  // namespace rp::runtime::ws
