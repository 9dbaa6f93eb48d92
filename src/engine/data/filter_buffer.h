#pragma once
// The Filter buffer: the rows that the filter hides, with the compiled filter. Never positioned.

#include "engine/data/data_buffer.h"
#include "engine/expr/expr_node.h"

namespace rp {

class RPFilterBuffer final : public RPDataBuffer {
 public:
  RPFilterBuffer() : RPDataBuffer(nullptr, nullptr, false) {}
  RPFilterBuffer(RPInstance* instance, RPTableRecord* table) : RPDataBuffer(instance, table, false) {}
  BufferId Id() const override { return BufferId::Filter; }
  std::u16string_view Name() const override { return u"Filter"; }
  // Also clears the pending and suffix flags; the compiled filter stays.
  void Reset() override;
  // Also takes the compiled filter and the pending flag.
  void CopyRowsFrom(const RPDataBuffer& other) override;

  AttrRef filter;              // the compiled filter expression
  bool filterPending = false;  // a filter text was set and not yet applied
  bool suffix = false;         // the filter text ended in " \s", which was stripped before compiling
};

}  // namespace rp
