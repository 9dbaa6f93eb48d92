/*
 * Walks the arguments of one call with a single cursor and collects what the call leaves behind:
 * stored references, a result, a noted error or a raised one. A getter moves the cursor on even
 * when the value does not convert, so a function must ask in the declared order and cannot retry
 * an argument with another getter. NextType looks ahead first where the choice of getter depends
 * on the type.
 */
#include "runtime/script/script_call.h"

#include <cmath>
#include <limits>
#include <utility>

namespace rp::runtime {
namespace {

// The whole part of a number, when it fits the range of T.
template <class T>
std::optional<T> WholePart(const ScriptValue& value) {
  if (const auto whole = value.WholeValue()) {
    // Out of range gives nothing instead of a wrapped number: 40000 asked for as 16 bits is
    // refused.
    if (*whole < std::numeric_limits<T>::min() || *whole > std::numeric_limits<T>::max()) {
      return std::nullopt;
    }
    return static_cast<T>(*whole);
  }
  const auto number = value.ToDouble();
  // NaN has to stop here: both range comparisons below would be false for it, and the cast would
  // be undefined.
  if (!number || !std::isfinite(*number)) {
    return std::nullopt;
  }
  // Cut toward zero before the range test, so for 16 bits 32767.9 passes as 32767 while 32768.0 is
  // refused.
  const double whole = std::trunc(*number);
  if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return static_cast<T>(whole);
}

}  // namespace

ScriptCall::ScriptCall(ScriptContext& context, std::vector<ScriptValue> arguments, bool restricted)
    : context_(&context), arguments_(std::move(arguments)), restricted_(restricted) {}

const ScriptValue* ScriptCall::Take() {
  // The cursor stays at the end once the arguments run out, so further calls keep giving null.
  if (next_ >= arguments_.size()) {
    return nullptr;
  }
  return &arguments_[next_++];
}

std::optional<ScriptObject> ScriptCall::NextObject() {
  const ScriptValue* value = Take();
  return value ? value->ObjectValue() : std::nullopt;
}

std::optional<std::u16string> ScriptCall::NextString() {
  const ScriptValue* value = Take();
  if (!value) {
    return std::nullopt;
  }
  if (const auto* text = value->TextValue()) {
    return *text;
  }
  return std::nullopt;
}

std::optional<std::int16_t> ScriptCall::NextShort() {
  const ScriptValue* value = Take();
  return value ? WholePart<std::int16_t>(*value) : std::nullopt;
}

std::optional<std::int32_t> ScriptCall::NextLong() {
  const ScriptValue* value = Take();
  return value ? WholePart<std::int32_t>(*value) : std::nullopt;
}

std::optional<double> ScriptCall::NextDouble() {
  const ScriptValue* value = Take();
  return value ? value->ToDouble() : std::nullopt;
}

ScriptValue* ScriptCall::NextReference() {
  if (next_ >= arguments_.size()) {
    return nullptr;
  }
  // The pointer leads into arguments_, so it must not be used after this call object is gone.
  return &arguments_[next_++];
}

std::optional<ScriptType> ScriptCall::NextType() const {
  if (next_ >= arguments_.size()) {
    return std::nullopt;
  }
  return arguments_[next_].type;
}

void ScriptCall::SetReferenceShort(ScriptValue& reference, std::int16_t value) {
  reference = ScriptValue::Whole(ScriptType::Integer, value);
}

void ScriptCall::SetReferenceLong(ScriptValue& reference, std::int32_t value) {
  reference = ScriptValue::Whole(ScriptType::Long, value);
}

void ScriptCall::SetReferenceDouble(ScriptValue& reference, double value) {
  reference = ScriptValue::Number(value);
}

void ScriptCall::SetReferenceBool(ScriptValue& reference, bool value) {
  reference = ScriptValue::Boolean(value ? 1 : 0);
}

void ScriptCall::SetReferenceEnum(ScriptValue& reference, std::int32_t value, ScriptType type) {
  reference = ScriptValue::Whole(type, value);
}

void ScriptCall::SetReferenceText(ScriptValue& reference, std::u16string value) {
  reference = ScriptValue::Text(std::move(value));
}

void ScriptCall::SetReferenceDateTime(ScriptValue& reference, const DateTime& value) {
  // Read before the reference is overwritten: a Time reference stays Time, a String one becomes
  // DateTime.
  const bool dated = reference.type == ScriptType::Date || reference.type == ScriptType::Time ||
                     reference.type == ScriptType::DateTime;
  reference = ScriptValue::OfDateTime(dated ? reference.type : ScriptType::DateTime, value);
}

// Unlike Raise, this leaves a result already set in place.
void ScriptCall::SignalError(int number, std::u16string function_name) {
  if (error_number_) {
    return;
  }
  error_number_ = number;
  error_function_ = std::move(function_name);
}

void ScriptCall::Raise(ScriptRuntimeError error) {
  // The result is dropped only here, with the first error; SetReturnValue does not look at
  // raised_, so Raised() has to be checked before ReturnValue() is used.
  if (!raised_) {
    raised_ = std::move(error);
    result_.reset();
  }
}

}  // namespace rp::runtime
