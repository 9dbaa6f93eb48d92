#pragma once
// Accepting a new text for the table's current item: the step that turns what the user chose or typed into the
// item's value, with the host's item-changed event, the modified marks and the redraw of what depends on it.

#include <optional>
#include <string_view>

namespace rp {

struct RPInstance;

// Accepts `text` for the current item (the table's current row and column): "null!" (in any case) stands for
// null; nothing takes the pending edit text. The text counts as a change only while the edit-changed mark is set.
// Answers 1 when the value was stored or there was nothing to store (read-only, no current item, a deleted row,
// an unchanged value, or the host's item-changed answer 2), 0 when it was refused (no value of the column's type,
// or the host's answer 1). The edit-changed mark is cleared unless the text was refused.
int rpAcceptText(RPInstance& instance, std::optional<std::u16string_view> text);

}  // namespace rp
