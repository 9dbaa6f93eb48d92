#pragma once
// Report files by name: the doors that open or create the file, run the report-file object on its root and
// commit what they changed. An operation that opened a file for writing commits it, and a failed commit fails
// the operation (the file then stays as it was).

#include <cstdint>
#include <memory>
#include <string_view>

namespace rp {

struct RPInstance;

namespace runtime {
class ScriptContext;
class RPStorage;
}  // namespace runtime

// Saves the whole Recordpane with its rows into a new flat report file. The Primary row count; -1 when the file
// cannot be made, the save fails or the commit fails.
[[nodiscard]] std::int32_t rpSaveReportFile(RPInstance& instance, std::u16string_view path);
// Writes the definition alone into a new compound file: "olestg", "source" (the text) and "object" (the compiled
// form of the instance). 1; 0 when a stream cannot be written or the compiled form cannot be had; -1 when the
// file cannot be made or committed; -8 without "olestg"; -5 without a file name.
[[nodiscard]] std::int32_t rpSaveFile(std::u16string_view path, std::u16string_view syntax, RPInstance& instance);
// The Recordpane of a report file (without its rows); null when the file cannot be read or holds none. The
// instance keeps what it needs of the file for later loads of its rows.
std::unique_ptr<RPInstance> rpLoadFile(std::u16string_view path, runtime::ScriptContext* script);
// Child object `name` of the report file the instance was loaded from (RPTQRFile::LoadChild).
std::unique_ptr<RPInstance> rpLoadRP(RPInstance& instance, std::u16string_view name);
// The instance at the top of the nesting: followed up from a drop-down child to its parent and from a nested
// report's child to its root, as far as they go.
RPInstance& rpTopInstanceOf(RPInstance& instance);
// Child object `name` (a nested report's data object or a column's drop-down) of the report file that the top
// instance of `instance` was loaded from; null when it came from none, or the file holds no such child.
std::unique_ptr<RPInstance> rpLoadChildFromReportFile(RPInstance& instance, std::u16string_view name);
// Lets an instance that came from no report file find its child objects in a storage that holds them (a state
// image, whose "rpstg" carries the children of the object it was taken from): the storage becomes the open root
// of its report-file record, with the storage's child-object table. Nothing for an instance that came from a file.
void rpFindChildrenIn(RPInstance& instance, const std::shared_ptr<runtime::RPStorage>& storage);
// Records `path` as the report file of an instance whose report-file record names none yet: the instance then finds
// its child objects in that file (its text form and child-object table are read now). A file name already recorded
// stays, and nothing else happens.
void rpRecordReportFile(RPInstance& instance, std::u16string_view path);
// Replaces the instance's rows by those of a storage (a report file's root, or a memory image's), through the
// report-file object the instance keeps, else one chosen by the storage's "data" block; `rowState` reads the
// rows' states too. 0; -8 without a "data" stream; else the failing block's result.
[[nodiscard]] std::int16_t rpLoadDataStorage(const std::shared_ptr<runtime::RPStorage>& storage, RPInstance& instance,
                                             bool rowState);
// Replaces the instance's rows by those of the report file (without row states). 0; -5 without a name; -8 when
// the file cannot be read or has no data; else the failing block's result.
[[nodiscard]] std::int16_t rpLoadDataFromFile(RPInstance& instance, std::u16string_view path);
// With an instance: saves its rows into the existing report file. Without one: prepares the file for rows to
// come (a "data" stream holding a 32-bit 0, "neststg" and "olestg"). 0; -5 without a name; -8 when the file
// cannot be read, written or committed.
[[nodiscard]] std::int16_t rpSaveData(std::u16string_view path, RPInstance* instance);
// Copies the rows ("data" and "neststg") of one report file into another, existing one. 0; -5 without either
// name; -8 on any failure, which leaves the destination prepared as rpSaveData without instance does.
[[nodiscard]] std::int16_t rpSaveDataCopy(std::u16string_view destination, std::u16string_view source);
// Adds the child objects of the instance to a report file saved before. 0; -5 without a name; -8.
[[nodiscard]] std::int16_t rpSaveObjects(std::u16string_view path, RPInstance& instance);
// ---- Storages that the host holds (nothing here commits them) ----

// The Recordpane of the storage, from its compiled form or its source text (RPTQRFile::LoadStorageObject); null
// when the storage holds none.
std::unique_ptr<RPInstance> rpLoadStorage(runtime::RPStorage& storage, runtime::ScriptContext* script);
// Writes the definition into the storage: "olestg", "source" (the text), "object" (the compiled form of the
// instance) and "RSM". 1; 0 when a stream cannot be written or the compiled form cannot be had; -8 without
// "olestg".
[[nodiscard]] std::int16_t rpSaveStorage(runtime::RPStorage& storage, std::u16string_view syntax, RPInstance& instance);
// With an instance: its Primary rows, with their children's rows in "neststg". Without one: prepares the
// storage for rows to come (a "data" stream holding a 32-bit 0, and "neststg"). 0, or -8.
[[nodiscard]] std::int16_t rpSaveDataStorage(runtime::RPStorage& storage, RPInstance* instance);
// Copies the rows of one storage into another: "data" byte for byte, then each of "neststg", "rpstg" and
// "olestg" that the source holds. 0; -8 on any failure, which leaves the destination prepared as
// rpSaveDataStorage without instance does.
[[nodiscard]] std::int16_t rpSaveDataCopyStorage(runtime::RPStorage& destination, const runtime::RPStorage& source);

// The version of the report file's "data" block, or -1.
std::int32_t rpGetTqrDataVersion(std::u16string_view path);

}  // namespace rp
