// External slots of nested children: a row's child taken by the host and released again.

#include "engine/api/external_slots.h"

#include <cstdint>

#include "engine/core/host_call_in.h"
#include "engine/data/nested_report.h"
#include "runtime/text/case_mapping.h"

namespace rp::callin::external {

std::int32_t ReleaseNestedChild(Self*, intptr_t, ::RPObject child, std::int32_t) {
  Raw(child, [&](RPInstance& instance) -> std::int32_t {
    rpHostCallIn(instance).releasedChild = true;
    rpReleaseNestedChild(instance);
    return 1;
  });
  return 1;
}

std::int32_t AcquireNestedChild(Self*, ::RPObject object, const RPChar* name, std::int32_t row, ::RPObject* child,
                                RPHwnd* childWindow) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    RPObjectRecord* report =
        name != nullptr ? instance.presentation->LookupRecord(runtime::shLowerText(HostText(name))) : nullptr;
    if (report == nullptr) return 0;
    // The child stays held for the row until the host releases it (its release slot).
    RPNestedReport held(false);
    RPInstance* found = report->kind == ObjectKind::Report ? held.AttachOrCreate(instance, *report, row - 1) : nullptr;
    if (found != nullptr && !IsLiveInstance(found)) found = nullptr;
    if (found != nullptr) {
      if (RPHostCallIn* callIn = rpFindHostCallIn(*found)) callIn->releasedChild = false;
    }
    Put(child, found != nullptr ? reinterpret_cast<::RPObject>(LendInstance(found)) : nullptr);
    Put(childWindow, found != nullptr ? WindowHandle(*found) : RPHwnd{0});
    return 1;
  });
}

}  // namespace rp::callin::external
