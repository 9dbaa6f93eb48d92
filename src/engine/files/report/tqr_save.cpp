// Saving a Recordpane into a storage tree: the definition, the child objects and the rows.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/definition_ops.h"
#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/library_list.h"
#include "engine/core/recordpane.h"
#include "engine/crosstab/crosstab_source.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_children.h"
#include "engine/files/report/compiled_object_seam.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/drop_down_rows.h"
#include "engine/files/report/nested_rows.h"
#include "engine/files/report/ole_streams.h"
#include "engine/files/report/report_files.h"
#include "engine/files/report/tqr_file.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

// A short write counts as failure even when the stream reports success. The size passed on is 32
// bits wide but the check compares against the full size, so a span of 4 GiB or more can never
// pass.
bool WriteAll(RPStream& stream, std::span<const std::uint8_t> bytes) {
  std::uint32_t written = 0;
  return stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) == runtime::kStgOk &&
         written == bytes.size();
}

// The file information record: its size, its version and the library-object name (cut to fit its field).
std::vector<std::uint8_t> FileInfoRecord(const RPInstance& instance) {
  // The zero fill matters: bytes 1 and 3 are never set, nor is the space after the name. Size and
  // version each give just their low byte, so both constants must stay below 256.
  std::vector<std::uint8_t> record(kFileInfoLength, 0);
  record[0] = static_cast<std::uint8_t>(kFileInfoLength);
  record[2] = static_cast<std::uint8_t>(kFileInfoVersion);
  // The loop below has no bounds check of its own. It relies on this cut and on 4 + 2 *
  // kLibraryNameLimit not exceeding kFileInfoLength.
  const std::u16string_view name = std::u16string_view(instance.loadedEntry).substr(0, kLibraryNameLimit);
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Low byte first: "A" (0x41) as the first character puts 0x41 in byte 4 and 0x00 in byte 5,
    // and the second character starts at byte 6.
    record[4 + 2 * i] = static_cast<std::uint8_t>(name[i]);
    record[5 + 2 * i] = static_cast<std::uint8_t>(name[i] >> 8);
  }
  return record;
}

// An instance without a table, or a table without that buffer, counts as 0 rows, so callers can
// test for rows without checking pointers. A kind other than Primary or Deleted is taken as
// Filter.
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
  // The Deleted and Filter blocks get a child-data storage too, but it is left empty here, because
  // child rows are written for Primary alone.
  if (!childData.empty() && !StgSucceeded(storage.CreateStorage(childData, nested))) return kReportFailed;
  if (const std::int16_t written = rpWriteDataBlock(*data, instance, kind, rowState); written != kReportOk) {
    return written;
  }
  // The Primary block carries the rows of the columns' drop-down children and of the rows' nested children beside
  // it.
  if (kind != BufferId::Primary || nested == nullptr) return kReportOk;
  // Both writers share the one storage. The row-state choice reaches the nested rows but not the
  // drop-down rows.
  if (const std::int16_t written = rpWriteDropDownRows(*nested, instance); written != kReportOk) return written;
  return rpWriteNestedRows(*nested, instance, rowState);
}

// The children that one object names: a drop-down column's Recordpane or a nested report's data object, with the
// instance it has now (null when it has made none yet).
struct NamedChild {
  std::u16string name;
  // Not owned, and possibly out of date by the time it is used, so SaveChildrenOf checks it with
  // IsLiveInstance before following it.
  RPInstance* live = nullptr;
};

// Callback for ForEachGobOfKind; `argument` is the vector to append to. A gob that names no child
// is passed over, not treated as an error. The same name may be appended several times, since
// SaveChildrenOf drops the repeats.
int CollectNamedChild(RPRecordpane& presentation, RPGob& gob, void* argument) {
  auto& found = *static_cast<std::vector<NamedChild>*>(argument);
  RPObjectRecord* record = gob.Record();
  if (record == nullptr || record->part == nullptr) return 0;
  if (record->kind == ObjectKind::Column) {
    const auto& part = record->KindPart<RPColumnPart>();
    const RPColumnDdrpRecord* ddrp = part.styleRecord.ddrp.get();
    // The edit style decides, not the presence of the record: a column that has a ddrp record but
    // another edit style names no child.
    if (edit_options::Style(part.editStyle) != edit_options::kDdrp || ddrp == nullptr || !ddrp->name ||
        ddrp->name->empty()) {
      return 0;
    }
    RPInstance& instance = presentation.Instance();
    RPInstance* live = nullptr;
    // The index can be negative or past the end of the edit records. The child is then still
    // collected by name, with a null instance, and gets loaded when it is saved.
    if (part.editRecord >= 0 && static_cast<std::size_t>(part.editRecord) < instance.editRecords.size()) {
      live = instance.editRecords[static_cast<std::size_t>(part.editRecord)].dropDownChild.get();
    }
    found.push_back({*ddrp->name, live});
  } else if (record->kind == ObjectKind::Report) {
    const auto& part = record->KindPart<RPReportPart>();
    if (!part.dataObject.empty()) found.push_back({part.dataObject, part.child});
  }
  return 0;
}

// What a save of the child objects carries from one child to the next.
struct ChildObjectSave {
  RPStorage& children;  // "rpstg"
  RPStorage& ole;       // "olestg"
  RPInstance& top;      // the instance saved: children not made yet are loaded where it finds them
  std::vector<std::u16string> libraries;
  // The number given to each name. It doubles as the set of names already handled, across every
  // level of nesting.
  std::unordered_map<std::u16string, std::uint16_t> names;
  // The last number given out; it is raised before use, so the first child is 1.
  std::uint16_t counter = 0;
  // How many recursive calls are open now. It is compared with kMaxNestedDepth and restored after
  // each call, so siblings start at the same depth.
  int depth = 0;
};

// Writes UTF-16 code units low byte first, with no length in front and no terminator behind, so
// the text's length is known from the stream's size alone. An empty text gives an empty stream.
bool WriteTextStream(RPStorage& storage, const std::u16string& name, std::u16string_view text) {
  std::shared_ptr<RPStream> stream;
  if (!StgSucceeded(storage.CreateStream(name, stream))) return false;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 * text.size());
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return WriteAll(*stream, bytes);
}

// Saves the children that `instance` names and theirs, each name once: an entry of the name table, its definition
// as "source_<n>" and its compiled form as "object_<n>". A child that cannot be found or described is left out,
// as the object shows none either. False when a name does not fit the table or a stream cannot be written.
bool SaveChildrenOf(RPInstance& instance, ChildObjectSave& save) {
  // Reaching the depth limit is not a failure: deeper children are left out and the save goes on.
  if (instance.presentation == nullptr || save.depth >= kMaxNestedDepth) return true;
  std::vector<NamedChild> found;
  instance.presentation->ForEachGobOfKind(&CollectNamedChild, &found, 0);
  for (const NamedChild& child : found) {
    // This also ends cycles. If A nests B and B nests A, A is number 1 and B number 2, and the
    // second mention of A is skipped. Two columns sharing one drop-down likewise produce a single
    // copy.
    if (save.names.contains(child.name)) continue;
    // A name that is too long fails the whole save; cutting it could make two children share a
    // name.
    if (child.name.size() > kChildNameLimit) return false;
    // Owns a child loaded just for this save. It must last to the end of the iteration, because
    // `source` points into it during the recursive call below.
    std::unique_ptr<RPInstance> loaded;
    RPInstance* source = child.live != nullptr && IsLiveInstance(child.live) ? child.live : nullptr;
    if (source == nullptr) {
      // The report file is asked before the libraries, so a child found in the report file wins
      // over a library object of the same name.
      loaded = rpLoadChildFromReportFile(save.top, child.name);
      if (loaded == nullptr) loaded = RPRecordpane::LoadFromLibraries(save.libraries, child.name, save.top.script);
      source = loaded.get();
    }
    if (source == nullptr) continue;
    // Number and name are recorded before the child's own children are visited, or a child that
    // nests itself would be saved again. A child passed over at a later check keeps its number, so
    // the stream numbers can have gaps.
    const std::uint16_t number = ++save.counter;
    save.names.emplace(child.name, number);
    const std::optional<std::u16string> syntax = DescribeRequest(*source, u"recordpane.syntax");
    if (!syntax || syntax->empty()) continue;
    std::u16string error;
    // Compiling the described text anew makes "object_<n>" match "source_<n>" and leaves the
    // running instance untouched.
    std::unique_ptr<RPInstance> copy = CompileDefinition(*syntax, error, source->script);
    if (copy == nullptr) continue;
    const std::u16string suffix = u"_" + runtime::shNumberText(number);
    const std::optional<std::vector<std::uint8_t>> blocks = rpCompiledObjectBytes(*copy);
    std::shared_ptr<RPStream> object;
    // The terms run left to right, so the source stream is written before the object stream is
    // created. Failing to get the compiled bytes ends the save, while a definition that does not
    // compile merely skips the child.
    if (!WriteTextStream(save.children, u"source" + suffix, *syntax) || !blocks ||
        !StgSucceeded(save.children.CreateStream(u"object" + suffix, object)) || !WriteAll(*object, *blocks)) {
      return false;
    }
    if (!rpSaveOleObjects(save.ole, *source, number)) return false;
    ++save.depth;
    // Recursion goes into `source`, not the compiled copy, because `source` is the one that may
    // hold live instances of its own children.
    const bool saved = SaveChildrenOf(*source, save);
    --save.depth;
    if (!saved) return false;
  }
  return true;
}

// The libraries the instance's children are looked for in: its own, else its library list.
std::vector<std::u16string> LibrariesOf(const RPInstance& instance) {
  // The two lists are never merged: one entry in librarySearch is enough for the library list to
  // be ignored.
  return !instance.librarySearch.empty() ? instance.librarySearch : rpSplitLibraryList(instance.libraryList);
}

std::int16_t SaveOriginals(RPStorage& storage, std::u16string_view name, RPInstance& instance, BufferId kind) {
  std::shared_ptr<RPStream> stream;
  if (!StgSucceeded(storage.CreateStream(name, stream))) return kReportFailed;
  return rpWriteOriginalValues(*stream, instance, kind);
}

}  // namespace

// Returns 1 when everything was written, 0 when a stream or the compiled form failed, and
// kReportFailed when "olestg" could not be made; callers must compare with 1. "olestg" is created
// here and later opened by the OLE and child-object steps, so this has to run before them.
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
  // The stream is created but nothing is written to it.
  std::shared_ptr<RPStream> rsm;
  return StgSucceeded(storage.CreateStream(u"RSM", rsm)) ? 1 : 0;
}

// Needs the "olestg" storage that SaveDefinition makes.
std::int16_t RPTQRFile::SaveChildObjectsToStorage(RPStorage& storage, RPInstance& instance) {
  std::shared_ptr<RPStorage> ole;
  if (!StgSucceeded(storage.OpenStorage(u"olestg", ole))) return kReportOk;  // nothing is saved without one
  std::shared_ptr<RPStorage> children;
  std::shared_ptr<RPStream> lookup;
  if (!StgSucceeded(storage.CreateStorage(u"rpstg", children)) ||
      !StgSucceeded(children->CreateStream(u"rplookup", lookup))) {
    return kReportFailed;
  }
  // The walk starts at `instance`, but children without a live instance are looked up through the
  // topmost instance and its libraries, at every level.
  RPInstance& top = rpTopInstanceOf(instance);
  ChildObjectSave save{*children, *ole, top, LibrariesOf(top), {}, 0, 0};
  if (!SaveChildrenOf(instance, save)) return kReportFailed;
  // Written last, because the numbers are known only once the whole tree has been walked.
  return rpWriteNameTable(*lookup, save.names) ? kReportOk : kReportFailed;
}

std::int16_t RPTQRFile::SaveRowsToStorage(RPStorage& storage, RPInstance& instance, bool rowState) {
  // A crosstab saves its source rows, not its result: it pivots them again when it is loaded.
  const RPCrosstabSourceScope source(instance);
  if (!source.Ready()) return kReportFailed;
  if (std::int16_t saved = SaveBlock(storage, u"data", u"neststg", instance, BufferId::Primary, rowState);
      saved != kReportOk) {
    return saved;
  }
  // Counted once and used for both passes, so a buffer's rows and its original values are saved
  // together or not at all. With 5 primary, 2 deleted and 0 filtered rows, "data", "data_deleted",
  // "original_data" and "original_data_deleted" are made and no filtered stream is. "data" is
  // written even for 0 rows.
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

// The reduced form of SaveRowsToStorage: no row states, no deleted or filtered rows and no
// original values.
std::int16_t RPTQRFile::SavePrimaryRowsToStorage(RPStorage& storage, RPInstance& instance) {
  const RPCrosstabSourceScope source(instance);
  if (!source.Ready()) return kReportFailed;
  return SaveBlock(storage, u"data", u"neststg", instance, BufferId::Primary, false);
}

// Returns the number of primary rows, or -1 on failure; 0 is a successful save of an instance
// without rows.
std::int32_t RPTQRFile::SaveToStorage(RPStorage& storage, RPInstance& instance, bool rowState) {
  constexpr std::int32_t kNotSaved = -1;
  // Describing and compiling come before the first stream is created, so an instance that fails
  // either leaves the storage as it was. Later failures undo nothing here: streams already made
  // stay.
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
  // The OLE objects come from the running instance, not the compiled copy, under kTopLevelObject
  // where children use their own numbers.
  if (std::shared_ptr<RPStorage> ole;
      !StgSucceeded(storage.OpenStorage(u"olestg", ole)) || !rpSaveOleObjects(*ole, instance, kTopLevelObject)) {
    return kNotSaved;
  }
  if (SaveChildObjectsToStorage(storage, instance) != kReportOk) return kNotSaved;
  if (SaveRowsToStorage(storage, instance, rowState) != kReportOk) return kNotSaved;
  return RowCount(instance, BufferId::Primary);
}

}  // namespace rp
