#pragma once
// Repeating-value suppression of the columns named in the "sparse(" clause: on each row about to be painted, an
// object of the sparse list is suppressed when it and every object before it in the list repeat the value of the
// row before. A row starts afresh (shows every value) when it is the first row on screen, when a group run starts
// at it (outside the crosstab style), or when it begins a new page or page-count group.

#include <cstdint>

namespace rp {

struct RPInstance;

// Sets the instance's suppressed marks (sparseSuppressed) for Primary row `row`. Nothing with an empty list.
void rpComputeSuppressedValues(RPInstance& instance, std::int32_t row);

}  // namespace rp
