#pragma once
// The message box of a database error. The host sees the error first, through the database-error event (1536);
// its answer decides whether the user sees it too.

#include <cstdint>
#include <string_view>

namespace rp {

struct RPInstance;

// Shows `message` in a task-modal box with the exclamation icon, titled with the instance's message title or
// "Recordpane Error", unless the host answered the database-error event with 1 or 3 (`hostAnswer`; 0 when the
// event was not raised) or the instance shows no message boxes. Whether the box was shown. The host's code may run
// while the box is up: when the instance was destroyed meanwhile, the operation is abandoned (1536).
bool rpShowDatabaseErrorBox(RPInstance& instance, std::int32_t hostAnswer, std::u16string_view message);

}  // namespace rp
