#pragma once
// The "Save Graph As" dialog: the file, its save type, the text encoding and whether a heading row is written.

#include <cstdint>

#include "engine/graph/graph_save.h"

namespace rp {

// Runs the dialog over the graph's window: 0 when the user confirmed (the request updated), -1 when cancelled or
// when the dialog cannot be shown; the request is unchanged then.
int bgrRunSaveDataDialog(std::uint64_t owner, BGRSaveRequest& request);

}  // namespace rp
