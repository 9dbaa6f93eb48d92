#pragma once
// The host script's global functions, as the expression language calls them: a host registers each function with
// its name, argument types and result type; the compiler finds it by name and argument types
// (vmFindGlobalFunction) and the evaluator runs it with values (vmInvokeGlobalFunction).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/script/script_value.h"

namespace rp::runtime {

// A host's function. It gets one value per declared argument, in order, and answers its result, or nothing when
// it has none. An exception thrown by it is taken as a failed call.
using GlobalFunction = std::function<std::optional<ScriptValue>(std::span<const ScriptValue> arguments)>;

class GlobalFunctionRegistry {
 public:
  struct Entry {
    std::u16string name;  // lower-cased
    std::vector<ScriptType> argument_types;
    ScriptType result_type;
    GlobalFunction function;
  };
  // The call handle: it keeps its function alive, so a call found before the host replaces or removes the function
  // still runs the function it found.
  using Handle = std::shared_ptr<const Entry>;

  // The numbers are fixed: the compiler reports 1 as "function not found" and any other failure otherwise.
  enum class FindStatus { Found = 0, NotFound = 1, ArgumentsDoNotFit = 2 };
  struct FindResult {
    FindStatus status = FindStatus::NotFound;
    ScriptType result_type = ScriptType::String;
    Handle handle;
  };

  // Adds a function, or replaces the one with the same name and argument types. Names are compared without
  // regard to the case of ASCII letters.
  void Register(std::u16string_view name, std::vector<ScriptType> argument_types, ScriptType result_type,
                GlobalFunction function);
  // Removes the function with that name and those argument types; false when there is none.
  bool Unregister(std::u16string_view name, std::span<const ScriptType> argument_types);

  // The function of that name whose arguments fit the given types: a type fits its own code, any number type
  // fits a number or decimal argument and the other way round, and a date fits a date-time and the other way
  // round. An exact match wins over a fitting one; among equals the earliest registered wins.
  FindResult Find(std::u16string_view name, std::span<const ScriptType> argument_types) const;

  // Runs a found function. Nothing when the handle is empty, the count of values differs from the function's
  // argument count, the function throws, or it answers nothing.
  static std::optional<ScriptValue> Invoke(const Handle& handle, std::span<const ScriptValue> arguments);

 private:
  std::map<std::u16string, std::vector<Handle>, std::less<>> functions_;
};

}  // namespace rp::runtime
