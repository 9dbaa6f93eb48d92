// Loading a Recordpane and its rows from a storage tree.

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/rich_text_settings.h"
#include "engine/data/data_buffer.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/regroup.h"
#include "engine/data/row_removal.h"
#include "engine/data/row_sharing.h"
#include "engine/data/table_retrieve.h"
#include "engine/files/report/compiled_object_seam.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/drop_down_rows.h"
#include "engine/files/report/nested_rows.h"
#include "engine/files/report/ole_streams.h"
#include "engine/files/report/tqr_file.h"
#include "engine/gobs/graph_cache.h"
#include "platform/window/window_system.h"
#include "runtime/storage/storage_files.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

// The library-object name of a file information record: the field's text up to its terminator, at most its 64
// units; empty when the record is short or missing.
std::u16string LibraryObjectName(const RPStorage& root) {
  std::shared_ptr<RPStream> info;
  // The full length is required up front, which keeps the loop's fixed offsets inside the record.
  if (!StgSucceeded(root.OpenStream(u"FSInfo", info)) || info->Size() < kFileInfoLength) return {};
  const std::span<const std::uint8_t> bytes = info->Bytes();
  std::u16string name;
  // The field runs from byte 4 to byte 131, that is 128 bytes or 64 units; a field without a
  // terminator yields all 64.
  for (std::size_t at = 4; at + 1 < kFileInfoLength; at += 2) {
    const auto unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

// Reads one optional block: 0 when the stream is missing.
template <class Read>
std::int16_t OptionalBlock(const RPStorage& storage, std::u16string_view name, Read read) {
  std::shared_ptr<RPStream> stream;
  // A missing stream is reported as success, so a file saved without this block still loads; a
  // stream that is there answers with its reader's result.
  if (!StgSucceeded(storage.OpenStream(name, stream))) return kReportOk;
  return read(*stream);
}

// What a data load brings up to date: rows that came without their states (into an object that was not loaded
// from a report file) are arranged as retrieved rows are, by the set filter, the sort and the groups; then groups,
// aggregates, the sharing clients, the layout and the window.
void BringUpToDate(RPInstance& instance, bool rowState) {
  // The test looks at the record as it stands now, so LoadData has to call this before it creates
  // a record for nested rows.
  if (!rowState && instance.reportFile == nullptr) {
    rpArrangeRetrievedRows(instance, *instance.table);
  } else {
    // Rows that came with their states, or into an object with a report-file record, are not put
    // through rpArrangeRetrievedRows; their groups, aggregates and sharing clients are renewed one
    // by one here.
    if (!instance.groups.empty()) rpRegroupNow(instance);
    rpRecomputeAggregatesDeferred(instance);
    ++instance.rowChanges;
    rpRefreshShareClients(*instance.table);
  }
  rpDestroyGraphs(instance);
  if (instance.presentation != nullptr) instance.presentation->InvalidateLayout();
  // The old scroll positions belonged to the replaced rows, so the view starts again at the top.
  instance.view.vScrollPos = 0;
  instance.view.vScrollPos2 = 0;
  if (instance.window) platform::InvalidateRect(instance.window, nullptr, true);
}

}  // namespace

std::unique_ptr<RPInstance> RPTQRFile::LoadStorageObject(RPStorage& storage, runtime::ScriptContext* script) const {
  std::shared_ptr<RPStream> object;
  // The "object" stream must exist even when its content turns out to be unusable: without it the
  // "source" text is not tried.
  if (!StgSucceeded(storage.OpenStream(u"object", object))) return nullptr;
  std::unique_ptr<RPInstance> instance = rpInstanceFromCompiledObject(object->Bytes(), script);
  if (instance == nullptr) instance = ReadSource(storage, kTopLevelObject, script);
  return instance;
}

std::unique_ptr<RPInstance> RPTQRFile::LoadObject(const std::shared_ptr<RPStorage>& storage,
                                                  runtime::ScriptContext* script) {
  RPStorage& root = *storage;
  std::unique_ptr<RPInstance> instance = LoadStorageObject(root, script);
  if (instance == nullptr) return nullptr;
  // An empty name is not stored, so whatever the instance already has in loadedEntry stays.
  if (std::u16string name = LibraryObjectName(root); !name.empty()) instance->loadedEntry = std::move(name);
  if (std::shared_ptr<RPStorage> ole; StgSucceeded(root.OpenStorage(u"olestg", ole))) {
    rpLoadOleObjects(*ole, *instance, kTopLevelObject);
  }
  std::shared_ptr<RPStorage> children;
  // Without "rpstg" the instance is returned with no record made here.
  if (!StgSucceeded(root.OpenStorage(u"rpstg", children))) return instance;
  instance->reportFile = std::make_unique<RPReportFileInfo>();
  RPReportFileInfo& info = *instance->reportFile;
  info.textForm = form_;
  // A root that is not in memory can be opened again by name, so the name is enough and the
  // storage need not stay open. A memory image or a sub-storage has no such way back, and the
  // record keeps it alive through the shared pointer.
  if (root.IsRoot() && root.Form() != runtime::StorageForm::Memory) {
    info.fileName = root.Name();
  } else {
    info.openRoot = storage;
  }
  std::shared_ptr<RPStream> lookup;
  // A missing or damaged table does not fail the load; the Recordpane is usable, but LoadChild
  // then finds no children.
  if (StgSucceeded(children->OpenStream(u"rplookup", lookup)) && ReadNameTable(*lookup, info.nameTable)) {
    info.hasNameTable = true;
  }
  return instance;
}

std::unique_ptr<RPInstance> RPTQRFile::LoadChild(RPInstance& instance, std::u16string_view name) const {
  const RPReportFileInfo* info = instance.reportFile.get();
  if (info == nullptr || (info->fileName.empty() && info->openRoot == nullptr) || !info->hasNameTable) return nullptr;
  const auto entry = info->nameTable.find(std::u16string(name));
  if (entry == info->nameTable.end()) return nullptr;
  // An open root takes precedence over the file name; the file is opened by name just when there
  // is no such root.
  std::shared_ptr<RPStorage> root = info->openRoot, children;
  std::shared_ptr<RPStream> object;
  const std::u16string number = runtime::shNumberText(entry->second);
  // The steps run in order and stop at the first failure. A table entry of 3 leads to "rpstg" and
  // in it "object_3".
  if ((root == nullptr && !StgSucceeded(runtime::KFStgOpenStorage(info->fileName, root))) ||
      !StgSucceeded(root->OpenStorage(u"rpstg", children)) ||
      !StgSucceeded(children->OpenStream(u"object_" + number, object))) {
    return nullptr;
  }
  std::unique_ptr<RPInstance> child = rpInstanceFromCompiledObject(object->Bytes(), instance.script);
  // The fallback text lies beside the compiled form, so it is read from "rpstg" and not from the
  // root.
  if (child == nullptr) child = ReadSource(*children, entry->second, instance.script);
  // The "olestg" storage sits at the root for children too; the child's number tells its objects
  // from those of others.
  if (std::shared_ptr<RPStorage> ole; child != nullptr && StgSucceeded(root->OpenStorage(u"olestg", ole))) {
    rpLoadOleObjects(*ole, *child, entry->second);
  }
  return child;
}

std::int16_t RPTQRFile::LoadData(RPStorage& storage, RPInstance& instance, bool rowState) {
  if (instance.table == nullptr) return kReportFailed;
  std::shared_ptr<RPStream> data;
  // Both checks come before rpResetRows, so an instance without a table or a storage without
  // "data" returns with the old rows still in place.
  if (!StgSucceeded(storage.OpenStream(u"data", data))) return kReportFailed;
  std::shared_ptr<RPStorage> nested;
  // This part is optional, so the result is not checked; a null pointer stands for its absence
  // below.
  storage.OpenStorage(u"neststg", nested);
  RPTableRecord& table = *instance.table;
  rpResetRows(table);
  // The definition's own rows give way to the saved ones.
  table.storedRows.clear();
  // A failure from here on does not return at once: the later blocks are skipped, but the view is
  // still brought up to date with the rows that were read.
  std::int16_t result = ReadData(*data, instance, BufferId::Primary, rowState);
  rpRichTextRelayout(instance);
  if (result == kReportOk && nested != nullptr) result = rpReadDropDownRows(*nested, instance, form_);
  // Keeps the first failure: once result is no longer kReportOk, a later block cannot replace it.
  const auto next = [&](std::int16_t block) {
    if (result == kReportOk) result = block;
  };
  if (result == kReportOk) {
    next(OptionalBlock(storage, u"data_deleted",
                       [&](RPStream& s) { return ReadData(s, instance, BufferId::Deleted, rowState); }));
  }
  if (result == kReportOk) {
    next(OptionalBlock(storage, u"data_filtered",
                       [&](RPStream& s) { return ReadData(s, instance, BufferId::Filter, rowState); }));
  }
  // Original values belong to rows of a buffer, so their blocks follow after the rows of all three
  // buffers.
  if (result == kReportOk) {
    next(OptionalBlock(storage, u"original_data",
                       [&](RPStream& s) { return ReadOriginalValues(s, instance, BufferId::Primary); }));
  }
  if (result == kReportOk) {
    next(OptionalBlock(storage, u"original_data_filtered",
                       [&](RPStream& s) { return ReadOriginalValues(s, instance, BufferId::Filter); }));
  }
  if (result == kReportOk) {
    next(OptionalBlock(storage, u"original_data_deleted",
                       [&](RPStream& s) { return ReadOriginalValues(s, instance, BufferId::Deleted); }));
  }
  // Has to come before a record is created below. With the record made first, rows without states
  // in an object that had none would miss the filter, sort and grouping of rpArrangeRetrievedRows.
  BringUpToDate(instance, rowState);
  // An instance that is itself a nested child, or a "neststg" without nested rows, takes the other
  // branch and makes no children here.
  if (nested != nullptr && instance.nestedLink == nullptr && rpHoldsNestedRows(*nested)) {
    // The nested children of the rows take theirs from the file as they are made, all of them now.
    if (instance.reportFile == nullptr) {
      instance.reportFile = std::make_unique<RPReportFileInfo>();
      instance.reportFile->textForm = form_;
    }
    // Set before the children are made, because they take their rows from this storage.
    instance.reportFile->nestedData = nested;
    instance.reportFile->nestedRowIds = rowState;
    // After a failed block no children are made from the file, yet the storage is let go below all
    // the same.
    if (result == kReportOk) {
      rpMakeNestedChildrenFromFile(instance);
      instance.reportFile->nestedRowsFromFile = true;
    }
    // Every child has its rows now: a later retrieve of the rows makes children that retrieve theirs.
    instance.reportFile->nestedData.reset();
  } else if (nested != nullptr && instance.reportFile != nullptr) {
    // Here the storage stays in the record after the load; rpLoadDataFromFile clears it again for
    // a file that serves a single load.
    instance.reportFile->nestedData = nested;
  }
  return result;
}

}  // namespace rp
