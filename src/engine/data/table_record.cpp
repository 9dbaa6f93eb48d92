#include "engine/data/table_record.h"

#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/query_criteria.h"
#include "engine/data/swap_file.h"

namespace rp {

RPTableRecord::RPTableRecord() = default;
RPTableRecord::~RPTableRecord() = default;

}  // namespace rp
