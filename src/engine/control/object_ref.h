#pragma once
// Object references: what the host's script sees of a Recordpane and of each object inside it. A reference names
// a control (or a window-less instance), an object, a slice of the data and the property path reached so far. The
// engine hands references to the host in events and lets them go afterwards; each lives in a script object of
// class kObjectRefClass, whose uses the engine counts.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/window_types.h"
#include "runtime/script/script_objects.h"

namespace rp {

struct RPInstance;
struct RPObjectRecord;

namespace runtime {
class ScriptContext;
}

// Path flags of a reference.
enum class ObjectRefFlag : std::uint16_t {
  Primary = 0x0010,
  Current = 0x0020,
  WholeRange = 0x0040,  // the value is assigned to the whole range
  Selected = 0x0080,
  Original = 0x0100,
  Filter = 0x0200,
  Delete = 0x0400,
  NestedRowByIndex = 0x0800,
  Compute = 0x1000,  // the object is a computed field
  Column = 0x2000,   // the reference names a column
  Data = 0x4000,
  Ole = 0x8000,  // the object is an OLE object
};

struct RPObjectRef {
  platform::Hwnd window;             // the control window; null for a window-less instance
  RPInstance* instance = nullptr;    // set when the window is null, or after a step into a child instance
  std::u16string name;               // the path reached so far; empty for the root reference
  RPObjectRecord* object = nullptr;  // the object named, or null
  std::uint32_t firstRow = 0;        // 0-based
  std::int16_t firstColumn = 0;      // columns count from 1
  std::uint32_t lastRow = 0;
  std::int16_t lastColumn = 0;
  std::uint32_t parentRow = 0;  // the parent row whose nested report the reference names
  std::int16_t columnNumber = 0;
  std::uint16_t flags = 0;

  bool Has(ObjectRefFlag flag) const { return (flags & static_cast<std::uint16_t>(flag)) != 0; }
};

// Script classes of the references and of a window-less data store.
inline constexpr std::uint32_t kObjectRefClass = 0x409F;
inline constexpr std::uint32_t kDataStoreClass = 0x408A;

// A script object made by the engine; 0 is none.
using ScriptObjectHandle = runtime::ScriptObjectHandle;

// A new reference to the object (or, without one, to column `column`, or to the whole control for 0), with one
// use. 0 when the instance has no script context. An unnamed object without a column number is given a generated
// name, which it keeps.
ScriptObjectHandle rpNewObjectRef(RPInstance& instance, RPObjectRecord* object, std::int16_t column);
// A new reference with one use that holds `record` (a step of a property path made it).
ScriptObjectHandle rpAdoptObjectRef(std::unique_ptr<RPObjectRef> record);
// Takes one more use of a reference (while an event hands it to the host).
void rpHoldObjectRef(ScriptObjectHandle reference);
// Drops one use; the reference is destroyed with its last. Answers the uses left (0 for an unknown reference).
int rpReleaseObjectRef(runtime::ScriptContext* script, ScriptObjectHandle reference);
// The record of a live reference, or null.
const RPObjectRef* ObjectRefRecord(ScriptObjectHandle reference);
// The script class of a live script object made by the engine; 0 when unknown.
std::uint32_t ScriptObjectClass(ScriptObjectHandle object);

// The root reference of a control: for the live window's instance, or (window null) for the data store that the
// host object stands for. Stores the host object in the instance. Null when no instance stands behind them.
RPObjectRef* rpCreateObjectStorage(platform::Hwnd window, std::uintptr_t hostObject, runtime::ScriptContext* script);
// The root reference of the instance's control (its window's, or the window-less instance's own), which stores the
// host object in the instance.
RPObjectRef* rpCreateObjectStorage(RPInstance& instance, std::uintptr_t hostObject);
// Frees a root reference made by rpCreateObjectStorage; null is ignored. Answers 1.
int rpDestroyObjectStorage(RPObjectRef* root);
// Makes the host object of a window-less data store known, so that rpCreateObjectStorage finds its instance.
ScriptObjectHandle rpNewDataStoreObject(RPInstance& instance);

}  // namespace rp
