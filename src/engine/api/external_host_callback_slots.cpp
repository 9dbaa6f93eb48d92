// External slots that keep the host's callbacks with an object: resources, services and web services.

#include "engine/api/external_slots.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/host_call_in.h"

namespace rp::callin::external {

std::int32_t SetResourceCallback(Self*, ::RPObject object, RPResourceCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).resource = reinterpret_cast<RPHostResourceFunc>(callback);
    if (RPRecordpane* presentation = instance.presentation.get(); presentation != nullptr) {
      // The web pages ask the same callback for the names of their pictures.
      presentation->webHost.resource = nullptr;
      if (callback != nullptr) {
        presentation->webHost.resource = [&instance](std::u16string_view name, std::u16string& resolved) {
          return rpLoadResourceThroughHost(instance, name, resolved);
        };
      }
    }
    return 1;
  });
}

std::int32_t SetHostCallback(Self*, ::RPObject object, RPHostServiceCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).service = reinterpret_cast<std::intptr_t>(callback);
    return 1;
  });
}

std::int32_t SetHostCallbackIfAttached(Self* self, ::RPObject object, RPHostServiceCallback callback) {
  if (SlotInstance(object) == nullptr) return 0;
  return SetHostCallback(self, object, callback);
}

// The host's web-service callback is kept with the object. The web-service retrieval calls the service through the
// table's connection alone and has no step that asks the host for a value, so nothing calls it.
std::int32_t SetWebServiceCallback(Self*, ::RPObject object, RPWebServiceCallback callback) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).webService = reinterpret_cast<std::intptr_t>(callback);
    return 1;
  });
}

}  // namespace rp::callin::external
