#pragma once
// What the engine asks of the host's script machine besides single calls: the no-dialog word, host texts, the
// registration of modules that the engine loads, the registry of the script's global functions, and the window
// behind a script object.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/script/global_function_registry.h"
#include "runtime/script/script_value.h"

namespace rp::runtime {

// An object of the host's script that stands for a control: the texts it answers and the events its script
// declares. Events are found by name (ignoring case) and by the kinds of their arguments.
struct HostObject {
  // Text queries: 3 the accessible name, 4 the description, 16 the control's text. Long query 5: the role.
  std::map<int, std::u16string> texts;
  std::map<int, std::int32_t> longs;
  struct Event {
    std::u16string name;
    std::vector<std::uint16_t> signature;  // the argument kinds
    // Runs the event on the arguments, which it may change (those passed by reference). False when it did not run.
    std::function<bool(std::vector<ScriptValue>& arguments)> handler;
  };
  std::vector<Event> events;
  // The control the object stands for once the engine handed it a new one (vmControlOp206): its window (0 for a
  // window-less one), its object handle and the value the host passed with it.
  struct Control {
    std::uintptr_t window = 0;
    std::uintptr_t instance = 0;
    std::intptr_t value = 0;
  };
  std::optional<Control> control;
};

class ScriptContext {
 public:
  virtual ~ScriptContext() = default;

  // The host's C face of this context (an RPScriptContext), or null for a context made inside the engine.
  virtual void* HostFace() { return nullptr; }

  // Host objects: a handle is the object's address, so it never equals a script object that the engine made.
  std::uintptr_t CreateHostObject();
  HostObject* FindHostObject(std::uintptr_t handle) const;
  // vmHostObjectText, vmHostObjectLong: empty or 0 for an unknown object or query.
  std::u16string HostObjectText(std::uintptr_t handle, int query) const;
  std::int32_t HostObjectLong(std::uintptr_t handle, int query) const;
  // vmControlOp206: the host object stands for a new control from now on. False for an unknown object.
  bool BindControl(std::uintptr_t handle, std::intptr_t value, std::uintptr_t window, std::uintptr_t instance);
  // The vm call before a control's rows go to the host's application server: the host object whose results they
  // are, which the host's server side asks for (ResultsSender) while it takes them. 0 stands for a control without
  // one. False for an object this context does not know, which leaves the sender none.
  bool SendResultsOf(std::uintptr_t handle);
  std::uintptr_t ResultsSender() const { return results_sender_; }
  // vmFindEvent: the event of that name and signature, or null.
  const HostObject::Event* FindEvent(std::uintptr_t handle, std::u16string_view name,
                                     const std::vector<std::uint16_t>& signature) const;

  // vmHostText selectors.
  static constexpr int kApplicationName = 8;

  // While the no-dialog word is set the engine shows no message box or dialog of its own.
  bool NoDialog() const { return no_dialog_; }
  void SetNoDialog(bool no_dialog) { no_dialog_ = no_dialog; }

  // vmHostText: the host's text for a selector; empty when the host gave none.
  std::u16string HostText(int selector) const;
  void SetHostText(int selector, std::u16string text);

  // vmRegisterModule: hands a module that the engine loaded to the host's callback; nothing without one.
  void RegisterModule(void* module) const;
  void SetModuleCallback(std::function<void(void* module)> callback) { module_callback_ = std::move(callback); }

  // vmObjectWindow: the window handle of a script object, through the host's callback; 0 without one.
  std::uintptr_t ObjectWindow(ScriptObject object) const;
  void SetObjectWindowCallback(std::function<std::uintptr_t(ScriptObject)> callback) {
    object_window_ = std::move(callback);
  }

  // What the host tells of a script object that a graph function is called on (vmArgIsControlTarget,
  // vmTargetGraph, vmTargetIsScatter, vmObjectOp1796): whether it is a control (else a stand-alone graph control),
  // the graph of a graph control, whether that graph shows a scatter graph, and the object of a control. Without
  // a callback: no, 0, no, 0.
  struct TargetCallbacks {
    std::function<bool(ScriptObject)> isControl;
    std::function<std::uintptr_t(ScriptObject)> graph;
    std::function<bool(ScriptObject)> isScatter;
    std::function<std::uintptr_t(ScriptObject)> instance;
  };
  void SetTargetCallbacks(TargetCallbacks callbacks) { targets_ = std::move(callbacks); }
  bool IsControlTarget(ScriptObject object) const { return targets_.isControl && targets_.isControl(object); }
  std::uintptr_t TargetGraph(ScriptObject object) const { return targets_.graph ? targets_.graph(object) : 0; }
  bool TargetIsScatter(ScriptObject object) const { return targets_.isScatter && targets_.isScatter(object); }
  std::uintptr_t TargetInstance(ScriptObject object) const { return targets_.instance ? targets_.instance(object) : 0; }

  // vmResolveEnumType: the type word that a pair (type reference in the low half, type word in the high half)
  // resolves to; the pair's own type word (its high half) when the host resolves nothing.
  std::uint32_t ResolveEnumType(std::uint32_t pair) const {
    return resolve_enum_type_ ? resolve_enum_type_(pair) : pair;
  }
  void SetEnumTypeResolver(std::function<std::uint32_t(std::uint32_t)> resolver) {
    resolve_enum_type_ = std::move(resolver);
  }

  // vmGetLibraryList: the object libraries the host's script machine searches, in order; empty when it names none.
  const std::vector<std::u16string>& Libraries() const { return libraries_; }
  void SetLibraries(std::vector<std::u16string> libraries) { libraries_ = std::move(libraries); }

  GlobalFunctionRegistry& GlobalFunctions() { return global_functions_; }
  const GlobalFunctionRegistry& GlobalFunctions() const { return global_functions_; }

 private:
  bool no_dialog_ = false;
  std::map<int, std::u16string> host_texts_;
  std::function<void(void*)> module_callback_;
  std::function<std::uintptr_t(ScriptObject)> object_window_;
  GlobalFunctionRegistry global_functions_;
  TargetCallbacks targets_;
  std::function<std::uint32_t(std::uint32_t)> resolve_enum_type_;
  std::vector<std::u16string> libraries_;
  std::map<std::uintptr_t, std::unique_ptr<HostObject>> host_objects_;
  std::uintptr_t results_sender_ = 0;
};

}  // namespace rp::runtime
