// External slots of the table, its columns and rows: column numbers, names and types, the data source, state
// images of the rows, grown row buffers, retrieval arguments and the rows' share master.

#include "engine/api/external_slots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/host_blocks.h"
#include "engine/data/delete_buffer.h"
#include "engine/data/filter_buffer.h"
#include "engine/data/retrieve_arg_texts.h"
#include "engine/data/table.h"
#include "runtime/memory/memory_room.h"

namespace rp::callin::external {

std::int32_t GetColumnNumber(Self*, ::RPObject object, const RPChar* name, std::int16_t* out) {
  const std::int32_t handled = Presented(object, [&](RPInstance& instance) -> std::int32_t {
    const std::u16string text(HostText(name));
    Put(out, instance.presentation->GetColumnNumber(text.c_str()));
    return 1;
  });
  // Covers a dead handle and an object without presentation alike; the slot still returns 1, so a
  // host sees the failure only as column number 0.
  if (handled == 0) Put(out, 0);
  return 1;
}

std::int32_t ColumnType(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& p) { return p.GetColumnType(column); });
}

std::int32_t HasTransactionRecord(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    const RPTableRecord* table = instance.table.get();
    Put(out, table != nullptr && (table->hostTransaction != nullptr || table->activeTransaction != nullptr) ? 1 : 0);
    return 1;
  });
}

std::int32_t GetSourceKindByte(Self*, ::RPObject object, std::int32_t* out) {
  const std::int32_t handled = Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.table != nullptr ? static_cast<std::int32_t>(instance.table->sourceKind) : 0);
    return 1;
  });
  // Keeps two cases apart: a live object without a table gives 0 and returns 1, a dead handle
  // gives kNoObject and returns 0.
  if (handled == 0) Put(out, kNoObject);
  return handled;
}

std::int32_t GetColumnCount(Self*, ::RPObject object, std::int16_t* count, std::int32_t* out) {
  const std::int32_t handled = Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(count, instance.table != nullptr ? rpTableColumnCount(instance) : 0);
    Put(out, 0);
    return 1;
  });
  if (handled == 0) Put(out, kNoObject);
  return handled;
}

std::int32_t GetColumnName(Self*, ::RPObject object, std::int16_t column, const RPChar** out, intptr_t) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Entry 0 of columns is not handed out: with a size of 4 the valid numbers are 1 to 3. Another
    // number, or no table, leaves *out as it was and still returns 1, so the host has to preset
    // *out to notice it.
    if (instance.table != nullptr && column >= 1 && column < static_cast<int>(instance.table->columns.size())) {
      // No copy is made: the pointer aims into the table's own string and lasts only until that
      // name or the columns vector changes. It is not a block for FreeMemory.
      Put(out, reinterpret_cast<const RPChar*>(instance.table->columns[column].name.c_str()));
    }
    return 1;
  });
}

std::int32_t SaveDataToImage(Self*, ::RPObject object, void** image, std::int32_t* length, std::int32_t* out) {
  if (image == nullptr || length == nullptr) {
    Put(out, -5);
    return 0;
  }
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    *image = nullptr;
    *length = 0;
    RPStorageHandle storage = ::rpCreateStorage(nullptr, 0);
    if (storage == nullptr) {
      Put(out, -8);
      return 0;
    }
    const std::int16_t saved = ::rpSaveDataStorage(storage, WindowHandle(instance));
    // After a nonzero code *image stays null and *length 0, yet the slot returns 1; the host must
    // read *out, not the return value.
    Put(out, saved);
    if (saved == 0) {
      // Called twice: with a null buffer for the size alone, then with a buffer of that size to
      // fill.
      const std::int64_t size = ::rpStorageImage(storage, nullptr, 0);
      // *length has 32 bits, so an image too large for it is not handed out and *image stays null.
      if (size > 0 && size < INT32_MAX) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        ::rpStorageImage(storage, bytes.data(), size);
        *image = KeepHostBlock(instance, bytes.data(), bytes.size());
        *length = static_cast<std::int32_t>(size);
      }
    }
    ::rpReleaseStorage(storage);
    return 1;
  });
}

std::int32_t LoadDataFromImage(Self*, ::RPObject object, const void* image, std::int32_t length, std::int32_t* out) {
  if (image == nullptr || length <= 0) {
    Put(out, -1);
    return 0;
  }
  // Checked before the storage is opened, so this exit has nothing to release; *out is not
  // written.
  if (SlotInstance(object, false) == nullptr) return 0;
  RPStorageHandle storage = ::rpOpenStorageImage(image, length);
  if (storage == nullptr) {
    Put(out, -1);
    return 0;
  }
  // The image of slot 89 holds the Primary rows without their states, so they load as retrieved rows.
  Put(out, ::rpLoadDataStorage(storage, object, 0));
  ::rpReleaseStorage(storage);
  return 1;
}

// The Deleted (1) or Filter (2) buffer grows to `count` rows, each new one empty and marked new and changed.
std::int32_t ExtendRowBuffer(Self*, ::RPObject object, std::int32_t buffer, std::int32_t count) {
  if (count == 0) return 1;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    RPTableRecord* table = instance.table.get();
    if (table == nullptr || (buffer != 1 && buffer != 2)) return 1;
    RPDataBuffer* rows = buffer == 1 ? static_cast<RPDataBuffer*>(table->deleted.get())
                                     : static_cast<RPDataBuffer*>(table->filter.get());
    // The buffer only grows: a count at or below its present number of rows changes nothing.
    if (rows == nullptr || count <= rows->RowCount()) return 1;
    // The new rows with their slots must fit in memory: a count beyond that is refused before anything grows.
    if (!runtime::MemoryCanHold(std::int64_t{count} - rows->RowCount(),
                                std::uint64_t{rpEnsureRowLayout(*table).rowBytes} + sizeof(RPRowRecord*))) {
      return 0;
    }
    if (static_cast<std::uint32_t>(count) >= rows->Capacity()) {
      // Growth has a floor of 101, so a run of small extensions does not grow the buffer each
      // time. With capacity 100, a count of 150 gives max(50, 100) + 1 = 101 and a count of 500
      // gives max(400, 100) + 1 = 401. The subtraction cannot wrap, because the test above lets
      // only a count at or over the capacity through.
      rows->GrowBy(std::max<std::uint32_t>(static_cast<std::uint32_t>(count) - rows->Capacity(), 100) + 1);
    }
    for (std::int32_t r = rows->RowCount(); r < count; ++r) {
      RPRowRecord* row = rows->CreateRow(r);
      if (row == nullptr) break;
      row->header.status.Set(RowStatus::New);
      row->header.status.Set(RowStatus::Modified);
      // Raised one row at a time and after the row exists, so a null from CreateRow leaves a count
      // that covers just the rows made so far.
      rows->SetRowCount(r + 1);
      table->flags.Set(TableFlag::RowStatesChanged);
    }
    return 1;
  });
}

// Retrieval argument values from one text per argument of the table (a null text: a null value), kept by the
// instance for the host, which hands them to a retrieve (RPM_RETRIEVE) and frees them through slot 107. The values
// go to *out, 0 when a text does not convert.
std::int32_t ConvertArgumentTexts(Self*, ::RPObject object, const RPChar* const* texts, std::int32_t count,
                                  intptr_t* out) {
  if (texts == nullptr || count < 1) return 0;
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Set first so that the exits below, for a missing table and for a text that does not convert,
    // report no values.
    Put(out, 0);
    if (instance.table == nullptr) return 1;
    std::vector<std::optional<std::u16string>> given;
    for (std::int32_t i = 0; i < count; ++i) {
      // A null pointer and an empty text stay different: the first becomes nullopt, the second a
      // present but empty string.
      given.push_back(texts[i] != nullptr ? std::optional<std::u16string>(HostText(texts[i])) : std::nullopt);
    }
    std::optional<RPRetrieveArgValues> values = rpArgsConvertTexts(*instance.table, given, instance.decimalSeparator);
    if (!values) return 1;
    std::unique_ptr<RPRetrieveArgValues, RPHandedArgValuesDelete> kept(new RPRetrieveArgValues(std::move(*values)));
    // Taken before the move, since emplace leaves kept empty and get() would then return null. The
    // same address is the key of the entry and the handle that the host gives back.
    const void* address = kept.get();
    rpHostCallIn(instance).argumentValues.emplace(address, std::move(kept));
    Put(out, reinterpret_cast<intptr_t>(address));
    return 1;
  });
}

std::int32_t FreeRetrieveArgs(Self*, ::RPObject object, void* values) {
  if (values == nullptr) return 1;
  Raw(object, [&](RPInstance& instance) -> std::int32_t {
    // Erasing the entry destroys the values through their deleter. An address that is not a key
    // removes nothing, so a repeated call has no effect.
    if (RPHostCallIn* callIn = rpFindHostCallIn(instance)) callIn->argumentValues.erase(values);
    return 1;
  });
  return 1;
}

std::int32_t GetShareMaster(Self*, ::RPObject object, ::RPObject* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    RPInstance* master = instance.table != nullptr ? instance.table->shareMaster : nullptr;
    Put(out, master != nullptr ? reinterpret_cast<::RPObject>(HandleOfInstance(master)) : nullptr);
    return 1;
  });
}

std::int32_t HasNoShareMaster(Self*, ::RPObject object, std::int32_t* out) {
  return Raw(object, [&](RPInstance& instance) -> std::int32_t {
    Put(out, instance.table == nullptr || instance.table->shareMaster == nullptr ? 1 : 0);
    return 1;
  });
}

std::int32_t GetSourceKind(Self*, ::RPObject object, std::int32_t* out) {
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr || instance->table == nullptr) {
    Put(out, 1);
    return 0;
  }
  const auto kind = static_cast<std::int32_t>(instance->table->sourceKind);
  // Kinds 2 to 5 pass through and the rest collapse into 1: 3 stays 3, while 0 and 7 both give 1.
  Put(out, kind >= 2 && kind <= 5 ? kind : 1);
  return 1;
}

}  // namespace rp::callin::external
