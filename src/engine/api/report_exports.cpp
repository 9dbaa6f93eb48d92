// The report-file doors: objects and rows moved between a Recordpane and report files.

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/api/export_support.h"
#include "engine/api/host_blocks.h"
#include "engine/api/host_call.h"
#include "engine/api/script_host.h"
#include "engine/api/storage_handles.h"
#include "engine/api/window_door.h"
#include "engine/control/engine_startup.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recovery.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/ole_streams.h"
#include "engine/files/report/report_files.h"
#include "recordpane/report.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/storage_files.h"

namespace rp {
namespace {

// Runs `work` on the live object at a recovery point: -5 when the handle is no live object, -1 when abandoned.
template <class Result, class Work>
Result OnObject(::RPObject object, Work&& work) {
  return Guarded(Result{-1}, [&]() -> Result {
    // The instance is taken from the entry, not from the handle, so a failed lookup shows up as
    // null in the test below. The entry stays in scope until RunHostCall has returned.
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr) return kReportMissing;
    return RunHostCall(
        *instance, [&]() -> Result { return work(*instance); }, Result{-1});
  });
}

}  // namespace

// Each key is the address of the tag that its own entry owns. A handle from the host is therefore
// only compared with the keys, and is not dereferenced unless it is found.
std::unordered_map<RPStorageTag*, std::unique_ptr<RPStorageTag>>& StorageHandles() {
  static std::unordered_map<RPStorageTag*, std::unique_ptr<RPStorageTag>> handles;
  return handles;
}

RPStorageHandle NewStorageHandle(std::shared_ptr<runtime::RPStorage> storage) {
  // A null storage becomes a null handle, so the doors can pass on the result of a failed creation
  // without testing it themselves.
  if (storage == nullptr) return nullptr;
  auto tag = std::make_unique<RPStorageTag>(RPStorageTag{std::move(storage)});
  // The address is read before the move, which leaves `tag` null. The tag itself does not move, so
  // the handle stays good until its entry is erased.
  RPStorageTag* handle = tag.get();
  StorageHandles().emplace(handle, std::move(tag));
  return handle;
}

// The caller gets a reference of its own, so a storage in use outlives the erasing of its handle.
// A null, unknown or released handle gives null.
std::shared_ptr<runtime::RPStorage> StorageOf(RPStorageHandle handle) {
  const auto found = StorageHandles().find(handle);
  return found != StorageHandles().end() ? found->second->storage : nullptr;
}

}  // namespace rp

using namespace rp;

extern "C" {

RP_API ::RPObject rpLoadFile(const RPChar* file, RPScriptContext* scriptContext) {
  return Guarded(::RPObject{nullptr}, [&] {
    // Called for its effect alone, before anything is loaded; the result is not used.
    EngineState();
    const std::u16string_view path = HostText(file);
    if (path.empty()) return ::RPObject{nullptr};
    // The qualifier picks the engine's function; the door of the same name is in the global
    // namespace. The other doors of this kind follow the same pattern.
    std::unique_ptr<RPInstance> instance = rp::rpLoadFile(path, ScriptContextOf(scriptContext));
    if (instance == nullptr) return ::RPObject{nullptr};
    // Ownership goes to AdoptInstance and the host receives a handle, which the other doors turn
    // back into an instance with ResolveInstance.
    return reinterpret_cast<::RPObject>(AdoptInstance(std::move(instance)));
  });
}

RP_API int32_t rpSaveFile(const RPChar* file, const RPChar* syntax, ::RPObject object) {
  return OnObject<std::int32_t>(
      object, [&](RPInstance& instance) { return rp::rpSaveFile(HostText(file), HostText(syntax), instance); });
}

// The entry on the parent is held while the child is loaded and adopted. A dead parent and a child
// that cannot be loaded both give null.
RP_API ::RPObject rpLoadRP(::RPObject object, const RPChar* name) {
  return Guarded(::RPObject{nullptr}, [&] {
    InstanceEntry entry(ResolveInstance(reinterpret_cast<InstanceHandle>(object)));
    if (entry.Instance() == nullptr) return ::RPObject{nullptr};
    std::unique_ptr<RPInstance> child = rp::rpLoadRP(*entry.Instance(), HostText(name));
    return child != nullptr ? reinterpret_cast<::RPObject>(AdoptInstance(std::move(child))) : ::RPObject{nullptr};
  });
}

// kReportMissing stands for two cases here: the handle is no live object, or the file name is
// empty. The object is tested first.
RP_API int16_t rpLoadDataFromFile(::RPObject object, const RPChar* file) {
  return OnObject<std::int16_t>(object, [&](RPInstance& instance) {
    const std::u16string_view path = HostText(file);
    return path.empty() ? kReportMissing : rp::rpLoadDataFromFile(instance, path);
  });
}

RP_API int16_t rpLoadData(const RPChar* file, RPHwnd window) {
  const std::u16string_view path = HostText(file);
  // The name is tested before the window, so an empty name gives kReportMissing whatever the
  // window is.
  if (path.empty()) return kReportMissing;
  return WindowDoor<std::int16_t>(
      window, [&](RPInstance& instance, RPRecordpane&) { return rp::rpLoadDataFromFile(instance, path); });
}

RP_API int16_t rpLoadDataProg(const RPChar* file, ::RPObject object) {
  // The leading :: calls the door above, not the engine's function, so the handle is still
  // resolved and guarded there.
  return ::rpLoadDataFromFile(object, file);
}

RP_API int32_t rpSaveData(const RPChar* file, RPHwnd window) {
  const std::u16string_view path = HostText(file);
  if (path.empty()) return kReportMissing;
  // Window 0 is no error: the engine's function is then called with a null instance, outside
  // WindowDoor but still guarded.
  if (window == 0) {
    return Guarded(std::int32_t{kReportFailed}, [&] { return std::int32_t{rp::rpSaveData(path, nullptr)}; });
  }
  return WindowDoor<std::int32_t>(
      window, [&](RPInstance& instance, RPRecordpane&) { return std::int32_t{rp::rpSaveData(path, &instance)}; });
}

// Works on two files without any instance. Empty names are not stopped here but handed on to the
// engine's function.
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

// Window 0 has no branch of its own, unlike in rpSaveData; it goes to WindowDoor as any other
// window does.
RP_API int16_t rpSaveOle(const RPChar* file, RPHwnd window) {
  const std::u16string_view path = HostText(file);
  if (path.empty()) return kReportMissing;
  return WindowDoor<std::int16_t>(window,
                                  [&](RPInstance& instance, RPRecordpane&) { return rp::rpSaveOle(path, &instance); });
}

RP_API void rpLoadDataOle(const RPChar* file, ::RPObject object) {
  // The result is dropped because the door returns nothing, so the host does not learn that a
  // handle was dead. The 0 below only gives OnObject a value to carry.
  OnObject<std::int16_t>(object, [&](RPInstance& instance) {
    rp::rpLoadDataOle(HostText(file), instance);
    return std::int16_t{0};
  });
}

RP_API RPStorageHandle rpCreateStorage(const RPChar* file, int compound) {
  return Guarded(RPStorageHandle{nullptr}, [&] {
    const std::u16string_view path = HostText(file);
    // An empty name asks for a temporary storage, and `compound` then has no effect.
    if (path.empty()) return NewStorageHandle(runtime::rpNewTempStorage());
    std::shared_ptr<runtime::RPStorage> root;
    // Both calls fill `root` by reference; it becomes a handle only when the result code says
    // success.
    const runtime::StgResult made =
        compound != 0 ? runtime::rpCreateCompoundFile(path, root) : runtime::KFStgCreateDocfile(path, root);
    return runtime::StgSucceeded(made) ? NewStorageHandle(std::move(root)) : RPStorageHandle{nullptr};
  });
}

RP_API RPStorageHandle rpOpenStorage(const RPChar* file) {
  return Guarded(RPStorageHandle{nullptr}, [&] {
    const std::u16string_view path = HostText(file);
    std::shared_ptr<runtime::RPStorage> root;
    // The empty name is tested first, so it never reaches the open call. It fails here, while in
    // rpCreateStorage it means a temporary storage.
    if (path.empty() || !runtime::StgSucceeded(runtime::KFStgOpenStorage(path, root))) return RPStorageHandle{nullptr};
    return NewStorageHandle(std::move(root));
  });
}

RP_API RPStorageHandle rpOpenStorageImage(const void* image, int64_t length) {
  return Guarded(RPStorageHandle{nullptr}, [&] {
    // The length must be positive before the cast below: -1 would turn into the largest size_t and
    // span far beyond the image.
    if (image == nullptr || length <= 0) return RPStorageHandle{nullptr};
    return NewStorageHandle(runtime::rpStorageFromMemory(
        std::span(static_cast<const std::uint8_t*>(image), static_cast<std::size_t>(length))));
  });
}

// Can be called twice: first with a null buffer to learn the length, then with a buffer of that
// size. The image is built anew on each call, so a storage changed in between may need another
// length.
RP_API int64_t rpStorageImage(RPStorageHandle handle, void* buffer, int64_t capacity) {
  return Guarded(std::int64_t{kReportFailed}, [&]() -> std::int64_t {
    const std::shared_ptr<runtime::RPStorage> storage = StorageOf(handle);
    if (storage == nullptr) return kReportMissing;
    // Only a storage held in memory has an image to give; one of another form is reported as
    // failed, not as missing.
    if (storage->Form() != runtime::StorageForm::Memory) return kReportFailed;
    const std::vector<std::uint8_t> image = runtime::rpStorageToFlatImage(*storage);
    if (image.empty()) return kReportFailed;
    const auto length = static_cast<std::int64_t>(image.size());
    // A buffer that is too small is left untouched, yet the full length is returned. An image of
    // 4096 bytes with a capacity of 1000 gives 4096 and copies nothing, so the caller must compare
    // the result with its capacity.
    if (buffer != nullptr && capacity >= length) std::memcpy(buffer, image.data(), image.size());
    return length;
  });
}

RP_API int16_t rpCommitStorage(RPStorageHandle handle) {
  return Guarded(std::int16_t{kReportFailed}, [&]() -> std::int16_t {
    const std::shared_ptr<runtime::RPStorage> storage = StorageOf(handle);
    if (storage == nullptr) return kReportMissing;
    return runtime::StgSucceeded(storage->Commit()) ? kReportOk : kReportFailed;
  });
}

RP_API void rpReleaseStorage(RPStorageHandle handle) {
  // Drops only the table's reference; a storage still shared elsewhere lives on. An unknown handle
  // erases nothing. The count is cast merely to give Guarded a result.
  Guarded(0, [&] { return static_cast<int>(StorageHandles().erase(handle)); });
}

RP_API ::RPObject rpLoadStorage(RPStorageHandle handle, RPScriptContext* scriptContext) {
  return Guarded(::RPObject{nullptr}, [&] {
    EngineState();
    const std::shared_ptr<runtime::RPStorage> storage = StorageOf(handle);
    if (storage == nullptr) return ::RPObject{nullptr};
    std::unique_ptr<RPInstance> instance = rp::rpLoadStorage(*storage, ScriptContextOf(scriptContext));
    return instance != nullptr ? reinterpret_cast<::RPObject>(AdoptInstance(std::move(instance))) : ::RPObject{nullptr};
  });
}

RP_API int16_t rpSaveStorage(RPStorageHandle handle, const RPChar* syntax, ::RPObject object) {
  return Guarded(std::int16_t{kReportFailed}, [&]() -> std::int16_t {
    const std::shared_ptr<runtime::RPStorage> storage = StorageOf(handle);
    if (storage == nullptr) return kReportMissing;
    // The storage is checked before the object. `storage` is a local reference that keeps the
    // storage alive while the object is being saved into it.
    return OnObject<std::int16_t>(
        object, [&](RPInstance& instance) { return rp::rpSaveStorage(*storage, HostText(syntax), instance); });
  });
}

RP_API int16_t rpLoadDataStorage(RPStorageHandle handle, ::RPObject object, int rowState) {
  return Guarded(std::int16_t{kReportFailed}, [&]() -> std::int16_t {
    const std::shared_ptr<runtime::RPStorage> storage = StorageOf(handle);
    if (storage == nullptr) return kReportMissing;
    // The shared pointer itself is passed, not a plain reference as in rpSaveStorage, so the
    // callee is able to hold on to the storage. Any nonzero rowState counts as true.
    return OnObject<std::int16_t>(
        object, [&](RPInstance& instance) { return rp::rpLoadDataStorage(storage, instance, rowState != 0); });
  });
}

RP_API int16_t rpSaveDataStorage(RPStorageHandle handle, RPHwnd window) {
  return Guarded(std::int16_t{kReportFailed}, [&]() -> std::int16_t {
    const std::shared_ptr<runtime::RPStorage> storage = StorageOf(handle);
    if (storage == nullptr) return kReportMissing;
    // As in rpSaveData, window 0 saves with a null instance, but here the storage handle is
    // checked first.
    if (window == 0) return rp::rpSaveDataStorage(*storage, nullptr);
    return WindowDoor<std::int16_t>(
        window, [&](RPInstance& instance, RPRecordpane&) { return rp::rpSaveDataStorage(*storage, &instance); });
  });
}

RP_API int16_t rpSaveDataCopyStorage(RPStorageHandle destination, RPStorageHandle source) {
  return Guarded(std::int16_t{kReportFailed}, [&]() -> std::int16_t {
    const std::shared_ptr<runtime::RPStorage> to = StorageOf(destination);
    const std::shared_ptr<runtime::RPStorage> from = StorageOf(source);
    // Both storages must be found before anything is copied; the result does not tell which one
    // was missing.
    if (to == nullptr || from == nullptr) return kReportMissing;
    return rp::rpSaveDataCopyStorage(*to, *from);
  });
}

RP_API int16_t rpStorageDump(RPHwnd window, const RPChar* report) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    const std::string text = rpHostBlocksReport(instance);
    const std::u16string_view path = HostText(report);
    // A null name writes to stderr. A named file is opened for appending, so repeated dumps add up
    // instead of replacing each other.
    std::FILE* file = report == nullptr ? stderr : std::fopen(runtime::Utf16ToUtf8(path).c_str(), "ab");
    if (file == nullptr) return -1;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept apart from `written` so that the file is closed even after a short write; joining both
    // in one && would skip the close. stderr belongs to the whole process and is only flushed.
    const bool closed = file == stderr ? std::fflush(file) == 0 : std::fclose(file) == 0;
    return written && closed ? 0 : -1;
  });
}

RP_API int32_t rpGetTqrDataVersion(const RPChar* file) {
  // An empty name gives the same -1 that Guarded is handed as its fallback.
  return Guarded(std::int32_t{-1}, [&] {
    const std::u16string_view path = HostText(file);
    return path.empty() ? std::int32_t{-1} : rp::rpGetTqrDataVersion(path);
  });
}

}  // extern "C"
