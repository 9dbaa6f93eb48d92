/*
 * Saves and restores the rows of nested-report children, level by level, in one flat storage.
 * Saving first makes the children of every row, then writes each child's block, its drop-down rows
 * and, recursively, its own nested rows. Loading runs the other way round: making a child leads to
 * rpLoadNestedRows, which fills it and then has its own children made. Both sides build stream
 * names with StreamName and must agree on the kind of key and on the row each child on the path
 * currently holds.
 */
#include "engine/files/report/nested_rows.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/nested_link.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_children.h"
#include "engine/data/nested_report.h"
#include "engine/data/nested_row_state.h"
#include "engine/data/row_removal.h"
#include "engine/files/report/data_block.h"
#include "engine/files/report/drop_down_rows.h"
#include "engine/files/report/report_files.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

constexpr std::u16string_view kNestedPrefix = u"datanest_";

// The stream of the rows that the child of report `nestedNumber` holds for parent row `row`.
std::u16string StreamName(const RPInstance& parent, std::int32_t row, std::uint16_t nestedNumber, bool rowIdKeys) {
  // The parent must have a Primary buffer and `row` must lie within it; neither is checked here.
  const RPDataBuffer& primary = *parent.table->primary;
  // Row index 4 of report 2 gives "datanest_5_2"; keyed by a row id of 17 the same row gives
  // "datanest_18_2".
  const std::int64_t key = rowIdKeys ? static_cast<std::int64_t>(primary.Row(row)->header.id) : row;
  std::u16string name =
      std::u16string(kNestedPrefix) + runtime::shNumberText(key + 1) + u"_" + runtime::shNumberText(nestedNumber);
  // Below the top level the same row and report numbers recur under different parents, and the two
  // paths keep those streams apart. Index path before row path is part of the name.
  if (parent.nestedLink != nullptr && parent.nestedLink->parent != nullptr) {
    for (const auto& path : {rpMakeNestedIndexPath(parent, std::nullopt), rpMakeNestedRowPath(parent, std::nullopt)}) {
      if (path && !path->empty()) name += u"_" + *path;
    }
  }
  return name;
}

bool HasPrimaryRows(const RPInstance& instance) {
  return instance.table != nullptr && instance.table->primary != nullptr;
}

// Runs once per report object and asks for a child for each Primary row. Saving uses it to
// complete the rows, loading to pull them from the file.
int MakeChildrenOfReport(RPRecordpane& presentation, RPGob& gob, void* /*argument*/) {
  RPObjectRecord* record = gob.Record();
  RPInstance& parent = presentation.Instance();
  if (record == nullptr || record->kind != ObjectKind::Report || !HasPrimaryRows(parent)) return 0;
  for (std::int32_t row = 0; row < parent.table->primary->RowCount(); ++row) {
    presentation.CreateNestedChildren(*record, row, true);
  }
  return 0;
}

// Walks depth first: a child is acquired for one parent row, and everything below it is written
// before it is released. The names and rows of the deeper levels depend on the child holding that
// row meanwhile.
std::int16_t WriteRowsOf(RPStorage& storage, RPInstance& parent, bool rowIdKeys, int depth) {
  // One level past the bound is walked too: asked for their children there, the rows find the recursion (a child
  // beyond the bound is refused and reported) and the walk stops.
  if (!HasPrimaryRows(parent) || depth > kMaxNestedDepth) return kReportOk;
  // Rows not shown yet get their children now, so that the file holds the children of every row.
  if (parent.presentation != nullptr) {
    parent.presentation->ForEachGobOfKind(&MakeChildrenOfReport, nullptr, static_cast<int>(ObjectKind::Report));
  }
  const std::int32_t rows = parent.table->primary->RowCount();
  for (std::int32_t row = 0; row < rows; ++row) {
    if (!rpRowHasNestedEntries(parent, row)) continue;
    for (std::size_t slot = 0; slot < kNestedBandSlots; ++slot) {
      const RPNestedEntryList* list = rpNestedEntryList(parent, static_cast<NestedBand>(slot), row, false);
      if (list == nullptr) continue;
      for (std::size_t number0 = 0; number0 < list->size(); ++number0) {
        const RPNestedRowEntry* entry = (*list)[number0].get();
        // An entry without a child or a Primary buffer has no rows to save and gets no stream.
        if (entry == nullptr || entry->child == nullptr || entry->primary == nullptr) continue;
        bool counted = false;
        // `counted` reports whether this call took a hold on the child that has to be given back
        // below.
        RPInstance* child = rpAcquireNestedChild(parent, static_cast<int>(number0), row, entry->band, &counted);
        if (child == nullptr || child->nestedLink == nullptr) continue;
        std::shared_ptr<RPStream> stream;
        // Starts as failed so that a stream that cannot be created ends the save with an error.
        std::int16_t result = kReportFailed;
        if (StgSucceeded(
                storage.CreateStream(StreamName(parent, row, child->nestedLink->nestedNumber, rowIdKeys), stream))) {
          result = rpWriteDataBlock(*stream, *child, BufferId::Primary, false);
          // The child's drop-down children keep their rows beside it, named by the child's nesting.
          if (result == kReportOk) result = rpWriteDropDownRows(storage, *child);
          // A nesting found to repeat itself keeps the levels written so far and goes no deeper.
          if (result == kReportOk && !rpNestedRecursionSeen(parent)) {
            // Row ids serve as keys for the top parent's rows only; deeper levels use the row
            // index, as rpLoadNestedRows expects.
            result = WriteRowsOf(storage, *child, false, depth + 1);
          }
        }
        // Released before the result is tested, so a failed write does not leave the child held.
        if (counted) rpReleaseNestedChild(*child);
        if (result != kReportOk) return result;
      }
    }
  }
  return kReportOk;
}

}  // namespace

std::int16_t rpWriteNestedRows(RPStorage& storage, RPInstance& parent, bool rowIdKeys) {
  // A Composite parent is keyed by row index even when row ids are asked for. The nestedRowIds
  // flag used at loading has to match the choice made here, or the streams are not found.
  return WriteRowsOf(storage, parent, rowIdKeys && parent.presentationStyle != PresentationStyle::Composite, 0);
}

// Goes by stream names alone and opens no block; drop-down streams do not count.
bool rpHoldsNestedRows(const RPStorage& storage) {
  for (const auto& stream : storage.Streams()) {
    if (std::u16string_view(stream->Name()).starts_with(kNestedPrefix)) return true;
  }
  return false;
}

// Does nothing unless the top instance keeps nested data, so children are not made early without
// rows waiting for them.
void rpMakeNestedChildrenFromFile(RPInstance& parent) {
  const RPInstance& top = rpTopInstanceOf(parent);
  if (parent.presentation == nullptr || top.reportFile == nullptr || top.reportFile->nestedData == nullptr) return;
  parent.presentation->ForEachGobOfKind(&MakeChildrenOfReport, nullptr, static_cast<int>(ObjectKind::Report));
}

bool rpLoadNestedRows(RPInstance& parent, RPInstance& child, std::uint16_t nestedNumber, std::int32_t row) {
  const RPInstance& top = rpTopInstanceOf(parent);
  const RPReportFileInfo* info = top.reportFile.get();
  if (info == nullptr || info->nestedData == nullptr || !HasPrimaryRows(parent) || child.table == nullptr) {
    return false;
  }
  // Mirrors the writer: row ids can be keys only when the parent is itself the top instance.
  const bool rowIdKeys = &top == &parent && info->nestedRowIds;
  std::shared_ptr<RPStream> stream;
  if (!StgSucceeded(info->nestedData->OpenStream(StreamName(parent, row, nestedNumber, rowIdKeys), stream))) {
    return false;
  }
  // Up to here a false result leaves the child untouched. From here its former rows are gone, even
  // if the block proves damaged.
  rpResetRows(*child.table);
  child.table->storedRows.clear();
  if (rpReadDataBlock(*stream, child, BufferId::Primary, false, info->textForm) != kReportOk) return false;
  // The child's own children take their rows while the child holds this row's.
  if (child.nestedLink != nullptr) child.nestedLink->parentRow = row;
  // Needs the parentRow set above, since the child's place in the nesting goes into the stream
  // names. Damaged drop-down rows make the whole load fail, although the child's own rows are
  // already in.
  if (rpReadDropDownRows(*info->nestedData, child, info->textForm) != kReportOk) return false;
  // Continues the load one level down, with this child as the parent. Its result does not depend
  // on how the deeper children fare.
  rpMakeNestedChildrenFromFile(child);
  return true;
}

// Lets the presentation load a child's rows with its own instance as the parent.
bool RPRecordpane::LoadNestedRowsFromFile(RPInstance& child, std::uint16_t nestedNumber, std::int32_t row) {
  return rpLoadNestedRows(Instance(), child, nestedNumber, row);
}

}  // namespace rp
