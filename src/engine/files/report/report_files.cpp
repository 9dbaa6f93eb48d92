/*
 * Turns file names and host-held storages into roots that RPTQRFile can work on, and settles who
 * commits. The savers that take a path open or create the root, hand it to a static saver and
 * commit once that has succeeded; those that take a storage leave the commit to its holder. The
 * loaders first get a report-file object of the right text form, from the instance's record or
 * from the storage's streams. That record, reportFile, is the state they share: file name or open
 * root, text form and child name table, on which later child loads depend.
 */
#include "engine/files/report/report_files.h"

#include <initializer_list>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/tqr_file.h"
#include "runtime/storage/storage_files.h"

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

// The result code is dropped here; callers take a null root as the failure.
std::shared_ptr<RPStorage> OpenFile(std::u16string_view path) {
  std::shared_ptr<RPStorage> root;
  runtime::KFStgOpenStorage(path, root);
  return root;
}

// The report-file object an instance keeps, or a new one of the current form.
std::unique_ptr<RPTQRFile> FileObjectFor(const RPInstance& instance) {
  // Just the text form passes to the new object, so it can be thrown away after one load without
  // touching the record.
  if (instance.reportFile != nullptr) return std::make_unique<RPTQRFile>(instance.reportFile->textForm);
  return rpNewUnicodeTQRFile();
}

// Prepares a storage for rows to come: a "data" stream holding a 32-bit 0 (which no data load takes) and
// "neststg"; a report file also gets "olestg" and is committed.
std::int16_t Prepare(RPStorage& root, bool file) {
  std::shared_ptr<RPStream> data;
  std::shared_ptr<RPStorage> nested, ole;
  constexpr std::uint8_t kNoBlock[4] = {0, 0, 0, 0};
  std::uint32_t written = 0;
  // A short write counts as a failure too: the stream must report success and have taken all four
  // bytes.
  if (!StgSucceeded(root.CreateStream(u"data", data)) || data->Write(kNoBlock, 4, &written) != runtime::kStgOk ||
      written != 4) {
    return kReportFailed;
  }
  root.CreateStorage(u"neststg", nested);
  // A storage held by the host ends here uncommitted; a file goes on to "olestg" and its commit.
  if (!file) return kReportOk;
  if (!StgSucceeded(root.CreateStorage(u"olestg", ole))) return kReportFailed;
  return StgSucceeded(root.Commit()) ? kReportOk : kReportFailed;
}

// Copies the "data" stream byte for byte and each of the named sub-storages that `from` holds. False on the first
// element that cannot be made or copied.
bool CopyRows(const RPStorage& from, RPStorage& to, std::initializer_list<std::u16string_view> storages) {
  std::shared_ptr<RPStream> fromData, toData;
  // The source is opened first, so a source without "data" fails before anything is created in the
  // destination.
  if (!StgSucceeded(from.OpenStream(u"data", fromData)) || !StgSucceeded(to.CreateStream(u"data", toData))) {
    return false;
  }
  std::uint32_t written = 0;
  const auto bytes = fromData->Bytes();
  if (toData->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written) != runtime::kStgOk ||
      written != bytes.size()) {
    return false;
  }
  for (const std::u16string_view name : storages) {
    std::shared_ptr<RPStorage> fromPart, toPart;
    // A part the source lacks is skipped and does not fail the copy.
    if (!StgSucceeded(from.OpenStorage(name, fromPart))) continue;
    if (!StgSucceeded(to.CreateStorage(name, toPart)) || !StgSucceeded(fromPart->CopyTo(*toPart))) return false;
  }
  return true;
}

}  // namespace

std::int32_t rpSaveReportFile(RPInstance& instance, std::u16string_view path) {
  constexpr std::int32_t kNotSaved = -1;
  std::shared_ptr<RPStorage> root;
  if (path.empty() || !StgSucceeded(runtime::KFStgCreateDocfile(path, root))) return kNotSaved;
  const std::int32_t rows = RPTQRFile::SaveToStorage(*root, instance, false);
  // A count of 0 is a successful save without Primary rows and is committed like any other; a
  // negative count, -5 as well as -1, leaves before the commit and comes back as -1.
  if (rows < 0 || !StgSucceeded(root->Commit())) return kNotSaved;
  return rows;
}

std::int32_t rpSaveFile(std::u16string_view path, std::u16string_view syntax, RPInstance& instance) {
  if (path.empty()) return kReportMissing;
  std::shared_ptr<RPStorage> root;
  if (!StgSucceeded(runtime::rpCreateCompoundFile(path, root))) return -1;
  const std::int16_t saved = RPTQRFile::SaveDefinition(*root, syntax, instance);
  // SaveDefinition reports success as 1, not as kReportOk, which is why 0 counts as a failure
  // here. Its 0 and -8 go to the caller unchanged, with nothing committed.
  if (saved != 1) return saved;
  return StgSucceeded(root->Commit()) ? 1 : -1;
}

std::unique_ptr<RPInstance> rpLoadFile(std::u16string_view path, runtime::ScriptContext* script) {
  std::shared_ptr<RPStorage> root = OpenFile(path);
  std::unique_ptr<RPTQRFile> file;
  if (root == nullptr || !StgSucceeded(rpChooseTQRFileByInfo(*root, file))) return nullptr;
  // The root goes in as a shared pointer because LoadObject may store it in the instance's record;
  // the report-file object itself ends with this call.
  return file->LoadObject(root, script);
}

std::unique_ptr<RPInstance> rpLoadRP(RPInstance& instance, std::u16string_view name) {
  // A record alone does not promise a child: LoadChild still checks for a name table and for a
  // file name or open root.
  if (instance.reportFile == nullptr || name.empty()) return nullptr;
  return FileObjectFor(instance)->LoadChild(instance, name);
}

RPInstance& rpTopInstanceOf(RPInstance& instance) {
  // Bounds a chain that a damaged link would close into a ring.
  constexpr int kChainLimit = 256;
  // The drop-down parent is tried before the nested link. For a drop-down child of P, where P is a
  // nested child with root R and R has neither link, the walk goes child, P, R and returns R. An
  // instance that is its own root also ends the walk, and after 256 steps the instance reached by
  // then is returned.
  RPInstance* at = &instance;
  for (int step = 0; step < kChainLimit; ++step) {
    RPInstance* up = at->dropDownParent;
    if (up == nullptr && at->nestedLink != nullptr) up = at->nestedLink->root;
    if (up == nullptr || up == at) break;
    at = up;
  }
  return *at;
}

std::unique_ptr<RPInstance> rpLoadChildFromReportFile(RPInstance& instance, std::u16string_view name) {
  RPInstance& top = rpTopInstanceOf(instance);
  // The top instance's record decides, even when the instance passed in has one of its own.
  if (top.reportFile == nullptr) return nullptr;
  return rpLoadRP(top, name);
}

std::int16_t rpLoadDataStorage(const std::shared_ptr<RPStorage>& storage, RPInstance& instance, bool rowState) {
  if (storage == nullptr) return kReportMissing;
  std::unique_ptr<RPTQRFile> file;
  // With a record, its text form is used and the "data" header is not consulted. Without one the
  // header chooses, so version 50 gives the 8-bit form, and a missing "data" stream fails before
  // the instance is touched.
  if (instance.reportFile != nullptr) {
    file = FileObjectFor(instance);
    // An object that came from no file by name finds its child objects in the storage its rows came from.
    if (instance.reportFile->fileName.empty()) instance.reportFile->openRoot = storage;
  } else if (!StgSucceeded(rpChooseTQRFileByData(*storage, u"data", file))) {
    return kReportFailed;
  }
  return file->LoadData(*storage, instance, rowState);
}

void rpFindChildrenIn(RPInstance& instance, const std::shared_ptr<RPStorage>& storage) {
  // A recorded file name takes precedence: such an instance goes on finding its children in its
  // file.
  if (storage == nullptr || (instance.reportFile != nullptr && !instance.reportFile->fileName.empty())) return;
  std::shared_ptr<RPStorage> children;
  std::shared_ptr<RPStream> lookup;
  // Both elements must open before the record is made or changed, so a storage without a child
  // table leaves the instance as it was.
  if (!StgSucceeded(storage->OpenStorage(u"rpstg", children)) ||
      !StgSucceeded(children->OpenStream(u"rplookup", lookup))) {
    return;
  }
  if (instance.reportFile == nullptr) instance.reportFile = std::make_unique<RPReportFileInfo>();
  RPReportFileInfo& info = *instance.reportFile;
  info.openRoot = storage;
  // ReadNameTable leaves the map alone when it fails, so without this clearing the old names would
  // stay beside the new root.
  info.nameTable.clear();
  info.hasNameTable = RPTQRFile(info.textForm).ReadNameTable(*lookup, info.nameTable);
}

void rpRecordReportFile(RPInstance& instance, std::u16string_view path) {
  if (instance.reportFile == nullptr) instance.reportFile = std::make_unique<RPReportFileInfo>();
  RPReportFileInfo& info = *instance.reportFile;
  // The record already exists at this point, so even an empty path leaves the instance with one.
  if (!info.fileName.empty() || path.empty()) return;
  // The name stays recorded when the file cannot be opened or recognised below; text form and name
  // table then keep their earlier values.
  info.fileName = std::u16string(path);
  std::shared_ptr<RPStorage> root = OpenFile(path);
  std::unique_ptr<RPTQRFile> file;
  if (root == nullptr || !StgSucceeded(rpChooseTQRFileByInfo(*root, file))) return;
  // Later child loads build their report-file object from this form, so it has to match the file
  // just recorded.
  info.textForm = file->Form();
  std::shared_ptr<RPStorage> children;
  std::shared_ptr<RPStream> lookup;
  if (StgSucceeded(root->OpenStorage(u"rpstg", children)) && StgSucceeded(children->OpenStream(u"rplookup", lookup))) {
    info.nameTable.clear();
    info.hasNameTable = file->ReadNameTable(*lookup, info.nameTable);
  }
}

std::unique_ptr<RPInstance> rpLoadStorage(RPStorage& storage, runtime::ScriptContext* script) {
  std::unique_ptr<RPTQRFile> file;
  // The storage comes by reference and cannot be kept, which fits LoadStorageObject: it makes no
  // report-file record.
  if (!StgSucceeded(rpChooseTQRFileByInfo(storage, file))) return nullptr;
  return file->LoadStorageObject(storage, script);
}

std::int16_t rpSaveStorage(RPStorage& storage, std::u16string_view syntax, RPInstance& instance) {
  return RPTQRFile::SaveDefinition(storage, syntax, instance);
}

std::int16_t rpSaveDataStorage(RPStorage& storage, RPInstance* instance) {
  if (instance == nullptr) return Prepare(storage, false);
  return RPTQRFile::SavePrimaryRowsToStorage(storage, *instance);
}

std::int16_t rpSaveDataCopyStorage(RPStorage& destination, const RPStorage& source) {
  // Copying a storage onto itself would create "data" in the very storage it is being read from.
  if (&destination == &source) return kReportFailed;
  if (CopyRows(source, destination, {u"neststg", u"rpstg", u"olestg"})) return kReportOk;
  // The copy has failed either way, so the result of this preparation does not change the answer.
  Prepare(destination, false);
  return kReportFailed;
}

std::int16_t rpLoadDataFromFile(RPInstance& instance, std::u16string_view path) {
  if (path.empty()) return kReportMissing;
  std::shared_ptr<RPStorage> root = OpenFile(path);
  if (root == nullptr) return kReportFailed;
  // The file serves the load alone: the object keeps the storage it had before.
  std::shared_ptr<RPStorage> before = instance.reportFile != nullptr ? instance.reportFile->openRoot : nullptr;
  // For a record without a file name this call puts the file's root into openRoot, and the load
  // may create a record where there was none. Hence the saved pointer above and the fresh null
  // test below.
  const std::int16_t result = rpLoadDataStorage(root, instance, false);
  if (instance.reportFile != nullptr) {
    // Letting go of "neststg" as well keeps the record from holding on to a part of this file.
    instance.reportFile->nestedData.reset();
    instance.reportFile->openRoot = std::move(before);
  }
  return result;
}

std::int16_t rpSaveData(std::u16string_view path, RPInstance* instance) {
  if (path.empty()) return kReportMissing;
  std::shared_ptr<RPStorage> root = OpenFile(path);
  if (root == nullptr) return kReportFailed;
  // Prepare commits the file itself, so this path needs no commit of its own.
  if (instance == nullptr) return Prepare(*root, true);
  const std::int16_t saved = RPTQRFile::SaveRowsToStorage(*root, *instance, false);
  if (saved != kReportOk) return saved;
  return StgSucceeded(root->Commit()) ? kReportOk : kReportFailed;
}

std::int16_t rpSaveDataCopy(std::u16string_view destination, std::u16string_view source) {
  if (destination.empty() || source.empty()) return kReportMissing;
  std::shared_ptr<RPStorage> target = OpenFile(destination);
  if (target == nullptr) return kReportFailed;
  const std::shared_ptr<RPStorage> from = OpenFile(source);
  // Of the sub-storages "neststg" alone is copied; the destination's own "rpstg" and "olestg" are
  // not touched, unlike in rpSaveDataCopyStorage. An unreadable source, a failed copy and a failed
  // commit all fall through to the preparation below.
  if (from != nullptr && CopyRows(*from, *target, {u"neststg"}) && StgSucceeded(target->Commit())) return kReportOk;
  // A failed copy leaves the destination prepared for rows, as an empty data file.
  if (std::shared_ptr<RPStorage> fresh = OpenFile(destination)) Prepare(*fresh, true);
  return kReportFailed;
}

std::int16_t rpSaveObjects(std::u16string_view path, RPInstance& instance) {
  if (path.empty()) return kReportMissing;
  std::shared_ptr<RPStorage> root = OpenFile(path);
  if (root == nullptr) return kReportFailed;
  std::shared_ptr<RPStorage> ole;
  if (!StgSucceeded(root->OpenStorage(u"olestg", ole))) return kReportOk;  // nothing is saved, nothing written
  // The commit is reached after a complete save of the children; an earlier failure returns its
  // own code.
  if (const std::int16_t saved = RPTQRFile::SaveChildObjectsToStorage(*root, instance); saved != kReportOk) {
    return saved;
  }
  return StgSucceeded(root->Commit()) ? kReportOk : kReportFailed;
}

std::int32_t rpGetTqrDataVersion(std::u16string_view path) {
  std::shared_ptr<RPStorage> root = OpenFile(path);
  std::shared_ptr<RPStream> data;
  if (root == nullptr || !StgSucceeded(root->OpenStream(u"data", data))) return -1;
  std::vector<std::uint8_t> header(kBlockHeaderLength);
  std::uint32_t read = 0;
  data->Read(header.data(), kBlockHeaderLength, &read);
  // The number of bytes read decides, not the result of Read: a stream shorter than a block header
  // has no version and gives -1.
  return read == kBlockHeaderLength ? rpDataVersionFromHeader(header) : -1;
}

}  // namespace rp
