// The exported functions of rows, items and the current cell: each resolves the control window to its live
// instance, enters it and calls one operation at a recovery point.

#include <optional>
#include <string>

#include "engine/api/export_support.h"
#include "engine/api/host_call.h"
#include "engine/core/instance.h"
#include "engine/core/instance_lookup.h"
#include "engine/core/instance_table.h"
#include "engine/core/recordpane.h"
#include "engine/core/recovery.h"
#include "engine/data/item_operations.h"
#include "engine/data/item_primitives.h"
#include "engine/data/query_mode.h"
#include "recordpane/database.h"
#include "recordpane/rows.h"

namespace rp {
namespace {

// Gives a host plain C calls for a control's rows, items, columns and current cell. An export
// wraps its work in a lambda and hands it to OnControl, which resolves and enters the instance, or
// to OnTable, which also requires a table and turns query mode off for the call. The work converts
// the host's arguments, calls the presentation object or an item function and fills the
// out-parameters. The code -5 covers a missing instance, presentation object or table and also
// many null arguments, so a host sees one number for these cases. Nothing is kept here between
// calls.
constexpr int kNoInstance = -5;
// Handed over as Result{kAbandoned}, so the fallback takes the export's own return type; Guarded
// and the host-call runner get the same value.
constexpr int kAbandoned = -1;

// Runs `work` on the live instance behind the window (with its presentation object and table) at a recovery point;
// -5 when none stands behind it, -1 when the work was abandoned.
// With `Call` = HostCall::LeavesRows the work runs without the control's catch-up (RunLeavingRows).
template <class Result, HostCall Call = HostCall::Any, class Work>
Result OnControl(RPHwnd window, Work&& work) {
  // Guarded is outermost so that resolving the window and entering the instance are covered too,
  // not just the work.
  return Guarded(Result{kAbandoned}, [&]() -> Result {
    // The entry is a local of this lambda and so lasts until the work has returned; the instance
    // pointer taken from it must not leave the lambda.
    InstanceEntry entry(rpWindowInstance(WindowOf(window)));
    RPInstance* instance = entry.Instance();
    if (instance == nullptr || instance->presentation == nullptr) {
      return kNoInstance;
    }
    // Dereferencing waits until both pointers are tested, so the work bodies can use their
    // references without a test of their own.
    const auto call = [&]() -> Result { return work(*instance, *instance->presentation); };
    // Decided at compile time: an export fixes its mode in the template arguments, as
    // rpGetColumnNumber does with LeavesRows.
    if constexpr (Call == HostCall::LeavesRows) {
      return RunLeavingRows(*instance, call, Result{kAbandoned});
    } else {
      return RunHostCall(*instance, call, Result{kAbandoned});
    }
  });
}

// As OnControl, for item operations: the instance must have a table (else -5, as for a missing buffer).
template <class Result, HostCall Call = HostCall::Any, class Work>
Result OnTable(RPHwnd window, Work&& work) {
  // Built on OnControl so that window lookup, entry and fallback codes stay in one place; the
  // unnamed presentation parameter only fits the callback's shape.
  return OnControl<Result, Call>(window, [&](RPInstance& instance, RPRecordpane&) -> Result {
    if (instance.table == nullptr) return Result{kNoInstance};
    // A host's item operations see the data rows, also in query mode.
    const RPQueryModeOff dataRows(instance);
    // dataRows is a named local and lasts until the work has returned. An unnamed temporary would
    // end before this line, and the work would run in whatever mode the instance was in.
    return work(*instance.table);
  });
}

// Cuts a code to 16 bits: -5 stays -5, but 70000 becomes 4464. That suits small codes only, so
// exports that answer a row or a length, such as rpFind and rpGetItemLength, return the 32-bit
// value; row 40000 would come out of here as -25536.
std::int16_t Short(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace
// A computed field's value of the kind asked for (2 number, 3 date-time), as the item operations read it: the codes
// of rpGetItemValue.
constexpr int kComputedNumber = 2, kComputedDateTime = 3;
// Reads a computed field into `out`, which stays untouched unless the answer is 0. A nonzero code
// of rpGetItemValue passes through; a read that worked but left another type in the variant than
// the one asked for gives -4. The primary buffer and the false are fixed here, so a caller's
// buffer and original arguments play no part for a computed field.
template <class Value>
int ComputedItem(RPTableRecord& table, std::int32_t row, int column, int kind, Value& out) {
  RPItemValue item;
  const int code = rpGetItemValue(table, row, column, kind, RP_BUFFER_PRIMARY, false, item);
  if (code != 0) return code;
  const Value* read = std::get_if<Value>(&item);
  if (read == nullptr) return -4;
  out = *read;
  return 0;
}

}  // namespace rp

using namespace rp;

extern "C" {

// A null name is caught before HostText and answers -5. The conditional mixes an int with a 16-bit
// value and yields int, so both codes keep their value.
RP_API int rpGetColumnNumber(RPHwnd window, const RPChar* name) {
  return OnControl<int, HostCall::LeavesRows>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return name == nullptr ? kNoInstance : Short(presentation.GetColumnNumber(HostText(name).data()));
  });
}

// The column goes on as a whole int here, where the item exports narrow it to 16 bits first.
RP_API int rpGetColumnType(RPHwnd window, int column) {
  return OnControl<int, HostCall::LeavesRows>(
      window, [&](RPInstance&, RPRecordpane& presentation) { return Short(presentation.GetColumnType(column)); });
}

RP_API int rpGetItemType(RPHwnd window, int column) {
  return OnTable<int, HostCall::LeavesRows>(window, [&](RPTableRecord& table) {
    const int type = rpItemType(table, static_cast<std::int16_t>(column));
    // kBadColumnType is turned into -2 before Short can narrow it, so the host's code does not
    // depend on the constant's size.
    return type == kBadColumnType ? -2 : Short(type);
  });
}

// Fetches the whole text into a local string and then copies out what fits, so a nonzero code from
// rpItemString leaves the host's buffer as it was. The answer is a code, not the number of
// characters copied.
RP_API int rpGetItemStringLong(RPHwnd window, int32_t row, int column, RPChar* text, int32_t capacity, int buffer,
                               int original) {
  return OnTable<int>(window, [&](RPTableRecord& table) -> int {
    // A negative capacity must be refused before the cast to size_t below, where -1 would become a
    // huge room.
    if (text == nullptr || capacity < 0) {
      return kNoInstance;
    }
    std::u16string value;
    const int code = rpItemString(table, row, static_cast<std::int16_t>(column), static_cast<std::int16_t>(buffer),
                                  original != 0, value);
    if (code != 0) {
      return Short(code);
    }
    const auto room = static_cast<std::size_t>(capacity);
    const std::size_t count = std::min(value.size(), room);
    std::copy_n(value.data(), count, text);
    // The terminator is written only if room is left: "abc" with capacity 4 gets a 0 at index 3,
    // with capacity 3 it fills the buffer and has none, and capacity 0 writes nothing. All three
    // answer 0.
    if (count < room) {
      text[count] = 0;
    }
    return 0;
  });
}

// Returned without Short, so that lengths above 32767 survive.
RP_API int32_t rpGetItemLength(RPHwnd window, int32_t row, int column, int buffer, int original) {
  return OnTable<int32_t>(window, [&](RPTableRecord& table) {
    return rpItemLength(table, row, static_cast<std::int16_t>(column), static_cast<std::int16_t>(buffer),
                        original != 0);
  });
}

RP_API int rpGetItemDouble(RPHwnd window, int32_t row, int column, double* value, int buffer, int original) {
  return OnTable<int>(window, [&](RPTableRecord& table) {
    double read = 0;
    // The computed-field test sees the full int column. Narrowing to 16 bits happens only on the
    // path for the other columns, which is also the one that uses buffer and original.
    const int code = rpIsComputedFieldId(column)
                         ? ComputedItem(table, row, column, kComputedNumber, read)
                         : tblGetItemNumber(table, static_cast<std::int16_t>(buffer), row,
                                            static_cast<std::int16_t>(column), read, original != 0);
    // The host's variable changes only on success; after a failed read it still has its old
    // content.
    if (code == 0 && value != nullptr) {
      *value = read;
    }
    // A null pointer wins over the read's own code: the read has run, yet the answer is -5.
    return value == nullptr ? kNoInstance : Short(code);
  });
}

// Takes the same two paths as rpGetItemDouble. The parts are handed over as the engine holds them:
// years count from 1900 and months from 0, which is why ValueText in the script exports adds them
// back. Year 124 with month 0 means January 2024.
RP_API int rpGetItemDateTime(RPHwnd window, int32_t row, int column, RPDateTime* value, int buffer, int original) {
  return OnTable<int>(window, [&](RPTableRecord& table) {
    runtime::DateTime read;
    const int code = rpIsComputedFieldId(column)
                         ? ComputedItem(table, row, column, kComputedDateTime, read)
                         : tblGetItemDateTime(table, static_cast<std::int16_t>(buffer), row,
                                              static_cast<std::int16_t>(column), read, original != 0);
    if (code == 0 && value != nullptr) {
      *value = RPDateTime{read.microseconds, read.year, read.month, read.day, read.hour, read.minute, read.second, 0};
    }
    return value == nullptr ? kNoInstance : Short(code);
  });
}

RP_API int rpGetItemStatus(RPHwnd window, int32_t row, int column, int buffer) {
  return OnTable<int>(window, [&](RPTableRecord& table) {
    return Short(rpItemStatus(table, row, static_cast<std::int16_t>(column), static_cast<std::int16_t>(buffer)));
  });
}

RP_API int rpSetItemString(RPHwnd window, int32_t row, int column, const RPChar* text) {
  return OnTable<int, HostCall::LeavesRows>(window, [&](RPTableRecord& table) {
    // Null text becomes a default-made RPItemValue, which keeps it apart from an empty string;
    // that one travels as a TextRef.
    const RPItemValue value = text == nullptr ? RPItemValue{} : RPItemValue{TextRef(HostText(text))};
    return Short(rpSetItemTyped(table, row, static_cast<std::int16_t>(column), 1, 0, value));
  });
}

RP_API int rpSetItemDouble(RPHwnd window, int32_t row, int column, const double* value) {
  return OnTable<int, HostCall::LeavesRows>(window, [&](RPTableRecord& table) {
    // A null pointer is refused with -5 and sets nothing, whereas rpSetItemString hands its null
    // on as a value.
    return value == nullptr ? kNoInstance
                            : Short(rpSetItemTyped(table, row, static_cast<std::int16_t>(column), 2, 0, *value));
  });
}

RP_API int rpSetItemFromText(RPHwnd window, int32_t row, int column, const RPChar* text, int buffer) {
  return OnTable<int, HostCall::LeavesRows>(window, [&](RPTableRecord& table) {
    // The optional owns a copy of the text for the length of the call and keeps null apart from
    // empty: null reaches rpSetItemFromText as a null pointer, "" as a pointer to an empty string.
    std::optional<std::u16string> value;
    if (text != nullptr) {
      value.emplace(HostText(text));
    }
    return Short(rpSetItemFromText(table, row, static_cast<std::int16_t>(column), value ? &*value : nullptr,
                                   static_cast<std::int16_t>(buffer)));
  });
}

RP_API int rpSetColumnFormat(RPHwnd window, int column, const RPChar* format) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    // A null format is passed on as null, not as empty text, so the two arrive as different
    // requests.
    return Short(presentation.SetColumnFormat(static_cast<std::int16_t>(column),
                                              format != nullptr ? HostText(format).data() : nullptr));
  });
}

RP_API int rpGetColumnValue(RPHwnd window, int column, RPChar* text, int capacity, int entry) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    // GetColumnValue gets the host's own buffer and capacity; no copy is made on this side, and
    // the cast changes only the character type.
    return Short(presentation.GetColumnValue(static_cast<std::int16_t>(column), reinterpret_cast<char16_t*>(text),
                                             capacity, entry));
  });
}

RP_API int rpSetColumnValue(RPHwnd window, int column, const RPChar* text, int entry) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    // The argument order changes on the way: the host gives text before entry, SetColumnValue
    // takes entry before text.
    return text == nullptr
               ? kNoInstance
               : Short(presentation.SetColumnValue(static_cast<std::int16_t>(column), entry, HostText(text)));
  });
}

RP_API int rpResetColumnValues(RPHwnd window, int column) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return Short(presentation.ResetColumnValues(static_cast<std::int16_t>(column)));
  });
}

RP_API int32_t rpFind(RPHwnd window, const RPChar* expression, int32_t start, int32_t end) {
  return OnControl<int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    // The answer of Find is returned whole, as a row number may need more than 16 bits.
    return expression == nullptr ? kNoInstance : presentation.Find(HostText(expression).data(), start, end);
  });
}

RP_API int rpGroupCalc(RPHwnd window) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GroupCalc(); });
}

// Works on two controls, so two instances are entered: the source by OnControl, the target inside
// its work. A missing target gives -5, just like a missing source.
RP_API int32_t rpRowsMove(RPHwnd window, int32_t first, int32_t last, int sourceBuffer, RPHwnd target, int32_t before,
                          int targetBuffer, int mode) {
  return OnControl<int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) -> int32_t {
    // `into` has to stay alive across RowsMove, which receives the target as a bare pointer.
    InstanceEntry into(rpWindowInstance(WindowOf(target)));
    if (into.Instance() == nullptr) {
      return kNoInstance;
    }
    return Short(presentation.RowsMove(first, last, sourceBuffer, into.Instance(), before, targetBuffer, mode));
  });
}

RP_API int rpRowsDiscard(RPHwnd window, int32_t first, int32_t last, int buffer) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return Short(presentation.RowsDiscard(first, last, buffer));
  });
}

RP_API int32_t rpClearOriginalValues(RPHwnd window) {
  return OnControl<int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.ClearOriginalValues();
    // The 0 says only that the call ran; it sets this case apart from -5 and -1.
    return 0;
  });
}

RP_API int32_t rpGetNextModifiedRow(RPHwnd window, int32_t start, int buffer) {
  return OnControl<int32_t>(
      window, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetNextModifiedRow(start, buffer); });
}

RP_API int32_t rpFindGroupChange(RPHwnd window, int32_t row, int level) {
  return OnControl<int32_t>(
      window, [&](RPInstance&, RPRecordpane& presentation) { return presentation.FindGroupChange(row, level); });
}

RP_API int rpFindRequired(RPHwnd window, int buffer, int32_t* row, int* column, RPChar* name, int capacity,
                          int modifiedOnly) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) -> int {
    // Both pointers are dereferenced in the call below, so a null one must end the work here.
    if (row == nullptr || column == nullptr) {
      return kNoInstance;
    }
    std::u16string found;
    presentation.FindRequired(buffer, *row, *column, found, modifiedOnly != 0);
    // Skipping the copy for a capacity of 0 or less also keeps a negative number away from the
    // cast to size_t. The 0 returned afterwards says that the search ran, not that it found a
    // column.
    if (capacity > 0) {
      CopyMessage(found, name, static_cast<std::size_t>(capacity));
    }
    return 0;
  });
}

// Reads into locals first, so the host's two variables change together or not at all: one null
// pointer or a nonzero code leaves both alone.
RP_API int rpGetCurrentRowCol(RPHwnd window, int32_t* row, int* column) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    int currentRow = 0;
    int currentColumn = 0;
    const int code = presentation.GetCurrentRowCol(currentRow, currentColumn);
    if (code == 0 && row != nullptr && column != nullptr) {
      *row = currentRow;
      *column = currentColumn;
    }
    return row == nullptr || column == nullptr ? kNoInstance : Short(code);
  });
}

RP_API int32_t rpGetCurrentText(RPHwnd window, RPChar* text, int32_t capacity) {
  return OnControl<int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetCurrentText(reinterpret_cast<char16_t*>(text), capacity);
  });
}

RP_API int32_t rpGetCurrentTextLength(RPHwnd window) {
  return OnControl<int32_t>(
      window, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentTextLength(); });
}

RP_API int rpSetCurrentRowCol(RPHwnd window, int32_t row, int column) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    // Only the column is narrowed; the row keeps its 32 bits.
    return Short(presentation.SetCurrentRowCol(row, static_cast<std::int16_t>(column)));
  });
}

RP_API int32_t rpGetCurrentCol(RPHwnd window, int flag) {
  return OnControl<int32_t>(window,
                            [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentCol(flag); });
}

RP_API int rpSetCurrentText(RPHwnd window, const RPChar* text) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    return Short(presentation.SetCurrentText(HostText(text)));
  });
}

// Answers 1 with rect filled as left, top, right, bottom, or 0 with rect untouched when there is
// no edit rectangle to give. The host must supply room for four int32 values. A null rect is
// refused before the window is even looked up.
RP_API int rpGetCurrentEditRect(RPHwnd window, int32_t* rect) {
  if (rect == nullptr) return kNoInstance;
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    platform::Rect edit;
    if (!presentation.GetCurrentEditRect(edit)) return 0;
    rect[0] = edit.left;
    rect[1] = edit.top;
    rect[2] = edit.right;
    rect[3] = edit.bottom;
    return 1;
  });
}

RP_API int rpSetRowIndicator(RPHwnd window, int32_t offset, intptr_t kind, const RPChar* pictureName) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    // The string is a local that lives through the call, and SetRowIndicator gets its address only
    // if the host gave a name, so no name and an empty name differ.
    const std::u16string name(HostText(pictureName));
    return Short(presentation.SetRowIndicator(offset, kind, pictureName != nullptr ? &name : nullptr));
  });
}

RP_API int rpSetColumnCode(RPHwnd window, int column, int code) {
  return OnControl<int>(
      window, [&](RPInstance&, RPRecordpane& presentation) { return Short(presentation.SetColumnCode(column, code)); });
}

RP_API int rpSetRowManagerArg(RPHwnd window, int32_t value) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) {
    presentation.SetRowManagerArg(value);
    return 0;
  });
}

RP_API int32_t rpGetHitRow(RPHwnd window) {
  // Returned whole like other row numbers, without Short.
  return OnControl<int32_t>(window, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetHitRow(); });
}

RP_API int rpGetHitColumn(RPHwnd window) {
  return OnControl<int>(window, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetHitColumn(); });
}

}  // extern "C"
