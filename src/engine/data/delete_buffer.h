#pragma once
// The Deleted buffer: rows deleted since the last successful update, kept for its deletions. Never positioned.

#include "engine/data/data_buffer.h"

namespace rp {

class RPDeleteBuffer final : public RPDataBuffer {
 public:
  RPDeleteBuffer() : RPDataBuffer(nullptr, nullptr, false) {}
  RPDeleteBuffer(RPInstance* instance, RPTableRecord* table) : RPDataBuffer(instance, table, false) {}
  BufferId Id() const override { return BufferId::Deleted; }
  std::u16string_view Name() const override { return u"Deleted"; }
  std::uint32_t InitialCapacity() const override { return 10; }
};

}  // namespace rp
