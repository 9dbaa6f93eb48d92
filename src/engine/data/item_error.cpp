#include "engine/data/item_error.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "engine/core/instance_flags.h"
#include "engine/core/recordpane.h"
#include "engine/data/table_record.h"
#include "engine/expr/attr_eval.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "platform/window/message_box.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {
namespace {

constexpr std::size_t kShownTextLength = 80;

std::u16string TableText(std::uint16_t id) {
  const auto text = runtime::StringTableText(id);
  return text ? std::u16string(*text) : std::u16string();
}

// The column's validation message for the row: its expression's value or its constant; empty when it has none.
std::u16string ValidationMessage(RPInstance& instance, int column, std::int32_t row) {
  if (!instance.table || column < 1 || column >= instance.table->ColumnCount()) return {};
  RPColumnDef& def = instance.table->columns[static_cast<std::size_t>(column)];
  if (!def.validationMessage) return {};
  ScopedValue<std::int32_t> evaluating(instance.evaluationRow, row);
  const TextRef text = rpEvalStrAttr(instance, def.validationMessage.get());
  return text ? std::u16string(text.View()) : std::u16string();
}

// Shows a message about an item in a box without owner (logged instead while message boxes are off). The message
// box runs a message loop that may enter the engine again, or destroy the instance: the caller's recovery point
// takes it then, as NotifyHost does for the event. Without one the caller must not touch the instance: callers test
// it before going on.
void ShowItemMessage(RPInstance& instance, const std::u16string& message) {
  const std::u16string caption =
      !instance.messageTitle.empty() ? instance.messageTitle : TableText(runtime::string_id::kRecordpaneError159);
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(message, caption);
    return;
  }
  // While the box is up, the focus it takes from the editor accepts nothing. The flag is cleared only once the
  // instance is known to live on.
  instance.edit.reportingItemError = true;
  platform::MessageBox(platform::Hwnd{}, message, caption, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
  if (rpSurvivedMessagePump(instance)) instance.edit.reportingItemError = false;
}

}  // namespace

std::optional<std::u16string> rpItemEventText(RPInstance& instance, RPObjectRecord* columnObject,
                                              const std::optional<std::u16string>& text) {
  if (!text || columnObject == nullptr || columnObject->kind != ObjectKind::Column || columnObject->part == nullptr ||
      instance.presentation == nullptr) {
    return text;
  }
  const auto& part = columnObject->KindPart<RPColumnPart>();
  if (!part.HasStyle(EditStyle::RichEdit)) return text;
  return instance.presentation->RtfPlainText(*text);
}

std::u16string rpItemErrorMessage(RPInstance& instance, const std::optional<std::u16string>& text, int column,
                                  std::int32_t row, bool required) {
  std::u16string shown = text ? text->substr(0, kShownTextLength) : std::u16string(u"null!");
  if (instance.state.Has(State::QueryMode)) {
    const std::u16string format = TableText(runtime::string_id::kSpecifiedCriterionIsInvalid);
    if (!format.empty()) return runtime::FormatMessage(format, {shown});
  } else if (std::u16string message = ValidationMessage(instance, column, row); !message.empty()) {
    return message;
  }
  if (required) return TableText(runtime::string_id::kValueRequiredForThisItem);
  return runtime::FormatMessage(TableText(runtime::string_id::kItemDoesNotPassTheValidationTest), {shown});
}

ItemErrorAnswer rpReportItemError(RPInstance& instance, const std::optional<std::u16string>& text,
                                  RPObjectRecord* columnObject, std::int32_t row, int column, bool required) {
  // The event's text stays alive while the host reads it.
  const std::optional<std::u16string> shown = rpItemEventText(instance, columnObject, text);
  const std::u16string* eventText = shown ? &*shown : nullptr;
  const std::int32_t answer =
      FireItemEvent(instance, HostEvent::ItemError, row, columnObject, static_cast<std::int16_t>(column), eventText);
  switch (answer) {
    case 1:
      return ItemErrorAnswer::Refused;
    case 2:
      return ItemErrorAnswer::Accepted;
    case 3:
      return ItemErrorAnswer::KeepOldValue;
    default:
      break;
  }
  ShowItemMessage(instance, rpItemErrorMessage(instance, text, column, row, required));
  return ItemErrorAnswer::Shown;
}

void rpReportRichTextTooLong(RPInstance& instance, const std::u16string& text, RPObjectRecord* columnObject,
                             std::int32_t row, int column, std::int32_t room) {
  const std::int32_t answer = FireRichTextTooLong(instance, row, columnObject, static_cast<std::int16_t>(column), text);
  if (answer != 0 && answer != 2) return;
  ShowItemMessage(instance, runtime::FormatMessage(
                                TableText(runtime::string_id::kRichTextExceedsColumn),
                                {static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX)), room}));
}

}  // namespace rp
