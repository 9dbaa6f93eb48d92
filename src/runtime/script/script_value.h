#pragma once
// The values that pass between the engine and the host's script: arguments and results of the script's global
// functions and of the script functions that the engine implements.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/value/date_time.h"
#include "runtime/value/decimal.h"

namespace rp::runtime {

// The host script's type codes. The numbers are fixed; a value may carry a code not named here.
enum class ScriptType : std::uint16_t {
  Integer = 1,  // a 16-bit whole number
  Long = 2,     // a 32-bit whole number
  Real = 3,     // a 4-byte float, held as a double
  Double = 4,   // every number of the expression language is handed over as a double
  Decimal = 5,
  String = 6,
  Boolean = 7,
  Any = 8,              // an array or structure element of no fixed kind
  UnsignedInteger = 9,  // a 16-bit unsigned whole number
  UnsignedLong = 10,    // a 32-bit unsigned whole number, held as a double so that it keeps values above 2^31
  Blob = 11,
  Date = 12,  // a date column; its values are handed over as DateTime
  Time = 13,
  DateTime = 14,
  Character = 18,  // one UTF-16 unit
  Object = 100,    // a script object: a control or a graph (a code of this library's own)
  // Enumerated types: 0x4000 | the enumeration's id. Their values are whole numbers.
  FillPattern = 0x401A,
  ColourType = 0x4021,  // 0 foreground, 1 background, 2 shade, any other the line colour
  ClickedObject = 0x4025,
  MarkerSymbol = 0x402B,
  LineStyle = 0x403E,
  SaveAsType = 0x4059,
  ErrorAction = 0x4016,  // what a run-time error's handler asks for (1 go on with null, 3 go on with a value)
  Automation = 0x4096,   // an automation object
  ObjectRef = 0x409F,    // an object reference of the engine: a script object of that class
};

struct ScriptValue;

// A one-dimensional array with bounds 1 .. size; elements are of kind any and may be arrays themselves.
struct ScriptArray {
  std::vector<ScriptValue> elements;
};
// A structure: its fields in order.
struct ScriptStructure {
  std::vector<ScriptValue> fields;
};

// The bits of the flags word that the host's script keeps beside each value.
inline constexpr std::uint16_t kScriptFlagNull = 0x0001;
inline constexpr std::uint16_t kScriptFlagHeld = 0x0D00;  // the script holds the value's data by pointer
inline constexpr std::uint16_t kScriptFlagArray = 0x2000;

// True for the type words of enumerated types: the class bits 0xC000 hold 0x4000.
constexpr bool IsEnumeratedType(std::uint16_t word) {
  return (word & 0xC000) == 0x4000;
}

// True for the codes that the expression language reads as a number: 1, 2, 3, 4, 9, 10 and 21 (the script's
// whole numbers and reals of every width).
bool IsNumberType(ScriptType type);

// A script object (a control, a graph) as the host identifies it.
struct ScriptObject {
  std::uintptr_t handle = 0;
  bool operator==(const ScriptObject&) const = default;
};

// One value. Whole numbers, booleans and characters are held as 32-bit data (a boolean may hold a value other than
// 0 and 1); a null value keeps its type and no data.
struct ScriptValue {
  using Data = std::variant<std::monostate, std::int32_t, double, Decimal, DateTime, std::u16string, ScriptObject,
                            std::shared_ptr<ScriptArray>, std::shared_ptr<ScriptStructure>>;

  ScriptType type = ScriptType::String;
  bool null = true;
  Data data;

  static ScriptValue Null(ScriptType type) { return {type, true, {}}; }
  static ScriptValue Whole(ScriptType type, std::int32_t value) { return {type, false, value}; }
  static ScriptValue Boolean(std::int32_t value) { return {ScriptType::Boolean, false, value}; }
  static ScriptValue Character(char16_t value) { return {ScriptType::Character, false, std::int32_t{value}}; }
  static ScriptValue Number(double value) { return {ScriptType::Double, false, value}; }
  static ScriptValue OfDecimal(const Decimal& value) { return {ScriptType::Decimal, false, value}; }
  static ScriptValue Text(std::u16string value) { return {ScriptType::String, false, std::move(value)}; }
  static ScriptValue OfDateTime(ScriptType type, const DateTime& value) { return {type, false, value}; }
  static ScriptValue Object(ScriptObject object) { return {ScriptType::Object, false, object}; }
  static ScriptValue Reference(ScriptObject object) { return {ScriptType::ObjectRef, false, object}; }
  static ScriptValue Array(std::vector<ScriptValue> elements) {
    return {ScriptType::Any, false, std::make_shared<ScriptArray>(ScriptArray{std::move(elements)})};
  }
  static ScriptValue Structure(std::vector<ScriptValue> fields) {
    return {ScriptType::Any, false, std::make_shared<ScriptStructure>(ScriptStructure{std::move(fields)})};
  }

  // The value with arrays and structures of its own, at every depth: a change to either leaves the other as it is.
  ScriptValue Copied() const;

  // The elements of an array value, the fields of a structure value; null for other values.
  const ScriptArray* ArrayValue() const;
  const ScriptStructure* StructureValue() const;

  // The text of a string value (vmValueOp973); nothing for a null value or one of another kind.
  const std::u16string* TextValue() const;
  // The record of a date, time or date-time value (vmValueOp973); nothing otherwise.
  const DateTime* DateTimeValue() const;
  // The object of an object value; nothing otherwise.
  std::optional<ScriptObject> ObjectValue() const;
  // The 32-bit data of a whole-number, boolean or character value; nothing otherwise.
  std::optional<std::int32_t> WholeValue() const;
  // The value as a double (vmValueToDouble), for whole numbers, doubles, booleans and characters; nothing for a
  // null value or a text.
  std::optional<double> ToDouble() const;
  // The value as a decimal (vmValueOp1072).
  std::optional<Decimal> ToDecimal() const;
  // The flags word of the value: the null bit; kScriptFlagHeld for the kinds the script holds by pointer (texts,
  // doubles, decimals, blobs, dates and times, values of kind any, objects and references), null or not, while
  // whole numbers, reals, booleans, characters and enumerated values stand in place; and kScriptFlagArray for an
  // array.
  std::uint16_t Flags() const;
};

}  // namespace rp::runtime
