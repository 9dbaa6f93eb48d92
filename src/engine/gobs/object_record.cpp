#include "engine/gobs/object_record.h"

#include "engine/gobs/object_extension.h"

namespace rp {

RPObjectRecord::RPObjectRecord() = default;
RPObjectRecord::~RPObjectRecord() = default;

}  // namespace rp
