#pragma once
// The message box of the data operations: a refused retrieval argument, a database error, a failed connection or
// update that the host did not handle.

#include <cstdint>
#include <string_view>

namespace rp {

struct RPInstance;

// The answers of the database-error event (1536) that keep the box away: 1 (the host showed it) and 3 (nothing).
bool rpDatabaseErrorShowsBox(std::int32_t answer);

// Shows `text` in a box without owner, task-modal with the exclamation icon, captioned with the instance's message
// title or "Recordpane Error"; nothing when the instance keeps its messages to itself. The host's code may run
// while the box is up: when the instance was destroyed meanwhile the operation is abandoned (1536) and, without a
// recovery point, false is answered.
bool rpShowErrorBox(RPInstance& instance, std::u16string_view text);

}  // namespace rp
