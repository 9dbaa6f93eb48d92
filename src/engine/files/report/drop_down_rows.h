#pragma once
// The rows of the drop-down children of a Recordpane's columns in the child-data storage of a report file
// ("neststg" beside "data"): one data block per drop-down column that has a child, in the stream
// "dataddrp_<nesting>_<column>_<row in detail>" (for the shared child of a nested report its nesting depth, and
// "_<row path>" appended).

#include <cstdint>

#include "engine/core/report_file_info.h"
#include "runtime/storage/storage.h"

namespace rp {

struct RPInstance;

// Writes the Primary rows of every drop-down child the instance has made. 0, or -8 when a stream cannot be made
// or a block cannot be written.
std::int16_t rpWriteDropDownRows(runtime::RPStorage& storage, RPInstance& instance);

// Reads the rows of every drop-down column that has a stream into its child, which is made first when the column
// has none yet; the child's own rows give way. A column without a stream keeps its child as it is. 0, or -8 when a
// block is damaged or does not fit the child.
std::int16_t rpReadDropDownRows(const runtime::RPStorage& storage, RPInstance& instance, TQRTextForm form);

}  // namespace rp
