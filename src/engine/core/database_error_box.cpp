#include "engine/core/database_error_box.h"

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

bool rpShowDatabaseErrorBox(RPInstance& instance, std::int32_t hostAnswer, std::u16string_view message) {
  if (hostAnswer == 1 || hostAnswer == 3) {
    return false;
  }
  const std::u16string caption =
      !instance.messageTitle.empty()
          ? instance.messageTitle
          : runtime::MessageText(runtime::string_id::kRecordpaneError159).value_or(u"Recordpane Error");
  if (instance.state2.Has(State2::NoMessageBoxes)) {
    platform::LogUnshownMessage(message, caption);
    return false;
  }
  // Without an owner window: the box must not depend on the control, which a handler may have destroyed.
  platform::MessageBox(platform::Hwnd{}, message, caption, platform::MB_TASKMODAL | platform::MB_ICONEXCLAMATION);
  // The host's code may have run while the box was up: an instance destroyed meanwhile abandons the operation.
  rpEnterInstance(instance, kAbandonedAfterBox);
  return true;
}

}  // namespace rp
