#pragma once
// One call of a script function that the engine implements (an edit-text or graph function, say): the script
// machine hands over the arguments, the function takes them in order and hands back one result.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/script/script_context.h"
#include "runtime/script/script_value.h"

namespace rp::runtime {

// A run-time error of the script: it ends the script call that raised it.
struct ScriptRuntimeError {
  int number = 0;
  std::u16string text;
  std::u16string texts[3];  // the further texts that the script's error object carries
  int line = 0;
};

class ScriptCall {
 public:
  // The arguments in order; `restricted` is set when the script may not touch files.
  ScriptCall(ScriptContext& context, std::vector<ScriptValue> arguments, bool restricted = false);

  ScriptContext& Context() const { return *context_; }
  std::size_t ArgumentCount() const { return arguments_.size(); }
  bool Restricted() const { return restricted_; }

  // Each getter takes the next argument. Nothing when it is null, of a kind that does not convert, or missing.
  std::optional<ScriptObject> NextObject();    // vmGetObjectArg
  std::optional<std::u16string> NextString();  // vmGetStringArg
  std::optional<std::int16_t> NextShort();     // vmGetShortArg: whole part, kept to 16 bits
  std::optional<std::int32_t> NextLong();      // vmGetIntArg, vmGetLongArg: whole part, 32 bits
  std::optional<double> NextDouble();
  // vmGetArgRef, vmGetArgRecord: the next argument itself, to read and to store into when it is passed by
  // reference; nothing when no argument is left. Stored values are seen in Arguments() after the call.
  ScriptValue* NextReference();
  // The position of the next argument (0 the first), which the host's type references name.
  std::size_t NextPosition() const { return next_; }
  // The type of the next argument, read without taking it; nothing when no argument is left.
  std::optional<ScriptType> NextType() const;

  // vmSetRefArgInt, vmSetRefArgLong, vmSetRefArgDouble, vmSetRefArgBool, vmSetRefArgEnum, vmSetRefArgString,
  // vmSetRefArgDateTime: store a value of that kind into a by-reference argument, which takes the value and its
  // type (a date-time keeps a declared date or time type).
  static void SetReferenceShort(ScriptValue& reference, std::int16_t value);
  static void SetReferenceLong(ScriptValue& reference, std::int32_t value);
  static void SetReferenceDouble(ScriptValue& reference, double value);
  static void SetReferenceBool(ScriptValue& reference, bool value);
  static void SetReferenceEnum(ScriptValue& reference, std::int32_t value, ScriptType type);
  static void SetReferenceText(ScriptValue& reference, std::u16string value);
  static void SetReferenceDateTime(ScriptValue& reference, const DateTime& value);

  // vmSetReturnValue.
  void SetReturnValue(ScriptValue value) { result_ = std::move(value); }
  // vmCallOp1020: a double result, null or not; a null result keeps its value.
  void SetReturnDouble(double value, bool null) { result_ = ScriptValue{ScriptType::Double, null, value}; }
  const std::optional<ScriptValue>& ReturnValue() const { return result_; }

  // vmSignalError: records the first error of the call, with the number and the function's name.
  void SignalError(int number, std::u16string function_name);
  std::optional<int> ErrorNumber() const { return error_number_; }
  const std::u16string& ErrorFunction() const { return error_function_; }

  const std::vector<ScriptValue>& Arguments() const { return arguments_; }

  // Raises a run-time error: the call ends with it, and a result set before is dropped. The first error stays.
  void Raise(ScriptRuntimeError error);
  const std::optional<ScriptRuntimeError>& Raised() const { return raised_; }

 private:
  const ScriptValue* Take();

  ScriptContext* context_;
  std::vector<ScriptValue> arguments_;
  std::size_t next_ = 0;
  bool restricted_;
  std::optional<ScriptValue> result_;
  std::optional<int> error_number_;
  std::u16string error_function_;
  std::optional<ScriptRuntimeError> raised_;
};

}  // namespace rp::runtime
