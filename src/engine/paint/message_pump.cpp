// The message pump of a paint while printing: the window stays responsive and the user can cancel the job between
// objects and rows.

#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recovery.h"
#include "engine/paint/paint_service.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"

namespace rp {

int RPPaintService::PumpMessages() {
  RPInstance& instance = Instance();
  if (Aborted()) {
    return 1;
  }
  // Taking a message dispatches nothing: with none waiting (nearly every object of a print) the instance needs no
  // entry to stay readable, and only its check is left.
  platform::Msg msg;
  if (!platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) {
    EnsureInstanceAlive(instance, kAbandonedInPump);
    return Aborted() ? 1 : 0;
  }
  const std::int32_t row = instance.evaluationRow;
  bool quit = false;
  {
    InstanceEntry entry(&instance);  // the instance stays readable for the check, whatever the messages do
    // Messages after a WM_QUIT stay queued; the WM_QUIT is posted again for the host's own loop.
    do {
      if (msg.message == platform::WM_QUIT) {
        quit = true;
        platform::PostThreadMessage(platform::WM_QUIT, msg.wParam, msg.lParam);
        break;
      }
      platform::TranslateMessage(msg);
      platform::DispatchMessage(msg);
    } while (platform::PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE));
    // A control destroyed by a dispatched message abandons the whole paint.
    EnsureInstanceAlive(instance, kAbandonedInPump);
  }
  instance.evaluationRow = row;
  return quit || Aborted() ? 1 : 0;
}

}  // namespace rp
