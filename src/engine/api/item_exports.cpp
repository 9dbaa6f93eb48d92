// The flat doors of items, column definitions and the current row: resolve the window, call the table's item
// operation, convert the result. The item operations check rows, columns and buffers themselves.

#include <cstring>
#include <string>
#include <type_traits>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/api/host_records.h"
#include "engine/api/window_door.h"
#include "engine/control/host_text.h"
#include "engine/data/data_buffer.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/query_mode.h"
#include "engine/data/table_record.h"
#include "recordpane/control.h"

namespace rp {
namespace {

static_assert(sizeof(RPDecimal) == sizeof(runtime::Decimal));

constexpr std::int16_t kNoObject = -5;
constexpr std::int16_t kNoTable = -5;

// The item operations read the column and the row buffer as 16-bit values.
int Short(std::int32_t value) {
  return static_cast<std::int16_t>(value);
}

template <HostCall Call = HostCall::Any, class Work>
std::int16_t TableDoor(RPHwnd window, Work&& work) {
  return WindowDoor<std::int16_t, Call>(window, [&](RPInstance& instance, RPRecordpane&) -> std::int16_t {
    if (instance.table == nullptr) return kNoTable;
    // A host's item operations see the data rows, also in query mode.
    const RPQueryModeOff dataRows(instance);
    return static_cast<std::int16_t>(work(*instance.table));
  });
}

std::int16_t GetItemString(RPHwnd window, std::int32_t row, std::int32_t column, RPChar* buffer, std::int32_t capacity,
                           std::int32_t rowBuffer, std::int32_t original) {
  return TableDoor(window, [&](RPTableRecord& table) {
    std::u16string text;
    const int code = rpItemString(table, row, Short(column), Short(rowBuffer), original != 0, text);
    if (code == 0) CopyToHost(text, buffer, capacity);
    return code;
  });
}

template <class Value>
std::int16_t SetTyped(RPHwnd window, std::int32_t row, std::int32_t column, int typeCode, const Value* value) {
  return TableDoor<HostCall::LeavesRows>(window, [&](RPTableRecord& table) {
    if (value == nullptr) return rpSetItemNull(table, row, Short(column), typeCode, 0);
    if constexpr (std::is_same_v<Value, RPDateTime> || std::is_same_v<Value, RPDecimal>) {
      return rpSetItemTyped(table, row, Short(column), typeCode, 0, RPItemValue{FromHost(*value)});
    } else {
      return rpSetItemTyped(table, row, Short(column), typeCode, 0, RPItemValue{*value});
    }
  });
}

}  // namespace
}  // namespace rp

using namespace rp;

extern "C" {

RP_API int16_t rpGetItemString(RPHwnd window, int32_t row, int32_t column, RPChar* buffer, int16_t capacity,
                               int32_t rowBuffer, int32_t original) {
  return GetItemString(window, row, column, buffer, capacity, rowBuffer, original);
}

RP_API int32_t rpGetItemLengthLong(RPHwnd window, int32_t row, int32_t column, int32_t rowBuffer, int32_t original) {
  return rpGetItemLength(window, row, column, rowBuffer, original);
}

RP_API int16_t rpGetItemDecimal(RPHwnd window, int32_t row, int32_t column, RPDecimal* value, int32_t rowBuffer,
                                int32_t original) {
  if (value == nullptr) return kNoObject;
  return TableDoor(window, [&](RPTableRecord& table) {
    RPItemValue item;
    const int code = rpGetItemValue(table, row, Short(column), 10, Short(rowBuffer), original != 0, item);
    if (code != 0) return code;
    const auto* decimal = std::get_if<runtime::Decimal>(&item);
    if (decimal == nullptr) return -4;
    *value = ToHost(*decimal);
    return 0;
  });
}

RP_API int16_t rpSetItemStatus(RPHwnd window, int32_t row, int32_t column, int32_t rowBuffer, int32_t status) {
  return TableDoor(window, [&](RPTableRecord& table) {
    return rpSetItemStatusImpl(table, row, Short(column), Short(rowBuffer), status);
  });
}

RP_API int16_t rpSetItemDateTime(RPHwnd window, int32_t row, int32_t column, const RPDateTime* value) {
  return SetTyped(window, row, column, 3, value);
}
RP_API int16_t rpSetItemDecimal(RPHwnd window, int32_t row, int32_t column, const RPDecimal* value) {
  return SetTyped(window, row, column, 10, value);
}
RP_API int16_t rpSetItemReal(RPHwnd window, int32_t row, int32_t column, const float* value) {
  return SetTyped(window, row, column, 11, value);
}
RP_API int16_t rpSetItemLong(RPHwnd window, int32_t row, int32_t column, const int32_t* value) {
  return SetTyped(window, row, column, 12, value);
}
RP_API int16_t rpSetItemULong(RPHwnd window, int32_t row, int32_t column, const uint32_t* value) {
  return SetTyped(window, row, column, 13, value);
}

// ---- Column definitions ----

RP_API int16_t rpGetColumnValidation(RPHwnd window, int32_t column, RPChar* buffer, int32_t capacity) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(
        presentation.GetColumnValidation(Short(column), reinterpret_cast<char16_t*>(buffer), capacity));
  });
}

RP_API int16_t rpGetColumnValidationLength(RPHwnd window, int32_t column) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(presentation.GetColumnValidationLength(Short(column)));
  });
}

RP_API int16_t rpSetColumnValidation(RPHwnd window, int32_t column, const RPChar* rule) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(presentation.SetColumnValidation(Short(column), HostText(rule)));
  });
}

RP_API int16_t rpGetColumnValueLength(RPHwnd window, int32_t column, int32_t entry) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(presentation.GetColumnValueLength(Short(column), entry));
  });
}

// The doors below reach operations that do not exist yet: each resolves its window and then fails.

RP_API int16_t rpGetColumnFormat(RPHwnd window, int32_t column, RPChar* buffer, int32_t capacity) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(
        presentation.GetColumnFormat(Short(column), reinterpret_cast<char16_t*>(buffer), capacity));
  });
}
RP_API int16_t rpGetColumnFormatLength(RPHwnd window, int32_t column) {
  return WindowDoor<std::int16_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(presentation.GetColumnFormatLength(Short(column)));
  });
}
// ---- Current row, column and text ----

}  // extern "C"
