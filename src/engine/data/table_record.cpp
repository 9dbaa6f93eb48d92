#include "engine/data/table_record.h"

#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/query_criteria.h"
#include "engine/data/swap_file.h"
#include "engine/expr/aggregate_list.h"

namespace rp {

RPTableRecord::RPTableRecord() = default;
RPTableRecord::~RPTableRecord() = default;

}  // namespace rp
