/*
 * Decides whether a database error still needs a message box, and shows such boxes while checking
 * that the instance outlives them.
 */
#include "engine/data/error_box.h"

#include <string>

#include "engine/core/host_events.h"
#include "engine/core/instance.h"
#include "platform/window/message_box.h"
#include "runtime/text/message_text.h"
#include "runtime/text/string_table.h"

namespace rp {

namespace {
constexpr std::int32_t kAbandonedAfterBox = 1536;
}  // namespace

bool rpDatabaseErrorShowsBox(std::int32_t answer) {
  return answer != 1 && answer != 3;
}

bool rpShowErrorBox(RPInstance& instance, std::u16string_view text) {
  // A suppressed box answers true, as if it had been shown and closed with the instance intact, so
  // the caller carries on.
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    return true;
  }
  const std::u16string caption =
      !instance.messageTitle.empty()
          ? instance.messageTitle
          : runtime::MessageText(runtime::string_id::kRecordpaneError159).value_or(u"Recordpane Error");
  platform::MessageBox(platform::Hwnd{}, text, caption, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
  return rpEnterInstance(instance, kAbandonedAfterBox);
}

}  // namespace rp
