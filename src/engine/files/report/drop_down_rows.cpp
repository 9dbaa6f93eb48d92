/*
 * Saves and restores the Primary rows of an instance's drop-down children, one data block in one
 * stream per column. Both directions collect the columns with DropDownColumns, reach the child
 * through ChildOf and find the stream through StreamName, so a change to the name cuts the reader
 * off from files already written. Writing stops at the first failure, while reading carries on
 * with the remaining columns and reports the failure at the end.
 */
#include "engine/files/report/drop_down_rows.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/edit_record.h"
#include "engine/core/instance.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/data/nested_report.h"
#include "engine/data/recompute_schedule.h"
#include "engine/data/row_removal.h"
#include "engine/files/report/data_block.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/edit_style_options.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "runtime/text/text_basics.h"

namespace rp {
namespace {

using runtime::RPStorage;
using runtime::RPStream;
using runtime::StgSucceeded;

// The drop-down columns of an instance, in object order.
int CollectDropDownColumn(RPRecordpane& /*presentation*/, RPGob& gob, void* argument) {
  RPObjectRecord* record = gob.Record();
  if (record == nullptr || record->kind != ObjectKind::Column || record->part == nullptr) return 0;
  const auto& part = record->KindPart<RPColumnPart>();
  if (edit_options::Style(part.editStyle) == edit_options::kDdrp && part.styleRecord.ddrp != nullptr) {
    static_cast<std::vector<RPObjectRecord*>*>(argument)->push_back(record);
  }
  return 0;
}

std::vector<RPObjectRecord*> DropDownColumns(RPInstance& instance) {
  std::vector<RPObjectRecord*> columns;
  if (instance.presentation != nullptr) {
    instance.presentation->ForEachGobOfKind(&CollectDropDownColumn, &columns, static_cast<int>(ObjectKind::Column));
  }
  return columns;
}

RPInstance* ChildOf(RPInstance& instance, RPObjectRecord& column) {
  const auto& part = column.KindPart<RPColumnPart>();
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (part.editRecord < 0 || static_cast<std::size_t>(part.editRecord) >= instance.editRecords.size()) return nullptr;
  RPInstance* child = instance.editRecords[static_cast<std::size_t>(part.editRecord)].dropDownChild.get();
  // Callers use child->table unchecked, so a child without a table counts as none.
  return child != nullptr && IsLiveInstance(child) && child->table != nullptr ? child : nullptr;
}

// The stream of a column's child: the nesting number, the column number and its row in the detail band, then the
// nested row path of the shared child of a nested report.
std::u16string StreamName(const RPInstance& instance, RPObjectRecord& column) {
  const auto& part = column.KindPart<RPColumnPart>();
  const bool nested = instance.nestedLink != nullptr;
  // Outside any nesting, column 3 in detail row 1 gives "dataddrp_0_3_1".
  std::u16string name = u"dataddrp_" + runtime::shNumberText(nested ? rpNestedDepth(instance, 0) : 0) + u"_" +
                        runtime::shNumberText(part.column) + u"_" + runtime::shNumberText(part.rowInDetail);
  // One shared child serves several parent rows, so without the row path their streams would get
  // the same name.
  if (nested) {
    if (const std::optional<std::u16string> path = rpMakeNestedRowPath(instance, std::nullopt);
        path && !path->empty()) {
      name += u"_" + *path;
    }
  }
  return name;
}

}  // namespace

std::int16_t rpWriteDropDownRows(RPStorage& storage, RPInstance& instance) {
  for (RPObjectRecord* column : DropDownColumns(instance)) {
    RPInstance* child = ChildOf(instance, *column);
    if (child == nullptr) continue;
    std::shared_ptr<RPStream> stream;
    // Streams written for earlier columns stay in the storage after a failure; nothing is undone
    // here.
    if (!StgSucceeded(storage.CreateStream(StreamName(instance, *column), stream)) ||
        rpWriteDataBlock(*stream, *child, BufferId::Primary, false) != kReportOk) {
      return kReportFailed;
    }
  }
  return kReportOk;
}

std::int16_t rpReadDropDownRows(const RPStorage& storage, RPInstance& instance, TQRTextForm form) {
  std::int16_t result = kReportOk;
  for (RPObjectRecord* column : DropDownColumns(instance)) {
    std::shared_ptr<RPStream> stream;
    // Tested before a child is made, so a column without a stream gets no new child.
    if (!StgSucceeded(storage.OpenStream(StreamName(instance, *column), stream))) continue;
    if (ChildOf(instance, *column) == nullptr && instance.presentation != nullptr) {
      instance.presentation->CreateEditControl(*column, false);
    }
    // Asked again because creating the edit control may still leave the column without a usable
    // child.
    RPInstance* child = ChildOf(instance, *column);
    if (child == nullptr) {
      result = kReportFailed;
      continue;
    }
    // rpReadDataBlock appends, so the old rows must go first. A damaged block therefore leaves the
    // child empty.
    rpResetRows(*child->table);
    child->table->storedRows.clear();
    if (rpReadDataBlock(*stream, *child, BufferId::Primary, false, form) != kReportOk) result = kReportFailed;
    // Done after a failed read too, because the old rows are gone either way and aggregates and
    // layout must follow.
    rpRecomputeAggregatesDeferred(*child);
    ++child->rowChanges;
    if (child->presentation != nullptr) child->presentation->InvalidateLayout();
  }
  return result;
}

}  // namespace rp
