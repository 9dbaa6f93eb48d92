#pragma once
// What every script graph function shares: the target object taken first, the graph found (on a control by the
// name of its graph object, which then counts as the first argument), the null indicator that every counting
// argument ORs into, the result handed back with that indicator, and the repaint after a change.

#include <cstdint>
#include <optional>
#include <string>

#include "recordpane/graph.h"
#include "runtime/script/script_call.h"

namespace rp {

// A text as the graph exports take it.
inline const RPChar* GraphText(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}
// A text the graph exports handed out, copied; empty for none.
inline std::u16string CopyGraphText(const RPChar* text) {
  return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// A script value as the graph's host value record, with the storage its pointer points to.
class GraphHostValue {
 public:
  GraphHostValue() = default;
  explicit GraphHostValue(const runtime::ScriptValue& value);
  GraphHostValue(const GraphHostValue&) = delete;
  GraphHostValue& operator=(const GraphHostValue&) = delete;
  GraphHostValue(GraphHostValue&&) = delete;

  BGRHostValue& Record() { return record_; }

 private:
  BGRHostValue record_{};
  double number_ = 0;
  std::u16string text_;
  RPDateTime when_{};
};

class GraphScriptCall {
 public:
  // Takes the target object; a missing or null target sets the null indicator.
  explicit GraphScriptCall(runtime::ScriptCall& call);

  runtime::ScriptCall& Call() { return call_; }
  runtime::ScriptObject Target() const { return target_; }
  bool OnControl() const { return on_control_; }
  // The script arguments after the target, less the graph object's name on a control.
  int Count() const;

  bool Null() const { return null_; }
  void AddNull(bool null) { null_ = null_ || null; }

  // The graph of either kind of target: a graph control's own, or on a control the graph of the graph object whose
  // name is the next argument (its name is kept). Only a live graph counts; 0 otherwise, also when null.
  BGRGraphHandle FindGraph();
  // The graph of a stand-alone graph control; 0 on a control, without a live graph and when null.
  BGRGraphHandle StandAloneGraph();
  // The graph of the graph object `name` of the control target: 0 when no live graph answers.
  BGRGraphHandle ControlGraph(const std::u16string& name) const;
  const std::optional<std::u16string>& GraphName() const { return graph_name_; }
  // The window behind the target; 0 without one.
  RPHwnd Window() const;

  // Fetches that count in the null indicator. A missing argument counts as null.
  std::int16_t Short();
  std::int32_t Long();  // vmGetLongArg and vmGetIntArg alike
  std::optional<std::u16string> String();
  const runtime::ScriptValue* Value();  // null when missing; its null bit counts
  runtime::ScriptValue* Reference();    // its null bit does not count

  // After a successful change: drops the graph's chart, then repaints the target's window.
  void Changed(BGRGraphHandle graph);
  // Repaints the target's window at once, not erasing the background.
  void Repaint();

  // The results: each carries the null indicator and answers 1 for the run time.
  int ReturnShort(std::int32_t value);
  int ReturnLong(std::int32_t value);
  int ReturnText(std::u16string text);
  int ReturnDouble(double value);
  int ReturnClickedObject(std::int32_t type);

 private:
  int Return(runtime::ScriptType type, std::int32_t value);

  runtime::ScriptCall& call_;
  runtime::ScriptObject target_;
  bool on_control_ = false;
  bool null_ = false;
  std::optional<std::u16string> graph_name_;
};

}  // namespace rp
