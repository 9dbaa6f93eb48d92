/*
 * Defines the object record's default constructor and destructor out of line.
 */
#include "engine/gobs/object_record.h"

namespace rp {

RPObjectRecord::RPObjectRecord() = default;
RPObjectRecord::~RPObjectRecord() = default;

}  // namespace rp
