/*
 * Converts values between the table's items and the web-service engine, in both directions. On the
 * way out an item or database value becomes an RPWSInput, rpWSVariantFor checks it against the
 * parameter's type code and makes a variant, and rpWSSetParameter hands that to the engine's
 * setter for the code. On the way back rpWSItemFromVariant turns an answered variant into an item
 * of the column's type. Going out, a null and a value that cannot be converted are kept apart;
 * coming back, both end as an empty item.
 */
#include "engine/data/ws_values.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/data/table_record.h"
#include "engine/data/ws_descriptors.h"
#include "engine/expr/eval_context.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::ws::WSTypeCode;
using runtime::ws::WSVariant;
using runtime::ws::WSVariantKind;

// A whole number of the value, truncated toward zero: a number, a whole number or a decimal within 64 bits.
std::optional<std::int64_t> Whole(const RPWSInput& value) {
  // The fraction is cut before the range check, so -1.9 gives -1. NaN and the infinities fail
  // isfinite.
  if (const auto* number = std::get_if<double>(&value)) {
    const double whole = std::trunc(*number);
    // 2^63 is exact as a double; the range is [-2^63, 2^63).
    if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
  }
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    std::int64_t out = 0;
    if (runtime::shDecToInt64(*decimal, out) == 0) return out;
  }
  // Reached by a text, a date-time, a null and a decimal whose conversion fails.
  return std::nullopt;
}

// The whole digits of an unsigned 64-bit value: also the values above the signed range, which only a decimal or a
// number can hold.
std::optional<std::uint64_t> UnsignedWhole(const RPWSInput& value) {
  // A decimal goes by way of its digits, because the signed conversion in Whole cannot deliver
  // more than 9223372036854775807. The fraction is cut first, since a decimal point would stop the
  // parse below.
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    runtime::Decimal truncated;
    runtime::shDecTruncate(truncated, *decimal, 0);
    const std::u16string text = runtime::shDecToText(truncated);
    std::string digits(text.begin(), text.end());
    std::uint64_t out = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // The whole text must be used up. For an unsigned type from_chars accepts no minus sign and
    // reports overflow, so -5 and 18446744073709551616 both give nothing.
    if (error == std::errc{} && end == digits.data() + digits.size()) return out;
    return std::nullopt;
  }
  if (const auto* number = std::get_if<double>(&value)) {
    const double whole = std::trunc(*number);
    // 2^64 is exact as a double, so the test shuts out the first value that would not fit. -0.5
    // truncates to minus zero, which is not below 0, and so gives 0.
    if (!std::isfinite(whole) || whole < 0 || whole >= 18446744073709551616.0) return std::nullopt;
    return static_cast<std::uint64_t>(whole);
  }
  const std::optional<std::int64_t> whole = Whole(value);
  if (!whole || *whole < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*whole);
}

// The value as a double; nothing for a null, a null decimal, a text or a date-time. A whole number
// beyond 2^53 may be rounded to a neighbouring double.
std::optional<double> Number(const RPWSInput& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  if (const auto* decimal = std::get_if<runtime::Decimal>(&value)) {
    if (!decimal->IsNull()) return runtime::shDecToDouble(*decimal);
  }
  return std::nullopt;
}

WSVariant Integer(WSVariantKind kind, std::int64_t value) {
  return WSVariant::OfInteger(kind, value);
}

}  // namespace

// The result has two kinds of absence: an empty RPWSInput is a null value, while nothing means
// that the item cannot be passed on at all.
std::optional<RPWSInput> rpWSInputFromItem(const RPItemValue& value) {
  return std::visit(
      [](auto&& v) -> std::optional<RPWSInput> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return RPWSInput{};
        } else if constexpr (std::is_same_v<T, TextRef>) {
          // The text is copied, so the input does not depend on the item's storage.
          return v.IsNull() ? RPWSInput{} : RPWSInput{std::u16string(v.View())};
        } else if constexpr (std::is_same_v<T, double>) {
          // A number item marks null with a reserved value, which must not go out as a real
          // number.
          return v == kNullNumber ? RPWSInput{} : RPWSInput{v};
        } else if constexpr (std::is_same_v<T, float>) {
          return RPWSInput{static_cast<double>(v)};
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
          // A signed 64-bit integer holds both types in full, so an unsigned 4294967295 stays
          // positive.
          return RPWSInput{static_cast<std::int64_t>(v)};
        } else if constexpr (std::is_same_v<T, runtime::Decimal>) {
          return v.IsNull() ? RPWSInput{} : RPWSInput{v};
        } else if constexpr (std::is_same_v<T, runtime::DateTime>) {
          return v.IsNull() ? RPWSInput{} : RPWSInput{v};
        } else {
          return std::nullopt;  // a blob
        }
      },
      value);
}

// Keeps the same distinction as rpWSInputFromItem: bytes give nothing, and decimals and date-times
// that carry a null inside become the null input. The other alternatives pass unchanged.
std::optional<RPWSInput> rpWSInputFromDbValue(const runtime::DbValue& value) {
  return std::visit(
      [](auto&& v) -> std::optional<RPWSInput> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, runtime::DbBytes>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, runtime::Decimal> || std::is_same_v<T, runtime::DateTime>) {
          return v.IsNull() ? RPWSInput{} : RPWSInput{v};
        } else {
          return RPWSInput{v};
        }
      },
      value);
}

std::u16string rpWSDateTimeText(const runtime::DateTime& value) {
  // Always the whole form: a service reads a date or a time parameter out of it.
  const bool date = value.HasDate(), time = value.HasTime();
  // A missing part is filled in: the time 08:05:00 alone gives "1900-01-01T08:05:00.000000", and a
  // date stored as 124, 2, 15 gives "2024-03-15T00:00:00.000000". rpWSParseDateTime reads the same
  // layout.
  return runtime::shWiden(fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}", date ? value.year + 1900 : 1900,
                                      date ? value.month + 1 : 1, date ? value.day : 1, time ? value.hour : 0,
                                      time ? value.minute : 0, time ? value.second : 0, time ? value.microseconds : 0));
}

// A null gives an empty text, so a caller that must tell it from an empty string has to test for
// null first, as rpWSVariantFor does.
std::u16string rpWSInputText(const RPWSInput& value) {
  return std::visit(
      [](auto&& v) -> std::u16string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, std::u16string>) {
          return v;
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::int64_t>) {
          // For a double, fmt writes the shortest digits that read back as the same value, so 0.1
          // gives "0.1".
          return runtime::shWiden(fmt::format("{}", v));
        } else if constexpr (std::is_same_v<T, runtime::Decimal>) {
          return runtime::shDecToText(v);
        } else {
          return rpWSDateTimeText(v);
        }
      },
      value);
}

// Nothing means that the value does not fit the code; a null input is no failure and gives the
// null variant. Numbers are range-checked here, so that the narrowing casts in rpWSSetParameter
// lose nothing.
std::optional<WSVariant> rpWSVariantFor(WSTypeCode code, const RPWSInput& value) {
  if (std::holds_alternative<std::monostate>(value)) return WSVariant::Null();
  // A text goes out as text whatever the code is, with no check of its content. The cases below
  // therefore see numbers, decimals and date-times.
  if (const auto* text = std::get_if<std::u16string>(&value)) return WSVariant::OfText(WSVariantKind::Text, *text);
  const bool isDate = std::holds_alternative<runtime::DateTime>(value);
  switch (code) {
    case WSTypeCode::Byte:
    case WSTypeCode::SByte:
    case WSTypeCode::Int16:
    case WSTypeCode::UInt16:
    case WSTypeCode::Int32:
    case WSTypeCode::UInt32: {
      struct Range {
        WSVariantKind kind;
        std::int64_t low, high;
      };
      constexpr Range ranges[] = {{WSVariantKind::Byte, 0, 255},
                                  {WSVariantKind::SByte, -128, 127},
                                  {WSVariantKind::Int16, -32768, 32767},
                                  {WSVariantKind::UInt16, 0, 65535},
                                  {WSVariantKind::Int32, -2147483648LL, 2147483647LL},
                                  {WSVariantKind::UInt32, 0, 4294967295LL}};
      // The code's numeric value is the index, so the rows must stay in the order of the
      // enumerators, starting with Byte at 0. A new code among them needs its row at the same
      // place.
      const Range& range = ranges[static_cast<int>(code)];
      const std::optional<std::int64_t> whole = Whole(value);
      // Out of range is refused, not wrapped: 300 for a Byte gives nothing, while 255.9 was
      // already cut to 255 and fits. A date-time has no whole number and ends here too.
      if (!whole || *whole < range.low || *whole > range.high) return std::nullopt;
      return Integer(range.kind, *whole);
    }
    case WSTypeCode::Int64: {
      const std::optional<std::int64_t> whole = Whole(value);
      if (!whole) return std::nullopt;
      // The variant carries the value twice, as text and as an integer; rpWSSetParameter uses the
      // integer.
      WSVariant v = WSVariant::OfText(WSVariantKind::Int64, runtime::shNumberText(*whole));
      v.integer = *whole;
      return v;
    }
    case WSTypeCode::UInt64: {
      const std::optional<std::uint64_t> whole = UnsignedWhole(value);
      if (!whole) return std::nullopt;
      // Values above the signed range have no place in a signed integer, so this kind travels as
      // digits, which rpWSSetParameter parses back.
      return WSVariant::OfText(WSVariantKind::UInt64, runtime::shWiden(std::to_string(*whole)));
    }
    case WSTypeCode::Single:
    case WSTypeCode::Double: {
      const std::optional<double> number = Number(value);
      if (!number || !std::isfinite(*number)) return std::nullopt;
      if (code == WSTypeCode::Single) {
        // The test must precede the cast, because converting a double outside float's range is
        // undefined. 1e39 is refused for Single and accepted for Double.
        if (std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
        return WSVariant::OfNumber(WSVariantKind::Single, static_cast<float>(*number));
      }
      return WSVariant::OfNumber(WSVariantKind::Double, *number);
    }
    case WSTypeCode::Boolean: {
      const std::optional<std::int64_t> whole = isDate ? std::nullopt : Whole(value);
      if (!whole) return std::nullopt;
      // Exactly 1 after truncation is true: 1.9 gives true, while 0, 2 and -1 give false.
      return WSVariant::OfBoolean(*whole == 1);
    }
    case WSTypeCode::Decimal:
      if (isDate) return std::nullopt;
      // Numbers and whole numbers are taken as well as decimals, in their text form and without a
      // range check.
      return WSVariant::OfText(WSVariantKind::Decimal, rpWSInputText(value));
    case WSTypeCode::DateTime:
      if (!isDate) return std::nullopt;
      // A number is not read as a date; besides a text, handled above, this code takes a date-time
      // input.
      return WSVariant::OfText(WSVariantKind::DateTime, rpWSInputText(value));
    case WSTypeCode::Char:
    case WSTypeCode::String:
      return WSVariant::OfText(WSVariantKind::Text, rpWSInputText(value));
    case WSTypeCode::Structure:
      break;
  }
  return std::nullopt;
}

// Returns the setter's result, or kWSNoConversion without calling the engine. A null input also
// gives kWSNoConversion, so a caller that wants to pass a null must deal with it before this call.
int rpWSSetParameter(runtime::ws::IWSEngine& engine, int index, WSTypeCode code, const RPWSInput& value) {
  const std::optional<WSVariant> v = rpWSVariantFor(code, value);
  if (!v || v->IsNull()) return kWSNoConversion;
  // This has to come before the switch: a text input is sent as a string for numeric codes too.
  // Char and String yield the Text kind for other inputs as well, which is why the switch has no
  // case for them.
  if (v->kind == WSVariantKind::Text) return engine.SetStringParameter(index, std::u16string_view(v->text));
  switch (code) {
    case WSTypeCode::Byte:
      return engine.SetByteParameter(index, v->integer);
    case WSTypeCode::SByte:
      return engine.SetSByteParameter(index, v->integer);
    case WSTypeCode::Int16:
      return engine.SetInt16Parameter(index, v->integer);
    case WSTypeCode::UInt16:
      return engine.SetUInt16Parameter(index, v->integer);
    case WSTypeCode::Int32:
      return engine.SetInt32Parameter(index, v->integer);
    case WSTypeCode::UInt32:
      return engine.SetUInt32Parameter(index, v->integer);
    case WSTypeCode::Int64:
      return engine.SetInt64Parameter(index, v->integer);
    case WSTypeCode::UInt64: {
      // The result of the parse needs no check, as rpWSVariantFor wrote these digits from a 64-bit
      // unsigned value.
      std::uint64_t out = 0;
      const std::string digits(v->text.begin(), v->text.end());
      std::from_chars(digits.data(), digits.data() + digits.size(), out);
      return engine.SetUInt64Parameter(index, out);
    }
    case WSTypeCode::Single:
      return engine.SetSingleParameter(index, static_cast<float>(v->number));
    case WSTypeCode::Double:
      return engine.SetDoubleParameter(index, v->number);
    case WSTypeCode::Boolean:
      return engine.SetBooleanParameter(index, v->boolean);
    case WSTypeCode::Decimal:
      return engine.SetDecimalParameter(index, v->text);
    case WSTypeCode::DateTime:
      return engine.SetDateTimeParameter(index, v->text);
    default:
      return kWSNoConversion;
  }
}

// A value is stored where its kind suits the column's type; a mismatch gives an empty item, not an
// error. A Boolean for a Char column, for example, comes out empty.
RPItemValue rpWSItemFromVariant(const WSVariant& value, const RPColumnDef& column) {
  const ColumnType type = column.type;
  // Signed and unsigned columns both accept these integers. The cast to unsigned works modulo
  // 2^32, so -1 in a ULong column becomes 4294967295.
  const auto asLong = [&](std::int64_t v) -> RPItemValue {
    if (type == ColumnType::Long) return static_cast<std::int32_t>(v);
    if (type == ColumnType::ULong) return static_cast<std::uint32_t>(v);
    return {};
  };
  switch (value.kind) {
    case WSVariantKind::Empty:
    case WSVariantKind::Null:
      return {};
    case WSVariantKind::Boolean:
      return type == ColumnType::Long ? RPItemValue{std::int32_t{value.boolean ? 1 : 0}} : RPItemValue{};
    // These kinds share asLong because the type table gives SByte a ULong column, but Byte and
    // Int32 a Long one.
    case WSVariantKind::SByte:
    case WSVariantKind::Byte:
    case WSVariantKind::Int32:
      return asLong(value.integer);
    case WSVariantKind::Int16:
      return type == ColumnType::Long ? RPItemValue{static_cast<std::int32_t>(value.integer)} : RPItemValue{};
    case WSVariantKind::UInt16:
    case WSVariantKind::UInt32:
      return type == ColumnType::ULong ? RPItemValue{static_cast<std::uint32_t>(value.integer)} : RPItemValue{};
    case WSVariantKind::Single:
      return type == ColumnType::Real ? RPItemValue{static_cast<float>(value.number)} : RPItemValue{};
    case WSVariantKind::Double:
      return type == ColumnType::Number ? RPItemValue{value.number} : RPItemValue{};
    case WSVariantKind::Duration: {
      double seconds = 0;
      // A Number column gets the duration in seconds. If the text cannot be read, control falls to
      // the next line, which gives an empty item for a Number column; a Char column gets the text
      // as it came.
      if (type == ColumnType::Number && runtime::ws::DurationSeconds(value.text, seconds)) return seconds;
      return type == ColumnType::Char ? RPItemValue{TextRef(value.text)} : RPItemValue{};
    }
    case WSVariantKind::Int64:
    case WSVariantKind::UInt64:
    case WSVariantKind::Decimal:
    case WSVariantKind::DateTime:
    case WSVariantKind::Text:
      break;
  }
  // The values that arrive as text.
  const bool integerText = value.kind == WSVariantKind::Int64 || value.kind == WSVariantKind::UInt64;
  // 64-bit integers are kept out of Char and date-time columns; a Decimal column is the one that
  // takes them, as in the type table.
  if (type == ColumnType::Char && !integerText) return TextRef(value.text);
  if (type == ColumnType::Decimal) {
    // As the column holds it: rounded to exactly its places, as a fetched decimal is.
    runtime::Decimal decimal;
    // The text must convert as a whole step: a failure leaves the item empty and does not store
    // the half-made decimal.
    if (runtime::shDecFromTextWithScale(decimal, value.text, column.decimals) != 0) return {};
    return decimal;
  }
  if (IsDateTimeType(type) && !integerText) {
    const runtime::DateTime read = rpWSParseDateTime(value.text);
    // A text that is no date-time gives an empty item, so that the column does not hold a
    // date-time object with a null inside.
    if (read.IsNull()) return {};
    return rpFitDateTime(read, type);
  }
  return {};
}

}  // namespace rp
