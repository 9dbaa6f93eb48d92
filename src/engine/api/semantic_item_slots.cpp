// The semantic slots that read and write items: texts, typed values, nulls and statuses of one row's column in a
// buffer.

#include <cstdint>
#include <string>

#include "engine/api/callin_door.h"
#include "engine/api/host_records.h"
#include "engine/api/semantic_slots.h"
#include "engine/control/host_text.h"
#include "engine/data/item_operations.h"
#include "engine/data/table_record.h"
#include "runtime/value/decimal.h"

namespace rp::callin::semantic {

namespace {

// Copies an item text as the item text slots do: at most `capacity` units, terminated when shorter.
int ItemText(int code, const std::u16string& text, RPChar* buffer, std::int32_t capacity) {
  if (code == 0) CopyToHost(text, buffer, capacity);
  return code;
}

template <class Value>
int ItemValue(RPInstance& instance, std::int32_t row, std::int32_t column, int type, Value* value, int buffer,
              int original) {
  return OnItems(instance, [&](RPTableRecord& table) {
    if (value == nullptr) return -5;
    RPItemValue item;
    const int code = rpGetItemValue(table, row, column, type, buffer, original != 0, item);
    if (code != 0) return code;
    if (const auto* read = std::get_if<Value>(&item); read != nullptr) {
      *value = *read;
      return 0;
    }
    return -4;
  });
}

// Stores a typed value as the host hands it (type 2 double, 3 to 5 date and time, 10 decimal, 11 real, 12 long, 13
// unsigned long); a null value stores null.
int SetTyped(RPTableRecord& table, std::int32_t row, std::int32_t column, int type, int buffer, const void* value) {
  if (value == nullptr) return rpSetItemNull(table, row, column, type, buffer);
  const auto put = [&](RPItemValue item) { return rpSetItemTyped(table, row, column, type, buffer, item); };
  switch (type) {
    case 2:
      return put(*static_cast<const double*>(value));
    case 3:
    case 4:
    case 5:
      return put(FromHost(*static_cast<const RPDateTime*>(value)));
    case 10:
      return put(FromHost(*static_cast<const RPDecimal*>(value)));
    case 11:
      return put(*static_cast<const float*>(value));
    case 12:
      return put(*static_cast<const std::int32_t*>(value));
    case 13:
      return put(*static_cast<const std::uint32_t*>(value));
    default:
      return -4;
  }
}

// The item read as `type` into a `Value`, handed to the host in its record: the item slots of dates, times and
// decimals.
template <class Value, class Host>
std::int32_t HostItemValue(::RPObject object, std::int32_t row, std::int32_t column, int type, Host* value,
                           std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    Value read{};
    const int code = ItemValue(instance, row, column, type, &read, buffer, original);
    if (code == 0 && value != nullptr) *value = ToHost(read);
    return code;
  });
}

}  // namespace

std::int32_t GetItemStatus(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                           std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance, [&](RPTableRecord& table) { return rpItemStatus(table, row, column, buffer); });
  });
}

std::int32_t ClearOriginalValues(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.ClearOriginalValues();
    return 0;
  });
}

std::int32_t SetItemStatus(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                           std::int32_t status, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance,
                   [&](RPTableRecord& table) { return rpSetItemStatusImpl(table, row, column, buffer, status); });
  });
}

std::int32_t GetItemDateTime(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPDateTime* value,
                             std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return HostItemValue<runtime::DateTime>(object, row, column, 3, value, buffer, original, out);
}

std::int32_t GetItemDecimal(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPDecimal* value,
                            std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return HostItemValue<runtime::Decimal>(object, row, column, 10, value, buffer, original, out);
}

std::int32_t GetItemDouble(Self*, ::RPObject object, std::int32_t row, std::int32_t column, double* value,
                           std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return ItemValue(instance, row, column, 2, value, buffer, original);
  });
}

std::int32_t GetItemNumberByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, void* value,
                                 std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return self->table->GetItemDateTime(self, WindowObject(window), row, column, static_cast<RPDateTime*>(value), buffer,
                                      original, out);
}

std::int32_t GetItemDataEx(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                           std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    const auto format = ColumnDisplayFormat(instance, column);
    return OnItems(instance, [&](RPTableRecord& table) {
      std::u16string value;
      const int code = rpGetItemDataEx(table, row, column, buffer, original != 0, format.get(), value);
      return ItemText(code, value, text, capacity);
    });
  });
}

std::int32_t GetItemData(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                         std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out,
                         std::int32_t) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    std::u16string value;
    return OnItems(instance, [&](RPTableRecord& table) {
      return ItemText(rpItemString(table, row, column, buffer, original != 0, value), value, text, capacity);
    });
  });
}

std::int32_t GetItemDataDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                                std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return self->table->GetItemData(self, object, row, column, text, capacity, buffer, original, out, 0);
}

std::int32_t GetItemExByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, RPChar* text,
                             std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return self->table->GetItemDataDefault(self, WindowObject(window), row, column, text, capacity, buffer, original,
                                         out);
}

std::int32_t GetItemStringDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                                  std::int32_t capacity, std::int32_t buffer, std::int32_t original,
                                  std::int32_t* out) {
  return self->table->GetItemData(self, object, row, column, text, capacity, buffer, original, out, 0);
}

std::int32_t SetItemValue(Self*, ::RPObject object, std::int32_t type, std::int32_t row, std::int32_t column,
                          std::int32_t buffer, const void* value, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance, [&](RPTableRecord& table) { return SetTyped(table, row, column, type, buffer, value); });
  });
}

std::int32_t SetItemValueDefault(Self* self, ::RPObject object, std::int32_t type, std::int32_t row,
                                 std::int32_t column, const void* value, std::int32_t* out) {
  if (SlotInstance(object) == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  self->table->SetItemValue(self, object, type, row, column, 0, value, out);
  return 1;
}

std::int32_t SetItemFromText(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                             const RPChar* text, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance, [&](RPTableRecord& table) {
      const std::u16string value(HostText(text));
      return rpSetItemFromText(table, row, column, text != nullptr ? &value : nullptr, buffer);
    });
  });
}

std::int32_t IsItemNull(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* isNull, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance, [&](RPTableRecord& table) {
      bool null = false;
      const int code = rpItemIsNull(table, row, column, buffer, original != 0, null);
      if (code == 0) Put(isNull, null ? 1 : 0);
      return code;
    });
  });
}

std::int32_t SetItemNull(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    if (column > 1000) return -2;
    return OnItems(instance, [&](RPTableRecord& table) {
      const int type = rpItemType(table, column);
      return type < 0 ? -2 : rpSetItemNull(table, row, column, type, 0);
    });
  });
}

std::int32_t SetItemDecimalText(Self*, ::RPObject object, std::int32_t row, std::int32_t column, const RPChar* text,
                                std::int32_t buffer, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // A text that is no decimal leaves the item as it was, as a text that is no value of the column's type does.
    runtime::Decimal value{};
    if (runtime::shDecFromText(value, HostText(text)) != 0) return -5;
    return OnItems(instance, [&](RPTableRecord& table) {
      return rpSetItemTyped(table, row, column, 10, buffer, RPItemValue{value});
    });
  });
}

}  // namespace rp::callin::semantic
