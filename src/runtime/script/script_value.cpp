/*
 * Reads, converts and copies the values exchanged with the host's script. The readers look at the
 * null mark and at the kind of data actually held, not at the type code, and answer nothing on a
 * mismatch. Flags combines both: the type code decides first, then the data adds the bits for
 * arrays and structures.
 */
#include "runtime/script/script_value.h"

namespace rp::runtime {

bool IsNumberType(ScriptType type) {
  switch (static_cast<std::uint16_t>(type)) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
    case 21:
      return true;
    default:
      return false;
  }
}

const std::u16string* ScriptValue::TextValue() const {
  return null ? nullptr : std::get_if<std::u16string>(&data);
}

const DateTime* ScriptValue::DateTimeValue() const {
  return null ? nullptr : std::get_if<DateTime>(&data);
}

std::optional<ScriptObject> ScriptValue::ObjectValue() const {
  if (const auto* value = std::get_if<ScriptObject>(&data); value && !null) {
    return *value;
  }
  return std::nullopt;
}

std::optional<std::int32_t> ScriptValue::WholeValue() const {
  if (const auto* value = std::get_if<std::int32_t>(&data); value && !null) {
    return *value;
  }
  return std::nullopt;
}

ScriptValue ScriptValue::Copied() const {
  // Copying the variant copies only the shared pointer, so at this point both values still share
  // one array or structure.
  ScriptValue copy = *this;
  const auto copyAll = [](std::vector<ScriptValue>& values) {
    for (ScriptValue& value : values) value = value.Copied();
  };
  // The new array's elements still point to the old inner arrays, so each element is copied in
  // turn; for an array within an array, the second round separates the inner one. Nesting must not
  // be circular, or the recursion would not end.
  if (auto* array = std::get_if<std::shared_ptr<ScriptArray>>(&copy.data); array && *array) {
    *array = std::make_shared<ScriptArray>(**array);
    copyAll((*array)->elements);
  } else if (auto* structure = std::get_if<std::shared_ptr<ScriptStructure>>(&copy.data); structure && *structure) {
    *structure = std::make_shared<ScriptStructure>(**structure);
    copyAll((*structure)->fields);
  }
  return copy;
}

const ScriptArray* ScriptValue::ArrayValue() const {
  const auto* value = std::get_if<std::shared_ptr<ScriptArray>>(&data);
  return value != nullptr && !null ? value->get() : nullptr;
}

const ScriptStructure* ScriptValue::StructureValue() const {
  const auto* value = std::get_if<std::shared_ptr<ScriptStructure>>(&data);
  return value != nullptr && !null ? value->get() : nullptr;
}

std::optional<double> ScriptValue::ToDouble() const {
  if (null) {
    return std::nullopt;
  }
  if (const auto* value = std::get_if<double>(&data)) {
    return *value;
  }
  if (const auto* value = std::get_if<std::int32_t>(&data)) {
    return static_cast<double>(*value);
  }
  if (const auto* value = std::get_if<Decimal>(&data); value != nullptr && !value->IsNull()) {
    return shDecToDouble(*value);
  }
  return std::nullopt;
}

std::optional<Decimal> ScriptValue::ToDecimal() const {
  if (null) {
    return std::nullopt;
  }
  if (const auto* value = std::get_if<Decimal>(&data)) {
    return *value;
  }
  Decimal result = Decimal::Null();
  if (const auto* value = std::get_if<std::int32_t>(&data)) {
    shDecFromLong(result, *value);
  } else if (const auto* value = std::get_if<double>(&data)) {
    shDecFromDouble(result, *value);  // a double without a decimal form (infinite, NaN) gives the null decimal
  }
  // Still null when the data was of a kind not converted above, such as a text.
  if (result.IsNull()) {
    return std::nullopt;
  }
  return result;
}

std::uint16_t ScriptValue::Flags() const {
  std::uint16_t flags = null ? kScriptFlagNull : 0;
  switch (type) {
    case ScriptType::Double:
    case ScriptType::Decimal:
    case ScriptType::String:
    case ScriptType::Any:
    case ScriptType::Blob:
    case ScriptType::Date:
    case ScriptType::Time:
    case ScriptType::DateTime:
    case ScriptType::Object:
    case ScriptType::Automation:
    case ScriptType::ObjectRef:
      flags |= kScriptFlagHeld;
      break;
    default:
      break;
  }
  // ArrayValue is null for a null value, so a null of kind Any gives 0x0D01, while a live array
  // gives 0x2D00. A long that is not null gives 0.
  if (ArrayValue() != nullptr) {
    flags |= kScriptFlagHeld | kScriptFlagArray;
  } else if (StructureValue() != nullptr) {
    flags |= kScriptFlagHeld;
  }
  return flags;
}

}  // namespace rp::runtime
