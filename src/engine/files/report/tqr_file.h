#pragma once
// The report-file object (RPTQRFile): saves a Recordpane with its rows into a storage tree and loads it back,
// in the storage layout of docs/report-files.md ("source", "object", "FSInfo", "RSM", "olestg", "rpstg" with
// "rplookup", "data", "neststg", "data_deleted", "data_filtered", "original_data" ...). An object reads the blocks of
// one text form: the current one (UTF-16) or the older one (8-bit texts); every save writes the current form.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/report_file_info.h"
#include "engine/data/column_type.h"
#include "runtime/storage/storage.h"

namespace rp {

struct RPInstance;

namespace runtime {
class ScriptContext;
}

// The file information record ("FSInfo"): 132 bytes.
inline constexpr std::size_t kFileInfoLength = 132;
inline constexpr std::uint16_t kFileInfoVersion = 115;
// Longest names the fixed fields hold: a child object's name (name table) and the library-object name (FSInfo).
inline constexpr std::size_t kChildNameLimit = 41;
inline constexpr std::size_t kLibraryNameLimit = 63;
// The child number of the top-level object.
inline constexpr std::uint16_t kTopLevelObject = 0xFFFF;

class RPTQRFile {
 public:
  explicit RPTQRFile(TQRTextForm form) : form_(form) {}
  TQRTextForm Form() const { return form_; }

  // ---- Saving (always the current form) ----

  // The whole Recordpane: "FSInfo", the definition ("olestg", "source", "object", "RSM"), the child objects and
  // the rows. The Primary row count; -1 when anything could not be written; -5 without an instance.
  [[nodiscard]] static std::int32_t SaveToStorage(runtime::RPStorage& storage, RPInstance& instance, bool rowState);
  // The definition: "olestg" (empty), "source" (the text), "object" (the compiled form of `compiled`), "RSM".
  // 1; 0 when a stream cannot be made or written, or the compiled form cannot be had; -8 without "olestg".
  [[nodiscard]] static std::int16_t SaveDefinition(runtime::RPStorage& storage, std::u16string_view syntax,
                                                   RPInstance& compiled);
  // "rpstg" with its name table "rplookup" beside the existing "olestg" (nothing is saved without one). 0; -8 when
  // an element cannot be made or written.
  [[nodiscard]] static std::int16_t SaveChildObjectsToStorage(runtime::RPStorage& storage, RPInstance& instance);
  // The rows of the three buffers and their original values. 0, or -8.
  [[nodiscard]] static std::int16_t SaveRowsToStorage(runtime::RPStorage& storage, RPInstance& instance, bool rowState);
  // The Primary rows alone ("data", with the children's rows in "neststg"), without row states. 0, or -8.
  [[nodiscard]] static std::int16_t SavePrimaryRowsToStorage(runtime::RPStorage& storage, RPInstance& instance);

  // ---- Loading ----

  // The Recordpane of a file or memory image: from its compiled form, or, when that is no valid compiled form,
  // from its "source" text. Null when there is no "object" stream or the definition does not compile.
  std::unique_ptr<RPInstance> LoadObject(const std::shared_ptr<runtime::RPStorage>& root,
                                         runtime::ScriptContext* script);
  // The Recordpane of a storage that the host holds: from its compiled form or its "source" text alone, without
  // its file information, child-object table or report-file record. Null as LoadObject.
  std::unique_ptr<RPInstance> LoadStorageObject(runtime::RPStorage& storage, runtime::ScriptContext* script) const;
  // Child object `name` of the report file (or memory image) the instance was loaded from: its compiled form
  // "object_<n>", or its "source_<n>" text, found through the child-object name table. Null when the instance came
  // from no report file (or one without that child), or the child does not compile.
  std::unique_ptr<RPInstance> LoadChild(RPInstance& instance, std::u16string_view name) const;
  // Replaces the instance's rows by those of the storage and brings the view up to date. 0; -8 without a "data"
  // stream; else the first failing block's result (the blocks read before it stay).
  [[nodiscard]] std::int16_t LoadData(runtime::RPStorage& storage, RPInstance& instance, bool rowState);

  // The blocks of one buffer (data_block.h) in this object's form.
  std::int16_t ReadData(runtime::RPStream& stream, RPInstance& instance, BufferId kind, bool rowState) const;
  std::int16_t ReadOriginalValues(runtime::RPStream& stream, RPInstance& instance, BufferId kind) const;
  // The child-object name table: a count, then entries of a name field (42 units, or 42 bytes in the 8-bit
  // form) and a 16-bit child number. False for a damaged table or one without entries.
  bool ReadNameTable(runtime::RPStream& stream, std::unordered_map<std::u16string, std::uint16_t>& table) const;
  // Compiles the "source" stream ("source_<n>" for child n); null when it is missing or does not compile.
  std::unique_ptr<RPInstance> ReadSource(runtime::RPStorage& storage, std::uint16_t child,
                                         runtime::ScriptContext* script) const;

 private:
  TQRTextForm form_;
};

std::unique_ptr<RPTQRFile> rpNewUnicodeTQRFile();
// The object that reads the storage's data stream `name`: the 8-bit form for versions 1 to 99. kStgFail when the
// stream is missing.
runtime::StgResult rpChooseTQRFileByData(runtime::RPStorage& storage, std::u16string_view name,
                                         std::unique_ptr<RPTQRFile>& out);
// The object that reads a saved Recordpane: by the version in "FSInfo" (100 and above: current form), else by
// the compiled-object version of "object" (1000 and above). kStgFail when neither stream is there.
runtime::StgResult rpChooseTQRFileByInfo(runtime::RPStorage& storage, std::unique_ptr<RPTQRFile>& out);

// Writes the name table (nothing when it is empty). False when a name is longer than kChildNameLimit or the
// stream did not take the bytes.
bool rpWriteNameTable(runtime::RPStream& stream, const std::unordered_map<std::u16string, std::uint16_t>& table);

}  // namespace rp
