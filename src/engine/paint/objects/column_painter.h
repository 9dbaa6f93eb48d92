#pragma once
// The painter of column objects: the display text of the row's item through its display format, code table or
// edit style, the edit-style renderings (check box, radio buttons, drop-down button), alignment, wrapping and
// ellipsis, the selected and hot looks, the themed edit frame, backgrounds and borders.

#include <memory>
#include <optional>
#include <string>

#include "engine/paint/paint_service.h"

namespace rp {

struct RPColumnPart;

// The display text of an item and the colour its display format gives it (0 for none).
struct RPCellText {
  std::u16string text;
  std::uint32_t colour = 0;
};
// Formats the item of (row, column) of the Primary buffer for a column object: through its code table for the
// lookup styles, as a row of mask characters for a password edit, else with its display format (the instance's
// default of the type without one).
RPCellText rpColumnDisplayText(RPInstance& instance, RPColumnPart& part, std::int32_t row);
// The same text written into `text` (what it held is replaced, its storage kept, for callers that format many
// cells); answers the colour.
std::uint32_t rpColumnDisplayTextInto(RPInstance& instance, RPColumnPart& part, std::int32_t row, std::u16string& text);
// The text a drop-down child column shows for its item of `row`, looked up in `child` (none: the item's text).
RPCellText rpDropDownChildDisplayText(RPInstance& instance, RPColumnPart& part, std::int32_t row, RPInstance* child);
// The item's text as the edit styles compare it ("null!" for a null item is the caller's): nothing for null.
std::optional<std::u16string> rpColumnItemText(RPInstance& instance, int column, std::int32_t row);

std::unique_ptr<IRPObjectPainter> rpMakeColumnPainter();

}  // namespace rp
