#include "engine/crosstab/crosstab_source.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/control/create_window.h"
#include "engine/control/instance_lifecycle.h"
#include "engine/core/compile.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/row_sort.h"
#include "engine/data/table.h"
#include "engine/files/report/data_block.h"
#include "engine/gobs/crosstab_gob.h"
#include "platform/window/window_system.h"
#include "runtime/files/pending_files.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "runtime/storage/scratch_stream_file.h"
#include "runtime/storage/storage_files.h"
#include "runtime/text/text_basics.h"

void std::default_delete<rp::RPCrosstabSourceData>::operator()(rp::RPCrosstabSourceData* data) const noexcept {
  delete data;
}

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

constexpr std::u16string_view kSourceStream = u"data";
// The longest stream name a nested crosstab's rows are kept under; a longer one is cut.
constexpr std::size_t kMaxStreamName = 99;

// The storage file of the saved rows, read whole; null when there is none or it cannot be read.
std::shared_ptr<RPStorage> OpenSourceStorage(const RPCrosstabSourceData& data) {
  if (data.storagePath.empty()) return nullptr;
  std::shared_ptr<RPStorage> root;
  if (!StgSucceeded(runtime::KFStgOpenStorage(data.storagePath, root))) return nullptr;
  return root;
}

// Removes the private storage file, if there is one, and its place among the files a signal removes.
void RemoveStorageFile(RPCrosstabSourceData& data) {
  if (data.storagePath.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(runtime::Utf16ToUtf8(data.storagePath)), ignored);
  runtime::ReleasePendingFile(data.storageSlot);
  data.storageSlot = -1;
  data.storagePath.clear();
}

void ForgetHeldBlock(RPCrosstabSourceData& data, std::u16string_view name) {
  std::erase_if(data.heldBlocks, [&](const auto& held) { return held.first == name; });
}

}  // namespace

RPCrosstabSourceData::~RPCrosstabSourceData() {
  RemoveStorageFile(*this);
}

RPCrosstabSourceData& rpCrosstabSourceData(RPInstance& instance) {
  if (instance.crosstabSourceData == nullptr) instance.crosstabSourceData = std::make_unique<RPCrosstabSourceData>();
  return *instance.crosstabSourceData;
}

RPCrosstabSourceNameList* rpHandOutCrosstabSourceNames(RPInstance& instance) {
  const RPObjectRecord* crosstab = rpCrosstabObjectOf(instance);
  return crosstab != nullptr ? rpHandOutCrosstabSourceNames(instance, *crosstab) : nullptr;
}

RPCrosstabSourceNameList* rpHandOutCrosstabSourceNames(RPInstance& instance, const RPObjectRecord& crosstab) {
  std::optional<std::vector<std::u16string>> names = rpCrosstabSourceNames(crosstab);
  if (!names) return nullptr;
  auto list = std::make_unique<RPCrosstabSourceNameList>();
  list->texts = std::move(*names);
  for (const std::u16string& text : list->texts) list->pointers.push_back(text.c_str());
  list->count = static_cast<std::int32_t>(list->pointers.size());
  list->names = list->pointers.data();
  RPCrosstabSourceNameList* handed = list.get();
  rpCrosstabSourceData(instance).nameLists.push_back(std::move(list));
  return handed;
}

bool rpDeleteCrosstabSourceNameList(RPInstance& instance, const void* list) {
  if (list == nullptr || instance.crosstabSourceData == nullptr) return false;
  auto& lists = instance.crosstabSourceData->nameLists;
  const auto found = std::find_if(lists.begin(), lists.end(), [&](const auto& kept) { return kept.get() == list; });
  if (found == lists.end()) return false;
  lists.erase(found);
  return true;
}

RPInstance* rpEnsureCrosstabSource(RPInstance& instance) {
  if (instance.crosstabSource != nullptr) return instance.crosstabSource.get();
  if (instance.presentationStyle != PresentationStyle::Crosstab || instance.presentation == nullptr) return nullptr;
  const std::optional<std::u16string> syntax = RPRecordpane::GetDescribe(&instance, u"recordpane.syntax");
  if (!syntax || syntax->empty()) return nullptr;
  std::u16string error;
  std::unique_ptr<RPInstance> compiled = rpCompile(*syntax, &error, instance.script);
  if (compiled == nullptr) return nullptr;
  // The copy asks nothing of the user and shows nothing: its window is never made visible.
  compiled->state2.Set(State2::NoMessageBoxes, instance.state2.Has(State2::NoMessageBoxes));
  RPInstance& source = *compiled;
  instance.crosstabSource = std::move(compiled);
  RPCreateWindowArgs args;  // no parent, no style: hidden
  rpCreateControlWindow(source, args);
  return &source;
}

void rpFreeCrosstabSource(RPInstance& instance) {
  std::unique_ptr<RPInstance> source = std::move(instance.crosstabSource);
  if (source == nullptr) return;
  // The window first, so that its last messages still find the instance; then the instance itself.
  if (platform::IsWindow(source->window)) platform::DestroyWindow(source->window);
  if (IsLiveInstance(source.get())) rpDestroyInstance(*source);
}

std::u16string rpCrosstabSourceStreamName(RPInstance& instance) {
  const RPNestedLink* link = instance.nestedLink.get();
  if (link == nullptr || link->parent == nullptr) return std::u16string(kSourceStream);
  std::u16string name = u"crossnest_" + runtime::shNumberText(static_cast<std::int64_t>(link->parentRow) + 1) + u"_" +
                        runtime::shNumberText(link->nestedNumber);
  if (auto path = rpMakeNestedIndexPath(instance, std::nullopt); path && !path->empty()) name += u"_" + *path;
  if (rpNestedParent(*link->parent) != nullptr) {
    if (auto path = rpMakeNestedRowPath(*link->parent, std::nullopt); path && !path->empty()) name += u"_" + *path;
  }
  if (name.size() > kMaxStreamName) name.resize(kMaxStreamName);
  return name;
}

bool rpCrosstabKeepSourceRows(RPInstance& instance, std::u16string_view name) {
  RPCrosstabSourceData& data = rpCrosstabSourceData(instance);
  // Into the private storage file: made on first use, beside nothing, removed with the instance.
  std::shared_ptr<RPStorage> root = OpenSourceStorage(data);
  if (root == nullptr && data.storagePath.empty()) {
    // Recorded as it is made: a process ending on a signal leaves nothing in the temporary directory.
    std::string path = runtime::TemporaryDirectoryRoot() + "/rpeXXXXXX";
    const auto [fd, slot] = runtime::CreatePendingFile(path);
    if (fd >= 0) {
      ::close(fd);
      if (StgSucceeded(runtime::KFStgCreateDocfile(runtime::Utf8ToUtf16(path), root)) && root != nullptr) {
        data.storagePath = root->Name();
        data.storageSlot = slot;
      } else {
        ::unlink(path.c_str());
        runtime::ReleasePendingFile(slot);
      }
    }
  }
  // The block is written into the file as it is made, each row going as soon as it is in the block and each piece
  // of the block as soon as it is in the file: the block of a large crosstab is never held whole, nor beside its
  // rows, and the file waits for no whole block. Only this instance reads the file back, and it goes with the instance:
  // no wait for the disk.
  std::shared_ptr<RPStream> stream;
  std::unique_ptr<runtime::RPScratchStreamFile> file;
  if (root != nullptr && StgSucceeded(root->CreateStream(name, stream))) {
    file = runtime::RPScratchStreamFile::Begin(*root, name);
  }
  std::vector<std::uint8_t> bytes;
  const RPBlockPieces pieces = [&](std::vector<std::uint8_t> piece) {
    if (file != nullptr) {
      file->Append(std::move(piece));
    } else {
      bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
  };
  if (rpWriteDataBlockFreeingRows(pieces, instance) != kReportOk) return false;
  ForgetHeldBlock(data, name);
  if (file != nullptr) {
    if (StgSucceeded(file->Finish())) return true;
    // The file could not be written: the bytes stay in memory.
    bytes = file->TakeBytes();
  }
  // The storage cannot take them: the rows stay in memory, so later saves and rebuilds still have them.
  data.heldBlocks.emplace_back(std::u16string(name), std::move(bytes));
  return true;
}

std::optional<std::vector<std::uint8_t>> rpCrosstabSourceBlock(RPInstance& instance, std::u16string_view name) {
  if (instance.crosstabSourceData == nullptr) return std::nullopt;
  RPCrosstabSourceData& data = *instance.crosstabSourceData;
  for (const auto& [held, bytes] : data.heldBlocks) {
    if (held == name) return bytes;
  }
  if (const std::shared_ptr<RPStorage> root = OpenSourceStorage(data)) {
    std::shared_ptr<RPStream> stream;
    if (StgSucceeded(root->OpenStream(name, stream))) {
      return std::vector<std::uint8_t>(stream->Bytes().begin(), stream->Bytes().end());
    }
  }
  return std::nullopt;
}

void rpCrosstabDropSourceRows(RPInstance& instance) {
  if (instance.crosstabSourceData == nullptr) return;
  RPCrosstabSourceData& data = *instance.crosstabSourceData;
  data.heldBlocks.clear();
  RemoveStorageFile(data);
}

bool rpCrosstabTakeLoadedSource(RPInstance& instance, std::unique_ptr<RPTableRecord> source,
                                const RPRetrieveArgValues& arguments) {
  if (instance.presentationStyle != PresentationStyle::Crosstab || instance.presentation == nullptr) return false;
  RPCrosstabSourceData& data = rpCrosstabSourceData(instance);
  if (data.holdingTemporarily) {
    data.loadedSource = std::move(source);
    return true;
  }
  // A loaded crosstab pivots its source rows again; the result keeps the arguments they were retrieved with. The
  // result table's rows of the last calculation go first.
  if (instance.table != nullptr) {
    RPTableRecord& old = *instance.table;
    for (RPDataBuffer* buffer : {old.primary.get(), static_cast<RPDataBuffer*>(old.filter.get()),
                                 static_cast<RPDataBuffer*>(old.deleted.get())}) {
      if (buffer == nullptr) continue;
      buffer->FreeAllRows();
      buffer->Reset();
    }
  }
  std::unique_ptr<RPTableRecord> result = rpInstallTableRecord(instance, std::move(source));
  instance.presentation->CrosstabCalcData(std::move(result));
  // Only the table's sort orders the result rows, as after a retrieve.
  if (instance.table != nullptr && instance.table->hasSortKeys) rpSortPrimary(instance);
  if (!arguments.empty() && instance.table != nullptr && instance.table->table != nullptr &&
      instance.table->table->Driver() != nullptr) {
    // Values that no longer match the definition's arguments are not kept.
    (void)instance.table->table->Driver()->SetRetrieveArgs(instance, arguments);
  }
  return true;
}

bool RPRecordpane::ReloadCrosstabSource() {
  RPInstance& instance = instance_;
  if (instance.presentationStyle != PresentationStyle::Crosstab || instance.crosstabSourceData == nullptr ||
      instance.crosstabSourceData->sourceTable == nullptr || instance.crosstabSourceData->holdingTemporarily ||
      instance.state3.Has(State3::CrosstabRebuilding)) {
    return false;
  }
  const std::optional<std::vector<std::uint8_t>> bytes =
      rpCrosstabSourceBlock(instance, rpCrosstabSourceStreamName(instance));
  if (!bytes) return false;
  RPStream stream{std::u16string(kSourceStream)};
  stream.Assign(*bytes);
  return rpReadDataBlock(stream, instance, BufferId::Primary, false, TQRTextForm::Unicode) == kReportOk;
}

RPCrosstabSourceScope::RPCrosstabSourceScope(RPInstance& instance) : instance_(instance) {
  if (instance.presentationStyle != PresentationStyle::Crosstab) return;
  RPCrosstabSourceData* data = instance.crosstabSourceData.get();
  // Never calculated, or retrieving: the table shows what there is to write.
  if (data == nullptr || data->sourceTable == nullptr) return;
  ready_ = false;
  const std::optional<std::vector<std::uint8_t>> bytes =
      rpCrosstabSourceBlock(instance, rpCrosstabSourceStreamName(instance));
  if (!bytes) return;
  RPStream stream{std::u16string(kSourceStream)};
  stream.Assign(*bytes);
  data->holdingTemporarily = true;
  const std::int16_t read = rpReadDataBlock(stream, instance, BufferId::Primary, false, TQRTextForm::Unicode);
  data->holdingTemporarily = false;
  std::unique_ptr<RPTableRecord> loaded = std::move(data->loadedSource);
  if (read != kReportOk || loaded == nullptr) return;
  result_ = rpInstallTableRecord(instance, std::move(loaded));
  ready_ = true;
}

RPCrosstabSourceScope::~RPCrosstabSourceScope() {
  if (result_ == nullptr) return;
  // The loaded source table goes with its rows; the result table is back.
  std::unique_ptr<RPTableRecord> loaded = rpInstallTableRecord(instance_, std::move(result_));
  loaded.reset();
}

}  // namespace rp
