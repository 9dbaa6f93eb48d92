/*
 * Keeps one process-wide table from handle to class id, use count, record and word, with a single
 * mutex that every function takes for its whole lookup. An object starts with one use; holds and
 * releases move the count, and the release that brings it to zero removes the entry. The getters
 * that take a class id answer only when it matches the entry's.
 */
#include "runtime/script/script_objects.h"

#include <map>
#include <mutex>
#include <utility>

namespace rp::runtime {
namespace {

struct Entry {
  std::uint32_t classId = 0;
  int uses = 0;
  std::shared_ptr<void> record;
  std::uintptr_t word = 0;
};

struct Table {
  std::mutex lock;
  std::map<ScriptObjectHandle, Entry> entries;
  ScriptObjectHandle next = 1;
};

Table& Objects() {
  static Table table;
  return table;
}

}  // namespace

ScriptObjectHandle NewScriptObject(std::uint32_t classId, std::shared_ptr<void> record, std::uintptr_t word) {
  Table& table = Objects();
  const std::lock_guard hold(table.lock);
  // The counter starts at 1, which keeps 0 free to mean no object, and it only goes up.
  const ScriptObjectHandle handle = table.next++;
  table.entries.emplace(handle, Entry{classId, 1, std::move(record), word});
  return handle;
}

void HoldScriptObject(ScriptObjectHandle object) {
  Table& table = Objects();
  const std::lock_guard hold(table.lock);
  if (const auto it = table.entries.find(object); it != table.entries.end()) ++it->second.uses;
}

int ReleaseScriptObject(ScriptObjectHandle object) {
  Table& table = Objects();
  // Locals are destroyed in reverse order, so `ending`, declared before the guard, lets go of the
  // record after the mutex is unlocked. A record whose destructor releases another script object
  // would otherwise lock the same non-recursive mutex twice.
  std::shared_ptr<void> ending;  // the record ends outside the lock
  const std::lock_guard hold(table.lock);
  const auto it = table.entries.find(object);
  if (it == table.entries.end()) return 0;
  const int left = --it->second.uses;
  if (left >= 1) return left;
  ending = std::move(it->second.record);
  table.entries.erase(it);
  return 0;
}

std::uint32_t ScriptObjectClassOf(ScriptObjectHandle object) {
  Table& table = Objects();
  const std::lock_guard hold(table.lock);
  const auto it = table.entries.find(object);
  return it == table.entries.end() ? 0 : it->second.classId;
}

void* ScriptObjectRecord(ScriptObjectHandle object, std::uint32_t classId) {
  Table& table = Objects();
  const std::lock_guard hold(table.lock);
  const auto it = table.entries.find(object);
  // The pointer is borrowed: the table's share keeps the record alive, so the caller needs a use
  // of the object while working with it.
  return it == table.entries.end() || it->second.classId != classId ? nullptr : it->second.record.get();
}

std::uintptr_t ScriptObjectWord(ScriptObjectHandle object, std::uint32_t classId) {
  Table& table = Objects();
  const std::lock_guard hold(table.lock);
  const auto it = table.entries.find(object);
  return it == table.entries.end() || it->second.classId != classId ? 0 : it->second.word;
}

}  // namespace rp::runtime
