/*
 * Saves an instance with its rows as a memory image, loads such an image as a new instance, and
 * decides what the copy takes over from the instance it stands for. Saving writes to a temporary
 * storage and flattens it to bytes; loading opens the bytes as a storage, picks the matching file
 * reader and relates the result to the old instance. The rows are a separate, later step, which
 * needs the storage that the load can hand out.
 */
#include "engine/files/compiled/state_copy.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/files/report/report_files.h"
#include "engine/files/report/tqr_file.h"
#include "engine/layout/layout_state.h"
#include "runtime/script/script_context.h"
#include "runtime/storage/storage_files.h"

namespace rp {

namespace {

// Folds Date into DateTime, so that columns differing only in this way compare as equal; other
// types stand for themselves.
ColumnType LayoutType(ColumnType type) {
  return type == ColumnType::Date ? ColumnType::DateTime : type;
}

bool SameColumns(const RPInstance& a, const RPInstance& b) {
  // Two instances without a table match; one with and one without do not.
  if (!a.table || !b.table) return !a.table && !b.table;
  const auto& left = a.table->columns;
  const auto& right = b.table->columns;
  if (left.size() != right.size()) return false;
  // Columns are compared by position and type alone. Names and sizes play no part, but types Long,
  // Number against Number, Long count as different.
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (LayoutType(left[i].type) != LayoutType(right[i].type)) return false;
  }
  return true;
}

}  // namespace

RPStateRelation rpRelateStateCopy(const RPInstance* old, RPInstance& copy) {
  RPStateRelation relation = RPStateRelation::Fresh;
  if (old != nullptr &&
      !(copy.presentationStyle == PresentationStyle::Composite && copy.presentationStyle != old->presentationStyle)) {
    // Reached only with an old instance. A composite copy of a composite one comes here too; a
    // composite copy of any other style stays Fresh.
    relation = SameColumns(*old, copy) && old->presentationStyle == copy.presentationStyle
                   ? RPStateRelation::SameLayout
                   : RPStateRelation::OtherLayout;
  }
  if (relation == RPStateRelation::SameLayout) {
    copy.style = old->style;
    copy.state = old->state;
    copy.state2 = old->state2;
    copy.state3 = old->state3;
    copy.events.callback = old->events.callback;
    copy.events.hostObject = old->events.hostObject;
    copy.events.firstMask = old->events.firstMask;
    copy.events.secondMask = old->events.secondMask;
    copy.events.noParentNotification = old->events.noParentNotification;
    copy.script = old->script;
  } else {
    copy.events.callback = nullptr;
    copy.events.hostObject = 0;
    if (copy.table) copy.table->tabOrderedCount = 0;
    if (old != nullptr) copy.style = old->style;
  }
  // Must come after the branches: the second flag word just taken from the old instance may carry
  // these marks, for example when the copy is made during one of its events.
  copy.state2.Clear(State2::InItemChanged);
  copy.state2.Clear(State2::InRowFocusChanged);
  return relation;
}

// Returns the image size, or -1 on failure. The save result is reported apart from it, so it can
// be zero or more while the return is -1, when the rows were saved but the storage could not be
// flattened.
int RPRecordpane::SaveStateToBlob(std::string& image, int& saveResult) {
  constexpr int kFailed = -1;
  image.clear();
  saveResult = kFailed;
  const std::shared_ptr<runtime::RPStorage> storage = runtime::rpNewTempStorage();
  // A window-less object with nested reports lays out only when read; it is laid out now, so that its nested
  // children stand as its pages show them before their rows go into the image.
  RPInstance& instance = Instance();
  if (instance.style.Has(InstanceStyle::Windowless) && !instance.window &&
      instance.state2.Has(State2::HasNestedReports)) {
    rpRowGeometry(instance);
  }
  // The rows go with their states, so that the copy holds them as the object does.
  const std::int32_t saved = RPTQRFile::SaveToStorage(*storage, instance, true);
  if (saved < 0) return kFailed;
  saveResult = saved;
  const std::vector<std::uint8_t> bytes = runtime::rpStorageToFlatImage(*storage);
  // The size is returned as an int, so a larger image counts as failed.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return kFailed;
  image.assign(bytes.begin(), bytes.end());
  return static_cast<int>(image.size());
}

// Returns the relation as a number from 1 to 3, or -1. Both outputs are cleared first and filled
// only at the end, so a failure leaves them empty.
int RPRecordpane::LoadStateFromBlob(RPInstance* old, std::string_view image, runtime::ScriptContext* script,
                                    std::unique_ptr<RPInstance>& copy, std::shared_ptr<runtime::RPStorage>* storage) {
  constexpr int kFailed = -1;
  copy.reset();
  if (storage != nullptr) storage->reset();
  if (image.empty()) return kFailed;
  const std::shared_ptr<runtime::RPStorage> root =
      runtime::rpStorageFromMemory(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  if (root == nullptr) return kFailed;
  // The old instance lets go of the image it was itself loaded from.
  if (old != nullptr && old->reportFile != nullptr) old->reportFile->openRoot.reset();
  std::unique_ptr<RPTQRFile> file;
  if (!runtime::StgSucceeded(rpChooseTQRFileByInfo(*root, file))) return kFailed;
  std::unique_ptr<RPInstance> loaded = file->LoadObject(root, script);
  if (loaded == nullptr) return kFailed;
  // A copy that names no libraries of its own searches those of the host's script machine.
  if (script != nullptr && loaded->librarySearch.empty() && loaded->libraryList.empty()) {
    loaded->librarySearch = script->Libraries();
  }
  // The storage is recorded in this structure below, so one is made when the loader left none.
  if (loaded->reportFile == nullptr) {
    loaded->reportFile = std::make_unique<RPReportFileInfo>();
    loaded->reportFile->textForm = file->Form();
  }
  loaded->reportFile->openRoot = root;
  // The relation is worked out before the move, which leaves the local pointer empty.
  const RPStateRelation relation = rpRelateStateCopy(old, *loaded);
  copy = std::move(loaded);
  if (storage != nullptr) *storage = root;
  return static_cast<int>(relation);
}

std::int16_t RPRecordpane::LoadRowsFromStateImage(RPInstance& instance,
                                                  const std::shared_ptr<runtime::RPStorage>& storage) {
  // The nested children are looked up before the rows are loaded, and also for an instance without
  // a table, which then reports 0 rows.
  rpFindChildrenIn(instance, storage);
  return instance.table != nullptr ? rpLoadDataStorage(storage, instance, true) : 0;
}

}  // namespace rp
