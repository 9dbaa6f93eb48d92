/*
 * Carries a script graph function from its arguments to its result. The constructor takes the
 * target object, and the fetches then consume the remaining arguments in order, so callers must
 * fetch in the order the script passes them. A missing or null argument sets one shared flag,
 * which the result functions hand back with the value. The graph comes from the target's context
 * or, on a control, from a message to the control's window. A separate class turns script values
 * into host records that point at its own storage.
 */
#include "engine/api/graph_script_call.h"

#include <utility>

#include "engine/api/graph_door.h"
#include "engine/api/graph_host_value.h"
#include "engine/graph/chart_handle.h"
#include "platform/window/window_system.h"
#include "recordpane/messages.h"

namespace rp {
namespace {

using runtime::ScriptType;
using runtime::ScriptValue;

// A handle that names a live graph, else 0: a control may answer anything for a name.
BGRGraphHandle LiveGraph(std::uintptr_t value) {
  return bgrResolveGraph(static_cast<BGRHandleValue>(value)) != nullptr ? GraphHandleOf(value) : BGRGraphHandle{};
}

}  // namespace

// The record's pointer names a member of this object, which therefore cannot be copied or moved
// and must outlive each graph call that reads the record.
GraphHostValue::GraphHostValue(const ScriptValue& value) {
  record_.flags = value.null ? BGR_HOST_VALUE_NULL : 0;
  const auto type = static_cast<std::uint16_t>(value.type);
  record_.type = type;
  switch (value.type) {
    case ScriptType::String:
      // Without a text the pointer stays null from the record's initialisation, and the null flag
      // set above still tells a null value apart.
      if (const auto* text = value.TextValue()) {
        text_ = *text;
        record_.value.pointer = text_.data();
      }
      return;
    case ScriptType::Date:
    case ScriptType::Time:
    case ScriptType::DateTime:
      if (const auto* when = value.DateTimeValue()) {
        when_ = bgrDateTimeToHost(*when);
        record_.value.pointer = &when_;
      }
      return;
    case ScriptType::Double:
    case ScriptType::Decimal:
      // A decimal is handed over as a double, so the type must change with it: a record still
      // marked as a decimal would be read as 16 bytes from an 8-byte number.
      record_.type = static_cast<std::uint16_t>(ScriptType::Double);
      // A value that gives no number is stored as 0; if it was null, the flag still says so.
      number_ = value.ToDouble().value_or(0);
      record_.value.pointer = &number_;
      return;
    default:
      break;
  }
  if (const auto whole = value.WholeValue()) {
    // Whole numbers of every kind (booleans, characters, enumerations) pass as 32-bit longs.
    record_.type = static_cast<std::uint16_t>(ScriptType::Long);
    record_.value.int32Value = *whole;
  } else if (!value.null) {
    record_.value.pointer = nullptr;  // a kind the graph does not know keeps its type, which the graph refuses
  }
}

GraphScriptCall::GraphScriptCall(runtime::ScriptCall& call) : call_(call) {
  const std::optional<runtime::ScriptObject> target = call.NextObject();
  null_ = !target;
  if (target) {
    target_ = *target;
    on_control_ = call.Context().IsControlTarget(target_);
  }
}

int GraphScriptCall::Count() const {
  // The argument count includes the target. With five arguments on a control, four follow the
  // target and three remain once the graph object's name is taken off. This is the total passed,
  // not what is still to be fetched.
  const int arguments = static_cast<int>(call_.ArgumentCount()) - 1;
  return on_control_ ? arguments - 1 : arguments;
}

RPHwnd GraphScriptCall::Window() const {
  return call_.Context().ObjectWindow(target_);
}

BGRGraphHandle GraphScriptCall::ControlGraph(const std::u16string& name) const {
  const platform::Hwnd window = platform::Hwnd::FromParam(Window());
  if (!platform::IsWindow(window)) return {};
  // SendMessage returns only after the window has answered, so the name's buffer need only last
  // for this call.
  const platform::LResult answer =
      platform::SendMessage(window, RPM_GETGRAPH, 0, reinterpret_cast<platform::LParam>(name.c_str()));
  return LiveGraph(static_cast<std::uintptr_t>(answer));
}

BGRGraphHandle GraphScriptCall::FindGraph() {
  // With a null target the graph object's name is not consumed, so later fetches may be one
  // argument off. Callers must test Null() before they use them.
  if (null_) return {};
  if (!on_control_) return LiveGraph(call_.Context().TargetGraph(target_));
  graph_name_ = String();
  return graph_name_ ? ControlGraph(*graph_name_) : BGRGraphHandle{};
}

BGRGraphHandle GraphScriptCall::StandAloneGraph() {
  if (null_ || on_control_) return {};
  return LiveGraph(call_.Context().TargetGraph(target_));
}

// A null argument reads as 0, so only Null() tells it from a real 0.
std::int16_t GraphScriptCall::Short() {
  const std::optional<std::int16_t> value = call_.NextShort();
  AddNull(!value);
  return value.value_or(0);
}

std::int32_t GraphScriptCall::Long() {
  const std::optional<std::int32_t> value = call_.NextLong();
  AddNull(!value);
  return value.value_or(0);
}

std::optional<std::u16string> GraphScriptCall::String() {
  std::optional<std::u16string> value = call_.NextString();
  AddNull(!value);
  return value;
}

const ScriptValue* GraphScriptCall::Value() {
  const ScriptValue* value = call_.NextReference();
  AddNull(value == nullptr || value->null);
  return value;
}

ScriptValue* GraphScriptCall::Reference() {
  return call_.NextReference();
}

void GraphScriptCall::Changed(BGRGraphHandle graph) {
  // The outcome of dropping the chart is ignored; the window is repainted either way.
  GraphDoor(graph, 0, [](BGRGraph& g) { return static_cast<int>(bgrResetD3DChart(g)); });
  Repaint();
}

void GraphScriptCall::Repaint() {
  const platform::Hwnd window = platform::Hwnd::FromParam(Window());
  if (!platform::IsWindow(window)) return;
  platform::InvalidateRect(window, nullptr, false);
  platform::UpdateWindow(window);
}

int GraphScriptCall::Return(ScriptType type, std::int32_t value) {
  // The flag travels with whatever value is returned, so a -1 given because an argument was null
  // reaches the script marked as null.
  call_.SetReturnValue(ScriptValue{type, null_, value});
  return 1;
}

int GraphScriptCall::ReturnShort(std::int32_t value) {
  // The value is cut to 16 bits with its sign: 32767 passes unchanged, 40000 becomes -25536.
  return Return(ScriptType::Integer, static_cast<std::int16_t>(value));
}

int GraphScriptCall::ReturnLong(std::int32_t value) {
  return Return(ScriptType::Long, value);
}

int GraphScriptCall::ReturnClickedObject(std::int32_t type) {
  return Return(ScriptType::ClickedObject, static_cast<std::int16_t>(type));
}

int GraphScriptCall::ReturnText(std::u16string text) {
  call_.SetReturnValue(ScriptValue{ScriptType::String, null_, std::move(text)});
  return 1;
}

int GraphScriptCall::ReturnDouble(double value) {
  call_.SetReturnDouble(value, null_);
  return 1;
}

}  // namespace rp
