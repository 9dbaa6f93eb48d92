// The semantic slots that print, show print preview and hold what the shared run-time was handed.

#include <cstdint>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "recordpane/callin.h"
#include "recordpane/messages.h"
#include "recordpane/window.h"

namespace rp::callin::semantic {

namespace {

// What the shared run-time was last handed; nothing else stands behind these calls.
std::intptr_t lastShared554 = 0, lastShared550 = 0;

}  // namespace

std::int32_t PrintSlot(Self*, ::RPObject object, std::int32_t flags, std::int32_t* out) {
  return Redirected(object, out, {RPM_PRINT, static_cast<RPWParam>(flags), 0, -1},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.Print(flags != 0, nullptr); });
}

std::int32_t SharedCall554(Self*, intptr_t value) {
  lastShared554 = value;
  return 0;
}

std::int32_t SharedCall550(Self*, intptr_t value) {
  lastShared550 = value;
  return 1;
}

std::int32_t PrintOrProxy(Self*, ::RPObject object, std::int32_t flag, std::int32_t* out) {
  return Redirected(
      object, out, {RPM_PRINT, static_cast<RPWParam>(flag != 0 ? 17 : 16), 0, -1},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.PrintOrProxy(flag != 0, nullptr); });
}

// The object is shown as printed pages from now on, as print.preview=yes shows it.
std::int32_t MarkPreview(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_MARKPREVIEW, 0, 0, 0}, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.ModifyRequest(u"recordpane.print.preview=yes");
    return 0;
  });
}

std::int32_t PrintDefault(Self*, ::RPObject object, intptr_t value) {
  const std::int32_t answer = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    const RPLResult printed = instance.window ? rpwSendMessage(WindowHandle(instance), RPM_PRINT, 0, value)
                                              : instance.presentation->Print(value != 0, nullptr);
    return printed < 0 ? -1 : 1;
  });
  return answer == 1 ? 1 : -1;
}

std::int32_t PrintOrProxyEx(Self*, ::RPObject object, std::int32_t flag, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.PrintOrProxy(flag != 0, nullptr); });
}

}  // namespace rp::callin::semantic
