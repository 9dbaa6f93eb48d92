// The report-file doors: objects and rows moved between a Recordpane and report files.

#include <string>

#include "engine/api/export_support.h"
#include "engine/api/recovery.h"
#include "engine/api/window_door.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/report_files.h"
#include "recordpane/report.h"

namespace rp {
namespace {

// Runs `work` on the live object at a recovery point: -5 when the handle is no live object, -1 when abandoned.
template <class Result, class Work>
Result OnObject(::RPObject object, Work&& work) {
  return Guarded(Result{-1}, [&]() -> Result {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return kReportMissing;
    return RunAtRecoveryPoint(
        *instance, [&]() -> Result { return work(*instance); }, Result{-1});
  });
}

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

RP_API ::RPObject rpLoadFile(const RPChar* file, void* scriptContext) {
  return Guarded(::RPObject{nullptr}, [&] {
    EngineState();
    const std::u16string_view path = HostText(file);
    if (path.empty()) return ::RPObject{nullptr};
    std::unique_ptr<RPInstance> instance = rp::rpLoadFile(path, static_cast<runtime::ScriptContext*>(scriptContext));
    if (instance == nullptr) return ::RPObject{nullptr};
    return reinterpret_cast<::RPObject>(AdoptInstance(std::move(instance)));
  });
}

RP_API ::RPObject rpLoadRP(::RPObject object, const RPChar* name) {
  return Guarded(::RPObject{nullptr}, [&] {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr) return ::RPObject{nullptr};
    std::unique_ptr<RPInstance> child = rp::rpLoadRP(*entry.Instance(), HostText(name));
    return child != nullptr ? reinterpret_cast<::RPObject>(AdoptInstance(std::move(child))) : ::RPObject{nullptr};
  });
}

RP_API int16_t rpLoadDataFromFile(::RPObject object, const RPChar* file) {
  return OnObject<std::int16_t>(object, [&](RPInstance& instance) {
    const std::u16string_view path = HostText(file);
    return path.empty() ? kReportMissing : rp::rpLoadDataFromFile(instance, path);
  });
}

RP_API int32_t rpSaveData(const RPChar* file, RPHwnd window) {
  const std::u16string_view path = HostText(file);
  if (path.empty()) return kReportMissing;
  if (window == 0) {
    return Guarded(std::int32_t{kReportFailed}, [&] { return std::int32_t{rp::rpSaveData(path, nullptr)}; });
  }
  return WindowDoor<std::int32_t>(
      window, [&](RPInstance& instance, RPRecordpane&) { return std::int32_t{rp::rpSaveData(path, &instance)}; });
}

RP_API int16_t rpSaveDataCopy(const RPChar* destination, const RPChar* source) {
  return Guarded(std::int16_t{kReportFailed},
                 [&] { return rp::rpSaveDataCopy(HostText(destination), HostText(source)); });
}

RP_API int32_t rpSaveObjects(const RPChar* file, RPHwnd window) {
  const std::u16string_view path = HostText(file);
  if (path.empty()) return kReportMissing;
  return WindowDoor<std::int32_t>(
      window, [&](RPInstance& instance, RPRecordpane&) { return std::int32_t{rp::rpSaveObjects(path, instance)}; });
}

// TODO: the doors over a storage that the host opened itself (load and save of the object, of its rows and of a
// copy of them), once the C interface has a storage handle to hand to the engine; the engine's own storage
// operations behind them (RPTQRFile, rpLoadDataStorage) take any storage tree already.

RP_API int32_t rpGetTqrDataVersion(const RPChar* file) {
  return Guarded(std::int32_t{-1}, [&] {
    const std::u16string_view path = HostText(file);
    return path.empty() ? std::int32_t{-1} : rp::rpGetTqrDataVersion(path);
  });
}

}  // extern "C"
