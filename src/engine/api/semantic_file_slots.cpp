// The semantic slots that save the rows to files and import them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/api/callin_door.h"
#include "engine/api/semantic_slots.h"
#include "engine/core/recordpane.h"
#include "engine/files/render/save_as.h"
#include "recordpane/callin.h"
#include "recordpane/messages.h"

namespace rp::callin::semantic {

namespace {

// The save-as request of the save slots: a file name of at most RP_CALLIN_SAVE_NAME_UNITS - 1 units.
// Saves the rows with a save-as request; a result of exactly 1 hands the request's name, type and flags back through
// the caller's pointers that are given. A file name longer than the request holds is refused: cut, it would name
// another file.
std::int32_t SaveThroughRequest(RPInstance& instance, std::int32_t type, std::u16string_view name, std::int32_t flags,
                                std::int32_t* writtenType, std::int32_t* writtenFlags, RPChar* writtenName) {
  if (name.size() >= RP_CALLIN_SAVE_NAME_UNITS) return -1;
  RPSaveAsRequest request;
  request.fileName = name;
  request.type = type;
  request.encoding = flags;
  const std::int32_t result = rpSaveAs(instance, request);
  if (result == 1) {
    CopyMessage(request.fileName, writtenName, RP_CALLIN_SAVE_NAME_UNITS);
    Put(writtenType, request.type);
    Put(writtenFlags, request.encoding);
  }
  return result;
}

}  // namespace

std::int32_t ImportFile(Self*, ::RPObject object, intptr_t first, RPImportRequest* request, std::int32_t* out) {
  return Redirected(object, out, {RPM_IMPORTFILE, static_cast<RPWParam>(first), reinterpret_cast<RPLParam>(request)},
                    [&](RPInstance& instance, RPRecordpane&) { return RPRecordpane::ImportFile(instance, request); });
}

std::int32_t SaveAs(Self*, ::RPObject object, std::int32_t type, const RPChar* fileName, std::int32_t flags,
                    std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    return static_cast<std::int32_t>(
        SaveThroughRequest(instance, type, HostText(fileName), flags, nullptr, nullptr, nullptr));
  });
}

std::int32_t SaveAsEx(Self*, ::RPObject object, std::int32_t* type, RPChar* name, std::int32_t* flags,
                      std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    return static_cast<std::int32_t>(SaveThroughRequest(instance, type != nullptr ? *type : 0, u"",
                                                        (flags != nullptr ? *flags : 0) + 0x8000, type, flags, name));
  });
}

std::int32_t SaveAsAscii(Self*, ::RPObject object, const RPChar* file, const RPChar* separator, const RPChar* quote,
                         const RPChar* lineEnd, std::int32_t headers, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return ::rpSaveAsAscii(WindowHandle(instance), file, separator, quote, lineEnd, headers);
  });
}

std::int32_t SaveAsAsciiEx(Self*, ::RPObject object, const RPChar* file, const RPChar* separator, const RPChar* quote,
                           const RPChar* lineEnd, std::int32_t headers, std::int32_t mode, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return ::rpSaveAsFormattedText(WindowHandle(instance), file, separator, quote, lineEnd, headers, mode);
  });
}

std::int32_t ImportFileEx(Self* self, ::RPObject object, intptr_t first, RPImportRequest* request, std::int32_t* out) {
  if (request == nullptr || SlotInstance(object) == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  request->type = static_cast<std::uint16_t>(-static_cast<std::int16_t>(request->type));
  return self->table->ImportFile(self, object, first, request, out);
}

}  // namespace rp::callin::semantic
