#pragma once
// The rows of the nested-report children of a Recordpane's rows in the child-data storage of a report file
// ("neststg" beside "data"): one data block per parent row and report object that holds rows, in the stream
// "datanest_<key + 1>_<nested number>", where the key is the parent row's index (its row id in a save with row
// states), with "_<index path>_<row path>" appended below the first level of nesting.

#include <cstdint>

#include "runtime/storage/storage.h"

namespace rp {

struct RPInstance;

// Writes the rows every nested child holds for every Primary row of `parent`, and below them the rows of their own
// children. 0, or -8 when a stream cannot be made or a block cannot be written.
std::int16_t rpWriteNestedRows(runtime::RPStorage& storage, RPInstance& parent, bool rowIdKeys);

// Whether `storage` holds rows of nested children at all.
bool rpHoldsNestedRows(const runtime::RPStorage& storage);

// Makes the nested children of every Primary row of `parent` whose rows the kept nested-data storage of its top
// instance holds, so that they take those rows (rpLoadNestedRows) rather than retrieve.
void rpMakeNestedChildrenFromFile(RPInstance& parent);

// A nested child is being made for parent row `row` of report `nestedNumber`: when the kept nested-data storage
// of the top instance holds its rows, they go into the child's (empty) buffers, and so do the rows of its own
// children below. False when there are none to take, or they are damaged; the child then retrieves.
[[nodiscard]] bool rpLoadNestedRows(RPInstance& parent, RPInstance& child, std::uint16_t nestedNumber,
                                    std::int32_t row);

}  // namespace rp
