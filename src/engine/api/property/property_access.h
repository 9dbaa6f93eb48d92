#pragma once
// What a read or write through a property path works on: the instance that holds the rows (the share master of a
// table that shows another's rows), with query mode and the nested-child mark switched off while it lasts.

#include <cstdint>
#include <optional>

#include "engine/core/instance.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"

namespace rp::property {

class AccessScope {
 public:
  enum class Access { Read, Write };
  // A read also switches the nested-child mark off; a write leaves it, so that a nested child's items are stored
  // as a nested child's.
  explicit AccessScope(RPInstance& start, Access access = Access::Read);
  AccessScope(const AccessScope&) = delete;
  AccessScope& operator=(const AccessScope&) = delete;
  ~AccessScope();

  RPInstance& Instance() const { return instance_; }

 private:
  RPInstance& instance_;
  std::optional<RPQueryModeOff> queryModeOff_;
  bool nestedChildMark_ = false;
};

// The rows of buffer 0 Primary, 1 Deleted or 2 Filter.
std::int32_t BufferRowCount(const RPTableRecord& table, int buffer);

}  // namespace rp::property
