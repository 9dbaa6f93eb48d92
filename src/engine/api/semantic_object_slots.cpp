// The semantic slots of the presentation's objects: describe and modify requests, objects by name (position, tab
// order, descriptions, ink pictures, blobs) and the nested reports.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/callin_door.h"
#include "engine/api/host_blocks.h"
#include "engine/api/semantic_slots.h"
#include "engine/control/host_text.h"
#include "engine/core/object_walk.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/item_operations.h"
#include "engine/data/nested_children.h"
#include "engine/data/table_record.h"
#include "engine/gobs/blob_items.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/object_record.h"
#include "recordpane/callin.h"
#include "recordpane/recordpane.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"

namespace rp::callin::semantic {

namespace {

// The object a slot names (compared without case); null for none.
RPObjectRecord* NamedObject(RPInstance& instance, const RPChar* name) {
  const std::u16string_view wanted = HostText(name);
  if (wanted.empty()) return nullptr;
  return rpFindObjectIf(
      instance, [&](RPInstance&, RPObjectRecord& object) { return runtime::shEqualsKeyword(object.name, wanted); });
}

// The description text of an object: "kind<TAB>name", with "<TAB>column" for a column or table-blob object.
std::u16string DescribeText(ObjectKind kind, std::u16string_view name, std::optional<int> column) {
  std::u16string text = runtime::shNumberText(static_cast<int>(kind)) + u"\t" + std::u16string(name);
  if (column) text += u"\t" + runtime::shNumberText(*column);
  return text;
}

// The description of a table column: through its display object when it has one (a column object, or for
// `withBlobs` a table-blob object; other kinds describe nothing), else, for a column of type 1, as a column object
// of the column's name. -5 when it has neither.
int DescribeColumn(RPTableRecord& table, int column, bool withBlobs, RPChar* text) {
  const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
  if (const RPObjectRecord* shown = def.columnObject; shown != nullptr) {
    if (shown->kind == ObjectKind::Column || (withBlobs && shown->kind == ObjectKind::TableBlob)) {
      CopyMessage(DescribeText(shown->kind, shown->name, column), text, RP_CALLIN_TEXT_UNITS);
    } else if (!withBlobs) {
      CopyMessage(DescribeText(shown->kind, shown->name, std::nullopt), text, RP_CALLIN_TEXT_UNITS);
    }
    return 0;
  }
  if (rpItemType(table, column) != 1) return -5;
  CopyMessage(DescribeText(ObjectKind::Column, def.name, column), text, RP_CALLIN_TEXT_UNITS);
  return 0;
}

// Writes the answer of a describe slot: nothing into *out on success.
template <class Work>
std::int32_t DescribeSlot(::RPObject object, std::int32_t* out, bool presentation, Work&& work) {
  const std::int32_t handled = Enter(
      object, -1,
      [&](RPInstance& instance) -> std::int32_t {
        if (const int code = work(instance); code != 0) Put(out, code);
        return 1;
      },
      presentation);
  return Answer(handled, out, kNoObject);
}

}  // namespace

std::int32_t DescribeByHwnd(Self* self, RPHwnd window, const RPChar* request, RPChar** out) {
  return self->table->rpDescribe(self, WindowObject(window), request, out);
}

std::int32_t Describe(Self*, ::RPObject object, const RPChar* request, RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) -> RPChar* {
    const std::optional<std::u16string> answer = presentation.DescribeRequest(HostText(request));
    return answer ? HandOutText(*answer) : nullptr;
  });
}

std::int32_t BandUnderMouse(Self*, RPHwnd window, RPChar* text) {
  if (window == 0) return 0;
  ::rpGetBandUnderMouse(window, text);
  return 1;
}

std::int32_t ObjectUnderMouse(Self*, RPHwnd window, RPChar* text) {
  if (window == 0) return 0;
  ::rpGetObjectUnderMouse(window, text);
  return 1;
}

std::int32_t FindNestedReport(Self*, ::RPObject object, const RPChar* name, ::RPObject* child, RPHwnd* childWindow) {
  return FindNestedChild(object, name, child, childWindow);
}

std::int32_t Modify(Self*, ::RPObject object, const RPChar* request, RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) -> RPChar* {
    const std::optional<std::u16string> error = presentation.ModifyRequest(HostText(request));
    return error ? HandOutText(*error) : nullptr;
  });
}

std::int32_t ModifyByHwnd(Self* self, RPHwnd window, const RPChar* request, RPChar** out) {
  return self->table->rpModify(self, WindowObject(window), request, out);
}

std::int32_t OleActivateItem(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t verb,
                             std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return ::rpOleActivateItem(WindowHandle(instance), row, column, verb);
  });
}

std::int32_t Position(Self*, ::RPObject object, const RPChar* name, const RPChar* band, std::int32_t toFront,
                      std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.Position(HostText(name), HostText(band), toFront != 0);
  });
}

std::int32_t ClearInkPictures(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return rpClearInkPictures(instance, NamedObject(instance, name), row);
  });
}

std::int32_t InkPicturePosition(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t a,
                                std::int32_t b, std::int32_t c, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return rpInkPicturePosition(instance, NamedObject(instance, name), row, a, b, c);
  });
}

// The item's bytes as a block the instance keeps for the host: a 32-bit length, then the bytes. -1 for an object of
// no blob column or an item that holds nothing.
std::int32_t GetItemBlob(Self*, ::RPObject object, const RPChar* name, std::int32_t row, void** block,
                         std::int32_t* out) {
  Put(block, nullptr);
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    const std::optional<std::vector<std::uint8_t>> bytes = rpGetItemBlob(instance, NamedObject(instance, name), row);
    if (!bytes || bytes->empty()) return -1;
    std::vector<std::uint8_t> framed(4 + bytes->size());
    const auto length = static_cast<std::uint32_t>(bytes->size());
    std::memcpy(framed.data(), &length, 4);
    std::memcpy(framed.data() + 4, bytes->data(), bytes->size());
    void* kept = KeepHostBlock(instance, framed.data(), framed.size());
    if (kept == nullptr) return -1;
    Put(block, kept);
    return 1;
  });
}

std::int32_t InkPictureChange(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t a,
                              std::int32_t b, std::int32_t c, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return rpInkPictureChange(instance, NamedObject(instance, name), row, a, b, c);
  });
}

std::int32_t DescribeObjectByName(Self*, ::RPObject object, const RPChar* name, RPChar* text, std::int32_t* out) {
  return DescribeSlot(object, out, true, [&](RPInstance& instance) -> int {
    const std::u16string wanted = runtime::shLowerText(HostText(name));
    if (RPObjectRecord* record = instance.presentation->LookupRecord(wanted); record != nullptr) {
      std::optional<int> column;
      if (record->kind == ObjectKind::Column) column = record->KindPart<RPColumnPart>().column;
      CopyMessage(DescribeText(record->kind, record->name, column), text, RP_CALLIN_TEXT_UNITS);
      return 0;
    }
    if (instance.table == nullptr) return -5;
    for (std::size_t i = 1; i < instance.table->columns.size(); ++i) {
      if (runtime::shLowerText(instance.table->columns[i].name) == wanted) {
        return DescribeColumn(*instance.table, static_cast<int>(i), false, text);
      }
    }
    return -5;
  });
}

std::int32_t DescribeColumnObject(Self*, ::RPObject object, std::int32_t column, RPChar* text, std::int32_t* out) {
  return DescribeSlot(object, out, false, [&](RPInstance& instance) -> int {
    if (instance.table == nullptr || column < 1 || column >= static_cast<int>(instance.table->columns.size())) {
      return -2;
    }
    return DescribeColumn(*instance.table, column, true, text);
  });
}

std::int32_t GetObjectTabOrder(Self*, ::RPObject object, const RPChar* name, std::int16_t* tabOrder,
                               std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) -> int {
    RPObjectRecord* record = presentation.LookupRecord(runtime::shLowerText(HostText(name)));
    if (record == nullptr || record->kind != ObjectKind::Column) return -5;
    const std::int16_t sequence = record->KindPart<RPColumnPart>().tabSequence;
    Put(tabOrder, sequence == kTabSequenceOutside ? std::int16_t{0} : sequence);
    return 0;
  });
}

}  // namespace rp::callin::semantic

namespace rp::callin {

std::int32_t FindNestedChild(::RPObject object, const RPChar* name, ::RPObject* child, RPHwnd* childWindow) {
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    RPInstance* found = nullptr;
    RPObjectRecord* named = semantic::NamedObject(instance, name);
    if (named != nullptr && named->kind == ObjectKind::Column && named->part != nullptr) {
      found = rpDropDownChildOf(instance, static_cast<const RPColumnPart&>(*named->part));
    } else if (named != nullptr) {
      found = rpCompositeFirstRowChild(instance, *named);
    }
    if (found != nullptr && !IsLiveInstance(found)) found = nullptr;
    Put(child, found != nullptr ? reinterpret_cast<::RPObject>(LendInstance(found)) : nullptr);
    Put(childWindow, found != nullptr ? WindowHandle(*found) : RPHwnd{0});
    return 1;
  });
}

}  // namespace rp::callin
