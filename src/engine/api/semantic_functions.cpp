// The semantic call-in table: the script language's methods of a Recordpane, each slot a door that resolves its
// handle, enters the instance and calls one operation of the presentation object.

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "engine/api/callin_door.h"
#include "engine/api/host_blocks.h"
#include "engine/api/host_records.h"
#include "engine/api/host_text.h"
#include "engine/api/result_set_impl.h"
#include "engine/api/script_host.h"
#include "engine/api/storage_handles.h"
#include "engine/control/richtext/rich_text_window.h"
#include "engine/core/dependencies.h"
#include "engine/core/keyword_table.h"
#include "engine/core/object_walk.h"
#include "engine/core/tree.h"
#include "engine/core/tree_settings.h"
#include "engine/data/drop_down_child_index.h"
#include "engine/data/item_operations.h"
#include "engine/data/nested_children.h"
#include "engine/data/query_mode.h"
#include "engine/data/sort_filter.h"
#include "engine/data/table.h"
#include "engine/data/table_record.h"
#include "engine/data/ws_connection.h"
#include "engine/files/render/import_file.h"
#include "engine/files/render/save_as.h"
#include "engine/gobs/blob_items.h"
#include "engine/gobs/column_gob.h"
#include "engine/gobs/gob.h"
#include "engine/gobs/object_record.h"
#include "engine/gobs/report_gob.h"
#include "platform/richtext/rich_edit_control.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "recordpane/callin.h"
#include "recordpane/database.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/richtext.h"
#include "recordpane/window.h"
#include "runtime/text/case_mapping.h"
#include "runtime/text/text_basics.h"
#include "runtime/value/decimal.h"

namespace rp::callin {
namespace {

using Self = IKF_RP_SemanticFunctions;

// Supplies the function table behind IKF_RP_SemanticFunctions and the slots it points to. A call
// arrives with an object or window handle, is resolved to a live instance by Report, Redirected or
// Enter, and ends in an operation of the presentation, the table record or an exported function,
// whose code goes out through a result pointer. Slots that take a window or leave out an argument
// fill it in and call a fuller slot. The rich-text property slots instead send messages to the
// editor of the current column. CreateSemanticFunctions hands the host an object that carries the
// table's address.
std::u16string_view Text(const RPChar* text) {
  return HostText(text);
}

// std::to_string yields ASCII digits with at most a leading minus, so widening unit by unit is
// exact: -5 becomes the two units of "-5".
std::u16string Digits(std::int64_t value) {
  const std::string ascii = std::to_string(value);
  return {ascii.begin(), ascii.end()};
}

// Copies an item text as the item text slots do: at most `capacity` units, terminated when shorter.
int ItemText(int code, const std::u16string& text, RPChar* buffer, std::int32_t capacity) {
  // On any other code the caller's buffer keeps what it held.
  if (code == 0) CopyToHost(text, buffer, capacity);
  return code;
}

// Reads an item into a variant and takes out the alternative that matches Value. Nothing is
// converted: GetItemDouble asks for type 2 with a double, and if the variant held a float the
// answer would be -4. The caller's value is written on code 0 alone; a null value pointer answers
// -5.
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
  // The type number alone decides how the bytes behind value are read: eight for a double, four
  // for types 11 to 13, a whole host structure for dates and decimals. The host must pass a
  // pointer that matches the type it names.
  switch (type) {
    case 2:
      return put(*static_cast<const double*>(value));
    case 3:
    case 4:
    case 5:
      // The three types share one host structure. The type still travels to rpSetItemTyped through
      // the lambda, so the store can tell them apart.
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
      // The same code ItemValue gives when an item is not of the wanted type.
      return -4;
  }
}

// ---- Slots ----

std::int32_t AcceptText(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_ACCEPTTEXT}, [&](RPInstance&, RPRecordpane& presentation) {
    RPTable* table = presentation.Table();
    // A presentation without a table has nothing to accept into and answers -5.
    return table != nullptr ? table->AcceptText(std::nullopt, 0) : -5;
  });
}

std::int32_t ResetColumnValues(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.ResetColumnValues(column); });
}

// There is no object to resolve yet, so the slot returns 1 in any case and a failed compile shows
// in the object stored through out. The host passes no buffer size: a given errorText must have
// room for RP_CALLIN_TEXT_UNITS units, and a null one is announced with a capacity of 0.
std::int32_t Compile(Self*, const RPChar* syntax, RPChar* errorText, ::RPObject* out) {
  Put(out, ::rpCompile(syntax, errorText, errorText != nullptr ? RP_CALLIN_TEXT_UNITS : 0, nullptr));
  return 1;
}

std::int32_t CreateFromResultSet(Self*, RPHwnd window, ::RPObject object, void* resultSet, ::RPObject* newObject,
                                 std::int32_t* out) {
  // Cleared first, so a creation that fails without writing the object leaves null rather than an
  // old handle.
  Put(newObject, nullptr);
  Put(out, ::rpCreateFromResultSet(window, object, static_cast<IKF_ResultSet*>(resultSet), newObject));
  return 1;
}

std::int32_t CrosstabDialog(Self*, RPHwnd window, std::int32_t* out) {
  ::RPObject object = WindowObject(window);
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    // The dialog needs a control behind the window. Without one the slot returns 0 and out is not
    // written, the same return as for a window with no object.
    if (instance.control == nullptr) return 0;
    Put(out, ::rpCrosstabDLG(window));
    return 1;
  });
}

// The window is turned into its object and the call goes through the table of self, so it reaches
// whatever describe slot that table holds.
std::int32_t DescribeByHwnd(Self* self, RPHwnd window, const RPChar* request, RPChar** out) {
  return self->table->rpDescribe(self, WindowObject(window), request, out);
}

std::int32_t Describe(Self*, ::RPObject object, const RPChar* request, RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) -> RPChar* {
    const std::optional<std::u16string> answer = presentation.DescribeRequest(Text(request));
    // No answer and an empty answer stay distinct: the first gives the host null, the second a
    // text of no units. Modify follows the same pattern with its error text.
    return answer ? HandOutText(*answer) : nullptr;
  });
}

std::int32_t Find(Self*, ::RPObject object, const RPChar* expression, std::int32_t start, std::int32_t end,
                  std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // The pointer is passed on as it came, without Text, so a null expression reaches Find as
    // null.
    return presentation.Find(reinterpret_cast<const char16_t*>(expression), start, end);
  });
}

std::int32_t FindGroupChange(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.FindGroupChange(row, level); });
}

// row and column are both input and output: they hold where the search starts and receive where it
// stopped. A null out is refused before the object is resolved, a null row or column with -5
// afterwards.
std::int32_t FindRequired(Self*, ::RPObject object, std::int32_t buffer, std::int32_t* row, std::int32_t* column,
                          RPChar* name, std::int32_t mode, std::int32_t* out) {
  if (out == nullptr) return 0;
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) -> int {
    if (row == nullptr || column == nullptr) return -5;
    std::u16string found;
    int foundColumn = *column;
    // The column travels through a local and is written back whatever the code is, and the found
    // name is copied out the same way. The caller should therefore look at the code before using
    // them. The name buffer must hold RP_CALLIN_TEXT_UNITS units.
    const int code = presentation.FindRequired(buffer, *row, foundColumn, found, mode != 0);
    *column = foundColumn;
    CopyMessage(found, name, RP_CALLIN_TEXT_UNITS);
    return static_cast<std::int16_t>(code);
  });
}

std::int32_t GetResultSet(Self*, ::RPObject object, std::int16_t buffer, void** resultSet, std::int32_t* out) {
  Put(resultSet, nullptr);
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // The code is 0 once the object is entered, so whether a result set was made is seen from
    // resultSet, not from out.
    Put(resultSet, static_cast<void*>(rpMakeResultSet(instance, buffer)));
    return 0;
  });
}

std::int32_t SendResultSetToServer(Self*, ::RPObject object, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) { return rpSendResultSet(instance, buffer); });
}

// Window 0 is refused with 0. Otherwise the slot returns 1 whatever the exported call found, and
// the answer is what that call wrote into text. ObjectUnderMouse works the same way.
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

// The search itself lies in FindNestedChild, outside the unnamed namespace, so that other sources
// can call it too.
std::int32_t FindNestedReport(Self*, ::RPObject object, const RPChar* name, ::RPObject* child, RPHwnd* childWindow) {
  return FindNestedChild(object, name, child, childWindow);
}

std::int32_t GetItemStatus(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                           std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // Item slots work on the table record that OnItems supplies, not on the presentation.
    return OnItems(instance, [&](RPTableRecord& table) { return rpItemStatus(table, row, column, buffer); });
  });
}

std::int32_t NextModifiedRowEx(Self*, ::RPObject object, std::int32_t start, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetNextModifiedRow(start, buffer);
  });
}

// Calls the object variant directly rather than through the table, unlike DescribeByHwnd.
std::int32_t NextModifiedRow(Self* self, RPHwnd window, std::int32_t start, std::int32_t buffer, std::int32_t* out) {
  return NextModifiedRowEx(self, WindowObject(window), start, buffer, out);
}

std::int32_t SQLGetSyntax(Self*, ::RPObject object, const RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) -> const RPChar* {
    const std::u16string* syntax = presentation.SQLGetSyntax();
    // The pointer leads into the presentation's string and is no copy, so it ends with the next
    // change of that string. Null stands for no statement.
    return syntax != nullptr ? reinterpret_cast<const RPChar*>(syntax->c_str()) : nullptr;
  });
}

std::int32_t UpdateSQLGetRow(Self*, ::RPObject object, std::int32_t* row, std::int16_t* buffer) {
  // The -1 that other slots give Enter is 0 here because no result pointer exists to carry
  // kNoObject; a return of 0 is all the host learns.
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    Put(row, instance.presentation->UpdateSQLGetRow());
    Put(buffer, instance.presentation->UpdateSQLGetQ());
    return 1;
  });
}

// The row count pointer also carries failures. With 2 changed rows in 80 bytes the host reads
// rowCount 2 and length 80; a result of -3 puts -3 in rowCount and leaves blob and length alone.
std::int32_t GetChanges(Self*, ::RPObject object, void** blob, intptr_t, std::int32_t* rowCount, std::int32_t* length) {
  return Report(object, rowCount, [&](RPInstance& instance, RPRecordpane& presentation) -> std::int32_t {
    std::vector<std::uint8_t> bytes;
    std::int32_t rows = 0;
    const std::int32_t result = presentation.GetChanges(bytes, rows);
    if (result >= 0) {
      // The bytes are local to this call, so they are placed in a block that belongs to the
      // instance before the pointer goes out.
      Put(blob, KeepHostBlock(instance, bytes.data(), bytes.size()));
      Put(length, static_cast<std::int32_t>(bytes.size()));
    }
    return result < 0 ? result : rows;
  });
}

std::int32_t GroupCalc(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) { return presentation.GroupCalc(); });
}

// Two codes are at work. A negative code from the save itself is reported and no image is handed
// out; otherwise the host reads saveResult, so code 0 with saveResult 1 reports 1.
std::int32_t SaveStateToBlob(Self*, ::RPObject object, void** image, std::int32_t* result, std::int32_t* length) {
  return Report(object, result, [&](RPInstance& instance, RPRecordpane& presentation) {
    std::string bytes;
    int saveResult = 0;
    const int code = presentation.SaveStateToBlob(bytes, saveResult);
    if (code >= 0) {
      // The string serves as a byte container and may hold zero bytes, so the host has to go by
      // the length and not look for a terminator.
      Put(image, KeepHostBlock(instance, bytes.data(), bytes.size()));
      Put(length, static_cast<std::int32_t>(bytes.size()));
    }
    return code < 0 ? code : saveResult;
  });
}

std::int32_t GetRowId(Self*, ::RPObject object, std::int32_t row, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetRowId(row, buffer); });
}

std::int32_t GetRowFromRowId(Self*, ::RPObject object, std::int32_t id, std::int32_t buffer, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetRowFromRowId(id, buffer); });
}

// The text handed out is an error message, so null is the good case here, the reverse of what null
// means in Describe.
std::int32_t Modify(Self*, ::RPObject object, const RPChar* request, RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) -> RPChar* {
    const std::optional<std::u16string> error = presentation.ModifyRequest(Text(request));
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

std::int32_t ClearOriginalValues(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.ClearOriginalValues(); });
}

std::int32_t SetItemStatus(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                           std::int32_t status, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance,
                   [&](RPTableRecord& table) { return rpSetItemStatusImpl(table, row, column, buffer, status); });
  });
}

std::int32_t Position(Self*, ::RPObject object, const RPChar* name, const RPChar* band, std::int32_t toFront,
                      std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // Both names go through Text, and any nonzero toFront counts as true.
    return presentation.Position(Text(name), Text(band), toFront != 0);
  });
}

std::int32_t SQLSetSyntax(Self*, ::RPObject object, const RPChar* statement, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.SQLSetSyntax(Text(statement)); });
}

std::int32_t ShareData(Self*, ::RPObject object, ::RPObject target, std::int32_t* out) {
  // A null target is settled without touching the object: kNoObject and a return of 0. A target
  // that is given but resolves to nothing answers -5 from inside the call.
  if (target == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    RPInstance* secondary = SlotInstance(target);
    return secondary != nullptr ? presentation.ShareData(*secondary) : -5;
  });
}

std::int32_t ShareDataOff(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) { return presentation.ShareDataOff(); });
}

std::int32_t DBCancel(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) { return presentation.DBCancel(); });
}

std::int32_t GetDBError(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetDBError(reinterpret_cast<char16_t*>(buffer), capacity);
  });
}

// Redirected is given the window message that stands for the operation together with the direct
// work. The two describe one operation, so a change to the arguments of either has to be matched
// in the other.
std::int32_t DeletedCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_DELETEDCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.DeletedCount(); });
}

std::int32_t DeleteRow(Self*, ::RPObject object, std::int32_t row, std::int32_t buffer, std::int32_t* out) {
  // The message has the row in lParam and no place for the buffer, which reaches the direct call
  // alone.
  return Redirected(object, out, {RPM_DELETEROW, 0, row},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.DeleteRow(row, buffer); });
}

// Works in buffer 0. The return is 1 in any case, so a failed delete shows in out and not in the
// return value.
std::int32_t DeleteRowDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t* out) {
  self->table->DeleteRow(self, object, row, 0, out);
  return 1;
}

// The rows are filtered, sorted and grouped again, a tree regrouped, and the view starts at the top.
std::int32_t Reset(Self*, ::RPObject object) {
  // The slot has no result pointer but Redirected needs one, so the code of the work ends here and
  // the host sees the slot's return value.
  std::int32_t ignored = 0;
  return Redirected(object, &ignored, {RPM_RESET}, [&](RPInstance& instance, RPRecordpane& presentation) {
    const std::int32_t result = rpReapplyFilterSortGroup(instance, true, true);
    // Only -1 stops the reset here, before the tree is regrouped and before the view is scrolled
    // or painted. Other codes go on and are returned at the end.
    if (result == -1) return result;
    // Filtering and sorting have moved the rows, so the groups of a tree are worked out again
    // before the view shows them.
    if (instance.tree != nullptr && !instance.tree->levels.empty()) presentation.GroupCalc();
    // A data store without a window has nothing to scroll. With one, the view goes to the top and
    // the whole client area is erased and painted again, since any row may have moved.
    if (instance.window) {
      platform::SendMessage(instance.window, platform::WM_VSCROLL, platform::SB_TOP, 0);
      platform::InvalidateRect(instance.window, nullptr, true);
    }
    return result;
  });
}

std::int32_t FilteredCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_FILTEREDCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.FilteredCount(); });
}

std::int32_t GetColumnGobValue(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  // The column is cut to 16 bits and then widened with its sign, so -1 is still -1 at the full
  // width of a message parameter instead of 65535. A column of 65537 would arrive as 1.
  const auto wide = static_cast<RPWParam>(static_cast<std::intptr_t>(static_cast<std::int16_t>(column)));
  return Redirected(object, out, {RPM_GETCOLUMNVALUE, wide}, [&](RPInstance& instance, RPRecordpane&) {
    // The direct path asks the window as well, with the same message and column, so an object
    // without a window can only answer -5.
    return instance.window ? rpwSendMessage(WindowHandle(instance), RPM_GETCOLUMNVALUE, wide, 0) : RPLResult{-5};
  });
}

std::int32_t GetHitColumn(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETCLICKEDCOLUMN},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetHitColumn(); });
}

std::int32_t GetHitRow(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETCLICKEDROW},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetHitRow(); });
}

std::int32_t GetCurrentCol(Self*, ::RPObject object, std::int32_t* out) {
  // The 0 here and the 1 in GetCurrentColEx go to the same operation and to the message's wParam,
  // so the two slots differ in that number alone.
  return Redirected(object, out, {RPM_GETCOLUMN, 0},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentCol(0); });
}

std::int32_t GetCurrentColByHwnd(Self* self, RPHwnd window, std::int32_t* out) {
  return self->table->rpGetCurrentCol(self, WindowObject(window), out);
}

std::int32_t GetCurrentColEx(Self*, ::RPObject object, std::int32_t* out) {
  // The handle is tested first, so an object that does not resolve returns 0 with out unwritten,
  // where GetCurrentCol leaves that case to Redirected.
  if (SlotInstance(object) == nullptr) return 0;
  return Redirected(object, out, {RPM_GETCOLUMN, 1},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentCol(1); });
}

// buffer is the address of the caller's text pointer. A null address skips the read and still
// returns 1, and the answer of the read is not passed on, so the host learns only that the object
// was entered.
std::int32_t GetColumnFormat(Self*, ::RPObject object, std::int32_t column, RPChar** buffer, std::int32_t capacity) {
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    if (buffer != nullptr) {
      instance.presentation->GetColumnFormat(column, reinterpret_cast<char16_t*>(*buffer), capacity);
    }
    return 1;
  });
}

// Reads type 3 into a run-time value and converts it to the host's structure when the code is 0. A
// null value is accepted here: the code still tells whether the item could be read, whereas
// GetItemDouble answers -5 for a null pointer.
std::int32_t GetItemDateTime(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPDateTime* value,
                             std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    runtime::DateTime read{};
    const int code = ItemValue(instance, row, column, 3, &read, buffer, original);
    if (code == 0 && value != nullptr) *value = ToHost(read);
    return code;
  });
}

// Like GetItemDateTime, with type 10 and the host's decimal structure; the caller's value is
// untouched unless the code is 0.
std::int32_t GetItemDecimal(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPDecimal* value,
                            std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    runtime::Decimal read{};
    const int code = ItemValue(instance, row, column, 10, &read, buffer, original);
    if (code == 0 && value != nullptr) *value = ToHost(read);
    return code;
  });
}

std::int32_t GetItemDouble(Self*, ::RPObject object, std::int32_t row, std::int32_t column, double* value,
                           std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // A double has the same form on both sides, so ItemValue writes straight through the caller's
    // pointer and makes the null check itself.
    return ItemValue(instance, row, column, 2, value, buffer, original);
  });
}

// The read is the date and time one: the untyped pointer is taken as RPDateTime, so it must lead
// to storage of that size.
std::int32_t GetItemNumberByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, void* value,
                                 std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return self->table->GetItemDateTime(self, WindowObject(window), row, column, static_cast<RPDateTime*>(value), buffer,
                                      original, out);
}

std::int32_t GetItemDataEx(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                           std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // The format is found before the items are entered and kept in this variable, so the raw
    // pointer given to the read stays good until the text has been copied out.
    const auto format = ColumnDisplayFormat(instance, column);
    return OnItems(instance, [&](RPTableRecord& table) {
      std::u16string value;
      const int code = rpGetItemDataEx(table, row, column, buffer, original != 0, format.get(), value);
      return ItemText(code, value, text, capacity);
    });
  });
}

// Gives the item's own text without a display format, which is the difference from GetItemDataEx.
// The last parameter has no name because it is not read; the slots that call in pass 0 for it.
std::int32_t GetItemData(Self*, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                         std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out,
                         std::int32_t) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    std::u16string value;
    return OnItems(instance, [&](RPTableRecord& table) {
      // ItemText takes value by reference and reads it in its body, after rpItemString has filled
      // it, so the order in which the arguments are evaluated does not matter.
      return ItemText(rpItemString(table, row, column, buffer, original != 0, value), value, text, capacity);
    });
  });
}

std::int32_t GetItemDataDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                                std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return self->table->GetItemData(self, object, row, column, text, capacity, buffer, original, out, 0);
}

// Takes two steps through the table: the window's object goes to GetItemDataDefault, and that one
// goes on to GetItemData.
std::int32_t GetItemExByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t column, RPChar* text,
                             std::int32_t capacity, std::int32_t buffer, std::int32_t original, std::int32_t* out) {
  return self->table->GetItemDataDefault(self, WindowObject(window), row, column, text, capacity, buffer, original,
                                         out);
}

// Does the same as GetItemDataDefault; the table has a separate entry for each.
std::int32_t GetItemStringDefault(Self* self, ::RPObject object, std::int32_t row, std::int32_t column, RPChar* text,
                                  std::int32_t capacity, std::int32_t buffer, std::int32_t original,
                                  std::int32_t* out) {
  return self->table->GetItemData(self, object, row, column, text, capacity, buffer, original, out, 0);
}

std::int32_t GetRow(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETROW},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetCurrentRow(); });
}

std::int32_t GetSelectedRow(Self*, ::RPObject object, std::int32_t start, std::int32_t* out) {
  return Redirected(object, out, {RPM_GETSELECTEDROW, 0, start},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.GetSelectedRow(start); });
}

std::int32_t GetSQLSelect(Self*, ::RPObject object, RPChar** select, std::int32_t* out) {
  // In the message form lParam is the address of the caller's pointer, so whoever handles the
  // message has to store the text through it as the direct work does.
  return Redirected(object, out, {RPM_GETSQLSELECT, 0, reinterpret_cast<RPLParam>(select)},
                    [&](RPInstance&, RPRecordpane& presentation) {
                      std::u16string statement;
                      const int answer = presentation.GetSQLSelect(statement);
                      // Null is stored for any answer but 0, so an older pointer is not taken for
                      // the statement.
                      Put(select, answer == 0 ? HandOutText(statement) : nullptr);
                      return answer;
                    });
}

std::int32_t GetCurrentText(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.GetCurrentText(reinterpret_cast<char16_t*>(buffer), capacity);
  });
}

// One body serves the eight connection settings. As the setting is a template argument, each use
// in kTable is an ordinary function with the slot signature.
template <ConnectionSetting Setting>
std::int32_t GetSetting(Self*, ::RPObject object, RPChar* buffer, std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(
        presentation.GetConnectionSetting(Setting, reinterpret_cast<char16_t*>(buffer), capacity));
  });
}

std::int32_t GetColumnValidation(Self*, ::RPObject object, std::int32_t column, RPChar* buffer, std::int32_t capacity,
                                 std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // The answer is narrowed to a signed 16-bit number before it is reported, as in GetSetting and
    // SetColumnValidation.
    return static_cast<std::int16_t>(
        presentation.GetColumnValidation(column, reinterpret_cast<char16_t*>(buffer), capacity));
  });
}

std::int32_t GetColumnValue(Self*, ::RPObject object, std::int32_t column, std::int32_t entry, RPChar* buffer,
                            std::int32_t capacity, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // The host names the entry before the buffer, while the presentation takes it last;
    // SetColumnValue reorders its number and text in the same way.
    return presentation.GetColumnValue(column, reinterpret_cast<char16_t*>(buffer), capacity, entry);
  });
}

std::int32_t HasCodeTable(Self*, ::RPObject object, std::int32_t column, std::int32_t* flag, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    int result = 0;
    const int code = presentation.HasCodeTable(column, result);
    // The flag is written whatever the code is, and is 0 unless the presentation set it, so it
    // means something only together with the code in out.
    Put(flag, result);
    return code;
  });
}

std::int32_t ImportFile(Self*, ::RPObject object, intptr_t first, RPImportRequest* request, std::int32_t* out) {
  // The number first is carried by the message alone; the direct import works from the request.
  return Redirected(object, out, {RPM_IMPORTFILE, static_cast<RPWParam>(first), reinterpret_cast<RPLParam>(request)},
                    [&](RPInstance& instance, RPRecordpane&) { return rpImportFile(instance, request); });
}

std::int32_t InsertRow(Self*, ::RPObject object, std::int32_t before, std::int32_t level, std::int32_t* out) {
  // The level goes to the direct call and has no place in the message, which carries just the row.
  return Redirected(object, out, {RPM_INSERTROW, 0, before},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.InsertRow(before, level, 0); });
}

// Inserts with level 0 and returns 1 in any case; the row number or failure code is what InsertRow
// writes to out.
std::int32_t InsertRowDefault(Self* self, ::RPObject object, std::int32_t before, std::int32_t* out) {
  self->table->InsertRow(self, object, before, 0, out);
  return 1;
}

std::int32_t IsRowSelected(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Redirected(object, out, {RPM_ISROWSELECTED, 0, row},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.IsRowSelected(row); });
}

std::int32_t GetMessageText(Self*, ::RPObject object, const RPChar** out) {
  return ReportOrZero(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return reinterpret_cast<const RPChar*>(presentation.GetMessageText().c_str());
  });
}

std::int32_t SetDetailHeight(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t height,
                             std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetDetailHeight(first, last, height);
  });
}

std::int32_t SetHTMLAction(Self*, ::RPObject object, const RPChar* action, const RPChar* state, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetHTMLAction(Text(action), Text(state));
  });
}

std::int32_t PrintSlot(Self*, ::RPObject object, std::int32_t flags, std::int32_t* out) {
  return Redirected(object, out, {RPM_PRINT, static_cast<RPWParam>(flags), 0, -1},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.Print(flags != 0, nullptr); });
}

// What the shared run-time was last handed; nothing else stands behind these calls.
std::intptr_t lastShared554 = 0, lastShared550 = 0;

std::int32_t SharedCall554(Self*, intptr_t value) {
  lastShared554 = value;
  return 0;
}

std::int32_t SharedCall550(Self*, intptr_t value) {
  lastShared550 = value;
  return 1;
}

std::int32_t PrintOrProxy(Self*, ::RPObject object, std::int32_t flag, std::int32_t* out) {
  // Shares RPM_PRINT with PrintSlot, with a wParam of 16, or 17 when flag is set. PrintOrProxyEx
  // does the same work but has no message form.
  return Redirected(
      object, out, {RPM_PRINT, static_cast<RPWParam>(flag != 0 ? 17 : 16), 0, -1},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.PrintOrProxy(flag != 0, nullptr); });
}

// The object is shown as printed pages from now on, as print.preview=yes shows it.
std::int32_t MarkPreview(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_MARKPREVIEW, 0, 0, 0}, [&](RPInstance&, RPRecordpane& presentation) {
    // The error text that ModifyRequest may return is dropped, so out reads 0 once the object is
    // entered.
    presentation.ModifyRequest(u"recordpane.print.preview=yes");
    return 0;
  });
}

// There is no result pointer, so success and failure are folded into the return value: 1 for a
// print that answered 0 or more, -1 for a negative answer or an object that could not be entered.
std::int32_t PrintDefault(Self*, ::RPObject object, intptr_t value) {
  const std::int32_t answer = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    // An object with a window prints through its window procedure, one without calls the
    // presentation directly. The message carries value unchanged, the direct call just whether it
    // is nonzero.
    const RPLResult printed = instance.window ? rpwSendMessage(WindowHandle(instance), RPM_PRINT, 0, value)
                                              : instance.presentation->Print(value != 0, nullptr);
    return printed < 0 ? -1 : 1;
  });
  return answer == 1 ? 1 : -1;
}

std::int32_t RowsMove(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t sourceBuffer,
                      ::RPObject target, std::int32_t before, std::int32_t targetBuffer, std::int32_t mode,
                      std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // A target that does not resolve reaches RowsMove as a null pointer, so that method has to
    // deal with it.
    return presentation.RowsMove(first, last, sourceBuffer, SlotInstance(target, false), before, targetBuffer, mode);
  });
}

std::int32_t RowsDiscard(Self*, ::RPObject object, std::int32_t first, std::int32_t last, std::int32_t buffer,
                         std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.RowsDiscard(first, last, buffer); });
}

std::int32_t RowsDiscardByHwnd(Self* self, RPHwnd window, std::int32_t first, std::int32_t last, std::int32_t buffer,
                               std::int32_t* out) {
  return self->table->rpRowsDiscard(self, WindowObject(window), first, last, buffer, out);
}

std::int32_t ModifiedCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_MODIFIEDCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.ModifiedCount(); });
}

std::int32_t ReselectRows(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_RESETROWS},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.ResetRowManager(); });
}

std::int32_t ReselectRowsByHwnd(Self* self, RPHwnd window, std::int32_t* out) {
  return self->table->ReselectRows(self, WindowObject(window), out);
}

std::int32_t ReselectRow(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Redirected(object, out, {RPM_RESELECTROW, 0, row},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.RowBufferOp(row); });
}

std::int32_t ResetTrans(Self*, ::RPObject object, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) { return presentation.ResetTrans(); });
}

std::int32_t Retrieve(Self*, ::RPObject object, std::int32_t count, const RPRetrieveArgument* values,
                      std::int32_t* out) {
  // The work calls the exported retrieve with the handle rather than the entered presentation. The
  // message form carries count in wParam and the array in lParam, so values must have at least
  // count elements.
  return Redirected(object, out, {RPM_RETRIEVE, static_cast<RPWParam>(count), reinterpret_cast<RPLParam>(values), -1},
                    [&](RPInstance&, RPRecordpane&) { return ::rpRetrieveRows(object, 1, values, count); });
}

// The object a slot names (compared without case); null for none.
RPObjectRecord* NamedObject(RPInstance& instance, const RPChar* name) {
  const std::u16string_view wanted = Text(name);
  // Without this an empty name would be compared like any other and could match an object that has
  // no name.
  if (wanted.empty()) return nullptr;
  return rpFindObjectIf(instance, [&](RPInstance&, RPObjectRecord& object) {
    return runtime::shCompareKeyword(object.name, wanted) == 0;
  });
}

std::int32_t ClearInkPictures(Self*, ::RPObject object, const RPChar* name, std::int32_t row, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // A name that fits no object goes on as null, so it is the called function that decides the
    // code. The other ink picture slots and GetItemBlob do the same.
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
  // Cleared before the object is resolved, so each way out without a block leaves null.
  Put(block, nullptr);
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    const std::optional<std::vector<std::uint8_t>> bytes = rpGetItemBlob(instance, NamedObject(instance, name), row);
    if (!bytes || bytes->empty()) return -1;
    // The block describes its own size, so no length pointer is needed. An item of 5 bytes gives
    // 9: on a little-endian machine 05 00 00 00 and then the bytes. The prefix counts the item
    // without itself.
    std::vector<std::uint8_t> framed(4 + bytes->size());
    const auto length = static_cast<std::uint32_t>(bytes->size());
    std::memcpy(framed.data(), &length, 4);
    std::memcpy(framed.data() + 4, bytes->data(), bytes->size());
    void* kept = KeepHostBlock(instance, framed.data(), framed.size());
    // Without a kept block there is nothing to point to, so this ends like an empty item with -1.
    // The answer 1 is given only when block was filled.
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

std::int32_t RowCount(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_ROWCOUNT},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.RowCount(); });
}

// The save-as request of the save slots: a file name of at most RP_CALLIN_SAVE_NAME_UNITS - 1 units.
// Saves the rows with a save-as request; a result of exactly 1 hands the request's name, type and flags back through
// the caller's pointers that are given. A file name longer than the request holds is refused: cut, it would name
// another file.
std::int32_t SaveThroughRequest(RPInstance& instance, std::int32_t type, std::u16string_view name, std::int32_t flags,
                                std::int32_t* writtenType, std::int32_t* writtenFlags, RPChar* writtenName) {
  // One unit is left for the terminator. If the limit were 260, a name of 259 units would pass and
  // one of 260 would be refused before anything is saved.
  if (name.size() >= RP_CALLIN_SAVE_NAME_UNITS) return -1;
  RPSaveAsRequest request;
  request.fileName = name;
  request.type = type;
  request.encoding = flags;
  const std::int32_t result = rpSaveAs(instance, request);
  // The save works on the request and may change it, so name, type and flags are read from there
  // and not from the arguments. Any other result leaves the caller's variables as they were, and
  // writtenName must hold RP_CALLIN_SAVE_NAME_UNITS units.
  if (result == 1) {
    CopyMessage(request.fileName, writtenName, RP_CALLIN_SAVE_NAME_UNITS);
    Put(writtenType, request.type);
    Put(writtenFlags, request.encoding);
  }
  return result;
}

// Passes no pointers for the written values, so the host learns the result code and not which
// name, type or flags the save ended with.
std::int32_t SaveAs(Self*, ::RPObject object, std::int32_t type, const RPChar* fileName, std::int32_t flags,
                    std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    return static_cast<std::int32_t>(
        SaveThroughRequest(instance, type, Text(fileName), flags, nullptr, nullptr, nullptr));
  });
}

// type and flags are read on the way in and written on the way out, and a null pointer counts as
// 0. The name buffer is output alone: the request starts with an empty name. Flags of 2 go on as
// 0x8002; since this is an addition, the caller's flags must not hold 0x8000 already.
std::int32_t SaveAsEx(Self*, ::RPObject object, std::int32_t* type, RPChar* name, std::int32_t* flags,
                      std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) -> std::int32_t {
    return static_cast<std::int32_t>(SaveThroughRequest(instance, type != nullptr ? *type : 0, u"",
                                                        (flags != nullptr ? *flags : 0) + 0x8000, type, flags, name));
  });
}

std::int32_t SaveAsAscii(Self*, ::RPObject object, const RPChar* file, const RPChar* separator, const RPChar* quote,
                         const RPChar* lineEnd, std::int32_t headers, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return ::rpSaveAsAscii(WindowHandle(instance), file, separator, quote, lineEnd, headers);
  });
}

std::int32_t SaveAsAsciiEx(Self*, ::RPObject object, const RPChar* file, const RPChar* separator, const RPChar* quote,
                           const RPChar* lineEnd, std::int32_t headers, std::int32_t mode, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return ::rpSaveAsFormattedText(WindowHandle(instance), file, separator, quote, lineEnd, headers, mode);
  });
}

// A rich-text object takes any message, while others accept just the listed ones. Enter's -1 marks
// an object that could not be entered and becomes kNoObject with a return of 0.
std::int32_t ScrollSlot(Self*, ::RPObject object, std::uint32_t message, std::int32_t value, std::int32_t* out) {
  return Enter(object, -1,
               [&](RPInstance& instance) -> std::int32_t {
                 if (IsRichText(instance)) {
                   // Without a window out is not written, though the slot still returns 1.
                   if (instance.window) Put(out, rpwSendMessage(WindowHandle(instance), message, 0, value));
                   return 1;
                 }
                 switch (message) {
                   case RPM_SCROLLTOROW:
                   case RPM_ROWDOWN:
                   case RPM_ROWUP:
                   case RPM_PAGEDOWN:
                   case RPM_PAGEUP:
                   case RPM_SCROLLBY:
                   case RPM_SCROLLBY + 2:
                     Put(out, rpwSendMessage(WindowHandle(instance), message, 0, value));
                     break;
                   default:
                     // A message outside the list is not sent, but it counts as handled: the slot
                     // returns 1 and out keeps its old value. A caller that needs to notice this
                     // should preset out.
                     break;
                 }
                 return 1;
               }) == -1
             ? (Put(out, kNoObject), 0)
             : 1;
}

std::int32_t SelectRow(Self*, ::RPObject object, std::int32_t row, std::int32_t select, std::int32_t* out) {
  return Redirected(
      object, out, {RPM_SELECTROW, static_cast<RPWParam>(select), row},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.SelectRow(row, select != 0, true); });
}

std::int32_t SetColumnCode(Self*, ::RPObject object, std::int32_t column, std::int32_t code, std::int32_t* out) {
  // Cut to 16 bits with the sign kept, as in GetColumnGobValue, and the code is cut likewise. The
  // direct call gets both numbers in full.
  const auto wide = static_cast<RPWParam>(static_cast<std::intptr_t>(static_cast<std::int16_t>(column)));
  return Redirected(object, out, {RPM_SETCOLUMNCODE, wide, static_cast<std::int16_t>(code)},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetColumnCode(column, code); });
}

std::int32_t SetCurrentColumnNumber(Self*, ::RPObject object, std::int32_t column, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // Row and column are set together, so the current row is read first and handed back to change
    // the column alone. SetCurrentRowNumber does the reverse.
    return presentation.SetCurrentRowCol(presentation.GetCurrentRow(), column);
  });
}

std::int32_t SetCurrentColumnNumberByHwnd(Self* self, RPHwnd window, std::int32_t column, std::int32_t* out) {
  return self->table->SetCurrentColumnNumber(self, WindowObject(window), column, out);
}

std::int32_t SetFilter(Self*, ::RPObject object, const RPChar* filter, std::int32_t* out) {
  return Redirected(object, out, {RPM_SETFILTER, 0, reinterpret_cast<RPLParam>(filter)},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetFilter(Text(filter)); });
}

std::int32_t SetColumnFormat(Self*, ::RPObject object, std::int32_t column, const RPChar* format, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    // The pointer goes on unchanged, so the presentation can tell a null format from an empty one.
    return presentation.SetColumnFormat(column, reinterpret_cast<const char16_t*>(format));
  });
}

std::int32_t SetChanges(Self*, ::RPObject object, const void* blob, std::int32_t length, intptr_t, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) {
    // An object that shares the rows of a master has the changes applied to the master's
    // presentation. The chain is tested link by link; if one is missing the object takes the block
    // itself.
    RPRecordpane* target = &presentation;
    if (instance.table != nullptr && instance.table->shareMaster != nullptr &&
        instance.table->shareMaster->presentation != nullptr) {
      target = instance.table->shareMaster->presentation.get();
    }
    return target->SetChanges(static_cast<const std::uint8_t*>(blob), static_cast<std::uint32_t>(length));
  });
}

std::int32_t LoadStateFromBlob(Self*, ::RPObject old, const void* image, std::int32_t length, RPStorageHandle* storage,
                               ::RPObject* newObject, std::int32_t* out) {
  // The outputs get their failure values before any check, so each early return leaves null
  // handles and -1 for whichever pointers were given.
  Put(storage, nullptr);
  Put(newObject, nullptr);
  Put(out, -1);
  if (storage == nullptr || newObject == nullptr || out == nullptr || image == nullptr || length < 0) return 0;
  return Guarded(std::int32_t{1}, [&]() -> std::int32_t {
    InstanceEntry entry(SlotInstance(old, false));
    std::unique_ptr<RPInstance> copy;
    std::shared_ptr<runtime::RPStorage> loaded;
    // The image is passed with its explicit length, so zero bytes inside it are kept. The old
    // object may not resolve, in which case the load is given no instance to start from.
    const int result = RPRecordpane::LoadStateFromBlob(
        entry.Instance(), std::string_view(static_cast<const char*>(image), static_cast<std::size_t>(length)), nullptr,
        copy, &loaded);
    *out = result;
    // Both handles are made only when the load yielded an instance, so newObject and storage are
    // filled together. The code is stored before that and can be read either way.
    if (copy != nullptr) {
      *newObject = reinterpret_cast<::RPObject>(AdoptInstance(std::move(copy)));
      *storage = NewStorageHandle(std::move(loaded));
    }
    return 1;
  });
}

// Whether window-less objects get a window (the process-wide setting, read without changing it).
bool WindowlessObjectsGetWindows() {
  // The setting has no separate getter: setting it returns the earlier value, which is put back at
  // once. The two calls belong together, for without the second this query would switch the
  // behaviour on for the process.
  const std::int32_t setting = ::rpSetDataStoreHWndBehavior(1);
  ::rpSetDataStoreHWndBehavior(setting);
  return setting != 0;
}

// Where a new control takes a template window's place: its styles, id, parent, rectangle in the parent and the
// window before it in the z-order.
struct Placement {
  // Everything starts empty, so without a template the new control has no parent, no id, no
  // neighbour in the z-order and a rectangle of no size.
  std::uint32_t exStyle = 0, style = 0;
  std::int16_t id = 0;
  platform::Hwnd parent, before;
  platform::Rect rect;
};

Placement PlacementOf(platform::Hwnd templateWindow, bool fromOldObject, bool richText, std::uint32_t styleBits) {
  Placement place;
  if (templateWindow) {
    place.exStyle = static_cast<std::uint32_t>(platform::GetWindowLongPtr(templateWindow, platform::GWL_EXSTYLE));
    place.id = static_cast<std::int16_t>(platform::GetWindowLongPtr(templateWindow, platform::GWLP_ID));
    const auto style = static_cast<std::uint32_t>(platform::GetWindowLongPtr(templateWindow, platform::GWL_STYLE));
    // A plain template window hands over its style as it is. An old rich-text object's style is
    // worked out by its own function. For any other old object just the visibility is taken and
    // the rest comes from the loaded state: a style of 0x50200000 with styleBits 0x4 gives
    // 0x10000004.
    place.style = !fromOldObject ? style
                  : richText     ? rpRichTextWindowStyle(templateWindow)
                                 : (style & platform::WS_VISIBLE) | styleBits;
    place.parent = platform::GetParent(templateWindow);
  }
  // A data store keeps the template's parent, id and styles but returns here, before the rectangle
  // and the z-order neighbour are read.
  if ((styleBits & static_cast<std::uint32_t>(InstanceStyle::Windowless)) != 0) {
    place.style |= static_cast<std::uint32_t>(InstanceStyle::Windowless);  // a data store with a window
    return place;
  }
  if (templateWindow) {
    // The window just above the template. The new control is later inserted behind it, which is
    // the template's own place.
    place.before = platform::GetWindow(templateWindow, platform::GW_HWNDPREV);
    const platform::Rect screen = platform::GetWindowRect(templateWindow);
    // GetWindowRect answers in screen coordinates, but a child is placed in its parent's client
    // area. A template at 110, 220 on the screen, 200 wide and 100 high, in a parent whose client
    // area starts at 100, 200, gives 10, 20, 210, 120. Without a parent the screen position is
    // used as it is.
    const platform::Point corner = place.parent ? platform::ScreenToClient(place.parent, {screen.left, screen.top})
                                                : platform::Point{screen.left, screen.top};
    place.rect = {corner.x, corner.y, corner.x + screen.Width(), corner.y + screen.Height()};
  }
  return place;
}

// Builds a new object from a saved state in a fixed order: load the copy, adopt it under a handle,
// create its window or its windowless form, bind the host's script object, load the rows, then
// take the place in the z-order. The handles are stored at the very end, so a failure on the way
// leaves the caller with none.
std::int32_t CreateRecordpane(Self*, ::RPObject old, RPHwnd templateWindow, const void* image, std::int32_t length,
                              std::int32_t windowless, RPScriptContext* scriptContext, intptr_t hostObject,
                              intptr_t hostValue, RPStorageHandle* storage, ::RPObject* newObject, RPHwnd* window,
                              std::int32_t* result) {
  // Failure values go out first, because several returns below leave without writing the outputs
  // again.
  Put(storage, nullptr);
  Put(newObject, nullptr);
  Put(window, RPHwnd{0});
  Put(result, -1);
  if (storage == nullptr || newObject == nullptr || result == nullptr) return 0;
  if (image == nullptr || length < 0) return 0;
  return Guarded(std::int32_t{1}, [&]() -> std::int32_t {
    InstanceEntry oldEntry(SlotInstance(old, false));
    RPInstance* source = oldEntry.Instance();
    // The template is used only if it still names a window; otherwise the creation goes on as if
    // none had been given.
    const platform::Hwnd shownTemplate = templateWindow != 0 && platform::IsWindow(WindowOf(templateWindow))
                                             ? WindowOf(templateWindow)
                                             : platform::Hwnd{};
    // The state is loaded against the old object if it resolves, else against the instance behind
    // the template window, else against none.
    RPInstance* base = source != nullptr ? source : shownTemplate ? rpWindowInstance(shownTemplate) : nullptr;
    std::unique_ptr<RPInstance> copy;
    std::shared_ptr<runtime::RPStorage> rows;
    *result = RPRecordpane::LoadStateFromBlob(
        base, std::string_view(static_cast<const char*>(image), static_cast<std::size_t>(length)),
        ScriptContextOf(scriptContext), copy, &rows);
    // Without an instance the code is set to -1, whatever the load answered. The return is still
    // 1, as the request itself was well formed.
    if (copy == nullptr) {
      *result = -1;
      return 1;
    }
    // Read before the object is created, because the window's style is built from these bits and
    // they are added again afterwards.
    const std::uint32_t styleBits = copy->style.Bits();
    const bool windowlessObject = (styleBits & static_cast<std::uint32_t>(InstanceStyle::Windowless)) != 0;
    // No window is made when the process-wide setting allows that, the saved state or the caller
    // asks for it, and the object is not rich text. A rich-text object therefore gets a window
    // even when windowless is 1.
    const bool withoutWindow = !WindowlessObjectsGetWindows() && (windowlessObject || windowless != 0) &&
                               copy->presentationStyle != PresentationStyle::RichText;
    // The unique_ptr is moved away on the next line, so this plain pointer is what the rest works
    // with. It is good only while the handle is live.
    RPInstance* made = copy.get();
    const auto handle = reinterpret_cast<::RPObject>(AdoptInstance(std::move(copy)));
    // A Recordpane that cannot be brought up with its rows is undone: the caller gets none.
    const auto undo = [&](RPHwnd shown) {
      // The window goes before the object it shows. rowStorage is not covered here: whoever has
      // made one releases it before calling undo.
      if (shown != 0) ::rpwDestroyWindow(shown);
      ::rpFree(handle);
      Put(window, RPHwnd{0});
      *result = -1;
      return std::int32_t{1};
    };
    RPHwnd shown = 0;
    platform::Hwnd before;
    if (withoutWindow) {
      made->presentation->Create();
    } else {
      // The old object's own window comes first as the template; the one the caller gave is used
      // when that object has none.
      const platform::Hwnd templ = source != nullptr && source->window ? source->window : shownTemplate;
      const Placement place =
          PlacementOf(templ, source != nullptr && source->window, source != nullptr && IsRichText(*source), styleBits);
      before = place.before;
      // The class name is spelled unit by unit with its closing zero, as RPChar text. It must be
      // the name under which the control's window class is registered.
      static constexpr std::array<RPChar, 8> kClass{'k', 'f', 'r', 'p', '1', '1', '5', 0};
      // The handle goes along as the creation parameter, so the window is made for the adopted
      // instance.
      shown = ::rpCreateWindowEx(place.exStyle, kClass.data(), nullptr, place.style, place.rect.left, place.rect.top,
                                 place.rect.Width(), place.rect.Height(),
                                 place.parent ? static_cast<RPHwnd>(place.parent.ToParam()) : RPHwnd{0}, place.id,
                                 nullptr, handle);
      if (shown == 0) return undo(0);
    }
    // Creating the window runs its procedure and can run host code, which may free the object. The
    // handle is resolved again before made is used, since that pointer would otherwise lead to
    // freed memory.
    if (SlotInstance(handle, false) == nullptr) return undo(shown);
    // Whatever creation made of the style, the bits of the loaded state are set afterwards.
    made->style.AddBits(styleBits);
    // The host's script object stands for the new control: its events and errors reach that object.
    if (hostObject != 0) {
      made->events.hostObject = static_cast<std::uintptr_t>(hostObject);
      // The host object is noted on the instance in any case; the binding in the script context
      // needs a context. For a windowless object the bound window is 0 and the handle alone
      // identifies it.
      if (runtime::ScriptContext* script = ScriptContextOf(scriptContext)) {
        script->BindControl(static_cast<std::uintptr_t>(hostObject), hostValue, static_cast<std::uintptr_t>(shown),
                            reinterpret_cast<std::uintptr_t>(handle));
      }
    }
    RPStorageHandle rowStorage = NewStorageHandle(rows);
    // An object that came up without its rows counts as failed. The storage is released first,
    // then the window and the object are undone. A null storage handle is no failure: the object
    // just gets no rows here.
    if (rowStorage != nullptr && ::rpLoadDataStorage(rowStorage, handle, 1) < 0) {
      ::rpReleaseStorage(rowStorage);
      return undo(shown);
    }
    // There is nothing to insert behind when the template was the topmost window or no window was
    // made. The flags keep size, position and activation as they are, so the order alone changes.
    if (before && shown != 0) {
      platform::SetWindowPos(WindowOf(shown), before, 0, 0, 0, 0,
                             platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE);
    }
    *storage = rowStorage;
    *newObject = handle;
    Put(window, shown);
    return 1;
  });
}

std::int32_t SetItemValue(Self*, ::RPObject object, std::int32_t type, std::int32_t row, std::int32_t column,
                          std::int32_t buffer, const void* value, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // A null value pointer stores null, as SetTyped treats it before it looks at the type.
    return OnItems(instance, [&](RPTableRecord& table) { return SetTyped(table, row, column, type, buffer, value); });
  });
}

// Stores into buffer 0. A handle that does not resolve returns 0 with kNoObject; after that the
// return is 1 and the outcome of the store is found in out.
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
      const std::u16string value(Text(text));
      // A null text is passed as a null pointer, so it is not mistaken for an empty text.
      return rpSetItemFromText(table, row, column, text != nullptr ? &value : nullptr, buffer);
    });
  });
}

std::int32_t SetCurrentRowNumber(Self*, ::RPObject object, std::int32_t row, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) {
    // The current column is kept while the row changes. A rich-text object is asked through its
    // window, and column 0 is used when it has none.
    int column = 0;
    if (IsRichText(instance)) {
      column = instance.window ? static_cast<int>(rpwSendMessage(WindowHandle(instance), RPM_GETCOLUMN, 0, 0)) : 0;
    } else {
      column = presentation.GetCurrentCol(0);
    }
    return presentation.SetCurrentRowCol(row, column);
  });
}

std::int32_t SetCurrentRowNumberByHwnd(Self* self, RPHwnd window, std::int32_t row, std::int32_t* out) {
  return self->table->SetCurrentRowNumber(self, WindowObject(window), row, out);
}

std::int32_t SetSQLSelect(Self*, ::RPObject object, const RPChar* select, std::int32_t* out) {
  return Redirected(object, out, {RPM_SETSQLSELECT, 0, reinterpret_cast<RPLParam>(select)},
                    [&](RPInstance&, RPRecordpane& presentation) {
                      // Null is refused with -1 instead of being taken for an empty statement,
                      // which would still be passed on.
                      return select != nullptr ? presentation.SetSQLSelect(Text(select)) : -1;
                    });
}

std::int32_t SetSort(Self*, ::RPObject object, const RPChar* sort, std::int32_t* out) {
  return Redirected(object, out, {RPM_SETSORT, 0, reinterpret_cast<RPLParam>(sort)},
                    [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetSort(Text(sort)); });
}

// The message takes both numbers cut to 16 bits with their sign, the direct call takes them whole,
// so the two agree for values from -32768 to 32767.
std::int32_t SetColumn(Self*, ::RPObject object, std::int32_t column, std::int32_t row, std::int32_t* out) {
  return Redirected(
      object, out,
      {RPM_SETCOLUMN, static_cast<RPWParam>(static_cast<std::intptr_t>(static_cast<std::int16_t>(column))),
       static_cast<std::int16_t>(row)},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetColumn(column, row); });
}

std::int32_t SetCurrentText(Self*, ::RPObject object, const RPChar* text, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetCurrentText(Text(text)); });
}

std::int32_t SetDBParameters(Self*, ::RPObject object, const RPChar* database, const RPChar* vendor,
                             const RPChar* databasePassword, const RPChar* loginId, const RPChar* loginPassword,
                             const RPChar* server, const RPChar* userId, const RPChar* parameters, std::int32_t* out) {
  const std::int32_t handled = Enter(object, -1, [&](RPInstance& instance) -> std::int32_t {
    RPRecordpane& presentation = *instance.presentation;
    presentation.SetConnectionSetting(ConnectionSetting::Database, Text(database));
    presentation.SetConnectionSetting(ConnectionSetting::Dbms, Text(vendor));
    presentation.SetConnectionSetting(ConnectionSetting::DatabasePassword, Text(databasePassword));
    presentation.SetConnectionSetting(ConnectionSetting::LogId, Text(loginId));
    presentation.SetConnectionSetting(ConnectionSetting::LogPassword, Text(loginPassword));
    presentation.SetConnectionSetting(ConnectionSetting::Server, Text(server));
    presentation.SetConnectionSetting(ConnectionSetting::UserId, Text(userId));
    // Of the eight calls this one alone has its code kept, and out is written here only when the
    // host gave a parameter text. A failure of an earlier setting is not reported.
    const int last = presentation.SetConnectionSetting(ConnectionSetting::DbParameter, Text(parameters));
    if (parameters != nullptr) Put(out, static_cast<std::int16_t>(last));
    return 1;
  });
  return Answer(handled, out, kNoObject);
}

std::int32_t SetTrans(Self*, ::RPObject object, RPDbTransaction transaction, std::int32_t* out) {
  // Resolving comes first so that a missing object answers 0 and kNoObject. Once it resolves the
  // return is 1, and the code of the exported call is read from out.
  if (SlotInstance(object) == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  Put(out, ::rpSetTransaction(object, transaction));
  return 1;
}

std::int32_t SetColumnValidation(Self*, ::RPObject object, std::int32_t column, const RPChar* rule, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return static_cast<std::int16_t>(presentation.SetColumnValidation(column, Text(rule)));
  });
}

std::int32_t SetColumnValue(Self*, ::RPObject object, std::int32_t column, const RPChar* entry, std::int32_t number,
                            std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetColumnValue(column, number, Text(entry));
  });
}

std::int32_t Sort(Self*, ::RPObject object, std::int32_t* out) {
  return Redirected(object, out, {RPM_SORT}, [&](RPInstance& instance, RPRecordpane& presentation) {
    const int sorted = presentation.Sort();
    // Sorting moves rows across the nodes of a tree, so its groups are worked out again. This runs
    // whatever Sort answered, and the host still gets Sort's code.
    if (instance.tree != nullptr && !instance.tree->levels.empty()) presentation.GroupCalc();
    return sorted;
  });
}

std::int32_t Update(Self*, ::RPObject object, std::int32_t first, std::int32_t second, std::int32_t* out) {
  return Redirected(
      object, out, {RPM_UPDATE, static_cast<RPWParam>(first), second},
      [&](RPInstance&, RPRecordpane& presentation) { return presentation.Update(first != 0, second != 0); });
}

// This slot and SetRowIndicator feed one operation: here a picture name with kind 0, there a kind
// with no name.
std::int32_t SetRowIndicatorPicture(Self*, ::RPObject object, const RPChar* picture, std::int32_t offset,
                                    std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    const std::u16string name(Text(picture));
    return presentation.SetRowIndicator(offset, 0, &name);
  });
}

std::int32_t SetRowIndicator(Self*, ::RPObject object, intptr_t kind, std::int32_t offset, std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) {
    return presentation.SetRowIndicator(offset, kind, nullptr);
  });
}

std::int32_t IsItemNull(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t buffer,
                        std::int32_t original, std::int32_t* isNull, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    return OnItems(instance, [&](RPTableRecord& table) {
      bool null = false;
      const int code = rpItemIsNull(table, row, column, buffer, original != 0, null);
      // isNull is written only for an item that could be read, so after a failure it keeps the
      // caller's value and must not be used.
      if (code == 0) Put(isNull, null ? 1 : 0);
      return code;
    });
  });
}

std::int32_t SetItemNull(Self*, ::RPObject object, std::int32_t row, std::int32_t column, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // Column numbers above 1000 are refused with -2 before the table is looked at, the same answer
    // as for a column without a type.
    if (column > 1000) return -2;
    return OnItems(instance, [&](RPTableRecord& table) {
      // Storing null needs the column's type, which the host does not pass, so it is looked up.
      // The store goes to buffer 0.
      const int type = rpItemType(table, column);
      return type < 0 ? -2 : rpSetItemNull(table, row, column, type, 0);
    });
  });
}

// The description text of an object: "kind<TAB>name", with "<TAB>column" for a column or table-blob object.
std::u16string DescribeText(ObjectKind kind, std::u16string_view name, std::optional<int> column) {
  // Kind 5, name salary and column 3 give 5, a tab, salary, a tab and 3; without a column the text
  // ends after the name.
  std::u16string text = Digits(static_cast<int>(kind)) + u"\t" + std::u16string(name);
  if (column) text += u"\t" + Digits(*column);
  return text;
}

// The description of a table column: through its display object when it has one (a column object, or for
// `withBlobs` a table-blob object; other kinds describe nothing), else, for a column of type 1, as a column object
// of the column's name. -5 when it has neither.
int DescribeColumn(RPTableRecord& table, int column, bool withBlobs, RPChar* text) {
  // The index is not checked here. Both callers keep it from 1 to one less than the number of
  // entries, and a new caller must do the same.
  const RPColumnDef& def = table.columns[static_cast<std::size_t>(column)];
  if (const RPObjectRecord* shown = def.columnObject; shown != nullptr) {
    if (shown->kind == ObjectKind::Column || (withBlobs && shown->kind == ObjectKind::TableBlob)) {
      CopyMessage(DescribeText(shown->kind, shown->name, column), text, RP_CALLIN_TEXT_UNITS);
    } else if (!withBlobs) {
      // For a lookup by name, an object of another kind is still described, without a column
      // number. With withBlobs set such an object leaves text untouched while the answer is 0.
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
        // Success writes nothing, so a host that reads out has to preset it to tell success from
        // an older code. The presentation argument goes on to Enter: true for the lookup by name,
        // which uses the presentation, false for the one by column, which needs only the table.
        if (const int code = work(instance); code != 0) Put(out, code);
        return 1;
      },
      presentation);
  return Answer(handled, out, kNoObject);
}

std::int32_t DescribeObjectByName(Self*, ::RPObject object, const RPChar* name, RPChar* text, std::int32_t* out) {
  return DescribeSlot(object, out, true, [&](RPInstance& instance) -> int {
    // The name is brought to lower case once, for the object lookup and for the comparison with
    // the column names below.
    const std::u16string wanted = runtime::shLowerText(Text(name));
    if (RPObjectRecord* record = instance.presentation->LookupRecord(wanted); record != nullptr) {
      std::optional<int> column;
      // A column object's part holds its column number. For other kinds the part is not read as a
      // column part, since it is of another type.
      if (record->kind == ObjectKind::Column) column = record->KindPart<RPColumnPart>().column;
      CopyMessage(DescribeText(record->kind, record->name, column), text, RP_CALLIN_TEXT_UNITS);
      return 0;
    }
    if (instance.table == nullptr) return -5;
    // Objects are searched first, so a column is reached by its name only when no object bears it.
    // The loop starts at 1 because entry 0 is not a column the host can name.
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
    // With 4 entries in the list the valid columns are 1 to 3; anything else, or an instance
    // without a table, answers -2.
    if (instance.table == nullptr || column < 1 || column >= static_cast<int>(instance.table->columns.size())) {
      return -2;
    }
    return DescribeColumn(*instance.table, column, true, text);
  });
}

std::int32_t GetObjectTabOrder(Self*, ::RPObject object, const RPChar* name, std::int16_t* tabOrder,
                               std::int32_t* out) {
  return Report(object, out, [&](RPInstance&, RPRecordpane& presentation) -> int {
    RPObjectRecord* record = presentation.LookupRecord(runtime::shLowerText(Text(name)));
    if (record == nullptr || record->kind != ObjectKind::Column) return -5;
    const std::int16_t sequence = record->KindPart<RPColumnPart>().tabSequence;
    // An object outside the tab order carries a marker value inside the engine; the host is told 0
    // instead.
    Put(tabOrder, sequence == kTabSequenceOutside ? std::int16_t{0} : sequence);
    return 0;
  });
}

std::int32_t SetItemDecimalText(Self*, ::RPObject object, std::int32_t row, std::int32_t column, const RPChar* text,
                                std::int32_t buffer, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // A text that is no decimal leaves the item as it was, as a text that is no value of the column's type does.
    runtime::Decimal value{};
    if (runtime::shDecFromText(value, Text(text)) != 0) return -5;
    return OnItems(instance, [&](RPTableRecord& table) {
      // The value is handed over as type 10, whatever the column's own type is, so any conversion
      // is left to rpSetItemTyped.
      return rpSetItemTyped(table, row, column, 10, buffer, RPItemValue{value});
    });
  });
}

std::int32_t PrintOrProxyEx(Self*, ::RPObject object, std::int32_t flag, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.PrintOrProxy(flag != 0, nullptr); });
}

// The tree slots: -16 when the object's tree holds no levels.
template <class Work>
std::int32_t TreeSlot(::RPObject object, std::int32_t* out, Work&& work) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) -> int {
    // Checked here once, so the work passed in can count on at least one level. The -16 lets the
    // host tell an object that is no tree from a bad row or level.
    if (instance.tree == nullptr || instance.tree->levels.empty()) return -16;
    return work(presentation);
  });
}

std::int32_t ExpandTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandTreeNode(row, level); });
}
std::int32_t CollapseTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseTreeNode(row, level); });
}
std::int32_t ExpandAllTreeNodes(Self*, ::RPObject object, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandAllTreeNodes(); });
}
std::int32_t CollapseAllTreeNodes(Self*, ::RPObject object, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseAllTreeNodes(); });
}
std::int32_t ExpandTreeNodeChildren(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandTreeNodeChildren(row, level); });
}
std::int32_t CollapseTreeNodeChildren(Self*, ::RPObject object, std::int32_t row, std::int32_t level,
                                      std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseTreeNodeChildren(row, level); });
}
std::int32_t ExpandTreeLevel(Self*, ::RPObject object, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.ExpandTreeLevel(level); });
}
std::int32_t CollapseTreeLevel(Self*, ::RPObject object, std::int32_t level, std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.CollapseTreeLevel(level); });
}
std::int32_t GetTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, intptr_t* node,
                         std::int32_t* out) {
  // Cleared before the object is resolved, so 0 means either a collapsed node or a failed call;
  // the code in out tells which.
  Put(node, 0);
  return TreeSlot(object, out, [&](RPRecordpane& p) {
    bool expanded = false;
    const int code = p.GetTreeNode(row, level, expanded);
    if (code == 0) Put(node, expanded ? 1 : 0);
    return code;
  });
}
std::int32_t SelectTreeNode(Self*, ::RPObject object, std::int32_t row, std::int32_t level, std::int32_t select,
                            std::int32_t* out) {
  return TreeSlot(object, out, [&](RPRecordpane& p) { return p.SelectTreeNode(row, level, select != 0); });
}

std::int32_t SetRowManagerArg(Self*, ::RPObject object, std::int32_t value, std::int32_t* out) {
  return Report(object, out,
                [&](RPInstance&, RPRecordpane& presentation) { return presentation.SetRowManagerArg(value); });
}

std::int32_t GetControlWindow(Self*, ::RPObject object, RPHwnd* out) {
  // The handle is resolved: a freed or forged one answers window 0.
  RPInstance* instance = SlotInstance(object, false);
  // A live object without a window returns 1 as well, so the return value says that the object
  // exists and the window must be looked at separately.
  Put(out, instance != nullptr ? WindowHandle(*instance) : RPHwnd{0});
  return instance != nullptr ? 1 : 0;
}

std::int32_t CallWindowProcedure(Self* self, ::RPObject object, std::uint32_t message, RPWParam wParam, RPLParam lParam,
                                 RPLResult* out) {
  // Starts at 0, so the test below also covers a slot that returned without writing. The lookup
  // goes through the table, and an object without a window ends here with an answer of 0.
  RPHwnd window = 0;
  self->table->GetControlWindow(self, object, &window);
  if (window == 0) {
    Put(out, 0);
    return 0;
  }
  // The procedure is called directly instead of sending the message, so it runs on the calling
  // thread and passes by any procedure put in front of the window's own.
  Put(out, ::rpWinProc(window, message, wParam, lParam));
  return 1;
}

// The rich-text callbacks are the rprte_ exports, handed the interface where they take their caller's pointer.
template <auto Export>
struct RichTextCallback;
// The argument types are deduced from the export itself, so Call has the same signature with the
// interface in first place. Only functions that return a 32-bit code and take a void pointer first
// fit; for any other the primary template has no body and the table does not compile.
template <class... Args, std::int32_t (*Export)(void*, Args...)>
struct RichTextCallback<Export> {
  static std::int32_t Call(Self* self, Args... args) { return Export(self, args...); }
};

// The rich-text editor of the current column of a live object, or none.
struct CurrentEditor {
  // Both members are set or neither is, so testing editor is enough.
  RPInstance* instance = nullptr;
  platform::Hwnd editor;
};
CurrentEditor CurrentColumnEditor(::RPObject object) {
  RPInstance* instance = SlotInstance(object, false);
  if (instance == nullptr) return {};
  // The index is signed and negative when no edit record is current. It is tested for that before
  // it is cast to an unsigned size, where -1 would become a huge number.
  const std::int16_t index = instance->edit.currentRecord;
  if (index < 0 || static_cast<std::size_t>(index) >= instance->editRecords.size()) return {};
  const platform::Hwnd editor = instance->editRecords[static_cast<std::size_t>(index)].editor;
  // The properties are the rich-text editor's: another editor takes its messages in other meanings.
  if (!editor || !platform::IsWindow(editor) ||
      platform::GetClassName(editor) != platform::richtext::kRichEditClassName) {
    return {};
  }
  return {instance, editor};
}

// Runs work(editor) with the current column's rich-text editor; its answer is the status. Status -1 without one.
template <class Work>
std::int32_t WithCurrentEditor(::RPObject object, std::int32_t* status, Work&& work) {
  // The return is 1 even without an editor, and the status tells the difference. The instance
  // stays entered while work sends its messages.
  return Guarded(std::int32_t{1}, [&]() -> std::int32_t {
    const CurrentEditor current = CurrentColumnEditor(object);
    if (!current.editor) {
      Put(status, -1);
      return 1;
    }
    InstanceEntry entry(current.instance);
    Put(status, work(current));
    return 1;
  });
}

// A getter's answer goes through `read`: status 0, or -2 for an answer it refuses.
template <class Read>
std::int32_t GetEditorProperty(::RPObject object, unsigned property, std::int32_t* status, Read&& read) {
  return WithCurrentEditor(object, status, [&](const CurrentEditor& current) {
    // The reader both stores the value and judges it, so what is written on a refused answer
    // differs from getter to getter.
    return read(platform::SendMessage(current.editor, platform::richtext::kGetEditorProperty, property, 0)) ? 0 : -2;
  });
}

// A setter redraws the current column: status 0.
std::int32_t SetEditorProperties(::RPObject object, std::initializer_list<std::pair<unsigned, platform::LParam>> values,
                                 std::int32_t* status) {
  return WithCurrentEditor(object, status, [&](const CurrentEditor& current) {
    // The properties are sent one by one in the order of the list.
    for (const auto& [property, value] : values) {
      // A set may end the editor (a notification of the control): the rest go nowhere.
      if (!platform::IsWindow(current.editor)) break;
      platform::SendMessage(current.editor, platform::richtext::kSetEditorProperty, property, value);
    }
    // The messages may have freed the instance along with its editor, so it is checked again
    // before its table is read for the redraw. The status is 0 even when the rest was skipped.
    if (IsLiveInstance(current.instance)) {
      const RPTableRecord* table = current.instance->table.get();
      // currentEntry may lie beyond the list, for instance when no object takes part in the tab
      // order; then there is nothing to redraw.
      if (table != nullptr && table->currentEntry < table->tabOrder.size()) {
        rpRedrawObject(*current.instance, table->tabOrder[table->currentEntry], -1, false);
      }
    }
    return 0;
  });
}

// The order is the numbering of GetRichTextFlag: index 0 is display only, 1 word wrap, 2 the ruler
// bar, 3 the popup menu, 4 the tab bar and 5 the tool bar. Moving an entry changes what hosts
// read.
constexpr std::array<unsigned, 6> kEditorFlags{
    platform::richtext::kEditorDisplayOnly, platform::richtext::kEditorWordWrap, platform::richtext::kEditorRulerBar,
    platform::richtext::kEditorPopupMenu,   platform::richtext::kEditorTabBar,   platform::richtext::kEditorToolBar};
// The editor's modes 0 to 3 and the slots' numbers for them: 1 and 2 change places.
constexpr std::array<std::int32_t, 4> kModeSwap{0, 2, 1, 3};

std::int32_t GetRichTextFlag(Self*, ::RPObject object, std::int32_t index, std::int32_t* flag, std::int32_t* status) {
  if (index < 0 || index >= static_cast<std::int32_t>(kEditorFlags.size())) {
    // A bad index takes the usual way with a reader that refuses everything, so a missing editor
    // still answers -1 and only then does the index answer -2.
    return GetEditorProperty(object, 0, status, [](platform::LResult) { return false; });
  }
  return GetEditorProperty(object, kEditorFlags[static_cast<std::size_t>(index)], status,
                           [&](platform::LResult answer) {
                             // Anything but 0 or 1 is no flag: the status is -2 and the caller's
                             // flag is not written.
                             if (answer != 0 && answer != 1) return false;
                             Put(flag, answer);
                             return true;
                           });
}

std::int32_t SetRichTextFlags(Self*, ::RPObject object, std::int32_t first, std::int32_t second, std::int32_t third,
                              std::int32_t fourth, std::int32_t fifth, std::int32_t sixth, std::int32_t* status) {
  using namespace platform::richtext;
  // The arguments do not follow the order of kEditorFlags: the second is the tool bar, which the
  // getter has at index 5, and the fifth is word wrap, which it has at index 1.
  return SetEditorProperties(object,
                             {{kEditorDisplayOnly, first},
                              {kEditorWordWrap, fifth},
                              {kEditorRulerBar, sixth},
                              {kEditorPopupMenu, third},
                              {kEditorTabBar, fourth},
                              {kEditorToolBar, second}},
                             status);
}

std::int32_t GetRichTextValueA(Self*, ::RPObject object, std::int32_t* value, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorBackColour, status, [&](platform::LResult answer) {
    // The answer is stored before it is judged, so the caller also receives the value that means
    // no colour, along with status -2.
    Put(value, answer);
    return static_cast<std::int32_t>(answer) != platform::richtext::kNoEditorColour;
  });
}

std::int32_t SetRichTextValueA(Self*, ::RPObject object, std::int32_t value, std::int32_t* status) {
  return SetEditorProperties(object, {{platform::richtext::kEditorBackColour, value}}, status);
}

std::int32_t GetRichTextValueB(Self*, ::RPObject object, std::int32_t* value, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorTextLimit, status, [&](platform::LResult answer) {
    // As with the colour, the number is stored in any case; a limit of 0 is reported with status
    // -2.
    Put(value, answer);
    return answer != 0;
  });
}

std::int32_t SetRichTextValueB(Self*, ::RPObject object, std::int32_t value, std::int32_t* status) {
  return SetEditorProperties(object, {{platform::richtext::kEditorTextLimit, value}}, status);
}

std::int32_t GetRichTextMode(Self*, ::RPObject object, std::int32_t* mode, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorScrollBars, status, [&](platform::LResult answer) {
    if (answer < 0 || answer >= static_cast<platform::LResult>(kModeSwap.size())) return false;
    // The swap undoes itself, so one array serves both directions: the editor's 1 is read as 2,
    // and setting 2 sends 1 again. The range test above keeps the index inside the array.
    Put(mode, kModeSwap[static_cast<std::size_t>(answer)]);
    return true;
  });
}

std::int32_t SetRichTextMode(Self*, ::RPObject object, std::int32_t mode, std::int32_t* status) {
  // A mode outside 0 to 3 goes as it is; the editor keeps it and the getter refuses it.
  const std::int32_t sent = mode >= 0 && mode < static_cast<std::int32_t>(kModeSwap.size())
                                ? kModeSwap[static_cast<std::size_t>(mode)]
                                : mode;
  // A host mode of 2 is sent as 1, while 7 is sent as 7.
  return SetEditorProperties(object, {{platform::richtext::kEditorScrollBars, sent}}, status);
}

std::int32_t GetRichTextString(Self*, ::RPObject object, const RPChar** text, std::int32_t* status) {
  return GetEditorProperty(object, platform::richtext::kEditorDocumentName, status, [&](platform::LResult answer) {
    // The answer is the address of the editor's own text, handed on without a copy, so the host
    // should use it before the editor changes or closes. A null or empty name gives status -2,
    // though the pointer is stored.
    const auto* name = reinterpret_cast<const RPChar*>(answer);
    Put(text, name);
    return name != nullptr && name[0] != 0;
  });
}

std::int32_t SetRichTextString(Self*, ::RPObject object, const RPChar* text, std::int32_t* status) {
  // The text travels as a pointer in the message's lParam, so it has to stay readable until the
  // slot returns.
  return SetEditorProperties(
      object, {{platform::richtext::kEditorDocumentName, reinterpret_cast<platform::LParam>(text)}}, status);
}

std::int32_t ImportFileEx(Self* self, ::RPObject object, intptr_t first, RPImportRequest* request, std::int32_t* out) {
  // The request is written to below, so it must exist, and the object is resolved first so that a
  // request for a missing object is left unchanged.
  if (request == nullptr || SlotInstance(object) == nullptr) {
    Put(out, kNoObject);
    return 0;
  }
  // The type is negated within 16 bits: 3 becomes 65533, and 0 stays 0. The change is made in the
  // caller's own request, which keeps the negated type after the call.
  request->type = static_cast<std::uint16_t>(-static_cast<std::int16_t>(request->type));
  return self->table->ImportFile(self, object, first, request, out);
}

std::int32_t ResetTransOnMessage(Self*, ::RPObject object, std::int32_t code, std::uint32_t message, RPWParam,
                                 RPLParam lParam, std::int32_t* out) {
  // Other notifications pass with a return of 1, before the object is resolved and without writing
  // out.
  if (code != 16522 || message != RPM_RESETTRANS) return 1;
  return Report(object, out, [&](RPInstance& instance, RPRecordpane& presentation) {
    // Only the transaction this object uses counts: lParam must be the address kept in
    // hostTransaction. For any other the connection is left alone and the code is 0.
    if (instance.table != nullptr && instance.table->hostTransaction != nullptr &&
        reinterpret_cast<RPLParam>(instance.table->hostTransaction) == lParam) {
      presentation.ResetTrans();
    }
    return 0;
  });
}

std::int32_t SetWSConnectionInfo(Self*, ::RPObject object, const ::RPWSConnectionInfo* info, std::int32_t* out) {
  return Report(object, out, [&](RPInstance& instance, RPRecordpane&) {
    // Without settings or a table to take them nothing is done, and the code is 0 as on success,
    // so the host cannot tell the cases apart.
    if (info != nullptr && instance.table != nullptr && instance.table->table != nullptr) {
      const auto text = [](const RPChar* given) { return reinterpret_cast<const char16_t*>(given); };
      // The host's structure is rebuilt member by member in the engine's own type. The texts are
      // not copied here: the new structure points at the host's memory, which must last for the
      // call.
      const RPWSConnectionInfo settings{.text1 = text(info->text1),
                                        .flag = info->flag,
                                        .text2 = text(info->text2),
                                        .text3 = text(info->text3),
                                        .text4 = text(info->text4),
                                        .text5 = text(info->text5),
                                        .text6 = text(info->text6),
                                        .text7 = text(info->text7),
                                        .number1 = info->number1,
                                        .text8 = text(info->text8),
                                        .text9 = text(info->text9),
                                        .number2 = info->number2};
      instance.table->table->SetWSConnectionInfo(settings);
    }
    return 0;
  });
}

// A designated initializer must follow the order in which the members are declared, and a member
// left out would be null, so a new slot needs its line at the matching place. The table is
// constant and shared by all the interfaces handed out; the slots that go through self->table find
// their targets here.
constexpr IKF_RP_SemanticFunctionsTable kTable{
    .Release = ReleaseInterface<Self>,
    .AcceptText = AcceptText,
    .rpResetColumnValues = ResetColumnValues,
    .rpCompile = Compile,
    .CreateFromResultSet = CreateFromResultSet,
    .CrosstabDialog = CrosstabDialog,
    .DescribeByHwnd = DescribeByHwnd,
    .rpDescribe = Describe,
    .rpFind = Find,
    .rpFindGroupChange = FindGroupChange,
    .rpFindRequired = FindRequired,
    .GetResultSet = GetResultSet,
    .SendResultSetToServer = SendResultSetToServer,
    .rpGetBandUnderMouse = BandUnderMouse,
    .rpGetObjectUnderMouse = ObjectUnderMouse,
    .FindNestedReport = FindNestedReport,
    .GetItemStatus = GetItemStatus,
    .rpGetNextModifiedRow = NextModifiedRow,
    .rpGetNextModifiedRowEx = NextModifiedRowEx,
    .rpSQLGetSyntax = SQLGetSyntax,
    .rpUpdateSQLGetRow = UpdateSQLGetRow,
    .GetChanges = GetChanges,
    .rpGroupCalc = GroupCalc,
    .SaveStateToBlob = SaveStateToBlob,
    .GetRowId = GetRowId,
    .GetRowFromRowId = GetRowFromRowId,
    .ModifyByHwnd = ModifyByHwnd,
    .rpModify = Modify,
    .rpOleActivateItem = OleActivateItem,
    .rpClearOriginalValues = ClearOriginalValues,
    .SetItemStatus = SetItemStatus,
    .rpPosition = Position,
    .rpSQLSetSyntax = SQLSetSyntax,
    .rpShareData = ShareData,
    .rpShareDataOff = ShareDataOff,
    .rpDBCancel = DBCancel,
    .rpGetDBError = GetDBError,
    .DeletedCount = DeletedCount,
    .DeleteRow = DeleteRow,
    .DeleteRowDefault = DeleteRowDefault,
    .Reset = Reset,
    .FilteredCount = FilteredCount,
    .GetColumnGobValue = GetColumnGobValue,
    .GetHitColumn = GetHitColumn,
    .GetHitRow = GetHitRow,
    .GetCurrentColByHwnd = GetCurrentColByHwnd,
    .rpGetCurrentCol = GetCurrentCol,
    .rpGetCurrentColEx = GetCurrentColEx,
    .rpGetColumnFormat = GetColumnFormat,
    .GetItemNumberByHwnd = GetItemNumberByHwnd,
    .GetItemDateTime = GetItemDateTime,
    .GetItemDecimal = GetItemDecimal,
    .GetItemDouble = GetItemDouble,
    .GetItemDataDefault = GetItemDataDefault,
    .GetItemExByHwnd = GetItemExByHwnd,
    .GetItemStringDefault = GetItemStringDefault,
    .GetItemData = GetItemData,
    .GetItemDataEx = GetItemDataEx,
    .GetRow = GetRow,
    .GetSelectedRow = GetSelectedRow,
    .GetSQLSelect = GetSQLSelect,
    .rpGetCurrentText = GetCurrentText,
    .rpGetDBvendor = GetSetting<ConnectionSetting::Dbms>,
    .rpGetDBlogid = GetSetting<ConnectionSetting::LogId>,
    .rpGetDBlogpass = GetSetting<ConnectionSetting::LogPassword>,
    .rpGetDBserver = GetSetting<ConnectionSetting::Server>,
    .rpGetDBdatabase = GetSetting<ConnectionSetting::Database>,
    .rpGetDBuserid = GetSetting<ConnectionSetting::UserId>,
    .rpGetDBdatabasepass = GetSetting<ConnectionSetting::DatabasePassword>,
    .rpGetDBparm = GetSetting<ConnectionSetting::DbParameter>,
    .rpGetColumnValidation = GetColumnValidation,
    .rpGetColumnValue = GetColumnValue,
    .HasCodeTable = HasCodeTable,
    .ImportFile = ImportFile,
    .InsertRow = InsertRow,
    .InsertRowDefault = InsertRowDefault,
    .IsRowSelected = IsRowSelected,
    .rpGetMessageText = GetMessageText,
    .rpSetDetailHeight = SetDetailHeight,
    .rpSetHTMLAction = SetHTMLAction,
    .Print = PrintSlot,
    .SharedCall554 = SharedCall554,
    .SharedCall550 = SharedCall550,
    .PrintOrProxy = PrintOrProxy,
    .MarkPreview = MarkPreview,
    .PrintDefault = PrintDefault,
    .rpRowsMove = RowsMove,
    .RowsDiscardByHwnd = RowsDiscardByHwnd,
    .rpRowsDiscard = RowsDiscard,
    .ModifiedCount = ModifiedCount,
    .ReselectRowsByHwnd = ReselectRowsByHwnd,
    .ReselectRows = ReselectRows,
    .ReselectRow = ReselectRow,
    .rpResetTrans = ResetTrans,
    .rpRetrieve = Retrieve,
    .ClearInkPictures = ClearInkPictures,
    .RowCount = RowCount,
    .SaveAs = SaveAs,
    .rpSaveAsAscii = SaveAsAscii,
    .SaveAsAsciiEx = SaveAsAsciiEx,
    .InkPicturePosition = InkPicturePosition,
    .GetItemBlob = GetItemBlob,
    .InkPictureChange = InkPictureChange,
    .Scroll = ScrollSlot,
    .SelectRow = SelectRow,
    .SetColumnCode = SetColumnCode,
    .SetCurrentColumnNumberByHwnd = SetCurrentColumnNumberByHwnd,
    .SetCurrentColumnNumber = SetCurrentColumnNumber,
    .SetFilter = SetFilter,
    .rpSetColumnFormat = SetColumnFormat,
    .SetChanges = SetChanges,
    .LoadStateFromBlob = LoadStateFromBlob,
    .CreateRecordpane = CreateRecordpane,
    .SetItemValueDefault = SetItemValueDefault,
    .SetItemValue = SetItemValue,
    .SetItemFromText = SetItemFromText,
    .SetCurrentRowNumberByHwnd = SetCurrentRowNumberByHwnd,
    .SetCurrentRowNumber = SetCurrentRowNumber,
    .SetSQLSelect = SetSQLSelect,
    .SetSort = SetSort,
    .SetColumn = SetColumn,
    .rpSetCurrentText = SetCurrentText,
    .SetDBParameters = SetDBParameters,
    .rpSetTrans = SetTrans,
    .rpSetColumnValidation = SetColumnValidation,
    .rpSetColumnValue = SetColumnValue,
    .Sort = Sort,
    .Update = Update,
    .SetRowIndicatorPicture = SetRowIndicatorPicture,
    .SetRowIndicator = SetRowIndicator,
    .IsItemNull = IsItemNull,
    .SetItemNull = SetItemNull,
    .DescribeObjectByName = DescribeObjectByName,
    .DescribeColumnObject = DescribeColumnObject,
    .GetObjectTabOrder = GetObjectTabOrder,
    .SetItemDecimalText = SetItemDecimalText,
    .PrintOrProxyEx = PrintOrProxyEx,
    .ExpandTreeNode = ExpandTreeNode,
    .CollapseTreeNode = CollapseTreeNode,
    .ExpandAllTreeNodes = ExpandAllTreeNodes,
    .CollapseAllTreeNodes = CollapseAllTreeNodes,
    .ExpandTreeNodeChildren = ExpandTreeNodeChildren,
    .CollapseTreeNodeChildren = CollapseTreeNodeChildren,
    .ExpandTreeLevel = ExpandTreeLevel,
    .CollapseTreeLevel = CollapseTreeLevel,
    .GetTreeNode = GetTreeNode,
    .SelectTreeNode = SelectTreeNode,
    .SetRowManagerArg = SetRowManagerArg,
    .GetControlWindow = GetControlWindow,
    .rprte_check_tblcol_compute = RichTextCallback<&::rprte_check_tblcol_compute>::Call,
    .rprte_check_gobcol_update = RichTextCallback<&::rprte_check_gobcol_update>::Call,
    .rprte_column = RichTextCallback<&::rprte_column>::Call,
    .rprte_column_name = RichTextCallback<&::rprte_column_name>::Call,
    .rprte_column_updateable = RichTextCallback<&::rprte_column_updateable>::Call,
    .rprte_compute = RichTextCallback<&::rprte_compute>::Call,
    .rprte_delete_row = RichTextCallback<&::rprte_delete_row>::Call,
    .rprte_expr_compute = RichTextCallback<&::rprte_expr_compute>::Call,
    .rprte_format_column = RichTextCallback<&::rprte_format_column>::Call,
    .rprte_get_initial_value = RichTextCallback<&::rprte_get_initial_value>::Call,
    .rprte_insert_row = RichTextCallback<&::rprte_insert_row>::Call,
    .rprte_next_column = RichTextCallback<&::rprte_next_column>::Call,
    .rprte_next_compute = RichTextCallback<&::rprte_next_compute>::Call,
    .rprte_notify = RichTextCallback<&::rprte_notify>::Call,
    .rprte_print_info = RichTextCallback<&::rprte_print_info>::Call,
    .rprte_printingmore_off = RichTextCallback<&::rprte_printingmore_off>::Call,
    .rprte_print_cleanup = RichTextCallback<&::rprte_print_cleanup>::Call,
    .rprte_print_info_set = RichTextCallback<&::rprte_print_info_set>::Call,
    .rprte_print_info_set_margins = RichTextCallback<&::rprte_print_info_set_margins>::Call,
    .rprte_print_preview_set = RichTextCallback<&::rprte_print_preview_set>::Call,
    .rprte_retrieve_as_required = RichTextCallback<&::rprte_retrieve_as_required>::Call,
    .rprte_retrieve_pending = RichTextCallback<&::rprte_retrieve_pending>::Call,
    .rprte_set_notifyarg = RichTextCallback<&::rprte_set_notifyarg>::Call,
    .rprte_set_notifyarg_rpo = RichTextCallback<&::rprte_set_notifyarg_rpo>::Call,
    .rprte_set_units = RichTextCallback<&::rprte_set_units>::Call,
    .rprte_terminate_check = RichTextCallback<&::rprte_terminate_check>::Call,
    .rprte_terminate_save = RichTextCallback<&::rprte_terminate_save>::Call,
    .rprte_update_inputfield = RichTextCallback<&::rprte_update_inputfield>::Call,
    .CallWindowProcedure = CallWindowProcedure,
    .GetRichTextFlag = GetRichTextFlag,
    .SetRichTextFlags = SetRichTextFlags,
    .GetRichTextValueA = GetRichTextValueA,
    .SetRichTextValueA = SetRichTextValueA,
    .GetRichTextValueB = GetRichTextValueB,
    .SetRichTextValueB = SetRichTextValueB,
    .GetRichTextMode = GetRichTextMode,
    .SetRichTextMode = SetRichTextMode,
    .GetRichTextString = GetRichTextString,
    .SetRichTextString = SetRichTextString,
    .SaveAsEx = SaveAsEx,
    .ImportFileEx = ImportFileEx,
    .ResetTransOnMessage = ResetTransOnMessage,
    .Destroy = DestroyInterface<Self>,
    .SetWSConnectionInfo = SetWSConnectionInfo,
};

}  // namespace

// Finds the Recordpane nested in a named object and gives out its handle and window. The return is
// 1 once the object is entered, also when there is no such child, so the caller has to test child.
std::int32_t FindNestedChild(::RPObject object, const RPChar* name, ::RPObject* child, RPHwnd* childWindow) {
  return Enter(object, 0, [&](RPInstance& instance) -> std::int32_t {
    RPInstance* found = nullptr;
    RPObjectRecord* named = NamedObject(instance, name);
    // A column's child is its drop-down, found through its column part; a column without a part
    // falls through to the other branch. Any other named object is taken as a nested report, with
    // the child of its first row.
    if (named != nullptr && named->kind == ObjectKind::Column && named->part != nullptr) {
      found = rpDropDownChildOf(instance, static_cast<const RPColumnPart&>(*named->part));
    } else if (named != nullptr) {
      found = rpCompositeFirstRowChild(instance, *named);
    }
    // What was found may be an instance that no longer lives, so it is checked before a handle is
    // made from it.
    if (found != nullptr && !IsLiveInstance(found)) found = nullptr;
    Put(child, found != nullptr ? reinterpret_cast<::RPObject>(LendInstance(found)) : nullptr);
    Put(childWindow, found != nullptr ? WindowHandle(*found) : RPHwnd{0});
    return 1;
  });
}

}  // namespace rp::callin

// The object holds nothing but the address of the constant table, so each one is cheap and all
// behave alike. The null is the answer Guarded is given to fall back on, so a caller should test
// for it before using the table.
extern "C" RP_API IKF_RP_SemanticFunctions* CreateSemanticFunctions(void) {
  return rp::Guarded(static_cast<IKF_RP_SemanticFunctions*>(nullptr),
                     [] { return new IKF_RP_SemanticFunctions{&rp::callin::kTable}; });
}
