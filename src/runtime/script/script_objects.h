#pragma once
// The script objects that the engine makes for a host's script: each has a class id, the record attached to it
// and a use count; it goes with its last use. Handles are never reused, so a handle kept past its object's end
// finds nothing.

#include <cstdint>
#include <memory>

namespace rp::runtime {

// A script object; 0 is none.
using ScriptObjectHandle = std::uintptr_t;

// A new object of `classId` with one use, holding `record` (which may be null) and a word of the maker's.
ScriptObjectHandle NewScriptObject(std::uint32_t classId, std::shared_ptr<void> record, std::uintptr_t word = 0);
// Takes one more use of a live object; nothing for an unknown handle.
void HoldScriptObject(ScriptObjectHandle object);
// Drops one use; the object ends with its last. Answers the uses left (0 for an unknown handle).
int ReleaseScriptObject(ScriptObjectHandle object);
// The class id of a live object; 0 when unknown.
std::uint32_t ScriptObjectClassOf(ScriptObjectHandle object);
// The record attached to a live object of `classId`, or null (unknown handle, another class).
void* ScriptObjectRecord(ScriptObjectHandle object, std::uint32_t classId);
// The maker's word of a live object of `classId`; 0 when there is none.
std::uintptr_t ScriptObjectWord(ScriptObjectHandle object, std::uint32_t classId);

}  // namespace rp::runtime
