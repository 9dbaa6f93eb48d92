// Saving a Recordpane into a storage tree: the definition, the child objects and the rows.

#include <optional>
#include <string>
#include <vector>

#include "engine/api/definition_ops.h"
#include "engine/core/instance.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/files/report/compiled_object_seam.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/tqr_file.h"

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

bool WriteAll(RPStream& stream, std::span<const std::uint8_t> bytes) {
  std::uint32_t written = 0;
  return stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) == runtime::kStgOk &&
         written == bytes.size();
}

// The file information record: its size, its version and the library-object name (cut to fit its field).
std::vector<std::uint8_t> FileInfoRecord(const RPInstance& instance) {
  std::vector<std::uint8_t> record(kFileInfoLength, 0);
  record[0] = static_cast<std::uint8_t>(kFileInfoLength);
  record[2] = static_cast<std::uint8_t>(kFileInfoVersion);
  const std::u16string_view name = std::u16string_view(instance.loadedEntry).substr(0, kLibraryNameLimit);
  for (std::size_t i = 0; i < name.size(); ++i) {
    record[4 + 2 * i] = static_cast<std::uint8_t>(name[i]);
    record[5 + 2 * i] = static_cast<std::uint8_t>(name[i] >> 8);
  }
  return record;
}

std::int32_t RowCount(const RPInstance& instance, BufferId kind) {
  if (instance.table == nullptr) return 0;
  const RPTableRecord& table = *instance.table;
  const RPDataBuffer* buffer = kind == BufferId::Primary   ? table.primary.get()
                               : kind == BufferId::Deleted ? static_cast<const RPDataBuffer*>(table.deleted.get())
                                                           : static_cast<const RPDataBuffer*>(table.filter.get());
  return buffer != nullptr ? buffer->RowCount() : 0;
}

// One block into a new stream; -8 when the stream or the child-data storage cannot be made or the block fails.
std::int16_t SaveBlock(RPStorage& storage, std::u16string_view stream, std::u16string_view childData,
                       RPInstance& instance, BufferId kind, bool rowState) {
  std::shared_ptr<RPStream> data;
  std::shared_ptr<RPStorage> nested;
  if (!StgSucceeded(storage.CreateStream(stream, data))) return kReportFailed;
  if (!childData.empty() && !StgSucceeded(storage.CreateStorage(childData, nested))) return kReportFailed;
  return rpWriteDataBlock(*data, instance, kind, rowState);
}

std::int16_t SaveOriginals(RPStorage& storage, std::u16string_view name, RPInstance& instance, BufferId kind) {
  std::shared_ptr<RPStream> stream;
  if (!StgSucceeded(storage.CreateStream(name, stream))) return kReportFailed;
  return rpWriteOriginalValues(*stream, instance, kind);
}

}  // namespace

std::int16_t RPTQRFile::SaveDefinition(RPStorage& storage, std::u16string_view syntax, RPInstance& compiled) {
  std::shared_ptr<RPStorage> ole;
  if (!StgSucceeded(storage.CreateStorage(u"olestg", ole))) return kReportFailed;
  std::shared_ptr<RPStream> source;
  if (!StgSucceeded(storage.CreateStream(u"source", source))) return 0;
  std::vector<std::uint8_t> text;
  text.reserve(2 * syntax.size());
  for (char16_t unit : syntax) {
    text.push_back(static_cast<std::uint8_t>(unit));
    text.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  if (!WriteAll(*source, text)) return 0;
  std::shared_ptr<RPStream> object;
  if (!StgSucceeded(storage.CreateStream(u"object", object))) return 0;
  const std::optional<std::vector<std::uint8_t>> blocks = rpCompiledObjectBytes(compiled);
  if (!blocks || !WriteAll(*object, *blocks)) return 0;
  std::shared_ptr<RPStream> rsm;
  return StgSucceeded(storage.CreateStream(u"RSM", rsm)) ? 1 : 0;
}

std::int16_t RPTQRFile::SaveChildObjectsToStorage(RPStorage& storage, RPInstance& instance) {
  std::shared_ptr<RPStorage> ole;
  if (!StgSucceeded(storage.OpenStorage(u"olestg", ole))) return kReportOk;  // nothing is saved without one
  std::shared_ptr<RPStorage> children;
  std::shared_ptr<RPStream> lookup;
  if (!StgSucceeded(storage.CreateStorage(u"rpstg", children)) ||
      !StgSucceeded(children->CreateStream(u"rplookup", lookup))) {
    return kReportFailed;
  }
  // TODO: the drop-down and nested-report children ("source_<n>", "object_<n>" and their name-table entries), once
  // child instances can be walked from the presentation object; until then the table stays empty.
  const std::unordered_map<std::u16string, std::uint16_t> names;
  (void)instance;
  return rpWriteNameTable(*lookup, names) ? kReportOk : kReportFailed;
}

std::int16_t RPTQRFile::SaveRowsToStorage(RPStorage& storage, RPInstance& instance, bool rowState) {
  if (std::int16_t saved = SaveBlock(storage, u"data", u"neststg", instance, BufferId::Primary, rowState);
      saved != kReportOk) {
    return saved;
  }
  const bool deleted = RowCount(instance, BufferId::Deleted) > 0;
  const bool filtered = RowCount(instance, BufferId::Filter) > 0;
  if (deleted) {
    if (std::int16_t saved =
            SaveBlock(storage, u"data_deleted", u"nestdata_deleted", instance, BufferId::Deleted, rowState);
        saved != kReportOk) {
      return saved;
    }
  }
  if (filtered) {
    if (std::int16_t saved =
            SaveBlock(storage, u"data_filtered", u"nestdata_filtered", instance, BufferId::Filter, rowState);
        saved != kReportOk) {
      return saved;
    }
  }
  if (std::int16_t saved = SaveOriginals(storage, u"original_data", instance, BufferId::Primary); saved != kReportOk) {
    return saved;
  }
  if (filtered) {
    if (std::int16_t saved = SaveOriginals(storage, u"original_data_filtered", instance, BufferId::Filter);
        saved != kReportOk) {
      return saved;
    }
  }
  if (deleted) {
    if (std::int16_t saved = SaveOriginals(storage, u"original_data_deleted", instance, BufferId::Deleted);
        saved != kReportOk) {
      return saved;
    }
  }
  return kReportOk;
}

std::int32_t RPTQRFile::SaveToStorage(RPStorage& storage, RPInstance& instance, bool rowState) {
  constexpr std::int32_t kNotSaved = -1;
  const std::optional<std::u16string> syntax = DescribeRequest(instance, u"recordpane.syntax");
  if (!syntax || syntax->empty()) return kNotSaved;
  std::u16string error;
  std::unique_ptr<RPInstance> copy = CompileDefinition(*syntax, error, instance.script);
  if (copy == nullptr) return kNotSaved;
  std::shared_ptr<RPStream> info;
  if (!StgSucceeded(storage.CreateStream(u"FSInfo", info)) || !WriteAll(*info, FileInfoRecord(instance))) {
    return kNotSaved;
  }
  if (SaveDefinition(storage, *syntax, *copy) != 1) return kNotSaved;
  // TODO: the instance's OLE objects go into "olestg" once OLE objects persist.
  if (SaveChildObjectsToStorage(storage, instance) != kReportOk) return kNotSaved;
  if (SaveRowsToStorage(storage, instance, rowState) != kReportOk) return kNotSaved;
  return RowCount(instance, BufferId::Primary);
}

}  // namespace rp
