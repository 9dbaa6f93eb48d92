#pragma once
// The item error report: what happens to a value that failed conversion or validation. The host hears of it first
// (event 512); unless the host decides, the engine shows its own message.

#include <cstdint>
#include <optional>
#include <string>

namespace rp {

struct RPInstance;
struct RPObjectRecord;

// The answers of the report, as the host gives them to event 512.
enum class ItemErrorAnswer : std::int32_t {
  Shown = 0,         // the message was shown (or suppressed); the value is refused
  Refused = 1,       // refused without message
  Accepted = 2,      // the host takes the value as it is
  KeepOldValue = 3,  // refused without message; the focus may move on
};

// Reports that `text` (null: a null value) failed for the column object in the 0-based Primary `row` of table
// column `column`; `required` says that a value was missing. Raises event 512 when it is enabled; on answer 0 (or
// without the event) shows "Value required for this item.", the column's validation message or "Item '...' does
// not pass the validation test." unless messages are suppressed. The host may destroy the instance meanwhile:
// the operation is then abandoned through the recovery point.
ItemErrorAnswer rpReportItemError(RPInstance& instance, const std::optional<std::u16string>& text,
                                  RPObjectRecord* columnObject, std::int32_t row, int column, bool required);

// A rich text longer than its column can hold (`room` characters), for the column object in the 0-based Primary
// `row`: the host hears of it first (event 3088 with the row + 1, a reference to the column object and the text,
// while the second mask's bit 0x2000 is set); unless it answers other than 0 and 2, "Rich Text entered requires ...
// This exceeds the size of the column ..." is shown. The text is refused either way.
void rpReportRichTextTooLong(RPInstance& instance, const std::u16string& text, RPObjectRecord* columnObject,
                             std::int32_t row, int column, std::int32_t room);

// The text that the item events give the host for a column object's text: for a rich-text column its readable
// text (the stored rich text itself stays in the edit), else the text as it is.
std::optional<std::u16string> rpItemEventText(RPInstance& instance, RPObjectRecord* columnObject,
                                              const std::optional<std::u16string>& text);

// The message the report shows (without event): exposed for the message's own rules.
std::u16string rpItemErrorMessage(RPInstance& instance, const std::optional<std::u16string>& text, int column,
                                  std::int32_t row, bool required);

}  // namespace rp
