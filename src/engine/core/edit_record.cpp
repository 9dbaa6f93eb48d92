/*
 * Defines the record's special members where EditMask is a complete type, which destroying its
 * owning pointer requires.
 */
#include "engine/core/edit_record.h"

#include "runtime/mask/edit_mask.h"

namespace rp {

RPEditRecord::RPEditRecord() = default;
RPEditRecord::RPEditRecord(RPEditRecord&&) noexcept = default;
RPEditRecord& RPEditRecord::operator=(RPEditRecord&&) noexcept = default;
RPEditRecord::~RPEditRecord() = default;

}  // namespace rp
