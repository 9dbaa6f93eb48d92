#include "engine/api/property/property_path.h"
#include "engine/core/instance.h"

namespace rp {
namespace {

constexpr std::int32_t kActionGoOn = 1;           // the failed call yields null
constexpr std::int32_t kActionGoOnWithValue = 3;  // the failed call yields the handler's value

// The kinds of the "error" event's arguments: number, text, three further texts, line, action (by reference),
// return value (by reference).
const std::vector<std::uint16_t>& ErrorEventSignature() {
  static const std::vector<std::uint16_t> signature = {9, 6, 6, 6, 6, 9, 0x4016, 8};
  return signature;
}

}  // namespace

int RPRuntimeError(RPInstance* instance, runtime::ScriptCall& call, int number, std::u16string text, bool yieldsValue) {
  runtime::ScriptRuntimeError error;
  error.number = number;
  error.text = std::move(text);
  runtime::ScriptContext* script = instance != nullptr ? instance->script : nullptr;
  const runtime::HostObject::Event* event =
      script != nullptr ? script->FindEvent(instance->events.hostObject, u"error", ErrorEventSignature()) : nullptr;
  if (event == nullptr) {
    call.Raise(std::move(error));
    return 0;
  }
  using runtime::ScriptType;
  using runtime::ScriptValue;
  std::vector<ScriptValue> arguments = {
      ScriptValue::Whole(ScriptType::UnsignedInteger, number & 0xFFFF),
      ScriptValue::Text(error.text),
      ScriptValue::Text(error.texts[0]),
      ScriptValue::Text(error.texts[1]),
      ScriptValue::Text(error.texts[2]),
      ScriptValue::Whole(ScriptType::UnsignedInteger, error.line & 0xFFFF),
      ScriptValue::Whole(ScriptType::ErrorAction, 0),
      ScriptValue::Null(ScriptType::Any),
  };
  // The handler may destroy the instance; nothing of it is touched afterwards.
  if (!event->handler(arguments)) {
    call.Raise(std::move(error));
    return 0;
  }
  const std::int32_t action = arguments[6].WholeValue().value_or(0);
  if (action == kActionGoOn) {
    if (yieldsValue) {
      call.SetReturnValue(ScriptValue::Null(ScriptType::Any));
    }
    return 1;
  }
  if (action == kActionGoOnWithValue && yieldsValue) {
    call.SetReturnValue(std::move(arguments[7]));
    return 1;
  }
  call.Raise(std::move(error));
  return 0;
}

}  // namespace rp
