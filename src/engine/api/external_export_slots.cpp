// External slots that pass their arguments on to one of the flat exports: windows, objects and libraries,
// definitions from SQL, drag objects, the in-place OLE doors, event arguments and library entry lists.

#include "engine/api/external_slots.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/control/host_text.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/control/object_ref.h"
#include "engine/files/compiled/library_listing.h"
#include "recordpane/info.h"
#include "recordpane/ole.h"
#include "runtime/files/text_encoding.h"

namespace rp::callin::external {

std::int32_t CreateWindowEx(Self*, std::uint32_t exStyle, const RPChar* className, const RPChar* windowName,
                            std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, RPHwnd parent, intptr_t id, void* module, ::RPObject object,
                            RPHwnd* out) {
  Put(out, ::rpCreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, id, module, object));
  return 1;
}

std::int32_t CreateWindow(Self*, const RPChar* className, const RPChar* windowName, std::uint32_t style, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height, RPHwnd parent, intptr_t id,
                          void* module, ::RPObject object, RPHwnd* out) {
  Put(out, ::rpCreateWindow(className, windowName, style, x, y, width, height, parent, id, module, object));
  return 1;
}

std::int32_t LoadDataFromStorage(Self*, ::RPObject object, RPStorageHandle storage) {
  if (SlotInstance(object) == nullptr) return 0;
  ::rpLoadDataStorage(storage, object, 1);
  return 1;
}

std::int32_t SetNotifyFunc(Self*, ::RPObject object, RPNotifyFunc notify) {
  return ::DS_SetNotifyFunc(object, notify) == 0 ? 1 : 0;
}

std::int32_t LoadLibrary(Self*, const RPChar* const* names, std::int32_t count, const RPChar* entry,
                         RPScriptContext* scriptContext, ::RPObject* out) {
  Put(out, ::rpLoadLibrary(names, count, entry, scriptContext));
  return 1;
}

std::int32_t LoadFile(Self*, const RPChar* file, RPScriptContext* scriptContext, ::RPObject* out) {
  Put(out, ::rpLoadFile(file, scriptContext));
  return 1;
}

std::int32_t Compile(Self*, const RPChar* syntax, RPChar* errorText, RPScriptContext* scriptContext, intptr_t,
                     ::RPObject* out) {
  Put(out, ::rpCompile(syntax, errorText, errorText != nullptr ? RP_CALLIN_TEXT_UNITS : 0, scriptContext));
  return 1;
}

std::int32_t IsValidInstance(Self*, ::RPObject object, RPHwnd window, std::int32_t* out) {
  if (out == nullptr) return 0;
  *out = ::rpValidateInstance(object, window);
  return 1;
}

std::int32_t SetRC(Self*, RPHwnd window, ::RPObject object, std::int32_t answer) {
  return ::rpSetRC(window, answer, object) == 0 ? 1 : 0;
}

std::int32_t DestroySlot(Self*, ::RPObject object) {
  if (SlotInstance(object) == nullptr) return 0;
  ::DS_Destroy(object);
  return 1;
}

std::int32_t SetEventFlags(Self*, RPHwnd window, ::RPObject object, std::uint32_t first, std::uint32_t second) {
  ::rpSetEventFlags(window, first, second, object);
  return 1;
}

std::int32_t SetLibrary(Self*, ::RPObject object, const RPChar* names, std::int32_t) {
  return ::rpSetLibrary(object, names) == 0 ? 1 : 0;
}

std::int32_t Free(Self*, ::RPObject object) {
  ::rpFree(object);
  return 1;
}

std::int32_t SaveLibrary(Self*, ::RPObject object, const RPChar* library, const RPChar* entry) {
  return ::rpSaveLibrary(object, library, entry) != 0 ? 1 : 0;
}

std::int32_t SyntaxFromDesc(Self*, void* pool, void* group, const RPSyntaxDesc* description, const RPChar* sql,
                            const void* arguments, const RPChar* style, RPChar* errorText, RPChar** out) {
  RPChar* syntax = ::rpSyntaxFromDesc(pool, group, description, sql, arguments, style, errorText);
  Put(out, syntax);
  return syntax != nullptr ? 1 : 0;
}

std::int32_t SyntaxFromSQL(Self*, RPDbTransaction transaction, const RPChar* sql, const void* arguments,
                           const RPChar* style, RPChar** errorText, RPChar** out) {
  // The error block is the caller's: a text of the engine's (free it with rpStgFree or slot 30).
  RPChar* block = HandOutText(std::u16string(RP_SYNTAX_ERROR_CAPACITY - 1, u'\0'));
  RPChar* syntax = ::rpSyntaxFromSQL(nullptr, nullptr, transaction, sql, arguments, style, block);
  Put(errorText, block);
  if (errorText == nullptr) FreeHandedText(block);
  Put(out, syntax);
  return syntax != nullptr ? 1 : 0;
}

std::int32_t SyntaxFromSQLEx(Self*, void* pool, void* group, RPDbTransaction transaction, const RPChar* sql,
                             const void* arguments, const RPChar* style, RPChar* errorText, RPChar** out) {
  RPChar* syntax = ::rpSyntaxFromSQL(pool, group, transaction, sql, arguments, style, errorText);
  Put(out, syntax);
  return syntax != nullptr ? 1 : 0;
}

std::int32_t DragObjectCreate(Self*, RPHwnd window, std::int32_t x, std::int32_t y, void** reference,
                              std::int32_t* row) {
  return ::rpDragObjectCreate(window, x, y, reference, row) == 0 ? 1 : 0;
}

std::int32_t DragObjectDestroy(Self*, RPHwnd window, void* reference) {
  ::rpDragObjectDestroy(window, reference);
  return 1;
}

// The resources an object of a library depends on, as a new list for the host to free.
std::int32_t InfoResourceNames(Self*, std::intptr_t pool, std::intptr_t group, std::intptr_t library,
                               std::intptr_t entry, std::intptr_t* out) {
  const RPInfoList* list =
      ::rpInfoResourceNames(reinterpret_cast<void*>(pool), reinterpret_cast<void*>(group),
                            reinterpret_cast<const RPChar*>(library), reinterpret_cast<const RPChar*>(entry));
  if (out != nullptr) {
    *out = reinterpret_cast<std::intptr_t>(list);
  } else {
    ::rpInfoListFree(list);
  }
  return 1;
}

// The in-place OLE doors, keyed by the control window.
std::int32_t ControlSiteRecord(Self*, RPHwnd window, void** out) {
  if (window == 0 || rpWindowInstance(platform::Hwnd::FromParam(window)) == nullptr) return 0;
  if (out != nullptr) *out = ::rpOleGetControlInfo(window);
  return 1;
}

std::int32_t OleActivate(Self*, std::intptr_t window, std::intptr_t active) {
  ::rpOleIPactivate(static_cast<RPHwnd>(window), static_cast<std::int32_t>(active));
  return 1;
}

std::int32_t OleDeactivate(Self*, std::intptr_t window, std::intptr_t noRepost, std::intptr_t closeWindow,
                           std::int32_t* out) {
  const std::int32_t answer = ::rpOleDeactivate(static_cast<RPHwnd>(window), static_cast<std::int32_t>(noRepost),
                                                static_cast<RPHwnd>(closeWindow));
  if (out != nullptr) *out = answer;
  return 1;
}

std::int32_t OleResize(Self*, std::intptr_t window) {
  ::rpOleIPResize(static_cast<RPHwnd>(window));
  return 1;
}

std::int32_t DefaultArgs(Self*, void* pool, const RPChar* statement, RPDbTransaction database, const void* arguments,
                         std::int16_t* unusedArgument, RPChar** out) {
  Put(out, ::rpDefaultArgs(pool, statement, database, arguments, unusedArgument));
  return 1;
}

std::int32_t GetEventArgs(Self*, RPHwnd window, ::RPObject object, const intptr_t** out) {
  const intptr_t* arguments = ::rpGetNotifyArgs(window, object);
  if (arguments == nullptr) return 0;
  Put(out, arguments);
  return 1;
}

std::int32_t SetDataStoreBehaviour(Self*, std::int32_t flag, std::int32_t* previous) {
  Put(previous, ::rpSetDataStoreHWndBehavior(flag));
  return 1;
}

std::int32_t LoadDataStorage(Self*, ::RPObject object, RPStorageHandle storage, intptr_t) {
  ::rpLoadDataStorage(storage, object, 1);
  return 1;
}

std::int32_t CreateObjectStorage(Self*, ::RPObject object, std::uintptr_t hostObject, RPScriptContext*,
                                 RPScriptRoot** out) {
  return Presented(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, reinterpret_cast<RPScriptRoot*>(rpCreateObjectStorage(instance, hostObject)));
    return 1;
  });
}

std::int32_t CreateRecordpane(Self*, ::RPObject object) {
  return Presented(object, [](RPInstance& instance) -> std::int32_t { return rpSetUpWindowless(instance) == 1; });
}

// An entry list of the library the host names: its length in units, or the text cut to the buffer.
template <std::optional<std::u16string> (*List)(std::string_view)>
std::int32_t LibraryEntriesLength(Self*, const RPChar* library, std::int32_t* length) {
  if (library == nullptr || length == nullptr) return 0;
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    const std::optional<std::u16string> text = List(runtime::Utf16ToUtf8(HostText(library)));
    if (!text) return 0;
    *length = static_cast<std::int32_t>(text->size());
    return 1;
  });
}
template std::int32_t LibraryEntriesLength<rpLibraryEntryNames>(Self*, const RPChar* library, std::int32_t* length);
template std::int32_t LibraryEntriesLength<rpLibraryEntryDetails>(Self*, const RPChar* library, std::int32_t* length);

template <std::optional<std::u16string> (*List)(std::string_view)>
std::int32_t LibraryEntriesText(Self*, const RPChar* library, RPChar* buffer, std::int32_t capacity) {
  if (library == nullptr || buffer == nullptr || capacity < 1) return 0;
  return Guarded(std::int32_t{0}, [&]() -> std::int32_t {
    const std::optional<std::u16string> text = List(runtime::Utf16ToUtf8(HostText(library)));
    if (!text) return 0;
    CopyMessage(*text, buffer, static_cast<std::size_t>(capacity));
    return 1;
  });
}
template std::int32_t LibraryEntriesText<rpLibraryEntryNames>(Self*, const RPChar* library, RPChar* buffer,
                                                              std::int32_t capacity);
template std::int32_t LibraryEntriesText<rpLibraryEntryDetails>(Self*, const RPChar* library, RPChar* buffer,
                                                                std::int32_t capacity);

}  // namespace rp::callin::external
